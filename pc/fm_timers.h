// The FM chip's two timers and its status register, as logic: what a
// detection routine reads. Times are machine times in PIT clocks, given by
// the caller; the chip's own clock (14.318 MHz / 288 a sample, exactly 24
// PIT clocks) makes a step of timer 1 four samples (80.5 us, 96 clocks) and
// a step of timer 2 sixteen (322 us, 384 clocks).
#pragma once

#include <cstdint>

namespace pc {

class FmTimers {
public:
    static constexpr uint64_t kStep1 = 96, kStep2 = 384;
    // Status bits: 80h an unmasked timer has run out (the IRQ line), 40h
    // timer 1 has run out, 20h timer 2. The OPL3 reads 0 in the low bits,
    // where the OPL2 reads 06h.
    static constexpr uint8_t kIrq = 0x80, kTimer1 = 0x40, kTimer2 = 0x20;

    // Registers 02h (timer 1's preset), 03h (timer 2's) and 04h (control:
    // 80h resets the flags and ignores the other bits; 40h and 20h mask
    // timer 1 and 2, so that they raise no flag; 01h and 02h start timer 1
    // and 2, loading the preset; a clear start bit stops the timer).
    void write(uint8_t reg, uint8_t value, uint64_t at);
    uint8_t status(uint64_t at);

private:
    struct Timer {
        uint8_t preset = 0;
        bool running = false, masked = false, flag = false;
        uint64_t next = 0;  // its next run-out while running
        uint64_t step = 0;
        uint64_t period() const { return (256 - uint64_t(preset)) * step; }
    };
    void advance(Timer& t, uint64_t at);
    Timer t1_{0, false, false, false, 0, kStep1};
    Timer t2_{0, false, false, false, 0, kStep2};
};

}  // namespace pc
