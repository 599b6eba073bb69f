// torvgame run headless in a game folder of its own: the settings file, the
// title sequence on each adapter, the start location and the default tables
// as the player meets them.
#include "game_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace game_test;

// Settings that end the program on the console before anything is shown.
TEST(Startup, BadSettingsEndOnTheConsole) {
    struct Case {
        const char* what;
        bool present;
        Bytes bytes;
        const char* out;
    };
    const Case cases[] = {
        {"missing", false, {}, "Unable to read setup file setup.zvd\nPlease run setup.exe\n"},
        {"empty", true, {}, "Error reading setup file setup.zvd\n"},
        {"five bytes", true, {4, 0, 6, 0, 5}, "Error reading setup file setup.zvd\n"},
        {"video type 3", true, {3, 0, 6, 0, 5, 0}, "Bad video type in setup file\n"},
        {"video type 5", true, {5, 4, 6, 0, 5, 0}, "Bad video type in setup file\n"},
        {"video type 255", true, {0xFF, 0, 6, 0, 5, 0}, "Bad video type in setup file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder game;
        if (c.present)
            game.settings(c.bytes);
        else
            game.remove("setup.zvd");
        // A program that got as far as the screen would take this script.
        const HeadlessRun run = game.run("shot screen.png\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.transcript, "");
        EXPECT_FALSE(fs::exists(run.shot("screen.png")));  // the screen was never polled
    }
}

// Only the low byte of the first word names the adapter, and bytes after
// the sixth are not read.
TEST(Startup, SettingsTakeTheLowByteAndIgnoreExtraBytes) {
    struct Case {
        Bytes bytes;
        uint8_t video;
    };
    const Case cases[] = {
        {{0x04, 0x01, 6, 0, 5, 0, 0xFF, 0xFF, 0xFF}, VIDEO_VGA},
        {{0x01, 0xFF, 6, 0, 5, 0, 7}, VIDEO_EGA},
        {{0x00, 0x04, 6, 0, 5, 0}, VIDEO_CGA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.video));
        GameFolder game;
        game.settings(c.bytes);
        const HeadlessRun run = game.run("wait 1s\nshot logo.png\nend\n");
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(run.out, "");
        const TitleColours want = title_colours(c.video);
        EXPECT_EQ(pixel(run.shot("logo.png"), 20, 100), want.logo_left);
        EXPECT_EQ(pixel(run.shot("logo.png"), 300, 100), want.logo_right);
    }
}

// The logo for 2 seconds, then the title screen for 4, then neither; the
// first keyboard poll is the logo's wait. VGA fades out after each.
TEST(Startup, TitleSequenceOnEveryAdapter) {
    struct Case {
        uint8_t video;
        const char* script;  // shots: logo, title, title again, after
    };
    // The sound's start-up measures the machine's speed for about a second
    // first: the logo's two seconds of the clock are then nearly over.
    const Case cases[] = {
        {VIDEO_CGA, "wait 500ms\nshot a.png\nwait 1s\nshot b.png\nwait 3s\nshot c.png\nwait 1s\nshot d.png\nend\n"},
        {VIDEO_EGA, "wait 500ms\nshot a.png\nwait 1s\nshot b.png\nwait 3s\nshot c.png\nwait 1s\nshot d.png\nend\n"},
        {VIDEO_TANDY, "wait 500ms\nshot a.png\nwait 1s\nshot b.png\nwait 3s\nshot c.png\nwait 1s\nshot d.png\nend\n"},
        // The fades take a little longer than a second between them.
        {VIDEO_VGA, "wait 500ms\nshot a.png\nwait 2s\nshot b.png\nwait 2s\nshot c.png\nwait 2500ms\nshot d.png\nend\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.video));
        GameFolder game(c.video);
        const HeadlessRun run = game.run(c.script);
        EXPECT_EQ(run.status, 3) << run.err;
        const TitleColours want = title_colours(c.video);
        EXPECT_EQ(pixel(run.shot("a.png"), 20, 100), want.logo_left);
        EXPECT_EQ(pixel(run.shot("a.png"), 300, 100), want.logo_right);
        for (const char* shot : {"b.png", "c.png"}) {
            EXPECT_EQ(pixel(run.shot(shot), 20, 100), want.title) << shot;
            EXPECT_EQ(pixel(run.shot(shot), 300, 100), want.title) << shot;
        }
        // Then the start-up goes on to the play screen (colour 200 of its
        // fixture, beside the view window).
        const Rgb play_screen = c.video == VIDEO_VGA ? Rgb{32, 81, 162}
                                : c.video == VIDEO_CGA ? Rgb{0, 0xAA, 0xAA}
                                                       : Rgb{0x55, 0x55, 0x55};
        EXPECT_EQ(pixel(run.shot("d.png"), 140, 130), play_screen);
        // Nothing went wrong on the way.
        EXPECT_EQ(count(run.transcript, "[disk]"), 0) << run.transcript;
        EXPECT_EQ(count(run.transcript, "[message]"), 0) << run.transcript;
    }
}

// Keys pressed during the waits are swallowed: the title still shows for
// its time and no key reaches the game afterwards.
TEST(Startup, KeysDuringTheTitleAreSwallowed) {
    GameFolder game(VIDEO_EGA);
    const HeadlessRun run = game.run("key ?\nwait 500ms\nkey ?\nwait 1500ms\nkey ?\nshot title.png\nwait 5s\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(pixel(run.shot("title.png"), 20, 100), title_colours(VIDEO_EGA).title);
    EXPECT_EQ(count(run.transcript, "The time is"), 0) << run.transcript;
}

// A missing title picture: the disk-error box, then "Unable to continue"
// and the end, whatever the answer.
TEST(Startup, MissingTitlePictureEndsTheGame) {
    GameFolder game(VIDEO_EGA);
    game.remove("titlescr.pic");
    const HeadlessRun run = game.run("key i\nkey Enter\n");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.transcript, "[disk] titlescr.pic rb\n[message] Unable to continue\n");
}

TEST(Startup, MissingStartFile) {
    GameFolder game(VIDEO_EGA);
    game.remove("start.zvd");
    // The title's waits, then the box: retry once (still missing), then ignore.
    const HeadlessRun run = game.run("wait 7s\nkey r\nkey i\nkey Enter\n");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.transcript, "[disk] start.zvd rb\n[disk] start.zvd rb\n[message] Unable to open start.zvd!\n");
}

TEST(Startup, ShortAndLongStartFiles) {
    struct Case {
        size_t size;
        const char* transcript_start;
        int status;
    };
    const Case cases[] = {
        {0, "[message] Error while reading start.zvd!\n", 1},
        {21, "[message] Error while reading start.zvd!\n", 1},
        {22, ">", 3},
        {40, ">", 3},  // bytes after the location are not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        GameFolder game(VIDEO_EGA);
        Bytes start = read(game.dir() / "start.zvd");
        start.resize(c.size, 0xEE);
        game.put("start.zvd", start);
        const HeadlessRun run = game.run("wait 7s\nkey Enter\n" + kLeaveGuild + "end\n");
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(without_guild(run.transcript).rfind(c.transcript_start, 0), 0u) << run.transcript;
    }
}

// The default tables: a file of 0 or 100 records loads quietly, 101 records
// or a partial record say so, and a missing one asks for its disk.
TEST(Startup, DefaultTablesAndTheirMessages) {
    struct Case {
        const char* file;
        size_t record;
        size_t records, extra;  // whole records and bytes after them
        const char* message;    // or nullptr
    };
    const Case cases[] = {
        {"default.itm", 94, 0, 0, nullptr},
        {"default.itm", 94, 100, 0, nullptr},
        {"default.itm", 94, 101, 0, "[message] Error while reading item file\n"},
        {"default.spl", 76, 10, 3, "[message] Error while reading spell file\n"},
        {"default.spl", 76, 100, 0, nullptr},
        {"default.mon", 82, 100, 0, nullptr},
        {"default.mon", 82, 101, 0, "[message] Error while reading monster file\n"},
        {"default.mon", 82, 0, 81, "[message] Error while reading monster file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.records) + "+" + std::to_string(c.extra));
        GameFolder game(VIDEO_EGA);
        Bytes bytes(c.records * c.record + c.extra);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t('a' + i % 26);
        game.put(c.file, bytes);
        const HeadlessRun run = game.run("wait 7s\nkey Enter\n" + kLeaveGuild + "end\n");
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(without_guild(run.transcript), std::string(c.message ? c.message : "") + ">");
    }
}

TEST(Startup, MissingDefaultFileGoesOn) {
    GameFolder game(VIDEO_EGA);
    game.remove("default.spl");
    const HeadlessRun run = game.run("wait 7s\nkey i\nkey Enter\n" + kLeaveGuild + "end\n");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(without_guild(run.transcript), "[disk] default.spl rb\n[message] Unable to open spell file!\n>");
}

// The start-up's order as the player meets it: the play screen is up when
// the default tables are loaded, and the three tables come before the
// start location.
TEST(Startup, PlayScreenThenTablesThenStartLocation) {
    GameFolder game(VIDEO_EGA);
    for (const char* name : {"default.itm", "default.mon", "start.zvd"}) game.remove(name);
    const HeadlessRun run = game.run("wait 7s\nshot box.png\nkey i\nkey Enter\nkey i\nkey Enter\nkey i\nkey Enter\n");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.transcript,
              "[disk] default.itm rb\n[message] Unable to open item file!\n"
              "[disk] default.mon rb\n[message] Unable to open monster file!\n"
              "[disk] start.zvd rb\n[message] Unable to open start.zvd!\n");
    // Above the first box, the play screen (colour 200 of its fixture).
    EXPECT_EQ(pixel(run.shot("box.png"), 140, 130), (Rgb{0x55, 0x55, 0x55}));
}

// The start map with 30 special squares loads; with 31 the first 30 are
// kept and both messages show.
TEST(Startup, StartMapSpecialSquareLimit) {
    for (int specials : {30, 31}) {
        SCOPED_TRACE(specials);
        GameFolder game(VIDEO_EGA);
        Bytes map = read(game.dir() / "town.map");
        map.resize(MAP_HEAD_SIZE);
        for (int i = 0; i < specials; ++i) {
            SPECIAL s{};
            set_text_field(s.name, sizeof s.name, ("square " + std::to_string(i)).c_str());
            for (SPECIAL_LINE& l : s.lines) l.condition = -1;
            Bytes b(SPECIAL_SIZE);
            encode_special(&s, b.data());
            map.insert(map.end(), b.begin(), b.end());
        }
        game.put("town.map", map);
        const HeadlessRun run = game.run("wait 7s\nkey Enter\nkey Enter\n" + kLeaveGuild + "end\n");
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(without_guild(run.transcript), specials == 30 ? ">"
                                                 : "[message] Error while reading special squares in map file\n"
                                                   "[message] Error while reading map file\n>");
    }
}

// A map name from start.zvd names a file in the game folder: one that
// reaches elsewhere is refused like a missing file, though it exists there.
TEST(Startup, StartMapOutsideTheGameFolderIsRefused) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"..\\town", ".map"},  // cut at the first dot
        {"sub\\..\\town", "sub\\.map"},
        {"sub/../town", "sub/.map"},
        {"C:\\town", "C:\\town.map"},
        {"maps\\town", "maps\\town.map"},
        {"nowhere", "nowhere.map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder game(VIDEO_EGA);
        fs::create_directories(game.dir() / "maps");
        fs::copy_file(game.dir() / "town.map", game.dir() / "maps" / "town.map");
        fs::copy_file(game.dir() / "town.map", game.dir().parent_path() / "town.map",
                      fs::copy_options::overwrite_existing);
        game.start(c.name, 11, 20, FACING_NORTH);
        const HeadlessRun run = game.run("wait 7s\nkey r\nkey i\nkey Enter\n" + kLeaveGuild + "end\n");
        fs::remove(game.dir().parent_path() / "town.map");
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(without_guild(run.transcript), std::string("[disk] ") + c.shown + " rb\n[disk] " + c.shown +
                                      " rb\n[message] Unable to open map file!\n>");
    }
}

}  // namespace

