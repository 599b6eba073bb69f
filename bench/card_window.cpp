// What a card's song costs in a window: the share of one core spent (all
// threads, user and system) while the program waits at a prompt and a song
// plays through the host's audio device, for 30 seconds of the song: on the
// Sound Blaster (the FM chip synthesised) and on the Roland (the MIDI port's
// General MIDI synthesiser), with the underruns of the audio device meanwhile.
// The floor is the same wait with nothing playing, measured in the same run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "engine/sound.h"
#include "pc/pc.h"
#include "pc/window.h"
#include "sound/front_end.h"
#include "sound/midi.h"
#include "sound_folder.h"
#include "window_display.h"

namespace {

using Clock = std::chrono::steady_clock;

// The prompt's poll loop for `wall` seconds; the share of one core it took.
double share_while_waiting(double wall) {
    const auto t0 = Clock::now();
    const double c0 = bench_window::cpu_seconds();
    double passed = 0;
    while ((passed = std::chrono::duration<double>(Clock::now() - t0).count()) < wall) bench_window::poll_prompt_once();
    return (bench_window::cpu_seconds() - c0) / passed;
}

// The card of a music code started as the game starts it, a song played,
// the card shut down again.
void song_on_card(benchmark::State& state, int16_t code) {
    sound_pool_fill = last_sound_file_size = 0;
    music_device = code;
    effect_device = 7;
    init_sound();
    share_while_waiting(1);
    for (auto _ : state) {
        const double silent = share_while_waiting(5);
        start_song_music(0);
        share_while_waiting(1);  // the audio device starts
        const pc::WindowAudioStats before = pc::window_audio_stats();
        const double playing = share_while_waiting(30);
        const pc::WindowAudioStats after = pc::window_audio_stats();
        const bool ok = driver_registry[0].initialised && driver_registry[0].timer_handle >= 0;
        stop_song_music();
        state.counters["underruns"] = double(after.underruns - before.underruns);
        state.counters["cpu_pct"] = playing * 100;
        state.counters["silent_cpu_pct"] = silent * 100;
        state.counters["x_silent"] = playing / silent;
        if (!ok) state.SkipWithError("the card's driver is not running");
    }
    shutdown_sound();
}

void BM_FmSongInWindow(benchmark::State& state) { song_on_card(state, 0); }
void BM_GeneralMidiSongInWindow(benchmark::State& state) { song_on_card(state, 3); }
BENCHMARK(BM_FmSongInWindow)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_GeneralMidiSongInWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    const bench_sound::SoundFolder folder;
    if (!folder.ok()) return 2;
    bench_window::boot_window_machine();
    pc::REGS r{};
    r.x.ax = 0x0013;
    pc::int86(0x10, r);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    folder.remove();
    pc::exit(0);
}
