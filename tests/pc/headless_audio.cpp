// The sound output: the mixer's timing and clipping, and the WAV file.
#include "pc/audio.h"
#include "pc/machine.h"
#include "pc/wav.h"
#include "run_headless.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace pc;

// A device that adds a constant and records where each render began.
class Level : public AudioDevice {
public:
    explicit Level(int32_t v) : value(v) {}
    void render(int32_t* out, size_t frames, uint64_t start) override {
        for (size_t i = 0; i < frames; ++i) out[i] += value;
        starts.push_back(start);
        total += frames;
    }
    int32_t value;
    std::vector<uint64_t> starts;
    size_t total = 0;
};

// Renders everything due by `until`, however many calls it takes.
std::vector<int16_t> render_all(uint64_t until) {
    std::vector<int16_t> all;
    int16_t buf[1000];
    size_t n;
    while ((n = audio_render_until(until, buf, std::size(buf))) > 0) all.insert(all.end(), buf, buf + n);
    return all;
}

uint32_t le32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); }

TEST(Audio, MixesEveryDeviceAndClipsTo16Bits) {
    // Whatever earlier tests left is rendered first; this test counts from
    // one second further on.
    const uint64_t t0 = 10 * kPitHz;
    render_all(t0);
    struct Case {
        std::vector<int32_t> levels;
        int16_t expected;
    };
    const Case cases[] = {
        {{}, 0},                      // nothing attached: silence
        {{1000}, 1000},
        {{1000, -300}, 700},
        {{30000, 30000}, 32767},      // clipped high
        {{-30000, -3000}, -32768},    // clipped low
        {{32767, -32768, 5}, 4},
    };
    uint64_t t = t0;
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<Level>> devices;
        for (int32_t v : c.levels) {
            devices.push_back(std::make_unique<Level>(v));
            audio_attach(devices.back().get());
        }
        EXPECT_EQ(audio_active(), !c.levels.empty());
        const auto samples = render_all(t + kPitHz / 10);
        t += kPitHz / 10;
        ASSERT_FALSE(samples.empty());
        for (int16_t s : samples) ASSERT_EQ(s, c.expected);
        for (auto& d : devices) audio_detach(d.get());
    }
    EXPECT_FALSE(audio_active());
}

TEST(Audio, RendersEachSampleOnceWhenItsPeriodHasPassed) {
    const uint64_t t0 = 100 * kPitHz;  // 4,410,000 samples since boot
    render_all(t0);
    Level d(1);
    audio_attach(&d);
    audio_attach(&d);  // attached twice, mixed once
    // One sample lasts 1,193,182 / 44,100 = 27.06 clocks.
    int16_t buf[64];
    EXPECT_EQ(audio_render_until(t0 + 27, buf, 64), 0u);  // not one whole period yet
    EXPECT_EQ(audio_render_until(t0 + 28, buf, 64), 1u);
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(audio_render_until(t0 + 28, buf, 64), 0u);  // nothing twice
    EXPECT_EQ(audio_render_until(t0, buf, 64), 0u);       // nor going back
    EXPECT_EQ(audio_render_until(t0 + kPitHz, buf, 10), 10u);  // no more than asked for
    const auto rest = render_all(t0 + kPitHz);
    EXPECT_EQ(11 + rest.size(), size_t(kAudioRate));  // one second, whole
    // Each render starts at the time of its first sample.
    ASSERT_EQ(d.starts.size(), 2 + (rest.size() + 999) / 1000);
    EXPECT_EQ(d.starts[0], t0);
    EXPECT_EQ(d.starts[1], (4410001ull * kPitHz) / kAudioRate);
    EXPECT_EQ(d.total, size_t(kAudioRate));
    audio_detach(&d);
}

TEST(Wav, HeaderDescribesMono16BitPcm) {
    const auto h = wav_header(1000, 44100);
    const std::string s(h.begin(), h.end());
    EXPECT_EQ(s.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(s, 4), 36u + 2000u);
    EXPECT_EQ(s.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(s, 16), 16u);
    EXPECT_EQ(le16(s, 20), 1u);  // PCM
    EXPECT_EQ(le16(s, 22), 1u);  // one channel
    EXPECT_EQ(le32(s, 24), 44100u);
    EXPECT_EQ(le32(s, 28), 88200u);
    EXPECT_EQ(le16(s, 32), 2u);
    EXPECT_EQ(le16(s, 34), 16u);
    EXPECT_EQ(s.substr(36, 4), "data");
    EXPECT_EQ(le32(s, 40), 2000u);
}

TEST(Wav, WriterStreamsSamplesAndFinishesTheHeader) {
    const auto dir = make_run_folder();
    const auto path = (dir / "a.wav").string();
    {
        WavWriter w;
        std::string error;
        ASSERT_TRUE(w.open(path, error)) << error;
        const int16_t a[] = {0, 1, -1, 32767};
        const int16_t b[] = {-32768, 258};
        w.write(a, 4);
        w.write(b, 2);
        EXPECT_TRUE(w.close());
    }
    const std::string f = read_whole_file(path);
    ASSERT_EQ(f.size(), 44u + 12u);
    const auto h = wav_header(6, 44100);
    EXPECT_EQ(f.substr(0, 44), std::string(h.begin(), h.end()));
    const unsigned char data[] = {0, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80, 0x02, 0x01};
    EXPECT_EQ(f.substr(44), std::string(reinterpret_cast<const char*>(data), sizeof data));
    std::filesystem::remove_all(dir);
}

TEST(Wav, OpenFailsInAMissingFolder) {
    WavWriter w;
    std::string error;
    EXPECT_FALSE(w.open("/nonexistent-folder-for-torv/a.wav", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(w.is_open());
}

}  // namespace
