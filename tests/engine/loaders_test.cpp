// The table and map loaders on files made in the test: how many records a
// file gives, what stays as it was, and the boxes the player sees.
#include "engine/loaders.h"

#include "engine/tables.h"
#include "machine_fixture.h"
#include "screen/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using engine_test::Machine;
using Bytes = std::vector<uint8_t>;

Bytes item_file(int records, int extra = 0) {
    Bytes b;
    for (int i = 0; i < records; ++i) {
        ITEM it{};
        set_text_field(it.name, sizeof it.name, ("Item " + std::to_string(i)).c_str());
        it.price = int16_t(i);
        it.spell = -1;
        Bytes r(ITEM_SIZE);
        encode_item(&it, r.data());
        b.insert(b.end(), r.begin(), r.end());
    }
    b.insert(b.end(), size_t(extra), uint8_t('z'));
    return b;
}

Bytes spell_file(int records, int extra = 0) {
    Bytes b;
    for (int i = 0; i < records; ++i) {
        SPELL s{};
        set_text_field(s.name, sizeof s.name, ("Spell " + std::to_string(i)).c_str());
        set_text_field(s.code, sizeof s.code, "ABCD");
        s.level = int16_t(i);
        Bytes r(SPELL_SIZE);
        encode_spell(&s, r.data());
        b.insert(b.end(), r.begin(), r.end());
    }
    b.insert(b.end(), size_t(extra), uint8_t('z'));
    return b;
}

Bytes monster_file(int records, int extra = 0) {
    Bytes b;
    for (int i = 0; i < records; ++i) {
        MONSTER m{};
        set_text_field(m.name, sizeof m.name, ("Beast " + std::to_string(i)).c_str());
        m.level = int16_t(i % 21);
        Bytes r(MONSTER_SIZE);
        encode_monster(&m, r.data());
        b.insert(b.end(), r.begin(), r.end());
    }
    b.insert(b.end(), size_t(extra), uint8_t('z'));
    return b;
}

// A map named by its file name, with one wall and the given number of
// special squares (plus extra bytes after them).
Bytes map_file(const char* file_name, int specials, int extra = 0, int head = MAP_HEAD_SIZE) {
    MAP m{};
    set_text_field(m.name, sizeof m.name, "Test Map");
    set_text_field(m.file_name, sizeof m.file_name, file_name);
    m.map_type = MAP_DUNGEON_2;
    for (auto& row : m.squares)
        for (SQUARE& sq : row) sq.special = -1;
    m.squares[3][4].walls = 0x55;
    m.squares[3][4].special = 0;
    Bytes b(MAP_HEAD_SIZE);
    encode_map(&m, b.data());
    b.resize(size_t(head));
    for (int i = 0; i < specials; ++i) {
        SPECIAL s{};
        set_text_field(s.name, sizeof s.name, ("sq " + std::to_string(i)).c_str());
        for (SPECIAL_LINE& l : s.lines) l.condition = -1;
        s.lines[0].then_action = 13;
        Bytes r(SPECIAL_SIZE);
        encode_special(&s, r.data());
        b.insert(b.end(), r.begin(), r.end());
    }
    b.insert(b.end(), size_t(extra), uint8_t('z'));
    return b;
}

class Loaders : public Machine {};

