// BODY pictures: finding the pixel data, the border picture's 4-bit runs and
// the window frame's runs on the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "screen/buffers.h"
#include "screen/packed.h"
#include "screen_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using screen_test::vga_pixel;

Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(BodyChunk, FindsThePixelData) {
    const struct {
        const char* name;
        std::string picture;
        uint32_t offset;
    } cases[] = {
        {"at the start", std::string("BODY\0\0\0\4runs", 12), 8},
        {"after a head", std::string("FORM....BODYllllXY"), 16},
        {"the first of two", std::string("xBODYllllBODYllll"), 9},
        {"letters split by the end", std::string("xxBOD"), 5},
        {"none: empty", std::string("FORMILBMBMHD"), 12},
        {"length cut short", std::string("BODYll"), 6},
        {"nothing at all", std::string(), 0},
    };
    for (const auto& c : cases) {
        const Bytes p = bytes(c.picture);
        EXPECT_EQ(find_body_chunk(p.data(), uint32_t(p.size())), c.offset) << c.name;
    }
}

// The pixels a run list stores into a 4-bit buffer of `size` bytes, as
// values, with the buffer's untouched bytes as -1 pairs.
std::vector<int> unpack(const Bytes& runs, size_t size, uint32_t* count = nullptr) {
    Bytes four(size + 4, 0xEE);
    const uint32_t n = unpack_body_runs(runs.data(), uint32_t(runs.size()), four.data(), uint32_t(size));
    if (count) *count = n;
    for (size_t i = size; i < four.size(); ++i) EXPECT_EQ(four[i], 0xEE) << "past the buffer";
    std::vector<int> px;
    for (uint32_t k = 0; k < n; ++k) px.push_back((k & 1) ? four[k / 2] & 0x0F : four[k / 2] >> 4);
    return px;
}

TEST(BodyRuns, RecordsOfBothKinds) {
    uint32_t n = 0;
    EXPECT_EQ(unpack({0x02, 1, 2, 3}, 8), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(unpack({0xFF, 9}, 8), (std::vector<int>{9, 9}));
    EXPECT_EQ(unpack({0x80, 4}, 100, &n), std::vector<int>(129, 4));
    EXPECT_EQ(n, 129u);
    EXPECT_EQ(unpack({0xFE, 0, 0x00, 7}, 8), (std::vector<int>{0, 0, 0, 7}));
    // A literal record cut by the end of the data keeps what it had.
    EXPECT_EQ(unpack({0x05, 1, 2}, 8), (std::vector<int>{1, 2}));
    // A run record without its value is nothing.
    EXPECT_EQ(unpack({0x00, 3, 0x90}, 8), (std::vector<int>{3}));
}

TEST(BodyRuns, StopAtTheEndOfTheBuffer) {
    uint32_t n = 0;
    EXPECT_EQ(unpack({0x80, 6}, 3, &n), std::vector<int>(6, 6));
    EXPECT_EQ(n, 6u);
    EXPECT_EQ(unpack({0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2, &n), (std::vector<int>{1, 2, 3, 4}));
}

TEST(BodyRuns, OddPixelKeepsItsNeighbour) {
    // Values above 15 do not spill into the left pixel.
    EXPECT_EQ(unpack({0x01, 0x3, 0x25}, 1), (std::vector<int>{3, 5}));
}

class FrameRuns : public screen_test::Machine {
protected:
    void SetUp() override {
        boot(VIDEO_VGA);
        std::memset(pc::far_ptr(0xA000, 0), 0x77, 64000);
    }
};

TEST_F(FrameRuns, ValuesAreShownSixteenHigherAndZeroIsTransparent) {
    const Bytes runs = {0x03, 1, 0, 17, 2, 0xFE, 5};
    draw_frame_runs(runs.data(), uint32_t(runs.size()));
    const int expect[] = {17, 0x77, 33, 18, 21, 21, 21, 0x77};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(vga_pixel(x, 0), expect[x]) << "x " << x;
}

TEST_F(FrameRuns, TransparentRunCarriesOnToTheNextRow) {
    // 318 transparent pixels, then a transparent run of 6 that passes the
    // row's end: the next value lands at column 4 of row 1.
    Bytes runs;
    runs.insert(runs.end(), {0x80, 0});  // 129
    runs.insert(runs.end(), {0x80, 0});  // 258
    runs.insert(runs.end(), {uint8_t(257 - 60), 0});  // 318
    runs.insert(runs.end(), {uint8_t(257 - 6), 0});   // 324
    runs.insert(runs.end(), {0x00, 3});
    draw_frame_runs(runs.data(), uint32_t(runs.size()));
    EXPECT_EQ(vga_pixel(4, 1), 19);
    EXPECT_EQ(vga_pixel(3, 1), 0x77);
    EXPECT_EQ(vga_pixel(5, 1), 0x77);
    EXPECT_EQ(vga_pixel(319, 0), 0x77);
}

TEST_F(FrameRuns, NothingIsDrawnPastTheScreen) {
    // 500 runs of 129 pixels of colour 1: far more than the screen holds.
    Bytes runs;
    for (int i = 0; i < 500; ++i) runs.insert(runs.end(), {0x80, 1});
    draw_frame_runs(runs.data(), uint32_t(runs.size()));
    EXPECT_EQ(vga_pixel(319, 199), 17);
    const uint8_t* after = pc::far_ptr(0xA000, 64000);
    for (int i = 0; i < 1536; ++i) ASSERT_EQ(after[i], 0) << "byte " << 64000 + i;
}

}  // namespace
