// The monster editor: the list of the monster table, the monster form with
// its seventeen fields, the combat-options and ranged-attack dialogs, the
// picture preview and the monster's worth; and the monster list that the
// other editors pick from.
#pragma once

#include <cstdint>

#include "engine/records.h"

void edit_monsters();
// The monster list at 240 pixels with that PICK_MODE; -5 offers "(create
// new)". Its result.
int16_t pick_monster(int16_t mode);
// A new monster in slot `index`: "monster", "swings at", distance 1, one
// move and attack a round, Random in every round, armour class 10, one
// appearing, level 1, the rest zero.
void new_monster(int16_t index);
// The copy has its spare byte (offset 15) cleared.
void get_monster(int16_t index, MONSTER* monster);
void put_monster(int16_t index, const MONSTER* monster);
// The two sub-dialogs change the record; Esc puts their fields back.
void edit_combat_options(MONSTER* monster);
void edit_ranged_attack(MONSTER* monster);