namespace {

using namespace game_test;

// The time the "?" key tells after so many seconds of doing nothing: one
// idle step for every 7 seconds (more than 6 whole seconds since the last),
// counted from 7 seconds after the start, when the party leaves the guild.
TEST(Play, IdleStepsAsMachineTimePasses) {
    struct Case {
        const char* wait;
        const char* told;
    };
    const Case cases[] = {
        {"513s", "The time is  6 a.m.\n"},             // 73 steps
        {"533s", "The time is quarter after 6 a.m.\n"},  // 76 steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        GameFolder game(VIDEO_EGA);
        const HeadlessRun run = game.run("wait 7s\n" + kLeaveGuild + "wait " + c.wait + "\nkey ?\nend\n");
        EXPECT_EQ(run.status, 3) << run.err;
        // The automap waits for a key after the time.
        EXPECT_EQ(without_guild(run.transcript), std::string(">") + c.told);
    }
}

TEST(Play, PauseHoldsTheClock) {
    GameFolder game(VIDEO_EGA);
    const HeadlessRun run =
        game.run("wait 7s\n" + kLeaveGuild + "key Home\nwait 600s\nkey a\nkey Home\nwait 500s\nkey ?\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(without_guild(run.transcript), ">\n[paused]\n>The time is  6 a.m.\n");
}

// Quitting with members standing ends the game at once: status 1, nothing
// more taken from the script and nothing on the console.
TEST(Play, QuitEndsWithStatusOne) {
    GameFolder game(VIDEO_EGA);
    const HeadlessRun run = game.run("wait 7s\n" + kLeaveGuild + "key q\nkey y\nkey ?\nend\n");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(without_guild(run.transcript), ">Your game will not be saved. Do you want to quit?\n   Yes, or\n   No\n");
}

TEST(Play, SoundOnAndOff) {
    GameFolder game(VIDEO_EGA);
    const HeadlessRun run = game.run("wait 7s\n" + kLeaveGuild + "key v\nkey V\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(without_guild(run.transcript), ">Sound off.\n>Sound on.\n>");
}

}  // namespace

namespace {

using namespace game_test;

// The game directory the build lays out plays as it stands: it starts on
// its own pictures and adventure without a box, and keeps the clock.
TEST(SampleGame, StartsFromTheBuiltGameDirectory) {
    const fs::path built = TORV_BUILD_DIR "/game";
    ASSERT_TRUE(fs::is_regular_file(built / "torvgame"));
    ASSERT_TRUE(fs::is_regular_file(built / "setup.zvd"));
    if (!fs::exists(built / "logo.pic")) GTEST_SKIP() << "the kit has no title pictures yet";
    const fs::path copy = make_run_folder();
    fs::copy(built, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    HeadlessOptions opt;
    opt.cwd = copy;
    // Its roster is empty: a Human Warrior is made, taken into the party,
    // and the party leaves the guild. (On VGA a key that comes while a
    // picture fades out ends the fade: the script waits for each picture.)
    const HeadlessRun run = run_headless((copy / "torvgame").string(),
                                         "wait 8s\nkey c\nkey 1\nkey m\nkey 1\nwait 1s\ntype Aldo\nkey Enter\nwait 1s\n" +
                                             kLeaveGuild + "key ?\nend\n",
                                         opt);
    fs::remove_all(copy);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(count(run.transcript, "[disk]"), 0) << run.transcript;
    EXPECT_EQ(count(run.transcript, "[message]"), 0) << run.transcript;
    // Whatever the square outside the guild tells, the time follows it; the
    // automap waits for a key after it.
    const std::string shown = without_guild(run.transcript), told = ">The time is  6 a.m.\n";
    ASSERT_GE(shown.size(), told.size()) << shown;
    EXPECT_EQ(shown.substr(shown.size() - told.size()), told);
}

}  // namespace
