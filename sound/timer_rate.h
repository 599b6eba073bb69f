// Timer channel 0 as this program sets it. The timer multiplexer and the
// digitized-sound driver both program it; whichever takes the timer
// interrupt over keeps the count it found, calls the handler it found at
// that rate, and gives the count back when it lets go.
#pragma once

#include <cstdint>

// The count channel 0 was last given (0: 65,536, the standard rate).
extern uint16_t channel0_count;
// Whether its last control word had it take the low byte alone.
extern bool channel0_low_byte_only;

// A control word for channel 0 and its count: low then high byte (36h) or
// the low byte alone (16h).
void program_channel0(uint8_t control, uint16_t count);

// Timer clocks between interrupts for a count.
inline uint32_t channel0_clocks(uint16_t count)
{
    return count == 0 ? 65536u : count;
}
