// The guild's menus in the machine, by clicks on their lines: the options,
// the roster's entries and its "(More)", a party line for the member view;
// and leaving through the common commands' picture again.
#include "engine/guild.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/maps.h"
#include "engine/members.h"
#include "engine/roster.h"
#include "engine/songs.h"
#include "party_fixture.h"
#include "world_machine.h"

namespace {

const std::string kMenu =
    "Thou art in the Guild of Adventurers.\nAdd member\nRemove member\nCreate a member\nSave party\nQuit game\n"
    "Exit the guild\nDisk options\n>";

class GuildMenus : public party_test::Party {
protected:
    uint8_t video() const override { return VIDEO_EGA; }
    void SetUp() override {
        Party::SetUp();
        write_world_pictures();
        std::string chr;
        char name[8];
        for (int i = 1; i <= 12; i++) {
            std::snprintf(name, sizeof name, "C%02d", i);
            MEMBER m = plain_member(name);
            uint8_t b[MEMBER_SIZE];
            encode_member(&m, b);
            chr.append(reinterpret_cast<char*>(b), MEMBER_SIZE);
        }
        put_file("roster.chr", chr);
        put_file("roster.par", "");
        world_test::MapFixture hall("hall", MAP_CITY);
        const std::vector<uint8_t> bytes = hall.bytes();
        put_file("hall.map", std::string(bytes.begin(), bytes.end()));
        party_x = -1;
        go_to_map("hall", 5, 5, FACING_NORTH);
        printed();
    }
};

TEST_F(GuildMenus, RosterEntriesAndMoreByClicks) {
    char name[ROSTER_NAME_SIZE];
    click_line(0);   // the prompt's own line: nothing
    click_line(8);   // the third of nine entries above "(More)"
    EXPECT_TRUE(pick_roster_entry(name));
    EXPECT_STREQ(name, "C03");
    click_line(1);   // "(More)"
    click_line(2);   // the second of the three on the last page
    EXPECT_TRUE(pick_roster_entry(name));
    EXPECT_STREQ(name, "C11");
    EXPECT_EQ(printed().substr(0, 7), "1) C01\n");
    click_line(1);
    click_line(1);   // the last page has no "(More)": its last entry
    EXPECT_TRUE(pick_roster_entry(name));
    EXPECT_STREQ(name, "C12");
    key("Esc");
    EXPECT_FALSE(pick_roster_entry(name));
    EXPECT_EQ(pending(), 0u);
}

TEST_F(GuildMenus, OptionLinesPartyLinesAndLeaving) {
    add("Hero");
    click_line(8);        // the greeting: not an option
    click_line(1);        // "Disk options"
    click_line(1);        // "Exit disk options"
    click_party_line(0);  // the member view of Hero
    key("Space");
    key("Space");
    key("Esc");
    click_line(2);        // "Exit the guild"
    guild_menu();
    EXPECT_EQ(pending(), 0u);
    const std::string t = printed();
    EXPECT_EQ(t.substr(0, kMenu.size() + 13), kMenu + "Disk options\n") << t;
    EXPECT_NE(t.find("Delete a member\nRename a member\nExit disk options\n>" + kMenu), std::string::npos) << t;
    EXPECT_NE(t.find("Current status:\nOK\n\nviewmode>\n" + kMenu + "Exit the guild.\n"), std::string::npos) << t;
    // Out of the door: facing south one square on.
    EXPECT_EQ(party_facing, FACING_SOUTH);
    EXPECT_EQ(party_x, 5);
    EXPECT_EQ(party_row, 21 - 4);
    EXPECT_EQ(guild_location.x, 5);
    EXPECT_EQ(guild_location.y, 5);
}

// Entering the guild stops the song, with its last line and its effect
// taken back.
TEST_F(GuildMenus, EnteringStopsTheSong) {
    add("Hero", CLASS_TORV);
    song_type = 4;  // Vesmira's Melody, the light song
    song_player = 0;
    song_turns_left = 60;
    light_mask = LIGHT_SPELL | LIGHT_SONG;
    key("e");
    guild_menu();
    const std::string said = "Hero finishes playing Vesmira's Melody.\n" + kMenu;
    EXPECT_EQ(printed().substr(0, said.size()), said);
    EXPECT_EQ(song_type, -1);
    EXPECT_EQ(song_player, -1);
    EXPECT_EQ(light_mask & LIGHT_SONG, 0);
}

}  // namespace
