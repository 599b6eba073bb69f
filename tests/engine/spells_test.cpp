// The road of a cast: the code and what the caster knows, the target, the
// exploration command's refusals, spell points, the range and double range,
// spells on all monster groups, and the durations that register a spell.
#include "engine/spells.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/members.h"
#include "screen/general.h"
#include "spell_fixture.h"

namespace {

using spell_test::SpellSpec;

class Casting : public spell_test::Spells {
protected:
    // A Conjurer who knows two levels of his school.
    MEMBER& conjurer(const char* name = "Ysa") {
        MEMBER& m = add(name, CLASS_CONJURER);
        m.conjurer_level = 2;
        m.sp = m.max_sp = 10;
        return m;
    }
};

TEST_F(Casting, CodesInEitherCaseAndWhatTheCasterKnows) {
    conjurer();
    // Mage Flame is a Conjurer spell of level 1.
    type("mafl");
    key("Enter");
    EXPECT_EQ(read_spell_code(0), 0);
    EXPECT_EQ(printed(), "Enter the 4-letter spell code: mafl\nYsa will cast Mage Flame.\n");
    type("MaFl");
    key("Enter");
    EXPECT_EQ(read_spell_code(0), 0);
    printed();

    // A fifth letter is not taken; unknown codes and spells beyond the
    // caster's level ask again; Esc gives up.
    define({.code = "ZAPS", .school = SCHOOL_CONJURER, .level = 3});
    define({.name = "Magic Eye", .code = "EYES", .school = SCHOOL_MAGICIAN, .level = 1});
    define({.name = "Odd", .code = "ODDS", .school = 7, .level = 0});
    for (const char* typed : {"curex", "qqqq", "zaps", "eyes", "odds"}) {
        type(typed);
        key("Enter");
    }
    key("Esc");
    EXPECT_EQ(read_spell_code(0), 2);
    EXPECT_EQ(printed(), "Enter the 4-letter spell code: cure\nYsa will cast Cure.\n");
    EXPECT_EQ(read_spell_code(0), -1);
    EXPECT_EQ(printed(),
              "Enter the 4-letter spell code: qqqq\nSpell not recognized.\n"
              "Enter the 4-letter spell code: zaps\nYsa does not know that spell!\n"
              "Enter the 4-letter spell code: eyes\nYsa does not know that spell!\n"
              "Enter the 4-letter spell code: odds\nYsa does not know that spell!\n"
              "Enter the 4-letter spell code: \n");
}

TEST_F(Casting, ChoosingTheTargetByTheSpellsKind) {
    conjurer();
    add("Bo");
    const struct {
        const char* code;
        std::vector<const char*> keys;  // after the code
        int16_t result, group, index;
        const char* text;
    } cases[] = {
        {"mafl", {}, 6, -1, -1, ""},                                  // no target
        {"cure", {"2"}, 6, PARTY_GROUP, 1, "\nPick a party member: Bo\n"},  // one member
        {"cure", {"Esc"}, -1, PARTY_GROUP, -1, "\nPick a party member: \n"},
        {"wast", {}, 6, PARTY_GROUP, -1, ""},  // a group: out of a fight only the party
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        type(c.code);
        key("Enter");
        for (const char* k : c.keys) key(k);
        int16_t spell = -7, group = -1, index = -1;
        EXPECT_EQ(choose_spell(0, &spell, &group, &index), c.result);
        ASSERT_GE(spell, 0);
        EXPECT_EQ(compare_names(spell_table[spell].code, c.code), 0);
        EXPECT_EQ(group, c.group);
        EXPECT_EQ(index, c.index);
        const std::string shown = printed();
        EXPECT_EQ(shown.substr(shown.find(".\n") + 2), c.text);
    }
    key("Esc");
    int16_t spell = -7, group = -1, index = -1;
    EXPECT_EQ(choose_spell(0, &spell, &group, &index), -1);
    EXPECT_EQ(spell, -7);
}

TEST_F(Casting, TheExplorationCommand) {
    conjurer();
    MEMBER& bo = add("Bo");
    bo.hp = 5;
    const struct {
        const char* title;
        std::vector<const char*> keys;
        const char* text;
    } cases[] = {
        {"not a caster", {"2"}, "\nPick a party member: Bo\nBo is not a spell user!\n"},
        {"cancelled", {"Esc"}, "\nPick a party member: \n"},
        {"cancelled at the code", {"1", "Esc"}, "\nPick a party member: Ysa\nEnter the 4-letter spell code: \n"},
        {"combat only", {"1", "a", "c", "a", "i", "Enter"},
         "\nPick a party member: Ysa\nEnter the 4-letter spell code: acai\nYsa will cast Accuracy Aid.\n"
         "Accuracy Aid is a combat-only spell!\n"},
    };
    party[0].magician_level = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        for (const char* k : c.keys) key(k);
        cast_command();
        EXPECT_EQ(printed(), c.text);
        EXPECT_EQ(party[0].sp, 10);
    }

