// The writers of the digitized-sound driver's two formats: SAMPLE files
// (.pcs: effects and the instruments of scores) and SCORE files (.zzz).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// At note 60 the mixing outputs play 18,643 samples a second; the direct
// path of the XT beep and Tandy outputs plays twice that, whatever the note.
constexpr int kNoteRate = 18643;
constexpr int kDirectRate = 37287;
constexpr uint16_t kNoLoop = 0xFFFF;

struct Sample {
    uint16_t loop_start = 0;
    uint16_t loop_end = kNoLoop;  // at or past the length: no loop
    uint16_t pitch = 60;          // the note at which an effect plays
    std::vector<uint8_t> samples;
};
std::vector<uint8_t> encode_sample(const Sample& s);

// One event: its time in score ticks (72.8 a second) and command, with the
// two fields of the long commands (note on: instrument, note; repeat and
// jump: target offset, time).
struct ScoreEvent {
    uint16_t time = 0;
    uint8_t command = 0;
    uint16_t a = 0, b = 0;
};
ScoreEvent note_on(uint16_t time, int voice, int instrument, int note);
ScoreEvent note_off(uint16_t time, int voice);
// A repeat jumps back `count` times (1-15) to the event at byte `target`
// with the score time set to `to_time`; a jump always.
ScoreEvent repeat_back(uint16_t time, int count, uint16_t target, uint16_t to_time);
ScoreEvent jump_to(uint16_t time, uint16_t target, uint16_t to_time);
ScoreEvent score_end(uint16_t time);
// Bytes of an event in a file: 7 for note on, repeats and jumps, else 3.
int event_size(uint8_t command);

struct Score {
    uint8_t voices = 1;  // taken on the XT beep and Tandy outputs
    std::vector<std::string> instruments;
    std::vector<ScoreEvent> events;
};
// The byte offset of event `index` in the file (a jump target).
uint16_t event_offset(const Score& s, size_t index);
std::vector<uint8_t> encode_score(const Score& s);

}  // namespace kit
