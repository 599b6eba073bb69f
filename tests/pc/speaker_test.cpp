// The PC speaker through its ports: square waves from timer channel 2 at
// their pitch, and pulse-width playback (channel 2 one-shots fired on every
// timer interrupt) heard as the samples it encodes, not as its carrier.
#include <cmath>

#include "pc/pit.h"
#include "sound_fixture.h"
#include "step_clock.h"

namespace {

using spectrum::amplitude;
using spectrum::slice;

// The pulse-width player: on every interrupt the next sample of a sine
// becomes channel 2's count, and a gate edge fires the pulse.
struct Player {
    double freq = 0, rate = 0, mid = 0, swing = 0;
    uint64_t n = 0;
} g_player;

uint8_t next_sample() {
    const double v = g_player.mid + g_player.swing * std::sin(2 * M_PI * g_player.freq * double(g_player.n++) / g_player.rate);
    return uint8_t(std::lround(v));
}

void pulse_isr(pc::REGS&) {
    pc::outp(0x42, next_sample());
    pc::outp(0x61, uint8_t(pc::inp(0x61) | 3));     // gate and speaker on:
    pc::outp(0x61, uint8_t(pc::inp(0x61) & ~1));    // the gate's edge fires the one-shot
    pc::outp(0x20, 0x20);
}

using Speaker = SoundTest;

TEST_F(Speaker, PulseWidthPlaybackSoundsAsTheSineItEncodes) {
    const struct {
        uint8_t count;  // timer channel 0: clocks between interrupts
        double freq, mid, swing;
    } cases[] = {
        {64, 1000, 32, 20},   // 18,643 pulses a second
        {64, 3000, 32, 24},
        {128, 500, 64, 40},   // 9,322 a second
    };
    for (const auto& c : cases) {
        SetUp();
        g_player = {c.freq, double(pc::kPitHz) / c.count, c.mid, c.swing, 0};
        pc::outp(0x43, 0x92);  // channel 2: one-shot, low byte only
        pc::outp(0x43, 0x16);  // channel 0: square wave, low byte only
        pc::outp(0x40, c.count);
        pc::setvect(0x08, pulse_isr);
        const auto x = slice(play(0.7), kRate, 0.2, 0.7);
        const double carrier = double(pc::kPitHz) / c.count;
        SCOPED_TRACE(carrier);
        // A pulse of n clocks in every `count` holds the line low for that
        // share of the time: the level follows the sine, 16,000 full scale.
        const double tone = amplitude(x, kRate, c.freq);
        EXPECT_NEAR(tone, 16000 * c.swing / c.count, 16000 * c.swing / c.count * 0.1);
        EXPECT_GT(spectrum::share(x, kRate, c.freq), 0.97);
        EXPECT_LT(amplitude(x, kRate, carrier), tone * 1e-3) << "no carrier";
        EXPECT_LT(amplitude(x, kRate, spectrum::alias(2 * carrier, kRate)), tone * 1e-3) << "nor its harmonic";
    }
}

TEST_F(Speaker, SquareWaveSoundsAtChannelTwosPitch) {
    for (const uint16_t divisor : {2711, 1193, 4560, 300}) {
        SetUp();
        pc::outp(0x43, 0xB6);  // channel 2: square wave, low then high byte
        pc::outp(0x42, uint8_t(divisor));
        pc::outp(0x42, uint8_t(divisor >> 8));
        pc::outp(0x61, uint8_t(pc::inp(0x61) | 3));
        const auto x = slice(play(0.6), kRate, 0.1, 0.6);
        const double pitch = double(pc::kPitHz) / divisor;
        EXPECT_NEAR(spectrum::cents(spectrum::peak_frequency(x, kRate, pitch * 0.97, pitch * 1.03), pitch), 0, 1)
            << divisor;
        EXPECT_GT(amplitude(x, kRate, pitch), 4000) << divisor;
    }
}

TEST_F(Speaker, SilentUntilTheDataBitIsOnAndAfterItGoesOff) {
    pc::outp(0x43, 0xB6);
    pc::outp(0x42, 0xA9);
    pc::outp(0x42, 0x0A);
    pc::outp(0x61, 1);  // gate on, speaker data off: channel 2 runs unheard
    EXPECT_FALSE(pc::audio_active()) << "not part of the output before its first sound";
    EXPECT_LT(spectrum::rms(play(0.2)), 1);
    pc::outp(0x61, 3);
    EXPECT_TRUE(pc::audio_active());
    EXPECT_GT(spectrum::rms(play(0.2)), 2000);
    pc::outp(0x61, 0);
    const auto after = play(0.5);
    EXPECT_LT(spectrum::rms(slice(after, kRate, 0.3, 0.5)), 1) << "a held level fades: the speaker is AC coupled";
}

// The running count's bit 6 of channel 0's low byte, read without latching.
bool pace_bit() {
    const uint8_t lo = pc::inp(0x40);
    pc::inp(0x40);
    return lo & 0x40;
}

TEST_F(Speaker, PulsesPacedOnTheTimerWithInterruptsOffPlayToo) {
    // The sample player that paces itself on the running count of the
    // standard timer: two samples each time bit 6 goes round, 64 clocks.
    StepClock clock;
    pc::set_backend(&clock);
    g_player = {800, double(pc::kPitHz) / 32, 16, 10, 0};
    pc::outp(0x43, 0x92);
    std::vector<double> out;
    pc::disable();
    const uint64_t start = pc::now();
    while (pc::now() - start < pc::kPitHz / 2) {
        for (const bool wait_for : {true, false}) {
            pc::outp(0x42, next_sample());
            pc::outp(0x61, uint8_t(pc::inp(0x61) | 3));
            pc::outp(0x61, uint8_t(pc::inp(0x61) & ~1));
            while (pace_bit() != wait_for) {
            }
        }
        if (pc::now() - start > pc::kPitHz / 100) take(out);
    }
    pc::enable();
    pc::outp(0x61, uint8_t(pc::inp(0x61) & ~3));
    take(out);
    const auto x = slice(out, kRate, 0.1, 0.45);
    EXPECT_GT(spectrum::share(x, kRate, 800), 0.95);
    EXPECT_LT(amplitude(x, kRate, spectrum::alias(double(pc::kPitHz) / 32, kRate)), amplitude(x, kRate, 800) * 1e-3)
        << "no carrier";
}

}  // namespace
