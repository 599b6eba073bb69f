// To-hit rolls and saving throws with the generator at known seeds, spell
// points and songs, monsters joining, the capped accounts, experience by
// level, level-up attributes, level drain and restoring, and the check that
// a member can act.
#include "engine/rolls.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/members.h"
#include "engine/songs.h"
#include "engine/tables.h"
#include "party_fixture.h"
#include "screen/general.h"

namespace {

class Rolls : public party_test::Party {};

// The d20 that the next roll will show from a seed.
int d20_from(uint32_t seed) {
    // Seeds, draws once and seeds again, so the code under test starts from the same state and
    // draws the same number.
    random_state = seed;
    const int v = random_between(1, 20);
    random_state = seed;
    return v;
}

TEST(Rules, AttributeBonus) {
    // The bonus is the value less 14, and 0 from 14 down. A low value brings no penalty, and
    // nothing caps the high end: 25 gives 11.
    const int cases[][2] = {{0, 0}, {3, 0}, {14, 0}, {15, 1}, {16, 2}, {18, 4}, {25, 11}};
    for (const auto& c : cases) EXPECT_EQ(attribute_bonus(int16_t(c[0])), c[1]) << c[0];
}

TEST(Rules, ToHitNeedsTheClassTargetLessTheArmour) {
    struct Case {
        int16_t member_class, level, bonus, ac;
        int need;  // the least d20 that hits; 21 never, 1 always
    };
    // The need is the class target less armour, level share and bonus. The Rogue's is 22 - 0 - 1 -
    // 2 = 19, where level 5 / 4 rounds down to 1. A negative armour class raises the need: the
    // Hunter's 21 becomes 26, past any d20. The Warrior of level 30 comes out below 1, so even a 1
    // hits.
    const Case cases[] = {
        {CLASS_WARRIOR, 4, 0, 10, 6},    // d20 + 4 >= 20 - 10
        {CLASS_CONJURER, 4, 0, 10, 13},  // d20 + 4 / 4 >= 24 - 10
        {CLASS_ROGUE, 5, 2, 0, 19},      // d20 + 1 + 2 >= 22
        {CLASS_HUNTER, 3, -1, -5, 21},   // d20 + 1 - 1 >= 26: never
        {CLASS_ILLUSION, 9, 0, 10, 6},   // d20 + 4 >= 10
        {CLASS_WARRIOR, 30, 0, 10, 1},   // always
        {200, 4, 0, 10, 6},              // a class off the tables plays by the Monster row
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 80; seed++) {
            const int d20 = d20_from(seed);
            const int need = c.need > 20 ? 21 : c.need;
            // roll_to_hit must take its d20 as the first draw after seeding. A draw placed ahead
            // of it would shift the result away from the one d20_from looked at.
            EXPECT_EQ(roll_to_hit(c.member_class, c.level, c.bonus, c.ac), d20 >= need)
                << "class " << c.member_class << " d20 " << d20;
        }
    }
}

TEST(Rules, SaveNeedsTheClassTarget) {
    struct Case {
        int16_t member_class, level, bonus;
        int need;
    };
    // The Warrior of level 1 needs 17 less the bonus: 17 + 2 = 19 and 17 - 3 = 14. The bonus is LK
    // / 3 - 3, so LK 3 gives -2 and LK 18 gives 3.
    const Case cases[] = {
        {CLASS_WARRIOR, 1, -2, 19},  // LK 3
        {CLASS_WARRIOR, 1, 3, 14},   // LK 18
        {CLASS_PALADIN, 6, 0, 10},   // d20 + 3 >= 13
        {CLASS_ILLUSION, 6, 0, 15},  // d20 + 2 >= 17
        {CLASS_CONJURER, 0, -3, 15},
    };
    for (const Case& c : cases)
        for (uint32_t seed = 1; seed <= 80; seed++) {
            const int d20 = d20_from(seed);
            EXPECT_EQ(roll_save(c.member_class, c.level, c.bonus), d20 >= c.need)
                << "class " << c.member_class << " d20 " << d20;
        }
}

