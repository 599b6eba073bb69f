// Monster groups: filling a group, building an encounter, the random
// encounter's roll and its choice of monster.
#include "engine/encounters.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/clock.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "fight_fixture.h"

namespace {

class Encounters : public fight_test::Fight {};

TEST_F(Encounters, FillingAGroup) {
    MONSTER& orc = monster(0, "Orc");
    orc.gold_dice = make_dice(3, 4);
    orc.level = 3;
    orc.armor_class = 4;
    // 8 + 12 x 3 + 10 - 4 = 50 a monster.
    orc.hp_dice = make_dice(1, 8);
    orc.damage_dice = make_dice(2, 6);
    orc.attack_rate = 3;
    ASSERT_EQ(monster_worth(&orc), 50u);
    struct Case {
        int16_t count;
        int16_t filled;
    } cases[] = {{5, 5}, {1, 1}, {0, 0}, {99, 99}, {150, 99}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        GROUP& g = groups[2];
        g = GROUP{};
        g.distance = 7;
        if (c.filled < GROUP_SIZE) g.hp[c.filled] = 1234;  // the slot after the last is not touched
        fill_monster_group(2, c.count, 0);
        EXPECT_EQ(g.count, c.filled);
        EXPECT_EQ(g.distance, 7);
        EXPECT_EQ(g.monster, 0);
        EXPECT_EQ(uint32_t(g.experience), 50u * uint32_t(c.filled));  // whatever the hit points rolled
        EXPECT_GE(uint32_t(g.gold), 3u * uint32_t(c.filled));
        EXPECT_LE(uint32_t(g.gold), 12u * uint32_t(c.filled));
        for (int k = 0; k < c.filled; k++) {
            EXPECT_GE(g.hp[k], 1);
            EXPECT_LE(g.hp[k], 8);
            EXPECT_EQ(g.status[k], 0);
            EXPECT_EQ(g.level[k], 3);
            EXPECT_EQ(g.armor_class[k], 4);
            EXPECT_EQ(g.hit_modifier[k], 0);
        }
        if (c.filled < GROUP_SIZE) {
            EXPECT_EQ(g.hp[c.filled], 1234);
        }
    }
    // The gold is the sum of one roll a monster: many groups of one give
    // every value the dice can.
    std::set<uint32_t> golds;
    for (int i = 0; i < 3000; i++) {
        fill_monster_group(0, 1, 0);
        golds.insert(uint32_t(groups[0].gold));  // a packed field: by value
    }
    EXPECT_EQ(golds, (std::set<uint32_t>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(Encounters, AnIndexOutsideTheTableFillsNothing) {
    monster(0, "Orc");
    monster_count = 1;
    groups[0].count = 4;
    fill_monster_group(0, 3, 1);
    fill_monster_group(0, 3, -1);
    fill_monster_group(4, 3, 0);
    fill_monster_group(-1, 3, 0);
    EXPECT_EQ(groups[0].count, 4);
    make_encounter(5);
    EXPECT_EQ(group_count, 0);
}

TEST_F(Encounters, SizesAndDistancesOfAnEncounter) {
    struct Case {
        int16_t max_appearing;
        uint8_t start_distance;
        std::set<int> counts, distances;
    } cases[] = {
        {1, 0x40, {1}, {1, 2, 3, 4}},
        {12, 0x10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1}},
        // From a file: no group of none, none beyond 99, none at 0 feet.
        {0, 0x00, {1}, {1}},
        {-7, 0x20, {1}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max_appearing);
        MONSTER& t = monster(0, "Rat");
        t.max_appearing = c.max_appearing;
        t.start_distance = c.start_distance;
        std::set<int> counts, distances;
        for (int i = 0; i < 400; i++) {
            group_count = 0;
            make_encounter(0);
            ASSERT_EQ(group_count, 1);
            counts.insert(groups[0].count);
            distances.insert(groups[0].distance);
        }
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(distances, c.distances);
    }
    monster(0, "Horde").max_appearing = 500;
    int largest = 0;
    for (int i = 0; i < 2000; i++) {
        group_count = 0;
        make_encounter(0);
        largest = std::max<int>(largest, groups[0].count);
    }
    EXPECT_EQ(largest, 99);
}

TEST_F(Encounters, TheDrawsOfAnEncounterComeInTheirOrder) {
    // The distance, then the size, then for each monster its gold and then
    // its hit points: the generator's sequence is what the player meets.
    MONSTER& t = monster(0, "Orc");
    t.start_distance = 0x90;
    t.max_appearing = 12;
    t.gold_dice = make_dice(2, 10);
    t.hp_dice = make_dice(3, 8);
    for (uint32_t seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE(seed);
        random_state = seed;
        const int16_t distance = random_between(1, 9);
        const int16_t n = random_between(1, 12);
        uint32_t gold = 0;
        int16_t hp[12];
        for (int k = 0; k < n; k++) {
            gold += uint32_t(roll_dice(t.gold_dice));
            hp[k] = roll_dice(t.hp_dice);
        }
        const uint32_t after = random_state;
        random_state = seed;
        group_count = 0;
        make_encounter(0);
        const GROUP& g = groups[0];
        ASSERT_EQ(g.count, n);
        EXPECT_EQ(g.distance, distance);
        EXPECT_EQ(uint32_t(g.gold), gold);
        for (int k = 0; k < n; k++) EXPECT_EQ(g.hp[k], hp[k]) << k;
        EXPECT_EQ(random_state, after);
    }
}

TEST_F(Encounters, AFifthGroupIsRefused) {
    monster(0, "Orc");
    monster(1, "Goblin");
    for (int i = 0; i < 4; i++) make_encounter(0);
    EXPECT_EQ(group_count, 4);
    const GROUP before = groups[3];
    key("Enter");
    make_encounter(1);
    EXPECT_EQ(group_count, 4);
    EXPECT_EQ(groups[3].monster, before.monster);
    EXPECT_NE(printed().find("[message] make_encounter: too many groups"), std::string::npos);
}

TEST_F(Encounters, TheRandomEncounterRoll) {
    monster(0, "Orc").level = 2;
    current_map.difficulty = 3;
    struct Case {
        int16_t chance;
        uint8_t suppressed;
        bool rolls;
    } cases[] = {{100, 0, true}, {0, 0, true}, {100, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chance);
        current_map.encounter_chance = c.chance;
        encounters_suppressed = c.suppressed;
        random_state = 7;
        check_random_encounter();
        // No monster is of the map's difficulty: a roll of chance 100 comes
        // to nothing, and the steps go on.
        EXPECT_EQ(group_count, 0);
        EXPECT_EQ(random_state != 7, c.rolls);
        EXPECT_EQ(in_combat, 0);
    }
    EXPECT_EQ(random_encounter(), -1);
    EXPECT_EQ(printed(), "");
}

TEST_F(Encounters, EveryStepOutsideAFightRolls) {
    add("Ada");
    current_map.encounter_chance = 100;
    current_map.difficulty = 7;  // no monster fits: the roll alone shows
    for (uint8_t fighting : {uint8_t(0), uint8_t(1)}) {
        in_combat = fighting;
        random_state = 11;
        advance_game_time();
        EXPECT_EQ(random_state != 11, fighting == 0);
    }
    in_combat = 0;
}

}  // namespace
