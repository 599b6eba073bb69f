// The interval timer (ports 40h-43h) and the speaker bits of port 61h.
// Channel 0 raises IRQ0 on every rising edge of its output; channel 2, gated
// by port 61h bit 0, drives the speaker together with port 61h bit 1.
// The programs reach it through inp/outp; this is the machine's view.
#pragma once

#include <cstdint>
#include <vector>

#include "pit_counter.h"

namespace pc {

// The first rising edge of channel 0's output after `after` (PIT clocks),
// PitCounter::kNever when none is coming.
uint64_t pit_next_irq(uint64_t after);
// Clocks between timer interrupts now: channel 0's count, 0 meaning 65536.
uint32_t pit_irq_period();

// Port 61h as last written (bit 0 timer 2 gate, bit 1 speaker data).
uint8_t ppi_port61();

// The speaker line: port 61h bit 1 AND channel 2's output.
struct SpeakerEdge {
    uint64_t at;  // PIT clocks
    bool high;
};
// The level at `from`, then every change up to and including `until`, in
// order.
std::vector<SpeakerEdge> speaker_edges(uint64_t from, uint64_t until);
// The same with the port writes that touched the line (channel 2, its
// control word, port 61h) marked, changing the level or not: the line is
// made of stretches from one write to the next, which is what a renderer
// turns into samples. The first point is the level at `from`, marked when a
// write fell on that moment.
struct SpeakerPoint {
    uint64_t at;
    bool high;
    bool write;
};
std::vector<SpeakerPoint> speaker_line(uint64_t from, uint64_t until);
// A renderer is done with everything before `before`; the history of port
// writes older than that may go.
void speaker_forget(uint64_t before);

}  // namespace pc
