// How fast machine time passes headless while a speaker song plays on
// output 0 (18,643 timer interrupts a second, four voices mixed) and the
// program waits at a prompt, as machine seconds per real second, with the
// sound written to a WAV file. The floor is the same wait in the same run
// with nothing playing: the ratio says what the song costs.
#include <benchmark/benchmark.h>


#include "engine/sound.h"
#include "sound/driver.h"
#include "sound/work.h"
#include "sound_folder.h"

namespace {

using bench_sound::machine_speed;

void BM_SongOnOutput0(benchmark::State& state) {
    for (auto _ : state) {
        const double silent = machine_speed(1.0);
        start_song_music(0);
        const double playing = machine_speed(3.0);
        const bool ok = sound_driver(SOUND_DRIVER_STATE) == 1 && sound_work.current_device == OUTPUT_SPEAKER_HIFI &&
                        sound_work.current_voices == 4;
        stop_song_music();
        state.counters["x_real_time"] = playing;
        state.counters["silent_x_real_time"] = silent;
        state.counters["share_of_silent"] = playing / silent;
        if (!ok) state.SkipWithError("the song did not play on output 0 with four voices");
        else if (playing < 50) state.SkipWithError("machine time passes less than 50 times as fast as real time");
    }
}
BENCHMARK(BM_SongOnOutput0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// The sound on output 0 (code 7).
int main(int argc, char** argv) { return bench_sound::run_headless(argc, argv, 7, 7); }
