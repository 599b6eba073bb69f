// What the sound devices' renderers share: a level signal that holds between
// changes, averaged over each output sample (a box filter), and the analogue
// filters after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace pc {

// A signal that holds its level between changes at machine times (PIT
// clocks), the way a speaker line or a DAC does.
class LevelSignal {
public:
    explicit LevelSignal(float level = 0) : level_(level) {}
    // From `at` on (not before any change already given) the level is `level`.
    void set(uint64_t at, float level);
    // The mean level over [from, until), from <= until; changes before
    // `until` are used up, so successive calls go forward in time.
    float average(uint64_t from, uint64_t until);
    // Averages over each of `frames` output samples starting with sample
    // `first`, the signal read `delay` clocks late; into out[].
    void render(float* out, size_t frames, uint64_t first, uint64_t delay = 0);
    float level() const { return level_; }

private:
    struct Change {
        uint64_t at;
        float level;
    };
    std::deque<Change> changes_;
    float level_;  // in force before the first change
};

// A two-pole low-pass (Butterworth) at the output rate.
class LowPass {
public:
    explicit LowPass(double cutoff_hz);
    float run(float x);

private:
    float b0_, b1_, b2_, a1_, a2_;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// The coupling capacitor in front of a speaker: a one-pole high-pass at
// about 20 Hz, so a level held still fades to silence.
class DcBlock {
public:
    float run(float x);

private:
    float x1_ = 0, y1_ = 0;
};

}  // namespace pc
