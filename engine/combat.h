// The fight: rounds between the party and the monster groups of the
// encounter (or between members when there are none), the party's action,
// each member's battle option, the turn order and the end of a round.
#pragma once

#include <cstdint>

#include "engine/encounters.h"
#include "engine/members.h"

enum BATTLE_OPTION {
    OPTION_ATTACK = 1,        // value: hand weapon slot or -1
    OPTION_PARTY_ATTACK = 2,  // value: weapon; target: 99 and the member
    OPTION_DEFEND = 3,
    OPTION_USE_ITEM = 4,      // value: inventory slot
    OPTION_TORV_SONG = 5,     // value: song 0 to 6
    OPTION_CAST_SPELL = 6,    // value: spell number
    OPTION_HIDE = 7           // value: 1 when the hiding roll succeeded
};

// One member's choice, kept for the whole fight.
struct BATTLE_CHOICE {
    int16_t option;
    int16_t value;
    int16_t target_group;
    int16_t target_index;
};

struct TURN_ENTRY {
    int16_t group;  // 99 a member, else the monster group
    int16_t index;
    int16_t initiative;
};
constexpr int MAX_TURNS = MAX_PARTY + 4 * 99;

enum PARTY_ACTION { ACTION_ADVANCE = 1, ACTION_RUN_AWAY = 2, ACTION_MELEE = 3 };

extern uint8_t in_combat;
extern uint8_t intra_party_fight;
extern uint8_t party_may_move;
extern uint8_t party_escaped;
extern int16_t round_number;  // 0 to 3: the monsters' combat_options entry

// 1 when the party won, 2 otherwise.
int16_t fight_combat();
void begin_combat();
int16_t end_combat();
bool ask_intra_party_round();
void show_foes();
bool no_foes_left();
void remove_dead_monsters();
int16_t choose_party_action(BATTLE_CHOICE* choices);
int16_t choose_member_options(BATTLE_CHOICE* choices);
int16_t choose_member_option(int16_t m, BATTLE_CHOICE* choice);
int16_t build_turn_order(TURN_ENTRY* turns);
// By initiative, highest first; ties keep the order the selection leaves.
void sort_turns(TURN_ENTRY* turns, int16_t n);
void take_turn(int16_t round, int16_t party_action, const TURN_ENTRY* entry, BATTLE_CHOICE* choices);
void member_turn(int16_t party_action, int16_t m, BATTLE_CHOICE* choices);
void monster_turn(int16_t round, const TURN_ENTRY* entry, BATTLE_CHOICE* choices);
void do_member_option(int16_t m, BATTLE_CHOICE* choices);
void monsters_advance(int16_t g);
// What the roll of the member in position 0 must pass to run away: -99 when
// no monster can give chase.
int16_t run_away_threshold();
void end_of_round();
// A group index, 99 for the party, or -1 on Esc.
int16_t pick_group();
// Group 0's monster in the view window with its name under it.
void show_group_picture();

// A living monster of group g, or -1.
int16_t random_live_monster(int16_t g);
// A group within melee range with a living monster, or -1.
int16_t random_melee_group();