TEST_F(Rolls, TargetSavesUsesLuckAndNamesTheMember) {
    MEMBER& m = add("Ivo");
    struct Case {
        uint8_t luck;
        int16_t song;  // save_modifier, 5 while Mirl's Carrack plays
        int need;      // Warrior level 1: d20 + LK / 3 + song - 3 >= 17
    };
    // Luck is divided in whole numbers: LK 10 counts as 3, which the - 3 cancels, leaving 17. The
    // song's 5 is added on top, so the same member needs 12 while it plays. LK 0 gives a penalty
    // of 3 and a need of 20.
    const Case cases[] = {{3, 0, 19}, {18, 0, 14}, {10, 0, 17}, {0, 0, 20}, {10, 5, 12}, {3, 5, 14}};
    for (const Case& c : cases) {
        m.attributes[ATTR_LK] = c.luck;
        save_modifier = c.song;
        for (uint32_t seed = 1; seed <= 60; seed++) {
            const int d20 = d20_from(seed);
            // Takes and drops any text still waiting, so the comparison below sees only what this
            // roll prints.
            printed();
            const bool saved = target_saves(PARTY_GROUP, 0);
            EXPECT_EQ(saved, d20 >= c.need) << int(c.luck) << " " << c.song << " " << d20;
            EXPECT_EQ(printed(), saved ? "Ivo saves!\n" : "");
        }
    }
    // save_modifier is a global and keeps the last case's 5 until it is cleared.
    save_modifier = 0;
    m.status = STATUS_DEAD;
    // LK 255 would add 85 and make any roll succeed, so the failure can only come from the member
    // being dead.
    m.attributes[ATTR_LK] = 255;
    random_state = 9;
    EXPECT_FALSE(target_saves(PARTY_GROUP, 0));
    EXPECT_EQ(random_state, 9u);  // no roll at all
    EXPECT_EQ(printed(), "");
}

TEST_F(Rolls, SpellPointsDrain) {
    MEMBER& m = add("Ivo");
    // The result stops at 0. The field is signed, so 3 - 5 would otherwise be stored as -2.
    const int16_t cases[][3] = {{3, 5, 0}, {12, 5, 7}, {5, 5, 0}, {0, 5, 0}};
    for (const auto& c : cases) {
        m.sp = c[0];
        drain_spell_points(0, c[1]);
        EXPECT_EQ(m.sp, c[2]) << c[0];
    }
}

TEST_F(Rolls, TorvSongs) {
    MEMBER& torv = add("Lute", CLASS_TORV);
    torv.level = 4;
    MEMBER& other = add("Ivo");
    MEMBER& dead = add("Gone", CLASS_TORV);
    dead.level = 4;
    // Same class and level as the living Torv, so only the status can explain why this one gains
    // nothing.
    dead.status = STATUS_DEAD;
    struct Case {
        uint8_t before;
        int16_t n;
        uint8_t after;
    };
    // The count is held between 0 and 4, the level set above: 3 + 5 ends at 4 and 2 - 5 at 0.
    // songs_left is an unsigned byte, so an unchecked 2 - 5 would be stored as 253.
    const Case cases[] = {{1, 2, 3}, {3, 5, 4}, {2, -5, 0}, {4, 0, 4}};
    for (const Case& c : cases) {
        torv.songs_left = other.songs_left = dead.songs_left = c.before;
        add_party_torv_songs(c.n);
        EXPECT_EQ(torv.songs_left, c.after) << int(c.before) << " + " << c.n;
        EXPECT_EQ(other.songs_left, c.before);
        EXPECT_EQ(dead.songs_left, c.before);
    }
}

TEST_F(Rolls, HostileMonster) {
    // Being insane is not enough without the Monster class, and the sane wolf below shows the
    // reverse. Both are needed in the same member, who must also be alive.
    add("Ivo").status = STATUS_INSANE;
    EXPECT_FALSE(party_has_hostile_monster());
    MEMBER& wolf = add("Wolf", CLASS_MONSTER);
    EXPECT_FALSE(party_has_hostile_monster());
    wolf.status = STATUS_INSANE | STATUS_DEAD;
    EXPECT_FALSE(party_has_hostile_monster());
    wolf.status = STATUS_INSANE;
    EXPECT_TRUE(party_has_hostile_monster());
}

