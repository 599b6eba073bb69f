// The BIOS: its data area, the timer tick at the end of the IRQ0 chain, the
// time-of-day service INT 1Ah, and the C library's clock built on machine time.
#pragma once

#include <cstdint>

#include "pc.h"

namespace pc {

// BIOS data area, segment 0040h.
constexpr uint16_t kBiosSeg = 0x40;
constexpr uint16_t kShiftStateOff = 0x17;  // keyboard shift flags
constexpr uint16_t kTickCountOff = 0x6C;   // dword: ticks since midnight
constexpr uint16_t kMidnightOff = 0x70;    // byte: the count passed midnight

// Ticks in a day: the BIOS rolls the count over when it reaches this.
constexpr uint32_t kTicksPerDay = 0x1800B0;

// The tick count at boot for a boot time in seconds since 1970: seconds
// since midnight x 1,193,182 / 65,536.
uint32_t ticks_at(int64_t seconds);
uint32_t bios_ticks();  // 0040:006Ch

// The BIOS handler of vector 08h: tick count + 1, midnight roll-over, EOI.
void bios_timer_tick(REGS& r);

}  // namespace pc
