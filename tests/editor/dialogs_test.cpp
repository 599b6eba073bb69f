// The editor's dialogs driven by keys in the machine: the number dialog's
// range and typing rules, the text dialog's length and empty text, and the
// list's first line, highlight, scrolling, paging and create modes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/dialogs.h"
#include "editor/title.h"
#include "editor_fixture.h"
#include "editor_machine.h"
#include "engine/startup.h"
#include "engine/tables.h"

namespace {

using editor_test::EditorMachine;
using Keys = std::vector<std::string>;

std::string joined(const Keys& keys) {
    std::string s;
    for (const std::string& k : keys) s += k + " ";
    return s;
}

using Dialogs = EditorMachine;

// The number dialog: the value typed, refused outside its range with the
// text left as typed, the initial value on Esc. "Value out of range!" is a
// message box that the key after the refused Enter closes.
TEST_F(Dialogs, InputNumberTakesATypedValueInRange) {
    const struct {
        int16_t initial, lo, hi;
        Keys keys;
        int16_t result;
        int refusals;
    } cases[] = {
        {7, 0, 15, {"2", "0", "Enter", "Enter", "Esc"}, 7, 1},
        {7, 0, 15, {"2", "0", "Enter", "Enter", "Backspace", "Enter"}, 2, 1},
        {7, 0, 15, {"1", "2", "Enter"}, 12, 0},
        {7, 0, 15, {"F1"}, 7, 0},
        {100, 0, 32000, {"Backspace", "Enter"}, 10, 0},
        // No printable key yet: the digit still replaces the whole text.
        {100, 0, 32000, {"Backspace", "5", "Enter"}, 5, 0},
        // Read wide: 70000 does not wrap round into the range.
        {3, -32768, 32767, {"7", "0", "0", "0", "0", "Enter", "Enter", "Esc"}, 3, 1},
        {3, 0, 5000, {"7", "0", "0", "0", "0", "Enter", "Enter", "Esc"}, 3, 1},
        {3, -32768, 32767, {"-", "9", "9", "9", "9", "Enter"}, -9999, 0},
        {3, 0, 9, {"a", "b", "Enter"}, 3, 0},
        {5, -10, 10, {"-", "7", "Enter"}, -7, 0},
        // Five characters at most.
        {0, 0, 32000, {"1", "2", "3", "4", "5", "6", "Enter"}, 12345, 0},
        // The initial value itself may lie outside the range.
        {-1, 0, 21, {"Enter", "Enter", "Esc"}, -1, 1},
        {-1, 0, 21, {"Esc"}, -1, 0},
        // A blank is no printable key: the digit after it replaces all.
        {4, 0, 99, {"Space", "2", "Enter"}, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.keys));
        const size_t before = transcript().size();
        press(c.keys);
        EXPECT_EQ(input_number(c.initial, "Value", c.lo, c.hi), c.result);
        EXPECT_FALSE(keys_left());
        EXPECT_EQ(editor_test::count(transcript().substr(before), "[message] Value out of range!\n"), c.refusals);
    }
}

// The title names the range; the field starts with the value.
TEST_F(Dialogs, InputNumberShowsItsRangeAndValue) {
    std::string title, field;
    then([&] {
        title = text_of(2);
        field = text_of(3);
    });
    keys({"Esc"});
    EXPECT_EQ(input_number(-21, "Base AC:", -21, 10), -21);
    EXPECT_EQ(title, "Base AC: -21-10");
    EXPECT_EQ(field, "   -21");
}