TEST_F(Rolls, MonsterJoins) {
    add("Ivo");
    const MONSTER& spider = monster_table[8];
    // This slot still lies past the end of the party. Writing to it first shows what join_monster
    // resets when it takes the slot over: the inventory is emptied, but the charges keep their old
    // values.
    party[1].charges[2] = 9;
    // The hit points checked below are the first four draws from this seed, so join_monster cannot
    // draw anything before them without changing the sum.
    random_state = 1;
    // The return value is the new member's index in the party, here 1 because Ivo holds 0.
    EXPECT_EQ(join_monster(8), 1);
    EXPECT_EQ(party_size, 2);
    const MEMBER& m = party[1];
    EXPECT_STREQ(m.name, spider.name);
    EXPECT_EQ(m.race, RACE_NONE);
    EXPECT_EQ(m.member_class, CLASS_MONSTER);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(m.attributes[i], 10);
        EXPECT_EQ(m.base_attributes[i], 10);
    }
    EXPECT_EQ(m.armor_class, spider.armor_class);
    // 4d8 from seed 1: 41, 18467, 6334, 26500 modulo 8, plus one each.
    EXPECT_EQ(m.hp, 2 + 4 + 7 + 5);
    EXPECT_EQ(m.max_hp, m.hp);
    EXPECT_EQ(m.sp, 0);
    EXPECT_EQ(m.level, spider.level);
    EXPECT_EQ(m.max_level, spider.level);
    // Experience starts at the threshold of the monster's own level, so the two agree from the
    // first moment.
    EXPECT_EQ(m.experience, exp_for_level(CLASS_MONSTER, spider.level));
    EXPECT_EQ(m.attacks, spider.attack_rate);
    EXPECT_EQ(m.picture, spider.picture);
    EXPECT_EQ(m.bare_extra_damage, DAMAGE_POISON);
    EXPECT_EQ(m.bare_damage_dice, spider.damage_dice);
    EXPECT_EQ(m.gold, 0u);
    for (int i = 0; i < 8; i++) EXPECT_EQ(m.inventory[i], SLOT_EMPTY);
    EXPECT_EQ(m.charges[2], 9);  // left as it was
    EXPECT_EQ(printed(), "");

    while (party_size < 7) add("X");
    // Seven members fill the party. The refusal returns -1 and leaves party_size alone.
    EXPECT_EQ(join_monster(0), -1);
    EXPECT_EQ(printed(), "No room in your party. Orc cannot join!\n");
    EXPECT_EQ(party_size, 7);
}

TEST_F(Rolls, AccountsStopAtFourThousandMillion) {
    MEMBER& m = add("Ivo");
    struct Case {
        uint32_t before, n, after;
    };
    // The cap of 4000000000 lies below the 32-bit limit of 4294967295, so a plain sum can wrap
    // before it is compared: 1 + 0xFFFFFFFF becomes 0. The cap has to hold for such sums too. A
    // balance already above it is brought down even when 0 is added.
    const Case cases[] = {
        {3999999950u, 100, 4000000000u}, {4000000000u, 0, 4000000000u}, {0, 4000000000u, 4000000000u},
        {10, 20, 30},                    {3999999999u, 0, 3999999999u}, {4100000000u, 0, 4000000000u},
        {3999999000u, 999, 3999999999u}, {1, 0xFFFFFFFFu, 4000000000u},
    };
    for (const Case& c : cases) {
        m.gold = m.experience = c.before;
        add_gold(0, c.n);
        add_experience(0, c.n);
        EXPECT_EQ(m.gold, c.after) << c.before << " + " << c.n;
        EXPECT_EQ(m.experience, c.after) << c.before << " + " << c.n;
    }
}

