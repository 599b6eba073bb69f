// The Roland driver: an MPU-401 at port (data) and port + 1 (status and
// command), put into UART mode, the song's MIDI bytes sent to the sound
// module on its MIDI out. No instrument bank: the module has its own.
#include "drivers/driver_routines.h"
#include "drivers/midi_file.h"

namespace drivers {
namespace {

constexpr uint8_t kReady = 0x40;    // status bit 6: 0 while it takes a byte
constexpr uint8_t kNoData = 0x80;   // status bit 7: 0 while a byte waits
constexpr uint8_t kReset = 0xFF, kUartMode = 0x3F, kAck = 0xFE;
// How long it is given to answer: about 20 ms of status reads.
constexpr int kPatience = 2000;
constexpr uint32_t kBetweenReads = pc::kCpuHz / 100000;  // 10 us

class MpuMusic : public MidiSink {
public:
    void use_port(uint16_t port) { port_ = port; }

    // A reset answered by the acknowledgement; when it was in UART mode the
    // first reset goes unanswered, so a second is sent.
    bool reset() { return command(kReset) || command(kReset); }
    bool uart_mode() { return command(kUartMode); }

    void send(uint8_t b) {
        for (int i = 0; i < kPatience && (pc::inp(uint16_t(port_ + 1)) & kReady); ++i) pc::spend_cycles(kBetweenReads);
        pc::outp(port_, b);
    }
    void message(uint8_t status, uint8_t d1, uint8_t d2) override {
        send(status);
        send(d1);
        if ((status & 0xE0) != 0xC0) send(d2);
    }
    void sysex(bool after_f0, const uint8_t* bytes, size_t count) override {
        if (after_f0) send(0xF0);
        for (size_t i = 0; i < count; ++i) send(bytes[i]);
    }
    void restart() override { all_notes_off(); }
    void all_notes_off() {
        for (uint8_t ch = 0; ch < 16; ++ch) message(uint8_t(0xB0 | ch), 123, 0);
    }

private:
    bool command(uint8_t c) {
        const uint16_t status = uint16_t(port_ + 1);
        for (int i = 0; i < kPatience && (pc::inp(status) & kReady); ++i) pc::spend_cycles(kBetweenReads);
        pc::outp(status, c);
        for (int i = 0; i < kPatience; ++i) {
            if (!(pc::inp(status) & kNoData) && pc::inp(port_) == kAck) return true;
            pc::spend_cycles(kBetweenReads);
        }
        return false;
    }
    uint16_t port_ = 0x330;
};

struct Driver {
    MpuMusic mpu;
    MidiSong song;
    bool playing = false;
};
Driver g_driver;

intptr_t detect(const pc::NativeCall& call) {
    g_driver.mpu.use_port(uint16_t(call.arg(1)));
    return g_driver.mpu.reset() ? 1 : 0;
}

intptr_t init(const pc::NativeCall& call) {
    InterruptsOff off;
    g_driver.mpu.use_port(uint16_t(call.arg(1)));
    g_driver.playing = false;
    g_driver.song.unload();
    if (!g_driver.mpu.reset() || !g_driver.mpu.uart_mode()) return 0;
    for (uint8_t ch = 0; ch < 16; ++ch) g_driver.mpu.message(uint8_t(0xB0 | ch), 121, 0);  // controllers reset
    g_driver.mpu.all_notes_off();
    return 1;
}

intptr_t shutdown(const pc::NativeCall&) {
    InterruptsOff off;
    g_driver.playing = false;
    g_driver.song.unload();
    g_driver.mpu.all_notes_off();
    g_driver.mpu.reset();  // out of UART mode
    return 0;
}

intptr_t service(const pc::NativeCall&) {
    pc::StackFrame frame(kServiceFrame);
    if (g_driver.playing) g_driver.song.advance(kServicePeriodUs, g_driver.mpu);
    return 0;
}

intptr_t install_music(const pc::NativeCall& call) {
    InterruptsOff off;
    g_driver.playing = false;
    g_driver.mpu.all_notes_off();
    return g_driver.song.load(reinterpret_cast<const uint8_t*>(call.arg(1)), size_t(call.arg(2))) ? 1 : 0;
}

intptr_t install_bank(const pc::NativeCall&) { return 0; }

intptr_t start(const pc::NativeCall&) {
    InterruptsOff off;
    g_driver.mpu.all_notes_off();
    if (!g_driver.song.loaded()) return 0;
    g_driver.song.rewind();
    g_driver.playing = true;
    return 1;
}

intptr_t stop(const pc::NativeCall&) {
    InterruptsOff off;
    g_driver.playing = false;
    g_driver.mpu.all_notes_off();
    return 0;
}

bool register_card() {
    const Card& card = kCards[3];
    register_routine(card, "describe", describe_from_file);
    register_routine(card, "detect", detect);
    register_routine(card, "init", init);
    register_routine(card, "shutdown", shutdown);
    register_routine(card, "service", service);
    register_routine(card, "install_music", install_music);
    register_routine(card, "install_bank", install_bank);
    register_routine(card, "start", start);
    register_routine(card, "stop", stop);
    return true;
}

[[maybe_unused]] const bool registered = register_card();

}  // namespace
}  // namespace drivers
