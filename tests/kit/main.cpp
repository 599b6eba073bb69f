// The kit's tests run without the machine: this main keeps the machine's own
// entry point out of the test program.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
