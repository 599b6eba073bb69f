// Spells on one monster and on a monster group, magic resistance at the
// cast and on later steps, and a running spell on a group.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/combat_actions.h"
#include "screen/general.h"
#include "spell_fixture.h"

namespace {

using spell_test::SpellSpec;

// Casts spells at monster groups set up by hand and checks hit points, levels, status and text
// monster by monster. The table test calls apply_spell directly, so neither resistance nor
// duration comes into it; the later tests use resolve_spell, which first rolls against magic
// resistance and then registers lasting spells in the running table. From there run_spells,
// remove_dead_monsters and end_combat_spells carry the spells on, move them or undo them. Groups,
// monster table and running table are globals, so a test that changes a resistance must set it
// again before it relies on another value.
class SpellMonsters : public spell_test::Spells {};

// The checks lean on the built-in Lizard: level 4, armour class 6 and at most 32 hit points. The
// Skeleton is a type that dispelling treats as an illusion.
constexpr int16_t LIZARD = 2, SKELETON = 3;  // of the built-in monsters

enum Save { FAILS, SAVES };

// A monster's saving throw goes by its level: far below nothing saves, far
// above everything does (a drained level or two changes neither).
void set_levels(GROUP& g, Save save)
{
    // Only the monsters within count are set. Cases that check levels therefore start from -60 or
    // 200 unless before changes them.
    for (int16_t k = 0; k < g.count; k++) g.level[k] = save == SAVES ? 200 : -60;
}

// The counterpart of a party case for monsters: levels come from save, then before adjusts the
// group, the spell is cast, and check and text judge the result.
struct MonsterCase {
    const char* title;
    int16_t effect;
    int16_t target;  // Single Target aims at monster 1, Group Target at the group
    Save save;
    int16_t amount, parameter;
    // Runs after the levels are set, so it can let a single monster of the group save by giving it
    // level 200.
    std::function<void(GROUP&)> before;  // a group of three Lizards, or Skeletons for illusions
    std::function<void(const GROUP&)> check;
    const char* text;
};

TEST_F(SpellMonsters, OnOneMonsterAndOnAGroup) {
    const MonsterCase cases[] = {
        {"heal one, up to the type's most", EFFECT_HEAL, TARGET_SINGLE, FAILS, 30, 0, [](GROUP&) {},
         [](const GROUP& g) {
             // 10 + 30 would be 40; healing stops at the highest roll of the type's dice, 4 times
             // 8.
             EXPECT_EQ(g.hp[1], 32);  // 4d8
             EXPECT_EQ(g.hp[0], 10);
         },
         "Zap Lizard.\n"},
        {"heal a group", EFFECT_HEAL, TARGET_GROUP, FAILS, 5, 0, [](GROUP&) {},
         [](const GROUP& g) {
             for (int k = 0; k < 3; k++) EXPECT_EQ(g.hp[k], 15) << k;
         },
         "Zap a group of Lizard(s).\n"},
        {"resurrect heals a monster, even a dead one", EFFECT_RESURRECT, TARGET_SINGLE, FAILS, 5, 0,
         [](GROUP& g) { g.hp[1] = -1; }, [](const GROUP& g) { EXPECT_EQ(g.hp[1], 4); }, "Zap Lizard.\n"},
        {"resurrect a group", EFFECT_RESURRECT, TARGET_GROUP, FAILS, 5, 0, [](GROUP& g) { g.hp[2] = 0; },
         [](const GROUP& g) {
             EXPECT_EQ(g.hp[0], 15);
             // A monster at 0 is raised by the same amount as the living: 0 + 5 = 5, next to 10 +
             // 5 = 15.
             EXPECT_EQ(g.hp[2], 5);
         },
         "Zap a group of Lizard(s).\n"},
        {"cure poison", EFFECT_CURE_POISON, TARGET_SINGLE, FAILS, 0, 0,
         [](GROUP& g) { g.status[0] = g.status[1] = STATUS_POISONED | STATUS_INSANE; },
         [](const GROUP& g) {
             EXPECT_EQ(g.status[1], STATUS_INSANE);
             EXPECT_EQ(g.status[0], STATUS_POISONED | STATUS_INSANE);
         },
         "Zap Lizard.\n"},
        {"stone to flesh for a group", EFFECT_STONE_TO_FLESH, TARGET_GROUP, FAILS, 0, 0,
         [](GROUP& g) { g.status[0] = g.status[2] = STATUS_STONED | STATUS_POISONED; },
         [](const GROUP& g) {
             EXPECT_EQ(g.status[0], STATUS_POISONED);
             EXPECT_EQ(g.status[2], STATUS_POISONED);
         },
         "Zap a group of Lizard(s).\n"},
        {"youth gives the type's level back", EFFECT_YOUTH, TARGET_SINGLE, FAILS, 0, 0,
         [](GROUP& g) { g.level[1] = 1; }, [](const GROUP& g) { EXPECT_EQ(g.level[1], 4); }, "Zap Lizard.\n"},
        {"restore a group's levels", EFFECT_RESTORE_LEVELS, TARGET_GROUP, FAILS, 0, 0, [](GROUP&) {},
         [](const GROUP& g) {
             // All three start at -60 and are set to the type's level outright, not raised step by
             // step.
             for (int k = 0; k < 3; k++) EXPECT_EQ(g.level[k], 4) << k;
         },
         "Zap a group of Lizard(s).\n"},
        {"damage", EFFECT_DAMAGE, TARGET_SINGLE, FAILS, 8, 0, [](GROUP&) {},
         [](const GROUP& g) {
             EXPECT_EQ(g.hp[1], 2);
             EXPECT_EQ(g.hp[0], 10);
         },
         "Zap Lizard.\n"},
        {"damage halved by a save", EFFECT_DAMAGE, TARGET_SINGLE, SAVES, 8, 0, [](GROUP&) {},
         [](const GROUP& g) { EXPECT_EQ(g.hp[1], 6); }, "Zap Lizard.\n"},
        {"damage that kills", EFFECT_DAMAGE, TARGET_SINGLE, FAILS, 12, 0, [](GROUP&) {},
         [](const GROUP& g) { EXPECT_EQ(g.hp[1], -1); }, "Zap Lizard.\nLizard dies!\n"},
        {"damage a group, halved for those who save", EFFECT_DAMAGE, TARGET_GROUP, FAILS, 8, 0,
         [](GROUP& g) { g.level[2] = 200; },
         [](const GROUP& g) {
             // The first monster fails and loses all 8; the third, at level 200, saves and loses
             // 4. Unlike a member, a monster that saves gets no line in the text.
             EXPECT_EQ(g.hp[0], 2);
             EXPECT_EQ(g.hp[2], 6);
         },
         "Zap a group of Lizard(s).\n"},
        {"kill", EFFECT_KILL, TARGET_SINGLE, FAILS, 0, 0, [](GROUP&) {},
         [](const GROUP& g) {
             // A killed monster is marked by hit points of -1 and keeps its place; the group
             // closes up only when the dead are removed.
             EXPECT_EQ(g.hp[1], -1);
             EXPECT_EQ(g.hp[0], 10);
         },
         "Zap Lizard.\nLizard dies!\n"},
        {"kill saved", EFFECT_KILL, TARGET_SINGLE, SAVES, 0, 0, [](GROUP&) {},
         [](const GROUP& g) { EXPECT_EQ(g.hp[1], 10); }, "Zap Lizard.\n"},
        {"slay a group: those who fail", EFFECT_KILL, TARGET_GROUP, FAILS, 0, 0, [](GROUP& g) { g.level[0] = 200; },
         [](const GROUP& g) {
             EXPECT_EQ(g.hp[0], 10);
             EXPECT_EQ(g.hp[1], -1);
             EXPECT_EQ(g.hp[2], -1);
         },
         "Zap a group of Lizard(s).\nLizard dies!\nLizard dies!\n"},
        {"paralyze", EFFECT_PARALYZE, TARGET_SINGLE, FAILS, 0, 0, [](GROUP&) {},
         [](const GROUP& g) {
             EXPECT_EQ(g.status[1], STATUS_PARALYZED);
             EXPECT_EQ(g.status[0], 0);
         },
         "Zap Lizard.\n"},
        {"possess saved", EFFECT_POSSESS, TARGET_SINGLE, SAVES, 0, 0, [](GROUP&) {},
         [](const GROUP& g) { EXPECT_EQ(g.status[1], 0); }, "Zap Lizard.\n"},
        {"insanity on a group: those who fail", EFFECT_CAUSE_INSANITY, TARGET_GROUP, FAILS, 0, 0,
         [](GROUP& g) { g.level[1] = 200; },
         [](const GROUP& g) {
             // Throws are made per monster, so the middle one can stay sane between two that do
             // not.
             EXPECT_EQ(g.status[0], STATUS_INSANE);
             EXPECT_EQ(g.status[1], 0);
             EXPECT_EQ(g.status[2], STATUS_INSANE);
         },
         "Zap a group of Lizard(s).\n"},
        {"age drains a level", EFFECT_AGE, TARGET_SINGLE, FAILS, 0, 0, [](GROUP& g) { g.level[1] = 3; },
         [](const GROUP& g) { EXPECT_EQ(g.level[1], 2); }, "Zap Lizard.\n"},
        {"age saved", EFFECT_AGE, TARGET_SINGLE, SAVES, 0, 0, [](GROUP&) {},
         [](const GROUP& g) { EXPECT_EQ(g.level[1], 200); }, "Zap Lizard.\n"},
        {"drain a group's last levels", EFFECT_DRAIN_LEVEL, TARGET_GROUP, FAILS, 0, 0,
         [](GROUP& g) { g.level[0] = 1; },
         [](const GROUP& g) {
             // Landing on 0 is what kills: the first goes from 1 to 0 and dies, while the others
             // go from -60 to -61 and the text reports no death for them.
             EXPECT_EQ(g.level[0], 0);
             EXPECT_EQ(g.hp[0], -1);
             EXPECT_EQ(g.level[1], -61);
         },
         "Zap a group of Lizard(s).\nLizard is totally drained of life!\nLizard dies!\n"},
        {"dispel an illusion", EFFECT_DISPEL_ILLUSION, TARGET_SINGLE, FAILS, 0, 0,
         [](GROUP& g) { g.monster = SKELETON; },
         [](const GROUP& g) {
             // The type belongs to the whole group, so all three are illusions here, but only the
             // one aimed at disappears.
             EXPECT_EQ(g.hp[1], -1);
             EXPECT_EQ(g.hp[0], 10);
         },
         "Zap Skeleton.\nAn illusionary Skeleton disappears!\n"},
        {"a real monster is no illusion", EFFECT_DISPEL_ILLUSION, TARGET_GROUP, FAILS, 0, 0, [](GROUP&) {},
         [](const GROUP& g) { EXPECT_EQ(g.hp[0], 10); }, "Zap a group of Lizard(s).\n"},
        {"armour class", EFFECT_ARMOR_CLASS_BONUS, TARGET_SINGLE, FAILS, 0, 2, [](GROUP&) {},
         [](const GROUP& g) {
             // The bonus is subtracted as it is for members: 6 - 2 = 4. In the group case below,
             // -2 leads to 8.
             EXPECT_EQ(g.armor_class[1], 4);
             EXPECT_EQ(g.armor_class[0], 6);
         },
         "Zap Lizard.\n"},
        {"armour class of a group", EFFECT_ARMOR_CLASS_BONUS, TARGET_GROUP, FAILS, 0, -2, [](GROUP&) {},
         [](const GROUP& g) {
             for (int k = 0; k < 3; k++) EXPECT_EQ(g.armor_class[k], 8) << k;
         },
         "Zap a group of Lizard(s).\n"},
        {"to-hit", EFFECT_HIT_BONUS, TARGET_SINGLE, FAILS, 0, 3, [](GROUP&) {},
         [](const GROUP& g) {
             EXPECT_EQ(g.hit_modifier[1], 3);
             EXPECT_EQ(g.hit_modifier[2], 0);
         },
         "Zap Lizard.\n"},
        {"to-hit of a group", EFFECT_HIT_BONUS, TARGET_GROUP, FAILS, 0, -1, [](GROUP&) {},
         [](const GROUP& g) { EXPECT_EQ(g.hit_modifier[2], -1); }, "Zap a group of Lizard(s).\n"},
        {"songs mean nothing to monsters", EFFECT_REGENERATE_SONGS, TARGET_GROUP, FAILS, 0, 3, [](GROUP&) {},
         [](const GROUP& g) { EXPECT_EQ(g.hp[0], 10); }, "Zap a group of Lizard(s).\n"},
        {"a monster beyond the group", EFFECT_KILL, TARGET_SINGLE, FAILS, 0, 0, [](GROUP& g) { g.count = 1; },
         [](const GROUP& g) { EXPECT_EQ(g.hp[1], 10); }, "Zap .\n"},
    };
    // Added once, outside the loop, so her full hit points at the end of each case cover all the
    // casts up to then.
    add("Hild");
    for (const MonsterCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Group 0 is set up afresh for each case, which drops the dead, the status bits and any
        // type or count a case changed.
        group_count = 0;
        GROUP& g = make_group(LIZARD, 3, 1);
        set_levels(g, c.save);
        c.before(g);
        spell_count = BUILTIN_SPELLS;
        const int16_t spell = define({.effect = c.effect, .target = c.target, .parameter = c.parameter});
        random_state = 1;
        printed();
        int16_t undo = 99;
        // Group 0 is the Lizards. Monster 1 is the middle one, so the checks can look at
        // neighbours on both sides of it.
        apply_spell(spell, c.amount, 0, c.target == TARGET_SINGLE ? 1 : -1, &undo);
        c.check(g);
        EXPECT_EQ(undo, -1);
        EXPECT_EQ(printed(), c.text);
        EXPECT_EQ(party[0].hp, 20);  // the party is not touched
    }
    // A group that is not set up: the message and nothing else.
    group_count = 1;
    const int16_t spell = define({.effect = EFFECT_KILL, .target = TARGET_GROUP});
    int16_t undo;
    apply_spell(spell, 0, 2, -1, &undo);
    EXPECT_EQ(printed(), "Zap \n");
}

// Magic resistance shatters a spell aimed at a group, but never one on the
// party; a spell on all groups meets the highest resistance among them.
TEST_F(SpellMonsters, MagicResistanceAtTheCast) {
    // Below the maximum, so that the healing at the end has something to show: 5 + 5 = 10.
    add("Hild").hp = 5;
    GROUP& g = make_group(LIZARD, 2, 1);
    make_group(0, 2, 1);  // Orcs, no resistance
    // The all-groups target comes last because its unresisted cast can hurt the Lizards too, and
    // the check for 10 hit points would then fail in a further round.
    for (int16_t target : {TARGET_SINGLE, TARGET_GROUP, TARGET_ALL_GROUPS}) {
        SCOPED_TRACE(target_names[target]);
        spell_count = BUILTIN_SPELLS;
        running_spell_count = 0;
        // A Short duration would enter the spell in the running table, which makes an empty table
        // proof that a shattered spell leaves nothing behind.
        const int16_t harm = define({.effect = EFFECT_DAMAGE, .target = target, .duration = DURATION_SHORT});
        // At 100 no roll from 1 to 100 gets past it, so the result does not hang on the seed.
        monster_table[LIZARD].resistance = 100;
        resolve_spell(harm, 5, 0, target == TARGET_SINGLE ? 0 : -1, 3);
        EXPECT_EQ(printed(), "The spell shatters against magic resistance!\n");
        EXPECT_EQ(g.hp[0], 10);
        EXPECT_EQ(running_spell_count, 0);
        // Resistance 0: a roll of 1 to 100 never falls to it.
        monster_table[LIZARD].resistance = 0;
        // Aimed at the Orcs this time, which keeps the Lizards whole for the next round. The
        // Lizards' resistance still has to be 0, as a spell on all groups meets the highest.
        resolve_spell(harm, 5, 1, target == TARGET_SINGLE ? 0 : -1, 3);
        EXPECT_EQ(printed().find("shatters"), std::string::npos);
        // At least one entry rather than exactly one, which leaves open how many a spell on all
        // groups takes.
        EXPECT_GE(running_spell_count, 1);
    }
    // Full resistance again, with the Lizards still present: healing the party must get through
    // regardless.
    monster_table[LIZARD].resistance = 100;
    const int16_t heal = define({.effect = EFFECT_HEAL, .target = TARGET_GROUP});
    resolve_spell(heal, 5, PARTY_GROUP, -1, 3);
    EXPECT_EQ(printed(), "Zap the whole party!\n");
    EXPECT_EQ(party[0].hp, 10);
}

// A Paralyze of Short duration on a group: each step every monster saves
// again or is paralysed again; when it ends, the whole group moves again.
// A later step's resistance shatters a spell and undoes it at once.
TEST_F(SpellMonsters, ARunningSpellOnAGroup) {
    GROUP& g = make_group(LIZARD, 3, 1);
    monster_table[LIZARD].resistance = 0;
    set_levels(g, FAILS);
    // The third monster saves at the cast and at each step, so it serves as the one that stays
    // free throughout.
    g.level[2] = 200;
    const int16_t hold = define({.effect = EFFECT_PARALYZE, .target = TARGET_GROUP, .duration = DURATION_SHORT,
                                 .name = "Hold"});
    random_state = 5;
    resolve_spell(hold, 1, 0, -1, 3);
    // Stops the test here if nothing was registered, because entry 0 is used further down.
    ASSERT_EQ(running_spell_count, 1);
    EXPECT_EQ(g.status[0], STATUS_PARALYZED);
    EXPECT_EQ(g.status[2], 0);
    for (int step = 0; step < 3; step++) {
        // The bit is cleared by hand so that the step has to set it again; left alone, it would
        // still be there from the cast and prove nothing.
        g.status[1] = 0;
        run_spells();
        EXPECT_EQ(g.status[1], STATUS_PARALYZED) << step;
        EXPECT_EQ(g.status[2], 0) << step;
    }
    // With one turn left the next step is the last. Ending the spell clears the status of the
    // whole group, not just of the monster first hit.
    running_spells[0].turns = 1;
    run_spells();
    EXPECT_EQ(running_spell_count, 0);
    for (int k = 0; k < 3; k++) EXPECT_EQ(g.status[k], 0) << k;

    resolve_spell(hold, 1, 0, -1, 3);
    EXPECT_EQ(g.status[0], STATUS_PARALYZED);
    // Raised only after the second cast has landed, so it is the step's own roll that fails.
    monster_table[LIZARD].resistance = 100;
    printed();
    run_spells();
    EXPECT_EQ(printed(), "A continuing Hold spell shatters against magic resistance!\n");
    EXPECT_EQ(running_spell_count, 0);
    // Turns were left on the entry, yet the paralysis goes with it in the same step.
    EXPECT_EQ(g.status[0], 0);
}

// Spells on a monster follow it when the dead leave the group and end with
// it; the end of a fight ends the groups' spells and those of its length.
TEST_F(SpellMonsters, MonstersTakeTheirSpellsAlong) {
    add("Hild");
    GROUP& g = make_group(LIZARD, 3, 1);
    const int16_t shield = define({.effect = EFFECT_ARMOR_CLASS_BONUS, .parameter = 2});
    const int16_t aim = define({.effect = EFFECT_HIT_BONUS, .target = TARGET_GROUP, .parameter = 1});
    resolve_spell(shield, 0, 0, 2, 3);  // One Turn: registered for a step
    // More turns than this test uses, so the entry can end only through the monster's death.
    running_spells[0].turns = 50;
    EXPECT_EQ(g.armor_class[2], 4);
    g.hp[0] = -1;  // the first dies; the last takes its place
    remove_dead_monsters();
    EXPECT_EQ(g.count, 2);
    // The monster moved from place 2 to place 0, and the entry has to be renumbered with it, or
    // the spell's end would alter a monster that was not its target.
    EXPECT_EQ(running_spells[0].target, 0);
    EXPECT_EQ(g.armor_class[0], 4);
    // 0 hit points count as dead just as -1 does. This is the monster that carries the spell, so
    // its entry goes too.
    g.hp[0] = 0;
    remove_dead_monsters();
    EXPECT_EQ(running_spell_count, 0);

    in_combat = 1;
    resolve_spell(aim, 0, 0, -1, 3);
    running_spells[0].turns = -1;
    EXPECT_EQ(g.hit_modifier[0], 1);
    end_combat_spells();
    EXPECT_EQ(running_spell_count, 0);
    // The modifier returns from 1 to 0: ending the fight undoes the spell's effect and does not
    // merely drop its entry.
    EXPECT_EQ(g.hit_modifier[0], 0);
}

}  // namespace
