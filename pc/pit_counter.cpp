// One 8253/8254 counter. Everything is computed from the moment the current
// run began, so reads and output edges follow machine time exactly, with no
// per-clock stepping. Counts are binary: BCD counting is not modelled.
#include "pit_counter.h"

namespace pc {
namespace {

// Modes 2 and 3 cannot divide by 1: the chip needs a count of at least 2.
uint32_t periodic(uint32_t n) { return n < 2 ? 2 : n; }
// Mode 3 keeps its output high for the first half; an odd count stays high
// one clock longer than it stays low.
uint32_t high_half(uint32_t n) { return (n + 1) / 2; }

}  // namespace

void PitCounter::reset(uint8_t mode, uint32_t count, bool gate, uint64_t t) {
    mode_ = mode > 5 ? uint8_t(mode - 4) : mode;
    access_ = 3;
    gate_ = gate;
    write_high_ = read_high_ = latched_ = pending_ = false;
    n_ = count ? count : 65536;
    if (mode_ == 2 || mode_ == 3) n_ = periodic(n_);
    written_ = n_;
    start_ = int64_t(t);
    frozen_ = 0;
    if (mode_ == 1 || mode_ == 5)
        state_ = State::Armed;
    else
        state_ = gate ? State::Running : State::Paused;
}

PitCounter::Run PitCounter::run_at(uint64_t t) const {
    if (pending_ && t >= pending_at_) return {pending_n_, pending_start_};
    return {n_, start_};
}

void PitCounter::settle(uint64_t t) {
    if (pending_ && t >= pending_at_) {
        n_ = pending_n_;
        start_ = pending_start_;
        pending_ = false;
    }
}

uint64_t PitCounter::elapsed(Run r, uint64_t t) const {
    if (state_ == State::Paused) return frozen_;
    const int64_t d = int64_t(t) - r.start;
    return d > 0 ? uint64_t(d) : 0;
}

bool PitCounter::out_of(Run r, uint64_t t) const {
    switch (state_) {
    case State::Waiting: return mode_ != 0;  // a control word sets mode 0 low, the others high
    case State::Armed: return true;
    case State::Paused:
        if (mode_ == 2 || mode_ == 3) return true;  // gate low forces the output high
        break;
    case State::Running: break;
    }
    const uint64_t e = elapsed(r, t);
    switch (mode_) {
    case 0:  // high at terminal count, and stays high
    case 1:  // low from the trigger until terminal count
        return e >= r.n;
    case 2: return e % r.n != r.n - 1;  // low for the one clock at count 1
    case 3: return e % r.n < high_half(r.n);
    default: return e != r.n;  // modes 4 and 5: a one-clock low strobe
    }
}

uint16_t PitCounter::count_of(Run r, uint64_t t) const {
    if (state_ == State::Waiting || state_ == State::Armed) return uint16_t(r.n);
    const uint64_t e = elapsed(r, t);
    switch (mode_) {
    case 2: return uint16_t(r.n - e % r.n);  // n down to 1, then reload
    case 3: {
        // Counts down by two through each half.
        const uint64_t p = e % r.n, h = high_half(r.n);
        const uint64_t q = p < h ? p : p - h;
        return uint16_t((r.n & ~1u) - 2 * q);
    }
    default: return uint16_t(r.n - uint32_t(e));  // wraps on past terminal count
    }
}

uint64_t PitCounter::rise_of(Run r, uint64_t after) const {
    if (state_ != State::Running) return kNever;
    const int64_t a = int64_t(after);
    if (mode_ == 2 || mode_ == 3) {
        // Both periodic modes rise once a period, at the reload.
        const int64_t k = a >= r.start ? (a - r.start) / r.n + 1 : 1;
        return uint64_t(r.start + k * int64_t(r.n));
    }
    const int64_t t = r.start + int64_t(r.n) + (mode_ >= 4 ? 1 : 0);
    return t > a ? uint64_t(t) : kNever;
}

uint64_t PitCounter::change_of(Run r, uint64_t after) const {
    if (state_ != State::Running) return kNever;
    const int64_t a = int64_t(after), n = r.n;
    // Output changes at these offsets into each period (modes 2 and 3) or
    // into the one run (the others).
    int64_t offs[2];
    int count = 2;
    bool repeats = true;
    switch (mode_) {
    case 2: offs[0] = n - 1, offs[1] = n; break;
    case 3: offs[0] = high_half(r.n), offs[1] = n; break;
    case 0:
    case 1: offs[0] = n, count = 1, repeats = false; break;
    default: offs[0] = n, offs[1] = n + 1, repeats = false; break;
    }
    const int64_t k0 = repeats && a >= r.start ? (a - r.start) / n : 0;
    for (int64_t k = k0; k <= k0 + (repeats ? 1 : 0); ++k) {
        for (int i = 0; i < count; ++i) {
            const int64_t t = r.start + k * n + offs[i];
            if (t > a) return uint64_t(t);
        }
    }
    return kNever;
}

uint32_t PitCounter::reload(uint64_t t) const {
    return state_ == State::Waiting ? written_ : run_at(t).n;
}

uint16_t PitCounter::count(uint64_t t) const { return count_of(run_at(t), t); }

bool PitCounter::out(uint64_t t) const { return out_of(run_at(t), t); }

uint64_t PitCounter::next_rise(uint64_t after) const {
    if (!pending_) return rise_of({n_, start_}, after);
    const uint64_t old = rise_of({n_, start_}, after);
    if (old <= pending_at_) return old;
    return rise_of({pending_n_, pending_start_}, after > pending_at_ ? after : pending_at_);
}

uint64_t PitCounter::next_change(uint64_t after) const {
    if (!pending_) return change_of({n_, start_}, after);
    const uint64_t old = change_of({n_, start_}, after);
    if (old <= pending_at_) return old;
    return change_of({pending_n_, pending_start_}, after > pending_at_ ? after : pending_at_);
}

void PitCounter::control(uint8_t access, uint8_t mode, uint64_t t) {
    settle(t);
    access_ = access;
    mode_ = mode > 5 ? uint8_t(mode - 4) : mode;
    write_high_ = read_high_ = latched_ = pending_ = false;
    state_ = State::Waiting;
}

void PitCounter::latch(uint64_t t) {
    // A second latch command before the first value was read is ignored.
    if (latched_) return;
    latch_ = count(t);
    latched_ = true;
}

uint8_t PitCounter::read(uint64_t t) {
    const uint16_t v = latched_ ? latch_ : count(t);
    switch (access_) {
    case 1: latched_ = false; return uint8_t(v);
    case 2: latched_ = false; return uint8_t(v >> 8);
    default:
        if (!read_high_) {
            read_high_ = true;
            return uint8_t(v);
        }
        read_high_ = latched_ = false;
        return uint8_t(v >> 8);
    }
}

void PitCounter::write(uint8_t value, uint64_t t) {
    switch (access_) {
    case 1: load(value, t); break;
    case 2: load(uint32_t(value) << 8, t); break;
    default:
        if (!write_high_) {
            low_byte_ = value;
            write_high_ = true;
            return;
        }
        write_high_ = false;
        load(low_byte_ | uint32_t(value) << 8, t);
        break;
    }
}

void PitCounter::load(uint32_t n, uint64_t t) {
    settle(t);
    if (n == 0) n = 65536;  // a count of 0 divides by 65536
    if (mode_ == 2 || mode_ == 3) n = periodic(n);
    written_ = n;
    switch (state_) {
    case State::Waiting:
        n_ = n;
        start_ = int64_t(t);
        frozen_ = 0;
        if (mode_ == 1 || mode_ == 5)
            state_ = State::Armed;  // the gate's next rising edge starts it
        else
            state_ = gate_ ? State::Running : State::Paused;
        return;
    case State::Armed: n_ = n; return;
    case State::Paused:
    case State::Running: break;
    }
    switch (mode_) {
    case 0:
    case 4:
        // A new count restarts these modes at once.
        n_ = n;
        start_ = int64_t(t);
        frozen_ = 0;
        return;
    case 1:
    case 5: return;  // used from the next trigger
    default: break;
    }
    if (state_ == State::Paused) {
        n_ = n;  // the gate's rising edge reloads it
        return;
    }
    const uint64_t e = elapsed({n_, start_}, t);
    const uint64_t p = e % n_;
    if (mode_ == 2) {
        // Mode 2 takes a new count at the end of the current period.
        pending_at_ = uint64_t(start_ + int64_t(e - p + n_));
        pending_start_ = int64_t(pending_at_);
    } else if (p < high_half(n_)) {
        // Mode 3 takes it at the end of the current half: from the middle
        // of the period on, the new count's low half runs.
        pending_at_ = uint64_t(start_ + int64_t(e - p + high_half(n_)));
        pending_start_ = int64_t(pending_at_) - int64_t(high_half(n));
    } else {
        pending_at_ = uint64_t(start_ + int64_t(e - p + n_));
        pending_start_ = int64_t(pending_at_);
    }
    pending_n_ = n;
    pending_ = true;
}

void PitCounter::set_gate(bool level, uint64_t t) {
    settle(t);
    if (level == gate_) return;
    gate_ = level;
    if (state_ == State::Waiting) return;
    switch (mode_) {
    case 0:
    case 4:
        // The gate holds these modes' count while low.
        if (!level && state_ == State::Running) {
            frozen_ = elapsed({n_, start_}, t);
            state_ = State::Paused;
        } else if (level && state_ == State::Paused) {
            start_ = int64_t(t) - int64_t(frozen_);
            state_ = State::Running;
        }
        return;
    case 1:
    case 5:
        // A rising edge (re)triggers the one-shot with the last count written.
        if (level) {
            n_ = written_;
            start_ = int64_t(t);
            state_ = State::Running;
        }
        return;
    default:
        // Modes 2 and 3 stop with the output high while the gate is low and
        // start a fresh period on its rising edge.
        if (!level && state_ == State::Running) {
            frozen_ = elapsed({n_, start_}, t);
            pending_ = false;
            state_ = State::Paused;
        } else if (level && state_ == State::Paused) {
            n_ = written_;
            start_ = int64_t(t);
            state_ = State::Running;
        }
        return;
    }
}

}  // namespace pc
