// What every one of our drivers does alike: its description lies in its
// file right after the marker of its describe routine, its service plays
// the song by the rate it asked for, and the routines that change what
// plays keep the timer's service out while they do.
#pragma once

#include <cstdint>
#include <string>

#include "drivers/cards.h"
#include "pc/native.h"
#include "pc/pc.h"

namespace drivers {

constexpr size_t kDescriptionBytes = 22;
// What the periodic service takes of the timer's stack.
constexpr size_t kServiceFrame = 96;
constexpr uint32_t kServicePeriodUs = 1000000 / kServiceRate;

// Function 14h: the address of the description that follows the marker.
inline intptr_t describe_from_file(const pc::NativeCall& call) {
    return call.data_size >= kDescriptionBytes ? reinterpret_cast<intptr_t>(call.data) : 0;
}

// Interrupts off for the rest of a routine, and the state it found back.
struct InterruptsOff {
    unsigned saved = pc::save_flags();
    InterruptsOff() { pc::disable(); }
    ~InterruptsOff() { pc::restore_flags(saved); }
};

// Each routine under its marker's name, "<driver>.<routine>", as the one
// that serves its function number.
inline void register_routine(const Card& card, const char* routine, pc::NativeRoutine fn) {
    int function = pc::kAnyFunction;
    for (const Routine& r : kRoutines)
        if (std::string(r.name) == routine) function = r.function;
    pc::native_routine((std::string(card.name) + "." + routine).c_str(), fn, function);
}

}  // namespace drivers
