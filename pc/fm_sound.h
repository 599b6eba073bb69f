// The FM chip's sound: its register writes, each with the machine time it
// was made, replayed into an accurate emulation of the chip's synthesis
// (the Nuked OPL3 core of libadplug; nothing of that library's players) at
// the chip's own sample rate and resampled into the machine's output.
#pragma once

#include <cstdint>

namespace pc {

// The chip as at power-on, silent and not part of the output.
void fm_sound_reset();
// A write to one of the chip's 512 registers (100h and up: the OPL3's
// second register set). The chip joins the output with its first key-on.
void fm_sound_write(uint16_t reg, uint8_t value, uint64_t at);

}  // namespace pc
