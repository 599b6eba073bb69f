// What a card's song costs in a window: the share of one core spent (all
// threads, user and system) and the threads' wake-ups a second while the
// program waits at a prompt and a song plays through the host's audio
// device, for 30 seconds of the song: on the Sound Blaster (the FM chip
// synthesised) and on the Roland (the MIDI port's General MIDI
// synthesiser), with the underruns of the audio device meanwhile (and how
// often the host held the machine up so long that one could happen) and the
// latency of its samples. The floor is the same wait with nothing playing,
// measured in the same run.
#include <benchmark/benchmark.h>

#include "engine/sound.h"
#include "pc/pc.h"
#include "pc/window.h"
#include "sound/front_end.h"
#include "sound/midi.h"
#include "sound_folder.h"
#include "window_display.h"

namespace {

// The card of a music code started as the game starts it, a song played,
// the card shut down again.
void song_on_card(benchmark::State& state, int16_t code) {
    sound_pool_fill = last_sound_file_size = 0;
    music_device = code;
    effect_device = 7;
    init_sound();
    bench_window::prompt_cost(1);
    for (auto _ : state) {
        const bench_window::PromptCost silent = bench_window::prompt_cost(5);
        start_song_music(0);
        bench_window::prompt_cost(1);  // the audio device starts
        const pc::WindowAudioStats before = pc::window_audio_stats();
        const bench_window::PromptCost playing = bench_window::prompt_cost(30);
        const pc::WindowAudioStats after = pc::window_audio_stats();
        const bool ok = driver_registry[0].initialised && driver_registry[0].timer_handle >= 0;
        stop_song_music();
        state.counters["underruns"] = double(after.underruns - before.underruns);
        state.counters["late"] = double(after.late - before.late);
        state.counters["latency_max_ms"] = double(after.queued_max + after.device_samples) * 1000.0 / 44100;
        state.counters["cpu_pct"] = playing.cpu * 100;
        state.counters["silent_cpu_pct"] = silent.cpu * 100;
        state.counters["x_silent"] = playing.cpu / silent.cpu;
        state.counters["wakes_per_s"] = playing.wakes;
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
    bench_sound::run_benchmarks(argc, argv, folder);
}
