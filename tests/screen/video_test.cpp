// Row tables, 8-bit picture output on each adapter and palette sets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pc/cga.h"
#include "pc/ega.h"
#include "pc/machine.h"
#include "pc/vga.h"
#include "screen/video.h"
#include "screen_fixture.h"

namespace {

using screen_test::cga_pixel;
using screen_test::tandy_pixel;
using screen_test::vga_pixel;

void set_mode(uint8_t mode) {
    pc::REGS r{};
    r.x.ax = mode;
    pc::int86(0x10, r);
}

// A 40 x 10 picture whose value at (x, y) is y * 16 + x (mod 256).
struct Picture {
    uint8_t px[10][40];
    Picture() {
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 40; ++x) px[y][x] = uint8_t(y * 16 + x);
    }
};

TEST(RowTable, CgaAndTandyOffsets) {
    const struct {
        int y;
        uint16_t cga, tandy;
    } cases[] = {{0, 0, 0}, {1, 0, 8192}, {2, 80, 16384}, {3, 80, 24576},
                 {4, 160, 160}, {5, 160, 8352}, {198, 7920, 16384 + 49 * 160}, {199, 7920, 24576 + 49 * 160}};
    for (const auto& c : cases) {
        build_cga_rows();
        EXPECT_EQ(row_table[c.y], c.cga) << "CGA row " << c.y;
        build_tandy_rows();
        EXPECT_EQ(row_table[c.y], c.tandy) << "Tandy row " << c.y;
    }
}

// The layouts, through the output that leaves the pointer alone.
class PictureOutput : public screen_test::Machine {};

TEST_F(PictureOutput, VgaCopiesPairsAndOrsTheOffset) {
    boot(VIDEO_VGA);
    set_mode(0x13);
    std::memset(screen_test::vga_screen(), 0x11, 64000);
    const Picture pic;
    // Columns 3-8 (an even width) of rows 2-3, then an odd width: 3-7.
    blit_picture_rect_raw(&pic.px[0][0], 3, 2, 8, 3, 40, 0x80);
    blit_picture_rect_raw(&pic.px[0][0], 3, 5, 7, 5, 40, 0);
    for (int y = 2; y <= 3; ++y) {
        EXPECT_EQ(vga_pixel(2, y), 0x11);
        for (int x = 3; x <= 8; ++x) EXPECT_EQ(vga_pixel(x, y), pic.px[y - 2][x - 3] | 0x80) << x << "," << y;
        EXPECT_EQ(vga_pixel(9, y), 0x11);
    }
    EXPECT_EQ(vga_pixel(3, 4), 0x11);
    for (int x = 3; x <= 6; ++x) EXPECT_EQ(vga_pixel(x, 5), pic.px[0][x - 3]);
    EXPECT_EQ(vga_pixel(7, 5), 0x11);  // the odd last pixel is left out
}

TEST_F(PictureOutput, VgaStaysOnTheScreen) {
    boot(VIDEO_VGA);
    set_mode(0x13);
    std::memset(screen_test::vga_screen(), 0x11, 0x10000);
    const Picture pic;
    // A rectangle that hangs over the right and bottom edges.
    blit_picture_rect_raw(&pic.px[0][0], 314, 196, 325, 205, 40, 0);
    for (int y = 196; y <= 199; ++y)
        for (int x = 314; x <= 319; ++x) EXPECT_EQ(vga_pixel(x, y), pic.px[y - 196][x - 314]);
    for (int y = 197; y <= 199; ++y) EXPECT_EQ(vga_pixel(0, y), 0x11) << "wrapped into row " << y;
    const uint8_t* past = screen_test::vga_screen() + 64000;
    for (int i = 0; i < 1536; ++i) ASSERT_EQ(past[i], 0x11);
}

