// How fast machine time passes headless while a program waits at a prompt:
// a loop of INT 16h function 1 on an empty keyboard, as machine seconds per
// real second. Real time is the floor: the ratio must be at least 100 for
// a scripted minute to take well under a second.
#include "pc/machine.h"
#include "pc/pc.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

void BM_IdlePoll(benchmark::State& state) {
    const uint64_t machine0 = pc::now();
    const auto real0 = Clock::now();
    for (auto _ : state) {
        pc::REGS r{};
        r.h.ah = 1;  // is a key waiting?
        pc::int86(0x16, r);
        benchmark::DoNotOptimize(r.x.flags);
    }
    const double real = std::chrono::duration<double>(Clock::now() - real0).count();
    const double machine = double(pc::now() - machine0) / double(pc::kPitHz);
    const double ratio = real > 0 ? machine / real : 0;
    state.counters["machine_s"] = machine;
    state.counters["x_real_time"] = ratio;
    // Judged on the long run only: a few turns are mostly the loop's own start.
    if (state.iterations() >= 10000 && ratio < 100)
        state.SkipWithError("machine time passes less than 100 times as fast as real time");
}
BENCHMARK(BM_IdlePoll)->MinTime(0.5);

}  // namespace

// The machine boots headless with no script, transcript or sound file, and
// a timeout far beyond any run, then the benchmarks run as its program.
int main(int argc, char** argv) {
    for (const char* name : {"PC_SCRIPT", "PC_TRANSCRIPT", "PC_AUDIO_OUT", "PC_START"}) ::unsetenv(name);
    ::setenv("PC_BACKEND", "headless", 1);
    ::setenv("PC_TIMEOUT", "100000000", 1);
    pc::machine_boot();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pc::exit(0);
}
