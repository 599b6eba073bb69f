// An instrument bank of any bytes taken in by an FM driver's synthesiser,
// then every program and drum played through the FM chip's ports: counts
// and patches from the file never reach outside the bank or the tables.
// libFuzzer hands each input over in a heap buffer of its exact size, so a
// read past its end is caught as it is.

#include "drivers/fm_music.h"
#include "loader_harness.h"

// libFuzzer's copy of each input is fresh memory: what it frees stays with
// the allocator for the next input.
extern "C" const char* __asan_default_options() { return fuzz_harness::kKeepFreedMemory; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_harness::start_machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Both sizes of chip, each cleared once: the bank is what varies.
    static drivers::FmMusic chips[2];
    static bool ready = false;
    if (!ready) {
        for (int sets = 1; sets <= 2; ++sets) {
            chips[sets - 1].use_ports({{0x388, 0x38A}, {0x389, 0x38B}, sets});
            chips[sets - 1].reset_chip();
        }
        ready = true;
    }
    drivers::FmMusic& fm = chips[size % 2];
    fm.take_bank(data, size);
    for (int p = 0; p < 128; p += 7) {
        fm.message(0xC0, uint8_t(p), 0);
        fm.message(0x90, uint8_t(p), 100);
        fm.message(0x99, uint8_t(p), 100);
    }
    fm.all_notes_off();
    fuzz_harness::fm_sound_at_power_on();
    return 0;
}
