// The party's place on the map: entering maps, stepping with wrap-around and
// walls, the squares' moves, turning, light, Phase Doors, secret doors and
// the automap.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/maps.h"
#include "engine/specials.h"
#include "engine/tables.h"
#include "screen/buffers.h"
#include "screen/render_view.h"
#include "world_machine.h"

namespace {

using world_test::MapFixture;

class Maps : public world_test::WorldMachine {
protected:
    void SetUp() override {
        WorldMachine::SetUp();
        main_screen_shown = 1;
        party_x = -1;
        compass = 0;
        light_mask = 0;
        time_of_day = 1000;  // day: outdoor maps are lit
    }
    // Enters a map written from the fixture.
    void enter(const MapFixture& m, int x, int y, int facing) {
        write_map(m);
        party_x = -1;  // loaded afresh, whatever its name
        go_to_map(m.map.file_name, int16_t(x), int16_t(y), int16_t(facing));
    }
    static int party_y() { return 21 - party_row; }
};

TEST_F(Maps, StepsWrapAtTheEdges) {
    const struct {
        int x, y, facing, to_x, to_y;
    } steps[] = {
        {21, 7, FACING_EAST, 0, 7},  {0, 7, FACING_WEST, 21, 7},   {4, 21, FACING_NORTH, 4, 0},
        {4, 0, FACING_SOUTH, 4, 21}, {10, 10, FACING_NORTH, 10, 11}, {10, 10, FACING_EAST, 11, 10},
    };
    for (const auto& s : steps) {
        enter(MapFixture("open", MAP_CITY), s.x, s.y, s.facing);
        EXPECT_EQ(step_forward(), 1);
        EXPECT_EQ(party_x, s.to_x) << s.x << "," << s.y << " facing " << s.facing;
        EXPECT_EQ(party_y(), s.to_y) << s.x << "," << s.y << " facing " << s.facing;
        EXPECT_EQ(visited[party_row * 22 + party_x], 1);
    }
    EXPECT_EQ(transcript(), "");  // no compass, no walls: nothing said
}

TEST_F(Maps, OnlyAWallStopsAStep) {
    const struct {
        int16_t kind;
        bool moves;
    } kinds[] = {{WALL_CLEAR, true}, {WALL_WALL, false}, {WALL_DOOR, true}, {WALL_SECRET_DOOR, true}};
    std::string said;
    for (const auto& k : kinds) {
        MapFixture m("walls", MAP_CITY);
        m.wall(5, 5, FACING_NORTH, k.kind);
        enter(m, 5, 5, FACING_NORTH);
        EXPECT_EQ(step_forward(), k.moves ? 1 : 0) << k.kind;
        EXPECT_EQ(party_y(), k.moves ? 6 : 5) << k.kind;
        EXPECT_EQ(party_x, 5);
        if (!k.moves) said += "\nOuch!\n>";
    }
    EXPECT_EQ(transcript(), said);
}

TEST_F(Maps, CompassSaysEachStep) {
    enter(MapFixture("open", MAP_CITY), 3, 3, FACING_WEST);
    set_compass(1);
    step_forward();
    face_direction(FACING_SOUTH);
    step_forward();
    EXPECT_EQ(transcript(), "The party advances west.\n>The party advances south.\n>");
}

TEST_F(Maps, StepBackKeepsTheFacingAndMeetsTheForce) {
    MapFixture m("back", MAP_CITY);
    m.wall(8, 8, FACING_SOUTH, WALL_WALL);
    enter(m, 8, 10, FACING_NORTH);
    EXPECT_EQ(step_back(), 1);
    EXPECT_EQ(party_y(), 9);
    EXPECT_EQ(step_back(), 1);
    EXPECT_EQ(party_y(), 8);
    EXPECT_EQ(step_back(), 0);
    EXPECT_EQ(party_y(), 8);
    EXPECT_EQ(party_facing, FACING_NORTH);
    EXPECT_EQ(transcript(), "\nA force tries to push you backwards!\n>");
}

TEST_F(Maps, SquaresThatMoveThePartyOnRunInAChain) {
    // Two squares that push the party forward, then one that stops it.
    MapFixture m("chain", MAP_CITY);
    m.special(5, 6, {world_test::ACTION_MOVE_FORWARD});
    m.special(5, 7, {world_test::ACTION_MOVE_FORWARD});
    m.special(5, 8, {world_test::ACTION_STOP, world_test::ACTION_MOVE_FORWARD});
    enter(m, 5, 5, FACING_NORTH);
    step_forward();
    enter_square();
    EXPECT_EQ(party_y(), 8);
    // A move back.
    MapFixture b("pushback", MAP_CITY);
    b.special(5, 6, {world_test::ACTION_MOVE_BACK});
    enter(b, 5, 5, FACING_NORTH);
    step_forward();
    enter_square();
    EXPECT_EQ(party_y(), 5);
    EXPECT_EQ(party_facing, FACING_NORTH);
}

TEST_F(Maps, ChainThatCannotStepEndsAndTheGameListensAgain) {
    // The square asks for a step into a wall: one "Ouch!", then the chain
    // ends instead of asking again for ever.
    MapFixture m("stuck", MAP_CITY);
    m.wall(5, 5, FACING_NORTH, WALL_WALL);
    m.special(5, 5, {world_test::ACTION_MOVE_FORWARD});
    enter(m, 5, 5, FACING_NORTH);
    enter_square();
    EXPECT_EQ(transcript(), "\nOuch!\n>");
    EXPECT_EQ(party_y(), 5);
    // Behind a wall too.
    MapFixture b("stuckback", MAP_CITY);
    b.wall(5, 5, FACING_SOUTH, WALL_WALL);
    b.special(5, 5, {world_test::ACTION_MOVE_BACK});
    enter(b, 5, 5, FACING_NORTH);
    enter_square();
    EXPECT_EQ(transcript(), "\nOuch!\n>\nA force tries to push you backwards!\n>");
}

TEST_F(Maps, RingOfSquaresEndsAfterOneStepPerSquare) {
    // Every square of row y 3 pushes the party east: round and round.
    MapFixture m("ring", MAP_CITY);
    for (int x = 0; x < 22; x++) m.special(x, 3, {world_test::ACTION_MOVE_FORWARD});
    enter(m, 4, 3, FACING_EAST);
    enter_square();
    // 484 steps, 22 rounds: back where it started.
    EXPECT_EQ(ENTER_CHAIN_LIMIT, 484);
    EXPECT_EQ(party_x, 4);
    EXPECT_EQ(party_y(), 3);
}

TEST_F(Maps, EnteringMapsAndComingBack) {
    MapFixture town("town", MAP_CITY, "Town");
    MapFixture cave("cave", MAP_DUNGEON_2, "Cave");
    write_map(cave);
    enter(town, 2, 2, FACING_EAST);
    step_forward();
    EXPECT_EQ(visited[(21 - 2) * 22 + 3], 1);
    EXPECT_EQ(outdoors, 1);
    // The same map again, by another case and with an extension: nothing
    // is loaded and the visited squares stay.
    current_map.squares[0][0].walls = 0x55;  // a change a reload would undo
    go_to_map("TOWN.xyz", 9, 9, FACING_SOUTH);
    EXPECT_EQ(current_map.squares[0][0].walls, 0x55);
    EXPECT_EQ(visited[(21 - 2) * 22 + 3], 1);
    EXPECT_EQ(party_x, 9);
    EXPECT_EQ(party_y(), 9);
    EXPECT_EQ(party_facing, FACING_SOUTH);
    // Another map: loaded, everything of the old one forgotten.
    go_to_map("cave", 1, 1, FACING_NORTH);
    EXPECT_STREQ(current_map.name, "Cave");
    EXPECT_EQ(outdoors, 0);
    EXPECT_EQ(visited[(21 - 2) * 22 + 3], 0);
    EXPECT_EQ(visited[(21 - 1) * 22 + 1], 1);
    EXPECT_EQ(view_map_type, MAP_DUNGEON_2);
    // Off every map, the same name loads again.
    party_x = -1;
    current_map.squares[0][0].walls = 0x55;
    go_to_map("cave", 1, 1, FACING_NORTH);
    EXPECT_EQ(current_map.squares[0][0].walls, 0);
}

TEST_F(Maps, MapThatCannotBeReadLeavesThePartyWhereItWas) {
    enter(MapFixture("town", MAP_CITY, "Town"), 6, 7, FACING_WEST);
    press({"i", "Enter"});  // "(ignore)" for the missing file, then its message
    go_to_map("nowhere", 1, 1, FACING_NORTH);
    EXPECT_STREQ(current_map.file_name, "town");
    EXPECT_EQ(party_x, 6);
    EXPECT_EQ(party_y(), 7);
    EXPECT_EQ(party_facing, FACING_WEST);
    EXPECT_EQ(transcript(), "[disk] nowhere.map rb\n[message] Unable to open map file!\n");
}

TEST_F(Maps, MapWithShortSpecialsIsEnteredAsItWasRead) {
    enter(MapFixture("town", MAP_CITY, "Town"), 6, 7, FACING_WEST);
    step_forward();
    // A whole head, then half a special record.
    MapFixture cave("cave", MAP_DUNGEON_2, "Cave");
    cave.special(3, 3, {1});
    std::vector<uint8_t> bytes = cave.bytes();
    bytes.resize(bytes.size() - SPECIAL_SIZE / 2);
    put("cave.map", bytes);
    press({"Enter", "Enter"});
    go_to_map("cave", 1, 2, FACING_NORTH);
    EXPECT_STREQ(current_map.name, "Cave");
    EXPECT_EQ(view_map_type, MAP_DUNGEON_2);
    EXPECT_EQ(outdoors, 0);
    EXPECT_EQ(party_x, 1);
    EXPECT_EQ(party_y(), 2);
    EXPECT_EQ(party_facing, FACING_NORTH);
    EXPECT_EQ(visited[(21 - 7) * 22 + 5], 0);  // the town's squares are forgotten
    EXPECT_EQ(visited[(21 - 2) * 22 + 1], 1);
    EXPECT_NE(transcript().find("[message] Error while reading map file\n"), std::string::npos);
}

TEST_F(Maps, PlacesAndFacingsFromDataAreBroughtOntoTheMap) {
    const struct {
        int16_t x, y, facing;
        int want_x, want_y, want_facing;
    } places[] = {{30, -4, 5, 21, 0, 1}, {-3, 40, -1, 0, 21, 3}, {7, 7, 4, 7, 7, 0}};
    for (const auto& p : places) {
        party_x = -1;
        write_map(MapFixture("far", MAP_CITY));
        go_to_map("far", p.x, p.y, p.facing);
        EXPECT_EQ(party_x, p.want_x) << p.x;
        EXPECT_EQ(party_y(), p.want_y) << p.y;
        EXPECT_EQ(party_facing, p.want_facing) << p.facing;
    }
}

TEST_F(Maps, SaveLocationAndSpecialsBySquare) {
    enter(MapFixture("town", MAP_CITY), 3, 17, FACING_SOUTH);
    global_flags = 0x8421;
    LOCATION loc{};
    save_location(&loc);
    EXPECT_STREQ(loc.map, "town");
    EXPECT_EQ(loc.x, 3);
    EXPECT_EQ(loc.y, 17);
    EXPECT_EQ(loc.facing, FACING_SOUTH);
    EXPECT_EQ(loc.global_flags, 0x8421);
    set_special_at(4, -1, -1);
    EXPECT_EQ(current_map.squares[21 - 17][3].special, 4);
    set_special_at(2, 10, 0);
    EXPECT_EQ(current_map.squares[21][10].special, 2);
    // Squares off the map are left alone (and nothing else is touched).
    const MAP before = current_map;
    set_special_at(1, 22, 0);
    set_special_at(1, 0, 22);
    set_special_at(1, -1, 5);
    EXPECT_EQ(std::memcmp(&before, &current_map, sizeof current_map), 0);
}

TEST_F(Maps, TurningAndSpinning) {
    enter(MapFixture("town", MAP_CITY), 3, 3, FACING_NORTH);
    turn_around();
    EXPECT_EQ(get_facing(), FACING_SOUTH);
    face_direction(FACING_WEST);
    EXPECT_EQ(get_facing(), FACING_WEST);
    face_direction(6);
    EXPECT_EQ(get_facing(), FACING_SOUTH);
    bool seen[4] = {};
    for (int i = 0; i < 200; i++) {
        spin_party();
        ASSERT_GE(party_facing, 0);
        ASSERT_LE(party_facing, 3);
        seen[party_facing] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

TEST_F(Maps, LightAndDaylight) {
    const struct {
        int16_t type;
        uint16_t t;
        bool daylight;
    } times[] = {{MAP_CITY, 0, true},      {MAP_CITY, 7199, true},     {MAP_CITY, 7200, false},
                 {MAP_WILDERNESS, 100, true}, {MAP_DUNGEON_1, 100, false}, {MAP_DUNGEON_2, 9000, false}};
    for (const auto& t : times) {
        party_x = -1;
        write_map(MapFixture("lit", t.type));
        time_of_day = t.t;
        go_to_map("lit", 1, 1, 0);
        EXPECT_EQ(is_daylight_outdoors(), t.daylight) << t.type << " at " << t.t;
    }
    light_mask = 0;
    add_light(LIGHT_SPELL);
    add_light(LIGHT_SONG);
    EXPECT_EQ(light_mask, LIGHT_SPELL | LIGHT_SONG);
    remove_light(LIGHT_SPELL);
    EXPECT_EQ(light_mask, LIGHT_SONG);
    remove_light(LIGHT_SONG | 1);
    EXPECT_EQ(light_mask, 0);
}

TEST_F(Maps, PhaseDoorOpensTheFirstFaceAheadAndPutsItBack) {
    // Facing north from (5, 5), whose own north side is clear: the north
    // sides of the next squares; range 2 reaches (5, 7).
    const struct {
        int wall_y;
        int16_t kind;
        int range;
        bool opened;
    } cases[] = {{6, WALL_WALL, 2, true},  {7, WALL_DOOR, 2, true},  {8, WALL_WALL, 2, false},
                 {5, WALL_SECRET_DOOR, 0, true}, {6, WALL_WALL, 0, false}};
    for (const auto& c : cases) {
        MapFixture m("phase", MAP_CITY);
        m.wall(5, c.wall_y, FACING_NORTH, c.kind, true);
        enter(m, 5, 5, FACING_NORTH);
        const int16_t code = open_wall_ahead(int16_t(c.range));
        SQUARE& sq = current_map.squares[21 - c.wall_y][5];
        if (!c.opened) {
            EXPECT_EQ(code, -1) << c.wall_y << " range " << c.range;
            EXPECT_EQ(wall_kind(sq.walls, FACING_NORTH), c.kind);
            continue;
        }
        EXPECT_EQ(code, ((21 - c.wall_y) * 22 + 5) | (FACING_NORTH << 9) | (c.kind << 11)) << c.wall_y;
        EXPECT_EQ(wall_kind(sq.walls, FACING_NORTH), WALL_CLEAR);
        // Only that face: the square beyond keeps its south face.
        EXPECT_EQ(wall_kind(current_map.squares[21 - c.wall_y - 1][5].walls, FACING_SOUTH), c.kind);
        restore_wall(code);
        EXPECT_EQ(wall_kind(sq.walls, FACING_NORTH), c.kind);
    }
    // Squares off the map are not reached: from the top row nothing opens.
    MapFixture edge("edge", MAP_CITY);
    edge.wall(5, 0, FACING_NORTH, WALL_WALL);
    enter(edge, 5, 21, FACING_NORTH);
    EXPECT_EQ(open_wall_ahead(5), -1);
    // A code that names no square does nothing.
    const MAP before = current_map;
    restore_wall(0x1FF);
    restore_wall(-1);
    EXPECT_EQ(std::memcmp(&before, &current_map, sizeof current_map), 0);
}

TEST_F(Maps, SecretDoorsCountedOnceWithinRange) {
    const struct {
        std::vector<std::array<int, 3>> doors;  // column, y, side; both faces set
        int range;
        const char* said;
    } cases[] = {
        {{}, 1, "There are no secret doors within 10 feet.\n"},
        {{{{10, 10, FACING_NORTH}}}, 1, "There is only 1 secret door within 10 feet.\n"},
        {{{{10, 10, FACING_NORTH}}, {{9, 9, FACING_WEST}}, {{11, 11, FACING_EAST}}},
         2,
         "There are 3 secret doors within 20 feet.\n"},
        // Edges on the window's outline count from inside only.
        {{{{10, 12, FACING_NORTH}}, {{10, 8, FACING_SOUTH}}, {{8, 10, FACING_WEST}}, {{12, 10, FACING_EAST}}},
         2,
         "There are 4 secret doors within 20 feet.\n"},
        {{{{10, 13, FACING_NORTH}}}, 2, "There are no secret doors within 20 feet.\n"},
    };
    for (const auto& c : cases) {
        MapFixture m("secret", MAP_CITY);
        for (const auto& d : c.doors) m.wall(d[0], d[1], d[2], WALL_SECRET_DOOR, true);
        enter(m, 10, 10, FACING_NORTH);
        const size_t before = transcript().size();
        detect_secret_doors(int16_t(c.range));
        EXPECT_EQ(transcript().substr(before), c.said);
    }
}

// The automap's cells are looked at in the running game's screenshots,
// since the party lines come back over them once a key is pressed.
class Automap : public Maps {};

TEST_F(Automap, WaitsForAKeyThenDrawsThePartyLinesAgain) {
    enter(MapFixture("map", MAP_CITY), 10, 10, FACING_NORTH);
    std::memset(pc::far_ptr(0xA000, 0), 0x77, 64000);
    press({"Space", "a"});
    show_map(0);
    EXPECT_TRUE(keys_left());  // only the first key was taken
    // The party line under the map's middle cell is drawn again.
    EXPECT_EQ(pc::far_ptr(0xA000, 0)[170 * 320 + 155], 229);
    EXPECT_EQ(transcript(), "");
}

TEST_F(Automap, TooDarkToRead) {
    MapFixture m("dark", MAP_DUNGEON_1);
    enter(m, 3, 3, FACING_NORTH);
    show_map(0);
    EXPECT_EQ(transcript(), "It's too dark to read your map!\n");
    // Scry Sight shows it all the same.
    press({"Space"});
    show_map(1);
    EXPECT_FALSE(keys_left());
    EXPECT_EQ(transcript(), "It's too dark to read your map!\n");
}

TEST_F(Automap, MapCellPieces) {
    uint8_t plain[32], cell[32];
    draw_map_cell(plain, 0, -1, 0);
    auto pixel = [](const uint8_t* c, int x, int y) {
        const uint8_t b = c[y * 4 + x / 2];
        return (x & 1) ? (b & 15) : (b >> 4);
    };
    // Each side's piece changes that side's edge and leaves the far side.
    const struct {
        int side, edge_x, edge_y, far_x, far_y;
    } sides[] = {{0, 3, 0, 3, 7}, {1, 7, 3, 0, 3}, {2, 3, 7, 3, 0}, {3, 0, 3, 7, 3}};
    for (const auto& s : sides) {
        for (int16_t kind = 1; kind <= 3; kind++) {
            for (int16_t secret = 0; secret <= 1; secret++) {
                draw_map_cell(cell, with_wall_kind(0, int16_t(s.side), kind), -1, secret);
                EXPECT_NE(pixel(cell, s.edge_x, s.edge_y), pixel(plain, s.edge_x, s.edge_y)) << s.side << " " << kind;
                EXPECT_EQ(pixel(cell, s.far_x, s.far_y), pixel(plain, s.far_x, s.far_y)) << s.side << " " << kind;
            }
        }
        // A secret door shown as such differs from a wall; hidden it is one.
        uint8_t wall[32], hidden[32], shown[32];
        draw_map_cell(wall, with_wall_kind(0, int16_t(s.side), WALL_WALL), -1, 1);
        draw_map_cell(hidden, with_wall_kind(0, int16_t(s.side), WALL_SECRET_DOOR), -1, 0);
        draw_map_cell(shown, with_wall_kind(0, int16_t(s.side), WALL_SECRET_DOOR), -1, 1);
        EXPECT_EQ(std::memcmp(wall, hidden, 32), 0) << s.side;
        EXPECT_NE(std::memcmp(wall, shown, 32), 0) << s.side;
    }
    draw_map_cell(cell, 0, 3, 0);
    EXPECT_NE(std::memcmp(cell, plain, 32), 0);  // the special mark
}

}  // namespace
