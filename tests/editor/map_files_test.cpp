// The editor's map files and game copies in the machine: save_map's
// messages on a full disk with the old file kept, the blank map taking
// the specials that stand in the table, copy_file refusing a copy onto its
// own source, copy_directory with a relative target and a missing source,
// and Build Game's progress line and its stop when no .pac file matches.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/build_game.h"
#include "editor/files.h"
#include "editor/map_editor.h"
#include "editor_fixture.h"
#include "editor_machine.h"
#include "engine/loaders.h"
#include "engine/tables.h"
#include "pc/dos_file.h"

namespace {

namespace fs = std::filesystem;
using editor_test::EditorMachine;
using editor_test::map_special;
using editor_test::special_bytes;

using MapFiles = EditorMachine;

// A full disk: the head or the specials cannot all be written. The
// messages say which, and the file that was there stays whole.
TEST_F(MapFiles, SaveMapOnAFullDisk) {
    const struct {
        long long room;
        int16_t result;
        std::string messages;
    } cases[] = {
        {100, -1, "[message] Error while writing map file\n"},
        {MAP_HEAD_SIZE + 1000, -1,
         "[message] Error while writing special squares to map file\n[message] Error while writing map file\n"},
        {-1, 1, ""},
    };
    MAP map{};
    ASSERT_EQ(load_map_file("town.map", &map), 1);
    set_text_field(map.file_name, sizeof map.file_name, "saved");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        const std::vector<uint8_t> old = {1, 2, 3};
        put("saved.map", old);
        const size_t before = transcript().size();
        for (size_t i = 0; i < c.messages.size(); i++)
            if (c.messages[i] == '\n') keys({"Enter"});
        pc::dos_limit_free_space(c.room);
        EXPECT_EQ(save_map(&map), c.result);
        pc::dos_limit_free_space(-1);
        EXPECT_FALSE(keys_left());
        EXPECT_EQ(transcript().substr(before), c.messages);
        if (c.result == 1)
            EXPECT_EQ(file("saved.map").size(), size_t(MAP_HEAD_SIZE + 6 * SPECIAL_SIZE));
        else
            EXPECT_EQ(file("saved.map"), old);
    }
}

// The blank map takes the first five specials of the table as they stand:
// after the town was loaded, the town's.
TEST_F(MapFiles, TheBlankMapTakesTheSpecialsThatStand) {
    MAP town{};
    ASSERT_EQ(load_map_file("town.map", &town), 1);
    ASSERT_EQ(special_count, 6);
    make_blank_dungeon();
    EXPECT_EQ(special_count, 5);
    const std::vector<uint8_t> blank = file("blank.map");
    const std::vector<uint8_t> kit = file("town.map");
    ASSERT_EQ(blank.size(), size_t(MAP_HEAD_SIZE + 5 * SPECIAL_SIZE));
    EXPECT_EQ(std::vector<uint8_t>(blank.begin() + MAP_HEAD_SIZE, blank.end()),
              std::vector<uint8_t>(kit.begin() + MAP_HEAD_SIZE, kit.begin() + MAP_HEAD_SIZE + 5 * SPECIAL_SIZE));
}

// A copy whose destination is its own source, under any spelling, is
// refused and leaves the file as it was; other copies go on as before.
TEST_F(MapFiles, CopyFileRefusesItsOwnSource) {
    fs::create_directory(dir() / "sub");
    const std::vector<uint8_t> town = file("town.map");
    const struct {
        const char* directory;
        const char* name;
        int16_t result;
        const char* message;
    } cases[] = {
        {".", "TOWN.MAP", 0, "[message] Unable to create .\\TOWN.MAP!\n"},
        {"sub\\..", "town.map", 0, "[message] Unable to create sub\\..\\town.map!\n"},
        {"sub", "town.map", 1, ""},
        {".", "copy.map", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.directory) + " " + c.name);
        const size_t before = transcript().size();
        if (*c.message) keys({"Enter"});
        EXPECT_EQ(copy_file(c.directory, c.name, "town.map", 1), c.result);
        EXPECT_FALSE(keys_left());
        EXPECT_EQ(transcript().substr(before), c.message);
        EXPECT_EQ(file("town.map"), town);
    }
    EXPECT_EQ(file("sub/town.map"), town);
    EXPECT_EQ(file("copy.map"), town);
}

