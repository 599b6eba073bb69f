// One counter of the 8253/8254 interval timer as a function of machine time:
// its mode, count register, latch, gate and output. The chip (pit.cpp) has
// three of them; this is the logic alone, with no ports and no sound.
#pragma once

#include <cstdint>

namespace pc {

class PitCounter {
public:
    static constexpr uint64_t kNever = UINT64_MAX;

    // The state the BIOS leaves a counter in: mode, count (0 = 65536) and
    // gate, counting from `t`.
    void reset(uint8_t mode, uint32_t count, bool gate, uint64_t t);

    // A control word for this counter: access 1 low byte, 2 high byte, 3 low
    // then high; mode 0-5 (6 and 7 are 2 and 3). Counting stops until a new
    // count is written.
    void control(uint8_t access, uint8_t mode, uint64_t t);
    void latch(uint64_t t);  // counter latch command
    void write(uint8_t value, uint64_t t);
    uint8_t read(uint64_t t);
    void set_gate(bool level, uint64_t t);

    // Modes 1 and 5: a count written takes effect at the next gate edge.
    bool one_shot() const { return mode_ == 1 || mode_ == 5; }
    // The count in effect (1..65536), or the one about to take effect.
    uint32_t reload(uint64_t t) const;
    // The counting element and the output at `t` (never before the last
    // change made to the counter).
    uint16_t count(uint64_t t) const;
    bool out(uint64_t t) const;
    // The first moment after `after` at which the output rises (the edge
    // that raises an interrupt request), or changes either way.
    uint64_t next_rise(uint64_t after) const;
    uint64_t next_change(uint64_t after) const;

private:
    enum class State : uint8_t {
        Waiting,  // control word written, no count yet
        Armed,    // modes 1 and 5: count loaded, waiting for a gate edge
        Running,
        Paused,   // gate low: modes 0 and 4 hold their count, 2 and 3 their output high
    };
    struct Run {
        uint32_t n;     // clocks per period (or to terminal count)
        int64_t start;  // the moment the run began
    };

    Run run_at(uint64_t t) const;
    void settle(uint64_t t);
    void load(uint32_t n, uint64_t t);
    uint64_t elapsed(Run r, uint64_t t) const;
    bool out_of(Run r, uint64_t t) const;
    uint16_t count_of(Run r, uint64_t t) const;
    uint64_t rise_of(Run r, uint64_t after) const;
    uint64_t change_of(Run r, uint64_t after) const;

    uint8_t mode_ = 3;
    uint8_t access_ = 3;
    State state_ = State::Running;
    bool gate_ = true;
    bool write_high_ = false;  // lo/hi access: the next write is the high byte
    uint8_t low_byte_ = 0;
    bool read_high_ = false;   // lo/hi access: the next read is the high byte
    bool latched_ = false;
    uint16_t latch_ = 0;
    uint32_t n_ = 65536;       // count in effect
    uint32_t written_ = 65536;  // count last written (the next trigger or reload uses it)
    int64_t start_ = 0;
    uint64_t frozen_ = 0;      // clocks counted before a pause
    bool pending_ = false;     // modes 2 and 3: a count written while counting
    uint32_t pending_n_ = 0;
    uint64_t pending_at_ = 0;  // takes effect at the end of the cycle (or half)
    int64_t pending_start_ = 0;
};

}  // namespace pc
