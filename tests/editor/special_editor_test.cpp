// The special editor driven by keys in the machine: Ins and Del on the
// form's lines, the digit keys and paging, the line dialog's two versions
// with Down's stops and the offset, and every kind of placeholder asked
// for in the phrase's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/special_editor.h"
#include "editor/special_phrases.h"
#include "editor_machine.h"
#include "engine/tables.h"

namespace {

using editor_test::EditorMachine;
using Keys = std::vector<std::string>;

std::string joined(const Keys& keys) {
    std::string s;
    for (const std::string& k : keys) s += k + " ";
    return s;
}

class SpecialEditor : public EditorMachine {
protected:
    // Special 0 with twenty lines told apart by their first value.
    void number_the_lines() {
        for (int i = 0; i < SPECIAL_LINES; i++) {
            special_table[0].lines[i] = SPECIAL_LINE{};
            special_table[0].lines[i].condition = -1;
            special_table[0].lines[i].then_action = 35;  // set counter
            special_table[0].lines[i].then_values[0] = int16_t(i + 1);
        }
    }
    // The first value of every line; 0 for an empty one.
    static std::vector<int> line_marks() {
        std::vector<int> marks;
        for (const SPECIAL_LINE& l : special_table[0].lines) {
            const bool empty = l.condition == -1 && l.then_action == 0;
            marks.push_back(empty ? 0 : l.then_values[0]);
        }
        return marks;
    }
    // The editor on a screen of its own: every run starts with no window.
    void run(const Keys& keys) {
        the_tree[0].kind = ELEMENT_END;
        window_memory_used = 0;
        border_picture_loaded = 0;
        press(keys);
        edit_specials();
        EXPECT_FALSE(keys_left());
    }
    // The text of an element of the window on top, with a check of its
    // highlight.
    static bool lit(int16_t index) { return colour_of(index) == COLOUR_HIGHLIGHT; }
};

std::vector<int> marks(std::initializer_list<int> values) { return std::vector<int>(values); }

// Ins moves the lines from the highlighted one down and empties it, the
// twentieth falling off; Del moves the lines after it up and empties the
// twentieth. Neither does anything with the name lit; Esc drops it all.
TEST_F(SpecialEditor, InsAndDelMoveTheLines) {
    const struct {
        const char* name;
        Keys keys;  // after the pick of special 0
        std::vector<int> marks;
    } cases[] = {
        {"Ins on the fifth line", {"Down", "Down", "Down", "Down", "Down", "Ins", "F1"},
         marks({1, 2, 3, 4, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})},
        {"Del on the first line", {"Down", "Del", "F1"},
         marks({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0})},
        {"Ins on line 20", {"End", "Down", "Down", "Down", "Down", "Down", "Ins", "F1"},
         marks({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0})},
        {"Del on line 20", {"End", "Down", "Down", "Down", "Down", "Down", "Del", "F1"},
         marks({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0})},
        {"Del on the third line of the second page", {"PgDn", "Down", "Down", "Down", "Del", "F1"},
         marks({1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0})},
        {"Ins twice", {"Down", "Ins", "Ins", "F1"},
         marks({0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})},
        {"Ins and Del with the name lit", {"Ins", "Del", "F1"},
         marks({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})},
        {"Esc drops the changes", {"Down", "Del", "Esc"},
         marks({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        number_the_lines();
        Keys keys = {"Enter"};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        run(keys);
        EXPECT_EQ(line_marks(), c.marks);
    }
}

// The digit keys open the line dialog of the visible lines; paging moves
// the visible lines by five, Home and End to the first and last page.
TEST_F(SpecialEditor, DigitKeysOpenTheVisibleLines) {
    const struct {
        Keys keys;  // then 't' in the dialog makes the line an IF line
        int line;
    } cases[] = {
        {{"3"}, 2},
        {{"PgDn", "3"}, 7},
        {{"PgDn", "PgDn", "PgUp", "5"}, 9},
        {{"End", "1"}, 15},
        {{"End", "PgDn", "5"}, 19},
        {{"PgDn", "Home", "PgUp", "1"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.keys));
        number_the_lines();
        Keys keys = {"Enter"};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        keys.insert(keys.end(), {"t", "F1", "F1"});
        run(keys);
        for (int i = 0; i < SPECIAL_LINES; i++)
            EXPECT_EQ(special_table[0].lines[i].condition, i == c.line ? 0 : -1) << i;
    }
}

// The form of a new special: its name and twenty lines of DO nothing, the
// second and third rows blank, the numbers of the visible lines.
TEST_F(SpecialEditor, ANewSpecial) {
    std::vector<std::string> shown;
    keys({"c"});
    then([&] {
        for (int16_t i = 1; i <= 25; i++) shown.push_back(text_of(i));
    });
    keys({"End"});
    std::vector<std::string> last_page;
    then([&] {
        for (int16_t i = 19; i <= 23; i++) last_page.push_back(text_of(i));
    });
    keys({"Esc"});
    const int16_t before = special_count;
    run({});
    ASSERT_EQ(special_count, before + 1);  // in the table at once, Esc or not
    EXPECT_STREQ(special_table[before].name, "special");
    for (const SPECIAL_LINE& l : special_table[before].lines) {
        EXPECT_EQ(l.condition, -1);
        EXPECT_EQ(l.then_action, 0);
    }
    ASSERT_EQ(shown.size(), 25u);
    EXPECT_EQ(shown[0], "Name:  " + std::string(19, ' ') + "special");
    for (int k = 0; k < 5; k++) {
        EXPECT_EQ(shown[1 + 3 * k], "DO   nothing                   ") << k;
        EXPECT_EQ(shown[2 + 3 * k], BLANK_ROW) << k;
        EXPECT_EQ(shown[3 + 3 * k], BLANK_ROW) << k;
        EXPECT_EQ(shown[18 + k], " " + std::to_string(k + 1) + ". ") << k;
    }
    EXPECT_EQ(shown[16], "<F1=Done>");
    EXPECT_EQ(shown[17], "<ESC=Cancel>");
    EXPECT_EQ(shown[23], "up");
    EXPECT_EQ(shown[24], "dn");
    EXPECT_EQ(last_page, (std::vector<std::string>{"16. ", "17. ", "18. ", "19. ", "20. "}));
}

// The line dialog keeps a DO and an IF version: switching shows the other
// as it was, a fresh IF line shows condition 0 with item 0 and THEN and
// ELSE nothing, and F1 stores the version on show. Down stops on the
// first row of a DO line and reaches the ELSE row of an IF line.
TEST_F(SpecialEditor, TheLineDialogsTwoVersions) {
    number_the_lines();
    special_table[0].lines[1] = SPECIAL_LINE{};
    special_table[0].lines[1].condition = 4;  // an IF line
    special_table[0].lines[1].else_action = 1;
    std::vector<std::string> rows;
    std::vector<bool> lights;
    const auto look = [&] {
        for (int16_t i = 2; i <= 5; i++) rows.push_back(text_of(i));
    };
    const auto lights_on = [&] {
        for (int16_t i = 2; i <= 5; i++) lights.push_back(lit(i));
    };
    // Line 1, a DO line: down to the row and no further; to IF and down to
    // its ELSE; back to DO; stored.
    keys({"Enter", "1"});
    then(look);
    keys({"Down", "Down", "Down"});
    then(lights_on);
    keys({"t"});
    then(look);
    keys({"Down", "Down", "Down"});
    then(lights_on);
    keys({"t"});
    then(look);
    keys({"F1"});
    // Line 2, an IF line, made a DO line.
    keys({"2", "T"});
    then(look);
    keys({"F1"});
    // Line 3 made an IF line and cancelled.
    keys({"3", "t", "Esc", "F1"});
    run({});
    const std::vector<std::string> expected = {
        "Type:  Action         ", "DO   set counter to 1          ", BLANK_ROW, BLANK_ROW,
        "Type:  Conditional    ", "IF   anyone is carrying Torch  ", "THEN nothing                   ",
        "ELSE nothing                   ",
        "Type:  Action         ", "DO   set counter to 1          ", BLANK_ROW, BLANK_ROW,
        "Type:  Action         ", "DO   nothing                   ", BLANK_ROW, BLANK_ROW,
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(lights, (std::vector<bool>{false, true, false, false, false, false, false, true}));
    const SPECIAL_LINE* lines = special_table[0].lines;
    EXPECT_EQ(lines[0].condition, -1);
    EXPECT_EQ(lines[0].then_action, 35);
    EXPECT_EQ(lines[0].then_values[0], 1);
    EXPECT_EQ(lines[1].condition, -1);  // an empty DO line
    EXPECT_EQ(lines[1].then_action, 0);
    EXPECT_EQ(lines[2].condition, -1);
    EXPECT_EQ(lines[2].then_values[0], 3);
}

// Choosing a phrase asks for its placeholders in their order, each from 0
// or the first entry: Esc in a number dialog stores 0 (also for $G, whose
// range starts at 1), Esc in a list entry 0, Esc in $N's file list leaves
// "blank.map". Esc in the phrase list keeps the code and asks again.
TEST_F(SpecialEditor, PlaceholdersAreAskedInTheirOrder) {
    const auto downs = [](int n) { return Keys(size_t(n), "Down"); };
    const auto concat = [](std::initializer_list<Keys> parts) {
        Keys all;
        for (const Keys& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const struct {
        const char* name;
        Keys keys;  // in the dialog of line 1, a DO line "set counter to 1"
        SPECIAL_LINE line;
    } cases[] = {
        {"a number and a monster, both cancelled",
         concat({{"Down", "Enter"}, downs(3), {"Enter", "Esc", "Esc"}}),  // from 35 to 38
         [] {
             SPECIAL_LINE l{};
             l.condition = -1, l.then_action = 38;
             return l;
         }()},
        {"the teleport with its file list cancelled",
         concat({{"Down", "Enter"}, Keys(13, "Up"), {"Enter", "3", "Enter", "2", "1", "Enter", "Down", "Enter", "Esc"}}),
         [] {
             SPECIAL_LINE l{};
             l.condition = -1, l.then_action = 22;
             l.then_values[0] = 3, l.then_values[1] = 21, l.then_values[2] = 1;
             set_text_field(l.then_text, sizeof l.then_text, "blank.map");
             return l;
         }()},
        {"a text and an item, damage and a trap's message",
         concat({{"Down", "Enter"}, downs(5),
                 {"Enter", "Down", "Enter", "Down", "Enter", "4", "0", "Enter", "N", "e", "e", "d", "l", "e", "s", "Enter"}}),
         [] {
             SPECIAL_LINE l{};
             l.condition = -1, l.then_action = 40;
             l.then_values[0] = 1, l.then_values[1] = 1, l.then_values[2] = 40;
             set_text_field(l.then_text, sizeof l.then_text, "Needles");
             return l;
         }()},
        {"Esc in the phrase list asks again",
         {"Down", "Enter", "Esc", "9", "Enter"},
         [] {
             SPECIAL_LINE l{};
             l.condition = -1, l.then_action = 35;
             l.then_values[0] = 9;
             return l;
         }()},
        {"a monster's name into the condition's text and value",
         concat({{"t", "Down", "Enter"}, downs(7), {"Enter", "Down", "Down", "Enter"}}),
         [] {
             SPECIAL_LINE l{};
             l.condition = 7, l.condition_value = 2;
             set_text_field(l.condition_text, sizeof l.condition_text, "Lizard");
             return l;
         }()},
        {"a class",
         concat({{"t", "Down", "Enter"}, downs(8), {"Enter", "Down", "Down", "Down", "Enter"}}),
         [] {
             SPECIAL_LINE l{};
             l.condition = 8, l.condition_value = 3;  // Torv
             return l;
         }()},
        {"a race, then a sound for THEN",
         concat({{"t", "Down", "Enter"}, downs(16), {"Enter", "Down", "Down", "Enter", "Down", "Enter"}, downs(34),
                 {"Enter", "1", "2", "Enter", "Enter", "Esc"}}),
         [] {
             SPECIAL_LINE l{};
             l.condition = 16, l.condition_value = 2;  // Dwarf
             l.then_action = 34, l.then_values[0] = 0;  // 11 is the last sound; Esc then gives 0
             return l;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        number_the_lines();
        Keys keys = {"Enter", "1"};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        keys.insert(keys.end(), {"F1", "F1"});
        run(keys);
        const SPECIAL_LINE& got = special_table[0].lines[0];
        EXPECT_EQ(got.condition, c.line.condition);
        EXPECT_STREQ(got.condition_text, c.line.condition_text);
        EXPECT_EQ(got.condition_value, c.line.condition_value);
        EXPECT_EQ(got.then_action, c.line.then_action);
        EXPECT_STREQ(got.then_text, c.line.then_text);
        for (int v = 0; v < 3; v++) EXPECT_EQ(got.then_values[v], c.line.then_values[v]) << v;
        EXPECT_EQ(got.else_action, c.line.else_action);
    }
}

// The dialog shows 26 characters of a row from an offset that Right and
// Left move by 20, from 0 up to 100.
TEST_F(SpecialEditor, TheOffsetScrollsTheRows) {
    number_the_lines();
    SPECIAL_LINE& l = special_table[0].lines[0];
    l.then_action = 40;
    l.then_values[0] = 4, l.then_values[1] = 7, l.then_values[2] = 12;
    set_text_field(l.then_text, sizeof l.then_text, "The lid bites!");
    std::vector<std::string> rows;
    const auto look = [&] { rows.push_back(text_of(3)); };
    keys({"Enter", "1"});
    then(look);
    for (const char* k : {"Right", "Right", "Right", "Left", "Right", "Right", "Right", "Right"}) {
        keys({k});
        then(look);
    }
    keys({"Left", "Left", "Left", "Left", "Left", "Left"});
    then(look);
    keys({"Esc", "Esc"});
    run({});
    SPECIAL_LINE shown = l;
    const auto at = [&](int16_t offset) {
        char row[ROW_TEXT_SIZE];
        return std::string(format_special_clause(ROW_DO, &shown, row, 0, offset));
    };
    EXPECT_EQ(rows, (std::vector<std::string>{at(0), at(20), at(40), at(60), at(40), at(60), at(80), at(100), at(100),
                                              at(0)}));
    EXPECT_EQ(at(0), "DO   chest holding Mandolin,tra");
}

}  // namespace
