#include "editor/special_phrases.h"

#include <cstdio>
#include <cstring>

#include "editor/dialogs.h"
#include "editor/files.h"
#include "editor/forms.h"
#include "editor/item_editor.h"
#include "editor/monster_editor.h"
#include "editor/special_editor.h"
#include "editor/spell_editor.h"
#include "engine/members.h"
#include "engine/tables.h"
#include "screen/view.h"
#include "screen/windows.h"

const char* const condition_phrases[CONDITION_COUNT] = {
    "anyone is carrying $I",
    "everyone is carrying $I",
    "last input = \"$$\"",
    "answer to \"$$\" is yes",
    "local flag $F is set",
    "local flag $F is clear",
    "group is facing $D",
    "monster named $A is in party",
    "class $C is in party",
    "it is daytime",
    "counter > $#",
    "counter = $#",
    "party won last combat",
    "global flag $F is set",
    "global flag $F is clear",
    "random percent <= $G",
    "race $R is in party",
};

const char* const action_phrases[ACTION_COUNT] = {
    "nothing",
    "stop",
    "spin party",
    "darkness zone",
    "silence zone",
    "anti-magic zone",
    "get input",
    "set local flag $F",
    "clear local flag $F",
    "take $I",
    "give $I",
    "sell $I for $# gold",
    "cast $X for $# gold",
    "print \"$$\"",
    "regenerate $# spell points",
    "take $# spell points",
    "heal $# hit points",
    "damage $# hit points and $T",
    "regenerate $# torv songs",
    "take $# torv songs",
    "move back one space",
    "move one square forward",
    "teleport to $L dir:$D in $N",
    "exit to guild",
    "exit to review",
    "exit to halbos",
    "trap flag",
    "draw picture $P",
    "clear special at $L",
    "make $S at $L",
    "print \"$$\" under picture",
    "have $M join party",
    "have monsters leave party",
    "turn monsters hostile",
    "play sound $!",
    "set counter to $#",
    "add $# to counter",
    "set encounter: $M",
    "set encounter: $G $M",
    "begin combat",
    "chest holding $I,trap $T,damage $#,message $$",
    "set global flag $F",
    "clear global flag $F",
    "give party $# gold",
    "give party $# experience",
    "press any key",
    "have monster named $A leave party",
    "turn monster named $A hostile",
    "turn party to face $D",
    "clear this special",
    "change this special to $S",
    "force a random encounter",
};

const char BLANK_ROW[ROW_TEXT_SIZE] = "                               ";

