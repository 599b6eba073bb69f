// Build Game in the running velk: a new folder and an existing one laid out
// with start.zvd, the maps, the tables, the two programs, the pictures and
// the three folders; the current folder refused however it is spelt; a
// missing pics folder; the guild search with its kept answer; every
// question cancelled; a copy that would land on its own source.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "engine/tables.h"

namespace {

using namespace editor_test;

const fs::path kTorvgame = fs::path(TORV_BUILD_DIR) / "engine" / "torvgame";
const fs::path kSetup = fs::path(TORV_BUILD_DIR) / "setup" / "setup";

// A workspace from which a game can be built: the kit with the two
// programs and a sound folder.
void add_programs(const Workspace& ws) {
    fs::copy_file(kTorvgame, ws.dir() / "torvgame");
    fs::copy_file(kSetup, ws.dir() / "setup");
    fs::create_directory(ws.dir() / "sound");
    ws.put("sound/tone.snd", {1, 2, 3, 4});
}

// A folder of its own beside the workspace, gone afterwards; `dos` names it
// from the workspace.
struct Beside {
    fs::path host = make_run_folder();
    std::string dos = "..\\" + host.filename().string();
    ~Beside() {
        std::error_code ec;
        if (!std::getenv("TORV_KEEP_RUNS")) fs::remove_all(host, ec);
    }
};

// The file menu's Build Game with the target typed.
Script& build(Script& s, const std::string& target) {
    return s.key("u").settle().key("9").wait("200ms").type(target).key("Enter");
}
// The rest of a build: the town, its guild at (11, 20), out to the north,
// the cistern among the other maps, the kit's tables.
Script& through(Script& s) {
    s.key("Down").key("Enter").type("11").key("Enter").type("20").key("Enter");
    s.key("Enter");               // north
    s.key("Enter").key("F1");     // CISTERN.MAP
    return s.key("Enter").key("Enter").key("Enter").wait("200ms");
}

Bytes start_file(const char* map, int16_t x, int16_t y, int16_t facing) {
    LOCATION l{};
    set_text_field(l.map, sizeof l.map, map);
    l.x = x, l.y = y, l.facing = facing;
    Bytes b(LOCATION_SIZE);
    encode_location(&l, b.data());
    return b;
}

// The plain files of a folder, by name, with their bytes.
std::vector<std::pair<std::string, Bytes>> files_of(const fs::path& dir) {
    std::vector<std::pair<std::string, Bytes>> out;
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) out.push_back({e.path().filename().string(), read_file(e.path())});
    std::sort(out.begin(), out.end());
    return out;
}

bool runs(const fs::path& program) {
    struct stat st {};
    return ::stat(program.c_str(), &st) == 0 && (st.st_mode & S_IXUSR);
}

// The game folder as Build Game lays it out, spelt from the workspace in
// two ways: a folder beside it and one inside it. The copies run inside
// the subfolders, so a relative target must have been made whole first.
TEST(BuildGame, IntoANewFolder) {
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside);
        Workspace ws;
        add_programs(ws);
        Beside beside;
        const std::string target = inside ? "game" : beside.dos + "\\game";
        const fs::path game = inside ? ws.dir() / "game" : beside.host / "game";
        Script s;
        through(build(s.menu(), target)).shot("menu.png").key("Esc").settle();
        const HeadlessRun run = ws.run(s.end().str());
        ASSERT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(run.transcript, "");
        // Picked north: the party faces south in the guild.
        EXPECT_EQ(read_file(game / "start.zvd"), start_file("TOWN.MAP", 11, 20, FACING_SOUTH));
        for (const char* name : {"town.map", "cistern.map"}) EXPECT_EQ(read_file(game / name), ws.get(name)) << name;
        for (const char* table : {"itm", "spl", "mon"})
            EXPECT_EQ(read_file(game / (std::string("default.") + table)), ws.get(std::string("default.") + table));
        for (const char* program : {"torvgame", "setup"}) {
            EXPECT_EQ(read_file(game / program), ws.get(program)) << program;
            EXPECT_TRUE(runs(game / program)) << program;
        }
        for (const auto& [name, bytes] : files_of(ws.dir())) {
            const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
            if (ext == ".pac" || ext == ".pic") {
                EXPECT_EQ(read_file(game / name), bytes) << name;
            }
        }
        EXPECT_FALSE(fs::exists(game / "trevasol.cfg"));
        EXPECT_FALSE(fs::exists(game / "roster.chr"));
        for (const char* folder : {"pics", "newdpics", "sound"}) {
            EXPECT_FALSE(files_of(ws.dir() / folder).empty());
            EXPECT_EQ(files_of(game / folder), files_of(ws.dir() / folder)) << folder;
            // Nothing went into the workspace's own folders.
            for (const auto& e : fs::directory_iterator(ws.dir() / folder)) EXPECT_TRUE(e.is_regular_file()) << e.path();
        }
        EXPECT_EQ(Shot(run.shot("menu.png")).text_at(16, 96, 13), "9) Build Game");
    }
}