TEST(Rules, ExperienceForLevelsOneToTwenty) {
    // Entry 0 is level 1, so each row is read with level - 1 and ends at level 13.
    const uint32_t fighters[13] = {0, 2000, 4000, 7000, 10000, 15000, 20000, 30000, 50000, 80000, 110000, 150000,
                                   200000};
    const uint32_t monks[13] = {0, 1800, 4000, 6000, 10000, 14000, 19000, 29000, 50000, 90000, 120000, 170000,
                                230000};
    const uint32_t sorcerer[13] = {0, 7000, 15000, 25000, 40000, 60000, 80000, 100000, 130000, 170000, 220000,
                                   300000, 400000};
    const uint32_t wizard[13] = {0, 20000, 50000, 80000, 120000, 160000, 200000, 250000, 300000, 400000, 600000,
                                 900000, 1300000};
    const uint32_t archmage[13] = {0, 100000, 220000, 400000, 600000, 800000, 1100000, 1400000, 1800000, 2200000,
                                   2600000, 3000000, 4000000};
    // Indexed by class number, so the order must follow the class constants. If CLASS_COUNT grows
    // without a new entry here, the last pointers are null and the loop below reads through them.
    const uint32_t* rows[CLASS_COUNT] = {fighters, fighters, fighters, fighters, fighters, monks,   monks,
                                         monks,    sorcerer, wizard,   archmage, fighters, fighters};
    for (int c = 0; c < CLASS_COUNT; c++) {
        EXPECT_EQ(exp_for_level(int16_t(c), 0), 0u);
        for (int level = 1; level <= 20; level++) {
            // Past level 13 the last entry is multiplied by level - 12. For a Warrior of level 15
            // that is 200000 * 3 = 600000, and level 13 itself would give a factor of 1, so the
            // two halves meet.
            const uint32_t expect = level <= 13 ? rows[c][level - 1] : rows[c][12] * uint32_t(level - 12);
            EXPECT_EQ(exp_for_level(int16_t(c), int16_t(level)), expect) << class_names[c] << " " << level;
        }
    }
    EXPECT_EQ(exp_for_level(CLASS_WARRIOR, 15), 600000u);
    EXPECT_EQ(exp_for_level(CLASS_WIZARD, 14), 2600000u);
    // The highest level a byte can hold gives 972000000, which still fits in 32 bits.
    EXPECT_EQ(exp_for_level(CLASS_ARCHMAGE, 255), 4000000u * 243u);
    // The three values fit a byte whose upper five bits are a number and whose lower three are a
    // power of ten: 0x92 splits into 18 and 2, giving 18 * 100 = 1800.
    EXPECT_EQ(decode_exp_byte(0x13), 2000u);
    EXPECT_EQ(decode_exp_byte(0x92), 1800u);
    EXPECT_EQ(decode_exp_byte(0xFF), 310000000u);
}

TEST_F(Rolls, RaiseRandomAttribute) {
    MEMBER& m = add("Ivo");
    // 18 is the limit for the base value. With all five there, no attribute is a candidate.
    for (int i = 0; i < 5; i++) m.attributes[i] = m.base_attributes[i] = 18;
    random_state = 3;
    raise_random_attribute(0);
    for (int i = 0; i < 5; i++) EXPECT_EQ(m.attributes[i], 18) << i;
    EXPECT_EQ(random_state, 3u);  // nothing to choose: no roll

    // Only DX's unaged copy is below 18; its aged value may pass 18.
    m.base_attributes[ATTR_DX] = 17;
    m.attributes[ATTR_DX] = 20;
    // No seed is needed here, since with one candidate every roll picks DX.
    raise_random_attribute(0);
    EXPECT_EQ(m.base_attributes[ATTR_DX], 18);
    EXPECT_EQ(m.attributes[ATTR_DX], 21);

    // From seed 1 the roll over three candidates is 41 % 3 + 1 = 3: the third.
    m.base_attributes[ATTR_ST] = 5;
    m.base_attributes[ATTR_CN] = 6;
    m.base_attributes[ATTR_LK] = 7;
    random_state = 1;
    raise_random_attribute(0);
    EXPECT_EQ(m.base_attributes[ATTR_LK], 8);
    // Both copies go up by one, whatever the gap between them: the base from 7 to 8 and the
    // current value from the 18 set at the start to 19.
    EXPECT_EQ(m.attributes[ATTR_LK], 19);
    EXPECT_EQ(m.base_attributes[ATTR_ST], 5);
    EXPECT_EQ(m.base_attributes[ATTR_CN], 6);
}

