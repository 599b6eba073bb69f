// The bytes on a MIDI line as the receiving module reads them: running
// status, real-time bytes (F8h-FFh) that may fall between any two bytes of
// a message, system-exclusive messages from F0h to F7h (or to the next
// status byte), and data bytes with no status before them, dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

struct MidiMessage {
    uint8_t status = 0;  // 80h-EFh a channel message, F0h system exclusive, F1h-FFh system
    uint8_t data1 = 0, data2 = 0;
    const std::vector<uint8_t>* sysex = nullptr;  // F0h: the bytes between F0h and F7h
};

class MidiStream {
public:
    // Feeds one byte; returns true when it completed a message, which is
    // then in `out` (its sysex bytes valid until the next call).
    bool feed(uint8_t byte, MidiMessage& out);

    static constexpr size_t kSysexMax = 256;  // longer ones are cut

private:
    static int data_bytes(uint8_t status);
    uint8_t running_ = 0;  // 0: none
    uint8_t data_[2] = {};
    int have_ = 0;
    bool in_sysex_ = false;
    std::vector<uint8_t> sysex_;
};

}  // namespace pc
