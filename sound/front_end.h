// The sound front end's own state and files, beside the seven entry points
// of engine/sound.h: the sound pool it shares between a MIDI driver and the
// digitized-sound driver, the output devices the speaker music and effects
// go to, and the files of every song and effect.
#pragma once

#include <cstdint>

constexpr uint32_t SOUND_POOL_SIZE = 65536;
// With one music card and the speaker for the rest, the digitized driver
// keeps the pool from this byte on.
constexpr uint32_t SOUND_POOL_SPLIT = 43000;
constexpr int16_t SONGS = 7;
constexpr int16_t EFFECTS = 12;

alignas(16) extern uint8_t sound_pool[SOUND_POOL_SIZE];
extern uint32_t sound_pool_fill;
extern uint32_t last_sound_file_size;

extern int16_t music_output_device;
extern int16_t music_voices;
extern int16_t effect_output_device;
extern int16_t midi_driver_handle;

// Seconds a short song plays before it is stopped.
extern const int16_t short_song_seconds[SONGS];

// The digitized driver's files, by number.
extern const char* const effect_files[EFFECTS];
extern const char* const score_files[SONGS];
extern const char* const short_score_files[SONGS];

// Reads sound\NAME into the pool at the fill mark; null when the player
// chose "(ignore)" for a missing file.
uint8_t* load_sound_file(const char* name);
