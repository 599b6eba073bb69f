// What a program waiting at a prompt costs in a window: the share of one
// core spent (all threads, user and system) over a fixed wall time while it
// polls the mouse, the keyboard and the clock as the input reader does.
// The floor is the same loop in the same run with the idle wait turned off,
// which spins a whole core: the ratio says what the wait saves.
#include "pc/pc.h"
#include "pc/window.h"
#include "window_display.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kWallSeconds = 3;

double cpu_seconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// One pass of a prompt's poll loop: mouse motion, a key waiting, the ticks.
bool poll_once() {
    pc::REGS r{};
    r.x.ax = 0x0B;
    pc::int86(0x33, r);
    r = pc::REGS{};
    r.h.ah = 1;
    pc::int86(0x16, r);
    const bool key = !(r.x.flags & 0x40);  // ZF clear: a key waits
    r = pc::REGS{};
    pc::int86(0x1A, r);
    return key;
}

struct Share {
    double cpu;    // share of one core
    double polls;  // loop passes a second
};

Share measure(bool idle_wait) {
    pc::window_set_idle_wait(idle_wait);
    const auto t0 = Clock::now();
    const double c0 = cpu_seconds();
    double passes = 0;
    double wall = 0;
    while ((wall = std::chrono::duration<double>(Clock::now() - t0).count()) < kWallSeconds) {
        benchmark::DoNotOptimize(poll_once());
        ++passes;
    }
    pc::window_set_idle_wait(true);
    return {(cpu_seconds() - c0) / wall, passes / wall};
}

void BM_PromptInWindow(benchmark::State& state) {
    // A still screen, as at a prompt.
    pc::REGS r{};
    r.x.ax = 0x0013;
    pc::int86(0x10, r);
    for (int i = 0; i < 320 * 200; ++i) pc::pokeb(0xA000, uint16_t(i), uint8_t(i / 320));
    measure(true);  // the first frames and the window's start-up settle
    for (auto _ : state) {
        const Share waiting = measure(true);
        const Share spinning = measure(false);
        state.counters["cpu_pct"] = waiting.cpu * 100;
        state.counters["spin_cpu_pct"] = spinning.cpu * 100;
        state.counters["x_spin"] = waiting.cpu / spinning.cpu;
        state.counters["polls_per_s"] = waiting.polls;
    }
    state.SetLabel(pc::window_renderer_name());
}
BENCHMARK(BM_PromptInWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    bench_window::boot_window_machine();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pc::exit(0);
}
