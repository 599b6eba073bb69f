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

// The condition of a line; a DO line has none.
enum SPECIAL_CONDITION {
    CONDITION_DO = -1,
    CONDITION_ANYONE_CARRIES = 0,
    CONDITION_EVERYONE_CARRIES = 1,
    CONDITION_LAST_INPUT = 2,
    CONDITION_SAYS_YES = 3,
    CONDITION_LOCAL_SET = 4,
    CONDITION_LOCAL_CLEAR = 5,
    CONDITION_FACING = 6,
    CONDITION_MONSTER_IN_PARTY = 7,
    CONDITION_CLASS_IN_PARTY = 8,
    CONDITION_DAYTIME = 9,
    CONDITION_COUNTER_ABOVE = 10,
    CONDITION_COUNTER_EQUALS = 11,
    CONDITION_WON_LAST_COMBAT = 12,
    CONDITION_GLOBAL_SET = 13,
    CONDITION_GLOBAL_CLEAR = 14,
    CONDITION_RANDOM_PERCENT = 15,
    CONDITION_RACE_IN_PARTY = 16
};
constexpr int SPECIAL_CONDITION_COUNT = 17;

// The actions; p1, p2 and p3 are the line's three values.
enum SPECIAL_ACTION {
    ACT_NOTHING = 0,
    ACT_STOP = 1,
    ACT_SPIN = 2,
    ACT_DARKNESS_ZONE = 3,
    ACT_SILENCE_ZONE = 4,
    ACT_ANTIMAGIC_ZONE = 5,
    ACT_GET_INPUT = 6,
    ACT_SET_LOCAL = 7,         // flag p1
    ACT_CLEAR_LOCAL = 8,       // flag p1
    ACT_TAKE_ITEM = 9,         // item p1
    ACT_GIVE_ITEM = 10,        // item p1
    ACT_SELL_ITEM = 11,        // item p1 for p2 gold
    ACT_CAST_FOR_GOLD = 12,    // spell p1 for p2 gold
    ACT_PRINT = 13,            // the text
    ACT_GIVE_SPELL_POINTS = 14,
    ACT_TAKE_SPELL_POINTS = 15,
    ACT_HEAL = 16,
    ACT_DAMAGE = 17,           // p1 hit points of DAMAGE_TYPE p2
    ACT_GIVE_SONGS = 18,
    ACT_TAKE_SONGS = 19,
    ACT_MOVE_BACK = 20,
    ACT_MOVE_FORWARD = 21,
    ACT_TELEPORT = 22,         // to x p1, y p2, facing p3 on the map named by the text
    ACT_GUILD = 23,
    ACT_REVIEW_BOARD = 24,
    ACT_SHOP = 25,
    ACT_TRAP = 26,
    ACT_PICTURE = 27,          // picture p1
    ACT_CLEAR_SPECIAL_AT = 28, // x p1, y p2
    ACT_MAKE_SPECIAL_AT = 29,  // special p1 at x p2, y p3
    ACT_CAPTION = 30,          // the text under the view
    ACT_MONSTER_JOINS = 31,    // monster p1
    ACT_MONSTERS_LEAVE = 32,
    ACT_MONSTERS_HOSTILE = 33,
    ACT_SOUND = 34,            // effect p1
    ACT_SET_COUNTER = 35,
    ACT_ADD_COUNTER = 36,
    ACT_SET_ENCOUNTER = 37,       // monster p1
    ACT_SET_ENCOUNTER_SIZE = 38,  // p1 monsters of kind p2
    ACT_BEGIN_COMBAT = 39,
    ACT_CHEST = 40,               // item p1, trap type p2, damage p3, the text
    ACT_SET_GLOBAL = 41,
    ACT_CLEAR_GLOBAL = 42,
    ACT_GIVE_GOLD = 43,
    ACT_GIVE_EXPERIENCE = 44,
    ACT_PRESS_ANY_KEY = 45,
    ACT_MONSTER_LEAVES = 46,      // the Monster member named by the text
    ACT_MONSTER_HOSTILE = 47,     // the same
    ACT_FACE = 48,                // facing p1
    ACT_CLEAR_THIS_SPECIAL = 49,
    ACT_CHANGE_THIS_SPECIAL = 50, // to special p1
    ACT_RANDOM_ENCOUNTER = 51
};
constexpr int SPECIAL_ACTION_COUNT = 52;

// Flags 0 to 15, flag f in bit f.
constexpr int16_t SPECIAL_FLAGS = 16;
// The sound effects an action may play.
constexpr int16_t SOUND_EFFECTS = 12;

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
// Each member in slot order rolls against his trap skill; the first who
// succeeds and can act says that he disarms the trap. His slot, or -1.
int16_t disarm_trap();
