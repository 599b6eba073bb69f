// The MPU-401 MIDI interface at 330h (data) and 331h (status and command),
// as a program in UART mode uses it:
//   331h read: bit 6 is 0 while the interface takes a byte (it always
//     does here), bit 7 is 0 while a byte waits to be read at 330h;
//   331h write: a command. FFh resets: the interface is back in its
//     intelligent mode and answers with the acknowledgement FEh, except
//     when it was in UART mode, which a reset leaves without one. 3Fh puts
//     it into UART mode (acknowledged). Any other command is acknowledged
//     and has no further effect here, since no program uses that mode;
//   330h write: in UART mode a MIDI byte for the synthesiser on the MIDI
//     out line (midi_synth.h); otherwise ignored;
//   330h read: the waiting byte (an acknowledgement), FEh's queue emptied
//     one at a time.
#include <deque>

#include "machine.h"
#include "midi_synth.h"

namespace pc {
namespace {

constexpr uint16_t kData = 0x330, kStatus = 0x331;
constexpr uint8_t kNoData = 0x80;  // status bit 7: nothing to read
constexpr uint8_t kAck = 0xFE;
constexpr uint8_t kReset = 0xFF, kUart = 0x3F;
constexpr size_t kQueueMax = 16;

bool g_uart = false;
std::deque<uint8_t> g_in;  // bytes for the program to read

void answer(uint8_t b) {
    if (g_in.size() < kQueueMax) g_in.push_back(b);
}

uint8_t port_read(uint16_t port) {
    if (port == kStatus) return uint8_t(0x3F | (g_in.empty() ? kNoData : 0));
    if (g_in.empty()) return 0xFF;
    const uint8_t b = g_in.front();
    g_in.pop_front();
    return b;
}

void port_write(uint16_t port, uint8_t v) {
    if (port == kData) {
        if (g_uart) midi_synth_byte(v, now());
        return;
    }
    if (v == kReset) {
        const bool was_uart = g_uart;
        g_uart = false;
        g_in.clear();
        if (!was_uart) answer(kAck);
        return;
    }
    if (g_uart) return;  // UART mode knows no other command
    if (v == kUart) {
        g_uart = true;
        midi_synth_open();
    }
    answer(kAck);
}

}  // namespace

void mpu401_init() {
    g_uart = false;
    g_in.clear();
    midi_synth_reset();
    register_ports(kData, kStatus, port_read, port_write);
}

}  // namespace pc
