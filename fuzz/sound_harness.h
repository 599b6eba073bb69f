// The machine for the digitized-sound driver's fuzz targets: the devices
// up, a folder of our own as the current directory, a pool of 64 KB, and
// checks that the driver's tables and voices stay inside their bounds.
//
// An input plays for a few score ticks at most, and only as long as
// something can still change: each timer interrupt of a mixing output costs
// about half a microsecond here, and a score tick is 128 or 256 of them.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "loader_harness.h"
#include "pc/machine.h"
#include "sound/driver.h"
#include "sound/work.h"

namespace sound_harness {

alignas(16) inline uint8_t pool[65536];

// Clocks between two score steps on every output.
constexpr uint64_t kTick = SCORE_TICK_COUNT;

inline void start() {
    fuzz_harness::start_machine();
    // The machine's current directory folders below its own: a name from a
    // file that climbs out ("..\..\*") searches one of those, which hold
    // only each other, and a name the driver takes cannot climb as far as
    // the host's folder of temporary files, as large as it happens to be.
    constexpr int kDepth = 12;
    static_assert(3 * (kDepth + 1) + 1 >= SOUND_NAME_SIZE, "a name reaches above the machine's folder");
    std::string below = fuzz_harness::machine_folder;
    for (int i = 0; i < kDepth; ++i) {
        below += "/c";
        if (::mkdir(below.c_str(), 0700) != 0) std::abort();
    }
    pc::dos_set_current_dir(below);
    // The measurement as the machine gives it, without its 16 ticks each run.
    sound_work.measured = 1;
    sound_work.measured_device = OUTPUT_SPEAKER_HIFI;
    sound_work.measured_voices = 4;
}

// A fresh pool, as at the start of a run.
inline void reset_pool() {
    sound_driver(SOUND_STOP);
    sound_driver(SOUND_INIT_POOL, 0, 0, pool + sizeof pool - 1, pool);
}

// Machine time passes and the interrupts due meanwhile run, in one step:
// nothing of the driver runs outside its interrupts here, and a poll runs
// every edge passed, each at its own moment, as many smaller steps would.
// On the tone outputs a score tick is one interrupt, not the sixteen polls
// of the loaders' steps.
inline void run_for(uint64_t clocks) {
    pc::set_now(pc::now() + clocks);
    pc::poll(pc::Poll::Time);
}

// Until the driver has let the timer go (what it plays has ended), for
// `ticks` score ticks at most.
inline void play_score(int ticks) {
    for (int t = 0; t < ticks && sound_driver(SOUND_DRIVER_STATE) != 0; t++) run_for(kTick);
}

// Clocks of `n` interrupts of the output the driver plays on.
inline uint64_t interrupts(uint64_t n) {
    switch (sound_work.current_device) {
    case OUTPUT_SPEAKER_HIFI: return n * 64;
    case OUTPUT_SPEAKER_LOFI:
    case OUTPUT_SOUND_SOURCE: return n * 128;
    default: return n * kTick;
    }
}

inline void check() {
    const SOUND_WORK& w = sound_work;
    if (table_entries() > SOUND_BLOCKS) std::abort();
    if (w.free_mark > w.pool_end || w.free_paragraphs > w.total_paragraphs) std::abort();
    for (int16_t e = 0; e < table_entries(); ++e) {
        const SOUND_BLOCK& b = w.blocks[e];
        if (b.start + b.paragraphs > w.free_mark) std::abort();
        if (std::memchr(w.names[e], 0, SOUND_NAME_SIZE) == nullptr) std::abort();
    }
    if (w.current_voices < 0 || w.current_voices > VOICES) std::abort();
}

// The end of every input: the driver stopped, and the sound devices as at
// power-on. Nothing renders their output here, so without this they would
// keep every port write of every input (up to their bounds), and libFuzzer
// would take the memory they grow by for a leak after each input.
inline void end_input() {
    sound_driver(SOUND_STOP);
    if (sound_driver(SOUND_DRIVER_STATE) != 0) std::abort();
    pc::timer_init();
    pc::tandy_sound_init();
    pc::sound_source_init();
}

}  // namespace sound_harness
