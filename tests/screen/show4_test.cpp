// 4-bit buffers on the screen of each adapter.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pc/ega.h"
#include "screen/blit4.h"
#include "screen/video.h"
#include "screen_fixture.h"

namespace {

using screen_test::cga_pixel;
using screen_test::tandy_pixel;
using screen_test::vga_pixel;

// A 4-bit buffer of w by h pixels whose pixel (x, y) is (x + 3y) mod 16.
struct Four {
    // Rows lie back to back, w / 2 bytes each, with the left pixel of a pair in the high nibble.
    int w, h;
    std::vector<uint8_t> bytes;
    // w must be even, as each byte takes two pixels. Four(12, 3) holds 18 bytes: the first is
    // 0x01, and row 1 starts at byte 6 with 0x34.
    Four(int w_, int h_) : w(w_), h(h_), bytes(size_t(w_ * h_ / 2)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; x += 2)
                bytes[size_t(y * w / 2 + x / 2)] = uint8_t(value(x, y) << 4 | value(x + 1, y));
    }
    // A shift by one column or one row changes the value at every pixel, so misplaced data cannot
    // match.
    static int value(int x, int y) { return (x + 3 * y) % 16; }
};

class Show4 : public screen_test::Machine {
protected:
    // boot() comes first because it resets the pointer count and makes colour_map the identity;
    // both are then replaced here.
    void start(uint8_t type, uint8_t mode) {
        boot(type);
        pc::REGS r{};
        r.x.ax = mode;
        pc::int86(0x10, r);
        pointer_show_count = -100;  // kept off the screen throughout
        // 11 is odd, so any 16 consecutive indexes get 16 different colours. An index and its
        // colour differ by 10i + 7, which is odd, so a pixel that skipped the map shows up even in
        // CGA's two bits.
        for (int i = 0; i < 256; ++i) colour_map[i] = uint8_t((i * 11 + 7) & 15);
    }
};

TEST_F(Show4, VgaTwoScreenBytesASourceByte) {
    start(VIDEO_VGA, 0x13);
    std::memset(screen_test::vga_screen(), 0xEE, 64000);
    const Four f(12, 3);
    // The left edge counts pairs of screen pixels but the width counts single ones: 2 and 12 cover
    // columns 4 to 15. The colour map plays no part on VGA; the offset 64 is ORed in.
    show_buffer_rect(2, 7, 12, 3, f.bytes.data(), 64);
    for (int y = 7; y < 10; ++y) {
        EXPECT_EQ(vga_pixel(3, y), 0xEE);
        for (int x = 4; x < 16; ++x) EXPECT_EQ(vga_pixel(x, y), Four::value(x - 4, y - 7) | 64) << x << "," << y;
        EXPECT_EQ(vga_pixel(16, y), 0xEE);
    }
    EXPECT_EQ(vga_pixel(4, 6), 0xEE);
    EXPECT_EQ(vga_pixel(4, 10), 0xEE);
}

// Rows of every width up to 80 pixels, anywhere on the screen: each source
// byte is its two pixels, the high nibble left, and nothing beside them
// changes.
TEST_F(Show4, VgaRowsOfEveryWidth) {
    start(VIDEO_VGA, 0x13);
    uint32_t seed = 3;
    // The fixed seed repeats the same cases on every run. The upper bits are used because the low
    // bits of such a generator have short periods.
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(n));
    };
    for (int width = 2; width <= 80; width += 2) {
        // x stays below 160 - width / 2, so a column is left free on the right: at width 80, x is
        // at most 119 and the row ends before column 318.
        const int height = 1 + next(4), x = next(160 - width / 2), y = next(200 - height);
        const uint8_t offset = uint8_t(16 * next(16));
        std::vector<uint8_t> source(size_t(width / 2 * height));
        for (auto& b : source) b = uint8_t(next(256));
        std::memset(screen_test::vga_screen(), 0xEE, 64000);
        show_buffer_rect(int16_t(x), int16_t(y), int16_t(width), int16_t(height), source.data(), offset);
        for (int r = 0; r < height; ++r) {
            // At x = 0 there is no left neighbour; the index would fall into the row above, or
            // before the screen at row 0.
            if (x > 0) ASSERT_EQ(vga_pixel(2 * x - 1, y + r), 0xEE) << width;
            for (int i = 0; i < width; ++i) {
                const uint8_t b = source[size_t(r * width / 2 + i / 2)];
                ASSERT_EQ(vga_pixel(2 * x + i, y + r), ((i & 1 ? b & 15 : b >> 4) | offset)) << width;
            }
            ASSERT_EQ(vga_pixel(2 * x + width, y + r), 0xEE) << width;
        }
    }
}

