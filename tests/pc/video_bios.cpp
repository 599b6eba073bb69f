// INT 10h: mode set and get, the CGA colour palette service and the EGA and
// VGA palette services.
#include "pc/cga.h"
#include "pc/ega.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/vga.h"
#include "pc/video.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using namespace pc;

// Loads AX to DX and the buffer pointer, raises INT 10h and hands back the registers as the
// service left them, so a query can be read straight from the result. AH selects the service and
// AL its argument: 0x0F00 asks for the current mode, while a bare mode number has AH 0 and sets
// that mode.
REGS call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, void* ptr = nullptr) {
    REGS r{};
    r.x.ax = ax;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    r.ptr = ptr;
    int86(0x10, r);
    return r;
}

class Bios : public ::testing::Test {
protected:
    void SetUp() override { video_init(); }
};

// The nonzero marks at both ends of the window prove the clear reaches its first and last byte.
TEST_F(Bios, SetModeClearsThatModesMemoryAndRecordsIt) {
    struct Case {
        uint8_t mode;
        uint32_t first, last;  // linear addresses that must be cleared
        uint8_t columns;
    };
    const Case cases[] = {
        {0x13, 0xA0000, 0xAFFFF, 40},
        {0x04, 0xB8000, 0xBFFFF, 40},
        {0x09, 0xB8000, 0xBFFFF, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        memory()[c.first] = 0xEE;
        memory()[c.last] = 0xEE;
        call(c.mode);
        EXPECT_EQ(memory()[c.first], 0);
        EXPECT_EQ(memory()[c.last], 0);
        EXPECT_EQ(memory()[0x449], c.mode);  // 0040:0049
        const REGS r = call(0x0F00);
        EXPECT_EQ(r.h.al, c.mode);
        EXPECT_EQ(r.h.ah, c.columns);
        EXPECT_EQ(r.h.bh, 0);
        EXPECT_EQ(video_mode(), c.mode);
        EXPECT_TRUE(video_graphics());
    }
}

// Offset FFFFh is the last byte of a 64K plane, far past the visible rows, so the second mode set
// must clear whole planes and not just the picture.
TEST_F(Bios, SetModeClearsEgaPlanes) {
    call(0x0D);
    for (int p = 0; p < 4; ++p) ega_set_plane_byte(p, 0xFFFF, 0x77);
    call(0x0D);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(ega_plane_byte(p, 0xFFFF), 0) << p;
    EXPECT_EQ(memory()[0x449], 0x0D);
}

TEST_F(Bios, TextModeIsBlanksInGrey) {
    call(0x13);
    memory()[0xB8000] = 'X';
    call(0x02);
    EXPECT_EQ(memory()[0xB8000], ' ');
    EXPECT_EQ(memory()[0xB8001], 0x07);
    EXPECT_EQ(call(0x0F00).h.ah, 80);
    EXPECT_FALSE(video_graphics());
}

TEST_F(Bios, ModeBit7KeepsMemory) {
    call(0x13);
    pokeb(0xA000, 100, 9);
    // 93h is mode 13h with bit 7 set. The flag suppresses the clear and is stripped from the
    // recorded mode, which reads back as 13h.
    call(0x93);
    EXPECT_EQ(peekb(0xA000, 100), 9);
    EXPECT_EQ(video_mode(), 0x13);
}

// A rejected number must leave everything alone: the mode variable, the BIOS data byte and the
// pixel already in memory.
TEST_F(Bios, UnknownModeIsIgnored) {
    call(0x13);
    pokeb(0xA000, 0, 9);
    call(0x06);
    call(0x12);
    EXPECT_EQ(video_mode(), 0x13);
    EXPECT_EQ(memory()[0x449], 0x13);
    EXPECT_EQ(peekb(0xA000, 0), 9);
}

TEST_F(Bios, SetModeResetsTheRegisters) {
    call(0x13);
    outp(0x3C8, 1);
    outp(0x3C9, 63);
    outp(0x3C9, 63);
    outp(0x3C9, 63);
    // BL is the register and BH the value, so palette register 5 becomes 3Fh here. With the DAC
    // and colour select writes around it, this dirties three separate states that the next mode
    // set has to restore.
    call(0x1000, 0x3F05);
    call(0x0B00, 0x0005);
    call(0x13);
    // DAC: the 16 colours, the grey ramp and the colour wheels.
    struct Dac {
        int index;
        uint8_t r, g, b;
    };
    // The samples sit at the edges of each group: 0-15 colours, 16-31 greys, wheels from 32 to
    // 247, black from 248. Entry 6 is brown, with its green at 21 rather than 42.
    const Dac dac[] = {{0, 0, 0, 0},      {1, 0, 0, 42},     {6, 42, 21, 0},    {7, 42, 42, 42},
                       {8, 21, 21, 21},   {15, 63, 63, 63},  {16, 0, 0, 0},     {31, 63, 63, 63},
                       {32, 0, 0, 63},    {36, 63, 0, 63},   {40, 63, 0, 0},    {44, 63, 63, 0},
                       {48, 0, 63, 0},    {52, 0, 63, 63},   {55, 0, 16, 63},   {56, 31, 31, 63},
                       {104, 0, 0, 28},   {176, 0, 0, 16},   {247, 11, 12, 16}, {248, 0, 0, 0}};
    for (const Dac& d : dac) {
        SCOPED_TRACE(d.index);
        const REGS r = call(0x1015, uint16_t(d.index));
        EXPECT_EQ(r.h.dh, d.r);
        EXPECT_EQ(r.h.ch, d.g);
        EXPECT_EQ(r.h.cl, d.b);
    }
    EXPECT_EQ(call(0x1007, 0x0005).h.bh, 0x05);
    EXPECT_EQ(cga_colour_select(), 0x30);
}

TEST_F(Bios, EgaModeSetPaletteRegisters) {
    call(0x0D);
    std::array<uint8_t, 17> regs{};
    call(0x1009, 0, 0, 0, regs.data());
    // Colours 8-15 map to 10h-17h, not to their own numbers; the seventeenth byte is the overscan.
    const std::array<uint8_t, 17> want = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x10,
                                          0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x00};
    EXPECT_EQ(regs, want);
}

