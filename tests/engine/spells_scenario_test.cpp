// Casting in the running game by the explore command C: the member, the
// code and the target, with every text; a light spell lighting a dark
// dungeon; Scry Sight's map in the dark.
#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"
#include "shot.h"
#include "view_pictures.h"
#include "world_machine.h"

namespace {

using namespace game_test;
using world_test::MapFixture;

const Rgb kBlack = rgbi[0], kWhite15 = rgbi[15];

// From the roster of the built-in characters: Brannoc the Warrior and
// Ysolde the Conjurer (Conjurer level 2, 25 spell points), or Veyra the
// Wizard alone.
const std::string kBrannocAndYsolde = "wait 8s\nkey a\nkey 1\nkey a\nkey 2\nkey e\n";
const std::string kYsolde = "wait 8s\nkey a\nkey 2\nkey e\n";
const std::string kVeyra = "wait 8s\nkey a\nkey 7\nkey e\n";

std::string cast(const char* member, const char* code) {
    return std::string("key c\nkey ") + member + "\ntype " + code + "\nkey Enter\n";
}

// The text of party line n.
std::string party_line(const Shot& shot, int n) { return shot.text(10, (n + 18) * 8, 38); }

TEST(CastingScenario, ByItsCodeInExploration) {
    GameFolder game(VIDEO_EGA);
    game.put("field.map", MapFixture("field", MAP_CITY).bytes());
    game.start_outside("field", 5, 5, FACING_NORTH);
    const HeadlessRun run = game.run(kBrannocAndYsolde + "shot before.png\n" +
                                     "key c\nkey 1\n" +                         // a warrior
                                     cast("2", "zzzz") + "key Esc\n" +          // no such spell
                                     cast("2", "cure") + "key 1\n" +            // Cure on Brannoc
                                     cast("2", "ARFI") + "key 1\n" +            // Arc Fire on him
                                     "shot after.png\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string t = without_guild(run.transcript);
    const std::string expected =
        ">\nPick a party member: Brannoc\nBrannoc is not a spell user!\n"
        ">\nPick a party member: Ysolde\nEnter the 4-letter spell code: zzzz\nSpell not recognized.\n"
        "Enter the 4-letter spell code: \n"
        ">\nPick a party member: Ysolde\nEnter the 4-letter spell code: cure\nYsolde will cast Cure.\n"
        "\nPick a party member: Brannoc\nYsolde casts Cure\nWhite light envelops Brannoc.\n"
        ">\nPick a party member: Ysolde\nEnter the 4-letter spell code: ARFI\nYsolde will cast Arc Fire.\n"
        "\nPick a party member: Brannoc\nYsolde casts Arc Fire\nFlame surrounds Brannoc.\n";
    EXPECT_EQ(t.substr(0, expected.size()), expected);
    // Cure cost 4 and Arc Fire 2 of Ysolde's 25 spell points.
    const std::string before = party_line(Shot(run.shot("before.png")), 1);
    const std::string after = party_line(Shot(run.shot("after.png")), 1);
    EXPECT_EQ(before.substr(0, 6), "Ysolde");
    EXPECT_EQ(before.substr(28), " 25  25 Co");
    EXPECT_EQ(after.substr(28), " 25  19 Co");
    // Arc Fire's flame took its toll of Brannoc's 28 hit points.
    const std::string brannoc = party_line(Shot(run.shot("after.png")), 0);
    EXPECT_EQ(brannoc.substr(0, 7), "Brannoc");
    EXPECT_LT(std::stoi(brannoc.substr(24, 3)), 28) << brannoc;
}

// A dungeon without light is black; Mage Flame lights the view, and the
// wall ahead is drawn.
TEST(CastingScenario, LightInADarkDungeon) {
    GameFolder game(VIDEO_EGA);
    MapFixture m("cellar", MAP_DUNGEON_1, "Cellar");
    m.wall(5, 6, FACING_NORTH, WALL_WALL);
    game.put("cellar.map", m.bytes());
    game.start_outside("cellar", 5, 5, FACING_NORTH);
    const HeadlessRun run =
        game.run(kYsolde + "shot dark.png\n" + cast("1", "mafl") + "shot lit.png\nkey Right\nkey Left\nshot again.png\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(without_guild(run.transcript),
              ">\nPick a party member: Ysolde\nEnter the 4-letter spell code: mafl\nYsolde will cast Mage Flame.\n"
              "Ysolde casts Mage Flame\nA glow surrounds you.\n>");
    const view_pictures::View wall_ahead = view_pictures::expected_view({{true, 1, 5, 6, false, false}});
    const Shot dark(run.shot("dark.png"));
    int lit_pixels = 0;
    for (int y = 15; y <= 102; y++)
        for (int x = 16; x <= 127; x++) lit_pixels += !(dark.at(x, y) == kBlack);
    EXPECT_EQ(lit_pixels, 0);
    EXPECT_EQ(view_pictures::differing_pixels(Shot(run.shot("lit.png")).view(), wall_ahead), 0);
    // The light lasts: turning away and back draws the view again.
    EXPECT_EQ(view_pictures::differing_pixels(Shot(run.shot("again.png")).view(), wall_ahead), 0);
}

// In the dark the map cannot be read; Scry Sight shows the squares round
// the party, those not visited and the secret doors too, until a key.
TEST(CastingScenario, ScrySightShowsTheMapInTheDark) {
    GameFolder game(VIDEO_EGA);
    MapFixture m("vault", MAP_DUNGEON_1);
    m.wall(10, 12, FACING_NORTH, WALL_SECRET_DOOR);  // two squares ahead
    m.wall(8, 10, FACING_WEST, WALL_WALL);           // two squares to the west
    game.put("vault.map", m.bytes());
    game.start_outside("vault", 10, 10, FACING_NORTH);
    const HeadlessRun run = game.run(kVeyra + "key ?\n" + cast("1", "scsi") + "shot map.png\nkey Space\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(without_guild(run.transcript),
              ">The time is  6 a.m.\nIt's too dark to read your map!\n"
              ">\nPick a party member: Veyra\nEnter the 4-letter spell code: scsi\nVeyra will cast Scry Sight.\n"
              "Veyra casts Scry Sight\n\n>");
    const Shot map(run.shot("map.png"));
    auto cell = [&](int dx, int dy, int px, int py) { return map.at(128 + 8 * (dx + 3) + px, 144 + 8 * (dy + 3) + py); };
    EXPECT_EQ(cell(0, 0, 3, 1), kWhite15);   // the party's arrow
    EXPECT_EQ(cell(-2, 0, 0, 4), kWhite15);  // the wall of a square never visited
    // The secret door: a wall broken by its two marks (as a wall it would
    // be white all along).
    for (int px = 0; px < 8; px++) EXPECT_EQ(cell(0, -2, px, 0) == kWhite15, px != 2 && px != 4) << px;
}

}  // namespace