    // Cure on Bo: the points go, the spell heals its roll.
    keys({"1", "c", "u", "r", "e", "Enter", "2"});
    random_state = 3;
    const int16_t roll = roll_dice(spell_table[2].dice);
    random_state = 3;
    cast_command();
    EXPECT_EQ(party[0].sp, 10 - 4);
    EXPECT_EQ(bo.hp, 5 + roll);
    EXPECT_EQ(printed(),
              "\nPick a party member: Ysa\nEnter the 4-letter spell code: cure\nYsa will cast Cure.\n"
              "\nPick a party member: Bo\nYsa casts Cure\nWhite light envelops Bo.\n");

    // A member who cannot act says why and casts nothing.
    party[0].status = STATUS_PARALYZED;
    key("1");
    cast_command();
    EXPECT_EQ(printed(), "\nPick a party member: Ysa\nYsa has been paralyzed and cannot move!\n");
}

TEST_F(Casting, SpellPoints) {
    MEMBER& ysa = conjurer();
    ysa.sp = 3;
    cast_spell(0, 2, PARTY_GROUP, 0, 0);  // Cure costs 4
    EXPECT_EQ(printed(), "Ysa does not have enough points to cast Cure\n");
    EXPECT_EQ(ysa.sp, 3);
    ysa.sp = 4;
    ysa.hp = 1;
    cast_spell(0, 2, PARTY_GROUP, 0, 0);
    EXPECT_EQ(ysa.sp, 0);
    EXPECT_GT(ysa.hp, 1);
    EXPECT_EQ(printed(), "Ysa casts Cure\nWhite light envelops Ysa.\n");
}

// A spell number from a file that names no spell is refused wherever it
// comes in, with the box; nothing is cast or paid.
TEST_F(Casting, NumbersOutsideTheTable) {
    MEMBER& ysa = conjurer();
    for (int16_t spell : {int16_t(-1), int16_t(BUILTIN_SPELLS), int16_t(100), int16_t(32767)}) {
        SCOPED_TRACE(spell);
        for (int i = 0; i < 3; i++) key("Enter");
        release_spell(spell, PARTY_GROUP, 0, 0);
        resolve_spell(spell, 5, PARTY_GROUP, 0, 3);
        cast_spell(0, spell, PARTY_GROUP, 0, 0);
        EXPECT_EQ(pending(), 0u);
        EXPECT_EQ(ysa.sp, 10);
        EXPECT_EQ(running_spell_count, 0);
        std::string boxes;
        for (int i = 0; i < 3; i++) boxes += "[message] Attempt to access non-existant spell!\n";
        EXPECT_EQ(printed(), boxes);
    }
}

