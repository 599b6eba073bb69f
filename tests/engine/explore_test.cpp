// The explore loop's commands and prompts, the common commands and the
// member view, run in the machine with the keys waiting beforehand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/clock.h"
#include "engine/combat.h"
#include "engine/explore.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "screen/events.h"
#include "screen/text.h"
#include "screen/video.h"
#include "world_machine.h"

namespace {

using world_test::MapFixture;

const std::string kQuit = "Your game will not be saved. Do you want to quit?\n   Yes, or\n   No\n";
// The key that the fade of the view's picture takes as the guild shows its
// own (a waiting key ends a fade), then the one that leaves the guild.
const std::initializer_list<const char*> kGuild = {"Tab", "e"};

class Explore : public world_test::WorldMachine {
protected:
    void SetUp() override {
        WorldMachine::SetUp();
        main_screen_shown = 1;
        compass = 0;
        light_mask = 0;
        text_scroll_speed = 0;
        time_of_day = 1000;
        // The built-in party, with empty rosters beside it.
        for (int i = 0; i < MAX_PARTY; i++) party[i] = builtin_party[i];
        party_size = MAX_PARTY;
        put("roster.chr", {});
        put("roster.par", {});
        MapFixture m("town", MAP_CITY);
        m.wall(5, 6, FACING_NORTH, WALL_WALL);
        write_map(m);
        enter_guild_square();
        dark_pictures();
    }
    // Picture colours that are already black take one step to fade out, so
    // that the fade before the next picture takes just one waiting key.
    static void dark_pictures() { std::memset(current_palette.vga_dac + 128 * 3, 0, 64 * 3); }
    // The guild's square: leaving it turns the party round and steps it
    // out to (5, 5), facing north.
    static void enter_guild_square() {
        party_x = -1;
        go_to_map("town", 5, 4, FACING_SOUTH);
    }
    // Runs the loop over these keys, after the one that leaves the guild;
    // the last ones quit.
    void run(std::initializer_list<const char*> keys) {
        press(kGuild);
        press(keys);
        press({"q", "y"});
        explore();
        EXPECT_FALSE(keys_left());
    }
    // What was shown after the guild let the party out.
    std::string shown() const { return shown_after(0); }
    std::string shown_after(size_t at) const {
        const std::string text = transcript().substr(at);
        const std::string exit = "Exit the guild.\n";
        const size_t end = text.find(exit);
        return end == std::string::npos ? text : text.substr(end + exit.size());
    }
};

// The text of a member view without the character sheet's pages.
std::string without_sheets(std::string text) {
    for (size_t from; (from = text.find("Name: ")) != std::string::npos;) {
        const size_t status = text.find("Current status:\n", from);
        if (status == std::string::npos) break;
        const size_t end = text.find("\n\n", status);
        text.erase(from, end == std::string::npos ? std::string::npos : end + 2 - from);
    }
    return text;
}
// The keys that turn the two pages of the sheet that wait, after the one
// that the fade of the old picture takes (waiting keys end a fade).
const std::initializer_list<const char*> kSheet = {"Tab", "Space", "m"};

TEST_F(Explore, TurnsWithoutTheCompassSayNothing) {
    run({"Right", "Right", "Left", "Down"});
    EXPECT_EQ(shown(), ">" + kQuit);
    EXPECT_EQ(party_facing, FACING_WEST);
    // Leaving takes the party off the map.
    EXPECT_EQ(party_x, -1);
}

TEST_F(Explore, TurnsWithTheCompassSayTheFacingAndPrompt) {
    compass = 1;
    run({"Right", "Down", "Left"});
    // Stepping out of the guild says so too.
    EXPECT_EQ(shown(), "The party advances north.\n>>The party is now facing east.\n>The party is now facing west.\n>"
                            "The party is now facing south.\n>" +
                                kQuit);
}

TEST_F(Explore, BumpingIntoAWall) {
    run({"Up", "Up"});
    EXPECT_EQ(shown(), ">\nOuch!\n>" + kQuit);
}

TEST_F(Explore, ScrollSpeedStaysWithinItsRange) {
    const struct {
        uint8_t from;
        const char* key;
        uint8_t to;
    } keys[] = {{0, "+", 1}, {2, "=", 3}, {3, "+", 3}, {3, "-", 2}, {1, "_", 0}, {0, "-", 0}};
    for (const auto& k : keys) {
        text_scroll_speed = k.from;
        dark_pictures();
        press(kGuild);
        press({k.key});
        press({"q", "y"});
        const size_t before = transcript().size();
        explore();
        EXPECT_EQ(text_scroll_speed, k.to) << k.from << " " << k.key;
        // A new line, then the prompt.
        EXPECT_EQ(shown_after(before), ">\n>" + kQuit);
        enter_guild_square();
    }
}

TEST_F(Explore, QuitAnsweredNoCostsOneStep) {
    const uint16_t start = 0;  // the party leaves the guild at 6 a.m.
    press(kGuild);
    press({"Q", "n"});
    press({"q", "y"});
    explore();
    EXPECT_EQ(time_of_day, start + 1);
    EXPECT_EQ(shown(), ">" + kQuit + ">" + kQuit);
}

TEST_F(Explore, EveryCommandIsOneStepAndKeysItDoesNotKnowOnlyWait) {
    const uint16_t start = 0;  // the party leaves the guild at 6 a.m.
    run({"Right", "Up", "z", "F2", "Tab", "Left"});
    // Right, Up and Left; the unknown keys and the quit take none.
    EXPECT_EQ(time_of_day, start + 3);
    EXPECT_EQ(shown(), ">" + kQuit);
}

TEST_F(Explore, TheLoopBeginsInTheGuild) {
    run({});
    EXPECT_EQ(transcript().rfind("Thou art in the Guild of Adventurers.\n", 0), 0u) << transcript();
    EXPECT_EQ(shown(), ">" + kQuit);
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
        {int16_t(EVENT_KEY + '1'), {"Tab", "Space", "m", "Esc"}, CODE_VIEW_TAKEN},
        {int16_t(EVENT_KEY + '5'), {}, CODE_VIEW_TAKEN},  // no member 5: nothing shown
        {int16_t(CLICK_PARTY_LINE + 1), {"Tab", "m", "Space", "Space"}, CODE_VIEW_TAKEN},
        {int16_t(EVENT_KEY + '?'), {"Space"}, int16_t(EVENT_KEY + '?')},
        {int16_t(EVENT_KEY + 'v'), {}, int16_t(EVENT_KEY + 'v')},
        {EVENT_HOME, {"a", "Home"}, EVENT_HOME},
    };
    for (const Case& c : cases) {
        dark_pictures();
        press(c.keys);
        int16_t code = c.code;
        do_common_command(&code);
        EXPECT_EQ(code, c.after) << c.code;
        EXPECT_FALSE(keys_left()) << c.code;
    }
}

