// The adventure's tables. Each has one slot more than a file may fill, so a
// loader can read one record ahead; records at or beyond the count are never
// used.
#pragma once

#include <cstdint>

#include "engine/records.h"

constexpr int ITEM_SLOTS = 101;
constexpr int SPELL_SLOTS = 101;
constexpr int MONSTER_SLOTS = 101;
constexpr int SPECIAL_SLOTS = 31;
constexpr int MAX_ITEMS = 100;
constexpr int MAX_SPELLS = 100;
constexpr int MAX_MONSTERS = 100;
constexpr int MAX_SPECIALS = 30;

constexpr int BUILTIN_ITEMS = 11;
constexpr int BUILTIN_SPELLS = 10;
constexpr int BUILTIN_MONSTERS = 10;
constexpr int BUILTIN_SPECIALS = 5;

extern ITEM item_table[ITEM_SLOTS];
extern int16_t item_count;
// The classes that may equip an item: a class may when its byte here and
// the item's class_mask share a bit.
extern const uint8_t CLASS_MASK[CLASS_COUNT];

extern SPELL spell_table[SPELL_SLOTS];
extern int16_t spell_count;
// Gold for school level k + 1 to a caster who knows k levels.
extern const uint16_t spell_level_prices[7];

extern MONSTER monster_table[MONSTER_SLOTS];
extern int16_t monster_count;

extern SPECIAL special_table[SPECIAL_SLOTS];
extern int16_t special_count;

// The map in play.
extern MAP current_map;

// The contents both programs start with.
extern const ITEM builtin_items[BUILTIN_ITEMS];
extern const SPELL builtin_spells[BUILTIN_SPELLS];
extern const MONSTER builtin_monsters[BUILTIN_MONSTERS];
extern const SPECIAL builtin_specials[BUILTIN_SPECIALS];

// Puts the built-in contents back into every table, clears the slots above
// them and makes current_map an empty map without specials. The tables
// hold this at program start already.
void fill_builtin_tables();
