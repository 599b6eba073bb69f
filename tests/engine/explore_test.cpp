// The explore loop's commands and prompts, the common commands and the
// member view, run in the machine with the keys waiting beforehand.
#include <gtest/gtest.h>

#include <string>

#include "engine/clock.h"
#include "engine/explore.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "engine/pending.h"
#include "screen/events.h"
#include "screen/text.h"
#include "world_machine.h"

namespace {

using world_test::MapFixture;

const std::string kQuit = "Your game will not be saved. Do you want to quit?\n   Yes, or\n   No\n";

class Explore : public world_test::WorldMachine {
protected:
    void SetUp() override {
        WorldMachine::SetUp();
        main_screen_shown = 1;
        compass = 0;
        light_mask = 0;
        text_scroll_speed = 0;
        time_of_day = 1000;
        party_size = 0;
        MapFixture m("town", MAP_CITY);
        m.wall(5, 6, FACING_NORTH, WALL_WALL);
        write_map(m);
        party_x = -1;
        go_to_map("town", 5, 5, FACING_NORTH);
    }
    // Runs the loop over these keys; the last ones quit.
    void run(std::initializer_list<const char*> keys) {
        press(keys);
        press({"q", "y"});
        explore();
        EXPECT_FALSE(keys_left());
    }
};

TEST_F(Explore, TurnsWithoutTheCompassSayNothing) {
    run({"Right", "Right", "Left", "Down"});
    EXPECT_EQ(transcript(), ">" + kQuit);
    EXPECT_EQ(party_facing, FACING_WEST);
    // Leaving takes the party off the map.
    EXPECT_EQ(party_x, -1);
}

TEST_F(Explore, TurnsWithTheCompassSayTheFacingAndPrompt) {
    compass = 1;
    run({"Right", "Down", "Left"});
    EXPECT_EQ(transcript(), ">The party is now facing east.\n>The party is now facing west.\n>"
                            "The party is now facing south.\n>" +
                                kQuit);
}

TEST_F(Explore, BumpingIntoAWall) {
    run({"Up", "Up"});
    EXPECT_EQ(transcript(), ">\nOuch!\n>" + kQuit);
}

TEST_F(Explore, ScrollSpeedStaysWithinItsRange) {
    const struct {
        uint8_t from;
        const char* key;
        uint8_t to;
    } keys[] = {{0, "+", 1}, {2, "=", 3}, {3, "+", 3}, {3, "-", 2}, {1, "_", 0}, {0, "-", 0}};
    for (const auto& k : keys) {
        text_scroll_speed = k.from;
        press({k.key});
        press({"q", "y"});
        const size_t before = transcript().size();
        explore();
        EXPECT_EQ(text_scroll_speed, k.to) << k.from << " " << k.key;
        // A new line, then the prompt.
        EXPECT_EQ(transcript().substr(before), ">\n>" + kQuit);
        party_x = -1;
        go_to_map("town", 5, 5, FACING_NORTH);
    }
}

TEST_F(Explore, QuitAnsweredNoCostsOneStep) {
    const uint16_t start = time_of_day;
    press({"Q", "n"});
    press({"q", "y"});
    explore();
    EXPECT_EQ(time_of_day, start + 1);
    EXPECT_EQ(transcript(), ">" + kQuit + ">" + kQuit);
}

TEST_F(Explore, EveryCommandIsOneStepAndKeysItDoesNotKnowOnlyWait) {
    const uint16_t start = time_of_day;
    run({"Right", "Up", "z", "F2", "Tab", "Left"});
    // Right, Up and Left; the unknown keys and the quit take none.
    EXPECT_EQ(time_of_day, start + 3);
    EXPECT_EQ(transcript(), ">" + kQuit);
}

TEST_F(Explore, LeavingTheGuildFormsAPartyToPlayWith) {
    run({});
    EXPECT_EQ(party_size, MAX_PARTY);
}

TEST_F(Explore, CommonCommandsRewriteTheCode) {
    party_size = 3;
    struct Case {
        int16_t code;
        std::initializer_list<const char*> keys;  // what the command waits for
        int16_t after;
    };
    const Case cases[] = {
        {EVENT_MOVED, {}, CODE_NOTHING},
        {int16_t(EVENT_KEY + 'x'), {}, CODE_NOTHING},
        {EVENT_RIGHT_BUTTON, {}, CODE_NOTHING},
        {int16_t(CLICK_BASE + 0), {}, CODE_NOTHING},
        {int16_t(CLICK_TEXT_ROW + 3), {}, CODE_NOTHING},
        {int16_t(EVENT_KEY + '1'), {"Esc"}, CODE_VIEW_TAKEN},
        {int16_t(EVENT_KEY + '5'), {}, CODE_VIEW_TAKEN},  // no member 5: nothing shown
        {int16_t(CLICK_PARTY_LINE + 1), {"Space"}, CODE_VIEW_TAKEN},
        {int16_t(EVENT_KEY + '?'), {"Space"}, int16_t(EVENT_KEY + '?')},
        {int16_t(EVENT_KEY + 'v'), {}, int16_t(EVENT_KEY + 'v')},
        {EVENT_HOME, {"a", "Home"}, EVENT_HOME},
    };
    for (const Case& c : cases) {
        press(c.keys);
        int16_t code = c.code;
        do_common_command(&code);
        EXPECT_EQ(code, c.after) << c.code;
        EXPECT_FALSE(keys_left()) << c.code;
    }
}

TEST_F(Explore, MemberViewPromptsAndLeaves) {
    party_size = 2;
    press({"x", "Space"});
    view_member(0);
    // An unknown key prints no new prompt.
    EXPECT_EQ(transcript(), "viewmode>\n");
    press({"Esc"});
    view_member(2);  // beyond the party: nothing at all
    EXPECT_EQ(transcript(), "viewmode>\n");
    EXPECT_TRUE(keys_left());
}

TEST_F(Explore, PoolingGoldCapsTheReceiver) {
    party_size = 3;
    party[0].gold = 2000;
    party[1].gold = 3999999000u;
    party[2].gold = 3000;
    press({"p", "Esc"});
    view_member(1);
    EXPECT_EQ(party[1].gold, 4000000000u);
    EXPECT_EQ(party[0].gold, 0u);
    EXPECT_EQ(party[2].gold, 0u);
    EXPECT_EQ(transcript(), std::string("viewmode>") + party[1].name + " now has all of the party's gold.\nviewmode>\n");
}

TEST_F(Explore, MemberViewRefusesWhatCombatForbids) {
    party_size = 2;
    in_combat = 1;
    press({"n", "p", "t", "d", "Esc"});
    view_member(0);
    in_combat = 0;
    EXPECT_EQ(transcript(), "viewmode>No reordering during combat.\nviewmode>No pooling gold during combat.\n"
                            "viewmode>No trading items during combat.\nviewmode>No dropping items during combat.\n"
                            "viewmode>\n");
}

TEST_F(Explore, MemberViewFollowsAMovedMember) {
    party_size = 3;
    const std::string first = party[0].name;
    // Member 1 moves to slot 3; pooling then gives the gold to it there.
    party[0].gold = 10;
    party[1].gold = 20;
    party[2].gold = 30;
    press({"n", "3", "p", "Esc"});
    view_member(0);
    EXPECT_EQ(party[2].name, first);
    EXPECT_EQ(party[2].gold, 60u);
}

}  // namespace
