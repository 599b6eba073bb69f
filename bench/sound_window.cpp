// What a speaker song costs in a window: the share of one core spent (all
// threads, user and system) while the program waits at a prompt and a song
// plays on output 0 (18,643 timer interrupts a second, four voices) through
// the host's audio device, over a minute of the song, with the underruns
// of the audio device in that minute and the latency of its samples. The
// floor is the same wait with nothing playing, measured in the same run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "engine/sound.h"
#include "pc/pc.h"
#include "pc/window.h"
#include "sound/driver.h"
#include "sound/work.h"
#include "sound_folder.h"
#include "window_display.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpu_seconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The prompt's poll loop (mouse, keyboard, clock) for `wall` seconds; the
// share of one core it took.
double share_while_waiting(double wall) {
    const auto t0 = Clock::now();
    const double c0 = cpu_seconds();
    double passed = 0;
    while ((passed = std::chrono::duration<double>(Clock::now() - t0).count()) < wall) {
        pc::REGS r{};
        r.x.ax = 0x0B;
        pc::int86(0x33, r);
        r = pc::REGS{};
        r.h.ah = 1;
        pc::int86(0x16, r);
        r = pc::REGS{};
        pc::int86(0x1A, r);
    }
    return (cpu_seconds() - c0) / passed;
}

void BM_SongInWindow(benchmark::State& state) {
    pc::REGS r{};
    r.x.ax = 0x0013;
    pc::int86(0x10, r);
    share_while_waiting(1);  // the window's start-up settles
    for (auto _ : state) {
        const double silent = share_while_waiting(5);
        start_song_music(0);
        share_while_waiting(1);  // the audio device starts
        const pc::WindowAudioStats before = pc::window_audio_stats();
        const double playing = share_while_waiting(60);
        const pc::WindowAudioStats after = pc::window_audio_stats();
        const bool ok = sound_driver(SOUND_DRIVER_STATE) == 1 && sound_work.current_device == OUTPUT_SPEAKER_HIFI;
        stop_song_music();
        state.counters["underruns"] = double(after.underruns - before.underruns);
        state.counters["callbacks"] = double(after.callbacks - before.callbacks);
        state.counters["latency_ms"] = (after.queued_mean + after.device_samples) * 1000.0 / 44100;
        state.counters["latency_max_ms"] = double(after.queued_max + after.device_samples) * 1000.0 / 44100;
        state.counters["cpu_pct"] = playing * 100;
        state.counters["silent_cpu_pct"] = silent * 100;
        state.counters["x_silent"] = playing / silent;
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    folder.remove();
    pc::exit(0);
}
