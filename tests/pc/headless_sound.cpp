// The sound devices end to end: the machine's sound check program run
// headless with PC_AUDIO_OUT, each device played as a driver plays it, and
// the WAV file read back: every sound where the transcript says, at its
// pitch, with no carrier, silence between, and the same file every run.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "run_headless.h"
#include "sound_spectrum.h"

namespace {

const std::string kProgram = TORV_BUILD_DIR "/pc/check/pcsound";
constexpr double kRate = 44100;

using spectrum::amplitude;
using spectrum::share;

struct Segment {
    double from, to;  // seconds
};

struct SoundRun {
    int status = -1;
    std::string transcript, wav;
    std::vector<double> samples;
    std::map<std::string, Segment> played;  // by what the transcript calls it
    std::vector<std::string> lines;
};

SoundRun run(const std::string& keys) {
    std::string script;
    for (char k : keys) script += std::string(k == 27 ? "key Esc" : std::string("key ") + k) + "\nwait 300ms\n";
    const HeadlessRun r = run_headless(kProgram, script, HeadlessEnv{{"PC_AUDIO_OUT", "out.wav"}});
    SoundRun s;
    s.status = r.status;
    s.transcript = r.transcript;
    s.wav = r.file("out.wav");
    s.samples = spectrum::wav_samples(s.wav);
    static const std::regex re(R"((.*) from (\d+) to (\d+))");
    for (const std::string& line : text_lines(r.transcript)) {
        s.lines.push_back(line);
        std::smatch m;
        if (std::regex_match(line, m, re)) s.played[m[1]] = {std::stod(m[2]) / 1000, std::stod(m[3]) / 1000};
    }
    return s;
}

// The middle of a sound, past its start and before its end.
std::vector<double> inside(const SoundRun& s, const std::string& what) {
    const auto it = s.played.find(what);
    if (it == s.played.end()) return {};
    return spectrum::slice(s.samples, kRate, it->second.from + 0.05, it->second.to - 0.02);
}

double pitch_cents(const std::vector<double>& x, double pitch) {
    return spectrum::cents(spectrum::peak_frequency(x, kRate, pitch * 0.97, pitch * 1.03), pitch);
}

TEST(HeadlessSound, EachDeviceSoundsWhereAndAsItWasPlayed) {
    const SoundRun s = run("1234567\x1b");
    ASSERT_EQ(s.status, 0) << s.transcript;
    ASSERT_EQ(s.played.size(), 7u) << s.transcript;
    ASSERT_FALSE(s.samples.empty());
    const struct {
        std::string what;
        double tone, carrier;  // carrier 0: none to look for
    } sines[] = {
        {"pulses 18643 500", 500, 1193182.0 / 64},
        {"pulses 9321 300", 300, 1193182.0 / 128},
        {"paced 800", 800, spectrum::alias(1193182.0 / 32, kRate)},
        {"source 700", 700, 0},
    };
    for (const auto& c : sines) {
        SCOPED_TRACE(c.what);
        const auto x = inside(s, c.what);
        ASSERT_GT(x.size(), 10000u);
        EXPECT_NEAR(pitch_cents(x, c.tone), 0, 2);
        EXPECT_GT(share(x, kRate, c.tone), 0.9);
        if (c.carrier > 0) {
            EXPECT_LT(amplitude(x, kRate, c.carrier), amplitude(x, kRate, c.tone) * 1e-3);
        }
    }
    const auto square = inside(s, "square 440");
    EXPECT_NEAR(pitch_cents(square, 1193182.0 / 2711), 0, 1);
    const auto tandy = inside(s, "tandy 440 554 662");
    for (const uint16_t d : {254, 202, 169}) {
        const double pitch = 3579545.0 / 32 / d;
        EXPECT_NEAR(pitch_cents(tandy, pitch), 0, 2) << d;
        EXPECT_GT(share(tandy, kRate, pitch), 0.2) << d;
    }
    const auto noise = inside(s, "noise 6991");
    EXPECT_GT(spectrum::rms(noise), 1000);
    EXPECT_LT(share(noise, kRate, 440), 0.02);
    // Between the sounds (once the speaker's coupling has let go) silence.
    std::vector<Segment> order;
    for (const auto& [what, seg] : s.played) order.push_back(seg);
    std::sort(order.begin(), order.end(), [](const Segment& a, const Segment& b) { return a.from < b.from; });
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        const auto gap = spectrum::slice(s.samples, kRate, order[i].to + 0.1, order[i + 1].from);
        ASSERT_GT(gap.size(), 4000u) << i;
        EXPECT_LT(spectrum::rms(gap), 20) << "after the sound that ended at " << order[i].to;
    }
    EXPECT_LT(spectrum::rms(spectrum::slice(s.samples, kRate, 0, order[0].from)), 1) << "before the first";
}

TEST(HeadlessSound, EveryRunWritesTheSameSound) {
    const SoundRun a = run("1357\x1b"), b = run("1357\x1b");
    ASSERT_EQ(a.status, 0);
    EXPECT_GT(a.wav.size(), 100000u);
    EXPECT_TRUE(a.wav == b.wav) << "machine time, not the host's clock, makes every sample";
}

TEST(HeadlessSound, TheSpeedMeasurementCountsTheSameEveryRun) {
    for (int i = 0; i < 2; ++i) {
        const SoundRun s = run("88\x1b");
        ASSERT_EQ(s.status, 0);
        EXPECT_EQ(std::count(s.lines.begin(), s.lines.end(), "rounds 1619"), 2) << s.transcript;
    }
}

TEST(HeadlessSound, EachTimerReadIsOneBusCycle) {
    // 200,000 reads at one clock each: 168 ms of machine time, so a program
    // that busy-waits on the timer with interrupts off gets through.
    const SoundRun s = run("9\x1b");
    ASSERT_EQ(s.status, 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(s.transcript, m, std::regex(R"(timer reads 200000 in (\d+) ms)"))) << s.transcript;
    EXPECT_GE(std::stoi(m[1]), 167);
    EXPECT_LE(std::stoi(m[1]), 168);
}

}  // namespace
