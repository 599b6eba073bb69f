// Casting spells by their four-letter codes, in exploration and in a
// fight: the range rules, the resistance and saving throws, and the thirty
// effects on members, monsters, groups and the party.
#pragma once

#include <cstdint>

#include "engine/records.h"

struct MEMBER;

// The battle action "cast".
constexpr int16_t CHOSE_CAST = 6;

void cast_command();
// 6 with spell, group and index set, or -1.
int16_t choose_spell(int16_t m, int16_t* spell, int16_t* group, int16_t* index);
// The spell number, or -1 after Esc.
int16_t read_spell_code(int16_t m);
// distance: to the target group in units of 10 feet; 0 for the party.
void cast_spell(int16_t m, int16_t spell, int16_t group, int16_t index, int16_t distance);
void release_spell(int16_t spell, int16_t group, int16_t index, int16_t distance);
void resolve_spell(int16_t spell, int16_t amount, int16_t group, int16_t index, int16_t range);
// undo: the summoned member's slot or -1, or the Phase Door's wall code.
void apply_spell(int16_t spell, int16_t amount, int16_t group, int16_t index, int16_t* undo);
void spell_cure_status(uint16_t bits, int16_t spell, int16_t group, int16_t index);
void spell_inflict_status(uint16_t bits, int16_t spell, int16_t group, int16_t index);

// True for a number of the spell table; any other shows "Attempt to access
// non-existant spell!" and is false.
bool spell_in_table(int16_t spell);
// The target kind of a spell; a value outside the four kinds counts as N/A.
int16_t spell_target(int16_t spell);
// The duration as steps for the running-spell table: 0 registers nothing.
int16_t spell_turns(int16_t spell);
// Whether a member knows enough of the spell's school to cast it.
bool knows_spell(const MEMBER* member, const SPELL* spell);
// The effect of apply_spell without its message; the running spells act
// again through it.
void spell_effect(int16_t spell, int16_t amount, int16_t group, int16_t index, int16_t* undo);
// The effects that act again on every step while their spell runs.
bool effect_acts_every_step(int16_t effect);
// The condition bit an effect sets (Poison and its kind) or clears (Cure
// Poison and its kind); 0 for the others.
uint16_t effect_status_bit(int16_t effect);
// Armour class lowered, or to-hit raised, by n on the spell's target.
void spell_armor_bonus(int16_t spell, int16_t group, int16_t index, int16_t n);
void spell_hit_bonus(int16_t spell, int16_t group, int16_t index, int16_t n);
