// Stand-in for the machine's speed model until it lands in pc/: a CPU of
// 33 MHz, the cycles passing as machine time, then a poll point.
#include "sound/machine_pending.h"

#include "pc/machine.h"

namespace pc {
void spend_cycles(uint32_t cycles)
{
    static uint64_t rest = 0;
    rest += uint64_t(cycles) * kPitHz;
    const uint64_t clocks = rest / 33000000;
    rest %= 33000000;
    if (!in_interrupt() && backend()) set_now(now() + clocks);
    poll(Poll::Time);
}
}