TEST_F(Show4, CgaFourPixelsAByteThroughTheColourMap) {
    start(VIDEO_CGA, 0x04);
    std::memset(screen_test::cga_screen(), 0xFF, 0x8000);
    const Four f(8, 3);
    // Rows 5 to 7 touch both CGA banks, and columns 8 to 15 fill two whole bytes in each row.
    show_buffer_rect(4, 5, 8, 3, f.bytes.data(), 0x10);
    for (int y = 5; y < 8; ++y) {
        EXPECT_EQ(cga_pixel(7, y), 3);
        for (int x = 8; x < 16; ++x)
            EXPECT_EQ(cga_pixel(x, y), colour_map[Four::value(x - 8, y - 5) | 0x10] & 3) << x << "," << y;
        EXPECT_EQ(cga_pixel(16, y), 3);
    }
    // Row 5 is odd: its byte of pixels 8-11 lies in the second bank.
    const uint8_t c[4] = {uint8_t(colour_map[0x10 | 0] & 3), uint8_t(colour_map[0x10 | 1] & 3),
                          uint8_t(colour_map[0x10 | 2] & 3), uint8_t(colour_map[0x10 | 3] & 3)};
    // Indexes 16 to 19 map to 7, 2, 13 and 8, whose low two bits are 3, 2, 1 and 0, so the byte is
    // 0xE4.
    EXPECT_EQ(screen_test::cga_screen()[0x2000 + 2 * 80 + 2], c[0] << 6 | c[1] << 4 | c[2] << 2 | c[3]);
}

TEST_F(Show4, TandyOneScreenByteASourceByte) {
    start(VIDEO_TANDY, 0x09);
    build_tandy_rows();
    std::memset(screen_test::cga_screen(), 0xFF, 0x8000);
    const Four f(8, 5);
    // Rows 1 to 5 reach all four Tandy banks, and columns 12 to 19 are bytes 6 to 9 of their rows.
    show_buffer_rect(6, 1, 8, 5, f.bytes.data(), 0x40);
    for (int y = 1; y < 6; ++y) {
        EXPECT_EQ(tandy_pixel(11, y), 15);
        for (int x = 12; x < 20; ++x)
            EXPECT_EQ(tandy_pixel(x, y), colour_map[Four::value(x - 12, y - 1) | 0x40]) << x << "," << y;
        EXPECT_EQ(tandy_pixel(20, y), 15);
    }
}

// Plane p supplies bit p of the colour, and bit 7 of a byte is its leftmost pixel: x = 10 is bit 5
// of byte 1.
int ega_pixel(int x, int y) {
    int v = 0;
    for (int p = 0; p < 4; ++p) v |= ((pc::ega_plane_byte(p, y * 40 + x / 8) >> (7 - (x & 7))) & 1) << p;
    return v;
}

