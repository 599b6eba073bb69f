// What the editor's windows cost: opening the list over 100 names (drawn
// whole, then closed by Esc) and redrawing one line of a full-screen form
// on the border picture, each with the frame turned into RGB as the window
// presents it. Reported against a frame of the 70 Hz display (the aim is
// under a twentieth of one) and against one plain copy of the pixels the
// action puts on the screen, in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/dialogs.h"
#include "editor/forms.h"
#include "pc/video.h"
#include "screen/video.h"
#include "screen/windows.h"

#include "editor_bench.h"

namespace {

using editor_bench::boot;
using editor_bench::Clock;
using editor_bench::kFrameBytes;
using editor_bench::push_key;
using editor_bench::report;

// The first list of an editor: over the editor's picture, on the menu
// picture's background, 100 names.
void BM_OpenPicker(benchmark::State& state, uint8_t video) {
    boot(video);
    std::vector<std::string> text;
    std::vector<const char*> names;
    for (int i = 0; i < 100; i++) text.push_back("Monster number " + std::to_string(i));
    for (const std::string& t : text) names.push_back(t.c_str());
    std::vector<uint8_t> rgb(kFrameBytes);
    menu_background_mode = 1;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        push_key("Esc");
        benchmark::DoNotOptimize(pick_from_table(names.data(), 100, 57, 240));
        pc::video_render(rgb.data());
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
    }
    const auto spent = Clock::now() - t0;
    menu_background_mode = 0;
    report(state, spent);
    pc::set_backend(nullptr);
}
BENCHMARK_CAPTURE(BM_OpenPicker, vga, VIDEO_VGA);
BENCHMARK_CAPTURE(BM_OpenPicker, ega, VIDEO_EGA);

// A full-screen form as the record editors build it: the border picture
// behind thirteen lines, of which one is drawn again after an edit.
char line_texts[13][40];
ELEMENT bench_form[15];

void BM_RedrawFormLine(benchmark::State& state, uint8_t video) {
    boot(video);
    bench_form[0] = {ELEMENT_SHAPE, 0, 0, 320, 200, nullptr, 0x55, 0, 0};
    for (int i = 0; i < 13; i++) {
        std::snprintf(line_texts[i], sizeof line_texts[i], "Line %2d:                 value %4d", i, i * 37);
        bench_form[1 + i] = {ELEMENT_LABEL, 16, int16_t(16 + 8 * i), 0, 0, line_texts[i], COLOUR_NORMAL, 0,
                             ELEMENT_STOP};
    }
    bench_form[14] = {ELEMENT_END, 0, 0, 0, 0, nullptr, 0, 0, 0};
    RECT rect;
    ELEMENT* form = open_form(bench_form, &rect);
    show_form(&rect, false);
    std::vector<uint8_t> rgb(kFrameBytes);
    int n = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        line_texts[6][31] = char('0' + n++ % 10);
        redraw_element(&form[7], the_tree);
        pc::video_render(rgb.data());
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
    }
    report(state, Clock::now() - t0);
    close_window(form, &rect);
    pc::set_backend(nullptr);
}
BENCHMARK_CAPTURE(BM_RedrawFormLine, vga, VIDEO_VGA);
BENCHMARK_CAPTURE(BM_RedrawFormLine, ega, VIDEO_EGA);

}  // namespace

BENCHMARK_MAIN();
