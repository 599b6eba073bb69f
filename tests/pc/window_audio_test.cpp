// The window back end's sound: once a device is attached, what the machine
// renders reaches the host's audio output whole and in order, with little
// latency, and the output counts every time it ran dry. The host output
// here is the audio library's file writer, which takes a buffer after each
// sleep of a set number of milliseconds: a device whose clock runs faster or
// slower than the host's.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pc/audio.h"
#include "pc/machine.h"
#include "pc/window.h"
#include "run_headless.h"
#include "window_x11.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Counts its samples: 1, 2, 3, ... (never 0, which is the back end's
// silence), whatever machine time they fall on.
class Counter : public pc::AudioDevice {
public:
    void render(int32_t* out, size_t frames, uint64_t) override {
        for (size_t i = 0; i < frames; ++i) out[i] += int32_t(next_++ % 30000 + 1);
    }

private:
    uint32_t next_ = 0;
};

struct Played {
    int status = -1;
    std::vector<int16_t> samples;  // what the host output played
    pc::WindowAudioStats stats;
};

// Runs the machine with the window back end in a child process (the
// machine's clock and devices are the process's own) for `seconds` of host
// time with the counter attached, polling and waiting at a prompt as a
// program does. The output takes a buffer every `sleep_ms` milliseconds.
// After `stall_at` seconds the program goes `stall` seconds without a poll
// point.
Played play_in_child(const std::string& display, double seconds, int sleep_ms, double stall_at = 0,
                     double stall = 0) {
    Played p;
    const fs::path dir = make_run_folder();
    if (dir.empty()) return p;
    const std::string file = (dir / "played.raw").string(), stats = (dir / "stats.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", std::to_string(sleep_ms).c_str(), 1);
        alarm(60);
        pc::Backend* b = pc::make_window_backend();
        pc::set_backend(b);
        b->boot();
        pc::power_on(false);
        pc::audio_skip_until(pc::now());  // what this process rendered before
        Counter counter;
        pc::audio_attach(&counter);
        const auto start = Clock::now();
        const auto end = start + std::chrono::duration<double>(seconds);
        bool stalled = stall == 0;
        while (Clock::now() < end) {
            pc::poll(pc::Poll::Time);
            pc::idle();
            if (!stalled && Clock::now() >= start + std::chrono::duration<double>(stall_at)) {
                stalled = true;
                std::this_thread::sleep_for(std::chrono::duration<double>(stall));
            }
        }
        const pc::WindowAudioStats s = pc::window_audio_stats();
        std::ofstream(stats) << s.callbacks << ' ' << s.underruns << ' ' << s.skipped << ' ' << s.padded << ' '
                             << s.late << ' ' << s.queued_max << ' ' << s.device_samples << '\n';
        b->shutdown(0);
        _exit(0);
    }
    int ws = 0;
    if (pid < 0 || waitpid(pid, &ws, 0) != pid) return p;
    p.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    {
        std::ifstream in(file, std::ios::binary);
        int16_t s;
        while (in.read(reinterpret_cast<char*>(&s), sizeof s)) p.samples.push_back(s);
    }
    std::ifstream(stats) >> p.stats.callbacks >> p.stats.underruns >> p.stats.skipped >> p.stats.padded >>
        p.stats.late >> p.stats.queued_max >> p.stats.device_samples;
    fs::remove_all(dir);
    return p;
}

// The counter's samples among the silence, and how often their run broke.
size_t breaks_in(const std::vector<int16_t>& played, std::vector<int16_t>& sound) {
    for (int16_t s : played)
        if (s != 0) sound.push_back(s);
    size_t breaks = 0;
    for (size_t i = 1; i < sound.size(); ++i)
        if (sound[i] != sound[i - 1] % 30000 + 1) ++breaks;
    return breaks;
}

class WindowAudio : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<xtest::Server>(640, 480, error_);
        if (!error_.empty()) GTEST_SKIP() << "no X server: " << error_;
    }
    std::string error_;
    std::unique_ptr<xtest::Server> server_;
};

