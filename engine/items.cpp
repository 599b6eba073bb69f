// Stand-in until items are built.
#include "engine/items.h"

void list_items(int16_t, bool) {}
int16_t pick_carried_item(int16_t) { return -1; }
int16_t pick_equipped_item(int16_t) { return -1; }
void use_command() {}
int16_t find_equipped_type(int16_t, int16_t) { return -1; }
void toggle_equip(int16_t, int16_t) {}
void equip_item(int16_t, int16_t) {}
void unequip_item(int16_t, int16_t) {}
int16_t choose_item(int16_t, int16_t*, int16_t*, int16_t*) { return -1; }
void use_item(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void zot_item(int16_t, int16_t, int16_t) {}
int16_t random_item_slot(int16_t) { return -1; }
void remove_item(int16_t, int16_t) {}
void drop_item(int16_t, int16_t) {}
void trade_item(int16_t, int16_t, int16_t) {}
int16_t find_empty_slot(int16_t) { return -1; }
bool give_item(int16_t, int16_t, int16_t) { return false; }
bool take_item_number(int16_t, int16_t) { return false; }
int16_t count_holders(int16_t) { return 0; }
void buy_item(int16_t, int16_t, uint32_t) {}
