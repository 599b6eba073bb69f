// How fast machine time passes headless while an FM song plays on the
// Sound Blaster (its driver's service 120 times a second programming the
// FM chip, the chip synthesised at its own 49,716 Hz and resampled) and the
// program waits at a prompt, as machine seconds per real second, with the
// sound written to a WAV file. The floor is the same wait in the same run
// with nothing playing.
#include <benchmark/benchmark.h>


#include "engine/sound.h"
#include "sound/midi.h"
#include "sound_folder.h"

namespace {

using bench_sound::machine_speed;

void BM_FmSongHeadless(benchmark::State& state) {
    for (auto _ : state) {
        const double silent = machine_speed(1.0);
        start_song_music(0);
        const double playing = machine_speed(3.0);
        const bool ok = driver_registry[0].initialised && driver_registry[0].timer_handle >= 0;
        stop_song_music();
        state.counters["x_real_time"] = playing;
        state.counters["silent_x_real_time"] = silent;
        state.counters["share_of_silent"] = playing / silent;
        if (!ok) state.SkipWithError("the Sound Blaster's driver is not running");
        else if (playing < 20) state.SkipWithError("machine time passes less than 20 times as fast as real time");
    }
}
BENCHMARK(BM_FmSongHeadless)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// Music on the Sound Blaster (code 0), effects on the speaker (code 7).
int main(int argc, char** argv) { return bench_sound::run_headless(argc, argv, 0, 7); }
