// The seven songs and their short versions as standard MIDI files, the
// same music as the speaker scores (kit/songs.h): for General MIDI
// (torv1.mid, torv1_sh.mid: the Roland driver) one track a voice with
// General MIDI programs, pan and reverb; for the FM cards (sb_torv1.mid,
// sb_t_sh1.mid) one track with the same programs, which the kit's FM
// instrument bank plays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

constexpr int kMidiDivision = 96;  // ticks a quarter note; a sixteenth is 24

// The General MIDI program (0-127) of a song's instrument.
int gm_program(const std::string& instrument);

std::vector<uint8_t> song_midi(int n, bool short_version, bool general_midi);
// "torv1.mid", "torv1_sh.mid", "sb_torv1.mid", "sb_t_sh1.mid" and so on.
std::string song_midi_name(int n, bool short_version, bool general_midi);

// The microseconds of a quarter note for a song's score ticks per sixteenth
// (72.8 score ticks a second).
uint32_t midi_tempo(int ticks_per_sixteenth);

// A standard MIDI file from the events of its tracks: each event is its
// absolute tick and its bytes (a meta or channel event as the file holds
// it, without the delta time). Events of a track are sorted by tick, the
// order of equal ticks kept; every track ends with its end event at `end`.
struct MidiEvent {
    uint32_t tick;
    std::vector<uint8_t> bytes;
};
std::vector<uint8_t> encode_midi_file(int format, const std::vector<std::vector<MidiEvent>>& tracks, uint32_t end);

}  // namespace kit
