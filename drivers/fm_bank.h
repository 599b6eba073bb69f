// torvbank.adb, the FM drivers' instrument bank (our own format, which the
// kit writes), little-endian:
//   0   4  "TVFM"
//   4   1  format version, 1
//   5   1  melodic instruments M, 1-128: General MIDI programs 0 to M-1
//   6   1  drum sounds D, 0-128
//   7   1  0
//   8      M patches of 12 bytes
//          D drums of 14 bytes: the MIDI key (channel 10) it answers, the
//          key whose pitch it sounds at, and its patch
// A patch is the registers of a two-operator FM voice: 20h, 40h, 60h, 80h
// and E0h of the modulator and of the carrier, in that order pair by pair,
// then C0h (feedback in bits 1-3, additive connection in bit 0), then a
// transposition in semitones (signed).
#pragma once

#include <cstddef>
#include <cstdint>

namespace drivers {

struct FmPatch {
    uint8_t mod_20, car_20, mod_40, car_40, mod_60, car_60, mod_80, car_80, mod_e0, car_e0;
    uint8_t c0;
    int8_t transpose;
};

struct FmDrum {
    uint8_t key;    // the note it answers on channel 10
    uint8_t pitch;  // the key it sounds at
    FmPatch patch;
};

constexpr char kBankMagic[4] = {'T', 'V', 'F', 'M'};
constexpr uint8_t kBankVersion = 1;
constexpr size_t kBankHeader = 8, kPatchBytes = 12, kDrumBytes = 14;
constexpr int kPrograms = 128, kDrumKeys = 128;

struct FmBank {
    int programs = 0;  // patches taken from the file
    FmPatch patch[kPrograms] = {};
    int drums = 0;
    FmDrum drum[kDrumKeys] = {};
};

// Reads a bank; false (bank untouched) when the bytes are no bank or its
// patches run past them.
bool read_fm_bank(const uint8_t* bytes, size_t size, FmBank& bank);

}  // namespace drivers
