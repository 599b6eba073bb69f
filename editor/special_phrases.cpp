/*
 * Turns the coded conditions and actions of a special's line into readable rows, and fills in
 * their values by asking the user. Each phrase is split once into runs of plain text and
 * placeholders. format_special_clause then finds the phrase, text and value slots of a row through
 * row_parts and walks the runs, asking for each placeholder if told to and appending what it
 * shows. A slot counter advances by slots_taken, so asking and showing agree on which value
 * belongs to which placeholder. The result is cut to the 26 characters visible from the offset.
 */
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

// The index is the code kept in a line's `condition`, so reordering the phrases changes the
// meaning of existing lines. A condition has one value slot and one text, enough for one
// placeholder of each sort.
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

// Indexed by then_action and else_action, so the order is fixed here too, and "nothing" must stay
// at 0 for empty lines. A clause has three value slots and one text: the chest phrase uses slots
// 0, 1 and 2 for $I, $T and $#, and the text for $$.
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

// A row's head before its 26 slots.
constexpr int HEAD_LENGTH = 5;
constexpr int SLOT_COUNT = ROW_LENGTH - HEAD_LENGTH;
const char row_heads[4][HEAD_LENGTH + 1] = {"IF   ", "THEN ", "ELSE ", "DO   "};

// The longest phrase with the longest names stays well below this.
constexpr int WORK_SIZE = 120;
constexpr int TEXT_SIZE = 25;  // every text of a line
constexpr int16_t NUMBER_LIMIT = 32000;
constexpr int16_t LAST_SOUND = 11;
constexpr int16_t LAST_FLAG = 15;
constexpr int16_t LAST_COORDINATE = MAP_SIZE - 1;

// A phrase taken apart once, before the first row: the runs of plain text
// between its placeholders, each run followed by its placeholder (none
// after the last), so that a row is composed a run at a time.
constexpr int MOST_RUNS = 8;
struct PHRASE_RUN {
    const char* text;
    int16_t length;
    char placeholder;
};
// format_special_clause walks the runs until one has no placeholder and doesn't count them. A
// phrase may therefore hold seven placeholders at most, leaving the eighth run to end it.
struct SPLIT_PHRASE {
    PHRASE_RUN runs[MOST_RUNS];
};

// A '$' with nothing after it ends the phrase.
SPLIT_PHRASE split_phrase(const char* phrase) {
    SPLIT_PHRASE split{};
    const char* p = phrase;
    for (int n = 0; n < MOST_RUNS; n++) {
        const char* run = p;
        while (*p && *p != '$') p++;
        const char placeholder = *p ? p[1] : 0;
        split.runs[n] = {run, int16_t(p - run), placeholder};
        if (placeholder == 0) break;
        p += 2;
    }
    return split;
}

struct SPLIT_TABLES {
    SPLIT_PHRASE conditions[CONDITION_COUNT];
    SPLIT_PHRASE actions[ACTION_COUNT];
    SPLIT_PHRASE error;
    SPLIT_TABLES() : error(split_phrase(BAD_VALUE_TEXT)) {
        for (int16_t i = 0; i < CONDITION_COUNT; i++) conditions[i] = split_phrase(condition_phrases[i]);
        for (int16_t i = 0; i < ACTION_COUNT; i++) actions[i] = split_phrase(action_phrases[i]);
    }
};

// Built on the first call and kept from then on. The runs point into the phrases and are not
// zero-terminated, hence their lengths.
const SPLIT_TABLES& split_tables() {
    static const SPLIT_TABLES tables;
    return tables;
}

// The phrase of `code`, "<error>" beyond its table.
const SPLIT_PHRASE* split_by_code(const SPLIT_PHRASE* phrases, int16_t count, int32_t code) {
    return code >= 0 && code < count ? &phrases[code] : &split_tables().error;
}

// What a row composes: its phrase, its text and its value slots.
struct ROW_PARTS {
    const SPLIT_PHRASE* phrase;
    char* text;
    int16_t* values;
    int16_t value_count;
};

