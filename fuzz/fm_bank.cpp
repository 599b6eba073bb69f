// An instrument bank of any bytes taken in by an FM driver's synthesiser,
// then every program and drum played through the FM chip's ports: counts
// and patches from the file never reach outside the bank or the tables.
#include <cstring>
#include <memory>

#include "drivers/fm_music.h"
#include "loader_harness.h"

// Each input's bytes and the chip's record of its writes are fresh
// memory: what they free stays with the allocator for the next input.
extern "C" const char* __asan_default_options() { return fuzz_harness::kKeepFreedMemory; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_harness::start_machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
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
    fm.take_bank(bytes.get(), size);
    for (int p = 0; p < 128; p += 7) {
        fm.message(0xC0, uint8_t(p), 0);
        fm.message(0x90, uint8_t(p), 100);
        fm.message(0x99, uint8_t(p), 100);
    }
    fm.all_notes_off();
    fuzz_harness::fm_sound_at_power_on();
    return 0;
}
