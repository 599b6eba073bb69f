// The seven entry points through which the engine reaches the sound layer.
// torvgame links the sound front end; velk links the editor's silent module,
// which has the same names.
#pragma once

#include <cstdint>

// The two device codes of setup.zvd (6, the speaker's best mode, until the
// file is read); the front end starts the sound from them.
extern int16_t music_device;
extern int16_t effect_device;
// Music and effects play only while this is 1; each module keeps its own.
extern int16_t sound_on;

void init_sound();
void shutdown_sound();
// Turns sound on or off and says so in the message window.
void toggle_sound();
void play_effect(int16_t effect);
void start_song_music(int16_t song);
void stop_song_music();
// A song started in combat, stopped after its length.
void play_short_song(int16_t song);
