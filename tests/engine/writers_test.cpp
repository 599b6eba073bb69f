// The record writers through the machine's files: what the loaders read
// back is what was written, byte for byte as the codecs lay it out, and a
// full disk shows as a short count.
#include "engine/writers.h"

#include "engine/loaders.h"
#include "engine/tables.h"
#include "machine_fixture.h"
#include "pc/dos_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace {

using engine_test::Machine;
using Bytes = std::vector<uint8_t>;

// Sends item, spell, monster, special, map and location records through the writers into files
// opened with pc::fopen. The results are judged by the returned byte counts, by the raw bytes on
// disk and by what the loaders put back into the global tables, which start out holding the
// built-in records. file() reads the machine's directory with a plain stream, past the pc layer,
// so a file has to be closed with pc::fclose first; one that cannot be opened comes back as an
// empty vector.
class Writers : public Machine {
protected:
    Bytes file(const char* name) const {
        std::ifstream in(dir() / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(Writers, TablesWrittenAndLoadedBack) {
    pc::File* f = pc::fopen("out.itm", "wb");
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < item_count; ++i) EXPECT_EQ(write_item_record(f, &item_table[i]), ITEM_SIZE);
    ASSERT_EQ(pc::fclose(f), 0);
    const Bytes bytes = file("out.itm");
    ASSERT_EQ(bytes.size(), size_t(11 * ITEM_SIZE));
    uint8_t want[ITEM_SIZE];
    encode_item(&builtin_items[9], want);
    // Records follow one another with no header, so record 9 starts at 9 * ITEM_SIZE; a record
    // well past the first also shows up a wrong stride.
    EXPECT_EQ(0, std::memcmp(bytes.data() + 9 * ITEM_SIZE, want, ITEM_SIZE));

    f = pc::fopen("out.spl", "wb");
    for (int i = 0; i < spell_count; ++i) write_spell_record(f, &spell_table[i]);
    pc::fclose(f);
    f = pc::fopen("out.mon", "wb");
    for (int i = 0; i < monster_count; ++i) write_monster_record(f, &monster_table[i]);
    pc::fclose(f);

    // Cleared so that the comparisons below can match only through what the loaders read from the
    // files.
    std::memset(item_table, 0, sizeof item_table);
    std::memset(spell_table, 0, sizeof spell_table);
    std::memset(monster_table, 0, sizeof monster_table);
    load_item_file("out.itm");
    load_spell_file("out.spl");
    load_monster_file("out.mon");
    EXPECT_EQ(item_count, 11);
    EXPECT_EQ(spell_count, 10);
    EXPECT_EQ(monster_count, 10);
    EXPECT_EQ(0, std::memcmp(item_table, builtin_items, sizeof builtin_items));
    EXPECT_EQ(0, std::memcmp(spell_table, builtin_spells, sizeof builtin_spells));
    EXPECT_EQ(0, std::memcmp(monster_table, builtin_monsters, sizeof builtin_monsters));
    EXPECT_EQ(transcript(), "");
}

TEST_F(Writers, MapWithItsSpecialsAndALocation) {
    MAP map{};
    set_text_field(map.name, sizeof map.name, "Written");
    set_text_field(map.file_name, sizeof map.file_name, "written");
    map.map_type = MAP_WILDERNESS;
    // MAP{} leaves 0 in special, which is the index of the first record, so squares without a
    // special need -1.
    for (auto& row : map.squares)
        for (SQUARE& sq : row) sq.special = -1;
    // Index 4 is the last of the five records written below.
    map.squares[20][1].special = 4;
    pc::File* f = pc::fopen("written.map", "wb");
    EXPECT_EQ(write_map_head(f, &map), MAP_HEAD_SIZE);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(write_special_record(f, &builtin_specials[i]), SPECIAL_SIZE);
    ASSERT_EQ(pc::fclose(f), 0);
    EXPECT_EQ(file("written.map").size(), size_t(MAP_HEAD_SIZE + 5 * SPECIAL_SIZE));

    std::memset(special_table, 0, sizeof special_table);
    // Zeroed like map, since the memcmp below also covers the bytes after the names.
    MAP back{};
    EXPECT_EQ(load_map_file("written", &back), 1);
    EXPECT_EQ(0, std::memcmp(&back, &map, sizeof map));
    EXPECT_EQ(special_count, 5);
    EXPECT_EQ(0, std::memcmp(special_table, builtin_specials, sizeof builtin_specials));

    LOCATION loc{};
    set_text_field(loc.map, sizeof loc.map, "WRITTEN.MAP");
    loc.x = 1;
    loc.y = 1;
    loc.facing = FACING_SOUTH;
    f = pc::fopen("start.zvd", "wb");
    EXPECT_EQ(write_location_record(f, &loc), LOCATION_SIZE);
    pc::fclose(f);
    const Bytes bytes = file("start.zvd");
    // The 11 letters are padded with zeros to offset 14; then come 16-bit values, low byte first:
    // 1 and 1 for the square, 2 for FACING_SOUTH and a final 0.
    EXPECT_EQ(bytes, (Bytes{'W', 'R', 'I', 'T', 'T', 'E', 'N', '.', 'M', 'A', 'P', 0, 0, 0, 1, 0, 1, 0, 2, 0, 0, 0}));
}

TEST_F(Writers, FullDiskGivesAShortCount) {
    pc::dos_limit_free_space(100);
    pc::File* f = pc::fopen("full.itm", "wb");
    ASSERT_NE(f, nullptr);
    const int32_t first = write_item_record(f, &item_table[0]);
    const int32_t second = write_item_record(f, &item_table[1]);
    pc::fclose(f);
    // The limit is not tied to this file, so it is put back for whatever runs next.
    pc::dos_limit_free_space(-1);
    // Two item records need more than the 100 bytes left; which of them is cut short depends on
    // ITEM_SIZE, so either will do.
    EXPECT_TRUE(first < ITEM_SIZE || second < ITEM_SIZE) << first << " " << second;
}

}  // namespace