TEST_F(PictureOutput, VgaScreenBytesAreTheRowsPairByPair) {
    // Every byte of the segment after each rectangle, against the rule: the
    // whole pairs of each row from x1, the rest of the screen as it was.
    boot(VIDEO_VGA);
    set_mode(0x13);
    std::vector<uint8_t> source(320 * 200);
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 7 + i / 320);
    struct Rect {
        int16_t x1, y1, x2, y2, stride;
        uint8_t offset;
    } rects[] = {
        {160, 8, 311, 102, 320, 0},  // the message window's scroll
        {168, 96, 175, 102, 8, 0},   // a text cell on the bottom line
        {155, 3, 315, 3, 320, 0},    // a slanted top row (odd width)
        {1, 0, 1, 199, 320, 0},      // one pixel wide: nothing
        {3, 11, 64, 13, 61, 0},      // odd left edge, even width
        {0, 0, 319, 199, 320, 0},
        {17, 30, 290, 33, 320, 0x80},
    };
    uint8_t* screen = screen_test::vga_screen();
    std::vector<uint8_t> expected(0x10000);
    for (size_t i = 0; i < expected.size(); ++i) expected[i] = screen[i] = uint8_t(i * 13);
    for (const Rect& r : rects) {
        SCOPED_TRACE(std::to_string(r.x1) + "," + std::to_string(r.y1));
        const int pairs = (r.x2 - r.x1 + 1) / 2;
        for (int y = r.y1; y <= r.y2; ++y)
            for (int i = 0; i < 2 * pairs; ++i)
                expected[size_t(y * 320 + r.x1 + i)] = uint8_t(source[size_t((y - r.y1) * r.stride + i)] | r.offset);
        blit_picture_rect_raw(source.data(), r.x1, r.y1, r.x2, r.y2, r.stride, r.offset);
        ASSERT_EQ(std::memcmp(screen, expected.data(), expected.size()), 0);
    }
}

TEST_F(PictureOutput, TandyMapsPairsAndRoundsAnOddLeftEdgeDown) {
    boot(VIDEO_TANDY);
    set_mode(0x09);
    for (int i = 0; i < 256; ++i) colour_map[i] = uint8_t((i * 7 + 3) & 15);
    std::memset(screen_test::cga_screen(), 0xAA, 0x8000);
    const Picture pic;
    blit_picture_rect_raw(&pic.px[0][0], 4, 1, 9, 4, 40, 0);
    for (int y = 1; y <= 4; ++y) {
        EXPECT_EQ(tandy_pixel(3, y), 0xA);
        for (int x = 4; x <= 9; ++x) EXPECT_EQ(tandy_pixel(x, y), colour_map[pic.px[y - 1][x - 4]]) << x << "," << y;
        EXPECT_EQ(tandy_pixel(10, y), 0xA);
    }
    // Columns 13-18 start at the even pixel 12: the picture one to the left.
    blit_picture_rect_raw(&pic.px[0][0], 13, 6, 18, 6, 40, 0x40);
    EXPECT_EQ(tandy_pixel(11, 6), 0xA);
    for (int x = 12; x <= 17; ++x) EXPECT_EQ(tandy_pixel(x, 6), colour_map[pic.px[0][x - 12] | 0x40]) << x;
    EXPECT_EQ(tandy_pixel(18, 6), 0xA);
}

TEST_F(PictureOutput, TandyStaysInTheRow) {
    boot(VIDEO_TANDY);
    set_mode(0x09);
    std::memset(screen_test::cga_screen(), 0xAA, 0x8000);
    const Picture pic;
    blit_picture_rect_raw(&pic.px[0][0], 311, 199, 330, 199, 40, 0);
    EXPECT_EQ(tandy_pixel(309, 199), 0xA);
    EXPECT_EQ(tandy_pixel(310, 199), pic.px[0][0] & 15);
    EXPECT_EQ(tandy_pixel(319, 199), pic.px[0][9] & 15);
    const uint8_t* after = screen_test::cga_screen() + 3 * 0x2000 + 50 * 160;
    for (int i = 0; i < 0x8000 - (3 * 0x2000 + 50 * 160); ++i) ASSERT_EQ(after[i], 0xAA);
}

