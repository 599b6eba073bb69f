// The sample adventure as the game will read it: every file decoded with the
// engine's codecs, the start on a guild square, every special and teleport
// pointing somewhere real, and the game directory laid out for play.
#include "kit/adventure.h"

#include "engine/records.h"
#include "engine/tables.h"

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

struct LoadedMap {
    MAP head;
    std::vector<SPECIAL> specials;
};

std::map<std::string, std::vector<uint8_t>> files_by_name() {
    std::map<std::string, std::vector<uint8_t>> out;
    for (const kit::DataFile& f : kit::sample_adventure()) out[f.name] = f.bytes;
    return out;
}

LoadedMap load(const std::vector<uint8_t>& bytes) {
    LoadedMap m{};
    decode_map(bytes.data(), &m.head);
    const size_t n = (bytes.size() - MAP_HEAD_SIZE) / SPECIAL_SIZE;
    m.specials.resize(n);
    for (size_t i = 0; i < n; ++i) decode_special(bytes.data() + MAP_HEAD_SIZE + i * SPECIAL_SIZE, &m.specials[i]);
    return m;
}

bool has_action(const SPECIAL& s, int16_t action) {
    for (const SPECIAL_LINE& l : s.lines)
        if (l.then_action == action || (l.condition != -1 && l.else_action == action)) return true;
    return false;
}

// The squares reachable from (x, row) through sides that are not walls.
std::set<int> reachable(const MAP& map, int x, int row) {
    const int dx[4] = {0, 1, 0, -1}, drow[4] = {-1, 0, 1, 0};
    std::set<int> seen = {row * 22 + x};
    std::vector<int> todo = {row * 22 + x};
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        for (int side = 0; side < 4; ++side) {
            if (wall_kind(map.squares[at / 22][at % 22].walls, int16_t(side)) == WALL_WALL) continue;
            const int next = ((at / 22 + drow[side] + 22) % 22) * 22 + (at % 22 + dx[side] + 22) % 22;
            if (seen.insert(next).second) todo.push_back(next);
        }
    }
    return seen;
}

TEST(Adventure, FilesHoldWholeRecords) {
    auto files = files_by_name();
    ASSERT_EQ(files.size(), 6u);
    EXPECT_EQ(files["start.zvd"].size(), size_t(LOCATION_SIZE));
    EXPECT_EQ(files["default.itm"].size(), size_t(11 * ITEM_SIZE));
    EXPECT_EQ(files["default.spl"].size(), size_t(10 * SPELL_SIZE));
    EXPECT_EQ(files["default.mon"].size(), size_t(10 * MONSTER_SIZE));
    for (const char* name : {"town.map", "cistern.map"}) {
        const size_t size = files[name].size();
        ASSERT_GE(size, size_t(MAP_HEAD_SIZE)) << name;
        EXPECT_EQ((size - MAP_HEAD_SIZE) % SPECIAL_SIZE, 0u) << name;
        EXPECT_LE((size - MAP_HEAD_SIZE) / SPECIAL_SIZE, 30u) << name;
    }
    // The tables are the built-in ones, record by record.
    ITEM item;
    decode_item(files["default.itm"].data() + 4 * ITEM_SIZE, &item);
    EXPECT_STREQ(item.name, "Mandolin");
    SPELL spell;
    decode_spell(files["default.spl"].data() + 9 * SPELL_SIZE, &spell);
    EXPECT_STREQ(spell.code, "DIMA");
    MONSTER monster;
    decode_monster(files["default.mon"].data() + 8 * MONSTER_SIZE, &monster);
    EXPECT_STREQ(monster.name, "Giant Spider");
}

TEST(Adventure, StartsInTheGuildFacingAwayFromItsDoor) {
    auto files = files_by_name();
    LOCATION start;
    decode_location(files["start.zvd"].data(), &start);
    EXPECT_STREQ(start.map, "town.map");
    EXPECT_EQ(start.global_flags, 0);
    ASSERT_TRUE(start.x >= 0 && start.x < 22 && start.y >= 0 && start.y < 22);
    const LoadedMap town = load(files["town.map"]);
    EXPECT_STREQ(town.head.file_name, "town");
    EXPECT_EQ(town.head.map_type, MAP_CITY);
    const SQUARE& sq = town.head.squares[21 - start.y][start.x];
    ASSERT_GE(sq.special, 0);
    ASSERT_LT(size_t(sq.special), town.specials.size());
    // A guild square as Build Game finds one: a line that enters the guild.
    EXPECT_TRUE(has_action(town.specials[sq.special], 23));
    // Leaving, the party turns about and steps out: that side is open.
    EXPECT_NE(wall_kind(sq.walls, int16_t((start.facing + 2) % 4)), WALL_WALL);
    EXPECT_EQ(wall_kind(sq.walls, start.facing), WALL_WALL);
}

TEST(Adventure, TownHasTheShopTheBoardAndStairsDown) {
    const LoadedMap town = load(files_by_name()["town.map"]);
    std::set<int16_t> actions;
    for (const SPECIAL& s : town.specials)
        for (int16_t a : {int16_t(23), int16_t(24), int16_t(25), int16_t(22)})
            if (has_action(s, a)) actions.insert(a);
    EXPECT_EQ(actions, (std::set<int16_t>{22, 23, 24, 25}));
}

