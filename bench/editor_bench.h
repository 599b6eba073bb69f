// What the editor's benchmarks share: the machine on an adapter in a copy
// of the starter kit, with the game's benchmark clock; keys for it;
// and the report of an action's time against a frame of the 70 Hz display
// and against one plain copy of the frame's RGB pixels, measured in the
// same run.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "screen/buffers.h"
#include "screen/pointer.h"
#include "screen/video.h"
#include "screen/windows.h"

#include "game_machine.h"

namespace editor_bench {

using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 70;
constexpr size_t kFrameBytes = 320 * 200 * 3;

using game_machine::step_clock;

// Seconds for one plain copy of n bytes: the best of several long runs.
inline double copy_floor(size_t n) {
    std::vector<uint8_t> a(n, 1), b(n);
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const int reps = int(std::max<size_t>(20, 20000000 / n));
        const auto t0 = Clock::now();
        for (int i = 0; i < reps; ++i) {
            a[size_t(i) % n] = uint8_t(i);
            std::memcpy(b.data(), a.data(), n);
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
        }
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count() / reps);
    }
    return best;
}

inline void report(benchmark::State& state, Clock::duration spent) {
    static const double floor = copy_floor(kFrameBytes);
    const double per = std::chrono::duration<double>(spent).count() / double(state.iterations());
    state.counters["us"] = per * 1e6;
    state.counters["x_frame_70Hz"] = per / kFrameSeconds;
    state.counters["x_memcpy"] = per / floor;
}

// The machine on an adapter, in a folder holding the starter kit, with no
// window open and window memory empty.
inline void boot(uint8_t video) {
    namespace fs = std::filesystem;
    static fs::path dir;
    if (dir.empty()) {
        char name[] = "/tmp/torv-bench-XXXXXX";
        if (!::mkdtemp(name)) std::abort();
        dir = name;
        fs::copy(fs::path(TORV_BUILD_DIR) / "starter", dir, fs::copy_options::recursive);
    }
    if (::chdir(dir.c_str()) != 0) std::abort();
    pc::power_on(false);
    pc::set_backend(&step_clock);
    static const uint8_t modes[5] = {0x04, 0x0D, 0x09, 0, 0x13};
    pc::REGS r{};
    r.x.ax = modes[video];
    pc::int86(0x10, r);
    video_type = video;
    pointer_show_count = 0;
    pointer_visible = 0;
    the_tree[0].kind = ELEMENT_END;
    window_memory_used = 0;
    border_picture_loaded = 0;
}

// A key for the code under test, by its script name.
inline void push_key(const char* name) {
    pc::KeyPair key{};
    pc::key_by_name(name, key);
    pc::keyboard_push(key);
}

}  // namespace editor_bench