TEST_F(PictureOutput, CgaMergesTheEdgeBytesAndPacksFourPixels) {
    boot(VIDEO_CGA);
    set_mode(0x04);
    for (int i = 0; i < 256; ++i) colour_map[i] = uint8_t(i % 4);
    // Rows 1 and 2 of known colours on a screen of 3s.
    std::memset(screen_test::cga_screen(), 0xFF, 0x8000);
    uint8_t pic[2][10] = {{0, 1, 2, 3, 3, 0, 1, 2, 1, 2}, {2, 2, 2, 2, 1, 1, 1, 1, 0, 0}};
    blit_picture_rect_raw(&pic[0][0], 2, 1, 11, 2, 10, 0);
    for (int y = 1; y <= 2; ++y) {
        EXPECT_EQ(cga_pixel(0, y), 3);
        EXPECT_EQ(cga_pixel(1, y), 3);
        for (int x = 2; x <= 11; ++x) EXPECT_EQ(cga_pixel(x, y), pic[y - 1][x - 2]) << x << "," << y;
        EXPECT_EQ(cga_pixel(12, y), 3);
    }
    // The whole byte of pixels 4-7 of row 1: colours 2, 3, 3, 0.
    EXPECT_EQ(screen_test::cga_screen()[0x2000 + 1], 0xBC);
    // Row 2 lies in the even bank, one row of 80 bytes on.
    EXPECT_EQ(screen_test::cga_screen()[80 + 1], 0xA5);
}

TEST_F(PictureOutput, EgaWritesRunsThroughTheLatchesAndKeepsNeighbours) {
    boot(VIDEO_EGA);
    set_mode(0x0D);
    for (int i = 0; i < 256; ++i) colour_map[i] = uint8_t((i * 5 + 1) & 15);
    for (int p = 0; p < 4; ++p) pc::ega_fill_plane(p, p & 1 ? 0xFF : 0x00);
    auto pixel = [](int x, int y) {
        int v = 0;
        for (int p = 0; p < 4; ++p) v |= ((pc::ega_plane_byte(p, y * 40 + x / 8) >> (7 - (x & 7))) & 1) << p;
        return v;
    };
    const int background = 0x0A;  // planes 1 and 3 set
    // Columns 5-28: three leading pixels, two groups of eight with runs of
    // equal colours in them, five trailing pixels.
    uint8_t pic[2][24];
    for (int x = 0; x < 24; ++x) {
        pic[0][x] = uint8_t(x / 3);
        pic[1][x] = uint8_t(x % 5 == 0 ? 7 : 2);
    }
    blit_picture_rect_raw(&pic[0][0], 5, 10, 28, 11, 24, 0x20);
    for (int y = 10; y <= 11; ++y) {
        EXPECT_EQ(pixel(4, y), background);
        for (int x = 5; x <= 28; ++x)
            EXPECT_EQ(pixel(x, y), colour_map[pic[y - 10][x - 5] | 0x20]) << x << "," << y;
        EXPECT_EQ(pixel(29, y), background);
    }
    EXPECT_EQ(pixel(5, 9), background);
    EXPECT_EQ(pixel(5, 12), background);
    // The controller is back at write mode 0 with bit mask FFh: a plain
    // write stores its byte in every plane.
    pc::pokeb(0xA000, 100 * 40, 0x0F);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(pc::ega_plane_byte(p, 100 * 40), 0x0F) << "plane " << p;
}

// A palette set whose every byte is known.
PALETTE_SET numbered_set() {
    PALETTE_SET s;
    for (int i = 0; i < 768; ++i) s.vga_dac[i] = uint8_t((i * 7) % 64);
    for (int i = 0; i < 16; ++i) s.ega_registers[i] = uint8_t(0x3F - i);
    for (int i = 0; i < 256; ++i) s.ega_colour_map[i] = uint8_t((i + 5) & 15);
    s.cga_background = 9;
    s.cga_palette = 0;
    for (int i = 0; i < 256; ++i) s.cga_colour_map[i] = uint8_t((i + 2) & 3);
    return s;
}

// Every INT 10h call a test makes the program do, passed on to the BIOS.
struct BiosCall {
    uint16_t ax, bx;
    std::vector<uint8_t> table;
};
std::vector<BiosCall> bios_calls;
pc::Handler bios_video = nullptr;
void record_video_call(pc::REGS& r) {
    BiosCall c{r.x.ax, r.x.bx, {}};
    if (r.x.ax == 0x1002) c.table.assign(static_cast<uint8_t*>(r.ptr), static_cast<uint8_t*>(r.ptr) + 17);
    bios_calls.push_back(c);
    bios_video(r);
}