TEST_F(Loaders, TableFilesAtTheirLimits) {
    struct Case {
        const char* what;
        int table;  // 0 items, 1 spells, 2 monsters
        int records, extra;
        int16_t count;
        const char* message;  // or ""
    };
    const Case cases[] = {
        {"empty item file", 0, 0, 0, 0, ""},
        {"one item", 0, 1, 0, 1, ""},
        {"100 items", 0, 100, 0, 100, ""},
        {"101 items", 0, 101, 0, 100, "[message] Error while reading item file\n"},
        {"120 items", 0, 120, 0, 100, "[message] Error while reading item file\n"},
        {"10 spells and 3 bytes", 1, 10, 3, 10, "[message] Error while reading spell file\n"},
        {"a part of one spell", 1, 0, 75, 0, "[message] Error while reading spell file\n"},
        {"100 monsters", 2, 100, 0, 100, ""},
        {"101 monsters", 2, 101, 0, 100, "[message] Error while reading monster file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill_builtin_tables();
        const size_t before = transcript().size();
        press({"Enter"});  // for a message box, if one comes
        switch (c.table) {
        case 0:
            put("t.itm", item_file(c.records, c.extra));
            load_item_file("t.itm");
            EXPECT_EQ(item_count, c.count);
            break;
        case 1:
            put("t.spl", spell_file(c.records, c.extra));
            load_spell_file("t.spl");
            EXPECT_EQ(spell_count, c.count);
            break;
        default:
            put("t.mon", monster_file(c.records, c.extra));
            load_monster_file("t.mon");
            EXPECT_EQ(monster_count, c.count);
            break;
        }
        EXPECT_EQ(transcript().substr(before), c.message);
        EXPECT_EQ(keys_left(), c.message[0] == 0);  // the key closed the box, or no box came
        while (keys_left()) {
            pc::REGS r{};
            pc::int86(0x16, r);  // function 0: take the key
        }
    }
}

TEST_F(Loaders, RecordsReplaceTheirSlotsAndLeaveTheRest) {
    put("a.itm", item_file(3));
    load_item_file("a.itm");
    EXPECT_EQ(item_count, 3);
    EXPECT_STREQ(item_table[2].name, "Item 2");
    EXPECT_EQ(item_table[2].spell, -1);
    EXPECT_STREQ(item_table[3].name, "Staff");  // built-in, above the count

    // A partial record does not touch its slot.
    put("b.spl", spell_file(2, 40));
    press({"Enter"});
    load_spell_file("b.spl");
    EXPECT_EQ(spell_count, 2);
    EXPECT_STREQ(spell_table[1].name, "Spell 1");
    EXPECT_STREQ(spell_table[2].name, "Cure");

    // The 101st record is read into the spare slot only.
    put("c.mon", monster_file(101));
    press({"Enter"});
    load_monster_file("c.mon");
    EXPECT_EQ(monster_count, 100);
    EXPECT_STREQ(monster_table[99].name, "Beast 99");
}

TEST_F(Loaders, MissingTableFileLeavesTheTable) {
    struct Case {
        int table;
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {0, "none.itm", "[disk] none.itm rb\n[message] Unable to open item file!\n"},
        {1, "none.spl", "[disk] none.spl rb\n[message] Unable to open spell file!\n"},
        {2, "none.mon", "[disk] none.mon rb\n[message] Unable to open monster file!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = transcript().size();
        press({"i", "Enter"});
        if (c.table == 0) load_item_file(c.name);
        if (c.table == 1) load_spell_file(c.name);
        if (c.table == 2) load_monster_file(c.name);
        EXPECT_EQ(transcript().substr(before), c.shown);
        EXPECT_FALSE(keys_left());
    }
    EXPECT_EQ(item_count, 11);
    EXPECT_EQ(spell_count, 10);
    EXPECT_EQ(monster_count, 10);
    EXPECT_STREQ(item_table[0].name, "Torch");
}

TEST_F(Loaders, MapFileAndItsSpecialSquares) {
    struct Case {
        const char* what;
        int specials, extra;
        int16_t result, count;
        const char* messages;
    };
    const Case cases[] = {
        {"no specials", 0, 0, 1, 0, ""},
        {"30 specials", 30, 0, 1, 30, ""},
        {"31 specials", 31, 0, -1, 30,
         "[message] Error while reading special squares in map file\n[message] Error while reading map file\n"},
        {"2 specials and a part", 2, 100, -1, 2,
         "[message] Error while reading special squares in map file\n[message] Error while reading map file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill_builtin_tables();
        put("cave.map", map_file("cave", c.specials, c.extra));
        const size_t before = transcript().size();
        press({"Enter", "Enter"});
        MAP map{};
        EXPECT_EQ(load_map_file("cave", &map), c.result);
        EXPECT_EQ(special_count, c.count);
        EXPECT_EQ(transcript().substr(before), c.messages);
        // The head is in, whole.
        EXPECT_STREQ(map.file_name, "cave");
        EXPECT_EQ(map.map_type, MAP_DUNGEON_2);
        EXPECT_EQ(map.squares[3][4].walls, 0x55);
        EXPECT_EQ(map.squares[3][5].special, -1);
        if (c.count > 0) {
            EXPECT_STREQ(special_table[c.count - 1].name, ("sq " + std::to_string(c.count - 1)).c_str());
        }
        while (keys_left()) {
            pc::REGS r{};
            pc::int86(0x16, r);
        }
    }
}

// A head cut short changes nothing: the map in play and its special squares
// stay as they were.
TEST_F(Loaders, ShortMapHeadKeepsThePreviousMap) {
    put("old.map", map_file("old", 2));
    ASSERT_EQ(load_map_file("old", &current_map), 1);
    for (int head : {0, 1, 44, 1979}) {
        SCOPED_TRACE(head);
        put("new.map", map_file("new", 0, 0, head));
        const size_t before = transcript().size();
        press({"Enter"});
        EXPECT_EQ(load_map_file("new", &current_map), -1);
        EXPECT_EQ(transcript().substr(before), "[message] Error while reading map file\n");
        EXPECT_FALSE(keys_left());
        EXPECT_STREQ(current_map.file_name, "old");
        EXPECT_EQ(current_map.squares[3][4].walls, 0x55);
        EXPECT_EQ(special_count, 2);
        EXPECT_STREQ(special_table[1].name, "sq 1");
    }
}

TEST_F(Loaders, MapNames) {
    put("cave.map", map_file("cave", 0));
    put("cave.xyz", map_file("xyz", 0));
    put("sub/deep.map", map_file("deep", 0));
    struct Case {
        const char* name;
        const char* file_name;  // loaded, or nullptr when refused
        const char* shown;      // the name in the disk-error box
    };
    const Case cases[] = {
        {"cave", "cave", nullptr},
        {"CAVE", "cave", nullptr},        // names are found without regard to case
        {"cave.xyz", "xyz", nullptr},     // a name with a dot is taken as it is
        {"sub\\deep", nullptr, "sub\\deep.map"},
        {"sub/deep.map", nullptr, "sub/deep.map"},
        {"..\\cave.map", nullptr, "..\\cave.map"},
        {"a:cave", nullptr, "a:cave.map"},
        {"", nullptr, ".map"},
        {"thirteen_char", nullptr, "thirteen_char.map"},  // fits, but no such file
        {"fourteen_chars", nullptr, "fourteen_chars"},    // no room for ".map"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = transcript().size();
        if (!c.file_name) press({"r", "i", "Enter"});
        MAP map{};
        const int16_t result = load_map_file(c.name, &map);
        if (c.file_name) {
            EXPECT_EQ(result, 1);
            EXPECT_STREQ(map.file_name, c.file_name);
            EXPECT_EQ(transcript().substr(before), "");
        } else {
            EXPECT_EQ(result, -1);
            const std::string box = std::string("[disk] ") + c.shown + " rb\n";
            EXPECT_EQ(transcript().substr(before), box + box + "[message] Unable to open map file!\n");
        }
        EXPECT_FALSE(keys_left());
    }
    // And the rule itself.
    EXPECT_TRUE(map_name_is_local("town.map"));
    EXPECT_FALSE(map_name_is_local("x..y"));
    EXPECT_FALSE(map_name_is_local("c:x"));
}

}  // namespace

namespace {

uint8_t screen_at(int x, int y) { return pc::far_ptr(0xA000, 0)[y * 320 + x]; }

class PleaseWait : public engine_test::Machine {};

// Thirteen by three cells of colour 15 from (108, 168) to (211, 191), the
// words in colour 0 from (116, 176), nothing around them touched.
TEST_F(PleaseWait, NoticeCellsAndText) {
    std::memset(pc::far_ptr(0xA000, 0), 9, 320 * 200);
    show_please_wait();
    struct Probe {
        int x, y;
        uint8_t value;
    };
    const Probe probes[] = {
        {108, 168, 15}, {211, 168, 15}, {108, 191, 15}, {211, 191, 15},  // the corners
        {115, 176, 15}, {204, 183, 15},  // beside the words
        {107, 168, 9},  {212, 180, 9},   {150, 167, 9}, {150, 192, 9},  // just outside
    };
    for (const Probe& p : probes) EXPECT_EQ(screen_at(p.x, p.y), p.value) << p.x << "," << p.y;
    // The middle row of cells holds " Please wait " in the font, ink 0.
    const char* row = " Please wait ";
    for (int g = 0; g < 13; ++g)
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                const bool ink = glyph_font[row[g] - 0x20][r] & (0x80 >> c);
                ASSERT_EQ(screen_at(108 + g * 8 + c, 176 + r), ink ? 0 : 15) << "cell " << g << " " << c << "," << r;
            }
    // The rows above and below are blank.
    for (int y : {168, 175, 184, 191})
        for (int x = 108; x < 212; ++x) ASSERT_EQ(screen_at(x, y), 15) << x << "," << y;
}

// A pointer on the screen is taken off while the notice is drawn and put
// back on top of it: taking it away later leaves the notice as it is drawn
// with no pointer, not what lay there before.
TEST_F(PleaseWait, PointerGoesOverTheNotice) {
    uint8_t* screen = pc::far_ptr(0xA000, 0);
    std::memset(screen, 9, 320 * 200);
    show_please_wait();
    const std::vector<uint8_t> plain(screen, screen + 320 * 200);

    std::memset(screen, 9, 320 * 200);
    pointer_x = 120;
    pointer_y = 172;
    pointer_show_count = 0;
    show_pointer();
    pointer_visible = 1;
    const std::vector<uint8_t> with_pointer(screen, screen + 320 * 200);
    show_please_wait();
    EXPECT_EQ(pointer_show_count, 1);
    EXPECT_EQ(pointer_visible, 1);
    int pointer_pixels = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        if (with_pointer[i] != 9) {
            ++pointer_pixels;
            EXPECT_EQ(screen[i], with_pointer[i]) << "pointer pixel " << i % 320 << "," << i / 320;
        }
    EXPECT_GT(pointer_pixels, 0);
    hide_pointer();
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), screen));
}

}  // namespace
