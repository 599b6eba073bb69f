// The Sound Source's insides as logic: a 16-byte FIFO that an 8-bit DAC
// empties at a fixed rate of its own, as a function of machine time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reused_queue.h"

namespace pc {

class SoundSourceFifo {
public:
    static constexpr size_t kSize = 16;
    static constexpr uint32_t kRateHz = 7000;  // the box's own oscillator
    static constexpr uint8_t kIdle = 0x80;     // the DAC's midpoint: silence

    // Empty, the DAC at its midpoint, the drain clock ticking from `t`.
    void reset(uint64_t t);
    // A byte enters at machine time t; a full FIFO drops it (false).
    bool push(uint8_t byte, uint64_t t);
    // Bytes waiting at t.
    size_t count(uint64_t t);
    bool full(uint64_t t) { return count(t) == kSize; }

    // The DAC's byte from each moment on, as the drain clock takes bytes
    // out; an empty FIFO leaves the DAC holding its last byte.
    struct Change {
        uint64_t at;
        uint8_t byte;
    };
    // Runs the FIFO to t and hands over every change up to t.
    ReusedQueue<Change>& changes(uint64_t t);

private:
    uint64_t tick_time(uint64_t k) const;
    void settle(uint64_t t);

    ReusedQueue<uint8_t> bytes_;
    uint64_t origin_ = 0;  // the drain clock's first tick
    uint64_t next_ = 1;    // the next tick to come
    ReusedQueue<Change> changes_;
};

}  // namespace pc
