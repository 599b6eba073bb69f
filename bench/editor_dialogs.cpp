// What the editor's windows cost: opening the list over 100 names (drawn
// whole, then closed by Esc) and redrawing one line of a full-screen form
// on the border picture, each with the frame turned into RGB as the window
// presents it. Reported against a frame of the 70 Hz display (the aim is
// under a twentieth of one) and against one plain copy of the pixels the
// action puts on the screen, in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/dialogs.h"
#include "editor/forms.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/video.h"
#include "screen/buffers.h"
#include "screen/pointer.h"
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

// The machine on an adapter, in a folder holding the kit's border picture.
void boot(uint8_t video) {
    static fs::path dir;
    if (dir.empty()) {
        char name[] = "/tmp/torv-bench-XXXXXX";
        if (!::mkdtemp(name)) std::abort();
        dir = name;
        const fs::path starter = fs::path(TORV_BUILD_DIR) / "starter";
        for (const char* f : {"brdr.pic", "brdr.pac"}) fs::copy_file(starter / f, dir / f);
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

void press_esc() {
    pc::KeyPair esc{};
    pc::key_by_name("Esc", esc);
    pc::keyboard_push(esc);
}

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
        press_esc();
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