TEST_F(Show4, EgaHalfBytesKeepTheirOtherHalf) {
    const struct {
        const char* name;
        int left, width;
    } cases[] = {
        {"from an odd multiple of 4, whole bytes after", 4, 12},
        {"from an odd multiple of 4, four left over", 4, 16},
        {"from a byte, four left over", 8, 12},
        {"whole bytes", 16, 16},
        {"one half byte", 12, 4},
    };
    for (const auto& c : cases) {
        start(VIDEO_EGA, 0x0D);
        // Only plane 2 is set, so the background reads as colour 4 and a lost neighbouring half
        // byte shows in some plane.
        for (int p = 0; p < 4; ++p) pc::ega_fill_plane(p, p == 2 ? 0xFF : 0x00);
        const Four f(c.width, 2);
        // Eight pixels share a byte in each plane, so an edge at an odd multiple of 4 splits one.
        // Left 4 is passed as 2.
        show_buffer_rect(int16_t(c.left / 2), 30, int16_t(c.width), 2, f.bytes.data(), 0x20);
        for (int y = 29; y <= 32; ++y) {
            for (int x = 0; x < 48; ++x) {
                const bool inside = y >= 30 && y < 32 && x >= c.left && x < c.left + c.width;
                const int expect = inside ? colour_map[Four::value(x - c.left, y - 30) | 0x20] : 4;
                ASSERT_EQ(ega_pixel(x, y), expect) << c.name << " at " << x << "," << y;
            }
        }
        // Every plane is writable again afterwards.
        pc::pokeb(0xA000, 150 * 40, 0x5A);
        // One processor write reaches all four planes unchanged only if the map mask and bit mask
        // are fully open again.
        for (int p = 0; p < 4; ++p) EXPECT_EQ(pc::ega_plane_byte(p, 150 * 40), 0x5A) << c.name;
    }
}

TEST_F(Show4, EgaRowsRunOnThroughTheSource) {
    start(VIDEO_EGA, 0x0D);
    // Colours straight into the planes, eight rows of 24 pixels.
    const Four f(24, 8);
    // No offset or colour map applies here: source values are the colours. Each row takes the 12
    // bytes after the previous row's.
    ega_blit_rows(4, 100, 24, 8, f.bytes.data());
    for (int y = 100; y < 108; ++y)
        for (int x = 8; x < 32; ++x) ASSERT_EQ(ega_pixel(x, y), Four::value(x - 8, y - 100)) << x << "," << y;
}

TEST_F(Show4, OnlyTheScreenIsWritten) {
    start(VIDEO_VGA, 0x13);
    std::memset(screen_test::vga_screen(), 0xEE, 0x10000);
    // 32 x 8 at (304, 196): 16 columns and 4 rows show.
    const Four f(32, 8);
    show_buffer_rect(152, 196, 32, 8, f.bytes.data(), 0);
    for (int y = 196; y < 200; ++y) {
        for (int x = 304; x < 320; ++x) EXPECT_EQ(vga_pixel(x, y), Four::value(x - 304, y - 196)) << x << "," << y;
        // A row running past column 319 would continue at column 0 of the next row.
        EXPECT_EQ(vga_pixel(0, y), 0xEE);
    }
    // Rows 200 and below would land here, in the 1536 bytes between the visible 64000 and the end
    // of the segment.
    const uint8_t* past = screen_test::vga_screen() + 64000;
    for (int i = 0; i < 1536; ++i) ASSERT_EQ(past[i], 0xEE);
    // Above and left of the screen: the part inside shows.
    show_buffer_rect(-4, -2, 32, 8, f.bytes.data(), 0);
    // Left -4 is screen column -8, so buffer pixel (8, 2), value 14, lands in the corner.
    EXPECT_EQ(vga_pixel(0, 0), Four::value(8, 2));
    EXPECT_EQ(vga_pixel(23, 5), Four::value(31, 7));
    // Column 24 and row 6 are the first outside the clipped rectangle, as 32 - 8 = 24 and 8 - 2 =
    // 6.
    EXPECT_EQ(vga_pixel(24, 0), 0xEE);
    EXPECT_EQ(vga_pixel(0, 6), 0xEE);
}

}  // namespace
