// The EGA output paths, 8-bit pictures and 4-bit buffers, with the pointer
// taken off and put back around them, leave the same planes, latches and
// registers on the machine's fast path as on its plain model; and the 4-bit
// row writer, which writes its full bytes plane by plane, leaves what
// writing them byte by byte leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "ega_state.h"
#include "pc/ega.h"
#include "screen/blit4.h"
#include "screen/pointer.h"
#include "screen/video.h"
#include "screen_fixture.h"

namespace {

using ega_test::EgaState;

class EgaPaths : public screen_test::Machine {
protected:
    void SetUp() override {
        boot(VIDEO_EGA);
        pc::REGS r{};
        r.x.ax = 0x0D;
        pc::int86(0x10, r);
        std::mt19937 rng(404);
        for (int i = 0; i < 256; ++i) colour_map[i] = uint8_t(rng() & 15);
        start_.planes.resize(pc::kEgaPlaneBytes);
        for (uint32_t& w : start_.planes) w = uint32_t(rng());
        for (uint8_t& l : start_.latches) l = uint8_t(rng());
        // As the BIOS leaves them, the indexes elsewhere.
        start_.seq[2] = 0x0F;
        start_.seq_index = 4;
        start_.gc[7] = 0x0F;
        start_.gc[8] = 0xFF;
        start_.gc_index = 6;
    }
    // The pointer on the screen at (x, y) before every drawing.
    void pointer_at(int16_t x, int16_t y) {
        pointer_x = x;
        pointer_y = y;
        pointer_show_count = 0;
        show_pointer();
        pointer_visible = 1;
    }
    EgaState start_;
};

std::vector<uint8_t> random_bytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (uint8_t& b : v) b = uint8_t(rng());
    return v;
}

TEST_F(EgaPaths, PicturesAtEveryAlignment) {
    struct Case {
        int16_t x1, y1, x2, y2;
        uint8_t colour_offset;
    };
    const Case cases[] = {
        {0, 0, 319, 199, 0},     {10, 144, 17, 151, 0},  {3, 7, 3, 7, 128},     {5, 20, 12, 22, 0},
        {8, 30, 15, 40, 64},     {1, 50, 318, 52, 0},    {200, 100, 203, 160, 0}, {16, 15, 127, 102, 128},
        {-5, -3, 6, 4, 0},       {310, 190, 330, 210, 0},
    };
    const std::vector<uint8_t> picture = random_bytes(320 * 200, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2);
        ega_test::expect_same_on_both_paths(start_, [&] {
            pointer_at(int16_t(c.x1 + 3), int16_t(c.y1 + 2));
            blit_picture_rect(picture.data(), c.x1, c.y1, c.x2, c.y2, 320, c.colour_offset);
        });
    }
}

TEST_F(EgaPaths, FourBitBuffersAtEveryAlignment) {
    struct Case {
        int16_t x, y, width, height;  // x in 2-pixel units
        uint8_t colour_offset;
    };
    const Case cases[] = {
        {8, 15, 112, 88, 64},  // the view
        {2, 3, 20, 5, 0},      // a half byte at each end
        {2, 9, 4, 4, 0},       // one half byte only
        {4, 9, 4, 4, 0},       // a left half only
        {0, 0, 320, 200, 0},   // the whole screen
        {6, 120, 36, 30, 16},  {-4, 190, 40, 20, 0}, {150, 40, 24, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        const std::vector<uint8_t> buffer = random_bytes(size_t(c.width * c.height / 2), uint32_t(c.width + c.y));
        ega_test::expect_same_on_both_paths(start_, [&] {
            pointer_at(int16_t(2 * c.x + 5), int16_t(c.y + 1));
            show_buffer_rect(c.x, c.y, c.width, c.height, buffer.data(), c.colour_offset);
        });
    }
}

// Plane p's bits of n pixels of a 4-bit row, the first pixel highest.
uint8_t plane_bits(const uint8_t* s, int n, int p) {
    uint8_t bits = 0;
    for (int k = 0; k < n; ++k) {
        const uint8_t pixel = uint8_t(k & 1 ? s[k / 2] & 0x0F : s[k / 2] >> 4);
        bits = uint8_t(bits << 1 | ((pixel >> p) & 1));
    }
    return bits;
}

// The row writer as it once was: every full byte's four plane bytes in
// turn, each after its own map mask.
void blit_rows_byte_by_byte(int16_t x, int16_t y, int16_t width, int16_t rows, const uint8_t* source) {
    auto map_mask = [](uint8_t m) {
        pc::outp(0x3C4, 2);
        pc::outp(0x3C5, m);
    };
    auto half = [&](uint16_t offset, const uint8_t* s, bool low) {
        for (int p = 0; p < 4; ++p) {
            const uint8_t bits = plane_bits(s, 4, p);
            map_mask(uint8_t(1 << p));
            pc::outp(0x3CE, 4);
            pc::outp(0x3CF, uint8_t(p));
            const uint8_t screen = pc::peekb(0xA000, offset);
            pc::pokeb(0xA000, offset, low ? uint8_t((screen & 0xF0) | bits) : uint8_t((screen & 0x0F) | bits << 4));
        }
    };
    pc::outp(0x3CE, 1);
    pc::outp(0x3CF, 0);
    ega_reset_graphics_controller();
    for (int r = 0; r < rows; ++r) {
        const uint8_t* s = source + r * (width / 2);
        uint16_t offset = uint16_t((y + r) * 40 + x / 4);
        int left = width;
        if ((x & 2) && left >= 4) {
            half(offset++, s, true);
            s += 2;
            left -= 4;
        }
        for (; left >= 8; left -= 8, s += 4, ++offset)
            for (int p = 0; p < 4; ++p) {
                map_mask(uint8_t(1 << p));
                pc::pokeb(0xA000, offset, plane_bits(s, 8, p));
            }
        if (left >= 4) half(offset, s, false);
    }
    map_mask(0x0F);
}

TEST_F(EgaPaths, RowsPlaneByPlaneLeaveWhatByteByByteLeaves) {
    struct Case {
        int16_t x, width, rows;
    };
    const Case cases[] = {{8, 112, 88}, {2, 28, 3}, {0, 320, 2}, {6, 4, 1}, {4, 12, 5},
                          {10, 8, 1},   {0, 60, 2},  {2, 316, 2}, {0, 316, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.width << "x" << c.rows);
        const std::vector<uint8_t> rows = random_bytes(size_t(c.width * c.rows / 2), uint32_t(c.x * 7 + c.width));
        ega_test::restore_ega(start_);
        {
            ega_test::PlainModel plain;
            blit_rows_byte_by_byte(c.x, 60, c.width, c.rows, rows.data());
        }
        const EgaState before = ega_test::capture_ega();
        ega_test::restore_ega(start_);
        ega_blit_rows(c.x, 60, c.width, c.rows, rows.data());
        const EgaState now = ega_test::capture_ega();
        EXPECT_EQ(ega_test::ega_difference(before, now), "");
        EXPECT_NE(ega_test::ega_difference(before, start_), "");
    }
}

}  // namespace
