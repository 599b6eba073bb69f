// The FM chip through its ports: the timers and status that detection
// reads, at every place the cards put the chip, and notes at the pitch of
// their frequency numbers in both register sets.
#include "sound_fixture.h"

namespace {

using spectrum::slice;

struct Ports {
    uint16_t address, data;
};
// The first register set at the Adlib's ports, the Sound Blaster's own FM
// ports and the Sound Blaster Pro's; the second at 38Ah and 222h.
constexpr Ports kFirstSets[] = {{0x388, 0x389}, {0x228, 0x229}, {0x220, 0x221}};
constexpr Ports kSecondSets[] = {{0x38A, 0x38B}, {0x222, 0x223}};

void reg(Ports p, uint8_t r, uint8_t v) {
    pc::outp(p.address, r);
    pc::outp(p.data, v);
}

uint8_t status(Ports p) { return pc::inp(p.address); }

void wait_us(double us) { pc::set_now(pc::now() + uint64_t(us * pc::kPitHz / 1e6)); }

using FmChip = SoundTest;

TEST_F(FmChip, TheDetectionSequenceSeesTimerOneRunOutAtEveryFirstSet) {
    for (const Ports p : kFirstSets) {
        SetUp();
        SCOPED_TRACE(p.address);
        reg(p, 0x04, 0x60);  // both timers masked
        reg(p, 0x04, 0x80);  // flags reset
        EXPECT_EQ(status(p) & 0xE0, 0);
        reg(p, 0x02, 0xFF);  // one step to run out
        reg(p, 0x04, 0x21);  // timer 2 masked, timer 1 started
        wait_us(60);
        EXPECT_EQ(status(p) & 0xE0, 0) << "a step is 80 microseconds";
        wait_us(40);
        EXPECT_EQ(status(p) & 0xE0, 0xC0);
        EXPECT_EQ(status(p) & 0x06, 0) << "an OPL3: the OPL2 reads 06h in these bits";
        reg(p, 0x04, 0x60);
        reg(p, 0x04, 0x80);
        EXPECT_EQ(status(p), 0);
    }
}

TEST_F(FmChip, NothingAnswersAtAPortWithoutTheChip) {
    const Ports p{0x248, 0x249};  // a Sound Blaster set to 240h: not here
    reg(p, 0x04, 0x80);
    EXPECT_EQ(status(p) & 0xE0, 0xE0);
}

TEST_F(FmChip, TimersRunOutAfterTheirStepsTimesWhatTheirPresetLeaves) {
    const struct {
        uint8_t start, preset_reg, preset, flag;
        double step_us;
    } cases[] = {
        {0x01, 0x02, 0x00, 0x40, 80.4},  // timer 1, 256 steps
        {0x01, 0x02, 0xF6, 0x40, 80.4},  // 10 steps
        {0x02, 0x03, 0xFC, 0x20, 321.8},  // timer 2, 4 steps
        {0x02, 0x03, 0x80, 0x20, 321.8},  // 128 steps
    };
    const Ports p = kFirstSets[0];
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(int(c.preset));
        reg(p, c.preset_reg, c.preset);
        reg(p, 0x04, c.start);
        const double us = (256 - c.preset) * c.step_us;
        wait_us(us * 0.99);
        EXPECT_EQ(status(p), 0);
        wait_us(us * 0.02);
        EXPECT_EQ(status(p), 0x80 | c.flag);
        // Running on: the flag stays until a reset, which clears it.
        wait_us(us * 3);
        EXPECT_EQ(status(p), 0x80 | c.flag);
        reg(p, 0x04, 0x80);
        EXPECT_EQ(status(p), 0);
        // Still running, from its preset again: it runs out once more.
        wait_us(us);
        EXPECT_EQ(status(p), 0x80 | c.flag);
    }
}

TEST_F(FmChip, AMaskedOrStoppedTimerRaisesNoFlag) {
    const Ports p = kFirstSets[0];
    reg(p, 0x02, 0xFF);
    reg(p, 0x03, 0xFF);
    reg(p, 0x04, 0x43);  // both started, timer 1 masked
    wait_us(1000);
    EXPECT_EQ(status(p), 0xA0) << "timer 2 alone";
    reg(p, 0x04, 0x80);
    reg(p, 0x04, 0x00);  // both stopped
    wait_us(1000);
    EXPECT_EQ(status(p), 0);
}

