// The table of running spells: registering and the full table, the
// count-down and the effects acting again with removals during the passes,
// the undoing of each effect, the ways spells are ended, summoned members
// moving and leaving, a new map and the guild.
#include "engine/running_spells.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/clock.h"
#include "engine/guild.h"
#include "engine/members.h"
#include "engine/rolls.h"
#include "screen/general.h"
#include "spell_fixture.h"
#include "world_machine.h"

namespace {

using spell_test::SpellSpec;

class RunningSpells : public spell_test::Spells {
protected:
    // The table as (spell turns group target) quadruples, for comparing.
    static std::string table() {
        std::ostringstream s;
        for (int16_t i = 0; i < running_spell_count; i++) {
            const RUNNING_SPELL& e = running_spells[i];
            s << (i ? " (" : "(") << e.spell << ' ' << e.turns << ' ' << e.group << ' ' << e.target << ')';
        }
        return s.str();
    }
    // A map of clear squares with the party on it, in the dark, so that
    // walls change without the view being drawn from wall pictures.
    static void open_ground() {
        for (auto& row : current_map.squares)
            for (SQUARE& s : row) s = SQUARE{0, 0, -1};
        party_x = 5;
        party_row = 10;
        party_facing = FACING_NORTH;
    }
};

TEST_F(RunningSpells, RegisteringKeepsWhatTheSpellMade) {
    const int16_t heal = define({.effect = EFFECT_HEAL});
    const int16_t phase = define({.effect = EFFECT_PHASE_DOOR, .target = TARGET_NONE});
    const int16_t wolf = define({.effect = EFFECT_SUMMON_MONSTER, .target = TARGET_NONE});
    const int16_t shade = define({.effect = EFFECT_SUMMON_ILLUSION, .target = TARGET_GROUP});
    add_running_spell(heal, 150, 7, PARTY_GROUP, 2, 55);
    add_running_spell(phase, 2, 7, -1, -1, 0x0A05);
    add_running_spell(wolf, -3, 7, 0, 4, 3);
    add_running_spell(shade, 1, 7, 2, -1, 6);
    // Nobody joined, nothing opened: nothing to keep.
    add_running_spell(wolf, 120, 7, -1, -1, -1);
    add_running_spell(phase, 2, 7, -1, -1, -1);
    ASSERT_EQ(running_spell_count, 4);
    const RUNNING_SPELL expected[4] = {{150, heal, 7, PARTY_GROUP, 2},
                                       {2, phase, 0x0A05, -1, -1},
                                       {-3, wolf, 7, PARTY_GROUP, 3},
                                       {1, shade, 7, PARTY_GROUP, 6}};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(running_spells[i].turns, expected[i].turns);
        EXPECT_EQ(running_spells[i].spell, expected[i].spell);
        EXPECT_EQ(running_spells[i].amount, expected[i].amount);
        EXPECT_EQ(running_spells[i].group, expected[i].group);
        EXPECT_EQ(running_spells[i].target, expected[i].target);
    }
}

