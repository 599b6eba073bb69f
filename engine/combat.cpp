// Stand-in until the fight is built.
#include "engine/combat.h"

uint8_t in_combat;
uint8_t intra_party_fight;
uint8_t party_may_move;
uint8_t party_escaped;
int16_t round_number;

int16_t fight_combat() { return 2; }
void begin_combat() {}
int16_t end_combat() { return 2; }
bool ask_intra_party_round() { return false; }
void show_foes() {}
bool no_foes_left() { return true; }
void remove_dead_monsters() {}
int16_t choose_party_action(BATTLE_CHOICE*) { return ACTION_MELEE; }
int16_t choose_member_options(BATTLE_CHOICE*) { return 3; }
int16_t choose_member_option(int16_t, BATTLE_CHOICE*) { return 3; }
int16_t build_turn_order(TURN_ENTRY*) { return 0; }
void take_turn(int16_t, int16_t, const TURN_ENTRY*, BATTLE_CHOICE*) {}
void do_member_option(int16_t, BATTLE_CHOICE*) {}
void monsters_advance(int16_t) {}
void end_of_round() {}
int16_t pick_group() { return 99; }
int16_t random_live_monster(int16_t) { return -1; }
int16_t random_melee_group() { return -1; }
