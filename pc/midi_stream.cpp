#include "midi_stream.h"

namespace pc {

int MidiStream::data_bytes(uint8_t status) {
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0: return 1;  // program change, channel pressure
    case 0xF0:
        switch (status) {
        case 0xF1:
        case 0xF3: return 1;  // time code quarter frame, song select
        case 0xF2: return 2;  // song position
        default: return 0;
        }
    default: return 2;
    }
}

bool MidiStream::feed(uint8_t b, MidiMessage& out) {
    if (b >= 0xF8) {  // real time: a message of its own, running status kept
        out = MidiMessage{b};
        return true;
    }
    if (b & 0x80) {
        const bool sysex_done = in_sysex_;
        in_sysex_ = false;
        have_ = 0;
        if (b == 0xF0) {
            in_sysex_ = true;
            sysex_.clear();
            running_ = 0;
        } else if (b >= 0xF0) {
            // System common cancels running status; one with data waits
            // for it once.
            running_ = data_bytes(b) ? b : 0;
            if (!running_ && b != 0xF7 && !sysex_done) {
                out = MidiMessage{b};
                return true;
            }
        } else {
            running_ = b;
        }
        if (sysex_done) {
            out = MidiMessage{0xF0};
            out.sysex = &sysex_;
            return true;
        }
        return false;
    }
    if (in_sysex_) {
        if (sysex_.size() < kSysexMax) sysex_.push_back(b);
        return false;
    }
    if (running_ == 0) return false;  // a data byte with no status
    data_[have_++] = b;
    const int n = data_bytes(running_);
    if (have_ < n) return false;
    have_ = 0;
    out = MidiMessage{running_, data_[0], uint8_t(n == 2 ? data_[1] : 0)};
    if (running_ >= 0xF0) running_ = 0;
    return true;
}

}  // namespace pc
