// The map editor in the running velk: the blank map, the header form and
// the map file it writes, the drawing screen's walls with their wrapped
// twins, the wall kinds of a Wilderness map, the pointer driving the
// cursor, specials on squares, and a save that fails keeping the work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "engine/tables.h"

namespace {

using namespace editor_test;

// From the menu into the map list.
Script& maps(Script& s) { return s.key("Down").key("Down").key("Down").key("Down").key("Enter"); }
// "(create new)" in the list: blank.map made and its header form up.
Script& new_map(Script& s) { return maps(s).key("c").settle(); }
// F1 on the header form saves; then the list, and Esc back to the menu.
Script& save_and_leave(Script& s) { return s.key("F1").settle().key("Esc").settle(); }

// The walls byte of a blank map's square.
uint8_t blank_walls(int row, int x) {
    uint8_t w = row == 0 ? 0x01 : row == 21 ? 0x10 : 0;
    if (x == 0) w |= 0x40;
    if (x == 21) w |= 0x04;
    return w;
}

// The squares whose walls differ from the blank map's, as (row, x, walls).
struct Walls {
    int row, x;
    int walls;
    bool operator==(const Walls& o) const { return row == o.row && x == o.x && walls == o.walls; }
};
std::ostream& operator<<(std::ostream& os, const Walls& w) {
    return os << "(" << w.row << "," << w.x << ": 0x" << std::hex << w.walls << std::dec << ")";
}
std::vector<Walls> changed_walls(const MAP& m) {
    std::vector<Walls> out;
    for (int row = 0; row < MAP_SIZE; row++)
        for (int x = 0; x < MAP_SIZE; x++)
            if (m.squares[row][x].walls != blank_walls(row, x)) out.push_back({row, x, m.squares[row][x].walls});
    return out;
}

// The drawing screen's fields.
std::string north_field(const Shot& s) { return s.text_at(8, 176, 11); }
std::string east_field(const Shot& s) { return s.text_at(8, 168, 11); }
std::string special_field(const Shot& s) { return s.text_at(8, 128, 14); }
std::string wall_kind_field(const Shot& s) { return s.text_at(8, 160, 11); }

TEST(MapEditor, TheBlankMapHasWallsOnItsOuterSidesOnly) {
    // With no map file at all the blank map is made at once; with maps
    // there, "(create new)" makes it.
    for (const bool no_maps : {true, false}) {
        SCOPED_TRACE(no_maps);
        Workspace ws;
        if (no_maps) ws.remove("town.map"), ws.remove("cistern.map");
        Script s;
        maps(s.menu());
        if (no_maps)
            s.key("Enter").settle();
        else
            s.key("c").settle();
        s.shot("header.png").key("Esc").settle().key("Esc").settle();
        const HeadlessRun run = ws.run(s.end().str());
        ASSERT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(run.transcript, no_maps ? "[message] No map files. Making `blank.map'.\n" : "");

        const Bytes file = ws.get("blank.map");
        ASSERT_EQ(map_specials(file), 5);
        ASSERT_EQ(file.size(), size_t(MAP_HEAD_SIZE + 5 * SPECIAL_SIZE));
        const MAP m = map_head(file);
        EXPECT_STREQ(m.name, "Blank Dungeon");
        EXPECT_STREQ(m.file_name, "blank");
        EXPECT_EQ(m.map_type, MAP_DUNGEON_1);
        EXPECT_EQ(m.level, 1);
        EXPECT_EQ(m.difficulty, 1);
        EXPECT_EQ(m.encounter_chance, 1);
        EXPECT_EQ(m.squares[0][0].walls, 0x41);
        EXPECT_EQ(m.squares[0][21].walls, 0x05);
        EXPECT_EQ(m.squares[21][0].walls, 0x50);
        EXPECT_EQ(m.squares[21][21].walls, 0x14);
        EXPECT_EQ(changed_walls(m), std::vector<Walls>{});
        for (int row = 0; row < MAP_SIZE; row++)
            for (int x = 0; x < MAP_SIZE; x++) EXPECT_EQ(m.squares[row][x].special, -1) << row << "," << x;
        // The file takes the first five specials of the table as they stand:
        // the built-in ones, no map having been loaded before.
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(special_bytes(map_special(file, i)), special_bytes(builtin_specials[i])) << i;

        const Shot header(run.shot("header.png"));
        EXPECT_EQ(header.text_at(16, 16, 36), form_row("Name", "Blank Dungeon"));
        EXPECT_EQ(header.text_at(16, 24, 36), form_row("Type of dungeon", "Dungeon 1"));
        EXPECT_EQ(header.text_at(16, 32, 36), form_row("Level", "1"));
        EXPECT_EQ(header.text_at(16, 40, 36), form_row("Chance of wandering monster", "1%"));
        EXPECT_EQ(header.text_at(16, 48, 36), form_row("Wandering monster difficulty", "1"));
        EXPECT_EQ(header.text_at(16, 56, 36), form_row("File name", "blank"));
        EXPECT_EQ(header.text_at(16, 168, 10), "<draw map>");
        EXPECT_EQ(header.text_at(136, 168, 14), "<edit special>");
    }
}

// A wall set on the drawing screen sets both of its faces; across the map's
// edge the other face is on the opposite edge.
TEST(MapEditor, WallsSetBothFacesAndWrapAtTheEdges) {
    const struct {
        const char* name;
        std::vector<std::string> keys;  // from the cursor at (0, 0) facing north, kind clear
        std::vector<Walls> changed;
        std::string east, north;        // the fields after the keys
    } cases[] = {
        {"a door north on row 0 and the south of row 21",
         {"KP6", "KP6", "KP6", "Space", "Space", "Enter"},
         {{0, 3, 0x02}, {21, 3, 0x20}},
         "east      3",
         "north    21"},
        {"a door east in column 21 and the west of column 0",
         {"KP4", "KP2", "KP2", "KP2", "KP2", "KP2", "Right", "Space", "Space", "Enter"},
         {{5, 0, 0x80}, {5, 21, 0x08}},
         "east     21",
         "north    16"},
        {"clear facing west removes both faces",
         {"KP2", "KP2", "KP2", "KP2", "Left", "Enter"},
         {{4, 0, 0x00}, {4, 21, 0x00}},
         "east      0",
         "north    17"},
        {"a secret door south from row 21 onto row 0",
         {"KP8", "Down", "Space", "Space", "Space", "Enter"},
         {{0, 0, 0x43}, {21, 0, 0x70}},
         "east      0",
         "north     0"},
        {"a wall inside, facing south, after the arrow walked east",
         {"Right", "Up", "Up", "Left", "KP2", "KP2", "Down", "Space", "Enter"},
         {{2, 2, 0x10}, {3, 2, 0x01}},
         "east      2",
         "north    19"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace ws;
        Script s;
        new_map(s.menu()).key("d").wait("500ms");
        for (const std::string& k : c.keys) s.key(k);
        s.shot("drawn.png").key("F1").wait("500ms");
        save_and_leave(s);
        const HeadlessRun run = ws.run(s.end().str());
        ASSERT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(run.transcript, "");
        EXPECT_EQ(changed_walls(map_head(ws.get("blank.map"))), c.changed);
        const Shot shot(run.shot("drawn.png"));
        EXPECT_EQ(east_field(shot), c.east);
        EXPECT_EQ(north_field(shot), c.north);
    }
}

// The drawing screen as it opens: the map's name and level, the fields of
// square (0, 0), the view at (8, 8) and the overview at (128, 16).
TEST(MapEditor, TheDrawingScreenAsItOpens) {
    Workspace ws;
    Script s;
    maps(s.menu()).key("Enter").settle().key("d").wait("500ms").shot("draw.png");  // CISTERN.MAP
    s.key("Esc").wait("500ms").shot("esc.png");
    s.key("Right").wait("200ms").shot("east.png");
    s.key("F1").wait("500ms").shot("header.png");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    const Shot draw(run.shot("draw.png"));
    EXPECT_EQ(draw.text_at(8, 104, 15), "Old Cistern");
    EXPECT_EQ(draw.text_at(8, 112, 9), "Level:  1");
    EXPECT_EQ(special_field(draw), "");
    EXPECT_EQ(wall_kind_field(draw), "      clear");
    EXPECT_EQ(east_field(draw), "east      0");
    EXPECT_EQ(north_field(draw), "north    21");
    // The overview's cells are drawn over the screen's fill; the view has
    // the wall pictures' colours.
    const Rgb fill = draw.at(124, 100);
    int overview = 0, view = 0;
    for (int y = 16; y < 192; y++)
        for (int x = 128; x < 304; x++) overview += draw.at(x, y) != fill;
    for (int y = 8; y < 96; y++)
        for (int x = 8; x < 120; x++) view += draw.at(x, y) != fill;
    EXPECT_GT(overview, 176 * 176 / 4);
    EXPECT_GT(view, 112 * 88 / 2);
    EXPECT_EQ(draw.at(127, 100), fill);
    EXPECT_EQ(draw.at(304, 100), fill);
    // Esc does nothing here; a turn draws the view anew.
    EXPECT_EQ(Shot(run.shot("esc.png")), draw);
    EXPECT_FALSE(Shot(run.shot("east.png")) == draw);
    EXPECT_EQ(Shot(run.shot("header.png")).text_at(16, 16, 36), form_row("Name", "Old Cistern"));
}

// The kinds cycle with Space (or a click on their name); a Wilderness map
// names them for the outdoors. Each kind has its own sample.
TEST(MapEditor, WallKindNamesAndSamples) {
    const struct {
        const char* type_keys;
        std::vector<std::string> names;
    } cases[] = {
        {"", {"      clear", "       wall", "       door", "secret door", "      clear"}},
        {"t Down Down Down Enter", {"      clear", "      trees", "      ruins", "hidden path", "      clear"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type_keys);
        Workspace ws;
        Script s;
        new_map(s.menu());
        if (*c.type_keys) s.line(std::string("key ") + c.type_keys).wait("500ms");
        s.key("d").wait("500ms");
        for (size_t i = 0; i < c.names.size(); i++) {
            if (i == 2)
                s.click_at(12, 163).move_to(60, 60);  // the name itself
            else if (i > 0)
                s.key("Space");
            s.wait("200ms").shot("kind" + std::to_string(i) + ".png");
        }
        s.key("F1").wait("500ms");
        save_and_leave(s);
        const HeadlessRun run = ws.run(s.end().str());
        ASSERT_EQ(run.status, 3) << run.err;
        std::vector<std::string> names;
        std::vector<std::vector<Rgb>> samples;
        for (size_t i = 0; i < c.names.size(); i++) {
            const Shot shot(run.shot("kind" + std::to_string(i) + ".png"));
            names.push_back(wall_kind_field(shot));
            std::vector<Rgb> sample;
            for (int y = 160; y < 168; y++)
                for (int x = 104; x < 112; x++) sample.push_back(shot.at(x, y));
            samples.push_back(sample);
        }
        EXPECT_EQ(names, c.names);
        for (int i = 0; i < 4; i++)
            for (int j = i + 1; j < 4; j++) EXPECT_NE(samples[i], samples[j]) << i << " " << j;
        EXPECT_EQ(samples[4], samples[0]);
        EXPECT_EQ(map_head(ws.get("blank.map")).map_type, *c.type_keys ? MAP_WILDERNESS : MAP_DUNGEON_1);
    }
}

// While the pointer rests on the overview the cursor runs to the square
// under it and stays there against the keys; a click there sets the wall
// of the facing side, the right button turns right. Off the overview the
// keys move it again.
TEST(MapEditor, ThePointerDrivesTheCursor) {
    Workspace ws;
    Script s;
    new_map(s.menu()).key("d").wait("500ms").key("Space");  // kind wall
    s.move_to(128 + 8 * 5 + 3, 16 + 8 * 7 + 3).wait("500ms").shot("on.png");
    s.key("KP8").key("Up").wait("500ms").shot("keys.png");
    s.wait("250ms").line("click left").wait("250ms").line("click right").wait("250ms").line("click left");
    s.wait("200ms").move_to(60, 60).key("KP8").wait("200ms").shot("off.png");
    s.key("F1").wait("500ms");
    save_and_leave(s);
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    const Shot on(run.shot("on.png")), keys(run.shot("keys.png")), off(run.shot("off.png"));
    EXPECT_EQ(east_field(on), "east      5");
    EXPECT_EQ(north_field(on), "north    14");
    EXPECT_EQ(east_field(keys), "east      5");
    EXPECT_EQ(north_field(keys), "north    14");
    EXPECT_EQ(east_field(off), "east      5");
    EXPECT_EQ(north_field(off), "north    15");
    // North, then east after the right button turned the arrow.
    EXPECT_EQ(changed_walls(map_head(ws.get("blank.map"))),
              (std::vector<Walls>{{6, 5, 0x10}, {7, 5, 0x05}, {7, 6, 0x40}}));
}

// S picks a special for the square, L gives it the last one picked (0
// before any), C clears it; Esc in the list leaves the square as it was.
TEST(MapEditor, SpecialsOnSquares) {
    Workspace ws;
    Script s;
    new_map(s.menu()).key("d").wait("500ms");
    s.key("KP6").key("l").wait("200ms").shot("l0.png");                                 // (0, 1): 0
    s.key("KP6").key("s").wait("500ms").key("Down").key("Down").key("Enter").wait("200ms").shot("s2.png");  // (0, 2): 2
    s.key("KP6").key("L").wait("200ms");                                                // (0, 3): 2
    s.key("KP6").key("S").wait("500ms").key("Esc").wait("200ms").shot("esc.png");       // (0, 4): none
    s.key("KP6").key("s").wait("500ms").key("Enter").key("KP4").key("s").wait("500ms").key("Esc");  // (0, 5): 0
    s.key("KP4").key("KP4").key("c").wait("200ms").shot("c.png");                       // (0, 2): none again
    s.key("KP8").wait("200ms").shot("moved.png");                                       // (21, 2)
    s.key("KP2").key("KP6").wait("200ms").shot("back.png");                             // (0, 3)
    s.key("F1").wait("500ms");
    save_and_leave(s);
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    const MAP m = map_head(ws.get("blank.map"));
    const int16_t expected[7] = {-1, 0, -1, 2, -1, 0, -1};
    for (int x = 0; x < 7; x++) EXPECT_EQ(m.squares[0][x].special, expected[x]) << x;
    EXPECT_EQ(special_field(Shot(run.shot("l0.png"))), "pit");
    EXPECT_EQ(special_field(Shot(run.shot("s2.png"))), "breath riddle");
    EXPECT_EQ(special_field(Shot(run.shot("esc.png"))), "");
    EXPECT_EQ(special_field(Shot(run.shot("c.png"))), "");
    EXPECT_EQ(special_field(Shot(run.shot("moved.png"))), "");
    EXPECT_EQ(special_field(Shot(run.shot("back.png"))), "breath riddle");
    EXPECT_EQ(east_field(Shot(run.shot("back.png"))), "east      3");
}

// The header form's values go into the file; a map whose file name was
// changed is written under the new name and the old file stays.
TEST(MapEditor, TheHeaderFormAndTheFileNameDecideTheFile) {
    Workspace ws;
    const Bytes town = ws.get("town.map");
    Script s;
    maps(s.menu()).key("Down").key("Enter").settle();  // TOWN.MAP
    s.key("n").type("Westmere").key("Enter");
    s.key("t").key("Up").key("Enter");  // from City to Dungeon 2
    s.key("l").type("7").key("Enter");
    s.key("c").type("30").key("Enter");
    s.key("W").type("4").key("Enter");
    s.key("l").type("21").key("Enter").key("Enter").key("Esc");  // out of range, then cancelled
    s.key("f").type("newtown").key("Enter").wait("200ms").shot("header.png");
    save_and_leave(s);
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript, "[message] Value out of range!\n");
    EXPECT_EQ(ws.get("town.map"), town);
    const Bytes file = ws.get("newtown.map");
    const MAP m = map_head(file);
    EXPECT_STREQ(m.name, "Westmere");
    EXPECT_STREQ(m.file_name, "newtown");
    EXPECT_EQ(m.map_type, MAP_DUNGEON_2);
    EXPECT_EQ(m.level, 7);
    EXPECT_EQ(m.encounter_chance, 30);
    EXPECT_EQ(m.difficulty, 4);
    // The squares and the specials are the town's.
    ASSERT_EQ(file.size(), town.size());
    EXPECT_EQ(Bytes(file.begin() + 44, file.end()), Bytes(town.begin() + 44, town.end()));
    const Shot header(run.shot("header.png"));
    EXPECT_EQ(header.text_at(16, 24, 36), form_row("Type of dungeon", "Dungeon 2"));
    EXPECT_EQ(header.text_at(16, 32, 36), form_row("Level", "7"));
    EXPECT_EQ(header.text_at(16, 56, 36), form_row("File name", "newtown"));
}

// A save that fails keeps the header form and the work: after the
// messages the author gives another name and saves again. A name that
// leads out of the folder is refused like one that cannot be made.
TEST(MapEditor, AFailedSaveKeepsTheFormAndTheWork) {
    const struct {
        const char* bad_name;
        const char* disk_line;
    } cases[] = {
        {"my map", "[disk] my map.map wb\n"},
        {"..\\up", "[disk] ..\\up.map wb\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad_name);
        Workspace ws;
        Script s;
        new_map(s.menu()).key("d").wait("500ms").key("KP2").key("Space").key("Enter").key("F1").wait("500ms");
        s.key("f").type(c.bad_name).key("Enter").key("F1").wait("500ms").key("i").wait("500ms").key("Enter");
        s.wait("500ms").shot("kept.png");
        s.key("f").type("good").key("Enter");
        save_and_leave(s);
        const HeadlessRun run = ws.run(s.end().str());
        ASSERT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(run.transcript, std::string(c.disk_line) + "[message] Unable to create map file!\n");
        const Shot kept(run.shot("kept.png"));
        EXPECT_EQ(kept.text_at(16, 16, 36), form_row("Name", "Blank Dungeon"));
        EXPECT_EQ(kept.text_at(16, 56, 36), form_row("File name", c.bad_name));
        EXPECT_EQ(changed_walls(map_head(ws.get("good.map"))), (std::vector<Walls>{{0, 0, 0x51}, {1, 0, 0x41}}));
        EXPECT_FALSE(fs::exists(ws.dir().parent_path() / "up.map"));
        EXPECT_EQ(changed_walls(map_head(ws.get("blank.map"))), std::vector<Walls>{});
    }
}

}  // namespace
