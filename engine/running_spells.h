// The spells still in effect: a table of 100 entries, counted down once
// per step of game time and undone when they end.
#pragma once

#include <cstdint>

constexpr int RUNNING_SPELL_SLOTS = 100;

struct RUNNING_SPELL {
    int16_t turns;   // steps left; -1 until the fight ends; -2, -3 never end
    int16_t spell;
    int16_t amount;  // the roll; a Phase Door's wall code
    int16_t group;   // 99 the party, 0-3 a monster group, -1 none
    int16_t target;  // member or monster; a summon's party slot
};

extern RUNNING_SPELL running_spells[RUNNING_SPELL_SLOTS];
extern int16_t running_spell_count;

void add_running_spell(int16_t spell, int16_t turns, int16_t amount, int16_t group, int16_t target, int16_t undo);
void run_spells();
void end_spell(int16_t entry);
void remove_spell(int16_t entry);
void copy_spell_entry(int16_t to, int16_t from);
void dispel_all_spells();
void end_combat_spells();
void end_group_spells(int16_t group);
void end_target_spells(int16_t group, int16_t target);
void retarget_spells(int16_t group, int16_t old_index, int16_t new_index);
// The member in party slot m leaves: entries still naming him (summons that
// end at the next step) forget the slot, so that when they end they touch
// no one, whoever stands there by then.
void forget_member_spells(int16_t m);
// The Phase Doors end without their walls coming back.
void end_phase_doors();
void end_light_spells();
