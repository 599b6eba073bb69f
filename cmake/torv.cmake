# One static library per folder: every .cpp in the folder except main.cpp.
function(torv_library name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# One test binary per library: tests/<folder>/*.cpp, linked against the
# libraries given. Tests find the programs and the kit through
# TORV_BUILD_DIR and TORV_SOURCE_DIR.
function(torv_tests name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_tests ${srcs})
  # gtest_main comes first so that its main, not the machine's (pc/boot.cpp), is linked.
  target_link_libraries(${name}_tests PRIVATE GTest::gtest_main ${ARGN} GTest::gtest Threads::Threads)
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name}_tests PRIVATE
    TORV_BUILD_DIR="${PROJECT_BINARY_DIR}" TORV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# A libFuzzer target, run briefly by the test suite, and once on each input
# of fuzz/regressions/<name>/ (what earlier campaigns found); an input that
# runs longer than 10 seconds fails, as it does in a campaign.
function(torv_fuzz name)
  add_executable(fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(fuzz_${name} PRIVATE ${ARGN})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_test(NAME fuzz_${name} COMMAND fuzz_${name} -max_total_time=10 -rss_limit_mb=2048)
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/regressions/${name}/*)
  if(found)
    add_test(NAME fuzz_${name}_regressions COMMAND fuzz_${name} -rss_limit_mb=2048 -timeout=10 ${found})
  endif()
endfunction()
