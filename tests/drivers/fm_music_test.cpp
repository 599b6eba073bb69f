// The FM drivers' synthesiser on the machine's FM chip: detection by the
// chip's timer, notes as the frequency numbers of their pitch, levels by
// velocity and volume, the second register set on an OPL3, and the kit's
// instrument bank read back as it was made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "drivers/fm_bank.h"
#include "drivers/fm_music.h"
#include "kit/music_cards.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace {

// The chip's registers as the driver last wrote them, by set.
std::map<int, uint8_t> regs;
// The register number last written to an address port, with 0x100 added for the second set; data
// writes are filed under it until it changes.
uint16_t latched = 0;
// Even ports choose a register and odd ports give its value, while port bit 1 picks the set: 0xB0
// to 0x38A, then 0x20 to 0x38B, leaves 0x20 under key 0x1B0.
void watch(uint16_t port, uint8_t v) {
    const bool fm = (port >= 0x388 && port <= 0x38B) || (port >= 0x220 && port <= 0x223);
    if (!fm) return;
    const int set = (port & 2) ? 0x100 : 0;
    if (port & 1)
        regs[latched] = v;
    else
        latched = uint16_t(set | v);
}

constexpr drivers::FmPorts kAdlib = {{0x388, 0x388}, {0x389, 0x389}, 1};
constexpr drivers::FmPorts kOpl3 = {{0x388, 0x38A}, {0x389, 0x38B}, 2};

class FmMusic : public ::testing::Test {
protected:
    void SetUp() override {
        pc::power_on(false);
        // The map outlives each test, and a register left by an OPL3 test would still be found by
        // a later count(0x1B0).
        regs.clear();
        pc::watch_port_writes(watch);
    }
    void TearDown() override { pc::watch_port_writes(nullptr); }
};

// The frequency a voice's registers give: fnum x 49,716 / 2^(20 - block).
double voice_hz(int set, int v) {
    // Register 0xB0 + v holds the number's top two bits, then three bits of block and the key-on
    // bit. The bytes 0x44 and 0x32 give number 580 in block 4, or 439.99 Hz.
    const int a = regs[set | (0xA0 + v)], b = regs[set | (0xB0 + v)];
    const int fnum = a | (b & 3) << 8, block = (b >> 2) & 7;
    return fnum * 49716.0 / double(1 << (20 - block));
}
bool key_on(int set, int v) { return regs[set | (0xB0 + v)] & 0x20; }

TEST_F(FmMusic, DetectionFindsTheChipWhereItIsAndNothingElsewhere) {
    const struct {
        drivers::FmPorts ports;
        bool found;
    } cases[] = {
        {kAdlib, true},
        {kOpl3, true},
        {{{0x228, 0x228}, {0x229, 0x229}, 1}, true},
        {{{0x248, 0x248}, {0x249, 0x249}, 1}, false},
        {{{0x240, 0x242}, {0x241, 0x243}, 2}, false},
    };
    for (const auto& c : cases) {
        drivers::FmMusic fm;
        fm.use_ports(c.ports);
        EXPECT_EQ(fm.detect(), c.found) << c.ports.address[0];
    }
}

TEST_F(FmMusic, ANoteSoundsAtItsKeysPitchAndLetsGoAtItsNoteOff) {
    drivers::FmMusic fm;
    fm.use_ports(kAdlib);
    fm.reset_chip();
    fm.take_bank(nullptr, 0);  // no bank: the plain tone
    for (const int key : {45, 57, 69, 81, 93}) {
        fm.message(0x90, uint8_t(key), 100);
        const double want = 440 * std::pow(2.0, (key - 69) / 12.0);
        // In cents, 1,200 to the octave: at number 580 one step is about 3 cents, so rounding to
        // the nearest costs at most 1.5. Voice 0 is read for every key, so each note off must also
        // free it for the next.
        EXPECT_NEAR(1200 * std::log2(voice_hz(0, 0) / want), 0, 3) << key;
        EXPECT_TRUE(key_on(0, 0));
        fm.message(0x80, uint8_t(key), 0);
        EXPECT_FALSE(key_on(0, 0));
    }
}

TEST_F(FmMusic, VelocityAndVolumeLowerTheCarriersLevel) {
    drivers::FmMusic fm;
    fm.use_ports(kAdlib);
    fm.reset_chip();
    // The low six bits of this register are attenuation, so a quieter note reads higher. Only
    // differences are compared, which takes the patch's own level out.
    const auto carrier_tl = [] { return regs[0x43] & 0x3F; };
    fm.message(0xB0, 7, 127);
    fm.message(0x90, 60, 127);
    const int loud = carrier_tl();
    fm.message(0x80, 60, 0);
    fm.message(0x90, 60, 64);
    EXPECT_NEAR(carrier_tl() - loud, 8, 1) << "half the velocity: 6 dB, eight steps of 0.75 dB";
    fm.message(0xB0, 7, 32);  // the channel's volume a quarter of 127
    // 127 / 32 is 12 dB, so 16 more steps.
    EXPECT_NEAR(carrier_tl() - loud, 8 + 16, 1) << "the sounding note follows its channel's volume";
}

