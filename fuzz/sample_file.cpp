// A SAMPLE file of any bytes, played as an effect on every output (directly
// on the tone outputs, through the timer on the others) and as a score's
// instrument, then freed while it plays: nothing is read or written outside
// the pool or the driver's tables.
#include "sound_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sound_harness::start();
    // A score of one long note on the sample, and a note past its loop.
    const uint8_t score[] = {4, 1, 'x', '.', 'p', 'c', 's', 0,
                             0, 0, 0x90, 0, 0, 60, 0,  // note on, voice 0
                             1, 0, 0x91, 0, 0, 96, 0,  // voice 1, high
                             8, 0, 0x80,               // note off: the loop lets go
                             40, 0, 0xFF};
    fuzz_harness::serve_file("s.zzz", score, sizeof score);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sound_harness;
    const size_t length = fuzz_harness::serve_sized_file("x.pcs", data, size, 65535 + 8).size();
    reset_pool();
    const int16_t device = size ? int16_t(data[size - 1] % 5) : 0;
    const int16_t r = sound_driver(SOUND_START_EFFECT, device, 0, "x.pcs");
    if (length >= 65536 ? r != LOAD_TOO_BIG : length > 65503 ? r != LOAD_POOL_FULL : r != LOAD_OK) std::abort();
    run_for(3 * 16384);
    check();
    sound_driver(SOUND_FREE_EFFECTS);  // while it may play
    run_for(2 * 16384);
    check();
    if (r == LOAD_OK && sound_driver(SOUND_START_SCORE, 4, device, "s.zzz") == LOAD_OK) {
        run_for(6 * 16384);
        check();
        sound_driver(SOUND_FREE_SCORES);
        run_for(16384);
    }
    check();
    sound_driver(SOUND_STOP);
    return 0;
}
