// What the start-up and the shut-down call of modules still to come: the
// play screen and the picture animation of the screen layer, the world's
// maps, the explore loop and the special squares' global flags. Each moves to its own module's header when that module
// lands, and its stand-in in pending.cpp goes.
#pragma once

#include <cstdint>

void load_play_screen();
void stop_animation();
// Enters the map at x, y (from the south edge) with the facing.
void go_to_map(const char* name, int16_t x, int16_t y, int16_t facing);
void explore();
extern uint16_t global_flags;
