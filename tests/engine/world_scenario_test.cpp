// The world in the running game: the view after turns and steps, a dark
// dungeon, the automap, day and night colours, an animated picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "shot.h"
#include "pc/png.h"
#include "view_pictures.h"
#include "world_machine.h"

namespace {

using namespace game_test;
using view_pictures::Piece;
using world_test::MapFixture;

const Rgb kBlack = rgbi[0], kBlue = rgbi[1], kWhite15 = rgbi[15];

struct Wall {
    int column, y, side;
    int16_t kind;
};
struct Look {
    const char* keys;  // before the shot
    std::vector<Piece> pieces;
};
struct Walk {
    const char* name;
    std::vector<Wall> walls;
    int x, y, facing;
    std::vector<Look> looks;
    const char* transcript;
};

// The party sees what the walls of the squares around it make of the
// wall pictures, turning and stepping; a wall stops it with "Ouch!".
TEST(WorldView, WallsFromEachFacingAndDepth) {
    const Walk walks[] = {
        {"turning round on one square",
         {{5, 6, FACING_NORTH, WALL_WALL}, {5, 5, FACING_EAST, WALL_DOOR}, {5, 3, FACING_SOUTH, WALL_SECRET_DOOR}},
         5,
         5,
         FACING_NORTH,
         {{"", {{false, 0, 5, 5, true, true}, {true, 1, 5, 6, false, false}}},
          {"key Right\n", {{true, 0, 5, 5, true, false}}},
          {"key Right\n", {{false, 0, 5, 5, true, false}, {true, 2, 5, 3, false, false}}},
          {"key Right\n", {}},
          // North again and one step: the same wall, now close, keeps its look.
          {"key Right\nkey Up\n", {{true, 0, 5, 6, false, false}}},
          {"key Up\n", {{true, 0, 5, 6, false, false}}}},
         ">\nOuch!\n>"},
        {"across the west edge",
         {{21, 7, FACING_WEST, WALL_WALL}, {21, 7, FACING_NORTH, WALL_WALL}},
         0,
         7,
         FACING_WEST,
         {{"", {{false, 1, 21, 7, false, true}, {true, 1, 21, 7, false, false}}},
          {"key Up\n", {{false, 0, 21, 7, false, true}, {true, 0, 21, 7, false, false}}}},
         ">"},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        GameFolder game(VIDEO_EGA);
        MapFixture m("walls", MAP_CITY);
        for (const Wall& wall : w.walls) m.wall(wall.column, wall.y, wall.side, wall.kind);
        game.put("walls.map", m.bytes());
        game.start_outside("walls", int16_t(w.x), int16_t(w.y), int16_t(w.facing));
        std::string script = "wait 8s\n" + kLeaveGuild;
        for (size_t i = 0; i < w.looks.size(); i++)
            script += std::string(w.looks[i].keys) + "shot " + std::to_string(i) + ".png\n";
        const HeadlessRun run = game.run(script + "end\n");
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(without_guild(run.transcript), w.transcript);
        for (size_t i = 0; i < w.looks.size(); i++) {
            const Shot shot(run.shot(std::to_string(i) + ".png"));
            EXPECT_EQ(view_pictures::differing_pixels(shot.view(), view_pictures::expected_view(w.looks[i].pieces)), 0)
                << "look " << i;
        }
    }
}

// Without light a dungeon is black, with the map's name under the view:
// at most 14 characters, centred on x 72.
TEST(WorldView, DarkDungeonShowsItsName) {
    const struct {
        const char* title;
        int first_x, last_x;
    } names[] = {{"Deep Cellars", 24, 119}, {"A Very Long Map Name", 16, 127}, {"Pit", 64, 87}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.title);
        GameFolder game(VIDEO_EGA);
        MapFixture m("dark", MAP_DUNGEON_1, n.title);
        m.wall(5, 6, FACING_NORTH, WALL_WALL);
        game.put("dark.map", m.bytes());
        game.start_outside("dark", 5, 5, FACING_NORTH);
        const HeadlessRun run = game.run("wait 8s\n" + kLeaveGuild + "shot a.png\nend\n");
        EXPECT_EQ(run.status, 3) << run.err;
        const Shot shot(run.shot("a.png"));
        int not_black = 0;
        for (int y = 15; y <= 102; y++)
            for (int x = 16; x <= 127; x++) not_black += !(shot.at(x, y) == kBlack);
        EXPECT_EQ(not_black, 0);
        // The glyphs lie in their cells, white on the blue strip.
        int white_inside = 0, white_outside = 0, other = 0;
        for (int y = 103; y <= 115; y++)
            for (int x = 16; x <= 127; x++) {
                const Rgb c = shot.at(x, y);
                if (c == kWhite15)
                    (x >= n.first_x && x <= n.last_x && y >= 105 && y <= 112 ? white_inside : white_outside)++;
                else if (!(c == kBlue))
                    other++;
            }
        EXPECT_GT(white_inside, 0);
        EXPECT_EQ(white_outside, 0);
        EXPECT_EQ(other, 0);
        // The first and last character cells each hold some of the text.
        for (int cell_x : {n.first_x, n.last_x - 7}) {
            int white = 0;
            for (int y = 105; y <= 112; y++)
                for (int x = cell_x; x < cell_x + 8; x++) white += shot.at(x, y) == kWhite15;
            EXPECT_GT(white, 0) << cell_x;
        }
    }
}

