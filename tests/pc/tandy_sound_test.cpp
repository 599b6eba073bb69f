// The Tandy 1000 sound chip through port C0h: tones at the pitch of their
// 10-bit divisors, attenuation in 2 dB steps, noise from its shift register
// at the rate its control bits or tone 2 give.
#include <cmath>

#include "pc/tandy_chip.h"
#include "sound_fixture.h"

namespace {

using spectrum::amplitude;
using spectrum::slice;

constexpr double kChipHz = pc::TandyChip::kClockHz;

// A tone's divisor: a latch byte with its low 4 bits, a data byte with the
// high 6; then its attenuation.
void tone(int channel, uint16_t divisor, uint8_t attenuation) {
    pc::outp(0xC0, uint8_t(0x80 | channel << 5 | (divisor & 0x0F)));
    pc::outp(0xC0, uint8_t(divisor >> 4 & 0x3F));
    pc::outp(0xC0, uint8_t(0x90 | channel << 5 | attenuation));
}

void noise(uint8_t control, uint8_t attenuation) {
    pc::outp(0xC0, uint8_t(0xE0 | control));
    pc::outp(0xC0, uint8_t(0xF0 | attenuation));
}

using TandySound = SoundTest;

TEST_F(TandySound, EachToneSoundsAtItsDivisorsPitch) {
    const struct {
        int channel;
        uint16_t divisor;
    } cases[] = {{0, 254}, {1, 127}, {2, 1000}, {0, 30}, {1, 1023}, {2, 427}};
    for (const auto& c : cases) {
        SetUp();
        tone(c.channel, c.divisor, 0);
        const auto x = slice(play(0.6), kRate, 0.1, 0.6);
        const double pitch = kChipHz / (32.0 * c.divisor);
        SCOPED_TRACE(c.divisor);
        EXPECT_NEAR(spectrum::cents(spectrum::peak_frequency(x, kRate, pitch * 0.97, pitch * 1.03), pitch), 0, 1);
        // A square wave: the fundamental holds 8 / pi^2 of the power, more
        // when its upper harmonics lie beyond what the output carries.
        EXPECT_GT(spectrum::share(x, kRate, pitch), 0.78);
        EXPECT_LT(spectrum::share(x, kRate, pitch), pitch < 2000 ? 0.85 : 0.95);
    }
}

TEST_F(TandySound, ThreeTonesAtOnceEachAtItsOwnPitch) {
    tone(0, 254, 0);
    tone(1, 190, 0);
    tone(2, 127, 0);
    const auto x = slice(play(0.5), kRate, 0.1, 0.5);
    const double a0 = amplitude(x, kRate, kChipHz / (32 * 254));
    EXPECT_GT(a0, 3000);
    for (const uint16_t d : {190, 127}) EXPECT_NEAR(amplitude(x, kRate, kChipHz / (32 * d)), a0, a0 * 0.05) << d;
}

TEST_F(TandySound, AttenuationStepsTwoDecibelsAndFifteenIsOff) {
    tone(0, 254, 0);
    const double loudest = amplitude(slice(play(0.3), kRate, 0.05, 0.3), kRate, kChipHz / (32 * 254));
    for (uint8_t a = 1; a <= 15; ++a) {
        pc::outp(0xC0, uint8_t(0x90 | a));  // the attenuation latch alone
        const auto x = slice(play(0.25), kRate, 0.05, 0.25);
        if (a == 15) {
            EXPECT_LT(spectrum::rms(x), 1) << "off";
            break;
        }
        const double db = 20 * std::log10(amplitude(x, kRate, kChipHz / (32 * 254)) / loudest);
        EXPECT_NEAR(db, -2.0 * a, 0.2) << int(a);
    }
}

TEST_F(TandySound, SilentAndOutOfTheOutputUntilAChannelIsTurnedUp) {
    // What a driver writes at its stop: every tone channel off.
    for (const uint8_t b : {0x9F, 0xBF, 0xDF, 0xFF}) pc::outp(0xC0, b);
    pc::outp(0xC0, 0x80 | 5);
    pc::outp(0xC0, 8);
    EXPECT_FALSE(pc::audio_active());
    pc::outp(0xC0, 0x90);
    EXPECT_TRUE(pc::audio_active());
    EXPECT_GT(spectrum::rms(play(0.1)), 1000) << "the divisor written while it was silent holds";
}

// Sign changes a second: white noise flips at about half its shifts.
double flips_per_second(const std::vector<double>& x) {
    size_t flips = 0;
    for (size_t i = 1; i < x.size(); ++i)
        if ((x[i] > 0) != (x[i - 1] > 0)) ++flips;
    return double(flips) * pc::kAudioRate / double(x.size());
}

TEST_F(TandySound, WhiteNoiseShiftsAtTheRateItsControlGives) {
    const struct {
        uint8_t control;
        double shifts;  // a second
    } cases[] = {
        {4, kChipHz / 512}, {5, kChipHz / 1024}, {6, kChipHz / 2048},
        {7, kChipHz / (32 * 30)},  // tone 2's rate, divisor 30
    };
    for (const auto& c : cases) {
        SetUp();
        tone(2, 30, 15);  // tone 2 silent: only its rate is used
        noise(c.control, 0);
        const auto x = slice(play(1.0), kRate, 0.1, 1.0);
        SCOPED_TRACE(int(c.control));
        EXPECT_NEAR(flips_per_second(x), c.shifts / 2, c.shifts * 0.05);
        EXPECT_GT(spectrum::rms(x), 2000);
        // No tone in it: no frequency below the shift rate stands out.
        double strongest = 0;
        for (double f = 50; f < c.shifts / 2; f *= 1.07) strongest = std::max(strongest, spectrum::share(x, kRate, f));
        EXPECT_LT(strongest, 0.02);
    }
}

TEST_F(TandySound, PeriodicNoiseRepeatsEveryFifteenShifts) {
    tone(2, 40, 15);
    noise(3, 0);  // periodic, tone 2's rate
    const auto x = slice(play(0.6), kRate, 0.1, 0.6);
    const double period = kChipHz / (32 * 40) / 15;
    EXPECT_NEAR(spectrum::cents(spectrum::peak_frequency(x, kRate, period * 0.97, period * 1.03), period), 0, 2);
    EXPECT_GT(spectrum::share(x, kRate, period), 0.05);
    EXPECT_GT(spectrum::share(x, kRate, 2 * period), 0.05) << "a pulse once a period: its harmonics too";
}

}  // namespace
