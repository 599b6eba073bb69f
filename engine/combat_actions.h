// What happens in a fight's turns: members' and monsters' blows, ranged
// attacks and monster spells, damage to monsters and the operations on
// monsters and whole groups, the songs' effects for one round, and the
// treasure of a won fight.
#pragma once

#include <cstdint>

#include "engine/combat.h"

// The round's song effects, cleared by end_round_songs.
extern int16_t song_armor_bonus;
extern int16_t song_extra_attack;
extern uint8_t spell_shield;

// Results of a blow on a member (besides damage_member's 0, 1, 2) and of
// damage_monster.
constexpr int16_t HIT_SLAYING_CRITICAL = 1;
constexpr int16_t MONSTER_LIVES = 3;
constexpr int16_t MONSTER_KILLED = 4;
constexpr int16_t MONSTER_ALREADY_DEAD = 5;
constexpr int16_t HIT_MISSED = 6;

// The sound effects of the fight.
constexpr int16_t SOUND_MONSTER_HURT = 3;
constexpr int16_t SOUND_MONSTER_DIES = 4;
constexpr int16_t SOUND_MISS = 6;
constexpr int16_t SOUND_MONSTER_HEALED = 7;
constexpr int16_t SOUND_SPELL = 9;
constexpr int16_t SOUND_FAILURE = 10;

// The picture and the wait of a won fight's treasure.
constexpr int16_t TREASURE_PICTURE = 28;
constexpr int16_t TREASURE_WAIT = 10;

void member_attacks_monsters(int16_t m, BATTLE_CHOICE* choice);
void member_attacks_member(int16_t m, BATTLE_CHOICE* choices);
// One blow with weapon (a slot, or -1 for bare hands): on member target
// when group is 99, else on monster target of group.
void melee_attack(int16_t m, int16_t group, int16_t target, int16_t weapon);
// The dice of a member's bare-hand blow.
DICE bare_hand_dice(const MEMBER* p);
int16_t member_hits_member(int16_t m, int16_t t, int16_t weapon, bool defends);
// The group to strike next, or -1.
int16_t member_hits_monster(int16_t m, int16_t g, int16_t k, int16_t weapon);
void monster_hits_member(int16_t g, int16_t k, BATTLE_CHOICE* choices);
void monster_hits_monster(int16_t g, int16_t k, int16_t d);
void monster_ranged_attack(int16_t g);

void kill_monster(int16_t g, int16_t k);
int16_t damage_monster(int16_t g, int16_t k, int16_t amount, int16_t type);
void heal_monster(int16_t g, int16_t k, int16_t amount);
void clear_monster_status(uint16_t bits, int16_t g, int16_t k);
void set_monster_status(uint16_t bits, int16_t g, int16_t k);
void restore_monster_level(int16_t g, int16_t k);
void drain_monster_level(int16_t g, int16_t k);
void dispel_illusion(int16_t g, int16_t k);
void lower_monster_ac(int16_t g, int16_t k, int16_t n);
void adjust_monster_to_hit(int16_t g, int16_t k, int16_t n);

void slay_group(int16_t g);
void damage_group(int16_t g, int16_t amount, int16_t type);
void heal_group(int16_t g, int16_t amount);
void clear_group_status(uint16_t bits, int16_t g);
void set_group_status(uint16_t bits, int16_t g);
void restore_group_level(int16_t g);
void drain_group_level(int16_t g);
void dispel_group_illusions(int16_t g);
void lower_group_ac(int16_t g, int16_t n);
void adjust_group_to_hit(int16_t g, int16_t n);

bool group_resists_spell(int16_t spell, int16_t g, int16_t k);
void award_treasure();
bool monster_saving_roll(int16_t g, int16_t k);
void apply_combat_song(int16_t m, int16_t song);
void end_round_songs();
