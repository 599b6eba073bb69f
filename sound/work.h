// The digitized-sound driver's insides: its one work record (all zeros at
// program start), the block pool inside the sound pool, the two file
// formats, and the routines the command entry, the loaders and the timer
// handlers share.
#pragma once

#include <cstdint>

#include "pc/pc.h"

// ---- the block pool ------------------------------------------------------------

constexpr int16_t SOUND_BLOCKS = 25;
constexpr int16_t SOUND_NAME_SIZE = 40;  // a name and its NUL
constexpr uint16_t PARAGRAPH = 16;

// Block kinds.
constexpr int16_t KIND_SCORE = 0;
constexpr int16_t KIND_INSTRUMENT = 1;
constexpr int16_t KIND_EFFECT = 2;
constexpr int16_t KIND_END = -1;  // ends the block table

struct SOUND_BLOCK {
    int16_t kind;
    int16_t slot;         // number within its kind, from 0
    uint16_t start;       // paragraph of its first byte
    uint16_t paragraphs;  // always more than its file needs
};

// ---- SAMPLE files (.pcs) -------------------------------------------------------

constexpr uint16_t SAMPLE_HEADER_SIZE = 16;  // the samples begin at the block's second paragraph
constexpr uint8_t IDLE_LEVEL = 32;           // what a silent voice adds to the mix

// ---- SCORE files (.zzz) ----------------------------------------------------------

constexpr int16_t MAX_INSTRUMENTS = 16;
constexpr int16_t EFFECT_SLOT = 16;  // the sample slot of an effect
constexpr int16_t SAMPLE_SLOTS = 17;
constexpr int16_t VOICES = 4;
constexpr int16_t NOTES = 120;
// Event lengths in bytes.
constexpr uint16_t SHORT_EVENT = 3;  // time, command
constexpr uint16_t LONG_EVENT = 7;   // time, command, two 16-bit fields
// Score ticks: 1,193,182 / 16,384 = 72.8 a second.
constexpr uint16_t SCORE_TICK_COUNT = 16384;

// ---- playback ------------------------------------------------------------------------

constexpr uint16_t SILENT = 0xFFFF;     // a voice's position when it plays nothing
constexpr uint16_t NO_LOOP = 0xFFFF;    // a loop end that never comes
constexpr uint16_t NO_SAMPLE = 0xFFFF;  // a sample slot with no data
// The score block of the driver's own one-note score, which lies outside the pool.
constexpr uint16_t ONE_NOTE_SCORE = 0xFFFF;

struct VOICE {
    uint16_t position;    // next sample byte; SILENT
    uint16_t data;        // paragraph of the sample data
    uint16_t loop_start;
    uint16_t loop_end;    // a note off sets it to NO_LOOP
    uint16_t end;         // the sample's length
    uint16_t step;        // mixing outputs: samples per interrupt, 8.8; tone outputs: the divisor
    uint16_t fraction;    // only its low byte is used
    int16_t held;         // -1 while a sound effect owns the voice
};

struct SAMPLE_SLOT {
    uint16_t data;  // paragraph of the first sample byte; NO_SAMPLE
    uint16_t loop_start;
    uint16_t loop_end;
    uint16_t end;
};

struct SOUND_WORK {
    // The pool, in paragraphs counted from `base`, the pool's first whole
    // paragraph.
    uint8_t* base;
    uint16_t pool_start, free_mark, free_paragraphs, total_paragraphs, pool_end;
    SOUND_BLOCK blocks[SOUND_BLOCKS];
    char names[SOUND_BLOCKS][SOUND_NAME_SIZE];
    uint16_t bytes[SOUND_BLOCKS];  // the length of each block's file

    // Playback.
    uint16_t chain_countdown;  // 1024, 512 or 4 down to 1, the beat of the outputs
    // Timer channel 0's count when the driver took the timer (0: 65,536),
    // and the timer clocks gathered towards the next call of the handler
    // it found, which is called at that rate.
    uint16_t found_count;
    uint32_t chain_clocks;
    uint8_t score_subtick;
    uint16_t score_time;
    int16_t current_device;
    int16_t current_voices;
    pc::Handler previous_vector;
    volatile int16_t pending_effect;  // the sample slot of an effect waiting for the handler; -1 none
    uint16_t pending_step;
    uint16_t score_block;
    uint16_t score_position;
    uint16_t score_length;  // bytes of the playing score
    VOICE voices[VOICES];
    SAMPLE_SLOT slots[SAMPLE_SLOTS];
    // What the handlers leave in port 61h besides the speaker bits, and in
    // the printer control port besides the strobe.
    uint8_t port61;
    uint8_t printer_control;

