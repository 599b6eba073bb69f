// Where each mode keeps a pixel, and the colour the monitor shows for it.
#include "pc/ega.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/video.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace pc;

using Rgb = std::array<uint8_t, 3>;

// The buffer starts as 0x5A grey rather than zero, so a pixel that video_render leaves unwritten
// is not black and turns up in lit() instead of passing as background.
std::vector<uint8_t> frame() {
    std::vector<uint8_t> rgb(kScreenW * kScreenH * 3, 0x5A);
    video_render(rgb.data());
    return rgb;
}

// Rows are stored top to bottom without padding, three bytes a pixel: x 2 of row 1 starts at byte
// (kScreenW + 2) * 3. Nothing checks the range, so x and y must lie on the screen.
Rgb pixel(const std::vector<uint8_t>& rgb, int x, int y) {
    const size_t i = (size_t(y) * kScreenW + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

// The pixels of the frame that are not black.
std::vector<std::pair<int, int>> lit(const std::vector<uint8_t>& rgb) {
    // Pixels come out row by row. A written pixel whose colour is black is not counted, and with a
    // background other than black nearly the whole screen would be.
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < kScreenH; ++y)
        for (int x = 0; x < kScreenW; ++x)
            if (pixel(rgb, x, y) != Rgb{0, 0, 0}) out.emplace_back(x, y);
    return out;
}

// The 16 colours of an RGBI monitor, 0 black to 15 white.
const Rgb kRgbi[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

void int10(uint16_t ax, uint16_t bx = 0, void* ptr = nullptr) {
    // The registers the caller does not give go in as zero, and whatever the call returns in them
    // is dropped.
    REGS r{};
    r.x.ax = ax;
    r.x.bx = bx;
    r.ptr = ptr;
    int86(0x10, r);
}

// Only the video state is set up here; each test sets the mode it needs before it writes to
// memory.
class Screen : public ::testing::Test {
protected:
    void SetUp() override { video_init(); }
};

// One byte of a mode's memory written with a pixel value shows exactly that
// pixel (or those pixels) on the screen.
TEST_F(Screen, PixelAddressesOfEveryMode) {
    struct Case {
        const char* what;
        uint8_t mode;
        uint16_t seg;
        uint16_t off;
        uint8_t value;
        int x, y;  // the one pixel that lights up
    };
    // The offsets are spelled out as bank + row in bank + byte. CGA has two banks and four pixels
    // a byte: 0x2000 + 80 * 2 + 5 is row 2 * 2 + 1 = 5, byte 5 starts at x 20, and 0x30 is its
    // second pixel, x 21. Tandy has four banks and two pixels a byte: 0x6000 + 160 + 10 is row 4 *
    // 1 + 3 = 7, x 20.
    const Case cases[] = {
        {"VGA first", 0x13, 0xA000, 0, 0x0F, 0, 0},
        {"VGA row 1", 0x13, 0xA000, 320, 0x0F, 0, 1},
        {"VGA last", 0x13, 0xA000, 63999, 0x0F, 319, 199},
        {"CGA even row, leftmost pixel", 0x04, 0xB800, 0, 0xC0, 0, 0},
        {"CGA even row, rightmost of byte", 0x04, 0xB800, 80 * 3, 0x03, 3, 6},
        {"CGA odd row in the second bank", 0x04, 0xB800, 0x2000 + 80 * 2 + 5, 0x30, 21, 5},
        {"CGA last", 0x04, 0xB800, 0x2000 + 80 * 99 + 79, 0x03, 319, 199},
        {"Tandy bank 0, high nibble", 0x09, 0xB800, 0, 0xF0, 0, 0},
        {"Tandy bank 1, low nibble", 0x09, 0xB800, 0x2000 + 3, 0x0F, 7, 1},
        {"Tandy bank 3, row 7", 0x09, 0xB800, 0x6000 + 160 + 10, 0xF0, 20, 7},
        {"Tandy last", 0x09, 0xB800, 0x6000 + 160 * 49 + 159, 0x0F, 319, 199},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Setting the mode also clears its memory. Without that the pixel of the case before would
        // still be lit and the count of one would fail.
        video_set_mode(c.mode);
        pokeb(c.seg, c.off, c.value);
        const auto on = lit(frame());
        // This has to stop the test on failure, since on[0] below does not exist when nothing is
        // lit.
        ASSERT_EQ(on.size(), 1u);
        EXPECT_EQ(on[0], std::make_pair(c.x, c.y));
    }
}

TEST_F(Screen, EgaPixelAddresses) {
    struct Case {
        uint16_t off;
        uint8_t bits;
        int x, y;
    };
    // A row is 40 bytes, with bit 7 the leftmost pixel of a byte: offset 41 is byte 1 of row 1,
    // and 0x20 is the third pixel in it, x 8 + 2 = 10.
    const Case cases[] = {{0, 0x80, 0, 0}, {0, 0x01, 7, 0}, {41, 0x20, 10, 1}, {7999, 0x01, 319, 199}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off);
        video_set_mode(0x0D);
        ega_set_plane_byte(2, c.off, c.bits);  // colour 4 through palette register 4: red
        const auto f = frame();
        const auto on = lit(f);
        ASSERT_EQ(on.size(), 1u);
        EXPECT_EQ(on[0], std::make_pair(c.x, c.y));
        // The parentheses around Rgb keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(pixel(f, c.x, c.y), (Rgb{0xAA, 0x00, 0x00}));
    }
}

TEST_F(Screen, OffScreenMemoryIsNotShown) {
    video_set_mode(0x13);
    pokeb(0xA000, 64000, 0x0F);  // past the last row
    EXPECT_TRUE(lit(frame()).empty());
    video_set_mode(0x04);
    // 100 rows of 80 bytes end at 8000, while the odd bank starts at 0x2000 = 8192.
    pokeb(0xB800, 8000, 0xFF);  // the gap after the even bank's 100 rows
    EXPECT_TRUE(lit(frame()).empty());
}

TEST_F(Screen, VgaDacValuesBecomeEightBits) {
    struct Case {
        uint8_t v;
        uint8_t want;
    };
    // The wanted values fit v << 2 | v >> 4: 32 gives 128 + 2 = 130, and 63 gives 252 + 3 = 255,
    // where a plain shift would stop at 252.
    const Case cases[] = {{0, 0}, {1, 4}, {2, 8}, {31, 125}, {32, 130}, {62, 251}, {63, 255}};
    video_set_mode(0x13);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.v));
        // The index is written again for each case because three data writes complete an entry and
        // move the DAC on to the next one.
        outp(0x3C8, 7);
        outp(0x3C9, c.v);   // red
        outp(0x3C9, 63);    // green
        outp(0x3C9, c.v);   // blue
        pokeb(0xA000, 0, 7);
        EXPECT_EQ(pixel(frame(), 0, 0), (Rgb{c.want, 255, c.want}));
    }
}