// An existing folder is used as it is: files of the same names are
// replaced, the others stay.
TEST(BuildGame, IntoAnExistingFolder) {
    Workspace ws;
    add_programs(ws);
    Beside beside;
    fs::create_directories(beside.host / "old" / "pics");
    write_file(beside.host / "old" / "town.map", {9, 9, 9});
    write_file(beside.host / "old" / "start.zvd", Bytes(LOCATION_SIZE, 0xEE));
    write_file(beside.host / "old" / "notes.txt", {'k', 'e', 'e', 'p'});
    write_file(beside.host / "old" / "pics" / "mine.pic", {7});
    Script s;
    through(build(s.menu(), beside.dos + "\\OLD")).key("Esc").settle();
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript, "");
    const fs::path game = beside.host / "old";
    EXPECT_EQ(read_file(game / "town.map"), ws.get("town.map"));
    EXPECT_EQ(read_file(game / "start.zvd"), start_file("TOWN.MAP", 11, 20, FACING_SOUTH));
    EXPECT_EQ(read_file(game / "notes.txt"), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(read_file(game / "pics" / "mine.pic"), Bytes{7});
    EXPECT_EQ(files_of(game / "pics").size(), files_of(ws.dir() / "pics").size() + 1);
}

// The current folder is never a game's folder, however it is written: the
// build stops at once and the workspace keeps every file as it was. "{}"
// stands for the workspace's own name, "{U}" for it in capitals, "{C}"
// for its whole DOS path.
TEST(BuildGame, RefusedForTheCurrentFolderBySeveralSpellings) {
    const std::vector<std::string> spellings = {
        ".", ".\\", "..\\{}", "..\\{U}\\", "pics\\..", "..\\{}\\.\\", "self", "SELF\\pics\\..", "{C}",
    };
    for (const std::string& spelling : spellings) {
        SCOPED_TRACE(spelling);
        Workspace ws;
        add_programs(ws);
        fs::create_directory_symlink(ws.dir(), ws.dir() / "self");
        const std::string name = ws.dir().filename().string();
        std::string upper = name, whole = "C:" + ws.dir().string();
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : whole) c = c == '/' ? '\\' : char(std::toupper(static_cast<unsigned char>(c)));
        std::string target = spelling;
        for (const auto& [mark, text] : {std::pair<std::string, std::string>{"{}", name}, {"{U}", upper}, {"{C}", whole}})
            if (const size_t at = target.find(mark); at != std::string::npos) target.replace(at, mark.size(), text);
        if (target.size() > 31) continue;  // more than the dialog takes
        const auto before = files_of(ws.dir());
        Script s;
        build(s.menu(), target).wait("200ms").key("Enter").wait("200ms").shot("menu.png").key("Esc").settle();
        const HeadlessRun run = ws.run(s.end().str());
        ASSERT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(run.transcript, "[message] Illegal for path = current directory!\n");
        EXPECT_EQ(files_of(ws.dir()), before);
        EXPECT_EQ(Shot(run.shot("menu.png")).text_at(16, 96, 13), "9) Build Game");
    }
}

// A missing pics folder: its place in the game is made empty, nothing of
// the workspace itself goes in there, and the build stops there.
TEST(BuildGame, AMissingPicsFolder) {
    Workspace ws;
    add_programs(ws);
    fs::remove_all(ws.dir() / "pics");
    Beside beside;
    Script s;
    through(build(s.menu(), beside.dos + "\\game")).key("Enter").wait("200ms").key("Esc").settle();
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript, "[message] Unable to find directory pics!\n");
    const fs::path game = beside.host / "game";
    EXPECT_TRUE(fs::is_directory(game / "pics"));
    EXPECT_TRUE(fs::is_empty(game / "pics"));
    EXPECT_TRUE(fs::exists(game / "brdr.pac"));
    EXPECT_FALSE(fs::exists(game / "newdpics"));
    EXPECT_FALSE(fs::exists(game / "sound"));
}

