// The map editor: a .map file's header on a form, its 22 by 22 squares on
// the drawing screen with a first-person view and an overview of the whole
// map, and the special squares attached to it.
#pragma once

#include <cstdint>

#include "engine/records.h"
#include "screen/windows.h"

// The file list, the header form, the drawing screen and the special
// editor, until the file list is cancelled.
void edit_maps();
// blank.map: a map of 22 by 22 squares walled round, with the first five
// specials of the table.
void make_blank_dungeon();
// The map and its special_count specials to its file_name + ".map"; 1, or
// -1 after the messages.
int16_t save_map(const MAP* map);
// The drawing screen over the map, which it changes in place; 0 after F1.
int16_t draw_map(MAP* map);
// One square in compass direction d (0 north, 1 east, 2 south, 3 west),
// wrapping at the edges; the cursor cell, the fields and the view follow.
void move_map_cursor(ELEMENT* screen, int16_t d, const MAP* map);
// All 484 cells of the overview, without the arrow.
void redraw_map_overview();