TEST(Adventure, MapsAreWholeAndEverySpecialIsReachable) {
    auto files = files_by_name();
    LOCATION start;
    decode_location(files["start.zvd"].data(), &start);
    const std::map<std::string, LoadedMap> maps = {{"town", load(files["town.map"])},
                                                   {"cistern", load(files["cistern.map"])}};
    for (const auto& [name, m] : maps) {
        SCOPED_TRACE(name);
        EXPECT_STREQ(m.head.file_name, name.c_str());
        // Both faces of every wall agree, as the editor draws them.
        for (int row = 0; row < 22; ++row)
            for (int x = 0; x < 22; ++x) {
                const uint8_t w = m.head.squares[row][x].walls;
                EXPECT_EQ(wall_kind(w, FACING_EAST), wall_kind(m.head.squares[row][(x + 1) % 22].walls, FACING_WEST))
                    << x << "," << row;
                EXPECT_EQ(wall_kind(w, FACING_SOUTH),
                          wall_kind(m.head.squares[(row + 1) % 22][x].walls, FACING_NORTH))
                    << x << "," << row;
            }
        // Entered from the guild or from the stairs a teleport lands on.
        int from_x = start.x, from_row = 21 - start.y;
        if (name == "cistern")
            for (const auto& [other, om] : maps)
                for (const SPECIAL& s : om.specials)
                    for (const SPECIAL_LINE& l : s.lines)
                        if (l.then_action == 22 && std::string(l.then_text) == "cistern") {
                            from_x = l.then_values[0];
                            from_row = 21 - l.then_values[1];
                        }
        const std::set<int> seen = reachable(m.head, from_x, from_row);
        int carrying = 0;
        for (int row = 0; row < 22; ++row)
            for (int x = 0; x < 22; ++x) {
                const int16_t sp = m.head.squares[row][x].special;
                if (sp == -1) continue;
                ++carrying;
                EXPECT_GE(sp, 0);
                EXPECT_LT(size_t(sp), m.specials.size());
                EXPECT_TRUE(seen.count(row * 22 + x)) << "special " << sp << " at " << x << "," << row;
            }
        EXPECT_EQ(size_t(carrying), m.specials.size());
        // Teleports go to a map of the adventure, onto an open square.
        for (const SPECIAL& s : m.specials)
            for (const SPECIAL_LINE& l : s.lines)
                for (int part = 0; part < 2; ++part) {
                    const int16_t action = part ? l.else_action : l.then_action;
                    if (action != 22 || (part && l.condition == -1)) continue;
                    const char* target = part ? l.else_text : l.then_text;
                    const int16_t* v = part ? l.else_values : l.then_values;
                    ASSERT_TRUE(maps.count(target)) << target;
                    ASSERT_TRUE(v[0] >= 0 && v[0] < 22 && v[1] >= 0 && v[1] < 22 && v[2] >= 0 && v[2] < 4);
                    const MAP& dest = maps.at(target).head;
                    EXPECT_GT(reachable(dest, v[0], 21 - v[1]).size(), 1u) << target;
                }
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
        fs::remove_all(root);
        fs::create_directories(root / "kit" / "pics");
        fs::create_directories(root / "kit" / "newdpics");
        put(root / "kit" / "logo.pic", "L");
        put(root / "kit" / "logo.pac", "P");
        put(root / "kit" / "trevasol.cfg", "editor only");
        put(root / "kit" / "pics" / "orc.pac", "O");
        put(root / "kit" / "newdpics" / "dun0f0.pic", "W");
        put(root / "torvgame", "game program");
        put(root / "setup", "setup program");
    }
    void TearDown() override { fs::remove_all(root); }
    static void put(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    static std::string get(const fs::path& p) {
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
                             "setup.zvd", "logo.pic", "logo.pac", "pics/orc.pac", "newdpics/dun0f0.pic"})
        EXPECT_TRUE(fs::is_regular_file(game / name)) << name;
    EXPECT_TRUE(fs::is_directory(game / "sound"));
    EXPECT_FALSE(fs::exists(game / "trevasol.cfg"));
    EXPECT_EQ(get(game / "torvgame"), "game program");
    EXPECT_EQ(get(game / "setup"), "setup program");
    EXPECT_EQ(get(game / "setup.zvd"), std::string("\x04\x00\x06\x00\x05\x00", 6));
    EXPECT_EQ(get(game / "pics" / "orc.pac"), "O");
    EXPECT_TRUE(fs::is_regular_file(game / "roster.chr"));
    EXPECT_TRUE(fs::is_regular_file(game / "roster.par"));
    EXPECT_EQ(get(game / "roster.chr"), "");
    EXPECT_EQ(get(game / "roster.par"), "");
}

TEST_F(GameDirectory, LayingItOutAgainKeepsTheRosters) {
    const fs::path game = root / "game";
    fs::create_directories(game);
    put(game / "roster.chr", std::string(94, 'c'));
    put(game / "roster.par", std::string(134, 'p'));
    kit::write_game_directory((root / "kit").string(), game.string(), (root / "torvgame").string(),
                              (root / "setup").string());
    EXPECT_EQ(get(game / "roster.chr"), std::string(94, 'c'));
    EXPECT_EQ(get(game / "roster.par"), std::string(134, 'p'));
}

}  // namespace
