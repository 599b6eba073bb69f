/*
 * Turns the scores of the songs into the bytes of standard MIDI files. song_midi gives each voice
 * its own channel and a list of events at absolute ticks, with the note offs sorted before other
 * events of the same tick. It then keeps the voices as separate tracks behind a tempo track
 * (format 1) or merges everything into one (format 0). encode_midi_file sorts by tick alone, so
 * its sort must stay stable to keep that order, and turns ticks into the distances the format
 * wants.
 */
#include "kit/midi_songs.h"

#include <algorithm>
#include <stdexcept>

#include "kit/songs.h"

namespace kit {
namespace {

constexpr int kSixteenth = kMidiDivision / 4;
constexpr double kScoreTicksPerSecond = 1193182.0 / 16384.0;

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// Writes seven bits a byte, highest first, with the top bit set on all but the last: 200 becomes
// 0x81 0x48. Four bytes hold values up to 0x0FFFFFFF.
void put_number(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[4];
    int n = 0;
    do {
        b[n++] = uint8_t(v & 0x7F);
        v >>= 7;
    } while (v && n < 4);
    while (n-- > 0) out.push_back(uint8_t(b[n] | (n ? 0x80 : 0)));
}

// How each voice is heard: melody, harmony, bass.
struct VoiceSound {
    int velocity, pan, reverb;
};
constexpr VoiceSound kVoiceSound[3] = {{104, 64, 40}, {72, 44, 48}, {92, 84, 24}};

// By tick, and at one tick the note offs before the rest.
bool offs_first(const MidiEvent& a, const MidiEvent& b) {
    // When a key is struck again on the tick where its last note ends, an off placed after the on
    // would silence the new note.
    if (a.tick != b.tick) return a.tick < b.tick;
    return (a.bytes[0] & 0xF0) == 0x80 && (b.bytes[0] & 0xF0) != 0x80;
}

}  // namespace

int gm_program(const std::string& instrument) {
    // These are the same seven programs that have their own FM patch in kit/music_cards.cpp; one
    // added only here would play there with the general tone of its family.
    static const struct {
        const char* name;
        int program;
    } programs[] = {
        {"flute", 73}, {"harp", 46}, {"bass", 32}, {"organ", 19}, {"lute", 24}, {"fiddle", 40}, {"horn", 60},
    };
    for (const auto& p : programs)
        if (instrument == p.name) return p.program;
    throw std::logic_error("no General MIDI program for " + instrument);
}

uint32_t midi_tempo(int ticks_per_sixteenth) {
    // A quarter is four sixteenths, hence 4e6 microseconds, and the 0.5 rounds to the nearest: 8
    // ticks give 439403. The tempo event holds three bytes, so the result must stay below
    // 16777216.
    return uint32_t(4e6 * ticks_per_sixteenth / kScoreTicksPerSecond + 0.5);
}

std::string song_midi_name(int n, bool short_version, bool general_midi) {
    const std::string k = std::to_string(n + 1);
    if (general_midi) return short_version ? "torv" + k + "_sh.mid" : "torv" + k + ".mid";
    return short_version ? "sb_t_sh" + k + ".mid" : "sb_torv" + k + ".mid";
}

std::vector<uint8_t> encode_midi_file(int format, const std::vector<std::vector<MidiEvent>>& tracks, uint32_t end) {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, uint8_t(format), 0, uint8_t(tracks.size()),
                                uint8_t(kMidiDivision >> 8), uint8_t(kMidiDivision)};
    for (std::vector<MidiEvent> events : tracks) {
        std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
        std::vector<uint8_t> body;
        uint32_t at = 0;
        for (const MidiEvent& e : events) {
            put_number(body, e.tick - at);
            at = e.tick;
            body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        }
        // If the last event lies past `end`, the distance is 0 and the track ends with that event.
        put_number(body, std::max(end, at) - at);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        put32(out, uint32_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

std::vector<uint8_t> song_midi(int n, bool short_version, bool general_midi) {
    const SongMusic m = song_music(n, short_version);
    const uint32_t tempo = midi_tempo(m.ticks_per_sixteenth);
    const uint32_t end = uint32_t(m.sixteenths * kSixteenth);
    std::vector<MidiEvent> head = {{0, {0xFF, 0x51, 0x03, uint8_t(tempo >> 16), uint8_t(tempo >> 8), uint8_t(tempo)}}};
    std::vector<std::vector<MidiEvent>> voices;
    for (size_t v = 0; v < m.voices.size(); ++v) {
        const uint8_t ch = uint8_t(v);
        const VoiceSound& sound = kVoiceSound[std::min<size_t>(v, 2)];
        std::vector<MidiEvent> e = {{0, {uint8_t(0xC0 | ch), uint8_t(gm_program(m.voices[v].instrument))}},
                                    {0, {uint8_t(0xB0 | ch), 7, 100}}};
        if (general_midi) {
            e.push_back({0, {uint8_t(0xB0 | ch), 10, uint8_t(sound.pan)}});
            e.push_back({0, {uint8_t(0xB0 | ch), 91, uint8_t(sound.reverb)}});
        }
        // Every note ends where its length does; the next one on the same
        // tick comes after it (the sort keeps this order).
        uint32_t at = 0;
        for (const SongNote& note : m.voices[v].notes) {
            const uint32_t length = uint32_t(note.length * kSixteenth);
            if (note.note != kRest) {
                const uint8_t key = uint8_t(note.note + 12);  // the scores' A4 = 57 is the key 69
                e.push_back({at, {uint8_t(0x90 | ch), key, uint8_t(sound.velocity)}});
                e.push_back({at + length, {uint8_t(0x80 | ch), key, 0}});
            }
            // Rests advance the time too, though they add no events.
            at += length;
        }
        std::stable_sort(e.begin(), e.end(), offs_first);
        voices.push_back(std::move(e));
    }
    if (general_midi) {
        std::vector<std::vector<MidiEvent>> tracks = {head};
        tracks.insert(tracks.end(), voices.begin(), voices.end());
        return encode_midi_file(1, tracks, end);
    }
    // One track: the voices merged in the order of their ticks.
    std::vector<MidiEvent> one = head;
    for (const auto& v : voices) one.insert(one.end(), v.begin(), v.end());
    // The voices were joined one after another, so the whole list needs sorting again; the tempo,
    // first in it, stays first at tick 0.
    std::stable_sort(one.begin(), one.end(), offs_first);
    return encode_midi_file(0, {one}, end);
}

}  // namespace kit
