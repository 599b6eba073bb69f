// The General MIDI sound module on the MPU-401's MIDI out: the bytes it is
// sent, each with the machine time it went out, played by FluidSynth with a
// General MIDI sound font from the host (the build installs one) into the
// machine's sound output. It stands in for the Roland module, whose own
// sounds we cannot have.
#pragma once

#include <cstdint>

namespace pc {

// Switched off, silent, not part of the output.
void midi_synth_reset();
// Powers the module up (loads its sound font) ahead of its first byte, so
// that the load does not fall in the middle of the music.
void midi_synth_open();
// A byte on the MIDI line. The module joins the output with its first
// note.
void midi_synth_byte(uint8_t byte, uint64_t at);

}  // namespace pc
