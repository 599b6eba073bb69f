// The item editor: the list of the item table, the item form with its
// thirteen fields, and the dice and user-class dialogs that the spell and
// monster editors use too.
#pragma once

#include <cstdint>

#include "engine/records.h"

void edit_items();
// The item list at 240 pixels with that PICK_MODE; its result.
int16_t pick_item(int16_t mode);
// A new item in slot `index`: "item", "strikes at", "and hits for", 100%
// extra-damage chance, no spell, price 1, the rest zero.
void new_item(int16_t index);
void get_item(int16_t index, ITEM* item);
void put_item(int16_t index, const ITEM* item);
// The edited dice, or the given ones when cancelled.
DICE edit_dice(DICE dice);
// The edited class mask, or the given one when cancelled.
uint8_t edit_user_classes(uint8_t mask);
// "None", "Multiple", "Lower mage", "Upper mage" or the one class's name.
const char* user_class_summary(uint8_t mask);
