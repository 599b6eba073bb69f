// The sample adventure as the game will read it: every file decoded with the
// engine's codecs, the start on a guild square, every special and teleport
// pointing somewhere real, and the game directory laid out for play.
#include "kit/adventure.h"

#include "adventure_files.h"
#include "engine/records.h"
#include "engine/tables.h"
#include "kit/adventure_tables.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using adventure_test::LoadedMap;
using adventure_test::files_by_name;
using adventure_test::load_map;

// Looks for the action in both branches of each line. A condition of -1 marks a line without a
// test, so its else_action is ignored there and a stray value in that field can't count as a
// match.
bool has_action(const SPECIAL& s, int16_t action) {
    for (const SPECIAL_LINE& l : s.lines)
        if (l.then_action == action || (l.condition != -1 && l.else_action == action)) return true;
    return false;
}

// The squares reachable from (x, row) through sides that are not walls.
std::set<int> reachable(const MAP& map, int x, int row) {
    // The index into these tables is also the side handed to wall_kind, so the order has to stay
    // the engine's: 0 goes up a row, 1 goes right, 2 goes down a row, 3 goes left. Sides that
    // differ by 2 are opposite.
    const int dx[4] = {0, 1, 0, -1}, drow[4] = {-1, 0, 1, 0};
    // A square is kept as one number, row * 22 + x, so x 3 in row 2 is 47, and 47 / 22 and 47 % 22
    // give the pair back. The map test looks squares up in the result with the same formula.
    std::set<int> seen = {row * 22 + x};
    std::vector<int> todo = {row * 22 + x};
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        for (int side = 0; side < 4; ++side) {
            // Only the face on the square being left is asked. That is enough because the map test
            // checks separately that both faces of a wall agree. Every kind other than WALL_WALL
            // counts as a way through.
            if (wall_kind(map.squares[at / 22][at % 22].walls, int16_t(side)) == WALL_WALL) continue;
            // The map wraps round at its edges. Adding 22 before the remainder keeps the step of
            // -1 from going negative: from row 0 upwards it is (0 - 1 + 22) % 22 = 21.
            const int next = ((at / 22 + drow[side] + 22) % 22) * 22 + (at % 22 + dx[side] + 22) % 22;
            // insert reports true only for a square not yet seen, so each square is queued once at
            // most and the walk ends after no more than 484 of them.
            if (seen.insert(next).second) todo.push_back(next);
        }
    }
    return seen;
}

TEST(Adventure, FilesHoldWholeRecords) {
    auto files = files_by_name();
    // The eight are the start, the three tables and the four maps looked up below. The settings
    // file is not among them; it comes from vga_settings and has a test of its own.
    ASSERT_EQ(files.size(), 8u);
    EXPECT_EQ(files["start.zvd"].size(), size_t(LOCATION_SIZE));
    EXPECT_EQ(files["default.itm"].size(), size_t(kit::kItemCount * ITEM_SIZE));
    EXPECT_EQ(files["default.spl"].size(), size_t(kit::kSpellCount * SPELL_SIZE));
    EXPECT_EQ(files["default.mon"].size(), size_t(kit::kMonsterCount * MONSTER_SIZE));
    // Each table fits what a file may hold.
    EXPECT_LE(int(kit::kItemCount), 100);
    EXPECT_LE(int(kit::kSpellCount), 100);
    EXPECT_LE(int(kit::kMonsterCount), 100);
    for (const char* name : {"town.map", "cistern.map", "moor.map", "keep.map"}) {
        const size_t size = files[name].size();
        // This has to stop the test and not just report, since the sizes are unsigned: for a file
        // shorter than the head, the subtraction below would wrap to a huge number.
        ASSERT_GE(size, size_t(MAP_HEAD_SIZE)) << name;
        // A map file is one head followed by whole specials and nothing else, so what remains
        // after the head must divide evenly, into 30 specials at most.
        EXPECT_EQ((size - MAP_HEAD_SIZE) % SPECIAL_SIZE, 0u) << name;
        EXPECT_LE((size - MAP_HEAD_SIZE) / SPECIAL_SIZE, 30u) << name;
    }
    // The records are the kit's own, at the places its maps name them.
    ITEM item;
    // Records have a fixed size, so record n starts at byte n * ITEM_SIZE. Reading by the kit's
    // constant and comparing the name shows that the constant and the order of the table still
    // match; a record inserted ahead of it without renumbering would fail here.
    decode_item(files["default.itm"].data() + kit::kReevesWrit * ITEM_SIZE, &item);
    EXPECT_STREQ(item.name, "Reeve's Writ");
    SPELL spell;
    decode_spell(files["default.spl"].data() + kit::kGlimmer * SPELL_SIZE, &spell);
    EXPECT_STREQ(spell.code, "GLIM");
    MONSTER monster;
    decode_monster(files["default.mon"].data() + kit::kMagisterDusk * MONSTER_SIZE, &monster);
    EXPECT_STREQ(monster.name, "Magister Dusk");
}

