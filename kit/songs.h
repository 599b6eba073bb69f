// The seven torv songs as music: one plain table of melodies, chords and
// accompaniment patterns, and the notes of every voice that it makes. The
// speaker scores are written from these notes; a MIDI version of the same
// songs takes them as they are.
//
// Notes use the digitized driver's numbering: 12 x octave + pitch class,
// C = 0, so that A4 = 57 is 440 Hz (the MIDI key number is note + 12).
// Lengths count sixteenth notes.
#pragma once

#include <string>
#include <vector>

namespace kit {

constexpr int kSongs = 7;
constexpr int kRest = -1;

// One song of the table.
struct SongSpec {
    const char* title;
    const char* mood;
    int ticks_per_sixteenth;  // score ticks, 72.8 a second
    int bar;                  // sixteenths in a bar
    int short_bars;           // bars of the short version played in a fight
    // Voice 0: "c5:4 e5 g5:8 r:4 |": pitch class, '#' or 'b', octave; a
    // length in sixteenths that holds until the next one; 'r' a rest; '|'
    // marks a bar and must fall where the bar ends.
    const char* melody;
    // "Dm:8 C:8 ...": root, 'm' for minor, length in sixteenths.
    const char* chords;
    // Voices 1 and 2 play the chords through a cycle of "tone:length" steps,
    // begun again at every chord: tone 0 the root, 1 the third, 2 the fifth,
    // 3 and up the same an octave higher; 'r' a rest.
    const char* harmony;
    const char* bass;
    int harmony_floor;  // the lowest note a harmony chord's root may take
    const char* instruments[3];  // melody, harmony, bass: the names in sound\ without ".pcs"
};

extern const SongSpec song_table[kSongs];

struct SongNote {
    int note;    // kRest for a rest
    int length;  // sixteenths
};

struct SongVoice {
    std::string instrument;
    std::vector<SongNote> notes;
};

struct SongMusic {
    int ticks_per_sixteenth;
    int sixteenths;  // the length of every voice
    std::vector<SongVoice> voices;
};

// The notes of song n (0-6), whole or its first short_bars bars. Throws
// when the table is not consistent (voices of unequal length, a bar line
// in the wrong place, a note outside the range every output plays).
SongMusic song_music(int n, bool short_version);

// The lowest and highest notes the songs use: the Tandy chip's 10-bit
// divisors reach down to note 33 (A2, 110 Hz).
constexpr int kLowestNote = 33;
constexpr int kHighestNote = 96;

}  // namespace kit