TEST_F(Bios, SetAllPaletteRegisters) {
    call(0x0D);
    std::array<uint8_t, 17> table;
    // The values run from 3Fh down to 2Fh: distinct, so a misplaced entry shows, and within six
    // bits, so the table reads back unchanged.
    for (int i = 0; i < 17; ++i) table[i] = uint8_t(0x3F - i);
    call(0x1002, 0, 0, 0, table.data());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ega_attr(i), 0x3F - i) << i;
    EXPECT_EQ(ega_attr(kAttrOverscan), 0x3F - 16);
    EXPECT_EQ(call(0x1008).h.bh, 0x3F - 16);
    std::array<uint8_t, 17> back{};
    call(0x1009, 0, 0, 0, back.data());
    EXPECT_EQ(back, table);
    call(0x1002);  // no table: nothing happens
    EXPECT_EQ(ega_attr(0), 0x3F);
}

TEST_F(Bios, SetOnePaletteRegisterAndOverscan) {
    call(0x0D);
    call(0x1000, 0x2A03);  // register 3 := 2Ah
    EXPECT_EQ(ega_attr(3), 0x2A);
    EXPECT_EQ(call(0x1007, 0x0003).h.bh, 0x2A);
    call(0x1000, 0xFF04);  // palette registers hold six bits
    EXPECT_EQ(ega_attr(4), 0x3F);
    call(0x1001, 0x0900);
    EXPECT_EQ(ega_attr(kAttrOverscan), 0x09);
}

