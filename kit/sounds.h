// The kit's sound folder: the nine effect files for the twelve effect
// numbers, the instruments, and the seven songs and their short versions
// as speaker scores, all made here.
//
// Sample levels run from 0 to 32, 32 being the level an idle voice adds to
// the mix: a sound swings down from rest. So four voices never overflow the
// low-fidelity speaker's 128-clock pulse, and an effect's bytes fill the
// 32-clock pulse of the direct path.
#pragma once

#include <string>
#include <vector>

#include "kit/files.h"
#include "kit/sound_files.h"

namespace kit {

// Sample bytes run from the rest level, which an idle voice adds to the
// mix, down to the loudest.
constexpr int kRestLevel = 32;
constexpr int kLoudestLevel = 1;

// The effect files by their names in sound\, without ".pcs".
extern const std::vector<std::string> kEffectNames;
// Recorded at the direct path's rate, which is the mixing outputs' rate at
// note 72.
Sample effect_sample(const std::string& name);

// The instruments the songs name. Recorded with note 60 (523.25 Hz) at
// 18,643 samples a second, with an attack, a loop of whole periods that
// holds while the note does, and a release that falls back to rest.
Sample instrument_sample(const std::string& name);
std::vector<std::string> instrument_names();
// The DOS path a score names an instrument by.
std::string instrument_path(const std::string& name);

// Song n (0-6) as a score: the whole song jumps back to its start and
// plays until it is stopped; the short one ends.
Score song_score(int n, bool short_version);
// "sound/torv1.zzz" and "sound/t1_sh.zzz" style.
std::string score_file_name(int n, bool short_version);

// Every file of sound/ by its name ("sound/hurt.pcs"), made once.
struct SoundFile {
    std::string name;
    std::vector<uint8_t> bytes;
};
const std::vector<SoundFile>& sound_files();
// Writes sound/ into the kit.
void write_sounds(Output& out);

}  // namespace kit
