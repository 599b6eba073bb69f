// The party's place in the world: the map in play, the square and facing,
// stepping and turning, the specials of the squares entered, light and
// darkness, the walls a Phase Door opens, secret doors nearby, and the
// automap.
#pragma once

#include <cstdint>

#include "engine/records.h"

constexpr int16_t MAP_SQUARES = MAP_SIZE * MAP_SIZE;  // 484

// Column 0-21 from the west; -1 while the party is off every map, so that
// the next go_to_map loads the map again.
extern int16_t party_x;
// Map row 0-21, row 0 at the north.
extern int16_t party_row;
extern int16_t party_facing;
// 1 when the map in play is a City or Wilderness.
extern uint8_t outdoors;
// While set, turns and steps say the new facing.
extern uint8_t compass;
// One bit per running light source.
extern uint8_t light_mask;
constexpr uint8_t LIGHT_SPELL = 2;
constexpr uint8_t LIGHT_SONG = 4;
// 1 for every square (row x 22 + column) the party has stood on.
extern uint8_t visited[MAP_SQUARES];

// A facing from data brought into 0-3 (taken modulo 4).
int16_t facing_index(int16_t facing);

// Loads the map when it is not the one in play, puts the party at x and y
// (from the bottom) with the facing and draws the view. The square's special
// does not run.
void go_to_map(const char* name, int16_t x, int16_t y, int16_t facing);
void save_location(LOCATION* location);
// x = y = -1: the party's square. Squares off the map are left alone.
void set_special_at(int16_t special, int16_t x, int16_t y);
// 1 when the party moved, 0 when a wall stopped it.
int16_t step_forward();
int16_t step_back();
// Runs the special of the party's square and follows its moves. Called
// while it runs (a scene a special opened steps the party out), the entry
// joins the chain in progress.
void enter_square();
// A chain of moves that specials ask for ends after this many steps: more
// than the map has squares means the party is being passed round a ring.
constexpr int16_t ENTER_CHAIN_LIMIT = MAP_SQUARES;

void turn_around();
void face_direction(int16_t facing);
void spin_party();
int16_t get_facing();
void redraw_view();
void set_compass(uint8_t flag);
void add_light(uint8_t bits);
void remove_light(uint8_t bits);
bool is_daylight_outdoors();

// Wall undo code: bits 0-8 the square (row x 22 + column), 9-10 the side,
// 11-12 the kind removed; -1 none.
int16_t open_wall_ahead(int16_t range);
void restore_wall(int16_t code);
void detect_secret_doors(int16_t range);
// The 7 by 7 squares round the party over the party lines; force shows
// unvisited squares and secret doors.
void show_map(int16_t force);
// An 8 by 8 4-bit cell (32 bytes) of the automap.
void draw_map_cell(uint8_t* cell, uint8_t walls, int16_t special, int16_t show_secret);