// The text dialog takes n characters, no more; an empty text cannot be
// accepted; Esc leaves the caller's text as it was.
TEST_F(Dialogs, InputStringKeepsToItsLength) {
    const struct {
        int16_t n;
        const char* start;
        Keys keys;
        int16_t result;
        const char* text;
    } cases[] = {
        {4, "ab", {"c", "d", "e", "f", "g", "Enter"}, 0, "cdef"},
        {4, "ab", {"F1"}, 0, "ab"},
        {4, "ab", {"Backspace", "c", "Enter"}, 0, "c"},
        {4, "ab", {"Backspace", "Backspace", "Enter", "F1", "Esc"}, -1, "ab"},
        {4, "ab", {"x", "Esc"}, -1, "ab"},
        // A blank goes to the field as it is; the first printable key then
        // empties it all the same.
        {4, "ab", {"Space", "Enter"}, 0, "ab "},
        {4, "ab", {"Space", "c", "Space", "d", "Enter"}, 0, "c d"},
        // A caller's text longer than the field shows its first n.
        {4, "abcdefgh", {"Enter"}, 0, "abcd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.keys));
        char text[40] = {};
        std::snprintf(text, sizeof text, "%s", c.start);
        press(c.keys);
        EXPECT_EQ(input_string(c.n, text, "Name:"), c.result);
        EXPECT_STREQ(text, c.text);
        EXPECT_FALSE(keys_left());
    }
}

TEST_F(Dialogs, InputStringTakesThirtyOneCharacters) {
    char text[32] = "x";
    type(std::string(32, 'k'));
    keys({"Enter"});
    EXPECT_EQ(input_string(31, text, "Path:"), 0);
    EXPECT_EQ(std::string(text), std::string(31, 'k'));
}

// ---- the list -------------------------------------------------------------------------------

// Where a list opens: a current entry of 5 or more in a long list on the
// fifth line, as far as the list reaches.
TEST(PickerStart, TopAndLitLine) {
    const struct {
        int16_t count, mode, top, line;
    } cases[] = {
        {12, 10, 4, 6},  // entries 4 to 11, entry 10 on the seventh line
        {12, 11, 4, 7},  {12, 5, 1, 4},  {12, 4, 0, 4},   {12, 0, 0, 0},  {100, 50, 46, 4},
        {100, 99, 92, 7}, {8, 7, 0, 7},   {9, 8, 1, 7},    {12, -1, 0, 0}, {12, -2, 0, 0},
        // An entry the list does not have is no current entry.
        {12, 12, 0, 0},  {5, 9, 0, 0},   {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.mode));
        int16_t top = -9, line = -9;
        picker_start(c.count, c.mode, &top, &line);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(line, c.line);
    }
}

struct Names {
    std::vector<std::string> text;
    std::vector<const char*> ptrs;
    explicit Names(int n) {
        for (int i = 0; i < n; i++) text.push_back("name " + std::to_string(i));
        for (const std::string& t : text) ptrs.push_back(t.c_str());
    }
};

// The keys through a list of 12 or 8 names: lines, scrolling, paging.
TEST_F(Dialogs, PickFromTableMovesAndScrolls) {
    const struct {
        int16_t count, mode;
        Keys keys;
        int16_t result;
    } cases[] = {
        {12, 10, {"Enter"}, 10},
        {12, 10, {"Esc"}, 10},
        {12, 10, {"Up", "Enter"}, 9},
        {12, 10, {"Down", "Down", "Down", "Enter"}, 11},
        {12, -1, {"End", "Enter"}, 4},
        {12, -1, {"PgDn", "Enter"}, 4},
        {12, -1, {"End", "PgUp", "Enter"}, 0},
        {12, -1, {"End", "Home", "Down", "Enter"}, 1},
        {12, -1, {"Up", "Enter"}, 0},
        {12, -1, {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter"}, 8},
        {12, -1, {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down",
                  "Down", "Enter"},
         11},
        {12, 11, {"Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Enter"}, 3},
        // Eight names or fewer: paging does nothing.
        {8, -1, {"PgDn", "End", "Enter"}, 0},
        {8, 3, {"End", "Enter"}, 3},
        {5, -1, {"Down", "Down", "Down", "Down", "Down", "Down", "Enter"}, 4},
        // 'C' creates only in a create mode.
        {5, 2, {"c", "C", "Enter"}, 2},
        // No current entry in the list: the first line, and Esc keeps it.
        {5, 9, {"Esc"}, 9},
        {5, 9, {"Enter"}, 0},
        {5, -1, {"Esc"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.mode) + ": " + joined(c.keys));
        const Names names(c.count);
        press(c.keys);
        EXPECT_EQ(pick_from_table(names.ptrs.data(), c.count, c.mode, 240), c.result);
        EXPECT_FALSE(keys_left());
    }
}

// The lines shown and lit: the current entry's line and the highlighted
// one in 0xE0, the rest in 0xF0; names cut to the width.
TEST_F(Dialogs, PickFromTableShowsAndLightsItsLines) {
    std::vector<std::string> shown;
    std::vector<uint8_t> colours;
    auto look = [&] {
        shown.clear();
        colours.clear();
        for (int16_t e = 3; e <= 11; e++) shown.push_back(text_of(e)), colours.push_back(colour_of(e));
    };
    Names names(12);
    names.text[4] = "a name of thirty-five characters ..";
    names.ptrs[4] = names.text[4].c_str();
    then(look);
    keys({"Esc"});
    pick_from_table(names.ptrs.data(), 12, 10, 240);
    const std::vector<std::string> expected = {"a name of thirty-five charac", "name 5", "name 6", "name 7", "name 8",
                                               "name 9", "name 10", "name 11", " "};
    EXPECT_EQ(shown, expected);
    const std::vector<uint8_t> lit = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xE0, 0xF0, 0xF0};
    EXPECT_EQ(colours, lit);

    // Moving up keeps the current entry lit beside the highlight.
    then(look);
    keys({"Up"});
    then(look);
    keys({"Esc"});
    pick_from_table(names.ptrs.data(), 12, 10, 184);
    EXPECT_EQ(shown[0], "a name of thirty-five");  // 21 characters at 184 pixels
    const std::vector<uint8_t> moved = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xE0, 0xE0, 0xF0, 0xF0};
    EXPECT_EQ(colours, moved);
}

