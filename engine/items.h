// A member's eight inventory slots: listing and picking items, equipping
// them, using them (spells, bows and arrows, thrown weapons), dropping,
// trading, giving, taking and buying.
#pragma once

#include <cstdint>

// The battle action "use".
constexpr int16_t CHOSE_USE = 4;

void list_items(int16_t m, bool equipped_only);
// A slot, or -1.
int16_t pick_carried_item(int16_t m);
int16_t pick_equipped_item(int16_t m);
void use_command();
// The first equipped item of the type, or -1.
int16_t find_equipped_type(int16_t m, int16_t type);
void toggle_equip(int16_t m, int16_t slot);
void equip_item(int16_t m, int16_t slot);
void unequip_item(int16_t m, int16_t slot);
// 4 with slot, group and index set, or -1.
int16_t choose_item(int16_t m, int16_t* slot, int16_t* group, int16_t* index);
void use_item(int16_t m, int16_t slot, int16_t group, int16_t index, int16_t distance);
void zot_item(int16_t m, int16_t slot, int16_t charges);
int16_t random_item_slot(int16_t m);
void remove_item(int16_t m, int16_t slot);
void drop_item(int16_t m, int16_t slot);
void trade_item(int16_t receiver, int16_t giver, int16_t slot);
int16_t find_empty_slot(int16_t m);
bool give_item(int16_t m, int16_t item, int16_t charges);
bool take_item_number(int16_t m, int16_t item);
int16_t count_holders(int16_t item);
void buy_item(int16_t m, int16_t item, uint32_t price);
