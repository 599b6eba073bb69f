// What the maps and the explore loop call of modules still to come: the
// special squares, the running spells, combat, and the commands
// of songs, spells and items. Each moves to its own module's header when
// that module lands, and its stand-in in pending.cpp goes.
#pragma once

#include <cstdint>

// ---- special squares -------------------------------------------------------
extern uint16_t global_flags;
// The flow code of the square's program: 0 go on, -1 stop, -2 step
// forward, -3 step back.
int16_t run_special(int16_t special);
void clear_special_state();
void clear_zone_flags();
bool in_darkness_zone();

// ---- items ---------------------------------------------------------------------
// A slot of the member's items, or -1.
int16_t pick_carried_item(int16_t member);
void drop_item(int16_t member, int16_t slot);
void toggle_equip(int16_t member, int16_t slot);
void trade_item(int16_t receiver, int16_t member, int16_t slot);
void use_command();

// ---- spells, songs, combat ----------------------------------------
// The Phase Doors end without their walls coming back.
void end_phase_doors();
void cast_command();
void song_command();
// The song playing in exploration, 0-6; -1 none.
extern int16_t song_type;
extern uint8_t in_combat;
// 1 when the party won.
int16_t fight_combat();
