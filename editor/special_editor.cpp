/*
 * Edits the special squares of the map on a working copy. edit_specials copies a picked record
 * from special_table into work_special and runs the key loop of a form showing five lines at a
 * time; F1 copies the result back and Esc drops it. A line chosen there opens edit_special_line,
 * which works on its own copies and changes work_special when accepted. Both windows build their
 * rows in set_line_rows, which leaves the wording to format_special_clause. save_specials writes
 * from special_table, so edits must be accepted on the form before they can be saved.
 */
#include "editor/special_editor.h"

#include <cstring>

#include "editor/dialogs.h"
#include "editor/forms.h"
#include "editor/special_phrases.h"
#include "engine/loaders.h"
#include "engine/tables.h"
#include "engine/writers.h"
#include "screen/boxes.h"
#include "screen/events.h"
#include "screen/video.h"

namespace {

constexpr int16_t SPECIAL_PICKER_WIDTH = 264;
constexpr int16_t SPECIAL_NAME_CHARACTERS = 24;
constexpr int16_t VISIBLE_LINES = 5;
constexpr int16_t LAST_TOP = SPECIAL_LINES - VISIBLE_LINES;

// ---- the special form -------------------------------------------------------------------

// Visible line k has its rows at elements FIRST_ROW + 3k to FIRST_ROW + 3k + 2
// and its number at FIRST_NUMBER + k.
enum { NAME = 1, FIRST_ROW = 2, DONE = 17, CANCEL = 18, FIRST_NUMBER = 19, PAGE_UP = 24, PAGE_DOWN = 25 };

constexpr ELEMENT row_line(int16_t k, int16_t row) {
    return form_label(40, int16_t(40 + 24 * k + 8 * row), "", COLOUR_NORMAL, row == 0 ? ELEMENT_STOP : 0);
}
constexpr ELEMENT number_line(int16_t k) { return form_label(16, int16_t(40 + 24 * k), "__. ", COLOUR_NORMAL, 0); }

// The entries must stay in the order of the enum, since elements are addressed by index: the shape
// is 0, the rows 2 to 16, the numbers 19 to 23, the end mark 26. Row labels start empty and get
// their text from fill_visible_lines.
ELEMENT special_form[27] = {
    {ELEMENT_SHAPE, 0, 0, 320, 200, nullptr, 0xCC, 0, 0},
    form_line(ELEMENT_LABEL, 16, 24, "Name:  __________________________"),
    row_line(0, 0), row_line(0, 1), row_line(0, 2),
    row_line(1, 0), row_line(1, 1), row_line(1, 2),
    row_line(2, 0), row_line(2, 1), row_line(2, 2),
    row_line(3, 0), row_line(3, 1), row_line(3, 2),
    row_line(4, 0), row_line(4, 1), row_line(4, 2),
    form_button(16, 176, "<F1=Done>"),
    form_button(100, 176, "<ESC=Cancel>"),
    number_line(0), number_line(1), number_line(2), number_line(3), number_line(4),
    form_button(280, 168, "up"),
    form_button(280, 176, "dn"),
    FORM_END,
};
// One buffer per element, under the same index. The window's row elements point into these, so the
// texts must outlive the call that fills them.
FORM_TEXT special_texts[27];

SPECIAL work_special;

bool is_first_row(int16_t element) {
    return element >= FIRST_ROW && element < FIRST_ROW + 3 * VISIBLE_LINES && (element - FIRST_ROW) % 3 == 0;
}

// Element `element` of a window shows a row, kept in `texts`.
void set_row(ELEMENT* window, FORM_TEXT* texts, int16_t element, const char* text, bool redraw) {
    // Copies a fixed 32 bytes, so `text` must be a full row, such as BLANK_ROW or what
    // format_special_clause composes, and not a shorter string. Callers pass a local buffer, so
    // the element can't point at it directly.
    std::memcpy(texts[element], text, ROW_TEXT_SIZE);
    window[element].data = texts[element];
    if (redraw) redraw_in_tree(&window[element]);
}

// The three rows of a line from element `first` on, from the offset: a DO
// line's row and two blank ones, or an IF line's IF, THEN and ELSE rows.
void set_line_rows(ELEMENT* window, FORM_TEXT* texts, int16_t first, SPECIAL_LINE* line, int16_t offset,
                   bool redraw) {
    // One buffer serves all three rows: set_row copies it before the next clause is composed over
    // it.
    char text[ROW_TEXT_SIZE];
    const bool is_do = line->condition < 0;
    set_row(window, texts, first, format_special_clause(is_do ? ROW_DO : ROW_IF, line, text, 0, offset), redraw);
    set_row(window, texts, int16_t(first + 1), is_do ? BLANK_ROW : format_special_clause(ROW_THEN, line, text, 0, offset),
            redraw);
    set_row(window, texts, int16_t(first + 2), is_do ? BLANK_ROW : format_special_clause(ROW_ELSE, line, text, 0, offset),
            redraw);
}

// The five visible lines from `top`: their numbers and their three rows.
void fill_visible_lines(ELEMENT* form, int16_t top, bool redraw) {
    for (int16_t k = 0; k < VISIBLE_LINES; k++) {
        char number[12];
        number_text(top + k + 1, number);
        set_label(form, special_form, int16_t(FIRST_NUMBER + k), number, special_texts[FIRST_NUMBER + k], redraw);
        set_line_rows(form, special_texts, int16_t(FIRST_ROW + 3 * k), &work_special.lines[top + k], 0, redraw);
    }
}

void show_special_name(ELEMENT* form, bool redraw) {
    set_label(form, special_form, NAME, work_special.name, special_texts[NAME], redraw);
}

// An empty line: DO nothing, with nothing left in its other fields.
void empty_line(SPECIAL_LINE* line) {
    *line = SPECIAL_LINE{};
    // Zeroed fields alone would mean condition 0, an IF line. A negative condition makes it a DO
    // line, and then_action 0 is the phrase "nothing".
    line->condition = -1;
}

// Ins: lines i to 18 one place down, line 19 lost, line i empty. Del:
// lines i + 1 to 19 one place up, line 19 empty.
void insert_line(int16_t i) {
    for (int16_t j = SPECIAL_LINES - 1; j > i; j--) copy_special_line(&work_special.lines[j], &work_special.lines[j - 1]);
    empty_line(&work_special.lines[i]);
}
void delete_line(int16_t i) {
    for (int16_t j = i; j < SPECIAL_LINES - 1; j++) copy_special_line(&work_special.lines[j], &work_special.lines[j + 1]);
    empty_line(&work_special.lines[SPECIAL_LINES - 1]);
}

// ---- the line dialog ----------------------------------------------------------------------

enum { TYPE = 2, FIRST_CLAUSE = 3, SECOND_CLAUSE = 4, THIRD_CLAUSE = 5, LINE_DONE = 6, LINE_CANCEL = 7, LEFT = 8, RIGHT = 9 };

ELEMENT line_dialog[11] = {
    {ELEMENT_SHADOW, -4, 4, 264, 64, nullptr, 0, 0, 0},
    {ELEMENT_SHAPE, 0, 0, 264, 64, nullptr, 0xDD, 0, 0},
    form_line(ELEMENT_LABEL, 8, 8, "Type:  _______________"),
    form_line(ELEMENT_LABEL, 8, 24, ""),
    form_line(ELEMENT_LABEL, 8, 32, ""),
    form_line(ELEMENT_LABEL, 8, 40, ""),
    form_button(8, 52, "<F1=Done>"),
    form_button(92, 52, "<ESC=Cancel>"),
    form_button(232, 44, "lft"),
    form_button(232, 52, "rgt"),
    FORM_END,
};
FORM_TEXT line_texts[11];

// A row shows 26 characters, so a step of 20 keeps 6 of them in view. From offset 100 a row
// reaches past the 119 characters a composed text can have, so its end can be seen.
constexpr int16_t OFFSET_STEP = 20;
constexpr int16_t LAST_OFFSET = 100;

// The line being edited in its two versions, a DO line and an IF line.
struct LINE_VERSIONS {
    // Two separate copies, so switching the type back and forth loses neither. Accepting the
    // dialog stores the current one and drops the other.
    SPECIAL_LINE action;
    SPECIAL_LINE conditional;
    bool is_conditional;
    int16_t offset;
    SPECIAL_LINE* current() { return is_conditional ? &conditional : &action; }
};

// The type and the three rows of the current version, composed from the
// offset without asking; a DO line's second and third rows are blank.
void show_line_versions(ELEMENT* dialog, LINE_VERSIONS* v, bool redraw) {
    // The blank template is read from line_dialog and not from the window's element, because that
    // element's data is pointed at the filled text just below.
    fill_template_left(static_cast<const char*>(line_dialog[TYPE].data), v->is_conditional ? "Conditional" : "Action",
                       line_texts[TYPE]);
    dialog[TYPE].data = line_texts[TYPE];
    if (redraw) redraw_in_tree(&dialog[TYPE]);
    set_line_rows(dialog, line_texts, FIRST_CLAUSE, v->current(), v->offset, redraw);
}

// After a refresh the dialog pauses a moment before the next key.
void pause_after_refresh() {
    // volatile keeps the compiler from dropping the empty loop. It counts 64000 steps, so the
    // length of the pause depends on the machine.
    volatile int32_t count = -32000;
    while (count < 32000) count = int32_t(count + 1);
}

// A clause chosen: its condition or action from the phrase list, then its
// placeholders asked for, and its row shown.
void choose_clause(ELEMENT* dialog, LINE_VERSIONS* v, int16_t element) {
    SPECIAL_LINE* line = v->current();
    char text[ROW_TEXT_SIZE];
    int16_t kind = ROW_DO;
    if (!v->is_conditional) {
        if (element != FIRST_CLAUSE) return;
        line->then_action = pick_current(action_phrases, ACTION_COUNT, line->then_action, SPECIAL_PICKER_WIDTH);
    } else if (element == FIRST_CLAUSE) {
        kind = ROW_IF;
        line->condition = pick_current(condition_phrases, CONDITION_COUNT, line->condition, SPECIAL_PICKER_WIDTH);
    } else if (element == SECOND_CLAUSE) {
        kind = ROW_THEN;
        line->then_action = pick_current(action_phrases, ACTION_COUNT, line->then_action, SPECIAL_PICKER_WIDTH);
    } else {
        kind = ROW_ELSE;
        line->else_action = pick_current(action_phrases, ACTION_COUNT, line->else_action, SPECIAL_PICKER_WIDTH);
    }
    // With ask at 1 the placeholders are asked for even if the phrase picked is the one the line
    // already had, which is how its values alone are changed.
    set_row(dialog, line_texts, element, format_special_clause(kind, line, text, 1, v->offset), true);
}

}  // namespace