TEST_F(FmMusic, AnOpl3PlaysEighteenVoicesTheLastNineInTheSecondSet) {
    drivers::FmMusic fm;
    fm.use_ports(kOpl3);
    fm.reset_chip();
    EXPECT_EQ(regs[0x105], 1) << "OPL3 mode";
    // No key is let go, so eighteen notes need every voice of both sets.
    for (int k = 0; k < 18; ++k) fm.message(0x90, uint8_t(40 + k), 100);
    for (int v = 0; v < 9; ++v) {
        EXPECT_TRUE(key_on(0, v)) << v;
        EXPECT_TRUE(key_on(0x100, v)) << v + 9;
    }
    // A nineteenth note takes the voice that has sounded longest.
    fm.message(0x90, 90, 100);
    // Key 40 came first and sits in voice 0, so key 90, at 1,480 Hz, must replace it there.
    EXPECT_NEAR(voice_hz(0, 0), 440 * std::pow(2.0, (90 - 69) / 12.0), 2);
}

TEST_F(FmMusic, AnOpl2HasNineVoices) {
    drivers::FmMusic fm;
    fm.use_ports(kAdlib);
    fm.reset_chip();
    for (int k = 0; k < 10; ++k) fm.message(0x90, uint8_t(40 + k), 100);
    for (int v = 0; v < 9; ++v) EXPECT_TRUE(key_on(0, v));
    // count() is used because regs[...] would itself create the entry; for the same reason
    // key_on(0x100, v) must not be called before this.
    EXPECT_TRUE(regs.count(0x1B0) == 0) << "nothing written to a second set";
    EXPECT_NEAR(voice_hz(0, 0), 440 * std::pow(2.0, (49 - 69) / 12.0), 1) << "the tenth note took voice 0";
}

TEST_F(FmMusic, ABanksPatchIsWhatTheVoiceGetsAndDrumsSoundAtTheirOwnPitch) {
    const drivers::FmBank made = kit::fm_instruments();
    const std::vector<uint8_t> bytes = kit::encode_fm_bank(made);
    drivers::FmMusic fm;
    fm.use_ports(kAdlib);
    fm.reset_chip();
    ASSERT_TRUE(fm.take_bank(bytes.data(), bytes.size()));
    fm.message(0xC0, 73, 0);  // the flute
    fm.message(0x90, 69, 100);
    // Offsets 0 and 3 are voice 0's modulator and carrier.
    EXPECT_EQ(regs[0x20], made.patch[73].mod_20);
    EXPECT_EQ(regs[0x23], made.patch[73].car_20);
    EXPECT_EQ(regs[0xE3], made.patch[73].car_e0);
    fm.message(0x99, 38, 100);  // a snare on channel 10
    const drivers::FmDrum* snare = nullptr;
    for (int i = 0; i < made.drums; ++i)
        if (made.drum[i].key == 38) snare = &made.drum[i];
    ASSERT_NE(snare, nullptr);
    // The flute is still held in voice 0, so the snare lands in voice 1, at the pitch its bank
    // entry gives and not at that of key 38.
    EXPECT_NEAR(voice_hz(0, 1), 440 * std::pow(2.0, (snare->pitch - 69) / 12.0), 2);
}

TEST(FmBank, TheKitsBankReadsBackAndBadBanksAreRefused) {
    const drivers::FmBank made = kit::fm_instruments();
    const std::vector<uint8_t> good = kit::encode_fm_bank(made);
    drivers::FmBank read;
    ASSERT_TRUE(drivers::read_fm_bank(good.data(), good.size(), read));
    EXPECT_EQ(read.programs, 128);
    EXPECT_EQ(read.drums, made.drums);
    EXPECT_EQ(std::memcmp(&read.patch[46], &made.patch[46], sizeof read.patch[46]), 0);
    // Each copy differs from the good bank in one place, so every refusal below tests a different
    // check.
    std::vector<uint8_t> bad_magic = good, bad_version = good, too_many = good, cut = good;
    bad_magic[0] = 'X';
    bad_version[4] = 2;
    too_many[6] = 200;
    cut.resize(good.size() - 1);
    for (const auto& b : {bad_magic, bad_version, too_many, cut}) {
        drivers::FmBank untouched;
        EXPECT_FALSE(drivers::read_fm_bank(b.data(), b.size(), untouched));
        EXPECT_EQ(untouched.programs, 0);
    }
}

}  // namespace
