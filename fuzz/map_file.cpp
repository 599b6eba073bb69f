// A map file of any bytes: at most 30 special squares, a head taken only
// whole, text fields inside their bounds.
#include <cstring>

#include "engine/loaders.h"
#include "engine/tables.h"
#include "loader_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_harness::start_machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t length =
        fuzz_harness::serve_sized_file("fuzz.map", data, size, MAP_HEAD_SIZE + 32 * SPECIAL_SIZE).size();
    special_count = 7;
    fuzz_harness::press_enter(3);
    MAP map{};
    const int16_t result = load_map_file("fuzz", &map);
    fuzz_harness::drop_keys();
    if (result != 1 && result != -1) std::abort();
    // A short head changes nothing.
    if (length < size_t(MAP_HEAD_SIZE)) {
        static const MAP untouched{};
        if (result != -1 || special_count != 7 || std::memcmp(&map, &untouched, sizeof map) != 0) std::abort();
    }
    if (special_count < 0 || special_count > 30) std::abort();
    if (std::strlen(map.file_name) >= sizeof map.file_name) std::abort();
    for (int i = 0; i < special_count; ++i)
        for (const SPECIAL_LINE& l : special_table[i].lines)
            if (std::strlen(l.then_text) >= sizeof l.then_text || std::strlen(l.else_text) >= sizeof l.else_text)
                std::abort();
    return 0;
}
