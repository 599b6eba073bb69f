// Stand-in until the songs are built.
#include "engine/songs.h"

int16_t song_type = -1;
uint8_t song_suspended;
int16_t song_player = -1;
int16_t song_turns_left;
int16_t combat_song_player = -1;
int16_t save_modifier;
uint8_t encounters_suppressed;
const char* const song_titles[SONG_COUNT] = {"Safety Song",      "Sanctuary Score", "Bringaround Ballad",
                                             "Rhyme of Duotime", "Vesmira's Melody", "Tosk's Overture",
                                             "Mirl's Carrack"};

int16_t pick_song() { return -1; }
void song_command() {}
bool check_torv_can_play(int16_t) { return false; }
int16_t start_combat_song(int16_t, int16_t) { return -1; }
void play_song(int16_t, int16_t) {}
void apply_song_effect(int16_t, int16_t) {}
void tick_song() {}
void stop_song() {}
void finish_song() {}
void suspend_song() {}
void resume_song() {}