// 0xFF and 0x7F both keep 63 and show as 255, while 0x40 keeps 0.
TEST_F(Screen, VgaDacTakesSixBits) {
    video_set_mode(0x13);
    outp(0x3C8, 1);
    outp(0x3C9, 0xFF);  // the top two bits are dropped
    outp(0x3C9, 0x40);
    outp(0x3C9, 0x7F);
    pokeb(0xA000, 5, 1);
    EXPECT_EQ(pixel(frame(), 5, 0), (Rgb{255, 0, 255}));
}

TEST_F(Screen, EgaPaletteRegistersReadAsRgbi) {
    struct Case {
        uint8_t reg;
        Rgb want;
    };
    // Bits 0, 1 and 2 are blue, green and red, and bit 4 brightens. 0x2B without bits 5 and 3 is
    // 0x03, cyan. 0x06 is brown, with its green halved.
    const Case cases[] = {
        {0x00, {0x00, 0x00, 0x00}}, {0x01, {0x00, 0x00, 0xAA}}, {0x06, {0xAA, 0x55, 0x00}},
        {0x07, {0xAA, 0xAA, 0xAA}}, {0x10, {0x55, 0x55, 0x55}}, {0x14, {0xFF, 0x55, 0x55}},
        {0x17, {0xFF, 0xFF, 0xFF}}, {0x08, {0x00, 0x00, 0x00}},  // bit 3 is not wired
        {0x20, {0x00, 0x00, 0x00}}, {0x3F, {0xFF, 0xFF, 0xFF}},  // nor bit 5
        {0x2B, {0x00, 0xAA, 0xAA}}, {0x1A, {0x55, 0xFF, 0x55}},
    };
    video_set_mode(0x0D);
    for (int p = 0; p < 4; ++p) ega_set_plane_byte(p, 0, 0x80);  // pixel (0, 0) has value 15
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.reg));
        // BL names the palette register, here always 15, and BH carries the value under test: 0x14
        // gives BX = 0x140F. The pixel in memory stays as it is; only its colour changes.
        int10(0x1000, uint16_t(c.reg << 8 | 15));
        EXPECT_EQ(pixel(frame(), 0, 0), c.want);
    }
}