TEST_F(Rolls, DrainLevel) {
    struct Case {
        uint8_t member_class, level, school;
        uint8_t level_after, school_after;
        const char* text;
    };
    // The school level falls only if it is too high for the new level. A limit of (level + 1) / 2
    // fits these rows: level 4 cuts 4 to 2, level 7 allows 4 and leaves 3, level 1 cuts 2 to 1.
    // Losing the last level brings the death text, while a member already at 0 is left untouched.
    const Case cases[] = {
        {CLASS_SORCERER, 5, 4, 4, 2, ""},
        {CLASS_CONJURER, 8, 3, 7, 3, ""},
        {CLASS_ARCHMAGE, 2, 2, 1, 1, ""},
        {CLASS_WARRIOR, 1, 0, 0, 0, "Ivo is totally drained of life!\nIvo dies!\n"},
        {CLASS_WARRIOR, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Emptying the party makes add fill index 0 again, the index passed to drain_level.
        party_size = 0;
        MEMBER& m = add("Ivo", c.member_class);
        m.level = c.level;
        m.max_level = 9;
        // Lies on no level's threshold, so the check below can tell replaced experience from kept
        // experience.
        m.experience = 12345;
        // Picks the school that belongs to the class. The Warrior has none and falls through to
        // wizard_level, which is set to 0 and must stay 0.
        uint8_t* school = c.member_class == CLASS_SORCERER   ? &m.sorcerer_level
                          : c.member_class == CLASS_CONJURER ? &m.conjurer_level
                          : c.member_class == CLASS_ARCHMAGE ? &m.archmage_level
                                                             : &m.wizard_level;
        *school = c.school;
        m.magician_level = 6;  // another school is left alone
        printed();
        drain_level(0);
        SCOPED_TRACE(std::string(class_names[c.member_class]) + " " + std::to_string(c.level));
        EXPECT_EQ(m.level, c.level_after);
        EXPECT_EQ(*school, c.school_after);
        EXPECT_EQ(m.magician_level, 6);
        // The highest level reached survives the drain, and restore_levels climbs back to it.
        EXPECT_EQ(m.max_level, 9);
        EXPECT_EQ(m.experience, c.level == 0 ? 12345u : exp_for_level(c.member_class, c.level_after));
        EXPECT_EQ(printed(), c.text);
    }
}

TEST_F(Rolls, RestoreLevels) {
    MEMBER& m = add("Ivo", CLASS_MAGICIAN);
    m.level = 2;
    m.max_level = 6;
    m.magician_level = 1;
    restore_levels(0);
    EXPECT_EQ(printed(), "Ivo has been restored.\n");
    EXPECT_EQ(m.level, 6);
    // The threshold for a Magician of level 6, so experience is set to the level and not to what
    // was held before the drain.
    EXPECT_EQ(m.experience, 14000u);
    // Only level and experience come back. A school level that drain_level has cut stays cut.
    EXPECT_EQ(m.magician_level, 1);
    // Level and max_level are now equal, so the second call changes nothing and says so.
    restore_levels(0);
    EXPECT_EQ(printed(), "Ivo has no need for level restoration.\n");
}

TEST_F(Rolls, MemberCannotAct) {
    struct Case {
        uint16_t status;
        bool cannot;
        const char* text;
    };
    // Every condition that applies prints its own line, in the order dead, stoned, paralyzed, so
    // the check must not stop at the first one found. Poison, insanity, age and possession do not
    // prevent acting.
    const Case cases[] = {
        {0, false, ""},
        {STATUS_POISONED | STATUS_INSANE | STATUS_AGED | STATUS_POSSESSED, false, ""},
        {STATUS_DEAD | STATUS_STONED, true, "Ivo is dead!\nIvo has been turned to stone and cannot move!\n"},
        {STATUS_PARALYZED, true, "Ivo has been paralyzed and cannot move!\n"},
        {STATUS_DEAD | STATUS_STONED | STATUS_PARALYZED, true,
         "Ivo is dead!\nIvo has been turned to stone and cannot move!\nIvo has been paralyzed and cannot move!\n"},
    };
    MEMBER& m = add("Ivo");
    for (const Case& c : cases) {
        m.status = c.status;
        EXPECT_EQ(member_cannot_act(0), c.cannot) << c.status;
        EXPECT_EQ(printed(), c.text) << c.status;
    }
}

}  // namespace

