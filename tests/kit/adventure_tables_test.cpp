// The sample adventure uses the whole system: every condition and action of
// the special squares, every item type, all five schools of spells at seven
// levels with every effect, and monsters for every map's difficulty; and
// every index its records hold lies inside the table it points into.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "adventure_files.h"
#include "engine/records.h"
#include "kit/adventure.h"
#include "kit/special_lines.h"

namespace {

using adventure_test::actions_of;
using adventure_test::LineAction;

constexpr int kConditions = 17, kActions = 52;
constexpr int kAnimatedPictures = 38, kPictures = 75, kSoundEffects = 12;

struct Use {
    std::string map, special;
};

TEST(AdventureTables, EveryConditionAndActionAppears) {
    std::map<int16_t, Use> conditions, actions;
    for (const auto& [name, m] : adventure_test::maps())
        for (const SPECIAL& s : m.specials) {
            for (const SPECIAL_LINE& l : s.lines)
                if (l.condition != -1) conditions.emplace(l.condition, Use{name, s.name});
            for (const LineAction& a : actions_of(s)) actions.emplace(a.code, Use{name, s.name});
        }
    for (int c = 0; c < kConditions; ++c) EXPECT_TRUE(conditions.count(int16_t(c))) << "condition " << c;
    for (int a = 0; a < kActions; ++a) EXPECT_TRUE(actions.count(int16_t(a))) << "action " << a;
    // Nothing else: the game would show "Illegal special square ..." boxes.
    for (const auto& [c, use] : conditions) EXPECT_TRUE(c >= 0 && c < kConditions) << use.map << " " << use.special;
    for (const auto& [a, use] : actions) EXPECT_TRUE(a >= 0 && a < kActions) << use.map << " " << use.special;
}

// What each action's values point at, by action code.
enum Points { kNone, kItemP1, kSpellP1, kMonsterP1, kMonsterP2, kSpecialP1, kPictureP1, kSoundP1, kFlagP1 };
Points points_of(int16_t action) {
    switch (action) {
    case ACT_TAKE_ITEM:
    case ACT_GIVE_ITEM:
    case ACT_SELL_ITEM:
    case ACT_CHEST: return kItemP1;
    case ACT_CAST_FOR_GOLD: return kSpellP1;
    case ACT_MONSTER_JOINS:
    case ACT_SET_ENCOUNTER: return kMonsterP1;
    case ACT_SET_ENCOUNTER_SIZE: return kMonsterP2;
    case ACT_MAKE_SPECIAL_AT:
    case ACT_CHANGE_THIS_SPECIAL: return kSpecialP1;
    case ACT_PICTURE: return kPictureP1;
    case ACT_SOUND: return kSoundP1;
    case ACT_SET_LOCAL:
    case ACT_CLEAR_LOCAL:
    case ACT_SET_GLOBAL:
    case ACT_CLEAR_GLOBAL: return kFlagP1;
    default: return kNone;
    }
}

TEST(AdventureTables, EveryIndexInTheSpecialsIsInItsTable) {
    const size_t items = adventure_test::items().size(), spells = adventure_test::spells().size(),
                 monsters = adventure_test::monsters().size();
    for (const auto& [name, m] : adventure_test::maps())
        for (const SPECIAL& s : m.specials) {
            SCOPED_TRACE(name + ": " + s.name);
            for (const SPECIAL_LINE& l : s.lines) {
                if (l.condition == CONDITION_ANYONE_CARRIES || l.condition == CONDITION_EVERYONE_CARRIES) {
                    EXPECT_LT(size_t(l.condition_value), items);
                }
                if (l.condition == CONDITION_LOCAL_SET || l.condition == CONDITION_LOCAL_CLEAR ||
                    l.condition == CONDITION_GLOBAL_SET || l.condition == CONDITION_GLOBAL_CLEAR) {
                    EXPECT_TRUE(l.condition_value >= 0 && l.condition_value < 16);
                }
                if (l.condition == CONDITION_FACING) {
                    EXPECT_TRUE(l.condition_value >= 0 && l.condition_value < 4);
                }
                if (l.condition == CONDITION_CLASS_IN_PARTY) {
                    EXPECT_TRUE(l.condition_value >= 0 && l.condition_value < 13);
                }
                if (l.condition == CONDITION_RACE_IN_PARTY) {
                    EXPECT_TRUE(l.condition_value >= 0 && l.condition_value < 8);
                }
                if (l.condition == CONDITION_RANDOM_PERCENT) {
                    EXPECT_TRUE(l.condition_value > 0 && l.condition_value < 100);
                }
            }
            for (const LineAction& a : actions_of(s)) {
                switch (points_of(a.code)) {
                case kItemP1: EXPECT_TRUE(a.p1 >= 0 && size_t(a.p1) < items) << a.code; break;
                case kSpellP1: EXPECT_TRUE(a.p1 >= 0 && size_t(a.p1) < spells) << a.code; break;
                case kMonsterP1: EXPECT_TRUE(a.p1 >= 0 && size_t(a.p1) < monsters) << a.code; break;
                case kMonsterP2:
                    EXPECT_TRUE(a.p2 >= 0 && size_t(a.p2) < monsters);
                    EXPECT_TRUE(a.p1 >= 1 && a.p1 <= 99);
                    break;
                case kSpecialP1: EXPECT_TRUE(a.p1 >= 0 && size_t(a.p1) < m.specials.size()) << a.code; break;
                case kPictureP1: EXPECT_TRUE(a.p1 >= 0 && a.p1 < kPictures); break;
                case kSoundP1: EXPECT_TRUE(a.p1 >= 0 && a.p1 < kSoundEffects); break;
                case kFlagP1: EXPECT_TRUE(a.p1 >= 0 && a.p1 < 16); break;
                case kNone: break;
                }
                if (a.code == ACT_DAMAGE) {
                    EXPECT_TRUE(a.p2 >= 0 && a.p2 <= DAMAGE_POINT_PHAZE);
                }
                if (a.code == ACT_CHEST) {
                    EXPECT_TRUE(a.p2 >= 0 && a.p2 <= DAMAGE_POINT_PHAZE);
                }
                if (a.code == ACT_FACE) {
                    EXPECT_TRUE(a.p1 >= 0 && a.p1 < 4);
                }
                if (a.code == ACT_CLEAR_SPECIAL_AT || a.code == ACT_MAKE_SPECIAL_AT) {
                    const int16_t x = a.code == ACT_MAKE_SPECIAL_AT ? a.p2 : a.p1;
                    const int16_t y = a.code == ACT_MAKE_SPECIAL_AT ? a.p3 : a.p2;
                    ASSERT_TRUE(x >= 0 && x < 22 && y >= 0 && y < 22);
                    // Open floor: a square of rock has a wall on every side.
                    const uint8_t walls = m.head.squares[21 - y][x].walls;
                    int open = 0;
                    for (int16_t side = 0; side < 4; ++side) open += wall_kind(walls, side) != WALL_WALL;
                    EXPECT_GT(open, 0) << x << "," << y;
                }
            }
        }
}

// A message line prints into a window 17 characters wide: each fits one row.
TEST(AdventureTables, EveryPrintedLineFitsTheMessageWindow) {
    for (const auto& [name, m] : adventure_test::maps())
        for (const SPECIAL& s : m.specials)
            for (const LineAction& a : actions_of(s))
                if (a.code == ACT_PRINT) {
                    EXPECT_LE(a.text.size(), 17u) << name << ": " << s.name << ": " << a.text;
                }
}

TEST(AdventureTables, ItemsOfEveryTypeWithSpellsInTheTable) {
    const std::vector<ITEM> items = adventure_test::items();
    const size_t spells = adventure_test::spells().size();
    std::set<int16_t> types;
    for (const ITEM& it : items) {
        SCOPED_TRACE(it.name);
        types.insert(it.item_type);
        EXPECT_TRUE(it.item_type >= 0 && it.item_type < 13);
        EXPECT_TRUE(it.spell == -1 || (it.spell >= 0 && size_t(it.spell) < spells));
        EXPECT_TRUE(it.price >= 0 && it.price <= 32000);
        EXPECT_TRUE(it.armor_bonus >= 0 && it.armor_bonus <= 15 && it.hit_bonus >= 0 && it.hit_bonus <= 15);
        EXPECT_TRUE(it.extra_chance >= 0 && it.extra_chance <= 100);
        EXPECT_NE(it.class_mask, 0);
        // An item that casts has uses; one that does not has none, so that
        // using it says "You can't use that!" and names no spell.
        if (it.item_type <= ITEM_WAND) {
            EXPECT_EQ(it.spell == -1, it.uses == 0);
        }
        // A list shows a name beside its number and count in 17 columns.
        EXPECT_LE(std::string(it.name).size(), 14u);
    }
    EXPECT_EQ(types.size(), 13u);
    // The shop sells the first nine: each is gear a new member can afford.
    for (int i = 0; i < 9; ++i) EXPECT_LE(items[i].price, 40) << items[i].name;
}

TEST(AdventureTables, SpellsOfEverySchoolAndLevelAndEveryEffect) {
    const std::vector<SPELL> spells = adventure_test::spells();
    const size_t monsters = adventure_test::monsters().size();
    std::set<std::pair<int16_t, int16_t>> levels;
    std::set<int16_t> effects, targets, durations, kinds;
    std::set<std::string> codes;
    for (const SPELL& sp : spells) {
        SCOPED_TRACE(sp.name);
        levels.insert({sp.school, sp.level});
        effects.insert(sp.effect);
        targets.insert(sp.target);
        durations.insert(sp.duration);
        kinds.insert(sp.range_kind);
        EXPECT_TRUE(codes.insert(sp.code).second) << "two spells are cast as " << sp.code;
        EXPECT_EQ(std::string(sp.code).size(), 4u);
        EXPECT_TRUE(sp.range >= 0 && sp.range <= 9 && sp.cost >= 0 && sp.cost <= 255);
        if (sp.effect == EFFECT_SUMMON_MONSTER || sp.effect == EFFECT_SUMMON_ILLUSION) {
            EXPECT_TRUE(sp.parameter >= 0 && size_t(sp.parameter) < monsters);
        }
        if (sp.effect == EFFECT_ARMOR_CLASS_BONUS || sp.effect == EFFECT_HIT_BONUS) {
            EXPECT_TRUE(sp.parameter >= -10 && sp.parameter <= 10 && sp.parameter != 0);
        }
        if (sp.effect == EFFECT_REGENERATE_SONGS) {
            EXPECT_TRUE(sp.parameter >= -50 && sp.parameter <= 50);
        }
    }
    for (int16_t school = 0; school < 5; ++school)
        for (int16_t level = 1; level <= 7; ++level)
            EXPECT_TRUE(levels.count({school, level})) << "school " << school << " level " << level;
    EXPECT_EQ(effects.size(), 30u);
    EXPECT_EQ(targets.size(), 4u);
    EXPECT_EQ(durations.size(), 8u);
    EXPECT_EQ(kinds.size(), 2u);
}

TEST(AdventureTables, MonstersForEveryDifficultyUsingEveryAnimatedPicture) {
    const std::vector<MONSTER> monsters = adventure_test::monsters();
    const size_t spells = adventure_test::spells().size();
    std::set<int16_t> pictures, levels, ranged;
    bool illusion = false, resistance = false, melee = false;
    for (const MONSTER& mo : monsters) {
        SCOPED_TRACE(mo.name);
        pictures.insert(mo.picture);
        levels.insert(mo.level);
        ranged.insert(mo.ranged_kind < 3 ? mo.ranged_kind : 3);
        illusion |= mo.illusion == 1;
        resistance |= mo.resistance > 0;
        melee |= mo.attack_rate > 0;
        EXPECT_TRUE(mo.picture >= 0 && mo.picture < kAnimatedPictures);
        const int distance = mo.start_distance >> 4;
        EXPECT_TRUE(distance >= 1 && distance <= 9 && (mo.start_distance & 15) == 0);
        EXPECT_TRUE(mo.max_appearing >= 1 && mo.max_appearing <= 99);
        EXPECT_TRUE(mo.armor_class >= -21 && mo.armor_class <= 10);
        EXPECT_TRUE(mo.level >= 0 && mo.level <= 20 && mo.resistance >= 0 && mo.resistance <= 100);
        if (mo.ranged_kind >= 3) {
            EXPECT_LT(size_t(mo.ranged_kind - 3), spells);
        }
        for (int16_t option : mo.combat_options) EXPECT_TRUE(option >= 0 && option < 6);
    }
    EXPECT_EQ(pictures.size(), size_t(kAnimatedPictures));
    EXPECT_EQ(ranged, (std::set<int16_t>{0, 1, 2, 3}));
    EXPECT_TRUE(illusion && resistance && melee);
    // Random encounters pick the monsters whose level is the map's difficulty.
    for (const auto& [name, m] : adventure_test::maps()) {
        const int16_t difficulty = m.head.difficulty;
        const auto fits = std::count_if(monsters.begin(), monsters.end(),
                                        [&](const MONSTER& mo) { return mo.level == difficulty; });
        EXPECT_GE(fits, 3) << name;
    }
}

// Every map has wanderers: the town's come out of its alleys at night, by
// a special square; the others roam every step.
TEST(AdventureTables, RandomEncountersOnEveryMap) {
    for (const auto& [name, m] : adventure_test::maps()) {
        bool by_special = false;
        for (const SPECIAL& s : m.specials)
            for (const LineAction& a : actions_of(s)) by_special |= a.code == ACT_RANDOM_ENCOUNTER;
        EXPECT_TRUE(m.head.encounter_chance > 0 || by_special) << name;
    }
}

// The guide names every map and every special of it.
TEST(AdventureTables, TheGuideNamesEveryMapAndSpecial) {
    const std::string guide = kit::guide_text();
    for (const auto& [name, m] : adventure_test::maps()) {
        EXPECT_NE(guide.find(name + ".map: " + m.head.name), std::string::npos) << name;
        for (const SPECIAL& s : m.specials) EXPECT_NE(guide.find(std::string(". ") + s.name + " ("), std::string::npos) << s.name;
    }
}

// Every item of the table can be had in play: the shop's nine, or an item
// that a special square sells, gives or puts in a chest.
TEST(AdventureTables, EveryItemCanBeHad) {
    const std::vector<ITEM> items = adventure_test::items();
    std::set<int16_t> had;
    for (int16_t i = 0; i < 9; ++i) had.insert(i);
    for (const auto& [name, m] : adventure_test::maps())
        for (const SPECIAL& s : m.specials)
            for (const LineAction& a : actions_of(s))
                if (a.code == ACT_GIVE_ITEM || a.code == ACT_SELL_ITEM || a.code == ACT_CHEST) had.insert(a.p1);
    for (size_t i = 0; i < items.size(); ++i) EXPECT_TRUE(had.count(int16_t(i))) << items[i].name;
}

// Every monster of the table can be met: it wanders a map of its level,
// a special square sets it up or asks it to join, or a spell summons it.
TEST(AdventureTables, EveryMonsterCanBeMet) {
    const std::vector<MONSTER> monsters = adventure_test::monsters();
    std::set<int16_t> met, wandering_levels;
    for (const auto& [name, m] : adventure_test::maps()) {
        bool wanderers = m.head.encounter_chance > 0;
        for (const SPECIAL& s : m.specials)
            for (const LineAction& a : actions_of(s)) {
                wanderers |= a.code == ACT_RANDOM_ENCOUNTER;
                if (a.code == ACT_SET_ENCOUNTER || a.code == ACT_MONSTER_JOINS) met.insert(a.p1);
                if (a.code == ACT_SET_ENCOUNTER_SIZE) met.insert(a.p2);
            }
        if (wanderers) wandering_levels.insert(m.head.difficulty);
    }
    for (const SPELL& sp : adventure_test::spells())
        if (sp.effect == EFFECT_SUMMON_MONSTER || sp.effect == EFFECT_SUMMON_ILLUSION) met.insert(sp.parameter);
    for (size_t i = 0; i < monsters.size(); ++i)
        EXPECT_TRUE(met.count(int16_t(i)) || wandering_levels.count(monsters[i].level)) << monsters[i].name;
}

// A square that asks whether the party goes on asks before anyone leaves
// the party: an answer of no keeps the party as it was.
TEST(AdventureTables, NobodyLeavesBeforeTheQuestion) {
    for (const auto& [name, m] : adventure_test::maps())
        for (const SPECIAL& s : m.specials) {
            int question = -1;
            for (int i = 0; i < SPECIAL_LINES && question < 0; ++i)
                if (s.lines[i].condition == CONDITION_SAYS_YES) question = i;
            if (question < 0) continue;
            for (int i = 0; i < question; ++i)
                for (int16_t code : {s.lines[i].then_action, s.lines[i].else_action})
                    EXPECT_TRUE(code != ACT_MONSTER_LEAVES && code != ACT_MONSTERS_LEAVE)
                        << name << ": " << s.name << " line " << i;
        }
}

}  // namespace
