// Stand-in until the running spells are built.
#include "engine/running_spells.h"

RUNNING_SPELL running_spells[RUNNING_SPELL_SLOTS];
int16_t running_spell_count;

void add_running_spell(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void run_spells() {}
void end_spell(int16_t) {}
void remove_spell(int16_t) {}
void copy_spell_entry(int16_t, int16_t) {}
void dispel_all_spells() {}
void end_combat_spells() {}
void end_group_spells(int16_t) {}
void end_target_spells(int16_t, int16_t) {}
void retarget_spells(int16_t, int16_t, int16_t) {}
void end_phase_doors() {}
void end_light_spells() {}
