// What the map editor's drawing screen costs: one move of the cursor (the
// old cell, the new cell with its arrow, the two position fields, the
// square's special and the first-person view) and the whole overview of
// 484 cells drawn again, each with the frame turned into RGB as the window
// presents it. Reported against a frame of the 70 Hz display (the aims are
// under a twentieth of one for the move and under a half for the
// overview) and against one plain copy of the frame's pixels, measured in
// the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "editor/map_editor.h"
#include "engine/loaders.h"
#include "engine/maps.h"
#include "pc/video.h"
#include "screen/render_view.h"
#include "screen/video.h"
#include "screen/windows.h"

#include "editor_bench.h"

namespace {

using editor_bench::boot;
using editor_bench::Clock;
using editor_bench::kFrameBytes;
using editor_bench::push_key;
using editor_bench::report;

MAP map;

// The drawing screen over the kit's cistern on an adapter: draw_map opened
// it and left it on F1; the view is lit again, the cursor inside the map.
ELEMENT* open_drawing_screen(uint8_t video) {
    boot(video);
    if (load_map_file("cistern.map", &map) != 1) std::abort();
    push_key("F1");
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
