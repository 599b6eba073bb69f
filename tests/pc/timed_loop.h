// The busy loop a program times itself by: rounds of 512 turns of four
// push and pop pairs, counted until 16 BIOS ticks have passed, after
// waiting for a fresh tick, the count read in memory as bytes (no poll
// point), each turn of the wait spending its cycles too.
#pragma once

#include <cstdint>

#include "pc/pc.h"

inline uint32_t timed_rounds() {
    const uint8_t* tick = pc::far_ptr(0x40, 0x6C);
    const uint8_t first = *tick;
    while (*tick == first) pc::spend_cycles(pc::kCyclesLoop);
    uint32_t rounds = 0;
    do {
        pc::spend_cycles(512 * (4 * (pc::kCyclesPush + pc::kCyclesPop) + pc::kCyclesLoop));
        ++rounds;
    } while (uint8_t(*tick - first) < 17);
    return rounds;
}