// The 101st spell ends the first entry that is no summon, undoing it, and
// takes the last place.
TEST_F(RunningSpells, AFullTableMakesRoom) {
    MEMBER& hild = add("Hild");
    add("Wolf", CLASS_MONSTER);
    const int16_t wolf = define({.effect = EFFECT_SUMMON_MONSTER, .target = TARGET_NONE});
    const int16_t shield = define({.effect = EFFECT_ARMOR_CLASS_BONUS, .parameter = 2, .name = "Shield"});
    const int16_t heal = define({.effect = EFFECT_HEAL, .name = "Balm"});
    enter(wolf, 50, 0, PARTY_GROUP, 1);
    enter(shield, 50, 0, PARTY_GROUP, 0);
    hild.armor_class = 8;
    while (running_spell_count < RUNNING_SPELL_SLOTS) enter(heal, 50, 0, PARTY_GROUP, 0);
    const RUNNING_SPELL last = running_spells[RUNNING_SPELL_SLOTS - 1];
    add_running_spell(heal, 77, 3, PARTY_GROUP, 0, -1);
    EXPECT_EQ(printed(), "Too much magic! Balm replaces an existing running spell.\n");
    EXPECT_EQ(hild.armor_class, 10);
    EXPECT_EQ(running_spell_count, RUNNING_SPELL_SLOTS);
    EXPECT_EQ(running_spells[0].spell, wolf);  // the summon stays
    EXPECT_EQ(running_spells[1].turns, last.turns);  // the last moved into the freed place
    EXPECT_EQ(running_spells[RUNNING_SPELL_SLOTS - 1].turns, 77);
    EXPECT_EQ(running_spells[RUNNING_SPELL_SLOTS - 1].amount, 3);
    EXPECT_EQ(party_size, 2);

    // A summon nobody answered or a Phase Door that opened nothing takes no
    // one's place.
    const int16_t phase = define({.effect = EFFECT_PHASE_DOOR, .target = TARGET_NONE});
    const std::string before = table();
    add_running_spell(phase, 2, 0, -1, -1, -1);
    add_running_spell(wolf, 2, 0, -1, -1, -1);
    EXPECT_EQ(table(), before);
    EXPECT_EQ(printed(), "");
}

TEST_F(RunningSpells, TheCountDown) {
    MEMBER& hild = add("Hild");
    const int16_t shield = define({.effect = EFFECT_ARMOR_CLASS_BONUS, .parameter = 1});
    for (int16_t turns : {5, 1, -1, -2, -3, 2}) {
        enter(shield, turns, 0, PARTY_GROUP, 0);
        hild.armor_class--;
    }
    run_spells();
    // The one-turn entry ended and gave its point back; the last moved in.
    EXPECT_EQ(table(), "(10 4 99 0) (10 1 99 0) (10 -1 99 0) (10 -2 99 0) (10 -3 99 0)");
    EXPECT_EQ(hild.armor_class, 5);
    run_spells();
    EXPECT_EQ(table(), "(10 3 99 0) (10 -3 99 0) (10 -1 99 0) (10 -2 99 0)");
    EXPECT_EQ(hild.armor_class, 6);
    for (int i = 0; i < 10; i++) run_spells();
    EXPECT_EQ(table(), "(10 -2 99 0) (10 -3 99 0) (10 -1 99 0)");
    EXPECT_EQ(hild.armor_class, 7);
}

// A Phase Door lives through one step and its wall comes back on the
// second; a new map drops it and leaves that map's walls alone.
TEST_F(RunningSpells, PhaseDoorsComeBackOrAreDropped) {
    add("Hild");
    open_ground();
    in_combat = 1;  // no view to redraw
    current_map.squares[9][5].walls = with_wall_kind(0, FACING_NORTH, WALL_DOOR);
    const int16_t phase = define({.effect = EFFECT_PHASE_DOOR, .target = TARGET_NONE, .range = 1});
    resolve_spell(phase, 1, -1, -1, 1);
    ASSERT_EQ(running_spell_count, 1);
    EXPECT_EQ(running_spells[0].turns, 2);
    EXPECT_EQ(wall_kind(current_map.squares[9][5].walls, FACING_NORTH), WALL_CLEAR);
    run_spells();
    EXPECT_EQ(wall_kind(current_map.squares[9][5].walls, FACING_NORTH), WALL_CLEAR);
    run_spells();
    EXPECT_EQ(wall_kind(current_map.squares[9][5].walls, FACING_NORTH), WALL_DOOR);
    EXPECT_EQ(running_spell_count, 0);

    resolve_spell(phase, 1, -1, -1, 1);
    ASSERT_EQ(running_spell_count, 1);
    current_map.squares[9][5].walls = 0;  // as on another map
    end_phase_doors();
    EXPECT_EQ(running_spell_count, 0);
    EXPECT_EQ(current_map.squares[9][5].walls, 0);
}