void edit_specials() {
    const int16_t index = pick_special(PICK_CREATE_SPECIAL);
    if (index < 0) return;
    get_special(index, &work_special);
    // The form takes the place of the header form's buffer; no window goes.
    int16_t end = 0;
    while (end < TREE_SIZE - 1 && the_tree[end].kind != ELEMENT_END) end++;
    // The search stops at the last element at the latest, so this address lies inside the_tree
    // even when no end mark is found.
    reset_window_memory(&the_tree[end]);
    RECT rect;
    ELEMENT* form = open_form(special_form, &rect);
    show_special_name(form, false);
    int16_t top = 0;
    fill_visible_lines(form, top, false);
    draw_tree(the_tree, &rect);
    set_palette(&current_palette);
    int16_t highlighted = -1;
    choose(form, &highlighted, NAME);
    for (;;) {
        int16_t choice = element_of_key(next_choice(form, &highlighted), " N", DONE, CANCEL);
        // Keys 1 to 5 choose among the visible lines: 3 gives 2 + 3 * 2 = 8, the first row of the
        // third one. With top at 5 that is line index 7, shown as number 8.
        if (choice >= EVENT_KEY + '1' && choice <= EVENT_KEY + '5')
            choice = int16_t(FIRST_ROW + 3 * (choice - EVENT_KEY - '1'));
        const int16_t old_top = top;
        if (choice == NAME) {
            choose(form, &highlighted, NAME);
            input_string(SPECIAL_NAME_CHARACTERS, work_special.name, "special name:");
            show_special_name(form, true);
        } else if (is_first_row(choice)) {
            choose(form, &highlighted, choice);
            edit_special_line(&work_special, int16_t(top + (choice - FIRST_ROW) / 3));
            fill_visible_lines(form, top, true);
        } else if (choice == DONE || choice == CANCEL) {
            // Esc also drops lines accepted with F1 in the line dialog, because those went no
            // further than work_special.
            if (choice == DONE) put_special(index, &work_special);
            show_please_wait();
            return;
        } else if (choice == PAGE_UP || choice == EVENT_PGUP || choice == EVENT_HOME) {
            if (top > 0) top = choice == EVENT_HOME ? int16_t(0) : int16_t(top - VISIBLE_LINES);
        } else if (choice == PAGE_DOWN || choice == EVENT_PGDN || choice == EVENT_END) {
            if (top < LAST_TOP) top = choice == EVENT_END ? LAST_TOP : int16_t(top + VISIBLE_LINES);
        } else if ((choice == EVENT_INS || choice == EVENT_DEL) && is_first_row(highlighted)) {
            // Ins and Del need a highlighted line and are ignored on the name or a button. With
            // top 10 and element 5 highlighted, i = 10 + 3 / 3 = 11.
            const int16_t i = int16_t(top + (highlighted - FIRST_ROW) / 3);
            if (choice == EVENT_INS)
                insert_line(i);
            else
                delete_line(i);
            fill_visible_lines(form, top, true);
        }
        if (top != old_top) fill_visible_lines(form, top, true);
    }
}

