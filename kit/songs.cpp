/*
 * Expands one row of the song table into three lists of notes to be played side by side. The
 * melody text is read with its bar lines checked; the chord text is read once into a progression,
 * and two patterns are laid over it to give the harmony and the bass. The whole song is checked
 * for equal voice lengths and for range before a short version is cut from it, so a mistake late
 * in a row stops the short version too.
 */
#include "kit/songs.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

namespace kit {

// clang-format off
const SongSpec song_table[kSongs] = {
    // A lullaby in F, three-four: the party rests unseen.
    {"Safety Song", "calm, hushed, protective", 10, 12, 4,
     "a4:8 c5:4 | f5:8 e5:4 | d5:4 c5:4 a4:4 | c5:12 | "
     "a4:8 c5:4 | g5:8 f5:4 | e5:4 d5:4 e5:4 | f5:12 | "
     "f5:4 e5:4 d5:4 | c5:8 a4:4 | bb4:4 a4:4 g4:4 | a4:12 | "
     "a4:8 c5:4 | f5:8 d5:4 | c5:4 a4:4 g4:4 | f4:12 |",
     "F:12 C:12 Bb:12 F:12 F:12 C:12 C:12 F:12 Bb:12 F:12 C:12 F:12 F:12 Bb:12 C:12 F:12",
     "r:2 1:2 2:2 3:2 2:2 1:2", "0:12", 45, {"flute", "harp", "bass"}},
    // A hymn in D minor on the organ: solemn ground that turns traps aside.
    {"Sanctuary Score", "solemn, steadfast, sacred", 12, 16, 3,
     "d5:4 d5 e5 f5 | g5:8 f5:4 e5 | d5:4 c5 d5 e5 | a4:12 r:4 | "
     "f5:4 f5 g5 a5 | bb5:8 a5:4 g5 | f5:4 e5 d5 c#5 | d5:12 r:4 |",
     "Dm:16 Gm:8 C:8 Dm:8 A:8 A:16 F:16 Gm:8 C:8 Dm:8 A:8 Dm:16",
     "1:8 2:8", "0:16", 50, {"organ", "organ", "organ"}},
    // A warm ballad in G that brings the singer round.
    {"Bringaround Ballad", "warm, tender, hopeful", 11, 16, 4,
     "d5:4 g5 b5:6 a5:2 | g5:4 e5 d5:8 | c5:4 e5 g5:6 f#5:2 | e5:4 d5 b4:8 | "
     "c5:4 e5 a5:6 g5:2 | f#5:4 d5 g5:8 | e5:4 c5 d5 f#5 | g5:12 r:4 |",
     "G:16 C:8 G:8 C:16 Em:8 G:8 Am:16 D:8 G:8 C:8 D:8 G:16",
     "0:2 1:2 2:2 3:2", "0:8", 43, {"flute", "lute", "bass"}},
    // A quick, bouncing rhyme in D for two turns of the caster's mind.
    {"Rhyme of Duotime", "playful, nimble, quick", 6, 16, 7,
     "d5:2 f#5 a5 f#5 d5 f#5 a5:4 | g5:2 e5 c#5 e5 a4:4 r:4 | "
     "d5:2 f#5 a5 b5 a5 f#5 d5:4 | e5:2 g5 f#5 e5 d5:4 r:4 | "
     "b4:2 d5 g5 d5 b4 d5 g5:4 | a4:2 c#5 e5 c#5 a4:4 r:4 | "
     "d5:2 e5 f#5 g5 a5 b5 c#6 d6 | d6:4 a5 d5 r |",
     "D:16 A:16 D:16 A:8 D:8 G:16 A:16 D:16 D:16",
     "r:2 1:2 r:2 2:2", "0:4 2:4", 50, {"fiddle", "lute", "bass"}},
    // Light: a high, clear melody in A over shimmering harp.
    {"Vesmira's Melody", "bright, shining, airy", 8, 16, 4,
     "e5:8 a5 | g#5:4 f#5 e5:8 | f#5:8 b5 | a5:4 g#5 f#5:8 | "
     "e5:8 c#6 | b5:4 a5 g#5 f#5 | e5:4 f#5 g#5 b5 | a5:16 |",
     "A:16 E:8 A:8 Bm:16 F#m:8 Bm:8 A:16 E:16 E:16 A:16",
     "0:1 1:1 2:1 3:1 4:1 5:1 4:1 3:1 2:1 1:1", "0:16", 52, {"flute", "harp", "bass"}},
    // A march in C minor on horns, ending in the major: the way is found.
    {"Tosk's Overture", "grand, striding, resolute", 9, 16, 6,
     "c5:3 c5:1 g5:8 c5:4 | eb5:4 d5 c5 g4 | ab4:3 ab4:1 c5:4 f5 eb5 | d5:12 r:4 | "
     "g4:3 g4:1 c5:4 eb5 g5 | ab5:6 g5:2 f5:4 eb5 | d5:4 eb5 f5 d5 | g5:12 r:4 | "
     "c6:4 bb5 ab5 g5 | f5:4 eb5 d5 c5 | b4:4 d5 g5 f5 | c5:12 r:4 |",
     "Cm:16 Cm:16 Fm:16 G:16 Cm:16 Ab:8 Bb:8 G:16 G:16 Ab:16 Fm:8 Cm:8 G:16 C:16",
     "1:3 1:1 2:4 1:4 2:4", "0:4 2:4", 48, {"horn", "horn", "bass"}},
    // A sea shanty in D dorian, six-eight, rolling like a ship's deck.
    {"Mirl's Carrack", "rolling, hearty, seafaring", 8, 12, 8,
     "a4:4 d5:2 d5:4 e5:2 | f5:4 e5:2 d5:4 c5:2 | a4:4 c5:2 c5:4 d5:2 | e5:4 d5:2 c5:4 a4:2 | "
     "a4:4 d5:2 d5:4 e5:2 | f5:4 g5:2 a5:4 f5:2 | g5:4 e5:2 c5:4 e5:2 | d5:12 | "
     "a5:4 a5:2 g5:4 f5:2 | e5:4 f5:2 g5:4 e5:2 | f5:4 f5:2 e5:4 d5:2 | c5:4 d5:2 e5:4 c5:2 | "
     "a4:4 d5:2 d5:4 e5:2 | f5:4 g5:2 a5:4 f5:2 | g5:4 e5:2 c5:4 e5:2 | d5:12 |",
     "Dm:12 Dm:6 C:6 Am:12 C:6 Am:6 Dm:12 Dm:12 C:12 Dm:12 "
     "Dm:6 G:6 C:12 F:6 Dm:6 C:12 Dm:12 Dm:12 C:12 Dm:12",
     "1:4 2:2 1:4 2:2", "0:6 2:6", 50, {"fiddle", "lute", "bass"}},
};
// clang-format on

namespace {

[[noreturn]] void bad(const SongSpec& s, const std::string& what) {
    throw std::logic_error(std::string(s.title) + ": " + what);
}

// "c#5" and the like; kRest for "r".
int parse_pitch(const SongSpec& s, const std::string& token) {
    if (token == "r") return kRest;
    // Semitones above c, indexed from 'a', so a and b sit at the top of the octave that c opens:
    // a4 is 57 and c5 is 60.
    static const int classes[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (token.empty() || token[0] < 'a' || token[0] > 'g') bad(s, "bad note '" + token + "'");
    int pc = classes[token[0] - 'a'];
    size_t at = 1;
    // The letter is already consumed, so a 'b' here is a flat: "bb4" is 11 - 1 + 48 = 58, while
    // "b4" stays 59.
    if (at < token.size() && token[at] == '#') pc++, at++;
    else if (at < token.size() && token[at] == 'b') pc--, at++;
    // Exactly one digit must be left, so octaves run from 0 to 9. The length test comes first and
    // keeps a token such as "c" from being read past its end.
    if (at + 1 != token.size() || !std::isdigit(static_cast<unsigned char>(token[at]))) bad(s, "bad note '" + token + "'");
    return 12 * (token[at] - '0') + pc;
}

// A "name:length" token; the length holds until the next one.
void split(const SongSpec& s, const std::string& token, std::string& name, int& length) {
    const size_t colon = token.find(':');
    name = token.substr(0, colon);
    // Without a colon the caller's length is left alone: "d5:4 d5 e5" gives all three notes 4.
    // Zero is refused because accompany could loop forever on steps that use up none of a chord.
    if (colon != std::string::npos) {
        length = std::stoi(token.substr(colon + 1));
        if (length <= 0) bad(s, "bad length in '" + token + "'");
    }
}

std::vector<SongNote> melody(const SongSpec& s) {
    std::vector<SongNote> notes;
    std::istringstream in(s.melody);
    int length = 4, in_bar = 0;
    for (std::string token; in >> token;) {
        if (token == "|") {
            // Bars must add up exactly, as 4 + 4 + 6 + 2 = 16 does, so no note can cross a bar
            // line. The carried length is not reset and goes on into the next bar.
            if (in_bar != s.bar) bad(s, "a bar of " + std::to_string(in_bar) + " sixteenths");
            in_bar = 0;
            continue;
        }
        std::string name;
        split(s, token, name, length);
        notes.push_back({parse_pitch(s, name), length});
        in_bar += length;
    }
    if (in_bar != 0) bad(s, "the melody does not end on a bar line");
    return notes;
}

struct Chord {
    int root;  // pitch class
    bool minor;
    int length;
};

std::vector<Chord> chords(const SongSpec& s) {
    std::vector<Chord> out;
    std::istringstream in(s.chords);
    int length = s.bar;
    for (std::string token; in >> token;) {
        std::string name;
        split(s, token, name, length);
        // The 'm' comes off before the pitch is parsed: "F#m" becomes minor with root "f#0", which
        // is 6. The added octave 0 makes parse_pitch return the bare pitch class.
        const bool minor = name.size() > 1 && name.back() == 'm';
        if (minor) name.pop_back();
        std::string pitch = name;
        pitch[0] = char(std::tolower(static_cast<unsigned char>(pitch[0])));
        out.push_back({parse_pitch(s, pitch + "0"), minor, length});
    }
    return out;
}

// A chord voiced through a pattern: the steps begin again with each chord
// and are cut where it ends.
std::vector<SongNote> accompany(const SongSpec& s, const std::vector<Chord>& progression, const char* pattern,
                                int floor) {
    struct Step {
        int tone, length;
    };
    std::vector<Step> steps;
    std::istringstream in(pattern);
    int length = 4;
    for (std::string token; in >> token;) {
        std::string name;
        split(s, token, name, length);
        steps.push_back({name == "r" ? -1 : std::stoi(name), length});
    }
    if (steps.empty()) bad(s, "an empty pattern");
    std::vector<SongNote> notes;
    for (const Chord& c : progression) {
        // The root lands within the twelve notes from the floor up: F (5) over a floor of 45
        // becomes 53. The floor bounds the root alone; the other tones lie above it.
        int root = c.root;
        while (root < floor) root += 12;
        const int third = c.minor ? 3 : 4;
        const int intervals[3] = {0, third, 7};
        int left = c.length;
        // The pattern wraps if the chord outlasts it, and a step longer than what is left is
        // shortened: "0:16" under Gm:8 gives one note of 8. The voice thus comes out exactly as
        // long as its chords.
        for (size_t i = 0; left > 0; i = (i + 1) % steps.size()) {
            const int len = std::min(left, steps[i].length);
            const int tone = steps[i].tone;
            // Remainder and quotient split a tone into chord member and octave: over a root of 50,
            // tone 5 is 50 + 7 + 12 = 69. Rests are picked out first, as -1 would index before the
            // intervals.
            notes.push_back({tone < 0 ? kRest : root + intervals[tone % 3] + 12 * (tone / 3), len});
            left -= len;
        }
    }
    return notes;
}

int total(const std::vector<SongNote>& notes) {
    int n = 0;
    for (const SongNote& note : notes) n += note.length;
    return n;
}

// The notes that begin within the first `length` sixteenths, the last one
// cut where they end.
std::vector<SongNote> first(const std::vector<SongNote>& notes, int length) {
    std::vector<SongNote> out;
    int at = 0;
    for (const SongNote& n : notes) {
        // A note that starts exactly at the cut is dropped; with a cut at 48, a note of 8 starting
        // at 44 is kept with length 4.
        if (at >= length) break;
        out.push_back({n.note, std::min(n.length, length - at)});
        at += n.length;
    }
    return out;
}

}  // namespace

SongMusic song_music(int n, bool short_version) {
    if (n < 0 || n >= kSongs) throw std::out_of_range("no such song");
    const SongSpec& s = song_table[n];
    const std::vector<Chord> progression = chords(s);
    SongMusic m;
    m.ticks_per_sixteenth = s.ticks_per_sixteenth;
    m.voices = {
        {s.instruments[0], melody(s)},
        {s.instruments[1], accompany(s, progression, s.harmony, s.harmony_floor)},
        {s.instruments[2], accompany(s, progression, s.bass, kLowestNote)},
    };
    m.sixteenths = total(m.voices[0].notes);
    for (const SongVoice& v : m.voices) {
        // Since accompany fills its chords exactly, a mismatch means that the chord lengths do not
        // add up to the melody's.
        if (total(v.notes) != m.sixteenths) bad(s, "voices of unequal length");
        for (const SongNote& note : v.notes)
            if (note.note != kRest && (note.note < kLowestNote || note.note > kHighestNote))
                bad(s, "a note outside what every output plays");
    }
    if (short_version) {
        // Four bars of 12 give 48 sixteenths; a shorter song keeps its own length. The cut falls
        // on a bar line, so melody notes stay whole and only accompaniment notes can be trimmed.
        m.sixteenths = std::min(m.sixteenths, s.short_bars * s.bar);
        for (SongVoice& v : m.voices) v.notes = first(v.notes, m.sixteenths);
    }
    return m;
}

}  // namespace kit
