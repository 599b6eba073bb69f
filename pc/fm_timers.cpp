// The FM chip's timers: each counts up from its preset once a step and runs
// out when it passes 255, sets its flag unless masked, and starts again
// from the preset.
#include "fm_timers.h"

#include <initializer_list>

namespace pc {

void FmTimers::advance(Timer& t, uint64_t at) {
    if (!t.running || at < t.next) return;
    const uint64_t p = t.period();
    t.next += ((at - t.next) / p + 1) * p;
    if (!t.masked) t.flag = true;
}

void FmTimers::write(uint8_t reg, uint8_t value, uint64_t at) {
    advance(t1_, at);
    advance(t2_, at);
    switch (reg) {
    case 0x02: t1_.preset = value; break;  // taken at the next start or run-out
    case 0x03: t2_.preset = value; break;
    case 0x04:
        if (value & 0x80) {
            t1_.flag = t2_.flag = false;
            break;
        }
        t1_.masked = value & 0x40;
        t2_.masked = value & 0x20;
        for (Timer* t : {&t1_, &t2_}) {
            const bool start = value & (t == &t1_ ? 0x01 : 0x02);
            if (start && !t->running) t->next = at + t->period();
            t->running = start;
        }
        break;
    default: break;
    }
}

uint8_t FmTimers::status(uint64_t at) {
    advance(t1_, at);
    advance(t2_, at);
    uint8_t s = 0;
    if (t1_.flag) s |= kTimer1;
    if (t2_.flag) s |= kTimer2;
    if (s) s |= kIrq;
    return s;
}

}  // namespace pc