// The host output's buffer in milliseconds.
double buffer_ms(const Played& p) { return p.stats.device_samples * 1000.0 / pc::kAudioRate; }

// The device never ran dry unless the host held the machine's thread up
// past the moment it could (which the output counts: on a busy host it can
// happen); and from the machine making a sample to the device playing it,
// what waits in the ring and the device's own buffer, is 40 ms at most.
void expect_fed_in_time(const Played& p) {
    if (p.stats.late == 0)
        EXPECT_EQ(p.stats.underruns, 0u);
    else
        std::printf("the host held the machine up %u times; %u underruns\n", unsigned(p.stats.late),
                    unsigned(p.stats.underruns));
    EXPECT_GT(p.stats.device_samples, 0u);
    EXPECT_LE(p.stats.queued_max + p.stats.device_samples, uint64_t(pc::kAudioRate * 40 / 1000));
}

class DeviceClock : public WindowAudio, public ::testing::WithParamInterface<int> {};

TEST_P(DeviceClock, PlaysWhatTheMachineRendersWholeInOrderAndSoon) {
    const int sleep_ms = GetParam();
    const Played p = play_in_child(server_->display(), 1.0, sleep_ms);
    ASSERT_EQ(p.status, 0);
    ASSERT_GT(p.stats.device_samples, 0u);
    // Silence until the output opened, and the counter everywhere after,
    // with silence between where the device played faster than the host's
    // clock: no sample lost, doubled or out of order, unless the output
    // says it dropped some (it played slower, or the host held its thread
    // up while the machine went on).
    std::vector<int16_t> sound;
    const size_t breaks = breaks_in(p.samples, sound);
    if (p.stats.skipped == 0) {
        EXPECT_EQ(breaks, 0u);
    }
    for (size_t i = 1; i < sound.size(); ++i) ASSERT_NE(sound[i], sound[i - 1]) << i;
    EXPECT_GT(p.stats.callbacks, 50u);
    if (sleep_ms < buffer_ms(p) - 0.5) {
        // Faster: every sample the machine made is played (unless the
        // output dropped some), silence fills up.
        EXPECT_GT(sound.size() + p.stats.skipped, size_t(pc::kAudioRate * 8 / 10))
            << "of " << p.samples.size() << " samples played";
        EXPECT_GT(p.stats.padded, 0u);
    } else {
        // Slower: the oldest samples go, nothing is filled up.
        EXPECT_GT(sound.size(), size_t(pc::kAudioRate / 2)) << "of " << p.samples.size() << " samples played";
        EXPECT_GT(p.stats.skipped, 0u);
        EXPECT_EQ(p.stats.padded, 0u);
    }
    expect_fed_in_time(p);
}

// The file writer's own sleep for a buffer of 256 samples (5.8 ms) is 5 ms.
INSTANTIATE_TEST_SUITE_P(WindowAudio, DeviceClock, ::testing::Values(3, 5, 8),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "sleeps_" + std::to_string(i.param) + "_ms";
                         });

TEST_F(WindowAudio, APauseInThePollsIsCountedAsAnUnderrun) {
    // 150 ms without a poll point: the machine makes no sound meanwhile and
    // the device plays silence; afterwards the sound goes on where it was.
    const Played p = play_in_child(server_->display(), 1.0, 5, 0.4, 0.15);
    ASSERT_EQ(p.status, 0);
    EXPECT_GE(p.stats.underruns, 1u);
    EXPECT_GE(p.stats.late, 1u);
    // What the machine made in the pause, all at once when it ends, is too
    // late to play whole: the oldest goes, and the latency stays in bounds.
    EXPECT_GT(p.stats.skipped, 0u);
    EXPECT_LE(p.stats.queued_max + p.stats.device_samples, uint64_t(pc::kAudioRate * 40 / 1000));
    std::vector<int16_t> sound;
    breaks_in(p.samples, sound);
    ASSERT_GT(sound.size(), size_t(pc::kAudioRate / 2));
    // The counter's run never goes back: samples are late, none are repeated.
    for (size_t i = 1; i < sound.size(); ++i)
        ASSERT_NE(sound[i], sound[i - 1]) << i;
}

}  // namespace
