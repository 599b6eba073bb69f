// Stand-in until spell casting is built.
#include "engine/spells.h"

void cast_command() {}
int16_t choose_spell(int16_t, int16_t*, int16_t*, int16_t*) { return -1; }
int16_t read_spell_code(int16_t) { return -1; }
void cast_spell(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void release_spell(int16_t, int16_t, int16_t, int16_t) {}
void resolve_spell(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void apply_spell(int16_t, int16_t, int16_t, int16_t, int16_t* undo) { *undo = -1; }
void spell_cure_status(uint16_t, int16_t, int16_t, int16_t) {}
void spell_inflict_status(uint16_t, int16_t, int16_t, int16_t) {}
