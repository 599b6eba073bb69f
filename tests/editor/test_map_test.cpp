// Test Map in the machine: the built-in party is healed and rid of its
// conditions before every run, so a party that died in one test starts the
// next alive.
#include <gtest/gtest.h>

#include "editor/file_menu.h"
#include "editor_machine.h"
#include "engine/maps.h"
#include "engine/members.h"

namespace {

using TestMapRun = editor_test::EditorMachine;

TEST_F(TestMapRun, HealsThePartyBeforeEveryRun) {
    for (int run = 0; run < 2; run++) {
        SCOPED_TRACE(run);
        for (int m = 0; m < party_size; m++) {
            party[m].status = STATUS_DEAD | STATUS_POISONED | STATUS_PARALYZED;
            party[m].hp = -3;
            party[m].sp = 0;
        }
        pause(1000);
        keys({"8", "Down", "Enter"});  // TOWN.MAP
        type("11");
        keys({"Enter"});
        type("20");
        keys({"Enter", "Down", "Down", "Enter"});
        // In the guild: out of the door (refused were all dead), then quit
        // the test and leave the file menu.
        pause(3000);
        keys({"e"});
        pause(2000);
        keys({"q", "y"});
        pause(2000);
        keys({"Esc"});
        file_menu();
        EXPECT_FALSE(keys_left());
        ASSERT_EQ(party_size, MAX_PARTY);
        for (int m = 0; m < party_size; m++) {
            EXPECT_EQ(party[m].status, 0) << m;
            EXPECT_EQ(party[m].hp, party[m].max_hp) << m;
            EXPECT_EQ(party[m].sp, party[m].max_sp) << m;
        }
    }
    EXPECT_EQ(editor_test::EditorMachine::transcript().find("Ouch!"), std::string::npos);
}


// The guild's square as typed, y counted from the south edge; the party in
// the guild faces away from the direction picked, and leaving turns it
// round and steps it out that way.
TEST_F(TestMapRun, StandsOnTheGuildSquareFacingAwayFromTheWayOut) {
    struct Place {
        int16_t x, row, facing;
    } in_guild{}, outside{};
    auto at = [](Place* p) { return [p] { *p = {party_x, party_row, party_facing}; }; };
    pause(1000);
    keys({"8", "Down", "Enter"});  // TOWN.MAP
    type("11");
    keys({"Enter"});
    type("20");
    keys({"Enter", "Down", "Down", "Enter"});  // south
    pause(3000);
    then(at(&in_guild));
    keys({"e"});
    pause(2000);
    then(at(&outside));
    keys({"q", "y"});
    pause(2000);
    keys({"Esc"});
    file_menu();
    EXPECT_FALSE(keys_left());
    EXPECT_EQ(in_guild.x, 11);
    EXPECT_EQ(in_guild.row, 21 - 20);
    EXPECT_EQ(in_guild.facing, FACING_NORTH);
    EXPECT_EQ(outside.x, 11);
    EXPECT_EQ(outside.row, 21 - 20 + 1);
    EXPECT_EQ(outside.facing, FACING_SOUTH);
}

}  // namespace