class Palettes : public screen_test::Machine {
protected:
    void start(uint8_t type, uint8_t mode) {
        boot(type);
        set_mode(mode);
        bios_calls.clear();
        bios_video = pc::getvect(0x10);
        pc::setvect(0x10, record_video_call);
        std::memset(colour_map, 0xEE, sizeof colour_map);
    }
    void TearDown() override {
        pc::setvect(0x10, bios_video);
        Machine::TearDown();
    }
};

// The DAC's write index as the program sets it, with the retrace bit at
// that moment.
struct IndexWrite {
    uint8_t index;
    uint64_t when;
    bool retrace;
};
std::vector<IndexWrite> index_writes;
void watch_dac_index(uint16_t port, uint8_t value) {
    index_writes.push_back({value, pc::now(), (pc::vga_input_status(pc::now()) & 8) != 0});
    pc::vga_dac_port_write(port, value);
}

TEST_F(Palettes, VgaLoadsTheDacInTwoHalvesEachAtARetrace) {
    start(VIDEO_VGA, 0x13);
    index_writes.clear();
    pc::register_ports(0x3C8, 0x3C8, nullptr, watch_dac_index);
    pc::set_now(pc::now() + 5000);  // somewhere inside a frame
    const PALETTE_SET s = numbered_set();
    set_palette(&s);
    EXPECT_EQ(std::memcmp(pc::vga_dac(), s.vga_dac, 768), 0);
    ASSERT_EQ(index_writes.size(), 2u);
    EXPECT_EQ(index_writes[0].index, 0);
    EXPECT_EQ(index_writes[1].index, 128);
    EXPECT_TRUE(index_writes[0].retrace);
    EXPECT_TRUE(index_writes[1].retrace);
    // The second half waits for the next frame's retrace.
    EXPECT_GT(index_writes[1].when - index_writes[0].when, pc::kPitHz / 70 / 2);
    EXPECT_TRUE(bios_calls.empty());
    pc::register_ports(0x3C8, 0x3C8, nullptr, pc::vga_dac_port_write);
}

TEST_F(Palettes, EgaSetsAllRegistersAndTheColourMap) {
    start(VIDEO_EGA, 0x0D);
    const PALETTE_SET s = numbered_set();
    set_palette(&s);
    ASSERT_EQ(bios_calls.size(), 1u);
    EXPECT_EQ(bios_calls[0].ax, 0x1002);
    std::vector<uint8_t> table(s.ega_registers, s.ega_registers + 16);
    table.push_back(0);  // overscan
    EXPECT_EQ(bios_calls[0].table, table);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(pc::ega_attr(i), s.ega_registers[i]);
    EXPECT_EQ(std::memcmp(colour_map, s.ega_colour_map, 256), 0);
}

TEST_F(Palettes, TandyChangesOnlyTheColourMap) {
    start(VIDEO_TANDY, 0x09);
    const std::vector<uint8_t> dac(pc::vga_dac(), pc::vga_dac() + 768);
    const PALETTE_SET s = numbered_set();
    set_palette(&s);
    EXPECT_TRUE(bios_calls.empty());
    EXPECT_EQ(std::vector<uint8_t>(pc::vga_dac(), pc::vga_dac() + 768), dac);
    EXPECT_EQ(std::memcmp(colour_map, s.ega_colour_map, 256), 0);
}

TEST_F(Palettes, CgaSelectsPaletteAndBackgroundThroughTheBios) {
    start(VIDEO_CGA, 0x04);
    const PALETTE_SET s = numbered_set();
    set_palette(&s);
    ASSERT_EQ(bios_calls.size(), 2u);
    EXPECT_EQ(bios_calls[0].ax >> 8, 0x0B);
    EXPECT_EQ(bios_calls[0].bx, 0x0100 | s.cga_palette);
    EXPECT_EQ(bios_calls[1].ax >> 8, 0x0B);
    EXPECT_EQ(bios_calls[1].bx, 0x0000 | s.cga_background);
    EXPECT_EQ(pc::cga_colour_select() & 0x0F, s.cga_background);
    EXPECT_EQ(std::memcmp(colour_map, s.cga_colour_map, 256), 0);
}

}  // namespace
