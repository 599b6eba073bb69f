// The spell editor: the list of the spell table, the spell form with its
// twelve fields, and the spell list that the other editors pick from.
#pragma once

#include <cstdint>

#include "engine/records.h"

void edit_spells();
// The spell list at 240 pixels with that PICK_MODE; -3 offers "(create
// new)". Its result.
int16_t pick_spell(int16_t mode);
// A new spell in slot `index`: "spell", "AAAA", "A spell goes off.", level
// 1, cost 1, range 1, the rest zero.
void new_spell(int16_t index);
void get_spell(int16_t index, SPELL* spell);
void put_spell(int16_t index, const SPELL* spell);
// The school 0-4 picked from the five casting classes, or the current one
// when cancelled.
int16_t pick_mage_class(int16_t school);