// While they run, the effects act again on every step with the amount
// rolled at the cast; bonuses do not add up.
TEST_F(RunningSpells, EffectsActAgainEveryStep) {
    MEMBER& hild = add("Hild");
    MEMBER& bo = add("Bo");
    hild.attributes[ATTR_LK] = 0;  // fails every throw
    bo.attributes[ATTR_LK] = 255;  // makes every throw
    const int16_t heal = define({.effect = EFFECT_HEAL});
    const int16_t harm = define({.effect = EFFECT_DAMAGE});
    const int16_t shield = define({.effect = EFFECT_ARMOR_CLASS_BONUS, .target = TARGET_GROUP, .parameter = 2});
    const int16_t venom = define({.effect = EFFECT_POISON});
    const int16_t eyes =
        define({.effect = EFFECT_SECRET_DOOR_DETECTION, .target = TARGET_NONE, .range = 1, .message = "Look!"});
    const int16_t light = define({.effect = EFFECT_LIGHT, .target = TARGET_NONE});
    open_ground();
    hild.hp = 2;
    enter(heal, 10, 3, PARTY_GROUP, 0);
    enter(harm, 10, 4, PARTY_GROUP, 1);
    enter(shield, 10, 0, PARTY_GROUP, -1);
    enter(venom, 10, 0, PARTY_GROUP, 0);
    enter(eyes, 10, 0, -1, -1);
    enter(light, 10, 0, -1, -1);
    random_state = 1;
    for (int step = 1; step <= 3; step++) {
        SCOPED_TRACE(step);
        hild.status = 0;
        run_spells();
        EXPECT_EQ(hild.hp, std::min(20, 2 + 3 * step));
        EXPECT_EQ(bo.hp, 20 - 2 * step);  // half of 4: he saves
        EXPECT_EQ(hild.status, STATUS_POISONED);
        EXPECT_EQ(hild.armor_class, 10);  // acts only when cast
        EXPECT_EQ(light_mask, LIGHT_SPELL);
        EXPECT_EQ(printed(), "Bo saves!\nThere are no secret doors within 10 feet.\n");  // no spell message
        light_mask = 0;
    }
}

// When an effect removes entries in the second pass, the last entry moves
// into each freed place, and one moved behind the pass waits a step.
TEST_F(RunningSpells, RemovalsDuringTheSecondPass) {
    MEMBER& a = add("A");
    MEMBER& b = add("B");
    MEMBER& c = add("C");
    b.attributes[ATTR_LK] = 0;
    a.hp = b.hp = c.hp = 10;
    const int16_t heal = define({.effect = EFFECT_HEAL});
    const int16_t death = define({.effect = EFFECT_KILL});
    const int16_t venom = define({.effect = EFFECT_POISON});
    enter(heal, 10, 1, PARTY_GROUP, 0);
    enter(death, 10, 0, PARTY_GROUP, 1);
    enter(venom, 10, 0, PARTY_GROUP, 1);
    enter(heal, 10, 1, PARTY_GROUP, 2);
    b.status = STATUS_POISONED;
    random_state = 1;
    run_spells();
    // B's death ended both his spells (the poison given back); C's heal
    // moved into the Kill's place, behind the pass.
    EXPECT_EQ(b.status, STATUS_DEAD);
    EXPECT_EQ(table(), "(10 9 99 0) (10 9 99 2)");
    EXPECT_EQ(a.hp, 11);
    EXPECT_EQ(c.hp, 10);
    run_spells();
    EXPECT_EQ(c.hp, 11);
}