namespace {

static_assert(sizeof BLANK_ROW == ROW_LENGTH + 1, "a row is 31 characters");

const char* const row_templates[4] = {
    "IF   __________________________",
    "THEN __________________________",
    "ELSE __________________________",
    "DO   __________________________",
};

// The longest phrase with the longest names stays well below this.
constexpr int WORK_SIZE = 120;
constexpr int TEXT_SIZE = 25;  // every text of a line
constexpr int16_t NUMBER_LIMIT = 32000;
constexpr int16_t LAST_SOUND = 11;
constexpr int16_t LAST_FLAG = 15;
constexpr int16_t LAST_COORDINATE = MAP_SIZE - 1;

// What a row composes: its phrase, its text and its value slots.
struct ROW_PARTS {
    const char* phrase;
    char* text;
    int16_t* values;
    int16_t value_count;
};

ROW_PARTS row_parts(int16_t kind, SPECIAL_LINE* line) {
    switch (kind) {
    case ROW_IF:
        return {table_name(condition_phrases, CONDITION_COUNT, line->condition), line->condition_text,
                &line->condition_value, 1};
    case ROW_ELSE:
        return {table_name(action_phrases, ACTION_COUNT, line->else_action), line->else_text, line->else_values, 3};
    default:
        return {table_name(action_phrases, ACTION_COUNT, line->then_action), line->then_text, line->then_values, 3};
    }
}

// Value slot n of the row; past the row's slots a place that is never read.
int16_t& value_at(const ROW_PARTS& row, int16_t n) {
    static int16_t nowhere;
    nowhere = 0;
    return n >= 0 && n < row.value_count ? row.values[n] : nowhere;
}

// The slots a placeholder moves on by.
int16_t slots_taken(char placeholder) {
    switch (placeholder) {
    case 'L': return 2;
    case '$':
    case 'N':
    case 'A': return 0;
    default: return 1;
    }
}

// A record's name by an index from a file: any slot of its table shows
// what it holds, an index beyond the slots "<error>".
const char* slot_name(char placeholder, int16_t index) {
    switch (placeholder) {
    case 'I': return index >= 0 && index < ITEM_SLOTS ? item_table[index].name : BAD_VALUE_TEXT;
    case 'M': return index >= 0 && index < MONSTER_SLOTS ? monster_table[index].name : BAD_VALUE_TEXT;
    case 'X': return index >= 0 && index < SPELL_SLOTS ? spell_table[index].name : BAD_VALUE_TEXT;
    default: return index >= 0 && index < SPECIAL_SLOTS ? special_table[index].name : BAD_VALUE_TEXT;
    }
}

// Asks for placeholder `placeholder` and stores the answer at slot n.
void ask_placeholder(char placeholder, const ROW_PARTS& row, int16_t n) {
    int16_t& value = value_at(row, n);
    switch (placeholder) {
    case '#': value = input_number(0, "Value:", 0, NUMBER_LIMIT); break;
    case '!': value = input_number(0, "Value:", 0, LAST_SOUND); break;
    case 'F': value = input_number(0, "Value:", 0, LAST_FLAG); break;
    case 'G': value = input_number(0, "Value:", 1, 99); break;
    case 'P': value = input_number(0, "Value:", 0, LAST_PICTURE); break;
    case 'L':
        value = input_number(0, "X Co-ordinate:", 0, LAST_COORDINATE);
        value_at(row, int16_t(n + 1)) = input_number(0, "Y Co-ordinate:", 0, LAST_COORDINATE);
        break;
    case 'D': value = pick_from_list(direction_names, 4, 0); break;
    case 'I': value = pick_item(0); break;
    case 'M': value = pick_monster(0); break;
    case 'X': value = pick_spell(0); break;
    case 'S': value = pick_special(0); break;
    case 'C': value = pick_class(0); break;
    case 'R': value = pick_race(0); break;
    case 'T': value = pick_from_list(damage_type_names, DAMAGE_TYPE_COUNT, 0); break;
    case '$': input_string(16, row.text, "Input string:"); break;
    case 'N':
        set_text_field(row.text, TEXT_SIZE, "blank.map");
        select_file("*.map", row.text, PICK_NONE);
        break;
    case 'A':
        value = pick_monster(0);
        set_text_field(row.text, TEXT_SIZE, slot_name('M', value));
        break;
    default: break;
    }
}

// What placeholder `placeholder` shows for slot n.
const char* shown_placeholder(char placeholder, const ROW_PARTS& row, int16_t n, char* scratch) {
    const int16_t value = value_at(row, n);
    switch (placeholder) {
    case 'L':
        std::snprintf(scratch, 24, "X:%d Y:%d", value, value_at(row, int16_t(n + 1)));
        return scratch;
    case 'D': return table_name(direction_names, 4, value);
    case 'I':
    case 'M':
    case 'X':
    case 'S': return slot_name(placeholder, value);
    case 'C': return table_name(class_names, CLASS_COUNT, value);
    case 'R': return table_name(race_names, RACE_COUNT, value);
    case 'T': return table_name(damage_type_names, DAMAGE_TYPE_COUNT, value);
    case '$':
    case 'N':
    case 'A': return row.text;
    case '#':
    case '!':
    case 'F':
    case 'G':
    case 'P': return number_text(value, scratch);
    default: return "";
    }
}

}  // namespace

char* format_special_clause(int16_t kind, SPECIAL_LINE* line, char* output, int16_t ask, int16_t offset) {
    const ROW_PARTS row = row_parts(kind, line);
    char work[WORK_SIZE] = {};
    int used = 0;
    int16_t slot = 0;
    const auto append = [&](const char* text) {
        for (; *text && used < WORK_SIZE - 1; text++) work[used++] = *text;
    };
    for (const char* p = row.phrase; *p; p++) {
        if (*p != '$') {
            const char one[2] = {*p, 0};
            append(one);
            continue;
        }
        const char placeholder = p[1];
        if (placeholder == 0) break;
        p++;
        if (ask) ask_placeholder(placeholder, row, slot);
        char scratch[24];
        append(shown_placeholder(placeholder, row, slot, scratch));
        slot = int16_t(slot + slots_taken(placeholder));
    }
    const int16_t start = offset < 0 ? int16_t(0) : offset > used ? int16_t(used) : offset;
    return fill_template_left(row_templates[kind >= ROW_IF && kind <= ROW_DO ? kind : ROW_DO], work + start, output);
}

int16_t pick_class(int16_t mode) { return pick_from_table(class_names, CLASS_COUNT, mode, PICKER_WIDTH); }

int16_t pick_race(int16_t mode) { return pick_from_table(race_names, PLAYER_RACES, mode, PICKER_WIDTH); }
