#include "kit/music_cards.h"

#include <algorithm>
#include <cstring>

#include "kit/midi_songs.h"
#include "kit/songs.h"
#include "pc/native.h"

namespace kit {
namespace {

void put16(std::vector<uint8_t>& out, int v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// ---- the FM instruments -----------------------------------------------------------

// One operator as its registers hold it.
struct Op {
    int mult = 1;  // frequency multiple (0 is a half)
    int tl = 0;    // 0 loudest, 63 quietest, 0.75 dB a step
    int ar = 15, dr = 0, sl = 0, rr = 7;  // the envelope: attack, decay, sustain level, release
    bool sustain = true;                  // held while the key is down, or decaying on
    bool vibrato = false, tremolo = false;
    int ksl = 0;  // level falling with pitch
    int wave = 0;
};

drivers::FmPatch patch(const Op& m, const Op& c, int feedback, bool additive, int transpose = 0) {
    const auto r20 = [](const Op& o) {
        return uint8_t((o.tremolo ? 0x80 : 0) | (o.vibrato ? 0x40 : 0) | (o.sustain ? 0x20 : 0) | (o.mult & 0x0F));
    };
    const auto r40 = [](const Op& o) { return uint8_t((o.ksl & 3) << 6 | std::clamp(o.tl, 0, 63)); };
    const auto r60 = [](const Op& o) { return uint8_t((o.ar & 15) << 4 | (o.dr & 15)); };
    const auto r80 = [](const Op& o) { return uint8_t((o.sl & 15) << 4 | (o.rr & 15)); };
    return drivers::FmPatch{r20(m), r20(c), r40(m), r40(c), r60(m), r60(c), r80(m), r80(c),
                            uint8_t(m.wave & 7), uint8_t(c.wave & 7), uint8_t((feedback & 7) << 1 | (additive ? 1 : 0)),
                            int8_t(transpose)};
}

// A tone for each of the sixteen families of General MIDI programs, which
// its eight programs vary.
struct Family {
    Op m, c;
    int feedback;
    bool additive;
};
Op plucked(int mult, int tl, int dr, int sl, int rr) { return Op{mult, tl, 15, dr, sl, rr, false}; }
Op held(int mult, int tl, int ar, int rr) { return Op{mult, tl, ar, 1, 1, rr, true}; }

const Family kFamilies[16] = {
    {plucked(1, 26, 3, 5, 5), plucked(1, 0, 2, 6, 5), 3, false},     // pianos
    {plucked(4, 30, 4, 4, 4), plucked(1, 0, 4, 5, 4), 0, false},     // bells and mallets
    {held(2, 4, 15, 7), held(1, 0, 15, 7), 0, true},                 // organs
    {plucked(3, 28, 4, 6, 6), plucked(1, 0, 3, 6, 6), 4, false},     // guitars
    {plucked(1, 24, 3, 4, 6), plucked(1, 0, 2, 3, 6), 5, false},     // basses
    {held(1, 30, 6, 5), held(1, 0, 7, 5), 5, false},                 // strings
    {held(1, 32, 5, 5), held(1, 0, 5, 5), 4, false},                 // ensembles and choirs
    {held(1, 24, 7, 6), held(1, 0, 8, 6), 4, false},                 // brass
    {held(2, 34, 8, 7), held(1, 0, 9, 7), 3, false},                 // reeds
    {held(1, 46, 9, 7), held(1, 0, 8, 7), 2, false},                 // pipes
    {held(1, 16, 15, 7), held(1, 0, 15, 7), 7, false},               // synth leads
    {held(1, 32, 3, 3), held(1, 0, 3, 3), 3, false},                 // synth pads
    {held(5, 28, 5, 4), held(1, 0, 6, 4), 6, false},                 // synth effects
    {plucked(3, 24, 5, 7, 6), plucked(1, 0, 4, 7, 6), 5, false},     // plucked and blown from afar
    {plucked(1, 16, 6, 15, 6), plucked(1, 0, 5, 15, 6), 6, false},   // percussive
    {held(10, 16, 12, 4), held(1, 0, 10, 4), 7, false},              // sound effects
};

drivers::FmPatch family_patch(int program) {
    Family f = kFamilies[program / 8];
    const int variant = program % 8;
    // Each program of a family a shade brighter or darker, faster or slower.
    f.m.tl = std::clamp(f.m.tl + (variant % 4) * 2 - 3, 0, 63);
    if (variant >= 4) f.feedback = std::min(7, f.feedback + 1);
    if (variant & 1) f.c.vibrato = true;
    return patch(f.m, f.c, f.feedback, f.additive);
}

// The songs' own instruments, shaped for their parts.
struct SongPatch {
    int program;
    drivers::FmPatch patch;
};
const SongPatch kSongPatches[] = {
    // flute: a near-sine with a breath of modulation and a little vibrato
    {73, patch(held(1, 40, 9, 7), Op{1, 0, 8, 1, 0, 7, true, true}, 2, false)},
    // harp: a bright pluck that rings and fades
    {46, patch(plucked(2, 30, 4, 6, 5), plucked(1, 0, 3, 7, 5), 3, false)},
    // bass: a round, firm pluck; a gentle modulator keeps the fundamental
    // (at 26 the modulation nearly cancels it and the bass sounds an
    // octave up)
    {32, patch(plucked(1, 34, 3, 4, 6), Op{1, 0, 15, 2, 3, 6, true}, 4, false)},
    // organ: two ranks of pipes together
    {19, patch(held(2, 6, 15, 7), held(1, 0, 15, 7), 1, true)},
    // lute: a soft pluck of many overtones
    {24, patch(plucked(3, 30, 5, 6, 6), plucked(1, 0, 4, 6, 6), 3, false)},
    // fiddle: a slow bow and vibrato
    {40, patch(Op{1, 26, 7, 1, 1, 6, true, true}, Op{1, 0, 7, 0, 0, 6, true, true}, 6, false)},
    // horn: mellow and broad
    {60, patch(held(1, 32, 7, 6), held(1, 0, 7, 6), 3, false)},
};

struct Drum {
    int key, pitch;
    drivers::FmPatch patch;
};
drivers::FmPatch thump(int dr) { return patch(plucked(0, 12, dr, 15, dr), plucked(1, 0, dr, 15, dr), 1, false); }
drivers::FmPatch hiss(int dr) { return patch(plucked(15, 0, dr, 15, dr), plucked(1, 0, dr, 15, dr), 7, false); }
drivers::FmPatch clank(int dr) { return patch(plucked(3, 20, dr, 15, dr), plucked(1, 0, dr, 15, dr), 5, false); }
const Drum kDrums[] = {
    {35, 24, thump(7)}, {36, 26, thump(7)}, {37, 72, hiss(9)},  {38, 60, hiss(7)},  {39, 66, hiss(8)},
    {40, 62, hiss(7)},  {41, 41, thump(6)}, {42, 96, hiss(10)}, {43, 45, thump(6)}, {44, 96, hiss(9)},
    {45, 48, thump(6)}, {46, 96, hiss(5)},  {47, 52, thump(6)}, {48, 55, thump(6)}, {49, 84, hiss(3)},
    {50, 59, thump(6)}, {51, 88, clank(4)}, {53, 90, clank(3)}, {54, 92, hiss(8)},  {56, 80, clank(7)},
    {57, 86, hiss(3)},  {59, 88, clank(4)}, {75, 84, clank(9)}, {76, 79, clank(8)}, {77, 74, clank(8)},
};

std::vector<uint8_t> patch_bytes(const drivers::FmPatch& p) {
    return {p.mod_20, p.car_20, p.mod_40, p.car_40, p.mod_60, p.car_60, p.mod_80, p.car_80,
            p.mod_e0, p.car_e0, p.c0,     uint8_t(p.transpose)};
}

}  // namespace

drivers::FmBank fm_instruments() {
    drivers::FmBank bank;
    bank.programs = drivers::kPrograms;
    for (int p = 0; p < drivers::kPrograms; ++p) bank.patch[p] = family_patch(p);
    for (const SongPatch& s : kSongPatches) bank.patch[s.program] = s.patch;
    bank.drums = 0;
    for (const Drum& d : kDrums)
        bank.drum[bank.drums++] = drivers::FmDrum{uint8_t(d.key), uint8_t(d.pitch), d.patch};
    return bank;
}

std::vector<uint8_t> encode_fm_bank(const drivers::FmBank& bank) {
    std::vector<uint8_t> out;
    out.reserve(drivers::kBankHeader + size_t(bank.programs) * drivers::kPatchBytes +
                size_t(bank.drums) * drivers::kDrumBytes);
    for (const char c : drivers::kBankMagic) out.push_back(uint8_t(c));
    for (const int v : {int(drivers::kBankVersion), bank.programs, bank.drums, 0}) out.push_back(uint8_t(v));
    for (int p = 0; p < bank.programs; ++p) {
        const auto b = patch_bytes(bank.patch[p]);
        out.insert(out.end(), b.begin(), b.end());
    }
    for (int d = 0; d < bank.drums; ++d) {
        out.push_back(bank.drum[d].key);
        out.push_back(bank.drum[d].pitch);
        const auto b = patch_bytes(bank.drum[d].patch);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// The image: the table's offset; the driver's name; the table; then each
// routine as the machine's marker, the description after the describe
// routine's.
std::vector<uint8_t> driver_image(const drivers::Card& card) {
    constexpr size_t kTable = 16;
    constexpr size_t kRoutineCount = std::size(drivers::kRoutines);
    std::vector<uint8_t> out;
    put16(out, kTable);
    const std::string title = std::string("torv ") + card.name;
    out.insert(out.end(), title.begin(), title.end());
    out.resize(kTable, 0);
    out.resize(kTable + 4 * (kRoutineCount + 1), 0);
    size_t entry = kTable;
    for (const drivers::Routine& r : drivers::kRoutines) {
        const size_t at = out.size();
        out[entry] = uint8_t(r.function);
        out[entry + 1] = uint8_t(r.function >> 8);
        out[entry + 2] = uint8_t(at);
        out[entry + 3] = uint8_t(at >> 8);
        entry += 4;
        out.insert(out.end(), pc::kNativeTrap, pc::kNativeTrap + 2);
        const std::string name = std::string(card.name) + "." + r.name;
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
        if (r.function == 0x14) {
            put16(out, card.minimum_version);
            put16(out, 1);  // a MIDI driver
            char tag[8] = {};
            std::memcpy(tag, card.name, std::min(sizeof tag, std::strlen(card.name)));
            out.insert(out.end(), tag, tag + sizeof tag);
            for (const int v : {int(card.io_port), int(card.interrupt_line), int(card.dma_channel),
                                int(card.dma_request), int(card.service_rate)})
                put16(out, v);
        }
    }
    out[entry] = out[entry + 1] = 0xFF;  // the end of the table
    return out;
}

const std::vector<SoundFile>& music_card_files() {
    static const std::vector<SoundFile> files = [] {
        std::vector<SoundFile> all;
        for (const drivers::Card& card : drivers::kCards) all.push_back({std::string("sound/") + card.file, driver_image(card)});
        all.push_back({"sound/torvbank.adb", encode_fm_bank(fm_instruments())});
        for (int n = 0; n < kSongs; ++n)
            for (const bool short_version : {false, true})
                for (const bool general_midi : {false, true})
                    all.push_back({"sound/" + song_midi_name(n, short_version, general_midi),
                                   song_midi(n, short_version, general_midi)});
        return all;
    }();
    return files;
}

void write_music_cards(Output& out) {
    for (const SoundFile& f : music_card_files()) out.raw(f.name, f.bytes);
}

}  // namespace kit