// The pointers lead into `line` itself, so answers stored through them change the line. THEN and
// DO share the then_ fields; an IF row has a single value slot.
ROW_PARTS row_parts(int16_t kind, SPECIAL_LINE* line) {
    switch (kind) {
    case ROW_IF:
        return {split_by_code(split_tables().conditions, CONDITION_COUNT, line->condition), line->condition_text,
                &line->condition_value, 1};
    case ROW_ELSE:
        return {split_by_code(split_tables().actions, ACTION_COUNT, line->else_action), line->else_text,
                line->else_values, 3};
    default:
        return {split_by_code(split_tables().actions, ACTION_COUNT, line->then_action), line->then_text,
                line->then_values, 3};
    }
}

// Value slot n of the row; past the row's slots a place that is never read.
int16_t& value_at(const ROW_PARTS& row, int16_t n) {
    static int16_t nowhere;
    // Cleared on every call, so a slot beyond the row's own reads as 0 even after something was
    // stored there.
    nowhere = 0;
    return n >= 0 && n < row.value_count ? row.values[n] : nowhere;
}

// The slots a placeholder moves on by.
int16_t slots_taken(char placeholder) {
    // A position takes two slots, x then y, and text placeholders take none. In "teleport to $L
    // dir:$D in $N", L uses slots 0 and 1, D uses slot 2, and N uses the text.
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
        // The monster's name is stored as text besides its index. The row shows that text, so it
        // stays the same if the monster table changes later.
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
        // The longest result, "X:-32768 Y:-32768", has 17 characters and fits the 24 of `scratch`.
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
    // The composed text, cut at WORK_SIZE - 1 characters.
    char work[WORK_SIZE];
    int used = 0;
    int16_t slot = 0;
    const auto append = [&](const char* text, size_t length) {
        std::memcpy(work + used, text, length);
        used += int(length);
    };
    for (const PHRASE_RUN* run = row.phrase->runs;; run++) {
        // What is left of the 119 usable characters. Both appends are cut to the room left, so
        // `used` can't pass the end of `work`, and longer text is dropped.
        const size_t room = size_t(WORK_SIZE - 1 - used);
        append(run->text, size_t(run->length) < room ? size_t(run->length) : room);
        if (run->placeholder == 0) break;
        // Asked before the placeholder is shown, so that the row already holds the new answer.
        if (ask) ask_placeholder(run->placeholder, row, slot);
        char scratch[24];
        const char* shown = shown_placeholder(run->placeholder, row, slot, scratch);
        append(shown, strnlen(shown, size_t(WORK_SIZE - 1 - used)));
        slot = int16_t(slot + slots_taken(run->placeholder));
    }
    // The slots from the offset on, blank past the text's end.
    const int start = offset < 0 ? 0 : offset > used ? used : offset;
    // "set local flag 3" has 16 characters: offset 0 shows all of them and 10 blanks, while offset
    // 20 is pulled back to 16 and leaves 26 blanks.
    const int shown = used - start < SLOT_COUNT ? used - start : SLOT_COUNT;
    std::memcpy(output, row_heads[kind >= ROW_IF && kind <= ROW_DO ? kind : ROW_DO], HEAD_LENGTH);
    std::memcpy(output + HEAD_LENGTH, work + start, size_t(shown));
    std::memset(output + HEAD_LENGTH + shown, ' ', size_t(SLOT_COUNT - shown));
    output[ROW_LENGTH] = 0;
    return output;
}

int16_t pick_class(int16_t mode) { return pick_from_table(class_names, CLASS_COUNT, mode, PICKER_WIDTH); }

// Offers PLAYER_RACES entries, while shown_placeholder names a stored race by RACE_COUNT.
int16_t pick_race(int16_t mode) { return pick_from_table(race_names, PLAYER_RACES, mode, PICKER_WIDTH); }
