// A song of any bytes loaded by the drivers' sequencer and played for
// seconds at the drivers' service rate into the FM synthesiser: chunk
// lengths, event lengths and delta times never make it read past the song,
// and no song keeps a service call busy without end.
//
// A song that ends begins again: it plays until it has begun again twice
// (every byte played, then the loop with the time left over, played too),
// or for the two seconds, whichever comes first. A short song would
// otherwise play its same bytes hundreds of times.
//
// libFuzzer hands each input over in a heap buffer of its exact size, so a
// read past its end is caught as it is.

#include "drivers/fm_music.h"
#include "drivers/midi_file.h"
#include "loader_harness.h"

// libFuzzer's copy of each input is fresh memory: what it frees stays with
// the allocator for the next input.
extern "C" const char* __asan_default_options() { return fuzz_harness::kKeepFreedMemory; }

namespace {

// The synthesiser, counting the song's new beginnings.
class Synth : public drivers::FmMusic {
public:
    void restart() override {
        ++restarts;
        FmMusic::restart();
    }
    int restarts = 0;
};

constexpr uint32_t kServiceRate = 120;  // calls a second
constexpr uint32_t kServiceCalls = 2 * kServiceRate;
constexpr int kBeginnings = 2;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_harness::start_machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Synth fm;
    static bool ready = false;
    if (!ready) {
        fm.reset_chip();
        ready = true;
    }
    drivers::MidiSong song;
    if (!song.load(data, size)) return 0;
    fm.restarts = 0;
    for (uint32_t i = 0; i < kServiceCalls && song.playing() && fm.restarts < kBeginnings; ++i)
        song.advance(1000000 / kServiceRate, fm);
    fm.all_notes_off();
    fuzz_harness::fm_sound_at_power_on();
    return 0;
}