// A summon whose member leaves in the count-down takes the spells on that
// member with it; B's entry, counted before, is moved twice by those
// removals and still counted once.
TEST_F(RunningSpells, RemovalsDuringTheCountDown) {
    add("A");
    add("Wolf", CLASS_MONSTER);
    add("B");
    const int16_t heal = define({.effect = EFFECT_HEAL});
    const int16_t wolf = define({.effect = EFFECT_SUMMON_MONSTER, .target = TARGET_NONE});
    enter(heal, 10, 0, PARTY_GROUP, 0);
    enter(heal, 10, 0, PARTY_GROUP, 1);
    enter(wolf, 1, 0, PARTY_GROUP, 1);
    enter(heal, 10, 0, PARTY_GROUP, 2);
    run_spells();
    EXPECT_EQ(printed(), "Wolf leaves your party.\n");
    EXPECT_EQ(order(), "A B");
    EXPECT_EQ(table(), "(10 9 99 0) (10 9 99 1)");  // B's heal followed him to slot 1
}

// A summon's entry leaves the table before its member leaves the party:
// the spells on him that his leaving ends move the other entries about,
// and none is lost or left behind.
TEST_F(RunningSpells, EndingASummonWithSpellsOnItsMember) {
    add("A");
    add("Wolf", CLASS_MONSTER);
    const int16_t heal = define({.effect = EFFECT_HEAL});
    const int16_t wolf = define({.effect = EFFECT_SUMMON_MONSTER, .target = TARGET_NONE});
    enter(heal, 9, 0, PARTY_GROUP, 1);
    enter(heal, 8, 0, PARTY_GROUP, 0);
    end_spell(enter(wolf, 5, 0, PARTY_GROUP, 1));
    EXPECT_EQ(printed(), "Wolf leaves your party.\n");
    EXPECT_EQ(order(), "A");
    EXPECT_EQ(table(), "(10 8 99 0)");
}

// Each effect's undo when its spell ends, on one member and on the party.
TEST_F(RunningSpells, UndoingEachEffect) {
    MEMBER& hild = add("Hild");
    const struct {
        int16_t effect;
        uint16_t bit;
    } conditions[] = {{EFFECT_POISON, STATUS_POISONED},      {EFFECT_CAUSE_INSANITY, STATUS_INSANE},
                      {EFFECT_POSSESS, STATUS_POSSESSED},    {EFFECT_FLESH_TO_STONE, STATUS_STONED},
                      {EFFECT_PARALYZE, STATUS_PARALYZED}};
    for (const auto& c : conditions) {
        SCOPED_TRACE(spell_effect_names[c.effect]);
        const int16_t spell = define({.effect = c.effect});
        hild.status = 0x7F & ~STATUS_DEAD;
        end_spell(enter(spell, 5, 0, PARTY_GROUP, 0));
        EXPECT_EQ(hild.status, 0x7F & ~STATUS_DEAD & ~c.bit);
    }
    hild.status = 0;

    // Bonuses come off every member, also one who joined meanwhile.
    const int16_t shield = define({.effect = EFFECT_ARMOR_CLASS_BONUS, .target = TARGET_GROUP, .parameter = 3});
    const int16_t aim = define({.effect = EFFECT_HIT_BONUS, .parameter = 2});
    resolve_spell(shield, 0, PARTY_GROUP, -1, 0);
    resolve_spell(aim, 0, PARTY_GROUP, 0, 0);
    EXPECT_EQ(hild.armor_class, 7);
    EXPECT_EQ(hild.hit_bonus, 2);
    MEMBER& late = add("Late");
    end_spell(0);
    end_spell(0);
    EXPECT_EQ(hild.armor_class, 10);
    EXPECT_EQ(late.armor_class, 13);
    EXPECT_EQ(hild.hit_bonus, 0);

    // Light goes out; a summoned monster leaves; a summoned illusion is
    // dispelled and goes at the tidying.
    const int16_t light = define({.effect = EFFECT_LIGHT, .target = TARGET_NONE});
    light_mask = LIGHT_SPELL | LIGHT_SONG;
    end_spell(enter(light, 5, 0, -1, -1));
    EXPECT_EQ(light_mask, LIGHT_SONG);
    const int16_t wolf = define({.effect = EFFECT_SUMMON_MONSTER, .target = TARGET_NONE});
    const int16_t shade = define({.effect = EFFECT_SUMMON_ILLUSION, .target = TARGET_NONE});
    add("Wolf", CLASS_MONSTER);
    add("Shade", CLASS_ILLUSION);
    printed();
    end_spell(enter(wolf, 5, 0, PARTY_GROUP, 2));
    EXPECT_EQ(printed(), "Wolf leaves your party.\n");
    EXPECT_EQ(order(), "Hild Late Shade");
    end_spell(enter(shade, 5, 0, PARTY_GROUP, 2));
    EXPECT_EQ(party[2].status, STATUS_DEAD);
    tidy_party();
    EXPECT_EQ(order(), "Hild Late");
    EXPECT_EQ(printed(), "The illusionary Shade disappears!\n");
    EXPECT_EQ(running_spell_count, 0);
}

