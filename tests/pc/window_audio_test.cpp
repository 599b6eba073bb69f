// The window back end's sound: once a device is attached, what the machine
// renders reaches the host's audio output whole and in order, with little
// latency, and the output counts every time it ran dry. The host output
// here is the audio library's file writer, which plays in real time.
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
    double longest_gap = 0;  // seconds of host time between two polls, the stall aside
};

// Runs the machine with the window back end in a child process (the
// machine's clock and devices are the process's own) for `seconds` of host
// time with the counter attached, polling as a program does. After
// `stall_at` seconds the program goes `stall` seconds without a poll point.
Played play_in_child(const std::string& display, double seconds, double stall_at = 0, double stall = 0) {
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
        double longest_gap = 0;
        for (auto last = Clock::now(); last < end;) {
            pc::poll(pc::Poll::Time);
            pc::idle();
            if (!stalled && Clock::now() >= start + std::chrono::duration<double>(stall_at)) {
                stalled = true;
                std::this_thread::sleep_for(std::chrono::duration<double>(stall));
                last = Clock::now();
            }
            const auto t = Clock::now();
            // (The first poll opens the host's output, which takes its time.)
            if (t - start > std::chrono::milliseconds(100))
                longest_gap = std::max(longest_gap, std::chrono::duration<double>(t - last).count());
            last = t;
        }
        const pc::WindowAudioStats s = pc::window_audio_stats();
        std::ofstream(stats) << s.callbacks << ' ' << s.underruns << ' ' << s.skipped << ' ' << s.queued_max << ' '
                             << s.device_samples << ' ' << longest_gap << '\n';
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
    std::ifstream(stats) >> p.stats.callbacks >> p.stats.underruns >> p.stats.skipped >> p.stats.queued_max >>
        p.stats.device_samples >> p.longest_gap;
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

TEST_F(WindowAudio, PlaysWhatTheMachineRendersWholeInOrderAndSoon) {
    const Played p = play_in_child(server_->display(), 1.0);
    ASSERT_EQ(p.status, 0);
    // Silence until the output opened, and the counter everywhere after:
    // no sample lost, doubled or out of order, unless the output says it
    // dropped some (the host held its audio thread up while the machine
    // went on).
    std::vector<int16_t> sound;
    const size_t breaks = breaks_in(p.samples, sound);
    if (p.stats.skipped == 0)
        EXPECT_EQ(breaks, 0u);
    else
        std::printf("the output dropped %u samples\n", unsigned(p.stats.skipped));
    for (size_t i = 1; i < sound.size(); ++i) ASSERT_NE(sound[i], sound[i - 1]) << i;
    ASSERT_GT(sound.size(), size_t(pc::kAudioRate / 2)) << "of " << p.samples.size() << " samples played";
    EXPECT_GT(p.stats.callbacks, 50u);
    // The device never ran dry while the machine kept polling, unless the
    // host itself held the process up for longer than the ring's lead.
    if (p.longest_gap < 0.012)
        EXPECT_EQ(p.stats.underruns, 0u);
    else
        std::printf("the host held the test up for %.0f ms; %u underruns\n", p.longest_gap * 1000,
                    unsigned(p.stats.underruns));
    // From the machine making a sample to the device playing it: what waits
    // in the ring and the device's own buffer, at most 40 ms.
    EXPECT_GT(p.stats.device_samples, 0u);
    EXPECT_LE(p.stats.queued_max + p.stats.device_samples, uint64_t(pc::kAudioRate * 40 / 1000));
}

TEST_F(WindowAudio, APauseInThePollsIsCountedAsAnUnderrun) {
    // 150 ms without a poll point: the machine makes no sound meanwhile and
    // the device plays silence; afterwards the sound goes on where it was.
    const Played p = play_in_child(server_->display(), 1.0, 0.4, 0.15);
    ASSERT_EQ(p.status, 0);
    EXPECT_GE(p.stats.underruns, 1u);
    std::vector<int16_t> sound;
    breaks_in(p.samples, sound);
    ASSERT_GT(sound.size(), size_t(pc::kAudioRate / 2));
    // The counter's run never goes back: samples are late, none are repeated.
    for (size_t i = 1; i < sound.size(); ++i)
        ASSERT_NE(sound[i], sound[i - 1]) << i;
}

}  // namespace
