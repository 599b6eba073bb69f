// What a presented frame costs the window back end: turning a full screen
// of each mode into 320 x 200 RGB, and the idle check for a changed screen,
// each against copying the 192,000 bytes of one RGB frame in the same run.
#include "pc/ega.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/video.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

using namespace pc;
using Clock = std::chrono::steady_clock;

constexpr size_t kFrameBytes = size_t(kScreenW) * kScreenH * 3;

// Seconds for one copy of a frame's bytes: the best of several long runs.
double memcpy_floor() {
    static double floor = [] {
        std::vector<uint8_t> a(kFrameBytes, 1), b(kFrameBytes);
        double best = 1e9;
        for (int run = 0; run < 5; ++run) {
            const int n = 200;
            const auto t0 = Clock::now();
            for (int i = 0; i < n; ++i) {
                a[i % 97] = uint8_t(i);
                std::memcpy(b.data(), a.data(), kFrameBytes);
                benchmark::DoNotOptimize(b.data());
                benchmark::ClobberMemory();
            }
            best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count() / n);
        }
        return best;
    }();
    return floor;
}

// A screen full of varied pixels in the given mode.
void fill_screen(uint8_t mode) {
    video_init();
    video_set_mode(mode);
    uint32_t x = 12345;
    auto next = [&] { return uint8_t((x = x * 1103515245 + 12345) >> 16); };
    if (mode == 0x0D) {
        for (int p = 0; p < 4; ++p)
            for (uint32_t i = 0; i < kEgaScreenBytes; ++i) ega_set_plane_byte(p, i, next());
    } else {
        uint8_t* mem = memory() + (mode == 0x13 ? 0xA0000 : 0xB8000);
        for (uint32_t i = 0; i < 0x10000 && (mode == 0x13 || i < 0x8000); ++i) mem[i] = next();
    }
}

void report(benchmark::State& state, Clock::duration spent) {
    const double per = std::chrono::duration<double>(spent).count() / double(state.iterations());
    state.counters["x_memcpy"] = per / memcpy_floor();
    state.counters["us"] = per * 1e6;
}

void BM_Render(benchmark::State& state, uint8_t mode) {
    fill_screen(mode);
    std::vector<uint8_t> rgb(kFrameBytes);
    memcpy_floor();
    const auto t0 = Clock::now();
    for (auto _ : state) {
        video_render(rgb.data());
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
    }
    report(state, Clock::now() - t0);
}
BENCHMARK_CAPTURE(BM_Render, cga_04h, 0x04);
BENCHMARK_CAPTURE(BM_Render, tandy_09h, 0x09);
BENCHMARK_CAPTURE(BM_Render, ega_0Dh, 0x0D);
BENCHMARK_CAPTURE(BM_Render, vga_13h, 0x13);

// The back end asks up to 70 times a second while the program idles.
void BM_ChangedIdle(benchmark::State& state, uint8_t mode) {
    fill_screen(mode);
    (void)video_changed();
    memcpy_floor();
    const auto t0 = Clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(video_changed());
    report(state, Clock::now() - t0);
}
BENCHMARK_CAPTURE(BM_ChangedIdle, cga_04h, 0x04);
BENCHMARK_CAPTURE(BM_ChangedIdle, tandy_09h, 0x09);
BENCHMARK_CAPTURE(BM_ChangedIdle, ega_0Dh, 0x0D);
BENCHMARK_CAPTURE(BM_ChangedIdle, vga_13h, 0x13);

void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<uint8_t> a(kFrameBytes, 1), b(kFrameBytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), kFrameBytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_MemcpyFrame);

}  // namespace

BENCHMARK_MAIN();