TEST(Adventure, StartsInTheGuildFacingAwayFromItsDoor) {
    auto files = files_by_name();
    LOCATION start;
    decode_location(files["start.zvd"].data(), &start);
    EXPECT_STREQ(start.map, "town.map");
    EXPECT_EQ(start.global_flags, 0);
    // An assertion, because both coordinates index the squares further down.
    ASSERT_TRUE(start.x >= 0 && start.x < 22 && start.y >= 0 && start.y < 22);
    const LoadedMap town = load_map(files["town.map"]);
    EXPECT_STREQ(town.head.file_name, "town");
    EXPECT_EQ(town.head.map_type, MAP_CITY);
    // Rows are stored from the other end than y counts: y 21 is row 0 and y 0 is row 21. The same
    // flip is applied wherever a location or a teleport target is turned into a row.
    const SQUARE& sq = town.head.squares[21 - start.y][start.x];
    // A square without a special holds -1, so both bounds are needed before the number may index
    // the specials.
    ASSERT_GE(sq.special, 0);
    ASSERT_LT(size_t(sq.special), town.specials.size());
    // A guild square as Build Game finds one: a line that enters the guild.
    EXPECT_TRUE(has_action(town.specials[sq.special], 23));
    // Leaving, the party turns about and steps out: that side is open.
    EXPECT_NE(wall_kind(sq.walls, int16_t((start.facing + 2) % 4)), WALL_WALL);
    EXPECT_EQ(wall_kind(sq.walls, start.facing), WALL_WALL);
    // The first square outside sets the goal.
    const int16_t outside = town.head.squares[21 - start.y + 1][start.x].special;
    ASSERT_GE(outside, 0);
    EXPECT_STREQ(town.specials[outside].name, "notice board");
}

TEST(Adventure, TownHasTheGuildTheShopTheBoardAndWaysOut) {
    const LoadedMap town = load_map(files_by_name()["town.map"]);
    std::set<int16_t> actions;
    for (const SPECIAL& s : town.specials)
        for (int16_t a : {int16_t(22), int16_t(23), int16_t(24), int16_t(25)})
            if (has_action(s, a)) actions.insert(a);
    // Only the four codes asked for can enter the set, so equality means that each occurs
    // somewhere in the town, in either branch of a line. Other actions in the town don't disturb
    // the test.
    EXPECT_EQ(actions, (std::set<int16_t>{22, 23, 24, 25}));
}

TEST(Adventure, OneMapOfEachType) {
    std::set<int16_t> types;
    for (const auto& [name, m] : adventure_test::maps()) types.insert(m.head.map_type);
    // Maps of the same type fall together in the set, so this proves that all four types occur and
    // that no other does.
    EXPECT_EQ(types, (std::set<int16_t>{MAP_DUNGEON_1, MAP_DUNGEON_2, MAP_CITY, MAP_WILDERNESS}));
}

