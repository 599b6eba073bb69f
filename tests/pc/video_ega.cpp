// The EGA planes through the A000h window: write modes 0-3 with the map
// mask, set/reset, rotation, the functions against the latches and the bit
// mask; read mode 0 with read map select and read mode 1. Each on the fast
// path and on the plain model.
#include "pc/ega.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/video.h"

#include <gtest/gtest.h>

namespace {

using namespace pc;

void seq(uint8_t index, uint8_t value) {
    outp(0x3C4, index);
    outp(0x3C5, value);
}
void gc(uint8_t index, uint8_t value) {
    outp(0x3CE, index);
    outp(0x3CF, value);
}

struct Planes {
    uint8_t p[4];
};

Planes at(uint16_t offset) {
    return {{ega_plane_byte(0, offset), ega_plane_byte(1, offset), ega_plane_byte(2, offset), ega_plane_byte(3, offset)}};
}

void fill(uint16_t offset, Planes v) {
    for (int p = 0; p < 4; ++p) ega_set_plane_byte(p, offset, v.p[p]);
}

void expect_planes(uint16_t offset, Planes want) {
    const Planes got = at(offset);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(got.p[p], want.p[p]) << "plane " << p;
}

class Ega : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        video_init();
        video_set_mode(0x0D);
        ega_use_plain_model(GetParam());
    }
    void TearDown() override { ega_use_plain_model(false); }
};

INSTANTIATE_TEST_SUITE_P(Paths, Ega, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "plain" : "fast"; });

TEST_P(Ega, ModeSetLeavesPlanarDefaults) {
    EXPECT_TRUE(video_planar());
    seq(2, 0x03);
    gc(8, 0x0F);
    video_set_mode(0x0D);
    outp(0x3C4, 2);
    EXPECT_EQ(inp(0x3C5), 0x0F);  // map mask: all planes
    outp(0x3CE, 8);
    EXPECT_EQ(inp(0x3CF), 0xFF);  // bit mask: all bits
    outp(0x3CE, 5);
    EXPECT_EQ(inp(0x3CF), 0x00);  // write mode 0, read mode 0
}

TEST_P(Ega, WriteMode0StoresTheByteInMaskedPlanes) {
    fill(10, {{0x11, 0x22, 0x33, 0x44}});
    seq(2, 0x05);  // planes 0 and 2
    pokeb(0xA000, 10, 0x5A);
    expect_planes(10, {{0x5A, 0x22, 0x5A, 0x44}});
    seq(2, 0x00);  // no plane: nothing changes
    pokeb(0xA000, 10, 0xFF);
    expect_planes(10, {{0x5A, 0x22, 0x5A, 0x44}});
}

TEST_P(Ega, WriteMode0SetResetReplacesEnabledPlanes) {
    gc(0, 0x0A);  // set/reset: planes 1 and 3 all ones, 0 and 2 all zeros
    gc(1, 0x03);  // only planes 0 and 1 take set/reset; 2 and 3 take the CPU byte
    pokeb(0xA000, 200, 0x3C);
    expect_planes(200, {{0x00, 0xFF, 0x3C, 0x3C}});
}

TEST_P(Ega, WriteMode0RotatesTheCpuByte) {
    gc(3, 0x03);  // rotate right by 3, replace
    pokeb(0xA000, 5, 0x81);
    expect_planes(5, {{0x30, 0x30, 0x30, 0x30}});
}

TEST_P(Ega, FunctionsCombineWithTheLatches) {
    struct Case {
        uint8_t function;
        uint8_t want;  // latch 0xCC against CPU 0xAA
    };
    const Case cases[] = {{0x00, 0xAA}, {0x08, 0x88}, {0x10, 0xEE}, {0x18, 0x66}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.function));
        fill(300, {{0xCC, 0xCC, 0xCC, 0xCC}});
        EXPECT_EQ(peekb(0xA000, 300), 0xCC);  // loads the latches
        fill(300, {{0x00, 0x00, 0x00, 0x00}});  // the latches, not memory, are combined
        gc(3, c.function);
        pokeb(0xA000, 300, 0xAA);
        expect_planes(300, {{c.want, c.want, c.want, c.want}});
    }
}