// Range and double range, with the amount the spell is left with (its
// roll, or half of it, on Bo's hit points).
TEST_F(Casting, RangeAndDoubleRange) {
    const struct {
        int16_t range, kind, distance;
        bool halved;
        const char* text;  // after the message of the spell
    } cases[] = {
        {3, RANGE_NORMAL, 3, false, "Zap Bo.\n"},
        {3, RANGE_NORMAL, 4, false, "The spell reaches its range and dissipates!\n"},
        {3, RANGE_DOUBLE, 3, false, "Zap Bo.\n"},
        {3, RANGE_DOUBLE, 5, true, "The spell strains beyond its range...\nZap Bo.\n"},
        {3, RANGE_DOUBLE, 6, true, "The spell strains beyond its range...\nZap Bo.\n"},
        {3, RANGE_DOUBLE, 7, false, "The spell strains beyond its range...\nand dissipates!\n"},
        {0, RANGE_NORMAL, 0, false, "Zap Bo.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.range) + (c.kind ? " double at " : " at ") + std::to_string(c.distance));
        party_size = 0;
        add("Bo").hp = 1;
        spell_count = BUILTIN_SPELLS;
        const int16_t heal =
            define({.effect = EFFECT_HEAL, .dice = make_dice(8, 2), .range = c.range, .range_kind = c.kind});
        random_state = 11;
        const int16_t roll = roll_dice(make_dice(8, 2));
        random_state = 11;
        release_spell(heal, PARTY_GROUP, 0, c.distance);
        const bool dissipated = std::string(c.text).find("dissipates") != std::string::npos;
        EXPECT_EQ(party[0].hp, dissipated ? 1 : 1 + (c.halved ? roll >> 1 : roll));
        EXPECT_EQ(printed(), c.text);
    }
}

// A spell on all monster groups reaches each group by its own distance.
TEST_F(Casting, AllMonsterGroupsByTheirDistances) {
    for (int16_t kind : {RANGE_DOUBLE, RANGE_NORMAL}) {
        SCOPED_TRACE(kind);
        group_count = 0;
        running_spell_count = 0;
        make_group(0, 3, 1);  // Orcs
        make_group(4, 2, 3);  // Goblins
        make_group(5, 1, 5);  // Giant Rats
        spell_count = BUILTIN_SPELLS;
        const int16_t storm = define({.effect = EFFECT_HIT_BONUS, .target = TARGET_ALL_GROUPS,
                                      .duration = DURATION_CONTINUOUS, .range = 2, .range_kind = kind,
                                      .message = "Hail falls on"});
        resolve_spell(storm, 9, -1, -1, 2);
        if (kind == RANGE_DOUBLE) {
            EXPECT_EQ(printed(),
                      "Hail falls on a group of Orc(s).\nThe spell strains to reach Goblin(s).\n"
                      "Hail falls on a group of Goblin(s).\nThe spell dissipates before reaching Giant Rat(s).\n");
            ASSERT_EQ(running_spell_count, 2);
            EXPECT_EQ(running_spells[1].group, 1);
            EXPECT_EQ(running_spells[1].amount, 4);  // half
        } else {
            EXPECT_EQ(printed(),
                      "Hail falls on a group of Orc(s).\nThe spell dissipates before reaching Goblin(s).\n"
                      "The spell dissipates before reaching Giant Rat(s).\n");
            ASSERT_EQ(running_spell_count, 1);
        }
        EXPECT_EQ(running_spells[0].group, 0);
        EXPECT_EQ(running_spells[0].target, -1);
        EXPECT_EQ(running_spells[0].amount, 9);
    }
    group_count = 0;
    running_spell_count = 0;
    resolve_spell(spell_count - 1, 9, -1, -1, 2);
    EXPECT_EQ(printed(), "There are no monster groups to target!\n");
    EXPECT_EQ(running_spell_count, 0);
}

TEST_F(Casting, TheDurationTable) {
    const struct {
        int16_t duration, effect, low, high;
    } cases[] = {
        {DURATION_ONE_TURN, EFFECT_HEAL, 1, 1},     {DURATION_ONE_TURN, EFFECT_PHASE_DOOR, 2, 2},
        {DURATION_SHORT, EFFECT_HEAL, 120, 240},    {DURATION_MEDIUM, EFFECT_HEAL, 180, 360},
        {DURATION_LONG, EFFECT_LIGHT, 240, 480},    {DURATION_COMBAT, EFFECT_HEAL, -1, -1},
        {DURATION_PERMANENT, EFFECT_HEAL, 0, 0},    {DURATION_CONTINUOUS, EFFECT_HEAL, -2, -2},
        {DURATION_INDEFINITE, EFFECT_HEAL, -3, -3}, {8, EFFECT_HEAL, 1, 1},  // none the editor offers
        {-1, EFFECT_PHASE_DOOR, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.duration >= 0 && c.duration < DURATION_COUNT ? duration_names[c.duration] : "?") +
                     " " + spell_effect_names[c.effect]);
        spell_count = BUILTIN_SPELLS;
        const int16_t spell = define({.effect = c.effect, .duration = c.duration});
        int16_t lowest = 32767, highest = -32768;
        for (uint32_t seed = 1; seed <= 3000; seed++) {
            random_state = seed;
            const int16_t t = spell_turns(spell);
            lowest = std::min(lowest, t);
            highest = std::max(highest, t);
        }
        EXPECT_EQ(lowest, c.low);
        EXPECT_EQ(highest, c.high);
    }
}

// What resolving registers: a spell of lasting duration with its target
// and amount; a Permanent one never, so nothing gives its effect back.
TEST_F(Casting, ResolvingRegistersLastingSpells) {
    MEMBER& hild = add("Hild");
    const int16_t permanent = define({.effect = EFFECT_ARMOR_CLASS_BONUS, .duration = DURATION_PERMANENT, .parameter = 2});
    resolve_spell(permanent, 1, PARTY_GROUP, 0, 3);
    EXPECT_EQ(hild.armor_class, 8);
    EXPECT_EQ(running_spell_count, 0);
    const int16_t medium = define({.effect = EFFECT_ARMOR_CLASS_BONUS, .target = TARGET_GROUP,
                                   .duration = DURATION_MEDIUM, .parameter = 3});
    resolve_spell(medium, 1, PARTY_GROUP, -1, 3);
    EXPECT_EQ(hild.armor_class, 5);
    ASSERT_EQ(running_spell_count, 1);
    const RUNNING_SPELL& e = running_spells[0];
    EXPECT_GE(e.turns, 180);
    EXPECT_LE(e.turns, 360);
    EXPECT_EQ(e.spell, medium);
    EXPECT_EQ(e.amount, 1);
    EXPECT_EQ(e.group, PARTY_GROUP);
    EXPECT_EQ(e.target, -1);

    // A summon registers the slot of its member, a Phase Door its wall, and
    // neither registers when it made nothing.
    const int16_t wolf = define({.effect = EFFECT_SUMMON_MONSTER, .target = TARGET_NONE, .duration = DURATION_SHORT,
                                 .parameter = 6, .message = "Howl!"});
    resolve_spell(wolf, 1, -1, -1, 3);
    ASSERT_EQ(running_spell_count, 2);
    EXPECT_EQ(running_spells[1].group, PARTY_GROUP);
    EXPECT_EQ(running_spells[1].target, 1);
    while (party_size < MAX_PARTY) add("Extra");
    resolve_spell(wolf, 1, -1, -1, 3);
    EXPECT_EQ(running_spell_count, 2);
    printed();
}

}  // namespace
