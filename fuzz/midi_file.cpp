// A song of any bytes loaded by the drivers' sequencer and played for
// seconds at the drivers' service rate into the FM synthesiser: chunk
// lengths, event lengths and delta times never make it read past the song,
// and no song keeps a service call busy without end.
#include <cstring>
#include <memory>

#include "drivers/fm_music.h"
#include "drivers/midi_file.h"
#include "loader_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_harness::start_machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
    static drivers::FmMusic fm;
    static bool ready = false;
    if (!ready) {
        fm.reset_chip();
        ready = true;
    }
    drivers::MidiSong song;
    if (!song.load(bytes.get(), size)) return 0;
    for (int i = 0; i < 240 && song.playing(); ++i) song.advance(1000000 / 120, fm);
    fm.all_notes_off();
    fuzz_harness::fm_sound_at_power_on();
    return 0;
}
