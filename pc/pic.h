// The interrupt controller (ports 20h and 21h) and the vector table of
// native handlers. Only IRQ0, the timer, is wired; it runs at poll points,
// once for every interrupt that fell due while it could be taken, and once
// for all that fell while it could not (machine.h: run_due_interrupts).
#pragma once

#include <cstdint>

namespace pc {

constexpr uint8_t kTimerVector = 0x08;  // IRQ0

// A timer interrupt was taken and no end-of-interrupt has been written to
// port 20h since: no further one runs until it is.
bool pic_timer_in_service();

}  // namespace pc