// copy_directory copies from inside the subfolder: a relative target is
// made whole first, so the files land in the game, not in the subfolder.
// A missing subfolder leaves an empty one in the game and says so.
TEST_F(MapFiles, CopyDirectoryWithARelativeTargetAndAMissingSource) {
    char saved[260];
    ASSERT_NE(pc::getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(pc::mkdir("game"), 0);
    EXPECT_EQ(copy_directory("game", "newdpics", saved), 0);
    EXPECT_FALSE(fs::exists(dir() / "newdpics" / "game"));
    size_t copied = 0;
    for (const auto& e : fs::directory_iterator(dir() / "newdpics")) {
        EXPECT_EQ(file("game/newdpics/" + e.path().filename().string()), file("newdpics/" + e.path().filename().string()));
        copied++;
    }
    EXPECT_GT(copied, 0u);

    keys({"Enter"});
    EXPECT_EQ(copy_directory("game", "tunes", saved), -1);
    EXPECT_FALSE(keys_left());
    EXPECT_NE(transcript().find("[message] Unable to find directory tunes!\n"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir() / "game" / "tunes"));
    EXPECT_TRUE(fs::is_empty(dir() / "game" / "tunes"));
    char now[260];
    ASSERT_NE(pc::getcwd(now, sizeof now), nullptr);
    EXPECT_STREQ(now, saved);
}

// A guild square is one whose special enters the guild on a line that
// runs it: a DO line's action, an IF line's THEN or ELSE. A DO line has
// no ELSE, so what its ELSE field holds finds nothing; nor does an index
// the table does not hold. A typed square with no guild, and none on the
// map to offer, gives "No guild found on map!".
TEST_F(MapFiles, WhichSquaresHoldAGuild) {
    constexpr int16_t GUILD = 23;
    const struct {
        const char* name;
        int16_t condition, then_action, else_action;
        int16_t special;  // on square (3, 4)
        bool guild;
    } cases[] = {
        {"a DO line", -1, GUILD, 0, 0, true},
        {"an IF line's THEN", 4, GUILD, 0, 0, true},
        {"an IF line's ELSE", 4, 1, GUILD, 0, true},
        {"a DO line's ELSE", -1, 1, GUILD, 0, false},
        {"another action", 4, 22, 21, 0, false},
        {"an index past the table", -1, GUILD, 0, 1, false},
        {"an index below -1", -1, GUILD, 0, -2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MAP m{};
        for (auto& row : m.squares)
            for (SQUARE& square : row) square.special = -1;
        m.squares[21 - 4][3].special = c.special;
        special_count = 1;
        special_table[0] = SPECIAL{};
        for (SPECIAL_LINE& line : special_table[0].lines) line.condition = -1;
        special_table[0].lines[7].condition = c.condition;
        special_table[0].lines[7].then_action = c.then_action;
        special_table[0].lines[7].else_action = c.else_action;
        // The same special past the table: a guild there must not be seen.
        special_table[1] = special_table[0];
        const size_t before = transcript().size();
        if (!c.guild) keys({"Enter"});
        int16_t x = 3, y = 4;
        EXPECT_EQ(check_guild(&m, &x, &y), c.guild ? 1 : 0);
        EXPECT_FALSE(keys_left());
        EXPECT_EQ(transcript().substr(before), c.guild ? "" : "[message] No guild found on map!\n");
        EXPECT_EQ(x, 3);
        EXPECT_EQ(y, 4);
    }
}

// The start file: the 22 bytes of the location in the folder; a folder
// that is not there gives "Unable to create" with the folder and the name
// run together, a full disk "Error writing starting file!" with the old
// file kept.
TEST_F(MapFiles, TheStartFileAndItsMessages) {
    ASSERT_EQ(pc::mkdir("game"), 0);
    LOCATION start{};
    set_text_field(start.map, sizeof start.map, "TOWN.MAP");
    start.x = 11, start.y = 20, start.facing = FACING_SOUTH;
    std::vector<uint8_t> bytes(LOCATION_SIZE);
    encode_location(&start, bytes.data());
    EXPECT_EQ(write_start_file("game", &start), 1);
    EXPECT_EQ(file("game/start.zvd"), bytes);
    EXPECT_EQ(transcript(), "");

    keys({"i", "Enter"});
    EXPECT_EQ(write_start_file("nodir", &start), 0);
    EXPECT_FALSE(keys_left());
    EXPECT_EQ(transcript(), "[disk] nodir\\start.zvd wb\n[message] Unable to create nodirstart.zvd!\n");

    const std::vector<uint8_t> old = {1, 2, 3};
    put("game/start.zvd", old);
    const size_t before = transcript().size();
    keys({"Enter"});
    pc::dos_limit_free_space(10);
    EXPECT_EQ(write_start_file("game", &start), 0);
    pc::dos_limit_free_space(-1);
    EXPECT_FALSE(keys_left());
    EXPECT_EQ(transcript().substr(before), "[message] Error writing starting file!\n\n");
    EXPECT_EQ(file("game/start.zvd"), old);
}

// Build Game's progress line names each step, cut at 27 characters; with no
// .pac file in the folder the pictures' step stops the build before pics.
TEST_F(MapFiles, BuildGameProgressAndNoPacFile) {
    fs::copy_file(fs::path(TORV_BUILD_DIR) / "engine" / "torvgame", dir() / "torvgame");
    fs::copy_file(fs::path(TORV_BUILD_DIR) / "setup" / "setup", dir() / "setup");
    std::vector<std::string> steps;
    const auto step = [&] {
        for (int16_t i = 0; the_tree[i].kind != ELEMENT_END; i++) {
            const ELEMENT& e = the_tree[i];
            if (e.kind != ELEMENT_LABEL || !e.data) continue;
            const std::string text = static_cast<const char*>(e.data);
            if (text.rfind("Getting ", 0) == 0) steps.push_back(text);
        }
    };
    then([&] {
        for (const auto& e : fs::directory_iterator(dir()))
            if (e.path().extension() == ".pac") fs::remove(e.path());
        step();
    });
    type("game");
    keys({"Enter"});
    then(step);
    keys({"Down", "Enter"});  // TOWN.MAP
    then(step);
    type("11");
    keys({"Enter"});
    type("20");
    keys({"Enter"});
    then(step);
    keys({"Enter"});
    then(step);
    keys({"F1"});
    then(step);
    keys({"Enter"});
    then(step);
    keys({"Enter"});
    then(step);
    keys({"Enter"});
    then(step);
    keys({"Enter"});
    build_game();
    EXPECT_FALSE(keys_left());
    // "Getting " and 27 slots.
    const auto shown = [](const std::string& text) { return "Getting " + (text + std::string(27, ' ')).substr(0, 27); };
    EXPECT_EQ(steps, (std::vector<std::string>{shown("full path name for new game"), shown("starting map"),
                                               shown("guild coordinates"), shown("direction of party"),
                                               shown("remaining maps"), shown("item list"), shown("spell list"),
                                               shown("monster list"), "Getting monster pictures. Patience."}));
    EXPECT_NE(transcript().find("[message] No files match *.pac!\n\n"), std::string::npos) << transcript();
    EXPECT_TRUE(exists("game/torvgame"));
    EXPECT_TRUE(exists("game/default.mon"));
    EXPECT_FALSE(exists("game/brdr.pic"));
    EXPECT_FALSE(exists("game/pics"));
    EXPECT_EQ(the_tree[0].kind, ELEMENT_END);  // the progress window is gone
}

}  // namespace
