// What a presented frame costs the window back end: the screen turned into
// RGB, converted into the window's texture, scaled and presented, against a
// copy of the same 192,000 bytes of RGB in the same run. A frame at 70 Hz
// lasts 14.3 ms; the budget is a twentieth of that.
#include "pc/pc.h"
#include "pc/video.h"
#include "pc/window.h"
#include "window_display.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kFrameBytes = size_t(pc::kScreenW) * pc::kScreenH * 3;
constexpr double kFrameSeconds = 1.0 / 70;

// Seconds for one copy of a frame's bytes: the best of several runs.
double memcpy_floor() {
    std::vector<uint8_t> a(kFrameBytes, 1), b(kFrameBytes);
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const int n = 200;
        const auto t0 = Clock::now();
        for (int i = 0; i < n; ++i) {
            a[size_t(i) % 97] = uint8_t(i);
            std::memcpy(b.data(), a.data(), kFrameBytes);
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
        }
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count() / n);
    }
    return best;
}

// Mode 13h with varied pixels and colours, and the window open.
bool varied_screen() {
    pc::REGS r{};
    r.x.ax = 0x0013;
    pc::int86(0x10, r);
    uint32_t x = 12345;
    for (int i = 0; i < 320 * 200; ++i) pc::pokeb(0xA000, uint16_t(i), uint8_t((x = x * 1103515245 + 12345) >> 16));
    pc::outp(0x3C8, 0);
    for (int i = 0; i < 768; ++i) pc::outp(0x3C9, uint8_t(i * 7 % 64));
    return pc::window_present_frame();
}

void frame_cost(benchmark::State& state, bool present) {
    if (!varied_screen()) {
        state.SkipWithError("no window");
        return;
    }
    const double floor = memcpy_floor();
    int i = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        pc::pokeb(0xA000, uint16_t(i % 64000), uint8_t(i));  // a changed screen each time
        ++i;
        if (present)
            pc::window_present_frame();
        else
            pc::window_convert_frame();
    }
    const double per = std::chrono::duration<double>(Clock::now() - t0).count() / double(state.iterations());
    state.counters["us"] = per * 1e6;
    state.counters["x_memcpy"] = per / floor;
    state.counters["of_70Hz_frame"] = per / kFrameSeconds;
    state.SetLabel(pc::window_renderer_name());
}

// The screen turned into RGB and written into the window's texture.
void BM_ConvertFrame(benchmark::State& state) { frame_cost(state, false); }
BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMicrosecond);

// That, and the texture scaled into the window and presented.
void BM_PresentFrame(benchmark::State& state) { frame_cost(state, true); }
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_window::run_window_benchmarks(argc, argv); }
