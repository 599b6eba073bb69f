// Casting spells by their four-letter codes, in exploration and in a
// fight: the range rules, the resistance and saving throws, and the thirty
// effects on members, monsters, groups and the party.
#pragma once

#include <cstdint>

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
