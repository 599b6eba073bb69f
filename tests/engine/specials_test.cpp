// The special-square interpreter: the program's flow, each condition and
// each action through small programs of the test's own, the state they
// keep, the built-in squares, and values from a file outside their tables.
#include "engine/specials.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/damage.h"
#include "engine/encounters.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "engine/rolls.h"
#include "engine/running_spells.h"
#include "engine/songs.h"
#include "engine/spells.h"
#include "engine/tables.h"
#include "screen/general.h"
#include "game_fixture.h"
#include "special_fixture.h"

namespace {

using special_test::do_line;
using special_test::if_line;
using special_test::program;
using world_test::MapFixture;

// Runs small special programs through the interpreter and checks the flow code they return, the
// text they print and the globals they change. A test builds the party and tables, queues the keys
// that will be read, and then calls act() for one action, run() for a whole program, or
// run_special() for an installed or built-in one. The keys must be queued before the call that
// reads them. printed() hands over the text since it was last read, so a bare call to it drops
// output a test does not care about. Party, flags, groups and clock are globals, which is why the
// table-driven tests reset what they use before each case.
class Interpreter : public special_test::Specials {};

// ---- the program's flow ---------------------------------------------------------------

TEST_F(Interpreter, LinesRunInOrderUntilAFlowCodeBelowZero) {
    // Each case gives a program, the flow code it must end with and the text it must have printed
    // by then. A print placed after the ending line is the proof that the rest was skipped: in
    // "print, stop, print" the word "two" must not appear. The two IF cases show that the flow
    // code of the part taken becomes that of the whole line.
    const struct {
        const char* name;
        std::vector<SPECIAL_LINE> lines;
        int16_t flow;
        const char* text;
    } cases[] = {
        {"twenty empty lines", {}, FLOW_GO_ON, ""},
        {"stop first", {do_line(ACT_STOP), do_line(ACT_PRINT, "never")}, FLOW_STOP, ""},
        {"print, stop, print",
         {do_line(ACT_PRINT, "one"), do_line(ACT_STOP), do_line(ACT_PRINT, "two")},
         FLOW_STOP,
         "one\n"},
        {"a step forward ends the program",
         {do_line(ACT_PRINT, "a"), do_line(ACT_MOVE_FORWARD), do_line(ACT_PRINT, "b")},
         FLOW_STEP_FORWARD,
         "a\n"},
        {"a step back ends it too", {do_line(ACT_MOVE_BACK), do_line(ACT_PRINT, "b")}, FLOW_STEP_BACK, ""},
        {"an IF line's THEN part stops",
         {if_line(CONDITION_DAYTIME, "", 0, do_line(ACT_STOP), do_line(ACT_PRINT, "night")),
          do_line(ACT_PRINT, "after")},
         FLOW_STOP,
         ""},
        {"an IF line's ELSE part goes on",
         {if_line(CONDITION_LOCAL_SET, "", 2, do_line(ACT_STOP), do_line(ACT_PRINT, "clear")),
          do_line(ACT_PRINT, "after")},
         FLOW_GO_ON,
         "clear\nafter\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the count back to zero makes each case install into an empty table, so programs
        // do not pile up from case to case.
        special_count = 0;
        SPECIAL s = program({});
        // The lines are copied one by one over a blank special because they come in a vector. The
        // copy does not check the length, so a case must not have more lines than a SPECIAL holds.
        for (size_t i = 0; i < c.lines.size(); i++) s.lines[i] = c.lines[i];
        EXPECT_EQ(run_special(install(s)), c.flow);
        EXPECT_EQ(printed(), c.text);
    }
}

// Calls each action by itself, outside a program, so the code checked is the action's own and not
// what run_special() makes of it.
TEST_F(Interpreter, FlowCodeOfEachActionThatMovesOrStops) {
    const struct {
        int16_t action;
        int16_t flow;
    } cases[] = {{ACT_NOTHING, FLOW_GO_ON},        {ACT_STOP, FLOW_STOP},         {ACT_MOVE_BACK, FLOW_STEP_BACK},
                 {ACT_MOVE_FORWARD, FLOW_STEP_FORWARD}, {ACT_SET_COUNTER, FLOW_GO_ON}, {ACT_PRINT, FLOW_GO_ON}};
    for (const auto& c : cases) EXPECT_EQ(act(c.action), c.flow) << c.action;
    // Drops what the print action wrote; the flow codes alone matter here.
    printed();
}

// An index of -1, which is also what a square without a special holds, is passed over in silence.
// Any real index must be below special_count: with a count of 2, index 2 is the first one past the
// end and brings the message, yet the flow still goes on.
TEST_F(Interpreter, SpecialsThatDoNotExist) {
    special_count = 2;
    EXPECT_EQ(run_special(-1), FLOW_GO_ON);
    EXPECT_EQ(printed(), "");
    key("Enter");
    EXPECT_EQ(run_special(2), FLOW_GO_ON);
    EXPECT_EQ(printed(), "[message] Attempt to access non-existant special!\n");
}

// An illegal condition counts as not holding, so condition 17 shows its message and then runs the
// ELSE part. An illegal action shows its message and the program moves to the next line, which is
// why "end" is still printed. One Enter is queued for each of the three messages.
TEST_F(Interpreter, BadCodesShowTheirMessageAndCountAsDone) {
    keys({"Enter", "Enter", "Enter"});
    EXPECT_EQ(run({if_line(17, "", 0, do_line(ACT_PRINT, "then"), do_line(ACT_PRINT, "else")),
                   do_line(52), do_line(-1), do_line(ACT_PRINT, "end")}),
              FLOW_GO_ON);
    EXPECT_EQ(printed(),
              "[message] Illegal special square condition\nelse\n"
              "[message] Illegal special square action\n[message] Illegal special square action\nend\n");
}

// Groups that a program set up and did not fight are gone after it.
TEST_F(Interpreter, GroupsNotFoughtAreDroppedAfterTheProgram) {
    monster(0, "Orc");
    // The first action sets up group 0 with monster 0, the second adds a group of three. Both are
    // gone once run() returns, although the program never began a fight.
    EXPECT_EQ(run({do_line(ACT_SET_ENCOUNTER, "", 0), do_line(ACT_SET_ENCOUNTER_SIZE, "", 3, 0)}), FLOW_GO_ON);
    EXPECT_EQ(group_count, 0);
    // Inside the program they were there.
    act(ACT_SET_ENCOUNTER, "", 0);
    // Calling the actions through act() runs no program around them, so the groups survive and can
    // be inspected: the count is 2, and the second group has the three monsters asked for.
    act(ACT_SET_ENCOUNTER_SIZE, "", 3, 0);
    EXPECT_EQ(group_count, 2);
    EXPECT_EQ(groups[1].count, 3);
    // The clearing does not depend on what the program did. This one touches no encounter and ends
    // early with a stop, and still the two groups left from before are dropped.
    EXPECT_EQ(run({do_line(ACT_STOP)}), FLOW_STOP);
    EXPECT_EQ(group_count, 0);
}

// ---- conditions ---------------------------------------------------------------------------

TEST_F(Interpreter, EachCondition) {
    // Each case prepares the state, then names a condition with its text and value and says
    // whether it holds. The pairs sit on either side of a limit: clock 7199 is still day and 7200
    // is night. The counter is compared as an unsigned number: 65535 is above 5, where a signed
    // reading would make it -1 and fail. A flag number outside 0 to 15 fails both the "set" and
    // the "clear" condition, so "clear" is not simply the opposite of "set".
    const struct {
        const char* name;
        // Runs after the three members have been added and the flags and counter zeroed, so it may
        // index party[0] to party[2]. Cases that call the fixture's own methods, such as
        // add_monster, capture this; the others work on globals.
        std::function<void()> setup;
        int16_t condition;
        const char* text;
        int16_t value;
        bool holds;
    } cases[] = {
        {"someone carries the item", [] { carry(party[1], 3); }, CONDITION_ANYONE_CARRIES, "", 3, true},
        {"nobody carries it", [] { carry(party[1], 4); }, CONDITION_ANYONE_CARRIES, "", 3, false},
        {"a dead member counts",
         [] {
             carry(party[2], 3);
             party[2].status = STATUS_DEAD;
         },
         CONDITION_ANYONE_CARRIES, "", 3, true},
        {"everyone carries it",
         [] {
             // All three members must have it; the next case gives it to one member and fails.
             // With no members at all the condition holds, since nobody lacks the item.
             for (int i = 0; i < 3; i++) carry(party[i], 5);
         },
         CONDITION_EVERYONE_CARRIES, "", 5, true},
        {"not everyone", [] { carry(party[0], 5); }, CONDITION_EVERYONE_CARRIES, "", 5, false},
        {"everyone of an empty party", [] { party_size = 0; }, CONDITION_EVERYONE_CARRIES, "", 5, true},
        {"the last input", [] { set_text_field(last_input, 14, "breath"); }, CONDITION_LAST_INPUT, "breath", 0,
         true},
        {"the last input in another case", [] { set_text_field(last_input, 14, "BREATH"); },
         CONDITION_LAST_INPUT, "breath", 0, true},
        {"another input", [] { set_text_field(last_input, 14, "breathe"); }, CONDITION_LAST_INPUT, "breath", 0,
         false},
        {"a local flag set", [] { local_flags = 1 << 3; }, CONDITION_LOCAL_SET, "", 3, true},
        {"a local flag not set", [] { local_flags = 1 << 4; }, CONDITION_LOCAL_SET, "", 3, false},
        {"a local flag clear", [] { local_flags = 0xFFF7; }, CONDITION_LOCAL_CLEAR, "", 3, true},
        {"a local flag not clear", [] { local_flags = 1 << 15; }, CONDITION_LOCAL_CLEAR, "", 15, false},
        {"flag 16 is never set", [] { local_flags = 0xFFFF; }, CONDITION_LOCAL_SET, "", 16, false},
        {"nor clear", [] { local_flags = 0; }, CONDITION_LOCAL_CLEAR, "", 16, false},
        {"nor is flag -1", [] { local_flags = 0; }, CONDITION_LOCAL_CLEAR, "", -1, false},
        {"facing east", [] { party_facing = FACING_EAST; }, CONDITION_FACING, "", FACING_EAST, true},
        {"not facing west", [] { party_facing = FACING_EAST; }, CONDITION_FACING, "", FACING_WEST, false},
        {"a monster of that name", [this] { add_monster("Wolf"); }, CONDITION_MONSTER_IN_PARTY, "WOLF", 0, true},
        {"a member who is no monster", [this] { add("Wolf"); }, CONDITION_MONSTER_IN_PARTY, "Wolf", 0, false},
        {"a class in the party", [] {}, CONDITION_CLASS_IN_PARTY, "", CLASS_ROGUE, true},
        {"a class not in it", [] {}, CONDITION_CLASS_IN_PARTY, "", CLASS_MONK, false},
        {"daytime", [] { set_time_of_day(7199); }, CONDITION_DAYTIME, "", 0, true},
        {"night", [] { set_time_of_day(7200); }, CONDITION_DAYTIME, "", 0, false},
        {"counter 65535 above 5", [] { special_counter = 65535; }, CONDITION_COUNTER_ABOVE, "", 5, true},
        {"counter 3 not above 5", [] { special_counter = 3; }, CONDITION_COUNTER_ABOVE, "", 5, false},
        {"counter 40000 not above -1, which is 65535", [] { special_counter = 40000; }, CONDITION_COUNTER_ABOVE,
         "", -1, false},
        {"counter 5 equals 5", [] { special_counter = 5; }, CONDITION_COUNTER_EQUALS, "", 5, true},
        {"counter 65535 equals -1", [] { special_counter = 65535; }, CONDITION_COUNTER_EQUALS, "", -1, true},
        {"won the last fight", [] { won_last_combat = 1; }, CONDITION_WON_LAST_COMBAT, "", 0, true},
        {"lost it", [] { won_last_combat = 0; }, CONDITION_WON_LAST_COMBAT, "", 0, false},
        {"a global flag set", [] { global_flags = 1 << 9; }, CONDITION_GLOBAL_SET, "", 9, true},
        {"a global flag clear", [] { global_flags = 1 << 9; }, CONDITION_GLOBAL_CLEAR, "", 8, true},
        {"a global flag not clear", [] { global_flags = 1 << 9; }, CONDITION_GLOBAL_CLEAR, "", 9, false},
        {"a percent of 100", [] {}, CONDITION_RANDOM_PERCENT, "", 100, true},
        {"a percent of 0", [] {}, CONDITION_RANDOM_PERCENT, "", 0, false},
        {"a race in the party", [] { party[2].race = RACE_GNOME; }, CONDITION_RACE_IN_PARTY, "", RACE_GNOME, true},
        {"a race not in it", [] {}, CONDITION_RACE_IN_PARTY, "", RACE_ELF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The party is rebuilt for each case because some setups kill a member, empty the party or
        // add a fourth. The loop does not itself reset the clock, the facing, the last input or
        // the last fight's result, so a case that reads one of them sets it in its own setup.
        new_party();
        add("Ann");
        add("Bo", CLASS_ROGUE);
        add("Cy");
        local_flags = global_flags = special_counter = 0;
        c.setup();
        // The same answer many times: the percent rolls each time.
        for (int i = 0; i < 20; i++) ASSERT_EQ(test_special_condition(c.condition, c.text, c.value), c.holds);
        // An IF line takes its THEN or ELSE part by it.
        const SPECIAL_LINE l = if_line(c.condition, c.text, c.value, do_line(ACT_PRINT, "then"),
                                       do_line(ACT_PRINT, "else"));
        // The line is run directly, without installing a special. It must ask the condition again
        // and reach the same answer, which the printed word reveals.
        EXPECT_EQ(do_special_line(&l), FLOW_GO_ON);
        EXPECT_EQ(printed(), c.holds ? "then\n" : "else\n");
    }
}

// At 25 percent, 2000 rolls should hold about 500 times, with a standard deviation near 19, so the
// limits of 400 and 600 lie about five deviations away. The fixed random_state makes the run
// repeatable: a failure means the roll or its comparison changed, not bad luck.
TEST_F(Interpreter, PercentConditionRollsFrom1To100) {
    add("Ann");
    random_state = 7;
    int held = 0;
    for (int i = 0; i < 2000; i++) held += test_special_condition(CONDITION_RANDOM_PERCENT, "", 25);
    EXPECT_GT(held, 400);
    EXPECT_LT(held, 600);
}

// The question is printed; up to three letters are read, "y" or "yes" in
// any case is a yes.
TEST_F(Interpreter, PlayerSaysYes) {
    add("Ann");
    // The echo is what must appear after the question. In "y e s s" the fourth letter is dropped,
    // leaving "yes", which counts. Esc turns the answer into a no even with "y" already typed,
    // though the "y" stays on the screen. Enter on an empty answer is a no as well.
    const struct {
        std::vector<const char*> keys;
        bool yes;
        const char* echo;
    } answers[] = {
        {{"y", "Enter"}, true, "y"},         {{"Y", "E", "S", "Enter"}, true, "YES"},
        {{"n", "o", "Enter"}, false, "no"}, {{"y", "e", "s", "s", "Enter"}, true, "yes"},
        {{"y", "Esc"}, false, "y"},          {{"Enter"}, false, ""},
    };
    for (const auto& a : answers) {
        for (const char* k : a.keys) key(k);
        EXPECT_EQ(test_special_condition(CONDITION_SAYS_YES, "Pull the lever?", 0), a.yes) << a.echo;
        EXPECT_EQ(printed(), std::string("Pull the lever?\n") + a.echo + "\n");
    }
}

// ---- actions on the special state -------------------------------------------------------------

TEST_F(Interpreter, FlagsAndTheCounter) {
    // The expected values are whole words, so a stray bit would show. Bits 0 and 15 give 0x8001
    // after bit 7 is set and cleared again; bit 5 gives 0x0020. The counter goes 32000, 64000,
    // 66000, and 66000 - 65536 = 464. Counting down from 3 by 5 gives -2, which is stored as
    // 65534. The flag numbers outside 0 to 15 must be turned away before any shift, as shifting by
    // a negative amount or by the type's width or more is undefined in C++.
    const struct {
        const char* name;
        std::vector<SPECIAL_LINE> lines;
        uint16_t local, global, counter;
    } cases[] = {
        {"set and clear local flags",
         {do_line(ACT_SET_LOCAL, "", 0), do_line(ACT_SET_LOCAL, "", 15), do_line(ACT_SET_LOCAL, "", 7),
          do_line(ACT_CLEAR_LOCAL, "", 7)},
         0x8001, 0, 0},
        {"set and clear global flags",
         {do_line(ACT_SET_GLOBAL, "", 4), do_line(ACT_SET_GLOBAL, "", 5), do_line(ACT_CLEAR_GLOBAL, "", 4)},
         0, 0x0020, 0},
        {"flags outside 0-15 are left alone",
         {do_line(ACT_SET_LOCAL, "", 16), do_line(ACT_SET_GLOBAL, "", -1), do_line(ACT_SET_LOCAL, "", 400),
          do_line(ACT_SET_GLOBAL, "", 32767)},
         0, 0, 0},
        {"the counter set and added to",
         {do_line(ACT_SET_COUNTER, "", 10), do_line(ACT_ADD_COUNTER, "", 5), do_line(ACT_ADD_COUNTER, "", 1)},
         0, 0, 16},
        {"the counter wraps as a 16-bit number",
         {do_line(ACT_SET_COUNTER, "", 32000), do_line(ACT_ADD_COUNTER, "", 32000), do_line(ACT_ADD_COUNTER, "", 2000)},
         0, 0, 464},
        {"a negative value counts down", {do_line(ACT_SET_COUNTER, "", 3), do_line(ACT_ADD_COUNTER, "", -5)}, 0, 0,
         65534},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for every case because these values outlive a program: run_special() drops
        // unfought groups but leaves flags and counter as the program made them.
        local_flags = global_flags = special_counter = 0;
        special_count = 0;
        SPECIAL s = program({});
        for (size_t i = 0; i < c.lines.size(); i++) s.lines[i] = c.lines[i];
        EXPECT_EQ(run_special(install(s)), FLOW_GO_ON);
        EXPECT_EQ(local_flags, c.local);
        EXPECT_EQ(global_flags, c.global);
        EXPECT_EQ(special_counter, c.counter);
    }
    // Checked once for all the cases: none of these actions prints anything, and a flag number out
    // of range brings no message, unlike a bad item or monster number.
    EXPECT_EQ(printed(), "");
}

TEST_F(Interpreter, StateClearedByAMapLoadAndByAStep) {
    // Every value starts as something other than its cleared state, so the checks can tell what
    // clear_special_state() resets from what it leaves.
    local_flags = 0x1234;
    special_counter = 77;
    set_text_field(last_input, sizeof last_input, "breath");
    global_flags = 0x00FF;
    trap_guard = 2;
    won_last_combat = 1;
    clear_special_state();
    EXPECT_EQ(local_flags, 0);
    EXPECT_EQ(special_counter, 0);
    EXPECT_STREQ(last_input, "");
    // The global flags, the trap guard and the last fight's result stay.
    EXPECT_EQ(global_flags, 0x00FF);
    EXPECT_EQ(trap_guard, 2);
    EXPECT_EQ(won_last_combat, 1);

    add("Ann");
    // The three zones are switched on by their actions and off together by clear_zone_flags(), a
    // separate call from clear_special_state().
    act(ACT_DARKNESS_ZONE);
    act(ACT_SILENCE_ZONE);
    act(ACT_ANTIMAGIC_ZONE);
    EXPECT_TRUE(in_darkness_zone());
    EXPECT_TRUE(in_silence_zone());
    EXPECT_TRUE(in_antimagic_zone());
    clear_zone_flags();
    EXPECT_FALSE(in_darkness_zone());
    EXPECT_FALSE(in_silence_zone());
    EXPECT_FALSE(in_antimagic_zone());
}

// Zero lowers the guard by one and any other value raises it by one, whatever its size: 5 and 5
// give 2, not 10. In {1, 0, 0, 0, 1} the guard goes 1, 0, 0, 0, 1; without the floor at zero it
// would end at -1.
TEST_F(Interpreter, TrapGuardRisesAndFallsNotBelowZero) {
    const struct {
        std::vector<int16_t> flags;
        int16_t guard;
    } cases[] = {{{1}, 1}, {{1, 1, 0}, 1}, {{0}, 0}, {{1, 0, 0, 0, 1}, 1}, {{5, 5}, 2}};
    for (const auto& c : cases) {
        trap_guard = 0;
        for (int16_t f : c.flags) adjust_trap_guard(f);
        EXPECT_EQ(trap_guard, c.guard);
    }
}

// The zones' actions put out the light, the song and the running spells.
TEST_F(Interpreter, ZonesEndLightSongsAndSpells) {
    MEMBER& torv = add("Tam", CLASS_TORV);
    torv.songs_left = 3;
    // Three separate bits are lit, so the zero expected below proves that the darkness zone puts
    // out every kind of light here and not just that of a spell.
    light_mask = LIGHT_SPELL | LIGHT_SONG | 1;
    // Mage Flame, the built-in light, and Mystic Shield on the party.
    running_spells[0] = RUNNING_SPELL{50, 0, 1, -1, -1};
    running_spells[1] = RUNNING_SPELL{50, 7, 4, PARTY_GROUP, -1};
    running_spell_count = 2;
    act(ACT_DARKNESS_ZONE);
    EXPECT_EQ(light_mask, 0);
    EXPECT_EQ(running_spell_count, 1);  // the light is gone, the shield stays
    // The shield was entry 1 and is now entry 0: ending a spell closes the gap, so the entries in
    // use stay at the front, below running_spell_count.
    EXPECT_EQ(running_spells[0].spell, 7);
    // Light cannot be made in the zone.
    add_light(LIGHT_SPELL);
    EXPECT_EQ(light_mask, 0);
    act(ACT_ANTIMAGIC_ZONE);
    EXPECT_EQ(running_spell_count, 0);

    // The song is set going by hand, with the member at index 0 as its player. A song_type of -1
    // means that no song is playing.
    song_type = 1;
    song_player = 0;
    act(ACT_SILENCE_ZONE);
    EXPECT_EQ(song_type, -1);
    printed();
}

// "Breath of Win" is exactly thirteen characters, so the "d" and the "!" are dropped, and the echo
// shows no more than what is kept. With the terminator the answer fills fourteen bytes, the size
// other tests pass for last_input; a longer limit here needs a larger field.
TEST_F(Interpreter, GetInputKeepsThirteenCharacters) {
    add("Ann");
    type("Breath of Wind!");
    key("Enter");
    act(ACT_GET_INPUT);
    EXPECT_STREQ(last_input, "Breath of Win");
    EXPECT_EQ(printed(), "Breath of Win\n");
    // Esc ends the answer as Enter does: what was typed is the answer.
    type("breath");
    key("Esc");
    act(ACT_GET_INPUT);
    EXPECT_STREQ(last_input, "breath");
    EXPECT_EQ(printed(), "breath\n");
    // Every answer starts empty.
    key("Esc");
    act(ACT_GET_INPUT);
    EXPECT_STREQ(last_input, "");
    EXPECT_EQ(printed(), "\n");
}

// A zone holds until the party's next step: casting, songs and light meet
// it on the square, and not after the step.
TEST_F(Interpreter, ZonesLastUntilTheNextStep) {
    write_scene_pictures();
    MEMBER& ysa = add("Ysa", CLASS_CONJURER);
    ysa.conjurer_level = 1;
    ysa.sp = ysa.max_sp = 10;
    MEMBER& tam = add("Tam", CLASS_TORV);
    // An inventory slot holds the item number together with flag bits. The instrument must be
    // marked as equipped, because the later check that Tam can play has to succeed once the zone
    // is gone.
    tam.inventory[0] = INVENTORY_SLOT(4 | SLOT_EQUIPPED);  // the mandolin
    tam.songs_left = 3;
    MapFixture m("zones", MAP_CITY);
    // The program lies on the square north of where the party starts, so it is reached by a real
    // step. All three zones are set by one program to show that they hold side by side.
    m.program(5, 6, program({do_line(ACT_SILENCE_ZONE), do_line(ACT_ANTIMAGIC_ZONE), do_line(ACT_DARKNESS_ZONE)}));
    enter(m, 5, 5, FACING_NORTH);
    // Two calls make up a move: step_forward() changes the position and enter_square() then runs
    // the program found there. The zones therefore do not exist until the second call.
    step_forward();
    enter_square();
    cast_spell(0, 0, -1, -1, 0);
    EXPECT_FALSE(check_torv_can_play(1));
    add_light(LIGHT_SPELL);
    EXPECT_EQ(light_mask, 0);
    EXPECT_EQ(printed(), "Ysa cannot seem to cast Mage Flame\nTam can't play a tune! No sound can be heard!\n");
    // A spell or song refused by a zone costs nothing: the spell points and the songs left are as
    // they were.
    EXPECT_EQ(ysa.sp, 10);
    EXPECT_EQ(tam.songs_left, 3);
    // The step alone lifts the zones; enter_square() is not called again.
    step_forward();
    EXPECT_FALSE(in_silence_zone() || in_antimagic_zone() || in_darkness_zone());
    EXPECT_TRUE(check_torv_can_play(1));
    // A successful check_torv_can_play() also spends a song, so it is not a plain query: the three
    // songs become two.
    EXPECT_EQ(tam.songs_left, 2);
    printed();
}

// ---- the built-in squares -----------------------------------------------------------------

TEST_F(Interpreter, TheRiddleInEitherCase) {
    // The built-in special 2 is run as the game has it. A right answer and a wrong one both let
    // the flow go on; they differ in the text and the sword. Each answer gets a new party, so a
    // sword won in one round is not counted in the next.
    const struct {
        const char* answer;
        const char* after;
        int swords;
    } answers[] = {{"breath", "Ann gets Broadsword.\n", 1},
                   {"BREATH", "Ann gets Broadsword.\n", 1},
                   {"wind", "Wrong!\n", 0}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        new_party();
        add("Ann");
        type(a.answer);
        key("Enter");
        EXPECT_EQ(run_special(2), FLOW_GO_ON);
        EXPECT_EQ(printed(), std::string("What is light as a\nfeather, yet cannot\nbe held for long?\n") + a.answer +
                                 "\n" + a.after);
        EXPECT_EQ(carried(party[0], 1), a.swords);
    }
}

// Ann is made to fail her saves so that the pit's damage is certain: from 100 hit points she falls
// to 70. Both squares end their program with a stop.
TEST_F(Interpreter, ThePitAndTheSpinner) {
    MEMBER& a = add("Ann");
    a.max_hp = a.hp = 100;
    never_saves(a);
    EXPECT_EQ(run_special(0), FLOW_STOP);
    EXPECT_EQ(a.hp, 70);
    EXPECT_EQ(printed(), "You fall in a pit!\n");
    // The spinner turns the party to a facing of chance, and says nothing.
    bool seen[4] = {};
    // If the four facings are equally likely, forty spins miss one of them about once in 25000
    // runs. The range is checked with ASSERT because party_facing is used as an index into seen
    // right after, and a value outside 0 to 3 would write past the array.
    for (int i = 0; i < 40; i++) {
        EXPECT_EQ(run_special(1), FLOW_STOP);
        ASSERT_GE(party_facing, 0);
        ASSERT_LE(party_facing, 3);
        seen[party_facing] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
    EXPECT_EQ(printed(), "");
    // The last two built-in squares are checked by what the table holds and are not run.
    EXPECT_STREQ(special_table[3].lines[0].then_text, "Poison needles!");
    EXPECT_EQ(special_table[4].lines[0].then_action, ACT_SHOP);
}

// ---- items, gold, points ----------------------------------------------------------------------

TEST_F(Interpreter, TakeAndGiveItems) {
    MEMBER& a = add("Ann");
    MEMBER& b = add("Bo");
    add("Cy");
    // Two of the same item, so the test can tell taking one from taking all of them.
    carry(b, 2);
    carry(b, 2);
    // The first member who carries it loses one of them.
    act(ACT_TAKE_ITEM, "", 2);
    EXPECT_EQ(carried(b, 2), 1);
    act(ACT_TAKE_ITEM, "", 7);  // nobody has one: nothing
    // Taking an item number outside the table is passed over in silence, just like taking one
    // nobody has. Giving such a number brings a message instead, as the end of this test shows.
    act(ACT_TAKE_ITEM, "", 300);
    EXPECT_EQ(printed(), "");
    // Given to the first with room, with the table's uses as charges.
    for (int i = 0; i < INVENTORY_SLOTS; i++) carry(a, 5);
    act(ACT_GIVE_ITEM, "", 0);
    EXPECT_EQ(printed(), "Ann has no room for Torch!\nBo gets Torch.\n");
    EXPECT_EQ(carried(b, 0), 1);
    EXPECT_EQ(b.inventory[0], 0);  // the slot the taken item left
    EXPECT_EQ(b.charges[0], 5);
    // Item 11, a negative number and a far larger one are all refused with the message, and
    // nothing is handed out.
    for (int16_t bad : {int16_t(11), int16_t(-1), int16_t(100)}) {
        key("Enter");
        act(ACT_GIVE_ITEM, "", bad);
        EXPECT_EQ(printed(), "[message] Attempt to access non-existant item!\n") << bad;
    }
}

TEST_F(Interpreter, SellItemToAPickedMember) {
    MEMBER& a = add("Ann");
    add("Bo");
    a.gold = 50;
    // Ann buys a Staff for 30.
    keys({"1", "y"});
    act(ACT_SELL_ITEM, "", 3, 30);
    EXPECT_EQ(carried(a, 3), 1);
    EXPECT_EQ(a.gold, 20u);
    EXPECT_EQ(printed(), "\nPick a party member: Ann\nStaff costs 30 gold coins.\nWilt thou pay?   Yes, or\n   No\n"
                         "Ann gets Staff.\n");
    // Cancelled at the pick: nothing.
    key("Esc");
    act(ACT_SELL_ITEM, "", 3, 30);
    EXPECT_EQ(printed(), "\nPick a party member: \n");
    // The item number is checked before anyone is asked to pick: the message is the whole output,
    // and a single Enter is all that is read.
    key("Enter");
    act(ACT_SELL_ITEM, "", 40, 30);
    EXPECT_EQ(printed(), "[message] Attempt to access non-existant item!\n");
    EXPECT_EQ(a.gold, 20u);
}

// 100 gold among three members is 33 each, the dead one too; the rest is
// lost.
TEST_F(Interpreter, GoldAndExperienceSharedAmongEveryMember) {
    // Shares are rounded down: 32000 among seven is 4571 each, and the 3 left over go to nobody; 2
    // among three is nothing at all. A negative total must give nothing rather than take gold,
    // since gold is unsigned and a subtraction below zero would wrap to a huge sum.
    const struct {
        int16_t action;
        int16_t total;
        int members;
        uint32_t each;
    } cases[] = {{ACT_GIVE_GOLD, 100, 3, 33},     {ACT_GIVE_GOLD, 32000, 7, 4571},
                 {ACT_GIVE_EXPERIENCE, 100, 3, 33}, {ACT_GIVE_GOLD, 2, 3, 0},
                 {ACT_GIVE_GOLD, -30, 2, 0},     {ACT_GIVE_EXPERIENCE, 1000, 1, 1000}};
    for (const auto& c : cases) {
        new_party();
        for (int i = 0; i < c.members; i++) add("M").gold = 10;
        // One member is dead in every case to show that the dead are counted and paid. The
        // remainder keeps the index inside the party: with a single member, 1 % 1 is 0.
        party[1 % c.members].status = STATUS_DEAD;
        act(c.action, "", c.total);
        for (int i = 0; i < c.members; i++) {
            if (c.action == ACT_GIVE_GOLD) {
                EXPECT_EQ(party[i].gold, 10 + c.each) << c.total << " to " << i;
            } else {
                EXPECT_EQ(party[i].experience, c.each) << c.total << " to " << i;
            }
        }
    }
    // An empty party: nothing to share, and no division by zero.
    party_size = 0;
    act(ACT_GIVE_GOLD, "", 100);
    EXPECT_EQ(printed(), "");
}

// Tam sings and has no spell points; Ysa casts and has 5 of 10. Each check covers one rule: points
// go to the caster alone (5 + 3 = 8), taking stops at zero, healing stops at the maximum (Ysa
// stays at 20), and songs given stop at Tam's level (2 + 9 becomes 4). Negative damage and healing
// change nothing, so neither can be used as the other.
TEST_F(Interpreter, PointsHealthAndSongs) {
    const struct {
        const char* name;
        int16_t action;
        int16_t p1, p2;
        std::function<void(const MEMBER&, const MEMBER&)> check;
    } cases[] = {
        {"spell points for the casters", ACT_GIVE_SPELL_POINTS, 3, 0,
         [](const MEMBER& w, const MEMBER& c) {
             EXPECT_EQ(w.sp, 0);
             EXPECT_EQ(c.sp, 8);
         }},
        {"spell points taken", ACT_TAKE_SPELL_POINTS, 7, 0, [](const MEMBER&, const MEMBER& c) { EXPECT_EQ(c.sp, 0); }},
        {"healing", ACT_HEAL, 4, 0,
         [](const MEMBER& w, const MEMBER& c) {
             EXPECT_EQ(w.hp, 14);
             EXPECT_EQ(c.hp, 20);
         }},
        {"damage", ACT_DAMAGE, 4, DAMAGE_POISON,
         [](const MEMBER& w, const MEMBER& c) {
             EXPECT_EQ(w.hp, 6);
             EXPECT_EQ(c.hp, 16);
             EXPECT_TRUE(w.status & STATUS_POISONED);
         }},
        {"negative damage heals nobody", ACT_DAMAGE, -50, 0,
         [](const MEMBER& w, const MEMBER&) { EXPECT_EQ(w.hp, 10); }},
        {"negative healing hurts nobody", ACT_HEAL, -50, 0,
         [](const MEMBER& w, const MEMBER&) { EXPECT_EQ(w.hp, 10); }},
        {"songs for the torv", ACT_GIVE_SONGS, 9, 0, [](const MEMBER& w, const MEMBER&) { EXPECT_EQ(w.songs_left, 4); }},
        {"songs taken", ACT_TAKE_SONGS, 1, 0, [](const MEMBER& w, const MEMBER&) { EXPECT_EQ(w.songs_left, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        new_party();
        MEMBER& w = add("Tam", CLASS_TORV);
        // Without the failed saves the damage case could not expect exact hit points. The level of
        // 4 is the limit that the songs given run into.
        never_saves(w).level = 4;
        w.hp = 10;
        w.songs_left = 2;
        MEMBER& caster = add("Ysa", CLASS_CONJURER);
        never_saves(caster);
        caster.sp = 5;
        caster.max_sp = 10;
        act(c.action, "", c.p1, c.p2);
        c.check(party[0], party[1]);
        printed();
    }
}

// ---- casting for gold ---------------------------------------------------------------------------

TEST_F(Interpreter, CastForGoldPaidAndRefused) {
    // Cure heals 1d8 on one member.
    const struct {
        const char* name;
        std::vector<const char*> keys;
        int16_t price;
        uint32_t gold_after;
        bool healed;
        const char* text;
    } cases[] = {
        {"paid", {"2", "y"}, 30, 20, true,
         "Who desires Cure?\n\nPick a party member: Bo\nIt shall cost thee 30 gold coins.\nWilt thou pay?   Yes, or\n"
         "   No\n"},
        {"refused", {"2", "n"}, 30, 50, false,
         "Who desires Cure?\n\nPick a party member: Bo\nIt shall cost thee 30 gold coins.\nWilt thou pay?   Yes, or\n"
         "   No\n"},
        {"too dear", {"2", "y"}, 60, 50, false,
         "Who desires Cure?\n\nPick a party member: Bo\nIt shall cost thee 60 gold coins.\nWilt thou pay?   Yes, or\n"
         "   No\nBo does not have enough gold!\n"},
        {"nobody picked", {"Esc"}, 30, 50, false, "Who desires Cure?\n\nPick a party member: \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        new_party();
        // Ann is hurt as well, so a cure that landed on the wrong member would show in her hit
        // points.
        add("Ann").hp = 1;
        MEMBER& b = add("Bo");
        b.hp = 1;
        b.gold = 50;
        for (const char* k : c.keys) key(k);
        act(ACT_CAST_FOR_GOLD, "", 2, c.price);
        EXPECT_EQ(b.gold, c.gold_after);
        // The cure is a roll of at least one, so any rise above 1 counts as healed; the exact
        // number is left open.
        EXPECT_EQ(b.hp > 1, c.healed);
        EXPECT_EQ(party[0].hp, 1);
        const std::string text = printed();
        // Compares just the beginning of the output, as a paid cast may print more after the
        // payment, and that text can depend on the roll.
        EXPECT_EQ(text.substr(0, std::string(c.text).size()), c.text);
    }
}

// With a price of zero there is no question, no pick and no payment. Both members are hurt, so the
// healing of the first alone shows who the target is. No key is queued for the cast, only one for
// the message about spell 10, which lies outside the table.
TEST_F(Interpreter, CastForNoGoldGoesOffOnTheFirstMember) {
    add("Ann").hp = 1;
    add("Bo").hp = 1;
    act(ACT_CAST_FOR_GOLD, "", 2, 0);
    EXPECT_GT(party[0].hp, 1);
    EXPECT_EQ(party[1].hp, 1);
    EXPECT_EQ(printed().find("Who desires"), std::string::npos);
    key("Enter");
    act(ACT_CAST_FOR_GOLD, "", 10, 0);
    EXPECT_EQ(printed(), "[message] Attempt to access non-existant spell!\n");
}

// ---- the trap ---------------------------------------------------------------------------------------

TEST_F(Interpreter, TrapWithAndWithoutTheGuard) {
    // What follows the trap action in a program is the harm the trap does: disarming it stops the
    // program and skips those lines, missing it goes on into them. Skill 100 is sure to succeed
    // and skill 0 sure to fail, so no case depends on luck. A dead member whose roll succeeds is
    // named as dead, and the next member gets a try.
    const struct {
        const char* name;
        int16_t guard;
        uint8_t first_skill, second_skill;
        bool first_dead;
        int16_t flow;
        const char* text;
        int16_t hp_after;
    } cases[] = {
        {"guarded", 1, 0, 0, false, FLOW_STOP, "A trap is magically disabled!\n", 20},
        {"the first disarms it", 0, 100, 100, false, FLOW_STOP, "Ann finds and disarms a trap!\n", 20},
        {"a dead member cannot", 0, 100, 100, true, FLOW_STOP, "Ann is dead!\nBo finds and disarms a trap!\n", 20},
        {"nobody finds it", 0, 0, 0, false, FLOW_GO_ON, "It bites!\n", 15},
        // The roll comes first: a dead member who misses it says nothing.
        {"a dead member who misses", 0, 0, 0, true, FLOW_GO_ON, "It bites!\n", 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        new_party();
        MEMBER& a = add("Ann");
        MEMBER& b = add("Bo");
        never_saves(a);
        never_saves(b);
        a.trap_skill = c.first_skill;
        b.trap_skill = c.second_skill;
        if (c.first_dead) a.status = STATUS_DEAD;
        trap_guard = c.guard;
        EXPECT_EQ(run({do_line(ACT_TRAP), do_line(ACT_PRINT, "It bites!"), do_line(ACT_DAMAGE, "", 5)}), c.flow);
        EXPECT_EQ(printed(), c.text);
        // Bo's hit points are the measure because Ann is dead in some cases: 20 when the program
        // stopped, 20 - 5 = 15 when the damage line ran.
        EXPECT_EQ(b.hp, c.hp_after);
    }
}

// ---- monsters in the party ------------------------------------------------------------------------

TEST_F(Interpreter, MonsterAsksToJoin) {
    // The yes adds a member of the monster class who bears the monster's name; the no leaves the
    // party at two. For monster 10, outside the table, the message comes instead of the question.
    write_scene_pictures();
    monster(0, "Orc");
    add("Ann");
    key("y");
    act(ACT_MONSTER_JOINS, "", 0);
    EXPECT_EQ(party_size, 2);
    EXPECT_EQ(party[1].member_class, CLASS_MONSTER);
    EXPECT_STREQ(party[1].name, "Orc");
    EXPECT_EQ(printed(), "Orc asks to join the party! Do you say\n   Yes, or\n   No\n");
    key("n");
    act(ACT_MONSTER_JOINS, "", 0);
    EXPECT_EQ(party_size, 2);
    printed();
    key("Enter");
    act(ACT_MONSTER_JOINS, "", 10);
    EXPECT_EQ(printed(), "[message] Attempt to access non-existant monster!\n");
}

// The order at first is Ann, Wolf, Bo, Rat, Wolf. Names match in any case, and an action that
// names a monster stops at the first match. When the first Wolf leaves, those behind move up, so
// Rat is then at index 2 and the other Wolf at 3. Bo cannot be sent away by name, since he is no
// monster.
TEST_F(Interpreter, MonstersLeaveAndTurnHostile) {
    add("Ann");
    add_monster("Wolf");
    add("Bo");
    add_monster("Rat");
    add_monster("Wolf");
    act(ACT_MONSTER_HOSTILE, "wolf");
    EXPECT_TRUE(party[1].status & STATUS_INSANE);
    EXPECT_FALSE(party[4].status & STATUS_INSANE);  // only the first of that name
    act(ACT_MONSTER_LEAVES, "WOLF");
    EXPECT_EQ(order(), "Ann Bo Rat Wolf");
    act(ACT_MONSTER_LEAVES, "Bo");  // no monster
    EXPECT_EQ(order(), "Ann Bo Rat Wolf");
    act(ACT_MONSTERS_HOSTILE);
    EXPECT_TRUE(party[2].status & STATUS_INSANE);
    EXPECT_TRUE(party[3].status & STATUS_INSANE);
    EXPECT_FALSE(party[0].status & STATUS_INSANE);
    // Leaving from the last slot down matters because each removal shifts the members behind it;
    // the output below fixes that order.
    act(ACT_MONSTERS_LEAVE);
    EXPECT_EQ(order(), "Ann Bo");
    // The last slot first.
    EXPECT_EQ(printed(), "Wolf leaves your party.\nWolf leaves your party.\nRat leaves your party.\n");
}

// ---- encounters ------------------------------------------------------------------------------------------

TEST_F(Interpreter, EncountersSetUpByTheProgram) {
    // The limit of 12 is there to be passed: a group of 99 Orcs is still made, so an explicit size
    // ignores max_appearing.
    monster(0, "Orc").max_appearing = 12;
    monster(1, "Rat");
    add("Ann");
    act(ACT_SET_ENCOUNTER, "", 1);
    EXPECT_EQ(group_count, 1);
    EXPECT_EQ(groups[0].monster, 1);
    // Exactly p1 monsters, none for 0 (the editor's value after Esc), at
    // most the 99 of a group.
    const struct {
        int16_t count, expected;
    } sizes[] = {{5, 5}, {1, 1}, {0, 0}, {-4, 0}, {99, 99}, {200, 99}};
    for (const auto& s : sizes) {
        // Setting the count back to one makes every size land in groups[1]. A size of 0 or below
        // still adds a group, one with no monsters in it.
        group_count = 1;
        act(ACT_SET_ENCOUNTER_SIZE, "", s.count, 0);
        EXPECT_EQ(group_count, 2);
        EXPECT_EQ(groups[1].count, s.expected) << s.count;
        EXPECT_EQ(groups[1].monster, 0);
    }
    for (int16_t bad : {int16_t(10), int16_t(-1)}) {
        keys({"Enter", "Enter"});
        act(ACT_SET_ENCOUNTER, "", bad);
        act(ACT_SET_ENCOUNTER_SIZE, "", 3, bad);
        EXPECT_EQ(printed(),
                  "[message] Attempt to access non-existant monster!\n"
                  "[message] Attempt to access non-existant monster!\n");
    }
    // The refused monster numbers added no group: the count is still the one left by the last size
    // above.
    EXPECT_EQ(group_count, 2);
}

// With four groups set up the fourth is filled again: no fifth group is
// ever written.
TEST_F(Interpreter, EncounterOfASizeWithFourGroupsRefillsTheFourth) {
    monster(0, "Orc");
    monster(1, "Rat");
    add("Ann");
    // Each group gets its own distance, 1 to 4, so the test can see that the refill changes the
    // monster and the count but leaves the distance of 4 in place.
    for (int g = 0; g < 4; g++) group(int16_t(g), 0, 2, int16_t(g + 1));
    const GROUP before = groups[2];
    key("Enter");
    act(ACT_SET_ENCOUNTER_SIZE, "", 7, 1);
    EXPECT_EQ(printed(), "[message] make_encounter: too many groups\n");
    EXPECT_EQ(group_count, 4);
    EXPECT_EQ(groups[3].count, 7);
    EXPECT_EQ(groups[3].monster, 1);
    EXPECT_EQ(groups[3].distance, 4);  // as it was
    // The neighbour is compared byte for byte with a copy taken before, which would catch a write
    // to the wrong entry.
    EXPECT_EQ(std::memcmp(&groups[2], &before, sizeof before), 0);
}

// With no group there is no fight, so the result of the last one must stay as it was; clearing it
// before the check for groups would break this.
TEST_F(Interpreter, BeginCombatWithNoGroup) {
    add("Ann");
    won_last_combat = 1;
    key("Enter");
    EXPECT_EQ(act(ACT_BEGIN_COMBAT), FLOW_GO_ON);
    EXPECT_EQ(printed(), "[message] Attempt to begin combat with no monsters set!\n>");
    EXPECT_EQ(won_last_combat, 1);
}

// A fight the party does not win leaves the last fight unwon, whether a
// square began it or forced it.
TEST_F(Interpreter, FightsNotWonLeaveTheLastFightUnwon) {
    write_scene_pictures();
    monster(0, "Orc").level = 2;
    current_map.difficulty = 2;
    // The only member is dead, so the party cannot win. The Orc's level equals the map's
    // difficulty, which lets the random encounter find a monster that fits.
    add("Ann").status = STATUS_DEAD;
    for (int16_t action : {int16_t(ACT_BEGIN_COMBAT), int16_t(ACT_RANDOM_ENCOUNTER)}) {
        // Starts as won each time, so the zero below must have been written by this fight. The
        // square's own fight needs a group set up first; the random encounter makes one for
        // itself.
        won_last_combat = 1;
        if (action == ACT_BEGIN_COMBAT) act(ACT_SET_ENCOUNTER, "", 0);
        EXPECT_EQ(act(action), FLOW_GO_ON);
        EXPECT_EQ(won_last_combat, 0) << action;
        EXPECT_EQ(group_count, 0);
        EXPECT_EQ(printed(), "Combat ended.\n>") << action;
    }
}

// No monster fits the map's difficulty: nothing happens, and the last
// fight's result stays.
TEST_F(Interpreter, RandomEncounterWithNoMonsterThatFits) {
    add("Ann");
    current_map.difficulty = 9;
    // Tried from both values, as a single one could not tell "left alone" from "set to that
    // value".
    for (uint8_t before : {uint8_t(0), uint8_t(1)}) {
        won_last_combat = before;
        act(ACT_RANDOM_ENCOUNTER);
        EXPECT_EQ(won_last_combat, before);
    }
    EXPECT_EQ(printed(), "");
}

// ---- the map -------------------------------------------------------------------------------------------

TEST_F(Interpreter, SpecialsPlacedAndClearedOnTheMap) {
    add("Ann");
    // With three specials the valid numbers are 0 to 2.
    special_count = 3;
    party_x = 4;
    // Rows are stored from the top down while the actions take y from the bottom up: row = 21 - y.
    // So y 6 is row 15, and y 0 in the calls below is row 21.
    party_row = 21 - 6;
    current_map.squares[21 - 6][4].special = 1;
    act(ACT_MAKE_SPECIAL_AT, "", 2, 10, 0);
    EXPECT_EQ(current_map.squares[21][10].special, 2);
    act(ACT_CLEAR_SPECIAL_AT, "", 10, 0);
    EXPECT_EQ(current_map.squares[21][10].special, -1);
    act(ACT_CHANGE_THIS_SPECIAL, "", 2);
    EXPECT_EQ(current_map.squares[21 - 6][4].special, 2);
    act(ACT_CLEAR_THIS_SPECIAL);
    EXPECT_EQ(current_map.squares[21 - 6][4].special, -1);
    // Squares off the map are left alone.
    act(ACT_MAKE_SPECIAL_AT, "", 2, 22, 3);
    act(ACT_CLEAR_SPECIAL_AT, "", 3, -7);
    EXPECT_EQ(printed(), "");
    // The first number past the end, one below -1 and a larger one. Both actions refuse them and
    // leave the squares as they were. The value -1 is not among them, since it is what a cleared
    // square holds.
    for (int16_t bad : {int16_t(3), int16_t(-2), int16_t(31)}) {
        keys({"Enter", "Enter"});
        act(ACT_MAKE_SPECIAL_AT, "", bad, 10, 0);
        act(ACT_CHANGE_THIS_SPECIAL, "", bad);
        EXPECT_EQ(printed(),
                  "[message] Attempt to access non-existant special!\n"
                  "[message] Attempt to access non-existant special!\n");
    }
    EXPECT_EQ(current_map.squares[21][10].special, -1);
    EXPECT_EQ(current_map.squares[21 - 6][4].special, -1);
}

// A value outside 0 to 3 wraps around in fours: 6 becomes south and -1 becomes west. A plain %
// would leave -1 negative in C++, so negative values need care when this is changed.
TEST_F(Interpreter, FacingAndSpinning) {
    add("Ann");
    const struct {
        int16_t value, facing;
    } faces[] = {{FACING_WEST, FACING_WEST}, {FACING_NORTH, FACING_NORTH}, {6, FACING_SOUTH}, {-1, FACING_WEST}};
    for (const auto& f : faces) {
        act(ACT_FACE, "", f.value);
        EXPECT_EQ(party_facing, f.facing) << f.value;
    }
}

// A teleport puts the party on the map named by the text; the square
// arrived at does not run. A name that would reach outside the game's
// folder is refused and the party stays where it was.
TEST_F(Interpreter, TeleportToAnotherMapAndRefusedNames) {
    write_scene_pictures();
    add("Ann");
    MapFixture cave("cave", MAP_DUNGEON_1, "Cave");
    cave.special(3, 4, {ACT_PRINT});
    // The arrival square gets a program that would print an X. The empty output after the teleport
    // is what proves it did not run.
    cave.specials.back().lines[0].then_text[0] = 'X';
    const std::vector<uint8_t> b = cave.bytes();
    // The teleport loads its map from a file by name, so the fixture's map has to be written out
    // first.
    put_file("cave.map", std::string(b.begin(), b.end()));
    MapFixture town("town", MAP_CITY, "Town");
    enter(town, 10, 10, FACING_NORTH);
    local_flags = 5;
    global_flags = 0x8001;

    EXPECT_EQ(act(ACT_TELEPORT, "cave.map", 3, 4, FACING_EAST), FLOW_STOP);
    EXPECT_STREQ(current_map.file_name, "cave");
    EXPECT_EQ(party_x, 3);
    EXPECT_EQ(party_y(), 4);
    EXPECT_EQ(party_facing, FACING_EAST);
    EXPECT_EQ(local_flags, 0);  // a new map
    EXPECT_EQ(global_flags, 0x8001);
    EXPECT_EQ(printed(), "");

    // Within the same map nothing is loaded again.
    local_flags = 6;
    // The name matches the current map without its ending and in another case. Local flags still
    // at 6 are the sign that no load took place, since a load clears them.
    EXPECT_EQ(act(ACT_TELEPORT, "CAVE", 8, 9, FACING_SOUTH), FLOW_STOP);
    EXPECT_EQ(party_x, 8);
    EXPECT_EQ(party_y(), 9);
    EXPECT_EQ(local_flags, 6);

    // Names with a backslash, a slash or a colon, and the empty name. The action ends the program
    // with a stop even when refused, and map, position and facing must all be unchanged, though
    // another square and another facing were asked for.
    for (const char* name : {"..\\town", "pics\\town", "c:town", "../town", "sub/town", ""}) {
        SCOPED_TRACE(name);
        // The refusal is the missing file's: ignore, then the notice.
        keys({"i", "Enter"});
        EXPECT_EQ(act(ACT_TELEPORT, name, 1, 1, FACING_NORTH), FLOW_STOP);
        EXPECT_STREQ(current_map.file_name, "cave");
        EXPECT_EQ(party_x, 8);
        EXPECT_EQ(party_y(), 9);
        EXPECT_EQ(party_facing, FACING_SOUTH);
        const std::string text = printed();
        EXPECT_NE(text.find("[message] Unable to open map file!"), std::string::npos) << text;
    }
}

// ---- chains of entries ------------------------------------------------------------------------

// Two closed shops door to door pass the party back and forth without a
// key: the chain ends after the world's bound, and no program runs inside
// another.
TEST_F(Interpreter, ScenesThatStepThePartyOutJoinTheChain) {
    write_scene_pictures();
    add("Ann");
    // The clock is past 7200, so it is night and the shops turn the party away without reading a
    // key. With an open shop this test would wait for input.
    set_time_of_day(8000);
    MapFixture m("doors", MAP_CITY);
    m.special(5, 5, {ACT_SHOP});
    m.special(5, 6, {ACT_SHOP});
    enter(m, 5, 5, FACING_NORTH);
    step_forward();
    enter_square();
    const std::string text = printed();
    // One closing message for each entry, so the count of messages is the length of the chain. The
    // limit is even, which is why the party ends on the square it first walked into; an odd limit
    // would leave it on the other.
    EXPECT_EQ(game_test::count(text, "The shoppe is closed at night.\n"), ENTER_CHAIN_LIMIT);
    // 484 steps back and forth: where it came in, facing the way it came.
    EXPECT_EQ(party_y(), 6);
    EXPECT_EQ(party_facing, FACING_NORTH);

    // A door that will not let the party out ends the chain at once.
    MapFixture walled("walled", MAP_CITY);
    walled.special(5, 6, {ACT_SHOP});
    // The wall is on the side the party is put out through. The step fails, no new square is
    // entered, and so the message comes once.
    walled.wall(5, 6, FACING_SOUTH, WALL_WALL);
    enter(walled, 5, 6, FACING_NORTH);
    enter_square();
    EXPECT_EQ(printed(), "The shoppe is closed at night.\n\nOuch!\n>");
    EXPECT_EQ(party_y(), 6);
}

// ---- pictures, captions, the wait ------------------------------------------------------------------

TEST_F(Interpreter, PressAnyKeyWaitsForAKeyOrAClick) {
    add("Ann");
    move_to(100, 100);
    key("x");
    act(ACT_PRESS_ANY_KEY);
    EXPECT_EQ(printed(), "(Press any key)\n");
    // The wait must use up the key; one left in the queue would answer the next question instead.
    EXPECT_EQ(pending(), 0u);
    click();
    act(ACT_PRESS_ANY_KEY);
    EXPECT_EQ(printed(), "(Press any key)\n");
}

TEST_F(Interpreter, PrintAndCaption) {
    write_scene_pictures();
    add("Ann");
    // Pictures, captions and sounds write nothing to the text, so the printed line stands alone.
    // Sound 99 passes without a message and does not stop the program.
    EXPECT_EQ(run({do_line(ACT_PRINT, "Hello there"), do_line(ACT_PICTURE, "", 39),
                   do_line(ACT_CAPTION, "The Inn"), do_line(ACT_SOUND, "", 3),
                   do_line(ACT_SOUND, "", 99)}),
              FLOW_GO_ON);
    EXPECT_EQ(printed(), "Hello there\n");
}

}  // namespace