// Pixel 10, for example, has bits 1 and 3 set, so planes 1 and 3 get 0x80 >> 2 = 0x20 in byte 1.
// Each bit is ORed in because eight pixels share a byte.
TEST_F(Screen, EgaModeSetPaletteShowsTheSixteenColours) {
    video_set_mode(0x0D);
    // Pixel x of row 0 has value x for x = 0..15: plane p holds bit p.
    for (int x = 0; x < 16; ++x)
        for (int p = 0; p < 4; ++p)
            if (x & (1 << p)) ega_set_plane_byte(p, x / 8, ega_plane_byte(p, x / 8) | uint8_t(0x80 >> (x % 8)));
    const auto f = frame();
    for (int x = 0; x < 16; ++x) EXPECT_EQ(pixel(f, x, 0), kRgbi[x]) << x;
}

TEST_F(Screen, TandyPixelValueIsTheRgbiColour) {
    video_set_mode(0x09);
    // The left pixel is the high nibble: x = 2 writes 0x23 to byte 1.
    for (int x = 0; x < 16; x += 2) pokeb(0xB800, uint16_t(x / 2), uint8_t(x << 4 | (x + 1)));
    // The same mode's palette calls change nothing: Tandy has no palette here.
    int10(0x1000, 0x0001);
    // The call above asks for register 1 to become 0, so pixel 1 would turn black if it had any
    // effect; it must still be blue.
    const auto f = frame();
    for (int x = 0; x < 16; ++x) EXPECT_EQ(pixel(f, x, 0), kRgbi[x]) << x;
}

TEST_F(Screen, CgaPalettesAndBackground) {
    struct Case {
        const char* what;
        // The low four bits are the background colour and bit 4 brightens the other three: 0x1E is
        // yellow (14) with the bright set. 0x08 brightens the background alone.
        uint8_t background_bl;  // AH=0Bh BH=0
        uint8_t palette_bl;     // AH=0Bh BH=1
        Rgb want[4];
    };
    const Case cases[] = {
        {"palette 0", 0x00, 0, {{0, 0, 0}, {0x00, 0xAA, 0x00}, {0xAA, 0x00, 0x00}, {0xAA, 0x55, 0x00}}},
        {"palette 1", 0x00, 1, {{0, 0, 0}, {0x00, 0xAA, 0xAA}, {0xAA, 0x00, 0xAA}, {0xAA, 0xAA, 0xAA}}},
        {"palette 0 bright", 0x10, 0, {{0, 0, 0}, {0x55, 0xFF, 0x55}, {0xFF, 0x55, 0x55}, {0xFF, 0xFF, 0x55}}},
        {"palette 1 bright", 0x10, 1, {{0, 0, 0}, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0xFF}}},
        {"dark grey background", 0x08, 0, {{0x55, 0x55, 0x55}, {0x00, 0xAA, 0x00}, {0xAA, 0x00, 0x00}, {0xAA, 0x55, 0x00}}},
        {"blue background", 0x01, 1, {{0x00, 0x00, 0xAA}, {0x00, 0xAA, 0xAA}, {0xAA, 0x00, 0xAA}, {0xAA, 0xAA, 0xAA}}},
        {"bright set, yellow background", 0x1E, 1, {{0xFF, 0xFF, 0x55}, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0xFF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        video_set_mode(0x04);
        pokeb(0xB800, 0, 0x1B);  // pixels 0, 1, 2, 3
        int10(0x0B00, uint16_t(0x0100 | c.palette_bl));
        // The bright bit comes with this call, after the palette was picked, so it has to act on
        // the palette already in force.
        int10(0x0B00, uint16_t(0x0000 | c.background_bl));
        const auto f = frame();
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(f, x, 0), c.want[x]) << x;
        EXPECT_EQ(pixel(f, 100, 100), c.want[0]);  // the rest of the screen is background
    }
}

// No palette call is made here. White for value 3 tells bright palette 1 from bright palette 0,
// which gives yellow, and from the normal palette 1, which gives light grey.
TEST_F(Screen, CgaModeSetShowsBrightPaletteOne) {
    video_set_mode(0x04);
    pokeb(0xB800, 0, 0x1B);
    const auto f = frame();
    EXPECT_EQ(pixel(f, 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(f, 3, 0), (Rgb{0xFF, 0xFF, 0xFF}));
}

TEST_F(Screen, TextModeShowsBlack) {
    video_set_mode(0x02);
    pokeb(0xB800, 0, 'A');
    // The attribute has a blue background, so the cell would light up if text were drawn at all.
    pokeb(0xB800, 1, 0x1F);
    EXPECT_TRUE(lit(frame()).empty());
    EXPECT_FALSE(video_graphics());
}

}  // namespace
