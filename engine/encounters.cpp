/*
 * Builds the monster groups of a fight and decides when a random one starts.
 * check_random_encounter rolls against the map's chance, random_encounter picks a type of the
 * map's level, make_encounter fills the next free group, and fight_combat takes over. The small
 * readers clamp what they take from the tables, so odd file values stay within array bounds.
 */
#include "engine/encounters.h"

#include "engine/clock.h"
#include "engine/combat.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "engine/songs.h"
#include "engine/tables.h"
#include "screen/boxes.h"
#include "screen/general.h"
#include "screen/text.h"

GROUP groups[MAX_GROUPS];
int16_t group_count;

static int16_t clamp16(int32_t v, int16_t lo, int16_t hi)
{
    return (int16_t)(v < lo ? lo : v > hi ? hi : v);
}

bool is_group(int16_t g)
{
    return g >= 0 && g < group_count && g < MAX_GROUPS;
}

const MONSTER* group_monster(int16_t g)
{
    // A group's type is set from a checked index; a group that was never
    // filled reads as the first type rather than outside the table.
    const int16_t m = g >= 0 && g < MAX_GROUPS ? groups[g].monster : 0;
    return &monster_table[m >= 0 && m < MONSTER_SLOTS ? m : 0];
}

int16_t group_size(int16_t g)
{
    return g >= 0 && g < MAX_GROUPS ? clamp16(groups[g].count, 0, GROUP_SIZE) : 0;
}

// The monster file may hold anything; the fight reads the fields within the
// ranges the editor gives them, so that no value can make it run away.
int16_t monster_moves(const MONSTER* type)
{
    return clamp16(type->moves, 0, 15);
}

int16_t monster_blows(const MONSTER* type)
{
    return clamp16(type->attack_rate, 0, 15);
}

int16_t most_appearing(const MONSTER* type)
{
    return clamp16(type->max_appearing, 1, GROUP_SIZE);
}

int16_t farthest_start(const MONSTER* type)
{
    // The distance sits in the bits above the low four: 0x35 gives 3, while 0x05 gives 0 and is
    // raised to 1.
    return clamp16(type->start_distance >> 4, 1, 15);
}

void make_encounter(int16_t m)
{
    if (group_count >= MAX_GROUPS) {
        message_box("make_encounter: too many groups");
        return;
    }
    if (m < 0 || m >= monster_count)
        return;
    const MONSTER* type = &monster_table[m];
    // Set here because fill_monster_group leaves the distance alone.
    groups[group_count].distance = random_between(1, farthest_start(type));
    const int16_t n = random_between(1, most_appearing(type));
    fill_monster_group(group_count, n, m);
    // Counted only after filling, so is_group does not accept a half-built group.
    group_count++;
}

// Refills any of the slots without touching group_count.
void fill_monster_group(int16_t g, int16_t count, int16_t m)
{
    if (g < 0 || g >= MAX_GROUPS || m < 0 || m >= monster_count)
        return;
    const int16_t n = clamp16(count, 0, GROUP_SIZE);
    GROUP* group = &groups[g];
    const MONSTER* type = &monster_table[m];
    group->count = 0;
    group->gold = 0;
    // Experience is fixed for the whole group at once, 5 monsters worth 40 each making 200, while
    // gold is rolled monster by monster below.
    group->experience = monster_worth(type) * (uint32_t)n;
    group->monster = m;
    for (int16_t i = 0; i < n; i++) {
        group->gold += (uint32_t)roll_dice(type->gold_dice);
        const int16_t k = group->count;
        group->hp[k] = roll_dice(type->hp_dice);
        group->status[k] = 0;
        group->level[k] = type->level;
        group->armor_class[k] = type->armor_class;
        group->hit_modifier[k] = 0;
        group->count++;
    }
}

void check_random_encounter()
{
    if (encounters_suppressed)
        return;
    // A chance of 0 never brings an encounter, and 100 brings one at each check.
    if (random_between(1, 100) <= current_map.encounter_chance)
        random_encounter();
}

int16_t random_encounter()
{
    int16_t fitting[MAX_MONSTERS];
    int16_t n = 0;
    for (int16_t i = 0; i < monster_count && i < MAX_MONSTERS; i++)
        if (monster_table[i].level == current_map.difficulty)
            fitting[n++] = i;
    // Without a fitting type the roll below would have an empty range.
    if (n == 0)
        return -1;
    make_encounter(fitting[random_between(1, n) - 1]);
    // Any result of fight_combat other than 1 is returned as 0.
    const int16_t won = fight_combat() == 1 ? 1 : 0;
    redraw_view();
    print_text(">");
    return won;
}
