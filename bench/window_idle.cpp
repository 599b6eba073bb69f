// What a program waiting at a prompt costs in a window: the share of one
// core spent (all threads, user and system) and the wake-ups a second over
// a fixed wall time while it polls the mouse, the keyboard and the clock as
// the input reader does.
// The floor is the same loop in the same run with the idle wait turned off,
// which spins a whole core: the ratio says what the wait saves.
#include "pc/pc.h"
#include "pc/window.h"
#include "window_display.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kWallSeconds = 3;

bench_window::PromptCost measure(bool idle_wait) {
    pc::window_set_idle_wait(idle_wait);
    const bench_window::PromptCost c = bench_window::prompt_cost(kWallSeconds);
    pc::window_set_idle_wait(true);
    return c;
}

void BM_PromptInWindow(benchmark::State& state) {
    // A still screen, as at a prompt.
    pc::REGS r{};
    r.x.ax = 0x0013;
    pc::int86(0x10, r);
    for (int i = 0; i < 320 * 200; ++i) pc::pokeb(0xA000, uint16_t(i), uint8_t(i / 320));
    measure(true);  // the first frames and the window's start-up settle
    for (auto _ : state) {
        const bench_window::PromptCost waiting = measure(true);
        const bench_window::PromptCost spinning = measure(false);
        state.counters["cpu_pct"] = waiting.cpu * 100;
        state.counters["spin_cpu_pct"] = spinning.cpu * 100;
        state.counters["x_spin"] = waiting.cpu / spinning.cpu;
        state.counters["polls_per_s"] = waiting.polls;
        state.counters["wakes_per_s"] = waiting.wakes;
    }
    state.SetLabel(pc::window_renderer_name());
}
BENCHMARK(BM_PromptInWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return bench_window::run_window_benchmarks(argc, argv); }
