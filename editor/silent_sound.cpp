// The sound layer of a program that makes no sound: the seven entry points
// do nothing, except that sound on and off still answers the player.
#include "engine/sound.h"

#include "screen/text.h"

int16_t sound_on = 1;

void init_sound() {}

void shutdown_sound() {}

void toggle_sound()
{
    sound_on = (int16_t)(1 - sound_on);
    print_text(sound_on == 1 ? "Sound on.\n" : "Sound off.\n");
}

void play_effect(int16_t) {}

void start_song_music(int16_t) {}

void stop_song_music() {}

// Returns at once: there is nothing to wait for.
void play_short_song(int16_t) {}
