// A SAMPLE file of any bytes, played as an effect on every output (directly
// on the tone outputs; on the mixing ones joining a score that plays, when
// the effect takes voice 0 at the next interrupt, or alone as the driver's
// one-note score) and as a score's instrument, then freed while it plays:
// nothing is read or written outside the pool or the driver's tables.
//
// The last byte of the input chooses the output (its value mod 5) and, on
// the mixing outputs, the play (bits 3-6): 0 the one-note score, 1 the
// score, any other the effect joining a score. The first two take four
// score ticks of 128 or 256 interrupts each and so come one time in
// sixteen each; the rest of the input is the file, sized as
// fuzz_harness::serve_sized_file makes it.
#include "sound_harness.h"

// Each input serves its files and the driver loads them into fresh
// buffers: the memory freed stays with the allocator for the next.
extern "C" const char* __asan_default_options() { return fuzz_harness::kKeepFreedMemory; }

namespace {

// Direct play sends every sample with two reads of the timer between: the
// tone outputs get the file cut to its header and this many samples, which
// reach the end of the sample as surely as a longer one does.
constexpr size_t kDirectSamples = 48;

// The sample as voice 0's and voice 1's instrument: a note on each, the
// loop let go, the end.
void as_instrument(int16_t device) {
    using namespace sound_harness;
    if (sound_driver(SOUND_START_SCORE, 4, device, "s.zzz") != LOAD_OK) return;
    play_score(3);
    check();
    sound_driver(SOUND_FREE_SCORES);  // while it may play
    play_score(2);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sound_harness::start();
    // The score of the sample: note 60 on voice 0 and 96 on voice 1, a
    // step apart, then voice 0's note off and the end.
    const uint8_t score[] = {4, 1, 'x', '.', 'p', 'c', 's', 0,
                             0, 0, 0x90, 0, 0, 60, 0,  // note on, voice 0
                             1, 0, 0x91, 0, 0, 96, 0,  // voice 1, high
                             2, 0, 0x80,               // note off: the loop lets go
                             3, 0, 0xFF};
    fuzz_harness::serve_file("s.zzz", score, sizeof score);
    // A score that plays and waits: no instruments, its one event far off.
    const uint8_t quiet[] = {4, 0, 0xFF, 0x7F, 0xFF};
    fuzz_harness::serve_file("quiet.zzz", quiet, sizeof quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sound_harness;
    const uint8_t choice = size ? data[size - 1] : 0;
    const int16_t device = int16_t(choice % 5);
    const bool direct = device == OUTPUT_XT_BEEP || device == OUTPUT_TANDY;
    const int play = (choice >> 3) & 15;
    const std::string& file = fuzz_harness::serve_sized_file("x.pcs", data, size ? size - 1 : 0, 65535 + 8);
    size_t length = file.size();
    if (direct && length > SAMPLE_HEADER_SIZE + kDirectSamples) {
        length = SAMPLE_HEADER_SIZE + kDirectSamples;
        fuzz_harness::serve_bytes("x.pcs", std::string_view(file).substr(0, length));
    }
    reset_pool();
    const int16_t r = sound_driver(SOUND_LOAD_EFFECT, 0, 0, "x.pcs");
    if (length >= 65536 ? r != LOAD_TOO_BIG : length > 65503 ? r != LOAD_POOL_FULL : r != LOAD_OK) std::abort();
    if (r == LOAD_OK) {
        if (direct) {
            if (sound_driver(SOUND_START_EFFECT, device, 0, "x.pcs") != LOAD_OK) std::abort();
            sound_driver(SOUND_FREE_EFFECTS);
            as_instrument(device);
        } else if (play == 1) {
            sound_driver(SOUND_FREE_EFFECTS);
            as_instrument(device);
        } else if (play == 0 || sound_driver(SOUND_START_SCORE, 4, device, "quiet.zzz") != LOAD_OK) {
            // The one-note score: its note on at the first score step, its
            // note off when the sample has played, its end a step later.
            sound_driver(SOUND_START_EFFECT, device, 0, "x.pcs");
            run_for(kTick);
            check();
            sound_driver(SOUND_FREE_EFFECTS);  // while it plays
            play_score(3);
        } else {
            sound_driver(SOUND_START_EFFECT, device, 0, "x.pcs");
            run_for(interrupts(64));
            check();
            sound_driver(SOUND_FREE_EFFECTS);  // while it plays
            run_for(interrupts(16));
        }
    }
    check();
    end_input();
    return 0;
}
