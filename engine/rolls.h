// The dice rules behind fights and spells and the member bookkeeping around
// them: to-hit rolls and saving throws, spell points and songs, the
// character sheet, monsters joining, gold and experience, levels.
#pragma once

#include <cstdint>

struct MEMBER;

// Gold and experience never pass this.
constexpr uint32_t ACCOUNT_LIMIT = 4000000000u;

// 0 below 15, else v - 14.
uint8_t attribute_bonus(int16_t v);
bool roll_to_hit(int16_t member_class, int16_t level, int16_t bonus, int16_t target_ac);
bool roll_save(int16_t member_class, int16_t level, int16_t bonus);
// The saving throw of a target address; a party member who saves is named.
bool target_saves(int16_t group, int16_t index);

void drain_spell_points(int16_t m, int16_t n);
// n spell points for every living caster; with the daylight flag only when
// the party is outdoors by day.
void regenerate_spell_points(int16_t n, bool daylight);
void add_torv_songs(int16_t m, int16_t n);
void add_party_torv_songs(int16_t n);
bool party_has_hostile_monster();

// The three pages of the character sheet.
void show_character(int16_t m);

// A monster of the table joins the party: its slot, or -1.
int16_t join_monster(int16_t mon);
void member_from_monster(int16_t mon, int16_t slot);

void add_gold(int16_t m, uint32_t n);
void add_experience(int16_t m, uint32_t n);
uint32_t exp_for_level(int16_t member_class, int16_t level);
uint32_t decode_exp_byte(uint8_t x);

// The member's level in the school of a casting class; nullptr for the
// other classes.
uint8_t* class_school_level(MEMBER* member, int16_t member_class);

// The attribute gained with a new level.
void raise_random_attribute(int16_t m);
void drain_level(int16_t m);
void restore_levels(int16_t m);
// Says why a member cannot act, if he cannot.
bool member_cannot_act(int16_t m);
