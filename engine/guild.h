// The Guild of Adventurers: the menu in which the party is formed from the
// roster, characters are made, the party is saved, and from which the party
// leaves onto the map at 6 a.m.
#pragma once

#include <cstdint>

// The guild's picture and its caption.
constexpr int16_t GUILD_PICTURE = 40;

// The whole visit; returns when the party steps out of the door.
void guild_menu();
// Lists the roster and lets the player pick a name; false after Esc.
bool pick_roster_entry(char* name);
void add_member();
void remove_member();
void disk_options_menu();
