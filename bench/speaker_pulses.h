// A player on the timer interrupt, as the digitized-sound driver's best
// output does: a 440 Hz tone in pulse widths on the speaker, 18,643 a
// second, the BIOS clock kept at its rate. For the window benchmarks that
// measure the prompt while sound plays.
#pragma once

#include <cmath>
#include <cstdint>

#include "pc/pc.h"

namespace bench_window {

class SpeakerPulses {
public:
    void start() {
        bios_ = pc::getvect(0x08);
        pc::outp(0x43, 0x92);  // channel 2 in one-shot mode
        pc::disable();
        pc::setvect(0x08, isr);
        timer_rate(64);  // 1,193,182 / 64 = 18,643 Hz
        pc::enable();
    }
    void stop() {
        pc::disable();
        timer_rate(0);
        pc::setvect(0x08, bios_);
        pc::enable();
        pc::outp(0x61, 0);
    }

private:
    static void isr(pc::REGS& r) {
        pc::outp(0x42, uint8_t(32 + 20 * std::sin(2 * M_PI * 440 * n_ / 18643.0)));
        pc::outp(0x61, 3);
        pc::outp(0x61, 2);
        if (++n_ % 1024 == 0)
            bios_(r);  // the BIOS clock keeps its rate
        else
            pc::outp(0x20, 0x20);
    }
    static void timer_rate(uint16_t count) {
        pc::outp(0x43, 0x36);
        pc::outp(0x40, uint8_t(count));
        pc::outp(0x40, uint8_t(count >> 8));
    }
    static inline pc::Handler bios_ = nullptr;
    static inline uint32_t n_ = 0;
};

}  // namespace bench_window
