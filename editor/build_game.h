// Build Game: a playable game folder from the author's files, step by step
// with a progress window: the start map and the guild square on it, the
// start location, the other maps, the three tables, the two programs, the
// pictures and the pics, newdpics and sound folders.
#pragma once

#include <cstdint>

#include "engine/records.h"

// Every step in its order; a cancelled or failed one ends the build with
// what was copied so far. Returns to the file menu.
void build_game();
// 1 when square (x, y) of the map (y from the bottom) holds a guild or the
// author accepts one that find_guild offers (x and y then name it); else
// "No guild found on map!" and 0.
int16_t check_guild(const MAP* map, int16_t* x, int16_t* y);
// Offers every guild square of the map in turn; 1 with x and y set for the
// one accepted, 0 when none is.
int16_t find_guild(const MAP* map, int16_t* x, int16_t* y);
// directory\start.zvd; 1, or 0 after its message.
int16_t write_start_file(const char* directory, const LOCATION* location);
void make_subdirectory(const char* directory, const char* name);
// Every file of the current directory's subdirectory `name` into
// directory\name; 0 when all were copied, -1 when one failed or the
// subdirectory is missing. The current directory is `saved` afterwards.
int16_t copy_directory(const char* directory, const char* name, const char* saved);
