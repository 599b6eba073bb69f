// The processor as a fixed speed model: cycles the program says it spent
// become machine time at kCpuHz, with the fraction of a clock carried over so
// that many small spends add up to exactly what one large one would.
#include "machine.h"
#include "pc.h"

namespace pc {

namespace {
uint64_t g_part = 0;  // spent cycles times kPitHz not yet a whole clock
}  // namespace

void spend_cycles(uint32_t cycles) {
    if (in_interrupt()) return;  // a handler runs at its interrupt's moment
    g_part += uint64_t(cycles) * kPitHz;
    const uint64_t clocks = g_part / kCpuHz;
    g_part %= kCpuHz;
    if (backend())
        backend()->pass(clocks);
    else
        set_now(now() + clocks);
    run_due_interrupts();
}

}  // namespace pc
