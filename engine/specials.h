// Special squares: the programs of up to 20 lines that run when the party
// enters a square, their conditions and actions, and the state they keep.
#pragma once

#include <cstdint>

#include "engine/records.h"

// Flow codes of an action, a line and a program.
constexpr int16_t FLOW_GO_ON = 0;
constexpr int16_t FLOW_STOP = -1;
constexpr int16_t FLOW_STEP_FORWARD = -2;
constexpr int16_t FLOW_STEP_BACK = -3;

// Travels with the party in every LOCATION.
extern uint16_t global_flags;
extern uint16_t local_flags;
extern uint16_t special_counter;
extern char last_input[14];
// Traps are disabled while this is above 0.
extern int16_t trap_guard;
extern uint8_t darkness_zone;
extern uint8_t silence_zone;
extern uint8_t antimagic_zone;
extern uint8_t won_last_combat;

// The flow code of the last line run.
int16_t run_special(int16_t special);
int16_t do_special_line(const SPECIAL_LINE* line);
bool test_special_condition(int16_t condition, const char* text, int16_t value);
int16_t do_special_action(int16_t action, const char* text, int16_t p1, int16_t p2, int16_t p3);
void clear_special_state();
void clear_zone_flags();
bool in_darkness_zone();
bool in_silence_zone();
bool in_antimagic_zone();
// Set: one more guard; else one fewer, not below 0.
void adjust_trap_guard(int16_t flag);