TEST_F(RunningSpells, WaysToEndSpells) {
    add("Hild");
    add("Wolf", CLASS_MONSTER);
    make_group(0, 3, 2);
    make_group(0, 3, 4);
    const int16_t heal = define({.effect = EFFECT_HEAL});           // 10
    const int16_t light = define({.effect = EFFECT_LIGHT});         // 11
    const int16_t wolf = define({.effect = EFFECT_SUMMON_MONSTER});  // 12
    const int16_t phase = define({.effect = EFFECT_PHASE_DOOR});     // 13
    auto fill = [&] {
        running_spell_count = 0;
        enter(heal, 9, 0, PARTY_GROUP, 0);
        enter(light, 9, 0, -1, -1);
        enter(wolf, 9, 0, PARTY_GROUP, 1);
        enter(heal, -1, 0, 0, 2);
        enter(heal, 9, 0, 1, -1);
        enter(phase, 2, -1, -1, -1);
        enter(heal, -1, 0, PARTY_GROUP, 1);
    };
    const struct {
        const char* title;
        void (*end)();
        const char* left;
    } cases[] = {
        {"dispel all: light stays, the summon ends at the next step", [] { dispel_all_spells(); },
         "(12 1 99 1) (11 9 -1 -1)"},
        {"the end of a fight", [] { end_combat_spells(); },
         "(10 9 99 0) (11 9 -1 -1) (12 9 99 1) (13 2 -1 -1) (10 9 1 -1)"},
        {"the party's", [] { end_group_spells(PARTY_GROUP); }, "(13 2 -1 -1) (11 9 -1 -1) (12 1 99 1) (10 -1 0 2) (10 9 1 -1)"},
        {"a group's", [] { end_group_spells(1); },
         "(10 9 99 0) (11 9 -1 -1) (12 9 99 1) (10 -1 0 2) (10 -1 99 1) (13 2 -1 -1)"},
        {"the wolf's", [] { end_target_spells(PARTY_GROUP, 1); },
         "(10 9 99 0) (11 9 -1 -1) (12 1 99 1) (10 -1 0 2) (10 9 1 -1) (13 2 -1 -1)"},
        {"a monster's", [] { end_target_spells(0, 2); },
         "(10 9 99 0) (11 9 -1 -1) (12 9 99 1) (10 -1 99 1) (10 9 1 -1) (13 2 -1 -1)"},
        {"light", [] { end_light_spells(); },
         "(10 9 99 0) (10 -1 99 1) (12 9 99 1) (10 -1 0 2) (10 9 1 -1) (13 2 -1 -1)"},
        {"phase doors", [] { end_phase_doors(); },
         "(10 9 99 0) (11 9 -1 -1) (12 9 99 1) (10 -1 0 2) (10 9 1 -1) (10 -1 99 1)"},
        {"moved", [] { retarget_spells(PARTY_GROUP, 1, 5); },
         "(10 9 99 0) (11 9 -1 -1) (12 9 99 5) (10 -1 0 2) (10 9 1 -1) (13 2 -1 -1) (10 -1 99 5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        fill();
        light_mask = LIGHT_SPELL;
        c.end();
        EXPECT_EQ(table(), c.left);
        EXPECT_EQ(party_size, 2);  // summons go only at the next step
    }
}

// Ending the spells of a group or of one target redraws the party lines,
// also when none was running there: a change not shown yet appears.
TEST_F(RunningSpells, EndingByGroupOrTargetRedrawsThePartyLines) {
    const struct {
        const char* title;
        void (*end)();
    } cases[] = {
        {"a group's", [] { end_group_spells(0); }},
        {"the party's", [] { end_group_spells(PARTY_GROUP); }},
        {"a monster's", [] { end_target_spells(0, 1); }},
        {"a member's", [] { end_target_spells(PARTY_GROUP, 0); }},
    };
    auto shown = [](int n) { return screen_text(10, (n + 18) * 8, 38, 0); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        party_size = 0;
        add("Hild");
        add("Bo");
        draw_party();
        const std::string before = shown(1);
        party[1].armor_class = 3;
        party[1].hp = 7;
        ASSERT_EQ(shown(1), before);
        c.end();
        char line[PARTY_LINE_SIZE];
        member_line_text(1, line);
        EXPECT_NE(shown(1), before);
        EXPECT_EQ(shown(1), line);
    }
}

// Dispel Magic by its target kind.
TEST_F(RunningSpells, DispelMagic) {
    add("Hild");
    add("Bo");
    make_group(0, 2, 1);
    const int16_t heal = define({.effect = EFFECT_HEAL});
    const int16_t light = define({.effect = EFFECT_LIGHT});
    const struct {
        int16_t target, group, index;
        const char* left;
    } cases[] = {
        {TARGET_NONE, -1, -1, "(11 5 -1 -1)"},
        {TARGET_SINGLE, PARTY_GROUP, 1, "(10 5 99 0) (11 5 -1 -1) (10 5 0 1) (10 5 99 -1)"},
        {TARGET_GROUP, PARTY_GROUP, -1, "(10 5 0 1) (11 5 -1 -1)"},
        {TARGET_ALL_GROUPS, 0, -1, "(10 5 99 0) (11 5 -1 -1) (10 5 99 1) (10 5 99 -1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(target_names[c.target]);
        spell_count = BUILTIN_SPELLS + 2;
        const int16_t dispel = define({.effect = EFFECT_DISPEL_MAGIC, .target = c.target, .message = "Gone"});
        running_spell_count = 0;
        enter(heal, 5, 0, PARTY_GROUP, 0);
        enter(light, 5, 0, -1, -1);
        enter(heal, 5, 0, 0, 1);
        enter(heal, 5, 0, PARTY_GROUP, -1);
        enter(heal, 5, 0, PARTY_GROUP, 1);
        int16_t undo;
        apply_spell(dispel, 0, c.group, c.index, &undo);
        EXPECT_EQ(table(), c.left);
    }
}

// A member's spells follow him when he changes places, and end when he
// dies, is dispelled or leaves; the party's when all are dead.
TEST_F(RunningSpells, MembersTakeTheirSpellsAlong) {
    add("A");
    add("B");
    add("C");
    MEMBER& d = add("D");
    const int16_t shield = define({.effect = EFFECT_ARMOR_CLASS_BONUS, .parameter = 1});
    enter(shield, 9, 0, PARTY_GROUP, 3);
    enter(shield, 9, 0, PARTY_GROUP, 0);
    d.armor_class = 9;
    party[0].armor_class = 9;
    move_member(0, 3);  // D to the front
    EXPECT_EQ(order(), "D A B C");
    EXPECT_EQ(table(), "(10 9 99 0) (10 9 99 1)");
    kill_member(0);
    EXPECT_EQ(table(), "(10 9 99 1)");
    EXPECT_EQ(party[0].armor_class, 10);  // given back
    tidy_party();  // the dead go behind the living
    EXPECT_EQ(order(), "A B C D");
    EXPECT_EQ(table(), "(10 9 99 0)");
    member_leaves(0);
    EXPECT_EQ(table(), "");

    enter(shield, 9, 0, PARTY_GROUP, 1);
    party[1].member_class = CLASS_ILLUSION;
    dispel_member_illusion(1);
    EXPECT_EQ(table(), "");

    enter(shield, 9, 0, PARTY_GROUP, 0);
    enter(shield, 9, 0, PARTY_GROUP, -1);
    EXPECT_FALSE(party_dead_from(0));
    EXPECT_EQ(running_spell_count, 2);
    for (int i = 0; i < party_size; i++) party[i].status = STATUS_DEAD;
    EXPECT_TRUE(party_dead_from(1));
    EXPECT_EQ(running_spell_count, 2);  // only from the first member on
    EXPECT_TRUE(party_dead_from(0));
    EXPECT_EQ(running_spell_count, 0);
}

// A summoned member who leaves another way before his spell ends: the
// spell ends at its time without making anyone else leave, however the
// party moved meanwhile.
TEST_F(RunningSpells, ASummonedMemberWhoLeftTakesNoOneWithHim) {
    const int16_t wolf = 6;
    const int16_t summon = define({.effect = EFFECT_SUMMON_MONSTER, .target = TARGET_NONE,
                                   .duration = DURATION_SHORT, .parameter = wolf, .message = "Howl!"});
    const struct {
        const char* title;
        void (*away)();  // the wolf, in slot 1, goes
        const char* text;
    } ways[] = {
        {"he leaves", [] { member_leaves(1); }, "Wolf leaves your party.\n"},
        {"he dies and is tidied away",
         [] {
             kill_member(1);
             tidy_party();
         },
         "Wolf dies!\n"},
        {"the others move first, then he leaves",
         [] {
             move_member(3, 1);  // A Ryn Sol Wolf
             move_member(0, 3);  // Wolf A Ryn Sol
             member_leaves(0);
         },
         "Wolf leaves your party.\n"},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.title);
        party_size = 0;
        running_spell_count = 0;
        add("A");
        resolve_spell(summon, 1, -1, -1, 0);
        add("Ryn");
        add("Sol");
        ASSERT_EQ(order(), "A Wolf Ryn Sol");
        printed();
        w.away();
        EXPECT_EQ(printed(), w.text);
        EXPECT_EQ(order(), "A Ryn Sol");
        // The spell's turns run out; nobody else leaves.
        ASSERT_EQ(running_spell_count, 1);
        running_spells[0].turns = 1;
        run_spells();
        EXPECT_EQ(running_spell_count, 0);
        EXPECT_EQ(order(), "A Ryn Sol");
        EXPECT_EQ(printed(), "");
    }

    // Moved but still here, he is the one who leaves when it ends.
    party_size = 0;
    running_spell_count = 0;
    add("A");
    resolve_spell(summon, 1, -1, -1, 0);
    add("Ryn");
    move_member(2, 1);
    EXPECT_EQ(order(), "A Ryn Wolf");
    running_spells[0].turns = 1;
    printed();
    run_spells();
    EXPECT_EQ(printed(), "Wolf leaves your party.\n");
    EXPECT_EQ(order(), "A Ryn");
}

// The game step runs the spells between the poison and the tidying.
TEST_F(RunningSpells, EveryStepOfGameTime) {
    MEMBER& hild = add("Hild");
    hild.hp = 5;
    hild.status = STATUS_POISONED;
    const int16_t heal = define({.effect = EFFECT_HEAL});
    enter(heal, 3, 2, PARTY_GROUP, 0);
    advance_game_time();
    EXPECT_EQ(hild.hp, 5 - 1 + 2);
    EXPECT_EQ(running_spells[0].turns, 2);
}

}  // namespace

