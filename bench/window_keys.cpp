// How soon a key press reaches the screen in a window: from a key pressed
// on the X server to the window showing what the program drew for it, while
// the program waits at a prompt (it polls the mouse, the keyboard and the
// clock as the input reader does), silent and while the speaker plays pulse
// widths at 18,643 a second. The floor is a frame at 70 Hz, within which a
// key must show. The key is seen by reading the window's pixels back, which
// takes its own time (capture_ms) on top.
#include <benchmark/benchmark.h>

#include <errno.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "pc/pc.h"
#include "pc/window.h"
#include "speaker_pulses.h"
#include "window_display.h"
#include "window_x11.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPresses = 40;
constexpr double kFrameMs = 1000.0 / 70;

struct Latency {
    double mean_ms = 0, max_ms = 0, capture_ms = 0;
    int missed = 0;  // keys that did not show within a second
};

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The window's middle pixel, and how long reading it back took.
bool middle(xtest::Client& x, unsigned long window, uint32_t& rgb, double& took_ms) {
    xtest::Image img;
    const auto t0 = Clock::now();
    if (!x.capture(window, img) || img.width == 0 || img.height == 0) return false;
    took_ms = ms_since(t0);
    const uint8_t* p = img.at(img.width / 2, img.height / 2);
    rgb = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    return true;
}

// The X side, on a thread of its own: keys pressed at moments spread over
// a frame, each timed until the window shows its new colour.
Latency press_keys(const std::string& display, std::atomic<bool>& done) {
    Latency l;
    std::string error;
    std::unique_ptr<xtest::Client> x = xtest::Client::open(display, error);
    unsigned long window = 0;
    const auto t_open = Clock::now();
    while (x && !(window = x->find_window(program_invocation_short_name)) && ms_since(t_open) < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!window) {
        l.missed = kPresses;
        done = true;
        return l;
    }
    x->focus(window);
    double sum = 0, captures = 0, capture_sum = 0;
    for (int i = 0; i < kPresses; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(30'000 + (i * 3'700) % 15'000));
        uint32_t before = 0, now = 0;
        double took = 0;
        if (!middle(*x, window, before, took)) break;
        const auto t0 = Clock::now();
        x->tap({"a"});
        bool shown = false;
        while (!shown && ms_since(t0) < 1000) {
            if (!middle(*x, window, now, took)) break;
            capture_sum += took;
            ++captures;
            shown = now != before;
        }
        if (!shown) {
            ++l.missed;
            continue;
        }
        const double ms = ms_since(t0);
        sum += ms;
        l.max_ms = std::max(l.max_ms, ms);
    }
    const int shown = kPresses - l.missed;
    if (shown) l.mean_ms = sum / shown;
    if (captures) l.capture_ms = capture_sum / captures;
    done = true;
    return l;
}

// The program's side: a prompt that paints the screen a new colour for each
// key, while the X side presses them.
Latency measure() {
    std::atomic<bool> done{false};
    Latency l;
    std::thread presser([&] { l = press_keys(std::getenv("DISPLAY"), done); });
    uint8_t colour = 1;
    while (!done) {
        if (!bench_window::poll_prompt_once()) continue;
        pc::REGS r{};
        pc::int86(0x16, r);  // AH 0: the key
        colour = uint8_t(colour % 200 + 1);
        for (uint16_t i = 0; i < 320 * 200; ++i) pc::pokeb(0xA000, i, colour);
    }
    presser.join();
    return l;
}

void BM_KeyToScreen(benchmark::State& state) {
    pc::REGS r{};
    r.x.ax = 0x0013;
    pc::int86(0x10, r);
    for (uint16_t i = 0; i < 320 * 200; ++i) pc::pokeb(0xA000, i, 1);
    bench_window::prompt_cost(1);  // the window's start-up settles
    for (auto _ : state) {
        const Latency silent = measure();
        bench_window::SpeakerPulses pulses;
        pulses.start();
        bench_window::prompt_cost(1);  // the window opens its audio
        const Latency playing = measure();
        pulses.stop();
        state.counters["key_ms"] = silent.mean_ms;
        state.counters["key_max_ms"] = silent.max_ms;
        state.counters["sound_key_ms"] = playing.mean_ms;
        state.counters["sound_key_max_ms"] = playing.max_ms;
        state.counters["capture_ms"] = (silent.capture_ms + playing.capture_ms) / 2;
        state.counters["frame_ms"] = kFrameMs;
        state.counters["x_frame"] = std::max(silent.max_ms, playing.max_ms) / kFrameMs;
        state.counters["missed"] = silent.missed + playing.missed;
        if (silent.missed + playing.missed) state.SkipWithError("keys did not reach the screen");
    }
    state.SetLabel(pc::window_renderer_name());
}
BENCHMARK(BM_KeyToScreen)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("PC_SCALE", "1", 1);  // a small window reads back quickly
    return bench_window::run_window_benchmarks(argc, argv);
}
