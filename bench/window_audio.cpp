// The window's sound while the speaker plays pulse widths at 18,643 a
// second (a player on the timer interrupt, as the digitized-sound driver's
// best output does) and the program waits at a prompt: the share of one
// core the whole machine costs (every thread, the audio device's included),
// and the threads' wake-ups a second, the latency from the machine making a
// sample to the host's audio device taking it (mean and most, the device's
// own buffer included), and the underruns counted in the audio callback
// (with how often the host held the machine up so long that one could
// happen). The floor is the same prompt with no sound, in the same run.
// SDL_AUDIODRIVER chooses the host output (SDL_AUDIODRIVER=disk
// SDL_DISKAUDIOFILE=/dev/null where there is none; that one sleeps 5 ms for
// each 5.8 ms buffer, so the window fills up with silence what it plays too
// fast: padded).
#include "pc/audio.h"
#include "pc/pc.h"
#include "pc/window.h"
#include "speaker_pulses.h"
#include "window_display.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kWallSeconds = 5;

void BM_SpeakerPulsesInWindow(benchmark::State& state) {
    pc::REGS r{};
    r.x.ax = 0x0013;
    pc::int86(0x10, r);
    bench_window::prompt_cost(kWallSeconds);  // the window's start-up settles
    for (auto _ : state) {
        const bench_window::PromptCost silent = bench_window::prompt_cost(kWallSeconds);
        bench_window::SpeakerPulses pulses;
        pulses.start();
        bench_window::poll_prompt_once();  // the speaker joins the output, the window opens its audio
        const pc::WindowAudioStats before = pc::window_audio_stats();
        const bench_window::PromptCost playing = bench_window::prompt_cost(kWallSeconds);
        const pc::WindowAudioStats after = pc::window_audio_stats();
        pulses.stop();
        const double per_ms = pc::kAudioRate / 1000.0;
        const uint64_t calls = after.callbacks - before.callbacks;
        state.counters["cpu_pct"] = playing.cpu * 100;
        state.counters["silent_cpu_pct"] = silent.cpu * 100;
        state.counters["x_silent"] = playing.cpu / silent.cpu;
        state.counters["wakes_per_s"] = playing.wakes;
        state.counters["silent_wakes_per_s"] = silent.wakes;
        state.counters["underruns"] = double(after.underruns - before.underruns);
        state.counters["callbacks"] = double(calls);
        state.counters["latency_mean_ms"] = (after.queued_mean + after.device_samples) / per_ms;
        state.counters["latency_max_ms"] = double(after.queued_max + after.device_samples) / per_ms;
        state.counters["skipped"] = double(after.skipped - before.skipped);
        state.counters["padded"] = double(after.padded - before.padded);
        state.counters["late"] = double(after.late - before.late);
    }
    state.SetLabel(pc::window_renderer_name());
}
BENCHMARK(BM_SpeakerPulsesInWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return bench_window::run_window_benchmarks(argc, argv); }
