#include "sound_filter.h"

#include <cmath>

#include "audio.h"

namespace pc {

namespace {
// A filter's tail fades into numbers too small for the processor to handle
// quickly; below anything audible it is silence.
float flush(float y) { return std::fabs(y) < 1e-12f ? 0.0f : y; }
}  // namespace

void LevelSignal::set(uint64_t at, float level) {
    if (!changes_.empty() && at <= changes_.back().at) {
        // Two changes at one moment (or one given late): the later one holds.
        at = changes_.back().at;
        changes_.pop_back();
    }
    changes_.push_back({at, level});
}

float LevelSignal::average(uint64_t from, uint64_t until) {
    if (until <= from) {
        while (!changes_.empty() && changes_.front().at <= from) {
            level_ = changes_.front().level;
            changes_.pop_front();
        }
        return level_;
    }
    double sum = 0;
    uint64_t t = from;
    while (!changes_.empty() && changes_.front().at < until) {
        const Change c = changes_.front();
        changes_.pop_front();
        if (c.at > t) {
            sum += double(level_) * double(c.at - t);
            t = c.at;
        }
        level_ = c.level;
    }
    sum += double(level_) * double(until - t);
    return float(sum / double(until - from));
}

void LevelSignal::render(float* out, size_t frames, uint64_t first, uint64_t delay) {
    uint64_t a = audio_sample_time(first);
    for (size_t i = 0; i < frames; ++i) {
        const uint64_t b = audio_sample_time(first + i + 1);
        out[i] = a >= delay ? average(a - delay, b - delay) : b > delay ? average(0, b - delay) : level_;
        a = b;
    }
}

LowPass::LowPass(double cutoff_hz) {
    // The bilinear transform of a Butterworth pair (Q = 1/sqrt 2).
    const double w = 2 * M_PI * cutoff_hz / kAudioRate;
    const double alpha = std::sin(w) / std::sqrt(2.0), c = std::cos(w), a0 = 1 + alpha;
    b0_ = float((1 - c) / 2 / a0);
    b1_ = float((1 - c) / a0);
    b2_ = b0_;
    a1_ = float(-2 * c / a0);
    a2_ = float((1 - alpha) / a0);
}

float LowPass::run(float x) {
    const float y = flush(b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_);
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

float DcBlock::run(float x) {
    // y[n] = x[n] - x[n-1] + R y[n-1], R = 1 - 2 pi 20 / 44,100.
    constexpr float kR = 0.99715f;
    const float y = flush(x - x1_ + kR * y1_);
    x1_ = x;
    y1_ = y;
    return y;
}

}  // namespace pc
