// The four FM drivers: Sound Blaster (its FM chip at port + 8), Sound
// Blaster Pro (an OPL3 at port to port + 3), Pro Audio Spectrum (an OPL3 at
// port to port + 3, normally 388h) and Adlib (an OPL2 at port and port + 1).
// Each is one set of routines on one FmMusic and one MidiSong.
#include "drivers/driver_routines.h"
#include "drivers/fm_music.h"
#include "drivers/midi_file.h"

namespace drivers {
namespace {

enum FmCard { kSoundBlaster, kSoundBlasterPro, kProAudioSpectrum, kAdlib };
// Indexed by FmCard: kCards[3] is the MPU-401 driver, so kAdlib, which is 3, has to map to 4.
constexpr int kCardOfCode[] = {0, 1, 2, 4};  // their places in kCards

// Port 220h gives address 228h and data 229h on a Sound Blaster; 388h in the default case gives
// 388h/389h for set 0 and 38Ah/38Bh for set 1.
FmPorts ports_at(FmCard card, uint16_t p) {
    switch (card) {
    case kSoundBlaster: return {{uint16_t(p + 8), uint16_t(p + 8)}, {uint16_t(p + 9), uint16_t(p + 9)}, 1};
    case kAdlib: return {{p, p}, {uint16_t(p + 1), uint16_t(p + 1)}, 1};
    default: return {{p, uint16_t(p + 2)}, {uint16_t(p + 1), uint16_t(p + 3)}, 2};
    }
}

struct Driver {
    FmMusic fm;
    MidiSong song;
    bool playing = false;
};

// Each card type gets its own static Driver, which keeps ports, voices and song from one routine
// call to the next.
template <FmCard C>
Driver& driver() {
    static Driver d;
    return d;
}

uint16_t port_arg(const pc::NativeCall& call) { return uint16_t(call.arg(1)); }

template <FmCard C>
intptr_t detect(const pc::NativeCall& call) {
    Driver& d = driver<C>();
    d.fm.use_ports(ports_at(C, port_arg(call)));
    return d.fm.detect() ? 1 : 0;
}

template <FmCard C>
intptr_t init(const pc::NativeCall& call) {
    Driver& d = driver<C>();
    InterruptsOff off;
    // The ports come first, because reset_chip writes through them.
    d.fm.use_ports(ports_at(C, port_arg(call)));
    d.fm.reset_chip();
    d.song.unload();
    d.playing = false;
    return 1;
}

template <FmCard C>
intptr_t shutdown(const pc::NativeCall&) {
    Driver& d = driver<C>();
    InterruptsOff off;
    d.playing = false;
    d.song.unload();
    d.fm.reset_chip();
    return 0;
}

// Each call moves the song on by a fixed 1000000 / 120 = 8333 us, so tempo depends on being called
// 120 times a second.
template <FmCard C>
intptr_t service(const pc::NativeCall&) {
    pc::StackFrame frame(kServiceFrame);
    Driver& d = driver<C>();
    if (d.playing) d.song.advance(kServicePeriodUs, d.fm);
    return 0;
}

// The old song is stopped and silenced before its data is replaced. Even a successful load leaves
// the driver stopped until start is called.
template <FmCard C>
intptr_t install_music(const pc::NativeCall& call) {
    Driver& d = driver<C>();
    InterruptsOff off;
    d.playing = false;
    d.fm.all_notes_off();
    return d.song.load(reinterpret_cast<const uint8_t*>(call.arg(1)), size_t(call.arg(2))) ? 1 : 0;
}

template <FmCard C>
intptr_t install_bank(const pc::NativeCall& call) {
    Driver& d = driver<C>();
    InterruptsOff off;
    // Must precede take_bank: key-off still reads the transposition through the voice's patch
    // pointer, which may point into the bank about to be overwritten. The playing flag stays as it
    // was, so a running song goes on with the new sounds.
    d.fm.all_notes_off();
    return d.fm.take_bank(reinterpret_cast<const uint8_t*>(call.arg(1)), size_t(call.arg(2))) ? 1 : 0;
}

template <FmCard C>
intptr_t start(const pc::NativeCall&) {
    Driver& d = driver<C>();
    InterruptsOff off;
    d.fm.all_notes_off();
    if (!d.song.loaded()) return 0;
    // A start during play therefore begins the song again from the top.
    d.song.rewind();
    d.playing = true;
    return 1;
}

template <FmCard C>
intptr_t stop(const pc::NativeCall&) {
    Driver& d = driver<C>();
    InterruptsOff off;
    d.playing = false;
    d.fm.all_notes_off();
    return 0;
}

template <FmCard C>
bool register_card() {
    const Card& card = kCards[kCardOfCode[C]];
    register_routine(card, "describe", describe_from_file);
    register_routine(card, "detect", detect<C>);
    register_routine(card, "init", init<C>);
    register_routine(card, "shutdown", shutdown<C>);
    register_routine(card, "service", service<C>);
    register_routine(card, "install_music", install_music<C>);
    register_routine(card, "install_bank", install_bank<C>);
    register_routine(card, "start", start<C>);
    register_routine(card, "stop", stop<C>);
    return true;
}

// Runs during static initialisation. register_card returns true so that the && chain goes on to
// the next card.
[[maybe_unused]] const bool registered = register_card<kSoundBlaster>() && register_card<kSoundBlasterPro>() &&
                        register_card<kProAudioSpectrum>() && register_card<kAdlib>();

}  // namespace
}  // namespace drivers
