#include "sound_source_fifo.h"

#include "machine.h"

namespace pc {

namespace {
// Changes nobody takes (no renderer) are kept up to this many.
constexpr size_t kChangesMax = 1 << 16;
}  // namespace

void SoundSourceFifo::reset(uint64_t t) {
    bytes_.clear();
    changes_.clear();
    origin_ = t;
    next_ = 1;
}

// Tick k of the drain clock, in timer clocks from its start.
uint64_t SoundSourceFifo::tick_time(uint64_t k) const { return origin_ + k * kPitHz / kRateHz; }

void SoundSourceFifo::settle(uint64_t t) {
    while (tick_time(next_) <= t) {
        if (bytes_.empty()) {
            // Nothing to take: skip to the first tick after t.
            const uint64_t k = (t - origin_) * kRateHz / kPitHz + 1;
            if (k > next_) next_ = k;
            while (tick_time(next_) <= t) ++next_;
            return;
        }
        changes_.push_back({tick_time(next_), bytes_.front()});
        if (changes_.size() > kChangesMax) changes_.pop_front();
        bytes_.pop_front();
        ++next_;
    }
}

bool SoundSourceFifo::push(uint8_t byte, uint64_t t) {
    settle(t);
    if (bytes_.size() >= kSize) return false;
    bytes_.push_back(byte);
    return true;
}

size_t SoundSourceFifo::count(uint64_t t) {
    settle(t);
    return bytes_.size();
}

ReusedQueue<SoundSourceFifo::Change>& SoundSourceFifo::changes(uint64_t t) {
    settle(t);
    return changes_;
}

}  // namespace pc
