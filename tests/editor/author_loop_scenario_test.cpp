// The author's whole loop, each program run for real: velk makes a new
// map, names it, writes a greeting special and a guild special, draws a
// wall and a door, puts the specials on their squares and saves; Test Map
// walks it with the built-in party; Build Game lays out a folder beside the
// workspace; setup writes its settings there, and torvgame starts in the
// guild of the new map and walks out onto the greeting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "engine/members.h"
#include "engine/tables.h"

namespace {

using namespace editor_test;

// Keys, n times.
Script& repeat(Script& s, const std::string& key, int n) {
    for (int i = 0; i < n; i++) s.key(key);
    return s;
}

// A new special of DO lines, each an action from the top of the phrase
// list and what its placeholder asks, typed.
struct DoLine {
    int action;
    std::string answer;
};
Script& new_special(Script& s, const std::string& name, std::initializer_list<DoLine> lines) {
    s.key("e").wait("500ms").key("c").wait("500ms");
    int n = 0;
    for (const DoLine& line : lines) {
        s.key(std::to_string(++n)).key("Down").key("Enter");
        repeat(s, "Down", line.action).key("Enter");
        if (!line.answer.empty()) s.type(line.answer).key("Enter");
        s.key("F1");
    }
    return s.key("n").type(name).key("Enter").key("F1").wait("500ms");
}

TEST(AuthorLoop, FromABlankMapToTheBuiltGame) {
    Workspace ws;
    fs::copy_file(fs::path(TORV_BUILD_DIR) / "engine" / "torvgame", ws.dir() / "torvgame");
    fs::copy_file(fs::path(TORV_BUILD_DIR) / "setup" / "setup", ws.dir() / "setup");
    fs::create_directory(ws.dir() / "sound");
    ws.put("sound/tone.snd", {1, 2, 3, 4});
    const fs::path beside = make_run_folder();
    const fs::path game = beside / "hall";

    // The map, a city: its name and file, the two specials (5 and 6 after
    // the five the blank map takes), the guild at (10, 10) with the
    // greeting north of it, a wall north of the next square and a door
    // east of the greeting.
    Script s;
    s.menu().key("Down").key("Down").key("Down").key("Down").key("Enter").key("c").settle();
    s.key("n").type("Hall of Tests").key("Enter").key("f").type("hall").key("Enter");
    s.key("t").key("Down").key("Down").key("Enter");
    new_special(s, "greeting", {{13, "Welcome, heroes!"}, {27, "43"}});
    new_special(s, "guild", {{23, ""}});
    s.key("d").wait("500ms");
    repeat(s, "KP6", 10);
    repeat(s, "KP2", 11).key("s").wait("500ms");
    repeat(s, "Down", 6).key("Enter").key("KP8").key("s").wait("500ms");
    repeat(s, "Down", 5).key("Enter").wait("200ms").shot("drawing.png");
    s.key("KP8").key("Space").key("Enter").key("KP2").key("Right").key("Space").key("Enter");
    s.wait("200ms").shot("drawn.png").key("F1").wait("500ms").key("F1").settle().key("Esc").settle();
    // Test Map on it: out of the guild onto the greeting, one step north,
    // the wall, and back.
    s.key("u").settle().key("8").key("Down").key("Down").key("Enter");  // HALL.MAP
    s.type("10").key("Enter").type("10").key("Enter").key("Enter");    // north
    s.wait("3s").key("e").wait("2s").key("Up").wait("1s").key("Up").wait("1s").key("q").key("y").wait("2s");
    // Build Game beside the workspace.
    s.key("9").wait("200ms").type("..\\" + beside.filename().string() + "\\hall").key("Enter");
    s.key("Down").key("Down").key("Enter").type("10").key("Enter").type("10").key("Enter");
    s.key("Enter").key("F1").key("Enter").key("Enter").key("Enter").wait("200ms");
    s.key("Esc").settle();
    const HeadlessRun velk = ws.run(s.end().str());
    ASSERT_EQ(velk.status, 3) << velk.err;

    // The map file: the header, the walls and both specials on their squares.
    const Bytes hall = ws.get("hall.map");
    const MAP m = map_head(hall);
    EXPECT_STREQ(m.name, "Hall of Tests");
    EXPECT_STREQ(m.file_name, "hall");
    EXPECT_EQ(m.map_type, MAP_CITY);
    ASSERT_EQ(map_specials(hall), 7);
    EXPECT_STREQ(map_special(hall, 5).name, "greeting");
    EXPECT_EQ(map_special(hall, 5).lines[0].then_action, 13);
    EXPECT_STREQ(map_special(hall, 5).lines[0].then_text, "Welcome, heroes!");
    EXPECT_EQ(map_special(hall, 5).lines[1].then_action, 27);
    EXPECT_EQ(map_special(hall, 5).lines[1].then_values[0], 43);
    EXPECT_STREQ(map_special(hall, 6).name, "guild");
    EXPECT_EQ(map_special(hall, 6).lines[0].then_action, 23);
    EXPECT_EQ(m.squares[11][10].special, 6);
    EXPECT_EQ(m.squares[10][10].special, 5);
    EXPECT_EQ(m.squares[9][10].walls, 0x01);
    EXPECT_EQ(m.squares[8][10].walls, 0x10);
    EXPECT_EQ(m.squares[10][10].walls, 0x08);
    EXPECT_EQ(m.squares[10][11].walls, 0x80);
    EXPECT_EQ(Shot(velk.shot("drawing.png")).text_at(8, 128, 14), "greeting");
    EXPECT_EQ(Shot(velk.shot("drawn.png")).text_at(8, 160, 11), "       door");

    // Test Map: the guild, out onto the map and its greeting, the wall.
    const std::string& shown = velk.transcript;
    const size_t guild = shown.find("Thou art in the Guild of Adventurers.\n");
    const size_t out = shown.find("Exit the guild.\n");
    ASSERT_NE(guild, std::string::npos) << shown;
    ASSERT_NE(out, std::string::npos) << shown;
    EXPECT_LT(guild, out);
    const size_t welcome = shown.find("Welcome, heroes!\n");
    EXPECT_NE(welcome, std::string::npos) << shown;
    EXPECT_LT(out, welcome);
    EXPECT_EQ(count(shown, "Ouch!"), 1) << shown;

    // The built folder, with setup's settings and the player's roster.
    ASSERT_TRUE(fs::exists(game / "start.zvd"));
    LOCATION start{};
    const Bytes start_bytes = read_file(game / "start.zvd");
    ASSERT_EQ(start_bytes.size(), size_t(LOCATION_SIZE));
    decode_location(start_bytes.data(), &start);
    EXPECT_STREQ(start.map, "HALL.MAP");
    EXPECT_EQ(start.x, 10);
    EXPECT_EQ(start.y, 10);
    EXPECT_EQ(start.facing, FACING_SOUTH);
    HeadlessOptions setup;
    setup.cwd = game;
    setup.stdin_text = "4\n6\n1\n";
    const HeadlessRun settings = run_headless((game / "setup").string(), "", setup);
    ASSERT_EQ(settings.status, 0) << settings.out;
    EXPECT_EQ(read_file(game / "setup.zvd"), (Bytes{4, 0, 6, 0, 9, 0}));
    Bytes roster(MAX_PARTY * MEMBER_SIZE);
    for (int i = 0; i < MAX_PARTY; i++) encode_member(&builtin_party[i], roster.data() + i * MEMBER_SIZE);
    write_file(game / "roster.chr", roster);
    write_file(game / "roster.par", {});

    // The game: a member from the roster, out of the guild onto the
    // greeting, whose text is printed and whose picture takes the view
    // until a turn there draws the street again; north, into the wall,
    // then east.
    HeadlessOptions play;
    play.cwd = game;
    const std::string walk =
        "wait 8s\nkey a\nwait 1s\nkey 1\nwait 1s\nshot guild.png\nkey e\nwait 2s\nshot greeting.png\n"
        "key Right\nwait 1s\nkey Left\nwait 1s\nshot street.png\n"
        "key Up\nwait 1s\nkey Up\nwait 1s\nshot wall.png\nkey Right\nwait 1s\nkey Up\nwait 1s\nshot east.png\nend\n";
    const HeadlessRun torvgame = run_headless((game / "torvgame").string(), walk, play);
    ASSERT_EQ(torvgame.status, 3) << torvgame.err;
    const std::string& t = torvgame.transcript;
    EXPECT_NE(t.find("Thou art in the Guild of Adventurers.\n"), std::string::npos) << t;
    const size_t left = t.find("Exit the guild.\n");
    ASSERT_NE(left, std::string::npos) << t;
    // The greeting's text as the party steps onto its square, once.
    const size_t greeted = t.find("Welcome, heroes!\n");
    EXPECT_NE(greeted, std::string::npos) << t;
    EXPECT_LT(left, greeted);
    EXPECT_EQ(count(t, "Welcome, heroes!"), 1) << t;
    EXPECT_EQ(count(t, "Ouch!"), 1) << t;
    // The view window at (16, 15), 112 x 88: another view at each place.
    const auto view = [&](const char* name) {
        const Shot shot(torvgame.shot(name));
        std::vector<Rgb> pixels;
        for (int y = 15; y < 103; y++)
            for (int x = 16; x < 128; x++) pixels.push_back(shot.at(x, y));
        return pixels;
    };
    const std::vector<Rgb> in_guild = view("guild.png");
    const std::vector<Rgb> greeting = view("greeting.png"), street = view("street.png");
    const std::vector<Rgb> wall = view("wall.png"), east = view("east.png");
    EXPECT_NE(in_guild, greeting);
    EXPECT_NE(greeting, street);
    EXPECT_NE(street, wall);
    EXPECT_NE(wall, east);
    // A city by day: the view is no dark one.
    EXPECT_GT(std::count_if(street.begin(), street.end(), [&](const Rgb& c) { return c != street[0]; }), 1000);

    std::error_code ec;
    if (!std::getenv("TORV_KEEP_RUNS")) fs::remove_all(beside, ec);
}

}  // namespace
