// What a speaker song costs in a window: the share of one core spent (all
// threads, user and system) and the threads' wake-ups a second while the
// program waits at a prompt and a song plays on output 0 (18,643 timer
// interrupts a second, four voices) through the host's audio device, over a
// minute of the song, with the underruns of the audio device in that minute
// (and how often the host held the machine up so long that one could
// happen), the samples it dropped or had filled with silence, and the
// latency of its samples. The floor is the same wait with nothing playing,
// measured in the same run.
#include <benchmark/benchmark.h>

#include "engine/sound.h"
#include "pc/pc.h"
#include "pc/window.h"
#include "sound/driver.h"
#include "sound/work.h"
#include "sound_folder.h"
#include "window_display.h"

namespace {

void BM_SongInWindow(benchmark::State& state) {
    pc::REGS r{};
    r.x.ax = 0x0013;
    pc::int86(0x10, r);
    bench_window::prompt_cost(1);  // the window's start-up settles
    for (auto _ : state) {
        const bench_window::PromptCost silent = bench_window::prompt_cost(5);
        start_song_music(0);
        bench_window::prompt_cost(1);  // the audio device starts
        const pc::WindowAudioStats before = pc::window_audio_stats();
        const bench_window::PromptCost playing = bench_window::prompt_cost(60);
        const pc::WindowAudioStats after = pc::window_audio_stats();
        const bool ok = sound_driver(SOUND_DRIVER_STATE) == 1 && sound_work.current_device == OUTPUT_SPEAKER_HIFI;
        stop_song_music();
        state.counters["underruns"] = double(after.underruns - before.underruns);
        state.counters["callbacks"] = double(after.callbacks - before.callbacks);
        state.counters["skipped"] = double(after.skipped - before.skipped);
        state.counters["padded"] = double(after.padded - before.padded);
        state.counters["late"] = double(after.late - before.late);
        state.counters["latency_ms"] = (after.queued_mean + after.device_samples) * 1000.0 / 44100;
        state.counters["latency_max_ms"] = double(after.queued_max + after.device_samples) * 1000.0 / 44100;
        state.counters["cpu_pct"] = playing.cpu * 100;
        state.counters["silent_cpu_pct"] = silent.cpu * 100;
        state.counters["x_silent"] = playing.cpu / silent.cpu;
        state.counters["wakes_per_s"] = playing.wakes;
        state.counters["silent_wakes_per_s"] = silent.wakes;
        if (!ok) state.SkipWithError("the song did not play on output 0");
    }
}
BENCHMARK(BM_SongInWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    const bench_sound::SoundFolder folder;
    if (!folder.ok()) return 2;
    bench_window::boot_window_machine();
    music_device = 7;
    effect_device = 7;
    init_sound();
    bench_sound::run_benchmarks(argc, argv, folder);
}