TEST_F(Explore, MemberViewPromptsAndLeaves) {
    party_size = 2;
    press(kSheet);
    press({"x", "Space"});
    view_member(0);
    // An unknown key prints no new prompt.
    EXPECT_EQ(without_sheets(transcript()), "viewmode>\n");
    press({"Esc"});
    view_member(2);  // beyond the party: nothing at all
    EXPECT_EQ(without_sheets(transcript()), "viewmode>\n");
    EXPECT_TRUE(keys_left());
}

TEST_F(Explore, PoolingGoldCapsTheReceiver) {
    party_size = 3;
    party[0].gold = 2000;
    party[1].gold = 3999999000u;
    party[2].gold = 3000;
    press(kSheet);
    press({"p", "Esc"});
    view_member(1);
    EXPECT_EQ(party[1].gold, 4000000000u);
    EXPECT_EQ(party[0].gold, 0u);
    EXPECT_EQ(party[2].gold, 0u);
    EXPECT_EQ(without_sheets(transcript()), std::string("viewmode>") + party[1].name + " now has all of the party's gold.\nviewmode>\n");
}

TEST_F(Explore, MemberViewRefusesWhatCombatForbids) {
    party_size = 2;
    in_combat = 1;
    press(kSheet);
    press({"n", "p", "t", "d", "Esc"});
    view_member(0);
    in_combat = 0;
    EXPECT_EQ(without_sheets(transcript()), "viewmode>No reordering during combat.\nviewmode>No pooling gold during combat.\n"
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
    press(kSheet);
    press({"n", "3", "p", "Esc"});
    view_member(0);
    EXPECT_EQ(party[2].name, first);
    EXPECT_EQ(party[2].gold, 60u);
}

}  // namespace