// Every map is entered somewhere (the start, or where a teleport lands),
// every square that carries a special can be walked to from there, every
// special is carried by a square or put on one by another special, and
// every teleport lands on an open square of a map of the adventure.
TEST(Adventure, MapsAreWholeAndEverySpecialIsReachable) {
    auto files = files_by_name();
    LOCATION start;
    decode_location(files["start.zvd"].data(), &start);
    const std::map<std::string, LoadedMap> maps = adventure_test::maps();
    // Lists the ways into each map, by map name without its extension, as pairs of x and stored
    // row. The start is the first way into the town; the loop below adds the teleports.
    std::map<std::string, std::vector<std::pair<int, int>>> entries = {{"town", {{start.x, 21 - start.y}}}};
    for (const auto& [name, m] : maps)
        for (const SPECIAL& s : m.specials)
            for (const adventure_test::LineAction& a : adventure_test::actions_of(s))
                if (a.code == 22) {
                    // Action 22 carries the name of the map in its text, x and y in p1 and p2, and
                    // the facing in p3. The checks stop the test because these numbers later index
                    // the squares.
                    ASSERT_TRUE(maps.count(a.text)) << a.text;
                    ASSERT_TRUE(a.p1 >= 0 && a.p1 < 22 && a.p2 >= 0 && a.p2 < 22 && a.p3 >= 0 && a.p3 < 4);
                    entries[a.text].push_back({a.p1, 21 - a.p2});
                }
    for (const auto& [name, m] : maps) {
        SCOPED_TRACE(name);
        EXPECT_STREQ(m.head.file_name, name.c_str());
        // Both faces of every wall agree, as the editor draws them.
        for (int row = 0; row < 22; ++row)
            for (int x = 0; x < 22; ++x) {
                // A wall between two squares is stored in both. Comparing just the east and south
                // faces still covers every pair once, because the west and north faces are the
                // other halves, and the remainder joins column 21 to column 0.
                const uint8_t w = m.head.squares[row][x].walls;
                EXPECT_EQ(wall_kind(w, FACING_EAST), wall_kind(m.head.squares[row][(x + 1) % 22].walls, FACING_WEST))
                    << x << "," << row;
                EXPECT_EQ(wall_kind(w, FACING_SOUTH),
                          wall_kind(m.head.squares[(row + 1) % 22][x].walls, FACING_NORTH))
                    << x << "," << row;
            }
        // Must come before the lookup below, where entries[name] would quietly add an empty list
        // for a map that nothing leads to.
        ASSERT_TRUE(entries.count(name)) << "no way in";
        std::set<int> seen;
        for (const auto& [x, row] : entries[name]) {
            const std::set<int> from = reachable(m.head, x, row);
            // The set includes the landing square itself, so a size of 1 means that all four of
            // its sides are walls.
            EXPECT_GT(from.size(), 1u) << "a landing square shut in at " << x << "," << row;
            // The areas are joined over all ways in, so a special passes when any one of them
            // leads to it. Every teleport counts as a way in, without first checking that the
            // teleport itself can be walked to.
            seen.insert(from.begin(), from.end());
        }
        std::set<int16_t> carried;
        for (int row = 0; row < 22; ++row)
            for (int x = 0; x < 22; ++x) {
                const int16_t sp = m.head.squares[row][x].special;
                if (sp == -1) continue;
                carried.insert(sp);
                EXPECT_GE(sp, 0);
                EXPECT_LT(size_t(sp), m.specials.size());
                EXPECT_TRUE(seen.count(row * 22 + x)) << "special " << sp << " at " << x << "," << row;
            }
        // Actions 29 and 50 name in p1 a special that they put on a square, so one that no square
        // holds at first still counts as carried.
        for (const SPECIAL& s : m.specials)
            for (const adventure_test::LineAction& a : adventure_test::actions_of(s))
                if (a.code == 29 || a.code == 50) carried.insert(a.p1);
        // The set counts a special once however many squares hold it. With numbers from 0 to n -
        // 1, a size of n leaves none unused.
        EXPECT_EQ(carried.size(), m.specials.size());
    }
}

TEST(Adventure, SettingsAreForVga) {
    const kit::DataFile s = kit::vga_settings();
    EXPECT_EQ(s.name, "setup.zvd");
    EXPECT_EQ(s.bytes, (std::vector<uint8_t>{4, 0, 6, 0, 5, 0}));
}

class GameDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("torv-game-" + std::to_string(::getpid()));
        // Clears what an earlier run may have left under the same process id, for instance one
        // that died before TearDown.
        fs::remove_all(root);
        fs::create_directories(root / "kit" / "pics");
        fs::create_directories(root / "kit" / "newdpics");
        put(root / "kit" / "logo.pic", "L");
        put(root / "kit" / "logo.pac", "P");
        // Belongs to the kit but must not reach the game; the layout test checks that it is
        // absent.
        put(root / "kit" / "trevasol.cfg", "editor only");
        put(root / "kit" / "pics" / "orc.pac", "O");
        put(root / "kit" / "newdpics" / "dun0f0.pic", "W");
        put(root / "torvgame", "game program");
        put(root / "setup", "setup program");
    }
    void TearDown() override { fs::remove_all(root); }
    // Creates no directories: with a missing parent the stream fails without a word and no file
    // appears. Callers make the directory first.
    static void put(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    static std::string get(const fs::path& p) {
        // A file that is missing reads as an empty string, just like an empty file, so tests
        // expecting empty content must check existence separately.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path root;
};

TEST_F(GameDirectory, LaidOutAsBuildGameLaysItOut) {
    const fs::path game = root / "game";
    kit::write_game_directory((root / "kit").string(), game.string(), (root / "torvgame").string(),
                              (root / "setup").string());
    for (const char* name : {"start.zvd", "default.itm", "default.spl", "default.mon", "town.map", "cistern.map",
                             "moor.map", "keep.map", "setup.zvd", "logo.pic", "logo.pac", "pics/orc.pac",
                             "newdpics/dun0f0.pic"})
        EXPECT_TRUE(fs::is_regular_file(game / name)) << name;
    // The kit directory built above has no sound directory, so this one has to be made by the
    // layout itself.
    EXPECT_TRUE(fs::is_directory(game / "sound"));
    EXPECT_FALSE(fs::exists(game / "trevasol.cfg"));
    EXPECT_EQ(get(game / "torvgame"), "game program");
    EXPECT_EQ(get(game / "setup"), "setup program");
    // The length is given because the string holds zero bytes; without it the text would end at
    // the first one and compare as a single byte.
    EXPECT_EQ(get(game / "setup.zvd"), std::string("\x04\x00\x06\x00\x05\x00", 6));
    EXPECT_EQ(get(game / "pics" / "orc.pac"), "O");
    // Checked before the contents, since get would return "" for absent rosters as well.
    EXPECT_TRUE(fs::is_regular_file(game / "roster.chr"));
    EXPECT_TRUE(fs::is_regular_file(game / "roster.par"));
    EXPECT_EQ(get(game / "roster.chr"), "");
    EXPECT_EQ(get(game / "roster.par"), "");
}

TEST_F(GameDirectory, LayingItOutAgainKeepsTheRosters) {
    const fs::path game = root / "game";
    fs::create_directories(game);
    // Filled rosters are in place before the layout runs. It may create the empty ones seen in the
    // test above only where none exist, or players would lose their characters. The bytes are mere
    // filler, as they only have to survive.
    put(game / "roster.chr", std::string(94, 'c'));
    put(game / "roster.par", std::string(134, 'p'));
    kit::write_game_directory((root / "kit").string(), game.string(), (root / "torvgame").string(),
                              (root / "setup").string());
    EXPECT_EQ(get(game / "roster.chr"), std::string(94, 'c'));
    EXPECT_EQ(get(game / "roster.par"), std::string(134, 'p'));
}

// The files as the kit program writes them, through the engine's record
// writers, hold the same bytes as the adventure in memory; the guide goes
// into the workspace and not into a game.
TEST_F(GameDirectory, WrittenThroughTheWritersAsInMemory) {
    // Nothing here creates this directory, so the comparison below also depends on the writer
    // making it.
    const fs::path dir = root / "written";
    kit::write_sample_adventure(dir.string());
    for (const kit::DataFile& f : kit::sample_adventure())
        EXPECT_EQ(get(dir / f.name), std::string(f.bytes.begin(), f.bytes.end())) << f.name;
    EXPECT_EQ(get(dir / kit::kGuideName), kit::guide_text());
    const fs::path game = root / "game";
    kit::write_game_directory((root / "kit").string(), game.string(), (root / "torvgame").string(),
                              (root / "setup").string());
    for (const kit::DataFile& f : kit::sample_adventure())
        EXPECT_EQ(get(game / f.name), std::string(f.bytes.begin(), f.bytes.end())) << f.name;
    EXPECT_FALSE(fs::exists(game / kit::kGuideName));
}

}  // namespace
