// Stand-in until the combat actions are built.
#include "engine/combat_actions.h"

int16_t song_armor_bonus;
int16_t song_extra_attack;
uint8_t spell_shield;

void member_attacks_monsters(int16_t, BATTLE_CHOICE*) {}
void member_attacks_member(int16_t, BATTLE_CHOICE*) {}
void melee_attack(int16_t, int16_t, int16_t, int16_t) {}
int16_t member_hits_member(int16_t, int16_t, int16_t, bool) { return HIT_MISSED; }
int16_t member_hits_monster(int16_t, int16_t, int16_t, int16_t) { return -1; }
void monster_hits_member(int16_t, int16_t, BATTLE_CHOICE*) {}
void monster_hits_monster(int16_t, int16_t, int16_t) {}
void monster_ranged_attack(int16_t) {}
void kill_monster(int16_t, int16_t) {}
int16_t damage_monster(int16_t, int16_t, int16_t, int16_t) { return MONSTER_ALREADY_DEAD; }
void heal_monster(int16_t, int16_t, int16_t) {}
void clear_monster_status(uint16_t, int16_t, int16_t) {}
void set_monster_status(uint16_t, int16_t, int16_t) {}
void restore_monster_level(int16_t, int16_t) {}
void drain_monster_level(int16_t, int16_t) {}
void dispel_illusion(int16_t, int16_t) {}
void lower_monster_ac(int16_t, int16_t, int16_t) {}
void adjust_monster_to_hit(int16_t, int16_t, int16_t) {}
void slay_group(int16_t) {}
void damage_group(int16_t, int16_t, int16_t) {}
void heal_group(int16_t, int16_t) {}
void clear_group_status(uint16_t, int16_t) {}
void set_group_status(uint16_t, int16_t) {}
void restore_group_level(int16_t) {}
void drain_group_level(int16_t) {}
void dispel_group_illusions(int16_t) {}
void lower_group_ac(int16_t, int16_t) {}
void adjust_group_to_hit(int16_t, int16_t) {}
bool group_resists_spell(int16_t, int16_t, int16_t) { return false; }
void award_treasure() {}
bool monster_saving_roll(int16_t, int16_t) { return false; }
void apply_combat_song(int16_t, int16_t) {}
void end_round_songs() {}