// ---- in the world: a new map and the guild --------------------------------------------

class SpellsInTheWorld : public RunningSpells {
protected:
    uint8_t video() const override { return VIDEO_EGA; }
    void SetUp() override {
        RunningSpells::SetUp();
        write_world_pictures();
        put_file("roster.chr", "");
        put_file("roster.par", "");
        for (const char* name : {"hall", "yard"}) {
            world_test::MapFixture m(name, MAP_DUNGEON_1);
            m.wall(5, 6, FACING_NORTH, name[0] == 'h' ? WALL_DOOR : WALL_WALL);
            const std::vector<uint8_t> bytes = m.bytes();
            put_file(std::string(name) + ".map", std::string(bytes.begin(), bytes.end()));
        }
        party_x = -1;
        go_to_map("hall", 5, 5, FACING_NORTH);
        printed();
    }
    // The north face of the square ahead of the party.
    static int16_t north_wall() { return wall_kind(current_map.squares[21 - 6][5].walls, FACING_NORTH); }
};

// Going to another map drops a pending Phase Door and leaves the walls of
// the map now loaded as they are.
TEST_F(SpellsInTheWorld, ANewMapDropsThePhaseDoors) {
    add("Hild");
    const int16_t phase = define({.effect = EFFECT_PHASE_DOOR, .target = TARGET_NONE, .range = 1});
    resolve_spell(phase, 1, -1, -1, 0);
    EXPECT_EQ(north_wall(), WALL_CLEAR);
    ASSERT_EQ(running_spell_count, 1);
    go_to_map("yard", 5, 5, FACING_NORTH);
    EXPECT_EQ(running_spell_count, 0);
    run_spells();
    run_spells();
    EXPECT_EQ(north_wall(), WALL_WALL);
    // The same map entered again keeps the entry and its opened wall.
    go_to_map("hall", 5, 5, FACING_NORTH);
    resolve_spell(phase, 1, -1, -1, 0);
    go_to_map("HALL", 5, 4, FACING_NORTH);
    EXPECT_EQ(running_spell_count, 1);
    run_spells();
    run_spells();
    EXPECT_EQ(north_wall(), WALL_DOOR);
}