// A create mode offers "(create new)" and moves "<ESC=Cancel>" to the
// right; Esc then gives -1.
TEST_F(Dialogs, CreateModesOfferANewEntry) {
    std::string create, plain;
    int16_t cancel_x = 0, plain_x = 0;
    const Names names(3);
    then([&] {
        create = text_of(11);
        cancel_x = x_of(12);
    });
    keys({"Esc"});
    EXPECT_EQ(pick_from_table(names.ptrs.data(), 3, PICK_CREATE_ITEM, 240), -1);
    then([&] {
        plain = text_of(11);
        plain_x = x_of(12);
    });
    keys({"Esc"});
    EXPECT_EQ(pick_from_table(names.ptrs.data(), 3, 1, 240), 1);
    EXPECT_EQ(create, "(create new)");
    EXPECT_EQ(plain, " ");
    EXPECT_EQ(cancel_x - plain_x, 50);
}

// "(create new)" makes the record at once; at 100 the table is full and the
// list stays open.
TEST_F(Dialogs, CreateNewItemUntilTheTableIsFull) {
    const Names names(1);
    keys({"c"});
    EXPECT_EQ(pick_from_table(names.ptrs.data(), 1, PICK_CREATE_ITEM, 240), BUILTIN_ITEMS);
    EXPECT_EQ(item_count, BUILTIN_ITEMS + 1);
    EXPECT_STREQ(item_table[BUILTIN_ITEMS].name, "item");

    item_count = MAX_ITEMS;
    keys({"c", "Enter", "c", "Enter", "Esc"});
    EXPECT_EQ(pick_from_table(names.ptrs.data(), 1, PICK_CREATE_ITEM, 240), -1);
    EXPECT_EQ(item_count, MAX_ITEMS);
    EXPECT_EQ(editor_test::count(transcript(), "[message] Item table full!\n"), 2);

    const struct {
        int16_t mode;
        int16_t* count;
        int16_t limit;
        const char* message;
    } full[] = {{PICK_CREATE_SPELL, &spell_count, MAX_SPELLS, "Spell table full!"},
                {PICK_CREATE_MONSTER, &monster_count, MAX_MONSTERS, "Monster table full!"},
                {PICK_CREATE_SPECIAL, &special_count, MAX_SPECIALS, "Special table full!"}};
    for (const auto& f : full) {
        *f.count = f.limit;
        keys({"c", "Enter", "Esc"});
        EXPECT_EQ(pick_from_table(names.ptrs.data(), 1, f.mode, 240), -1);
        EXPECT_EQ(*f.count, f.limit);
        EXPECT_NE(transcript().find(std::string("[message] ") + f.message), std::string::npos);
    }
}

