// The machine the game's benchmarks run on: a clock that moves a little at
// every poll, a folder with the starter kit's play screen as the current
// directory, the adapter's mode with the engine's tables and the play screen
// loaded; and the floor every figure is set against, copying one RGB frame.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/tables.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "screen/pointer.h"
#include "screen/video.h"
#include "screen/view.h"

namespace game_bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 70;
constexpr size_t kFrameBytes = 320 * 200 * 3;

class StepClock : public pc::Backend {
public:
    void boot() override {}
    void advance(pc::Poll) override { pc::set_now(pc::now() + 12); }
    void idle() override { pc::set_now(pc::now() + pc::kClocksPerMs); }
    void mode_set(uint8_t) override {}
    void shutdown(int) override {}
};
inline StepClock step_clock;

inline double memcpy_floor() {
    static double floor = [] {
        std::vector<uint8_t> a(kFrameBytes, 1), b(kFrameBytes);
        double best = 1e9;
        for (int run = 0; run < 5; ++run) {
            const int n = 200;
            const auto t0 = Clock::now();
            for (int i = 0; i < n; ++i) {
                a[size_t(i % 97)] = uint8_t(i);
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

// A folder made once with the starter kit's play screen and its sheet.
inline const fs::path& play_screen_folder() {
    static const fs::path dir = [] {
        char name[] = "/tmp/torv-bench-XXXXXX";
        if (!::mkdtemp(name)) std::abort();
        const fs::path starter = fs::path(TORV_BUILD_DIR) / "starter";
        for (const char* f : {"kvscreen.pic", "kvscreen.pac", "extra.pic"})
            fs::copy_file(starter / f, fs::path(name) / f);
        return fs::path(name);
    }();
    return dir;
}

// The machine on in the folder with the adapter's mode, the built-in tables
// and the play screen.
inline void power_on_with_play_screen(const fs::path& dir, uint8_t video) {
    if (::chdir(dir.c_str()) != 0) std::abort();
    pc::power_on(false);
    pc::set_backend(&step_clock);
    static const uint8_t modes[5] = {0x04, 0x0D, 0x09, 0, 0x13};
    pc::REGS r{};
    r.x.ax = modes[video];
    pc::int86(0x10, r);
    video_type = video;
    if (video == VIDEO_CGA) build_cga_rows();
    if (video == VIDEO_TANDY) build_tandy_rows();
    pointer_show_count = 0;
    pointer_visible = 0;
    fill_builtin_tables();
    load_play_screen();
}

// The cost of one run: the cheapest of batches of runs, as other work on
// the host only ever adds to it.
template <class Body>
double best_per_run(benchmark::State& state, int batch, Body body) {
    double best = 1e9;
    int in_batch = 0;
    auto t0 = Clock::now();
    for (auto _ : state) {
        body();
        if (++in_batch == batch) {
            const auto t1 = Clock::now();
            best = std::min(best, std::chrono::duration<double>(t1 - t0).count() / batch);
            in_batch = 0;
            t0 = t1;
        }
    }
    return best;
}

inline void report(benchmark::State& state, double per) {
    state.counters["us"] = per * 1e6;
    state.counters["x_frame_70Hz"] = per / kFrameSeconds;
    state.counters["x_memcpy"] = per / memcpy_floor();
}

}  // namespace game_bench