namespace {

class JoinBox : public party_test::Party {};

TEST_F(JoinBox, AMonsterOutsideTheTableIsRefused) {
    fill_builtin_tables();
    add("Ivo");
    // The number has to be checked on both sides before it indexes monster_table, because the
    // argument is signed and -1 would read in front of the table.
    for (int16_t mon : {int16_t(10), int16_t(-1), int16_t(100)}) {
        // Queued before the call, since nothing can press a key while join_monster is waiting on
        // its message.
        key("Enter");
        EXPECT_EQ(join_monster(mon), -1) << mon;
        EXPECT_EQ(printed(), "[message] Attempt to access non-existant monster!\n") << mon;
        EXPECT_EQ(party_size, 1);
    }
}

}  // namespace

// ---- spell points by daylight and the character sheet --------------------------------------

#include "engine/clock.h"
#include "engine/maps.h"

namespace {

class Regeneration : public party_test::Party {};

TEST_F(Regeneration, CastersOnlyAndWithinTheirPoints) {
    struct Case {
        uint8_t member_class;
        int16_t sp, max_sp, n, after;
        uint16_t status;
    };
    // The sum is held between 0 and max_sp: 19 + 5 stops at 20 and 10 - 30 at 0. The Warrior,
    // Monster and Torv rows leave room below the maximum, so an unchanged value shows the class
    // was passed over and not that the limit was reached.
    const Case cases[] = {
        {CLASS_CONJURER, 25, 25, 1, 25, 0},  {CLASS_MAGICIAN, 10, 25, -30, 0, 0}, {CLASS_SORCERER, 10, 20, 5, 15, 0},
        {CLASS_WIZARD, 19, 20, 5, 20, 0},    {CLASS_ARCHMAGE, 3, 9, -2, 1, 0},    {CLASS_WARRIOR, 3, 9, 5, 3, 0},
        {CLASS_MONSTER, 3, 9, 5, 3, 0},      {CLASS_CONJURER, 3, 9, 5, 3, STATUS_DEAD},
        {CLASS_TORV, 0, 9, 5, 0, 0},
    };
    for (const Case& c : cases) {
        party_size = 0;
        MEMBER& m = add("Ivo", c.member_class);
        m.sp = c.sp;
        m.max_sp = c.max_sp;
        m.status = c.status;
        regenerate_spell_points(c.n, false);
        EXPECT_EQ(m.sp, c.after) << class_names[c.member_class] << " " << c.sp << " + " << c.n;
    }
}

TEST_F(Regeneration, TheDaylightConditionAsksForOutdoorsByDay) {
    MEMBER& m = add("Ivo", CLASS_CONJURER);
    // High enough that the maximum never hides a gained point in this test.
    m.max_sp = 30;
    struct Case {
        uint8_t outdoors;
        uint16_t time;
        bool gains;
    };
    // Daylight ends at 7200 exactly: 7199 still gains and 7200 does not. Indoors the hour makes no
    // difference.
    const Case cases[] = {{1, 0, true}, {1, 7199, true}, {1, 7200, false}, {0, 100, false}, {0, 9000, false}};
    for (const Case& c : cases) {
        m.sp = 10;
        outdoors = c.outdoors;
        time_of_day = c.time;
        regenerate_spell_points(1, true);
        EXPECT_EQ(m.sp, c.gains ? 11 : 10) << int(c.outdoors) << " " << c.time;
        regenerate_spell_points(1, false);  // without the condition always
        EXPECT_EQ(m.sp, c.gains ? 12 : 11);
    }
    // The game step gives the point on every 50th step.
    outdoors = 1;
    m.sp = 10;
    // The three steps below reach 49, 50 and 51, so the point must come on the middle one alone.
    time_of_day = 48;
    advance_game_time();
    EXPECT_EQ(m.sp, 10);
    advance_game_time();
    EXPECT_EQ(time_of_day, 50);
    EXPECT_EQ(m.sp, 11);
    advance_game_time();
    EXPECT_EQ(m.sp, 11);
    // outdoors is a global, so it is put back for whatever runs next.
    outdoors = 0;
}

class Sheet : public party_test::Party {
protected:
    uint8_t video() const override { return VIDEO_EGA; }
    void SetUp() override {
        // The override replaces the base set-up, so without this call the party fixture's own
        // preparation would not run.
        Party::SetUp();
        write_world_pictures();
    }
};

TEST_F(Sheet, ThreePages) {
    MEMBER& m = add("Ilsa", CLASS_SORCERER);
    m.race = RACE_GNOME;
    const uint8_t attributes[5] = {12, 17, 9, 14, 3};
    for (int i = 0; i < 5; i++) m.attributes[i] = attributes[i];
    m.hp = -4;
    m.level = 7;
    m.sp = -1;  // shown as the unsigned word
    // Above the signed 32-bit limit of 2147483647, so the sheet must print it as unsigned.
    m.experience = 3999999999u;
    m.gold = 77;
    m.conjurer_level = 4;
    m.sorcerer_level = 2;
    m.magician_level = 3;
    m.wizard_level = 1;
    // The second page lists four schools and this is not one of them, so the 9 must not appear
    // there.
    m.archmage_level = 9;
    m.status = STATUS_DEAD | STATUS_AGED | STATUS_PARALYZED;
    // The sheet numbers the items it finds, not the slots: slots 1 and 4 are listed as 1) and 2),
    // with the empty ones between skipped. The equipped flag shares the value with the item number
    // and shows as the asterisk.
    m.inventory[1] = 3 | SLOT_EQUIPPED;  // the Staff
    m.inventory[4] = 10;                 // Arrows, listed with their count
    m.charges[4] = 7;
    click_row(11);  // the bottom line, where the first "(More)" stands
    click_row(3);   // the second stands higher: only the bottom line counts
    key("x");
    key("m");
    show_character(0);
    EXPECT_EQ(printed(),
              "Name: Ilsa\nRace: Gnome\nClass: Sorcerer\n"
              "St: 12  IQ: 17\nDx: 9  Cn: 14\nLk: 3  HP: -4\n"
              "Lvl: 7  SpPt: 65535\nExper: 3999999999\nGold: 77\n   \n\n(More)"
              "Name: Ilsa\n1)*Staff\n2) 7 Arrows\n3)\n4)\n5)\n6)\n7)\n8)\n"
              "Conj: 4  Sorc: 2\nMagi: 3  Wizd: 1\n(More)"
              "Name: Ilsa\nCurrent status:\nDead\nAged\nParalyzed\n\n");
    // An empty queue shows that the ignored click was used up too, and not left for a later
    // prompt.
    EXPECT_EQ(pending(), 0u);
}

TEST_F(Sheet, AMonsterShowsItsOwnPictureAndAHealthyMemberIsOk) {
    // Picture 5 is pics\dog; no orc, the Monster row's entry, is there.
    for (const char* ext : {".pac", ".pic", ".scr"}) {
        const std::string from = file(std::string("pics/war") + ext);
        put_file(std::string("pics/dog") + ext, from);
    }
    MEMBER& m = add("Rex", CLASS_MONSTER);
    m.race = RACE_NONE;
    m.picture = 5;
    key("Space");
    key("Space");
    show_character(0);
    const std::string text = printed();
    // Only the dog picture was put in place, so falling back to the class's entry would have asked
    // for a missing file.
    EXPECT_EQ(text.find("[disk]"), std::string::npos) << text;
    EXPECT_NE(text.find("Race: ---\nClass: Monster\n"), std::string::npos) << text;
    // Compares just the tail. If the text were shorter than the tail, the subtraction would wrap
    // and substr would throw, which also fails the test.
    EXPECT_EQ(text.substr(text.size() - std::string("Current status:\nOK\n\n").size()), "Current status:\nOK\n\n");
}

}  // namespace
