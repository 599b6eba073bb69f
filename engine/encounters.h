// The monster groups of an encounter: up to four groups of up to 99
// monsters of one kind each, built by make_encounter, and the random
// encounter that a step of game time may bring.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/records.h"

constexpr int MAX_GROUPS = 4;
constexpr int GROUP_SIZE = 99;

#pragma pack(push, 1)
// One monster group; the monsters fill slots 0 to count - 1 without gaps.
struct GROUP {
    int16_t distance;  // in units of 10 feet; 1 is melee range
    uint8_t advanced;  // the group advanced this round
    uint8_t pad_3;
    int16_t count;
    uint32_t gold;
    uint32_t experience;
    int16_t monster;  // index into monster_table
    int16_t hp[GROUP_SIZE];
    uint16_t status[GROUP_SIZE];  // STATUS bits
    int16_t level[GROUP_SIZE];    // lowered by level drain
    int16_t armor_class[GROUP_SIZE];
    int16_t hit_modifier[GROUP_SIZE];
};
#pragma pack(pop)
static_assert(sizeof(GROUP) == 1006 && offsetof(GROUP, count) == 4 && offsetof(GROUP, gold) == 6 &&
                  offsetof(GROUP, experience) == 10 && offsetof(GROUP, monster) == 14 &&
                  offsetof(GROUP, hp) == 16 && offsetof(GROUP, status) == 214 && offsetof(GROUP, level) == 412 &&
                  offsetof(GROUP, armor_class) == 610 && offsetof(GROUP, hit_modifier) == 808,
              "GROUP is 1006 bytes");

extern GROUP groups[MAX_GROUPS];
// Groups set up, 0 to 4; 0 again after every fight and special program.
extern int16_t group_count;

// Whether g names a group that is set up (0 to group_count - 1).
bool is_group(int16_t g);
// The monster type of group g (a group set up with a valid type).
const MONSTER* group_monster(int16_t g);
// The monsters of group g, 0 to 99.
int16_t group_size(int16_t g);
// Fields of a monster type as the fight uses them: moves and blows a round
// within 0 to 15, the largest group 1 to 99, the start distance 1 to 15.
int16_t monster_moves(const MONSTER* type);
int16_t monster_blows(const MONSTER* type);
int16_t most_appearing(const MONSTER* type);
int16_t farthest_start(const MONSTER* type);

// m is a valid monster index (the callers check it).
void make_encounter(int16_t m);
void fill_monster_group(int16_t g, int16_t count, int16_t m);
void check_random_encounter();
// 1 the fight was won, 0 it was not, -1 no monster fits the map.
int16_t random_encounter();