TEST_P(Ega, BitMaskKeepsLatchBits) {
    fill(40, {{0x12, 0x34, 0x56, 0x78}});
    (void)peekb(0xA000, 40);
    gc(8, 0x0F);
    pokeb(0xA000, 40, 0xFF);
    expect_planes(40, {{0x1F, 0x3F, 0x5F, 0x7F}});
    // The bit mask also applies to set/reset data.
    gc(0, 0x00);
    gc(1, 0x0F);
    gc(8, 0xF0);
    (void)peekb(0xA000, 40);
    pokeb(0xA000, 40, 0xFF);
    expect_planes(40, {{0x0F, 0x0F, 0x0F, 0x0F}});
}

TEST_P(Ega, WriteMode1CopiesTheLatches) {
    fill(1000, {{0xA1, 0xB2, 0xC3, 0xD4}});
    fill(2000, {{0x00, 0x00, 0x00, 0x00}});
    gc(5, 0x01);
    gc(8, 0x00);  // bit mask and function do not apply in write mode 1
    gc(3, 0x18);
    seq(2, 0x0B);  // planes 0, 1 and 3
    (void)peekb(0xA000, 1000);
    pokeb(0xA000, 2000, 0x00);
    expect_planes(2000, {{0xA1, 0xB2, 0x00, 0xD4}});
}

TEST_P(Ega, WriteMode2PlotsOnePixelWithTheBitMask) {
    // Pixel (9, 3): byte 3 x 40 + 1, bit 6.
    const uint16_t off = 3 * 40 + 1;
    fill(off, {{0xFF, 0x00, 0xFF, 0x00}});  // eight pixels of colour 5
    gc(5, 0x02);
    gc(8, 0x40);
    gc(3, 0x03);  // rotation does not apply in write mode 2
    (void)peekb(0xA000, off);
    pokeb(0xA000, off, 0xFA);  // colour 0Ah; the high nibble is ignored
    expect_planes(off, {{0xBF, 0x40, 0xBF, 0x40}});
}

TEST_P(Ega, WriteMode2WithAFunction) {
    fill(7, {{0x0F, 0x0F, 0x0F, 0x0F}});
    gc(5, 0x02);
    gc(3, 0x18);  // XOR
    (void)peekb(0xA000, 7);
    pokeb(0xA000, 7, 0x05);
    expect_planes(7, {{0xF0, 0x0F, 0xF0, 0x0F}});
}

TEST_P(Ega, WriteMode3MasksSetResetWithTheRotatedByte) {
    fill(9, {{0x00, 0x00, 0x00, 0x00}});
    gc(5, 0x03);
    gc(0, 0x06);  // colour 6
    gc(8, 0xF0);
    gc(3, 0x01);  // rotate right 1
    (void)peekb(0xA000, 9);
    pokeb(0xA000, 9, 0x3C);  // rotated 1Eh, masked by F0h: 10h
    expect_planes(9, {{0x00, 0x10, 0x10, 0x00}});
}

TEST_P(Ega, ReadMapSelectChoosesThePlane) {
    fill(77, {{0x01, 0x02, 0x04, 0x08}});
    for (int p = 0; p < 4; ++p) {
        gc(4, uint8_t(p));
        EXPECT_EQ(peekb(0xA000, 77), 1 << p);
    }
}

TEST_P(Ega, ReadMode1ComparesColours) {
    // Pixels 0-7 of the byte have colours 0, 1, 2, ... 7.
    fill(50, {{0x55, 0x33, 0x0F, 0x00}});
    gc(5, 0x08);
    gc(2, 0x05);  // looking for colour 5
    gc(7, 0x0F);
    EXPECT_EQ(peekb(0xA000, 50), 0x04);
    gc(7, 0x01);  // only plane 0 counts: every odd colour matches
    EXPECT_EQ(peekb(0xA000, 50), 0x55);
    gc(7, 0x00);  // nothing counts: everything matches
    EXPECT_EQ(peekb(0xA000, 50), 0xFF);
}

TEST_P(Ega, ReadLoadsAllLatchesWhateverTheReadMap) {
    fill(60, {{0x81, 0x42, 0x24, 0x18}});
    gc(4, 2);
    EXPECT_EQ(peekb(0xA000, 60), 0x24);
    gc(5, 0x01);
    pokeb(0xA000, 61, 0);
    expect_planes(61, {{0x81, 0x42, 0x24, 0x18}});
}

TEST_P(Ega, OtherModesUseConventionalMemory) {
    video_set_mode(0x13);
    EXPECT_FALSE(video_planar());
    pokeb(0xA000, 10, 0x77);
    EXPECT_EQ(memory()[0xA000A], 0x77);
    EXPECT_EQ(ega_plane_byte(0, 10), 0x00);
}

}  // namespace