// A record's value below -1 opens the list with no current entry, never a
// create mode: nothing is created and Esc keeps the value.
TEST_F(Dialogs, ValuesBelowMinusOneAreNoCreateMode) {
    const Names names(4);
    for (int16_t value : {int16_t(-2), int16_t(-3), int16_t(-5), int16_t(-7), int16_t(-300)}) {
        SCOPED_TRACE(value);
        std::string create;
        then([&] { create = text_of(11); });
        keys({"c", "Esc"});
        const int16_t spells = spell_count, monsters = monster_count, items = item_count;
        EXPECT_EQ(pick_current(names.ptrs.data(), 4, value, 240), value);
        EXPECT_EQ(create, " ");
        EXPECT_EQ(spell_count, spells);
        EXPECT_EQ(monster_count, monsters);
        EXPECT_EQ(item_count, items);
        keys({"Down", "Enter"});
        EXPECT_EQ(pick_current(names.ptrs.data(), 4, value, 240), 1);
    }
}

TEST(YesAnswers, YesOrYInAnyCase) {
    for (const char* yes : {"yes", "YES", "Yes", "y", "Y", "yEs"}) EXPECT_TRUE(is_yes(yes)) << yes;
    for (const char* no : {"", "no", "n", "ye", "yess", " y", "y "}) EXPECT_FALSE(is_yes(no)) << no;
}


// The list over the editor's picture: the menu picture's corner as its
// background, its shadow under it, and the menu picture's first colours in
// the editor's palette, by adapter; without the flag none of that.
TEST_F(Dialogs, MenuBackgroundModeTakesTheMenuPicture) {
    const Names names(3);
    for (uint8_t type : {VIDEO_VGA, VIDEO_EGA, VIDEO_CGA, VIDEO_TANDY}) {
        for (uint8_t mode : {uint8_t(1), uint8_t(0)}) {
            SCOPED_TRACE(std::to_string(type) + (mode ? " over the menu" : " plain"));
            video_type = type;
            set_video_mode();
            std::memset(&editor_palette, 0x11, sizeof editor_palette);
            std::memset(&menu_palette, 0x22, sizeof menu_palette);
            for (size_t i = 0; i < sizeof list_background; i++) list_background[i] = uint8_t(i * 13 + i / 120);
            menu_background_mode = mode;
            int16_t shadow_dx = 0, shadow_dy = 0;
            bool background = true, plain = true;
            then([&] {
                const ELEMENT* w = top_window();
                shadow_dx = int16_t(w[0].x - w[1].x);
                shadow_dy = int16_t(w[0].y - w[1].y);
                const uint8_t* image = static_cast<const uint8_t*>(w[1].data);
                for (size_t i = 0; i < sizeof list_background; i++) {
                    background = background && image[i] == list_background[i];
                    // Inside its frame, the window's fill.
                    const size_t row = i / 120, column = i % 120;
                    if (row >= 2 && row < 110 && column >= 1 && column < 119) plain = plain && image[i] == 0xCC;
                }
            });
            keys({"Esc"});
            EXPECT_EQ(pick_from_table(names.ptrs.data(), 3, PICK_CREATE_ITEM, 240), -1);
            menu_background_mode = 0;
            EXPECT_EQ(shadow_dx, mode ? 0 : -4);
            EXPECT_EQ(shadow_dy, mode ? 0 : 4);
            EXPECT_EQ(background, mode == 1);
            EXPECT_EQ(plain, mode == 0);
            // Which colours were taken: VGA its first 13, EGA and Tandy the
            // first 16 of their colour map, CGA the first 16 of its own.
            const size_t vga = mode && type == VIDEO_VGA ? 39 : 0;
            const size_t ega = mode && (type == VIDEO_EGA || type == VIDEO_TANDY) ? 16 : 0;
            const size_t cga = mode && type == VIDEO_CGA ? 16 : 0;
            for (size_t i = 0; i < sizeof editor_palette.vga_dac; i++)
                ASSERT_EQ(editor_palette.vga_dac[i], i < vga ? 0x22 : 0x11) << "VGA byte " << i;
            for (size_t i = 0; i < sizeof editor_palette.ega_colour_map; i++)
                ASSERT_EQ(editor_palette.ega_colour_map[i], i < ega ? 0x22 : 0x11) << "EGA entry " << i;
            for (size_t i = 0; i < sizeof editor_palette.cga_colour_map; i++)
                ASSERT_EQ(editor_palette.cga_colour_map[i], i < cga ? 0x22 : 0x11) << "CGA entry " << i;
            for (uint8_t r : editor_palette.ega_registers) ASSERT_EQ(r, 0x11);
            EXPECT_EQ(editor_palette.cga_background, 0x11);
            EXPECT_EQ(editor_palette.cga_palette, 0x11);
        }
    }
}

}  // namespace
