// Torv songs: the song a torv plays while the party explores, with its
// effect at the start, on every step and at the end, and the songs begun
// in a fight.
#pragma once

#include <cstdint>

constexpr int SONG_COUNT = 7;

extern int16_t song_type;  // the song playing, -1 none
extern uint8_t song_suspended;
extern int16_t song_player;  // the torv's party slot, -1 none
extern int16_t song_turns_left;
extern int16_t combat_song_player;
// Added to every saving throw of the party.
extern int16_t save_modifier;
extern uint8_t encounters_suppressed;
extern const char* const song_titles[SONG_COUNT];

// A song 0 to 6, or -1.
int16_t pick_song();
void song_command();
bool check_torv_can_play(int16_t m);
// The song, or -1.
int16_t start_combat_song(int16_t m, int16_t song);
void play_song(int16_t m, int16_t song);
void apply_song_effect(int16_t m, int16_t song);
void tick_song();
void stop_song();
void finish_song();
void suspend_song();
void resume_song();
