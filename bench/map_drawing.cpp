// What the map editor's drawing screen costs: one move of the cursor (the
// old cell, the new cell with its arrow, the two position fields, the
// square's special and the first-person view) and the whole overview of
// 484 cells drawn again, each with the frame turned into RGB as the window
// presents it. Reported against a frame of the 70 Hz display (the aims are
// under a twentieth of one for the move and under a half for the
// overview) and against one plain copy of the frame's pixels, measured in
// the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "editor/map_editor.h"
#include "engine/loaders.h"
#include "engine/maps.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/video.h"
#include "screen/buffers.h"
#include "screen/pointer.h"
#include "screen/render_view.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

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
StepClock step_clock;

// Seconds for one plain copy of n bytes: the best of several long runs.
double copy_floor(size_t n) {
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

void report(benchmark::State& state, Clock::duration spent) {
    static const double floor = copy_floor(kFrameBytes);
    const double per = std::chrono::duration<double>(spent).count() / double(state.iterations());
    state.counters["us"] = per * 1e6;
    state.counters["x_frame_70Hz"] = per / kFrameSeconds;
    state.counters["x_memcpy"] = per / floor;
}

MAP map;

// The drawing screen over the kit's cistern on an adapter: draw_map opened
// it and left it on F1; the view is lit again, the cursor inside the map.
ELEMENT* open_drawing_screen(uint8_t video) {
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
    if (load_map_file("cistern.map", &map) != 1) std::abort();
    pc::KeyPair f1{};
    pc::key_by_name("F1", f1);
    pc::keyboard_push(f1);
    draw_map(&map);
    light_mask = 1;
    map_cursor_x = 10, map_cursor_row = 10;
    return &the_tree[0];
}

void BM_MoveCursor(benchmark::State& state, uint8_t video) {
    ELEMENT* screen = open_drawing_screen(video);
    std::vector<uint8_t> rgb(kFrameBytes);
    int n = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        move_map_cursor(screen, (n++ & 1) ? FACING_WEST : FACING_EAST, &map);
        pc::video_render(rgb.data());
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
    }
    report(state, Clock::now() - t0);
    pc::set_backend(nullptr);
}
BENCHMARK_CAPTURE(BM_MoveCursor, vga, VIDEO_VGA);
BENCHMARK_CAPTURE(BM_MoveCursor, ega, VIDEO_EGA);

void BM_RedrawOverview(benchmark::State& state, uint8_t video) {
    open_drawing_screen(video);
    std::vector<uint8_t> rgb(kFrameBytes);
    const auto t0 = Clock::now();
    for (auto _ : state) {
        redraw_map_overview();
        pc::video_render(rgb.data());
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
    }
    report(state, Clock::now() - t0);
    pc::set_backend(nullptr);
}
BENCHMARK_CAPTURE(BM_RedrawOverview, vga, VIDEO_VGA);
BENCHMARK_CAPTURE(BM_RedrawOverview, ega, VIDEO_EGA);

}  // namespace

BENCHMARK_MAIN();