int16_t pick_special(int16_t mode) {
    // The list shows copies: 24 characters of each name plus a zero, so that a name filling all 24
    // still ends.
    static char names[SPECIAL_SLOTS][SPECIAL_NAME_CHARACTERS + 1];
    static const char* entries[SPECIAL_SLOTS];
    const int16_t count = special_count < 0 ? 0 : special_count > SPECIAL_SLOTS ? SPECIAL_SLOTS : special_count;
    for (int16_t i = 0; i < count; i++) {
        std::memcpy(names[i], special_table[i].name, SPECIAL_NAME_CHARACTERS);
        names[i][SPECIAL_NAME_CHARACTERS] = 0;
        entries[i] = names[i];
    }
    return pick_from_table(entries, count, mode, SPECIAL_PICKER_WIDTH);
}

void new_special(int16_t index) {
    if (index < 0 || index >= SPECIAL_SLOTS) return;
    SPECIAL& special = special_table[index];
    special = SPECIAL{};
    set_text_field(special.name, sizeof special.name, "special");
    for (SPECIAL_LINE& line : special.lines) empty_line(&line);
}

void get_special(int16_t index, SPECIAL* special) {
    std::memcpy(special->name, special_table[index].name, sizeof special->name);
    for (int16_t n = 0; n < SPECIAL_LINES; n++) copy_special_line(&special->lines[n], &special_table[index].lines[n]);
}

