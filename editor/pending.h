// What the main menu, the file menu and the lists call of the editor's
// parts still to come: the map editor with its blank map, the special
// squares' editor and Build Game. Each moves to its own module's header when
// that module lands, and its stand-in in pending.cpp goes.
#pragma once

#include <cstdint>

// The map editor; returns to the main menu.
void edit_maps();
// Writes blank.map, a walled map of 22 by 22 squares.
void make_blank_dungeon();
// A new special square in slot `index` of special_table.
void new_special(int16_t index);
// Build Game; returns to the file menu.
void build_game();
