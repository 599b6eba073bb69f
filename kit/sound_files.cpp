/*
 * Packs samples and scores into byte vectors, with 16-bit values low byte first. The small
 * builders fold a voice or a count into the command byte. Both event_offset and encode_score take
 * sizes from event_size, so a computed jump target matches the bytes written.
 */
#include "kit/sound_files.h"

#include <stdexcept>

namespace kit {

namespace {
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
}  // namespace

std::vector<uint8_t> encode_sample(const Sample& s) {
    // The 16 is the header, four 16-bit fields padded with zeros, so header and samples together
    // stay within 65,535 bytes.
    if (s.samples.size() > 65535 - 16) throw std::length_error("sample too long");
    std::vector<uint8_t> out;
    put16(out, s.loop_start);
    put16(out, s.loop_end);
    put16(out, uint16_t(s.samples.size()));
    put16(out, s.pitch);
    out.resize(16, 0);
    out.insert(out.end(), s.samples.begin(), s.samples.end());
    return out;
}

ScoreEvent note_on(uint16_t time, int voice, int instrument, int note) {
    return {time, uint8_t(0x90 | voice), uint16_t(instrument), uint16_t(note)};
}
ScoreEvent note_off(uint16_t time, int voice) { return {time, uint8_t(0x80 | voice)}; }
ScoreEvent repeat_back(uint16_t time, int count, uint16_t target, uint16_t to_time) {
    // The count shares its byte with the command and has four bits: 3 gives 0xA3.
    if (count < 1 || count > 15) throw std::invalid_argument("repeat count outside 1-15");
    return {time, uint8_t(0xA0 | count), target, to_time};
}
ScoreEvent jump_to(uint16_t time, uint16_t target, uint16_t to_time) { return {time, 0xB0, target, to_time}; }
ScoreEvent score_end(uint16_t time) { return {time, 0xFF}; }

int event_size(uint8_t command) { return command >= 0x90 && command <= 0xB0 ? 7 : 3; }

uint16_t event_offset(const Score& s, size_t index) {
    // Two count bytes come first, then each name with its closing zero: a single 15-character name
    // puts event 0 at 2 + 16 = 18. An index past the last event gives the end of the file.
    size_t at = 2;
    for (const std::string& name : s.instruments) at += name.size() + 1;
    for (size_t i = 0; i < index && i < s.events.size(); ++i) at += size_t(event_size(s.events[i].command));
    return uint16_t(at);
}

std::vector<uint8_t> encode_score(const Score& s) {
    std::vector<uint8_t> out;
    out.push_back(s.voices);
    out.push_back(uint8_t(s.instruments.size()));
    for (const std::string& name : s.instruments) {
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
    }
    for (const ScoreEvent& e : s.events) {
        put16(out, e.time);
        out.push_back(e.command);
        if (event_size(e.command) == 7) {
            put16(out, e.a);
            put16(out, e.b);
        }
    }
    if (out.size() > 65535) throw std::length_error("score too long");
    return out;
}

}  // namespace kit
