// The rows of a special's lines as the special editor shows them: every
// condition and action phrase with its placeholders filled from the line,
// the 26 slots from an offset, and codes and indexes from a file that lie
// beyond their tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "editor/special_phrases.h"
#include "editor/forms.h"
#include "engine/members.h"
#include "engine/tables.h"
#include "screen/windows.h"

namespace {

// The whole composed text of a row: the slots of the row at offsets 0, 20,
// 40 ... joined, trailing blanks dropped. The head is checked apart.
std::string composed(int16_t kind, SPECIAL_LINE line, std::string* head = nullptr) {
    // The 26-slot windows overlap by six, so 20 slots are kept from every window but the last,
    // which gives all 26. Together they cover 5 * 20 + 26 = 126 characters, more than the 119 the
    // character-at-a-time composition below can hold. Widening the step without widening the kept
    // part would leave gaps in the joined text.
    std::string text;
    for (int16_t offset = 0; offset <= 100; offset = int16_t(offset + 20)) {
        char row[ROW_TEXT_SIZE];
        format_special_clause(kind, &line, row, 0, offset);
        EXPECT_EQ(std::string(row).size(), 31u);
        // Each pass overwrites the head, so the caller gets the one from offset 100. A head that
        // changed with the offset would go unnoticed for the earlier windows.
        if (head) *head = std::string(row, 5);
        text += std::string(row + 5, offset < 100 ? 20 : 26);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // The blanks that pad a row cannot be told from blanks that end a phrase, so expected texts
    // must not end in a blank.
    return text;
}

// Everything not set here stays zero, so the line's THEN and ELSE actions are both code 0,
// "nothing".
SPECIAL_LINE condition_line(int16_t code, int16_t value, const char* text) {
    SPECIAL_LINE l{};
    l.condition = code;
    l.condition_value = value;
    set_text_field(l.condition_text, sizeof l.condition_text, text);
    return l;
}

// Fills the THEN fields, which DO rows read as well. The condition -1 is what marks a DO line; a
// test that wants an IF line has to overwrite it.
SPECIAL_LINE action_line(int16_t code, int16_t p1, int16_t p2, int16_t p3, const char* text) {
    SPECIAL_LINE l{};
    l.condition = -1;
    l.then_action = code;
    l.then_values[0] = p1, l.then_values[1] = p2, l.then_values[2] = p3;
    set_text_field(l.then_text, sizeof l.then_text, text);
    return l;
}

// The tests write names straight into the global item, monster, spell and special tables.
// Refilling before each test gives it the built-in names its expectations rely on, and refilling
// afterwards keeps the altered names from other tests in the same process.
class SpecialPhrases : public ::testing::Test {
protected:
    void SetUp() override { fill_builtin_tables(); }
    void TearDown() override { fill_builtin_tables(); }
};

// Every condition with the value 3 and a text: items, flags, directions,
// classes (with their leading blank) and races by name, the texts of
// conditions 2 and 3 in the phrases' own quotes.
TEST_F(SpecialPhrases, EveryConditionAsShown) {
    // The position in this list is the condition code, so a new condition must go in at its own
    // place. Indexes count from zero: value 3 is west after north, east and south. The class names
    // bring a blank of their own, hence the two blanks before "Torv".
    const char* const expected[CONDITION_COUNT] = {
        "anyone is carrying Staff",
        "everyone is carrying Staff",
        "last input = \"breath\"",
        "answer to \"breath\" is yes",
        "local flag 3 is set",
        "local flag 3 is clear",
        "group is facing west",
        "monster named breath is in party",
        "class  Torv is in party",
        "it is daytime",
        "counter > 3",
        "counter = 3",
        "party won last combat",
        "global flag 3 is set",
        "global flag 3 is clear",
        "random percent <= 3",
        "race Hobbit is in party",
    };
    for (int16_t code = 0; code < CONDITION_COUNT; code++) {
        std::string head;
        EXPECT_EQ(composed(ROW_IF, condition_line(code, 3, "breath"), &head), expected[code]) << code;
        EXPECT_EQ(head, "IF   ");
    }
}

// Every action with the values 2, 5, 1 and a text, in the order the
// phrases take them: $L takes two values, the texts none.
TEST_F(SpecialPhrases, EveryActionAsShown) {
    // The position is the action code. Values go to the placeholders from left to right: code 22
    // gives 2 and 5 to the square and 1 to the direction, east, while code 29 gives 2 to the
    // special's name and 5 and 1 to the square. A text placeholder uses up no value, so those
    // after it are not shifted.
    const char* const expected[ACTION_COUNT] = {
        "nothing",
        "stop",
        "spin party",
        "darkness zone",
        "silence zone",
        "anti-magic zone",
        "get input",
        "set local flag 2",
        "clear local flag 2",
        "take Short Sword",
        "give Short Sword",
        "sell Short Sword for 5 gold",
        "cast Cure for 5 gold",
        "print \"CAVE.MAP\"",
        "regenerate 2 spell points",
        "take 2 spell points",
        "heal 2 hit points",
        "damage 2 hit points and Possession",
        "regenerate 2 torv songs",
        "take 2 torv songs",
        "move back one space",
        "move one square forward",
        "teleport to X:2 Y:5 dir:east in CAVE.MAP",
        "exit to guild",
        "exit to review",
        "exit to halbos",
        "trap flag",
        "draw picture 2",
        "clear special at X:2 Y:5",
        "make breath riddle at X:5 Y:1",
        "print \"CAVE.MAP\" under picture",
        "have Lizard join party",
        "have monsters leave party",
        "turn monsters hostile",
        "play sound 2",
        "set counter to 2",
        "add 2 to counter",
        "set encounter: Lizard",
        "set encounter: 2 Giant Rat",
        "begin combat",
        "chest holding Short Sword,trap Possession,damage 1,message CAVE.MAP",
        "set global flag 2",
        "clear global flag 2",
        "give party 2 gold",
        "give party 2 experience",
        "press any key",
        "have monster named CAVE.MAP leave party",
        "turn monster named CAVE.MAP hostile",
        "turn party to face south",
        "clear this special",
        "change this special to breath riddle",
        "force a random encounter",
    };
    for (int16_t code = 0; code < ACTION_COUNT; code++) {
        std::string head;
        const SPECIAL_LINE line = action_line(code, 2, 5, 1, "CAVE.MAP");
        EXPECT_EQ(composed(ROW_DO, line, &head), expected[code]) << code;
        EXPECT_EQ(head, "DO   ");
        // The THEN row of an IF line reads the same place.
        SPECIAL_LINE as_then = line;
        // Condition 0 turns the DO line into an IF line. The action fields are untouched, so only
        // the head of the row may change.
        as_then.condition = 0;
        EXPECT_EQ(composed(ROW_THEN, as_then, &head), expected[code]) << code;
        EXPECT_EQ(head, "THEN ");
        // The ELSE row reads its own.
        SPECIAL_LINE as_else{};
        // The THEN fields stay zero here, so an ELSE row that read them by mistake would show
        // "nothing" for every code and fail from code 1 on.
        as_else.else_action = code;
        as_else.else_values[0] = 2, as_else.else_values[1] = 5, as_else.else_values[2] = 1;
        set_text_field(as_else.else_text, sizeof as_else.else_text, "CAVE.MAP");
        EXPECT_EQ(composed(ROW_ELSE, as_else, &head), expected[code]) << code;
        EXPECT_EQ(head, "ELSE ");
    }
}

// A row shows 26 characters of its text from the offset; past the end of
// the text the slots are blank.
TEST_F(SpecialPhrases, TheRowShowsTwentySixCharactersFromTheOffset) {
    // The whole text is "teleport to X:21 Y:0 dir:west in CISTERN.MAP", 44 characters. Offset 20
    // leaves 24 of them and two blanks, offset 40 leaves ".MAP", and offset 100 lies past the end.
    // The ELSE action was never set, so its row shows code 0.
    SPECIAL_LINE line = action_line(22, 21, 0, 3, "CISTERN.MAP");
    const struct {
        int16_t kind, offset;
        const char* row;
    } cases[] = {
        {ROW_DO, 0, "DO   teleport to X:21 Y:0 dir:w"},
        {ROW_DO, 20, "DO    dir:west in CISTERN.MAP  "},
        {ROW_DO, 40, "DO   .MAP                      "},
        {ROW_DO, 100, "DO                             "},
        {ROW_ELSE, 0, "ELSE nothing                   "},
        {ROW_IF, 0, "IF   <error>                   "},  // a DO line's condition -1
    };
    for (const auto& c : cases) {
        char row[ROW_TEXT_SIZE];
        EXPECT_STREQ(format_special_clause(c.kind, &line, row, 0, c.offset), c.row) << c.kind << " " << c.offset;
    }
}

// Codes and indexes from a file beyond their tables show "<error>"; an
// index within the table's slots but beyond its count shows what the slot
// holds.
TEST_F(SpecialPhrases, CodesAndIndexesBeyondTheirTables) {
    // These three slots lie beyond the built-in entries but inside the arrays. The limit that
    // counts is the number of slots: monster 100 is still shown by name and 101 is an error.
    set_text_field(item_table[50].name, sizeof item_table[50].name, "Ghost Blade");
    set_text_field(monster_table[100].name, sizeof monster_table[100].name, "Last Slot");
    set_text_field(special_table[30].name, sizeof special_table[30].name, "spare");
    // A code beyond its table replaces the whole phrase with "<error>", while a bad index spoils
    // only its own placeholder, as in "cast <error> for -7 gold". Plain numbers and coordinates
    // have no range and are printed as they stand, down to -32768.
    const struct {
        SPECIAL_LINE line;
        int16_t kind;
        const char* text;
    } cases[] = {
        {condition_line(17, 0, ""), ROW_IF, "<error>"},
        {condition_line(-5, 0, ""), ROW_IF, "<error>"},
        {condition_line(32767, 0, ""), ROW_IF, "<error>"},
        {condition_line(0, 50, ""), ROW_IF, "anyone is carrying Ghost Blade"},
        {condition_line(0, 101, ""), ROW_IF, "anyone is carrying <error>"},
        {condition_line(0, -1, ""), ROW_IF, "anyone is carrying <error>"},
        {condition_line(6, 4, ""), ROW_IF, "group is facing <error>"},
        {condition_line(8, 13, ""), ROW_IF, "class <error> is in party"},
        {condition_line(16, 7, ""), ROW_IF, "race --- is in party"},
        {condition_line(16, 8, ""), ROW_IF, "race <error> is in party"},
        {action_line(52, 0, 0, 0, ""), ROW_DO, "<error>"},
        {action_line(-3, 0, 0, 0, ""), ROW_DO, "<error>"},
        {action_line(31, 100, 0, 0, ""), ROW_DO, "have Last Slot join party"},
        {action_line(31, 101, 0, 0, ""), ROW_DO, "have <error> join party"},
        {action_line(12, 150, -7, 0, ""), ROW_DO, "cast <error> for -7 gold"},
        {action_line(50, 30, 0, 0, ""), ROW_DO, "change this special to spare"},
        {action_line(50, 31, 0, 0, ""), ROW_DO, "change this special to <error>"},
        {action_line(17, 1, 11, 0, ""), ROW_DO, "damage 1 hit points and <error>"},
        {action_line(48, -32768, 0, 0, ""), ROW_DO, "turn party to face <error>"},
        {action_line(28, -32768, 32767, 0, ""), ROW_DO, "clear special at X:-32768 Y:32767"},
    };
    for (const auto& c : cases) EXPECT_EQ(composed(c.kind, c.line), c.text) << c.text;
}

// The row as it was first composed, a character at a time, and filled into
// its template: what the quicker composition must match byte for byte.
std::string row_a_character_at_a_time(int16_t kind, const SPECIAL_LINE& line, int16_t offset) {
    // The reference for the random test below. It picks the phrase, the text and the values by the
    // kind of row, expands the phrase into a work buffer, then cuts the row out of that buffer at
    // the offset. It should stay independent of format_special_clause, or the comparison proves
    // nothing.
    const char* phrase = nullptr;
    const char* text = nullptr;
    const int16_t* values = nullptr;
    int16_t value_count = 3;
    if (kind == ROW_IF) {
        phrase = table_name(condition_phrases, CONDITION_COUNT, line.condition);
        // A condition has a single value, not an array. The count of 1 keeps value() from reading
        // on into the fields next to it.
        text = line.condition_text, values = &line.condition_value, value_count = 1;
    } else if (kind == ROW_ELSE) {
        phrase = table_name(action_phrases, ACTION_COUNT, line.else_action);
        text = line.else_text, values = line.else_values;
    } else {
        // THEN and DO rows share these fields, and a kind outside the four ends up here too.
        phrase = table_name(action_phrases, ACTION_COUNT, line.then_action);
        text = line.then_text, values = line.then_values;
    }
    // Values past the last one read as 0. A square reads slot + 1 and may reach beyond the end,
    // and v is fetched even for placeholders that take no value.
    const auto value = [&](int n) { return n < value_count ? values[n] : int16_t(0); };
    // Tests against the slots of the table and not the entries in use. The name argument is
    // evaluated before this check, which is why each caller guards its own indexing and passes ""
    // for a bad index.
    const auto slot_name = [](const char* name, int16_t index, int16_t slots) {
        return index >= 0 && index < slots ? name : BAD_VALUE_TEXT;
    };
    // The buffer starts zeroed and append stops at 119 characters, so the last byte remains the
    // terminator and longer text is cut.
    char work[120] = {};
    int used = 0;
    const auto append = [&](const char* t) {
        for (; *t && used < 119; t++) work[used++] = *t;
    };
    int slot = 0;
    for (const char* p = phrase; *p; p++) {
        if (*p != '$') {
            const char one[2] = {*p, 0};
            append(one);
            continue;
        }
        const char placeholder = *++p;
        // A lone $ at the end of a phrase must stop the loop here; otherwise the loop's own p++
        // would step over the terminator.
        if (placeholder == 0) break;
        const int16_t v = value(slot);
        // Starts empty so that an unknown placeholder letter shows nothing. It still uses up one
        // value further down.
        char scratch[24] = "";
        const char* shown = scratch;
        switch (placeholder) {
        case 'L': std::snprintf(scratch, 24, "X:%d Y:%d", v, value(slot + 1)); break;
        case 'D': shown = table_name(direction_names, 4, v); break;
        case 'I': shown = slot_name(v >= 0 && v < ITEM_SLOTS ? item_table[v].name : "", v, ITEM_SLOTS); break;
        case 'M': shown = slot_name(v >= 0 && v < MONSTER_SLOTS ? monster_table[v].name : "", v, MONSTER_SLOTS); break;
        case 'X': shown = slot_name(v >= 0 && v < SPELL_SLOTS ? spell_table[v].name : "", v, SPELL_SLOTS); break;
        case 'S': shown = slot_name(v >= 0 && v < SPECIAL_SLOTS ? special_table[v].name : "", v, SPECIAL_SLOTS); break;
        case 'C': shown = table_name(class_names, CLASS_COUNT, v); break;
        case 'R': shown = table_name(race_names, RACE_COUNT, v); break;
        case 'T': shown = table_name(damage_type_names, DAMAGE_TYPE_COUNT, v); break;
        case '$':
        case 'N':
        case 'A': shown = text; break;
        case '#':
        case '!':
        case 'F':
        case 'G':
        case 'P': std::snprintf(scratch, 12, "%d", v); break;
        default: break;
        }
        // The inserted name or text is appended as it is and never scanned again, so a $ typed
        // into a text shows as a $.
        append(shown);
        slot += placeholder == 'L' ? 2 : placeholder == '$' || placeholder == 'N' || placeholder == 'A' ? 0 : 1;
    }
    const char* const templates[4] = {
        "IF   __________________________",
        "THEN __________________________",
        "ELSE __________________________",
        "DO   __________________________",
    };
    // Keeps the start inside the composed text. A negative offset counts as 0, and one past the
    // end points at the terminator, which leaves every slot blank.
    const int start = offset < 0 ? 0 : offset > used ? used : offset;
    char row[ROW_TEXT_SIZE];
    // An unknown kind takes the DO template, in step with the branch above that gave it the THEN
    // fields. The std::string return copies the row before the local buffer is gone.
    return fill_template_left(templates[kind >= ROW_IF && kind <= ROW_DO ? kind : ROW_DO], work + start, row);
}

// Every code of both tables and beyond, with values at and past the edges
// of what they name, texts of every length and names long enough to fill
// a row, from every offset the dialog takes and past it: each row as it
// was composed before.
TEST_F(SpecialPhrases, RowsAreAsWhenComposedACharacterAtATime) {
    set_text_field(item_table[ITEM_SLOTS - 1].name, sizeof item_table[0].name, "A Very Long Named Old Blade");
    set_text_field(monster_table[3].name, sizeof monster_table[3].name, "The Longest Monster Name Yet");
    set_text_field(spell_table[2].name, sizeof spell_table[2].name, "Spell Of Very Many Words");
    set_text_field(special_table[SPECIAL_SLOTS - 1].name, sizeof special_table[0].name, "last special of all");
    // Many of these are pairs on either side of a limit: 3 and 4 for directions, 7 and 8 for
    // races, 100 and 101 for monsters.
    const int16_t values[] = {-32768, -1000, -1, 0, 1, 2, 3, 4, 7, 8, 9, 11, 15, 99, 100, 101,
                              127, 128, 149, 150, 255, 9999, 32000, 32767};
    // The fixed seed makes every run draw the same cases, so a failure can be repeated. One draw
    // more or less anywhere changes all the cases after it.
    std::mt19937 random(12);
    const auto any_value = [&] { return values[random() % (sizeof values / sizeof values[0])]; };
    const auto any_text = [&](char* text) {
        // At most 24 characters are drawn, so the last byte stays zero. They range from the blank
        // to ~, and so include $ and quotes.
        char made[25] = {};
        const size_t length = random() % 25;
        for (size_t i = 0; i < length; i++) made[i] = char(' ' + random() % 95);
        set_text_field(text, 25, made);
    };
    int differ = 0;
    for (int round = 0; round < 40; round++) {
        for (int16_t code = -2; code < ACTION_COUNT + 2; code++) {
            SPECIAL_LINE line{};
            // The condition follows the action code from -2 to two past its own table's end, then
            // is drawn from the valid codes for the remaining actions.
            line.condition = code < CONDITION_COUNT + 2 ? code : int16_t(random() % CONDITION_COUNT);
            line.then_action = code;
            // Runs through the same range backwards: with 52 actions, code -2 pairs with 53 and
            // code 0 with 51. Both rows meet every code, but mostly different ones on the same
            // line.
            line.else_action = int16_t(ACTION_COUNT - 1 - code);
            line.condition_value = any_value();
            for (int n = 0; n < 3; n++) line.then_values[n] = any_value(), line.else_values[n] = any_value();
            any_text(line.condition_text), any_text(line.then_text), any_text(line.else_text);
            // Kept to show that formatting the rows leaves the line itself unchanged.
            const SPECIAL_LINE kept = line;
            // Goes one kind below and one above the four, where both compositions must fall back
            // to a DO row.
            for (int16_t kind = -1; kind <= ROW_DO + 1; kind++) {
                // The step is drawn from 1 to 7, so each line is seen from different offsets, and
                // over the rounds the gaps fill in.
                for (int16_t offset = -3; offset <= 130; offset = int16_t(offset + 1 + random() % 7)) {
                    char row[ROW_TEXT_SIZE];
                    const std::string expected = row_a_character_at_a_time(kind, line, offset);
                    // Each mismatch is counted, but only the first ten are printed, so a broken
                    // composition does not flood the output. The check after the loops fails on
                    // the full count.
                    if (format_special_clause(kind, &line, row, 0, offset) != expected && differ++ < 10)
                        ADD_FAILURE() << "kind " << kind << " code " << code << " offset " << offset << ": \""
                                      << row << "\" and not \"" << expected << "\"";
                }
            }
            EXPECT_EQ(std::memcmp(&kept, &line, sizeof line), 0);
        }
    }
    EXPECT_EQ(differ, 0);
}

}  // namespace