// Entering the guild ends the running spells and puts the light out at
// once; a summoned member goes at the next step.
TEST_F(SpellsInTheWorld, EnteringTheGuild) {
    MEMBER& hild = add("Hild");
    add("Wolf", CLASS_MONSTER);
    const int16_t light = define({.effect = EFFECT_LIGHT, .target = TARGET_NONE, .duration = DURATION_LONG});
    const int16_t shield = define({.effect = EFFECT_ARMOR_CLASS_BONUS, .duration = DURATION_INDEFINITE, .parameter = 4});
    const int16_t wolf = define({.effect = EFFECT_SUMMON_MONSTER});
    resolve_spell(light, 1, -1, -1, 0);
    resolve_spell(shield, 1, PARTY_GROUP, 0, 0);
    enter(wolf, 300, 0, PARTY_GROUP, 1);
    ASSERT_EQ(running_spell_count, 3);
    EXPECT_GE(running_spells[0].turns, 240);
    EXPECT_LE(running_spells[0].turns, 480);
    EXPECT_EQ(light_mask, LIGHT_SPELL);
    EXPECT_EQ(hild.armor_class, 6);
    key("e");
    guild_menu();
    EXPECT_EQ(pending(), 0u);
    EXPECT_EQ(light_mask, 0);
    EXPECT_EQ(hild.armor_class, 10);
    EXPECT_EQ(table(), "(12 1 99 1)");
    EXPECT_EQ(party_size, 2);
    advance_game_time();
    EXPECT_EQ(order(), "Hild");
}