    // The speed measurement, taken once: it costs 16 clock ticks.
    int16_t measured;  // 1 once taken
    int16_t measured_device;
    int16_t measured_voices;
};

extern SOUND_WORK sound_work;

// ---- pool operations (pool.cpp) ----------------------------------------------------

void init_sound_pool(const void* end, const void* start);
void name_block(int16_t slot, int16_t kind, const char* name);
// (kind, slot) of the first block of that name, or (-1, -1).
void find_block(const char* name, int16_t* kind, int16_t* slot);
// The table entry of a block of that name and kind, or -1.
int16_t find_named_block(const char* name, int16_t kind);
int16_t count_block_slots(int16_t kind);
// Start paragraph of the new block; -1 when (kind, slot) exists; -2 when
// there is no room in the pool or in the table.
int32_t alloc_block(int16_t slot, int16_t kind, uint16_t paragraphs);
// The entry's index, or -1.
int16_t block_entry(int16_t slot, int16_t kind);
// Start and paragraphs; -1 when there is no such block.
int32_t block_location(int16_t slot, int16_t kind, uint16_t* paragraphs);
int16_t free_block(int16_t slot, int16_t kind);
void compact_pool();
void free_kind(int16_t kind);
int16_t table_entries();
// The pool's bytes at a paragraph.
uint8_t* paragraph_address(uint16_t paragraph);

// ---- files (files.cpp) ---------------------------------------------------------------

int16_t load_effect_file(const char* name);
int16_t load_score_file(const char* name);
// A loaded sample as a slot: its data, its loop points (a loop that does
// not lie inside the sample is no loop) and its length, bounded by the
// bytes its file holds.
SAMPLE_SLOT sample_slot_of(int16_t entry);
// The pitch note of a loaded sample, 60 when the file's is no note.
uint16_t sample_pitch(int16_t entry);
// The instrument names of a loaded score: their offsets in the block and
// the offset of the first event. False when the names do not lie whole in
// the file or are too many or too long.
bool score_names(int16_t entry, uint16_t* offsets, int16_t* count, uint16_t* events);
uint16_t read_word(const uint8_t* at);

// ---- playback (timer.cpp, sequencer.cpp, effects.cpp, speed.cpp) --------------------

bool driver_handler_installed();
void start_sound_timer();
void stop_sound_timer();
// Port 61h bits 0 and 1 cleared, the sound chip's four channels silent, the
// Sound Source deselected, every voice silent: whatever is hooked.
void silence_outputs();
void speaker_hifi_isr(pc::REGS& r);
void speaker_lofi_isr(pc::REGS& r);
void speaker_beep_isr(pc::REGS& r);
void tandy_chip_isr(pc::REGS& r);
void sound_source_isr(pc::REGS& r);
void score_step();
int16_t start_score(int16_t voices, int16_t device, const char* name);
int16_t start_effect(int16_t device, const char* name);
int16_t play_effect_direct(const char* name);
int16_t play_effect_timed(const char* name);
// The block entry about to be freed, or moved from `from` to `to`
// paragraphs: what plays from it stops, or follows it.
void block_freed(uint16_t start, uint16_t paragraphs);
void block_moved(uint16_t from, uint16_t to, uint16_t paragraphs);

struct SPEED_ROW {
    int16_t threshold;
    int16_t device;
    int16_t voices;
};
constexpr int16_t SPEED_ROWS = 7;
extern const SPEED_ROW speed_table[SPEED_ROWS];
// The row a speed score picks.
const SPEED_ROW& speed_row(int16_t score);
// The score, with the device and voice count it picks.
int16_t detect_sound_speed(int16_t* device, int16_t* voices);
// The measured device and voice count, measuring the first time only.
void measured_output(int16_t* device, int16_t* voices);

// ---- note tables (notes.cpp) -----------------------------------------------------------

extern uint16_t mixer_step[NOTES];
extern uint16_t speaker_divisor[NOTES];
extern uint16_t tandy_divisor[NOTES];  // low byte the first byte sent, high byte the second
void build_note_tables();