void put_special(int16_t index, const SPECIAL* special) {
    std::memcpy(special_table[index].name, special->name, sizeof special->name);
    for (int16_t n = 0; n < SPECIAL_LINES; n++) copy_special_line(&special_table[index].lines[n], &special->lines[n]);
}

// Loading, storing, inserting, deleting and the line dialog all copy lines through here. A field
// added to SPECIAL_LINE must be added here too, or those steps would leave it behind.
void copy_special_line(SPECIAL_LINE* destination, const SPECIAL_LINE* source) {
    destination->condition = source->condition;
    std::memcpy(destination->condition_text, source->condition_text, sizeof destination->condition_text);
    destination->condition_value = source->condition_value;
    destination->then_action = source->then_action;
    std::memcpy(destination->then_text, source->then_text, sizeof destination->then_text);
    std::memcpy(destination->then_values, source->then_values, sizeof destination->then_values);
    destination->else_action = source->else_action;
    std::memcpy(destination->else_text, source->else_text, sizeof destination->else_text);
    std::memcpy(destination->else_values, source->else_values, sizeof destination->else_values);
}

// Edits two local versions, so the caller's line changes at Done and nowhere else. A line number
// outside 0 to 19 or a refused window returns 0, just like a cancel.
int16_t edit_special_line(SPECIAL* special, int16_t n) {
    if (n < 0 || n >= SPECIAL_LINES) return 0;
    LINE_VERSIONS v{};
    empty_line(&v.action);
    // Condition 0, not -1: a DO line switched to Conditional starts with the first condition
    // phrase and "nothing" for both actions.
    v.conditional = SPECIAL_LINE{};
    SPECIAL_LINE* line = &special->lines[n];
    v.is_conditional = line->condition >= 0;
    copy_special_line(v.current(), line);
    v.offset = 0;

    RECT rect;
    ELEMENT* dialog = open_window(24, 48, line_dialog, &rect);
    if (dialog == refused_window) return 0;
    show_line_versions(dialog, &v, false);
    draw_tree(the_tree, &rect);
    int16_t highlighted = -1;
    choose(dialog, &highlighted, TYPE);
    for (;;) {
        EVENT e = get_event();
        if (e == EVENT_LEFT_BUTTON) e = find_element_at_pointer(dialog);
        if (e == EVENT_ENTER || e == EVENT_SPACE) e = highlighted;
        if (is_hot_key(e, 'T')) e = TYPE;
        bool refresh = false;
        switch (e) {
        case TYPE:
            choose(dialog, &highlighted, TYPE);
            v.is_conditional = !v.is_conditional;
            refresh = true;
            break;
        case FIRST_CLAUSE:
        case SECOND_CLAUSE:
        case THIRD_CLAUSE: choose_clause(dialog, &v, e); break;
        case LINE_DONE:
        case EVENT_F1:
            copy_special_line(line, v.current());
            close_window(dialog, &rect);
            return 1;
        case LINE_CANCEL:
        case EVENT_ESC: close_window(dialog, &rect); return 0;
        case LEFT:
        case EVENT_LEFT:
            if (v.offset > 0) v.offset = int16_t(v.offset - OFFSET_STEP);
            refresh = true;
            break;
        case RIGHT:
        case EVENT_RIGHT:
            if (v.offset < LAST_OFFSET) v.offset = int16_t(v.offset + OFFSET_STEP);
            refresh = true;
            break;
        case EVENT_UP: highlighted = select_prev_element(dialog, highlighted); break;
        case EVENT_DOWN:
            // On a DO line Down goes no further than the first clause, since the two rows after it
            // are blank.
            if (v.is_conditional || highlighted < FIRST_CLAUSE) highlighted = select_next_element(dialog, highlighted);
            break;
        case EVENT_MOVED: highlighted = track_pointer(dialog, highlighted); break;
        default: break;
        }
        if (refresh) {
            show_line_versions(dialog, &v, true);
            pause_after_refresh();
        }
    }
}

int16_t save_specials(pc::File* file) {
    const int16_t count = special_count < 0 ? 0 : special_count > SPECIAL_SLOTS ? SPECIAL_SLOTS : special_count;
    for (int16_t i = 0; i < count; i++) {
        // A count below SPECIAL_SIZE means a short or failed write. The loop ends there, with the
        // records before it already written to the file.
        if (write_special_record(file, &special_table[i]) < SPECIAL_SIZE) {
            message_box("Error while writing special squares to map file");
            return -1;
        }
    }
    return 1;
}