// Channel `ch` (0-8 of its set) as a pure sine: the modulator silent, the
// carrier at full level and held while the key is on.
void sine(Ports p, int ch, uint16_t fnum, int block) {
    static constexpr uint8_t kModulator[9] = {0, 1, 2, 8, 9, 10, 16, 17, 18};
    const uint8_t m = kModulator[ch], c = uint8_t(m + 3);
    reg(p, uint8_t(0x20 + m), 0x21);  // sustained, multiple 1
    reg(p, uint8_t(0x20 + c), 0x21);
    reg(p, uint8_t(0x40 + m), 0x3F);  // modulator attenuated away
    reg(p, uint8_t(0x40 + c), 0x00);
    reg(p, uint8_t(0x60 + m), 0xF0);  // fastest attack, no decay
    reg(p, uint8_t(0x60 + c), 0xF0);
    reg(p, uint8_t(0x80 + m), 0x0F);  // sustain at the top, fastest release
    reg(p, uint8_t(0x80 + c), 0x0F);
    reg(p, uint8_t(0xE0 + m), 0);
    reg(p, uint8_t(0xE0 + c), 0);
    reg(p, uint8_t(0xC0 + ch), 0x30);  // both sides (OPL3 mode), FM
    reg(p, uint8_t(0xA0 + ch), uint8_t(fnum));
    reg(p, uint8_t(0xB0 + ch), uint8_t(0x20 | block << 2 | fnum >> 8));  // key on
}

double fm_pitch(uint16_t fnum, int block) { return fnum * 49715.9 / double(1 << (20 - block)); }

TEST_F(FmChip, ANoteSoundsAtThePitchOfItsFrequencyNumberAndBlock) {
    const struct {
        Ports p;
        int ch;
        uint16_t fnum;
        int block;
    } cases[] = {
        {kFirstSets[0], 0, 580, 4},  // about 440 Hz
        {kFirstSets[0], 8, 345, 3},
        {kFirstSets[1], 4, 690, 5},
        {kFirstSets[2], 1, 1000, 2},
    };
    for (const auto& c : cases) {
        SetUp();
        const double f = fm_pitch(c.fnum, c.block);
        SCOPED_TRACE(f);
        sine(c.p, c.ch, c.fnum, c.block);
        const auto x = slice(play(0.6), kRate, 0.1, 0.6);
        EXPECT_NEAR(spectrum::cents(spectrum::peak_frequency(x, kRate, f * 0.95, f * 1.05), f), 0, 2);
        EXPECT_GT(spectrum::share(x, kRate, f), 0.9);
        EXPECT_GT(spectrum::rms(x), 1000);
    }
}

TEST_F(FmChip, TheSecondSetPlaysOnceOpl3ModeIsOn) {
    for (const Ports p : kSecondSets) {
        SetUp();
        SCOPED_TRACE(p.address);
        reg(p, 0x05, 0x01);  // register 105h: OPL3 mode
        sine(p, 3, 580, 4);  // channel 12 of 18
        sine(kFirstSets[0], 0, 690, 5);
        const auto x = slice(play(0.5), kRate, 0.1, 0.5);
        const double a = spectrum::amplitude(x, kRate, fm_pitch(580, 4));
        EXPECT_GT(a, 500);
        EXPECT_NEAR(spectrum::amplitude(x, kRate, fm_pitch(690, 5)), a, a * 0.1) << "the two sets as loud";
    }
}

TEST_F(FmChip, KeyOffReleasesTheNoteToSilence) {
    const Ports p = kFirstSets[0];
    EXPECT_FALSE(pc::audio_active()) << "silent and out of the output at power-on";
    sine(p, 0, 580, 4);
    EXPECT_TRUE(pc::audio_active());
    EXPECT_GT(spectrum::rms(slice(play(0.2), kRate, 0.1, 0.2)), 1000);
    reg(p, 0xB0, 0x12);  // the key off, frequency kept
    const auto after = play(0.3);
    EXPECT_LT(spectrum::rms(slice(after, kRate, 0.1, 0.3)), 2);
}

TEST_F(FmChip, ANoteStartsAtTheMomentOfItsKeyOn) {
    const Ports p = kFirstSets[0];
    sine(p, 0, 580, 4);
    reg(p, 0xB0, 0x12);
    auto x = play(0.25);  // the release dies away
    const size_t from = x.size();
    reg(p, 0xB0, 0x32);
    const auto y = play(0.05);
    x.insert(x.end(), y.begin(), y.end());
    size_t first = x.size();
    for (size_t i = from; i < x.size(); ++i)
        if (std::abs(x[i]) > 200) {
            first = i;
            break;
        }
    EXPECT_LT(double(first - from) / kRate, 0.002) << "within two milliseconds";
}

}  // namespace