// "?" tells the time and shows the squares round the party that it has
// visited, with its arrow, over the party lines until a key is pressed.
// (The window colour of the floor is the base palette's business; walls and
// the arrow are colour 15, white.)
TEST(WorldView, AutomapOfTheVisitedSquares) {
    GameFolder game(VIDEO_EGA);
    MapFixture m("town", MAP_CITY);
    // West walls on the party's way and on squares it does not reach.
    const std::pair<int, int> walled[] = {{10, 10}, {10, 11}, {10, 12}, {11, 12}, {10, 13}, {7, 15}, {13, 9}};
    for (const auto& w : walled) m.wall(w.first, w.second, FACING_WEST, WALL_WALL);
    m.wall(10, 12, FACING_EAST, WALL_WALL);
    game.put("town.map", m.bytes());
    game.start_outside("town", 10, 10, FACING_NORTH);
    const HeadlessRun run = game.run("wait 8s\n" + kLeaveGuild +
                                     "key Up\nkey Up\nkey ?\nshot map.png\nkey Space\nshot after.png\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(without_guild(run.transcript), ">The time is  6 a.m.\n>");
    const Shot map(run.shot("map.png"));
    // The cell of the square dx, dy from the party, pixel (px, py).
    auto cell = [&](int dx, int dy, int px, int py) { return map.at(128 + 8 * (dx + 3) + px, 144 + 8 * (dy + 3) + py); };
    // Party at (10, 12): the north arrow's shaft and head, its walls.
    EXPECT_EQ(cell(0, 0, 3, 1), kWhite15);
    EXPECT_EQ(cell(0, 0, 3, 5), kWhite15);
    EXPECT_EQ(cell(0, 0, 7, 6), kWhite15);
    EXPECT_EQ(cell(0, 0, 0, 6), kWhite15);
    EXPECT_NE(cell(0, 0, 1, 6), kWhite15);
    // The two squares it came from, with their west walls only.
    for (int dy : {1, 2}) {
        EXPECT_EQ(cell(0, dy, 0, 4), kWhite15) << dy;
        EXPECT_NE(cell(0, dy, 7, 4), kWhite15) << dy;
        EXPECT_NE(cell(0, dy, 3, 1), kWhite15) << dy;  // no arrow
    }
    // Squares not visited are blank, walls or not. (The party came out of
    // the guild at (10, 9), three squares south.)
    for (const auto& d : {std::pair{1, 0}, std::pair{0, -1}, std::pair{-3, -3}, std::pair{3, 3}, std::pair{-1, 3}})
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++)
                ASSERT_EQ(cell(d.first, d.second, x, y), kBlack) << d.first << "," << d.second << ": " << x << "," << y;
    // After the key the party lines are back where the map was.
    const Shot after(run.shot("after.png"));
    EXPECT_NE(after.at(128 + 24 + 3, 144 + 24 + 1), kWhite15);
    EXPECT_NE(after.at(128 + 24, 144 + 24 + 6), kWhite15);
}

// Outdoors on VGA the landscape colours run from night to day at dawn;
// EGA keeps its colours. Colour 65 is the view background's value 1 at the
// view's top-left pixel.
TEST(WorldView, DawnOutdoorsOnVgaOnly) {
    const struct {
        uint8_t video;
        Rgb at_start, after_dawn;
    } cases[] = {
        // Night (50, 44, 35) % and day (100, 89, 70) % as DAC values
        // (31, 28, 22) and (63, 56, 44), then as 8-bit colours.
        {VIDEO_VGA, {125, 113, 89}, {255, 227, 178}},
        {VIDEO_EGA, kBlue, kBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.video));
        GameFolder game(c.video);
        game.put("open.map", MapFixture("open", MAP_CITY).bytes());
        game.start_outside("open", 5, 5, FACING_NORTH);
        // One idle step in every 7 seconds: past step 300 after 2200 s.
        const HeadlessRun run = game.run("wait 8s\n" + kLeaveGuild + "shot night.png\nwait 2200s\nshot day.png\nend\n");
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(Shot(run.shot("night.png")).at(16, 15), c.at_start);
        EXPECT_EQ(Shot(run.shot("day.png")).at(16, 15), c.after_dawn);
    }
}

// A square's picture: frame 1 at once, then frames 2 and 1 for five
// ticks of a tenth of a second each, as its script says.
TEST(WorldView, AnimatedPictureFollowsItsScript) {
    GameFolder game(VIDEO_EGA);
    fs::create_directories(game.dir() / "pics");
    game.put("pics/orc.pac", kit::lzss_encode(view_pictures::picture_palette()));
    game.put("pics/orc.pic", kit::lzss_encode(view_pictures::frame_records()));
    const std::string script_text = "#1d5#2d5\n";
    game.put("pics/orc.scr", Bytes(script_text.begin(), script_text.end()));
    MapFixture m("pic", MAP_CITY);
    m.special(5, 6, {27});
    m.specials.back().lines[0].then_values[0] = 0;  // picture 0, pics\orc
    game.put("pic.map", m.bytes());
    game.start_outside("pic", 5, 5, FACING_NORTH);
    const HeadlessRun run = game.run(
        "wait 8s\n" + kLeaveGuild +
        "key Up\nwait 250ms\nshot a.png\nwait 500ms\nshot b.png\nwait 500ms\nshot c.png\n"
        "wait 500ms\nshot d.png\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(without_guild(run.transcript), ">");
    // Frame f shows colour f + 1 at the picture's first pixel and 2 (f + 1)
    // at its last.
    const int frames[] = {1, 2, 1, 2};
    const char* shots[] = {"a.png", "b.png", "c.png", "d.png"};
    for (int i = 0; i < 4; i++) {
        const Shot shot(run.shot(shots[i]));
        EXPECT_EQ(shot.colour(16, 15), frames[i] + 1) << shots[i];
        EXPECT_EQ(shot.colour(127, 102), 2 * (frames[i] + 1)) << shots[i];
    }
}

}  // namespace