TEST_F(Bios, DacRegistersOneAndBlock) {
    call(0x13);
    call(0x1010, 200, uint16_t(0x20 << 8 | 0x30), uint16_t(0x10 << 8));  // DH red, CH green, CL blue
    REGS r = call(0x1015, 200);
    EXPECT_EQ(r.h.dh, 0x10);
    EXPECT_EQ(r.h.ch, 0x20);
    EXPECT_EQ(r.h.cl, 0x30);

    uint8_t block[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // BX is the first entry and CX the number of entries, three bytes each, so 3 entries fill the
    // 9-byte buffer.
    call(0x1012, 10, 3, 0, block);
    uint8_t back[9] = {};
    call(0x1017, 10, 3, 0, back);
    EXPECT_EQ(std::memcmp(back, block, 9), 0);

    // A block that runs past entry 255 stops there instead of wrapping.
    uint8_t tail[9] = {11, 12, 13, 21, 22, 23, 31, 32, 33};
    // Entries 254 and 255 take the first two triples, giving 255 a red of 21. Wrapping would put
    // the third in entry 0 and turn its red to 31.
    call(0x1012, 254, 3, 0, tail);
    EXPECT_EQ(call(0x1015, 255).h.dh, 21);
    EXPECT_EQ(call(0x1015, 0).h.dh, 0);
}

TEST_F(Bios, CgaColourPaletteService) {
    call(0x04);
    struct Case {
        uint16_t bx;
        uint8_t want;  // colour select afterwards, from 30h
    };
    // BH 0: background in bits 0-3 and the bright set in bit 4, palette kept.
    // BH 1: palette from BL bit 0, background and bright set kept.
    const Case cases[] = {{0x0001, 0x21}, {0x0014, 0x34}, {0x0100, 0x14}, {0x0103, 0x34},
                          {0x00FF, 0x3F}, {0x0200, 0x3F}};
    // No reset between cases: each starts from the previous result, so their order matters. From
    // 30h, BL 01h keeps bit 5 and gives 21h; 14h then gives 34h; BH 1 with BL 0 clears bit 5 for
    // 14h, and BL 3 sets it again for 34h. BH 2 is neither service and changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bx);
        call(0x0B00, c.bx);
        EXPECT_EQ(cga_colour_select(), c.want);
    }
}

TEST_F(Bios, ColourSelectPort) {
    call(0x04);
    outp(0x3D9, 0x0E);
    EXPECT_EQ(cga_colour_select(), 0x0E);
    EXPECT_EQ(inp(0x3D9), 0xFF);  // write-only
}

TEST_F(Bios, DacPortsAutoIncrement) {
    call(0x13);
    outp(0x3C8, 254);
    const uint8_t values[6] = {1, 2, 3, 4, 5, 6};
    // Six writes fill two entries, as the index moves on after each third component.
    for (uint8_t v : values) outp(0x3C9, v);
    // Only the red of entry 0 is written, so the index stays at 0; the read back below expects
    // that red stored without waiting for green and blue.
    outp(0x3C9, 7);  // past entry 255 the index wraps to 0
    EXPECT_EQ(inp(0x3C8), 0);
    EXPECT_EQ(inp(0x3C7), 0);  // write state
    outp(0x3C7, 254);
    EXPECT_EQ(inp(0x3C7), 3);  // read state
    for (uint8_t v : values) EXPECT_EQ(inp(0x3C9), v);
    EXPECT_EQ(inp(0x3C9), 7);
    // The eighth read is the green of entry 0, the second byte of the DAC table.
    EXPECT_EQ(inp(0x3C9), vga_dac()[1]);
}

TEST_F(Bios, AttributeControllerFlipFlop) {
    call(0x0D);
    outp(0x3C0, 0x22);  // index 2 (with the palette address source bit)
    outp(0x3C0, 0x15);  // data
    EXPECT_EQ(ega_attr(2), 0x15);
    outp(0x3C0, 0x03);  // an index left waiting for its data...
    (void)inp(0x3DA);   // ...is forgotten: the next write is an index again
    // Had the port still been waiting for data, 24h would have gone into register 3 and 3Eh been
    // taken as an index. Register 3 keeping its 03h from the mode set shows it was not.
    outp(0x3C0, 0x24);
    outp(0x3C0, 0x3E);
    EXPECT_EQ(ega_attr(4), 0x3E);
    EXPECT_EQ(ega_attr(3), 0x03);
    EXPECT_EQ(inp(0x3C0), 0x24);
    EXPECT_EQ(inp(0x3C1), 0x3E);
}

TEST_F(Bios, PlaneEnableMasksThePixel) {
    call(0x0D);
    // 32h is register 12h plus the palette address source bit, 20h. The mask acts before the
    // palette: 0Fh & 03h is 3 and 04h & 03h is 0, and both map to themselves in this mode's
    // palette.
    outp(0x3C0, 0x32);  // plane enable: planes 0 and 1 only
    outp(0x3C0, 0x03);
    EXPECT_EQ(ega_pixel_colour(0x0F), 3);
    EXPECT_EQ(ega_pixel_colour(0x04), 0);
}

}  // namespace
