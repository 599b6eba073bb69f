#include "drivers/fm_music.h"

#include <algorithm>
#include <cmath>

#include "pc/pc.h"

namespace drivers {
namespace {

// The chip wants 3.3 us after an address byte and 23 us after a data byte
// before the next write (the OPL2's figures; the OPL3 is faster).
constexpr uint32_t kAfterAddress = pc::kCpuHz / 300000;
constexpr uint32_t kAfterData = pc::kCpuHz / 43000;
constexpr uint32_t kTimerWait = pc::kCpuHz / 10000;  // 100 us: more than a step of timer 1

// The modulator's operator of each of a set's nine voices; the carrier's is
// three further on.
constexpr uint8_t kModulator[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
constexpr int kDrumChannel = 9;

// A plain organ-like tone for every program while no bank was taken in.
constexpr FmPatch kPlainPatch = {0x21, 0x21, 0x1A, 0x00, 0xF2, 0xF2, 0x24, 0x24, 0x00, 0x00, 0x06, 0};

// Attenuation in steps of the total level (0.75 dB) for a level of 0-1.
int level_steps(double level) {
    if (level <= 0) return 63;
    const double db = -20 * std::log10(level);
    return std::min(63, int(std::lround(db / 0.75)));
}

}  // namespace

void FmMusic::write(int set, uint8_t reg, uint8_t value) {
    pc::outp(ports_.address[set], reg);
    pc::spend_cycles(kAfterAddress);
    pc::outp(ports_.data[set], value);
    pc::spend_cycles(kAfterData);
}

void FmMusic::write_voice(int v, uint8_t base, uint8_t value) { write(v / 9, uint8_t(base + v % 9), value); }

void FmMusic::write_operator(int v, bool carrier, uint8_t base, uint8_t value) {
    write(v / 9, uint8_t(base + kModulator[v % 9] + (carrier ? 3 : 0)), value);
}

bool FmMusic::detect() {
    write(0, 0x04, 0x60);  // both timers masked
    write(0, 0x04, 0x80);  // their flags reset
    const uint8_t before = pc::inp(ports_.address[0]);
    write(0, 0x02, 0xFF);  // timer 1 one step from running out
    write(0, 0x04, 0x21);  // and started
    pc::spend_cycles(kTimerWait);
    const uint8_t after = pc::inp(ports_.address[0]);
    write(0, 0x04, 0x60);
    write(0, 0x04, 0x80);
    if ((before & 0xE0) != 0 || (after & 0xE0) != 0xC0) return false;
    return ports_.sets == 1 || (after & 0x06) == 0;
}

void FmMusic::reset_chip() {
    if (ports_.sets == 2) {
        write(1, 0x05, 0x01);  // OPL3 mode: both sets, all eight waveforms
        write(1, 0x04, 0x00);  // two operators a voice
    }
    for (int set = 0; set < ports_.sets; ++set) {
        for (int reg = 0x20; reg <= 0xF5; ++reg) write(set, uint8_t(reg), reg >= 0x40 && reg < 0x60 ? 0x3F : 0);
        write(set, 0x08, 0x00);
    }
    write(0, 0x01, ports_.sets == 2 ? 0x00 : 0x20);  // the OPL2's waveform select on
    write(0, 0xBD, 0x00);                            // melodic mode
    for (Voice& v : voice_) v = Voice{};
    for (Channel& c : channel_) c = Channel{};
}

bool FmMusic::take_bank(const uint8_t* bytes, size_t size) {
    have_bank_ = read_fm_bank(bytes, size, bank_);
    for (Voice& v : voice_) v.patch = nullptr;  // the operators are written again
    return have_bank_;
}

void FmMusic::key_off(int v) {
    Voice& voice = voice_[v];
    if (!voice.on) return;
    voice.on = false;
    set_frequency(v, false);
}

void FmMusic::all_notes_off() {
    for (int v = 0; v < voices(); ++v) key_off(v);
}

void FmMusic::set_patch(int v, const FmPatch* p) {
    Voice& voice = voice_[v];
    if (voice.patch == p) return;
    voice.patch = p;
    write_operator(v, false, 0x20, p->mod_20);
    write_operator(v, true, 0x20, p->car_20);
    write_operator(v, false, 0x60, p->mod_60);
    write_operator(v, true, 0x60, p->car_60);
    write_operator(v, false, 0x80, p->mod_80);
    write_operator(v, true, 0x80, p->car_80);
    write_operator(v, false, 0xE0, p->mod_e0);
    write_operator(v, true, 0xE0, p->car_e0);
    write_voice(v, 0xC0, uint8_t((p->c0 & 0x0F) | 0x30));  // to both sides of an OPL3
}

// The carrier's level (and the modulator's too when both are heard): the
// patch's own, lowered by the note's velocity and its channel's volume and
// expression.
void FmMusic::set_level(int v) {
    const Voice& voice = voice_[v];
    const Channel& c = channel_[voice.channel];
    const int down = level_steps(voice.velocity / 127.0 * c.volume / 127.0 * c.expression / 127.0);
    const FmPatch& p = *voice.patch;
    const auto level = [&](uint8_t reg) { return uint8_t((reg & 0xC0) | std::min(63, (reg & 0x3F) + down)); };
    write_operator(v, true, 0x40, level(p.car_40));
    write_operator(v, false, 0x40, (p.c0 & 1) ? level(p.mod_40) : p.mod_40);
}

// Frequency number and block for the voice's key, its patch's
// transposition and its channel's bend (two semitones either way):
// f = fnum x 49,716 / 2^(20 - block), the largest fnum below 1024.
void FmMusic::set_frequency(int v, bool key_on) {
    const Voice& voice = voice_[v];
    const double bend = voice.channel == kDrumChannel ? 0 : (channel_[voice.channel].bend - 8192) / 4096.0;
    const double key = voice.pitch_key + (voice.patch ? voice.patch->transpose : 0) + bend;
    double fnum = 440.0 * std::pow(2.0, (key - 69) / 12) * double(1 << 20) / 49716.0;
    int block = 0;
    while (fnum >= 1023.5 && block < 7) {
        fnum /= 2;
        ++block;
    }
    const int f = std::min(1023, int(std::lround(fnum)));
    write_voice(v, 0xA0, uint8_t(f));
    write_voice(v, 0xB0, uint8_t((key_on ? 0x20 : 0) | block << 2 | f >> 8));
}

// A voice for a new note: a silent one, the one that last held this patch
// if it can (its operators need no writes), else the one silent longest;
// with none silent, the one sounding longest.
int FmMusic::pick_voice(const FmPatch* patch) {
    const auto better = [&](int a, int b) {
        const bool same_a = voice_[a].patch == patch, same_b = voice_[b].patch == patch;
        return same_a != same_b ? same_a : voice_[a].age < voice_[b].age;
    };
    int best = -1;
    for (int v = 0; v < voices(); ++v)
        if (!voice_[v].on && (best < 0 || better(v, best))) best = v;
    if (best >= 0) return best;
    best = 0;
    for (int v = 1; v < voices(); ++v)
        if (voice_[v].age < voice_[best].age) best = v;
    key_off(best);
    return best;
}

void FmMusic::note_on(int channel, int key, int velocity) {
    const FmPatch* patch = nullptr;
    int pitch = key;
    if (channel == kDrumChannel) {
        for (int i = 0; i < bank_.drums && have_bank_; ++i)
            if (bank_.drum[i].key == key) {
                patch = &bank_.drum[i].patch;
                pitch = bank_.drum[i].pitch;
            }
        if (!patch) return;  // a drum the bank has no sound for
        // A drum struck again takes its own voice over.
        for (int v = 0; v < voices(); ++v)
            if (voice_[v].on && voice_[v].channel == channel && voice_[v].key == key) key_off(v);
    } else {
        const int program = channel_[channel].program;
        patch = have_bank_ ? &bank_.patch[program < bank_.programs ? program : 0] : &kPlainPatch;
    }
    const int v = pick_voice(patch);
    Voice& voice = voice_[v];
    set_patch(v, patch);
    voice.channel = channel;
    voice.key = key;
    voice.pitch_key = pitch;
    voice.velocity = velocity;
    voice.on = true;
    voice.age = ++clock_;
    set_level(v);
    set_frequency(v, true);
}

void FmMusic::note_off(int channel, int key) {
    for (int v = 0; v < voices(); ++v)
        if (voice_[v].on && voice_[v].channel == channel && voice_[v].key == key) key_off(v);
}

void FmMusic::message(uint8_t status, uint8_t d1, uint8_t d2) {
    const int ch = status & 0x0F;
    Channel& c = channel_[ch];
    switch (status & 0xF0) {
    case 0x80: note_off(ch, d1); break;
    case 0x90:
        if (d2 == 0)
            note_off(ch, d1);
        else
            note_on(ch, d1, d2);
        break;
    case 0xB0:
        switch (d1) {
        case 7:  // volume
        case 11:  // expression
            (d1 == 7 ? c.volume : c.expression) = d2;
            for (int v = 0; v < voices(); ++v)
                if (voice_[v].on && voice_[v].channel == ch) set_level(v);
            break;
        case 121:  // controllers reset
            c.expression = 127;
            c.bend = 8192;
            break;
        case 120:  // all sound off
        case 123:  // all notes off
            for (int v = 0; v < voices(); ++v)
                if (voice_[v].on && voice_[v].channel == ch) key_off(v);
            break;
        default: break;
        }
        break;
    case 0xC0: c.program = d1; break;
    case 0xE0:
        c.bend = d1 | d2 << 7;
        for (int v = 0; v < voices(); ++v)
            if (voice_[v].on && voice_[v].channel == ch) set_frequency(v, true);
        break;
    default: break;
    }
}

}  // namespace drivers