// A typed square with no guild leads to the search over the map, which
// offers each guild square; the answer given stays in the field for the
// next question.
TEST(BuildGame, TheGuildSearchAndItsKeptAnswer) {
    const struct {
        const char* name;
        std::vector<std::string> answers;
        bool built;
        int16_t x, y;
    } cases[] = {
        {"no to both", {"n o Enter", "Enter"}, false, 0, 0},
        {"the first taken as it stands", {"Enter"}, true, 3, 5},
        {"no, then yes", {"n o Enter", "y Enter"}, true, 11, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace ws;
        add_programs(ws);
        // The town with a second guild square, before the first in the
        // search's order (x first, then the rows from the north).
        Bytes town = ws.get("town.map");
        MAP m = map_head(town);
        m.squares[21 - 5][3].special = 0;
        encode_map(&m, town.data());
        ws.put("town.map", town);
        Beside beside;
        Script s;
        build(s.menu(), beside.dos + "\\game").key("Down").key("Enter");
        s.type("0").key("Enter").type("0").key("Enter").wait("200ms").shot("first.png");
        for (size_t i = 0; i < c.answers.size(); i++) {
            s.line("key " + c.answers[i]).wait("200ms");
            if (i == 0) s.shot("second.png");
        }
        if (c.built) s.key("Enter").key("Esc").wait("200ms").key("Esc").settle();  // north, then no more maps
        else s.key("Enter").wait("200ms").key("Esc").settle();
        const HeadlessRun run = ws.run(s.end().str());
        ASSERT_EQ(run.status, 3) << run.err;
        const Shot first(run.shot("first.png"));
        EXPECT_EQ(first.text_at(28, 124, 30), "Guild at (3,5). Accept?");
        EXPECT_EQ(first.text_at(28, 136, 4), " Yes");
        const fs::path game = beside.host / "game";
        EXPECT_TRUE(fs::exists(game / "town.map"));
        if (c.built) {
            EXPECT_EQ(read_file(game / "start.zvd"), start_file("TOWN.MAP", c.x, c.y, FACING_SOUTH));
            EXPECT_EQ(run.transcript, "");
        } else {
            EXPECT_FALSE(fs::exists(game / "start.zvd"));
            EXPECT_EQ(run.transcript, "[message] No guild found on map!\n");
        }
        if (c.answers.size() > 1) {
            const Shot second(run.shot("second.png"));
            EXPECT_EQ(second.text_at(28, 124, 30), "Guild at (11,20). Accept?");
            EXPECT_EQ(second.text_at(28, 136, 4), "  no");
        }
    }
}

// Each question cancelled ends the build there without a word, keeping
// what was copied; a click on "<ESC=Cancel>" of the remaining maps goes on.
TEST(BuildGame, EveryQuestionCancelled) {
    const struct {
        const char* name;
        std::vector<std::string> keys;  // after the path
        std::vector<std::string> there, not_there;
    } cases[] = {
        {"the map list", {"Esc"}, {}, {"town.map"}},
        {"the guild's X", {"Down Enter", "Esc"}, {"town.map"}, {"start.zvd"}},
        {"the guild's Y", {"Down Enter", "type 11", "Enter", "Esc"}, {"town.map"}, {"start.zvd"}},
        {"the direction", {"Down Enter", "type 11", "Enter", "type 20", "Enter", "Esc"}, {"town.map"}, {"start.zvd"}},
        {"the remaining maps", {"Down Enter", "type 11", "Enter", "type 20", "Enter", "Enter", "Esc"},
         {"start.zvd"}, {"default.itm", "cistern.map"}},
        {"the item list", {"Down Enter", "type 11", "Enter", "type 20", "Enter", "Enter", "F1", "Esc"},
         {"start.zvd"}, {"default.itm"}},
        {"the monster list", {"Down Enter", "type 11", "Enter", "type 20", "Enter", "Enter", "F1", "Enter", "Enter", "Esc"},
         {"default.itm", "default.spl"}, {"default.mon", "torvgame"}},
        {"a click on the remaining maps' cancel goes on",
         {"Down Enter", "type 11", "Enter", "type 20", "Enter", "Enter", "click", "Esc"}, {"start.zvd"},
         {"default.itm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace ws;
        add_programs(ws);
        Beside beside;
        Script s;
        build(s.menu(), beside.dos + "\\game");
        for (const std::string& k : c.keys) {
            if (k == "click")
                s.click_at(140, 152).wait("200ms");  // "<ESC=Cancel>" of the list at (40, 48)
            else if (k.rfind("type ", 0) == 0)
                s.line(k);
            else
                s.line("key " + k);
        }
        s.wait("200ms").key("Esc").settle();
        const HeadlessRun run = ws.run(s.end().str());
        ASSERT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(run.transcript, "");
        const fs::path game = beside.host / "game";
        EXPECT_TRUE(fs::is_directory(game));
        for (const std::string& f : c.there) EXPECT_TRUE(fs::exists(game / f)) << f;
        for (const std::string& f : c.not_there) EXPECT_FALSE(fs::exists(game / f)) << f;
    }
}

// A game folder whose pics is the workspace's own pics by a link: each
// copy would land on its own source, and is refused.
TEST(BuildGame, ACopyOntoItsOwnSourceIsRefused) {
    Workspace ws;
    add_programs(ws);
    Beside beside;
    fs::create_directories(beside.host / "game");
    fs::create_directory_symlink(ws.dir() / "pics", beside.host / "game" / "pics");
    const auto pics = files_of(ws.dir() / "pics");
    Script s;
    through(build(s.menu(), beside.dos + "\\game")).key("Enter").wait("200ms").key("Esc").settle();
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript.rfind("[message] Unable to create C:", 0), 0u) << run.transcript;
    EXPECT_NE(run.transcript.find("\\GAME\\pics\\ARCH.PAC!\n"), std::string::npos) << run.transcript;
    EXPECT_EQ(count(run.transcript, "[message]"), 1);
    EXPECT_EQ(files_of(ws.dir() / "pics"), pics);
    EXPECT_FALSE(fs::exists(beside.host / "game" / "newdpics"));
}

}  // namespace
