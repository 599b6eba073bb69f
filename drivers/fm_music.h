// The FM drivers' synthesiser: MIDI messages played on the FM chip's
// two-operator voices through its ports, nine voices on an OPL2 (one
// register set) and eighteen on an OPL3 (both sets), the instruments from
// the bank the driver took in, the drums of channel 10 as voices with
// their own pitch.
#pragma once

#include <cstdint>

#include "drivers/fm_bank.h"
#include "drivers/midi_file.h"

namespace drivers {

struct FmPorts {
    uint16_t address[2];  // of register set 0 and 1; address port 0 reads the status
    uint16_t data[2];
    int sets;  // 1: OPL2 (9 voices), 2: OPL3 (18 voices)
};

class FmMusic : public MidiSink {
public:
    static constexpr int kMaxVoices = 18;

    void use_ports(const FmPorts& ports) { ports_ = ports; }
    // The timer test: a chip answers when its timer 1 runs out as it
    // should, and, for an OPL3, reads 0 in the status bits where an OPL2
    // reads 06h.
    bool detect();
    // Every register cleared, the chip in the mode the driver plays in,
    // every voice silent, the channels as at a MIDI reset.
    void reset_chip();
    // The bank's instruments, copied: the bank's bytes go away after this.
    bool take_bank(const uint8_t* bytes, size_t size);
    void all_notes_off();

    void message(uint8_t status, uint8_t data1, uint8_t data2) override;
    void restart() override { all_notes_off(); }

    int voices() const { return ports_.sets * 9; }

private:
    struct Voice {
        int channel = -1, key = -1;
        bool on = false;
        const FmPatch* patch = nullptr;  // what its operators hold
        int velocity = 0;
        int pitch_key = 0;  // the key its frequency is for (a drum's own)
        uint32_t age = 0;
    };
    struct Channel {
        int program = 0, volume = 100, expression = 127, bend = 8192;
    };
    void write(int set, uint8_t reg, uint8_t value);
    void write_voice(int v, uint8_t base, uint8_t value);  // A0h, B0h, C0h
    void write_operator(int v, bool carrier, uint8_t base, uint8_t value);
    void note_on(int channel, int key, int velocity);
    void note_off(int channel, int key);
    void key_off(int v);
    void set_patch(int v, const FmPatch* patch);
    void set_level(int v);
    void set_frequency(int v, bool key_on);
    int pick_voice(const FmPatch* patch);

    FmPorts ports_{{0x388, 0x38A}, {0x389, 0x38B}, 1};
    FmBank bank_;
    bool have_bank_ = false;
    Voice voice_[kMaxVoices];
    Channel channel_[16];
    uint32_t clock_ = 0;  // counts note-ons, for the voices' ages
};

}  // namespace drivers
