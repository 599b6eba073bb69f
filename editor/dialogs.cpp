/*
 * Runs the editor's modal dialogs from file-level templates: each function sets up what its
 * template needs, opens it as a window on the_tree and loops on get_event until a button or key
 * ends it. Clicks become element indexes, so one variable carries both clicks and keys. The number
 * and text dialogs edit a static buffer and hand its content back only on acceptance. The two
 * lists share a LIST_VIEW and the code that moves through it, and differ in what a chosen line
 * does. A refused window is answered like a cancel.
 */
#include "editor/dialogs.h"

#include <cstdio>
#include <cstring>

#include "editor/files.h"
#include "editor/forms.h"
#include "editor/item_editor.h"
#include "editor/map_editor.h"
#include "editor/monster_editor.h"
#include "editor/special_editor.h"
#include "editor/spell_editor.h"
#include "editor/title.h"
#include "engine/tables.h"
#include "screen/animation.h"
#include "screen/boxes.h"
#include "screen/general.h"
#include "screen/packed.h"
#include "screen/pointer.h"
#include "screen/video.h"
#include "screen/view.h"

// Read while pick_from_table opens a list. Nothing here clears it, so whoever sets it has to reset
// it before the next list opens.
uint8_t menu_background_mode = 0;

namespace {

constexpr uint8_t DIALOG_FILL = 0xCC;
constexpr int16_t DIALOG_X = 20, DIALOG_Y = 120;

// Element indexes shared by the dialogs.
enum { TITLE = 2, FIELD_ELEMENT = 3, DONE = 4, CANCEL = 5 };
// The lists: lines 3-10, then the two labels and the scroll buttons.
enum { FIRST_LINE = 3, LAST_LINE = 10, LIST_LEFT_LABEL = 11, LIST_RIGHT_LABEL = 12, LIST_UP = 13, LIST_DOWN = 14 };

// ---- the number and text dialogs ----------------------------------------------------

char number_title[64];
// Twelve bytes hold any int16_t the dialogs print, at most six characters as in -32768. The buffer
// is static, so two number dialogs open at once would share their text.
char number_value[12];
// Template and value are joined by pointers: code that changes number_value only has to redraw the
// element.
FIELD number_field = {" _____", number_value};

// The order is fixed: number_dialog and type_into_field reach the field and the buttons by index,
// 3 to 5. The title is a pointer to number_title, whose text is written before the window opens.
ELEMENT number_dialog_template[7] = {
    {ELEMENT_SHADOW, -8, 8, 280, 40, nullptr, 0, 0, 0},
    {ELEMENT_SHAPE, 0, 0, 280, 40, nullptr, DIALOG_FILL, 0, 0},
    form_label(8, 4, number_title, COLOUR_TITLE, 0),
    {ELEMENT_FIELD, 8, 16, 0, 0, &number_field, COLOUR_HIGHLIGHT, 0, 0},
    form_label(16, 24, "<F1=Done>", COLOUR_NORMAL, ELEMENT_HOVER),
    form_label(120, 24, "<ESC=Cancel>", COLOUR_NORMAL, ELEMENT_HOVER),
    FORM_END,
};

// The picture-number dialog: its two buttons are written with a hyphen.
enum { PICTURE = 6 };
// Indexes 0 to 5 match number_dialog_template, which lets one function run both dialogs. The extra
// button takes index 6, where the other template has its end mark.
ELEMENT picture_dialog[8] = {
    {ELEMENT_SHADOW, -8, 8, 280, 32, nullptr, 0, 0, 0},
    {ELEMENT_SHAPE, 0, 0, 280, 32, nullptr, DIALOG_FILL, 0, 0},
    form_label(8, 4, number_title, COLOUR_TITLE, 0),
    {ELEMENT_FIELD, 8, 12, 0, 0, &number_field, COLOUR_HIGHLIGHT, 0, 0},
    form_label(16, 20, "<F1-Done>", COLOUR_NORMAL, ELEMENT_HOVER),
    form_label(96, 20, "<ESC-Cancel>", COLOUR_NORMAL, ELEMENT_HOVER),
    form_label(200, 20, "<Picture>", COLOUR_NORMAL, ELEMENT_HOVER),
    FORM_END,
};

// A leading blank, up to 31 underscores and the terminator make 33 bytes; input_string rebuilds
// them for the length it is asked for.
char string_template[TEXT_DIALOG_SLOTS + 2];
char string_value[TEXT_DIALOG_SLOTS + 1];
FIELD string_field = {string_template, string_value};

ELEMENT string_dialog[7] = {
    {ELEMENT_SHADOW, -8, 8, 272, 40, nullptr, 0, 0, 0},
    {ELEMENT_SHAPE, 0, 0, 272, 40, nullptr, DIALOG_FILL, 0, 0},
    form_label(8, 4, "", COLOUR_TITLE, 0),
    {ELEMENT_FIELD, 8, 16, 0, 0, &string_field, COLOUR_HIGHLIGHT, 0, 0},
    form_label(16, 24, "<F1=Done>", COLOUR_NORMAL, ELEMENT_HOVER),
    form_label(120, 24, "<ESC=Cancel>", COLOUR_NORMAL, ELEMENT_HOVER),
    FORM_END,
};

// ---- the lists ----------------------------------------------------------------------------

ELEMENT pick_dialog[16] = {
    {ELEMENT_SHADOW, -4, 4, PICKER_WIDTH, 112, nullptr, 0, 0, 0},
    {ELEMENT_SHAPE, 0, 0, PICKER_WIDTH, 112, nullptr, DIALOG_FILL, 0, 0},
    form_label(8, 8, "Select one:", COLOUR_TITLE, 0),
    list_line(0), list_line(1), list_line(2), list_line(3),
    list_line(4), list_line(5), list_line(6), list_line(7),
    form_label(8, 100, " ", COLOUR_NORMAL, ELEMENT_HOVER),
    form_label(64, 100, "<ESC=Cancel>", COLOUR_NORMAL, ELEMENT_HOVER),
    form_label(PICKER_WIDTH - 24, 92, "up", COLOUR_NORMAL, ELEMENT_HOVER),
    form_label(PICKER_WIDTH - 24, 100, "dn", COLOUR_NORMAL, ELEMENT_HOVER),
    FORM_END,
};

// Laid out like pick_dialog, so that the line, label and scroll indexes serve both. Element 11 is
// the Done label here, where the picker has its create label.
ELEMENT maps_dialog[16] = {
    {ELEMENT_SHADOW, -8, 8, 240, 112, nullptr, 0, 0, 0},
    {ELEMENT_SHAPE, 0, 0, 240, 112, nullptr, DIALOG_FILL, 0, 0},
    form_label(8, 8, "Select remaining maps:", COLOUR_TITLE, 0),
    list_line(0), list_line(1), list_line(2), list_line(3),
    list_line(4), list_line(5), list_line(6), list_line(7),
    form_label(8, 100, "<F1=Done>", COLOUR_NORMAL, ELEMENT_HOVER),
    form_label(96, 100, "<ESC=Cancel>", COLOUR_NORMAL, ELEMENT_HOVER),
    form_label(216, 92, "up", COLOUR_NORMAL, ELEMENT_HOVER),
    form_label(216, 100, "dn", COLOUR_NORMAL, ELEMENT_HOVER),
    FORM_END,
};

// The state of an open list.
struct LIST_VIEW {
    // What open_window returned; texts and colours are written here, not into the template.
    ELEMENT* window;
    RECT rect;
    // Not owned: the names have to stay valid while the list is open.
    const char* const* names;
    int16_t count;
    // Kept between 0 and last_top, so a list of eight or more entries fills every line.
    int16_t top;          // the entry on the first line
    // After a pointer move this may be a label, a button or no element, so test it with is_line
    // before treating it as a line.
    int16_t highlighted;  // an element index
    int16_t current;      // the entry shown lit besides the highlight; -1 none
    int16_t characters;   // of a name on a line
};

// A text of the longest line (264 pixels) and its terminator.
char list_text[LIST_LINES][40];

// With 20 entries this is 12, which shows entries 12 to 19. A list of eight or fewer cannot
// scroll.
int16_t last_top(const LIST_VIEW* v) { return int16_t(v->count > LIST_LINES ? v->count - LIST_LINES : 0); }

int16_t lines_shown(const LIST_VIEW* v) {
    const int16_t left = int16_t(v->count - v->top);
    return left < 0 ? int16_t(0) : left > LIST_LINES ? LIST_LINES : left;
}

// Event codes are passed in as well as element indexes, since list_choice returns both. They have
// to lie outside 3 to 10, or a key would be taken for a line.
bool is_line(int16_t element) { return element >= FIRST_LINE && element <= LAST_LINE; }

// The lines from top, the current entry's and then the highlighted one lit;
// the window drawn.
void show_list(LIST_VIEW* v) {
    // All eight lines are rewritten each time, so that no name from an earlier position stays on
    // an unused line.
    for (int16_t k = 0; k < LIST_LINES; k++) {
        ELEMENT& line = v->window[FIRST_LINE + k];
        const int16_t entry = int16_t(v->top + k);
        if (entry < v->count) {
            // The line keeps only a pointer, so each name is cut to the line's width in a buffer
            // of its own.
            std::snprintf(list_text[k], sizeof list_text[k], "%.*s", v->characters, v->names[entry]);
            line.data = list_text[k];
        } else {
            line.data = "";
        }
        line.colour = entry == v->current ? COLOUR_HIGHLIGHT : COLOUR_NORMAL;
    }
    // Comes after the loop, which has given every line its plain or current colour. The range also
    // takes in the labels and scroll buttons and shuts out -1.
    if (v->highlighted >= FIRST_LINE && v->highlighted <= LIST_DOWN)
        v->window[v->highlighted].colour = COLOUR_HIGHLIGHT;
    draw_tree(the_tree, &v->rect);
}

// Scrolling, paging and the keyboard's moves, shared by both lists; false
// for a choice that is none of them.
bool move_in_list(LIST_VIEW* v, int16_t choice) {
    // Remembered so that a move at either end of the list, which changes nothing, causes no
    // redraw.
    const int16_t old_top = v->top, old_highlighted = v->highlighted;
    switch (choice) {
    // The button moves by a page, like Page Up, and stops at 0: from top 12 to 4, then to 0. The
    // highlight stays on its screen line and so falls on another entry.
    case LIST_UP:
    case EVENT_PGUP:
    case EVENT_HOME:
        if (v->top > 0) v->top = choice == EVENT_HOME ? int16_t(0) : int16_t(v->top > LIST_LINES ? v->top - LIST_LINES : 0);
        break;
    case LIST_DOWN:
    case EVENT_PGDN:
    case EVENT_END:
        // With 20 entries the tops run 0, 8, 12: 8 + 8 would pass last_top. The last page thus
        // stays full and overlaps the one before.
        if (v->top < last_top(v))
            v->top = choice == EVENT_END || v->top + LIST_LINES > last_top(v) ? last_top(v) : int16_t(v->top + LIST_LINES);
        break;
    case EVENT_UP:
        if (!is_line(v->highlighted)) {
            v->highlighted = FIRST_LINE;  // back from a button or from nowhere
        } else if (v->highlighted > FIRST_LINE) {
            hide_pointer_to_draw();
            v->highlighted--;
        } else if (v->top > 0) {
            // The highlight is already on the first line, so the list moves under it by one entry.
            v->top--;
        }
        break;
    // In a list shorter than eight the highlight stops at the last name: with 3 entries it goes no
    // lower than element 5. An empty list has no lines shown, so the highlight stays on the first
    // line.
    case EVENT_DOWN:
        if (!is_line(v->highlighted)) {
            v->highlighted = FIRST_LINE;
        } else if (v->highlighted < LAST_LINE && v->highlighted < FIRST_LINE + lines_shown(v) - 1) {
            hide_pointer_to_draw();
            v->highlighted++;
        } else if (v->top < last_top(v)) {
            v->top++;
        }
        break;
    case EVENT_MOVED:
        // Leaves before the comparison below, so a pointer move does not redraw the whole list.
        v->highlighted = track_pointer(v->window, v->highlighted);
        return true;
    default:
        return false;
    }
    if (v->top != old_top || v->highlighted != old_highlighted) show_list(v);
    return true;
}

// The choice a list event stands for: a click the element under the
// pointer, Enter and Space the highlighted element.
int16_t list_choice(const LIST_VIEW* v) {
    const EVENT e = get_event();
    if (e == EVENT_LEFT_BUTTON) return find_element_at_pointer(v->window);
    if (e == EVENT_ENTER || e == EVENT_SPACE) return v->highlighted;
    return e;
}

// The create mode's action; true when the list is done with its result.
bool create_entry(int16_t mode, int16_t* result) {
    // The first switch picks the table's counter and limit, so that the test for a full table is
    // written once and comes before any record is made.
    int16_t* count = nullptr;
    int16_t limit = 0;
    const char* full = "";
    switch (mode) {
    case PICK_CREATE_ITEM:
        count = &item_count, limit = MAX_ITEMS, full = "Item table full!";
        break;
    case PICK_CREATE_SPELL:
        count = &spell_count, limit = MAX_SPELLS, full = "Spell table full!";
        break;
    case PICK_CREATE_MONSTER:
        count = &monster_count, limit = MAX_MONSTERS, full = "Monster table full!";
        break;
    case PICK_CREATE_SPECIAL:
        count = &special_count, limit = MAX_SPECIALS, full = "Special table full!";
        break;
    case PICK_CREATE_MAP:
        // No table is involved: the map is made at once and the mode itself is the result, which
        // select_file then reads as blank.map.
        make_blank_dungeon();
        *result = PICK_CREATE_MAP;
        return true;
    case PICK_NEW_FILE:
        *result = PICK_NEW_FILE;
        return true;
    default:
        return false;
    }
    // The count is also the index of the new record, so a limit of n accepts counts 0 to n - 1.
    // False keeps the list open.
    if (*count < 0 || *count >= limit) {
        message_box(full);
        return false;
    }
    // The record is set up under the old count, which becomes the result; the counter is raised
    // only afterwards.
    switch (mode) {
    case PICK_CREATE_ITEM: new_item(*count); break;
    case PICK_CREATE_SPELL: new_spell(*count); break;
    case PICK_CREATE_MONSTER: new_monster(*count); break;
    default: new_special(*count); break;
    }
    *result = *count;
    (*count)++;
    return true;
}

}  // namespace

// ---- the number and text dialogs --------------------------------------------------------

bool read_decimal(const char* text, int32_t* value) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') p++;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') p++;
    // *value is left alone here, so the caller's preset stands. number_dialog uses this to read a
    // field without a number as its initial value, which still has to pass the range test.
    if (*p < '0' || *p > '9') return false;
    // Once the value reaches a million, further digits are skipped: 12345678 becomes 1234567. That
    // is still beyond any int16_t limit, so a range test refuses it.
    int32_t v = 0;
    // Five characters at most reach here; the cap only keeps a longer text
    // from overflowing.
    for (; *p >= '0' && *p <= '9'; p++)
        if (v < 1000000) v = v * 10 + (*p - '0');
    *value = negative ? -v : v;
    return true;
}

void type_into_field(ELEMENT* window, EVENT e, char* text, bool* typed) {
    if (e == EVENT_NONE || e == EVENT_MOVED || e == EVENT_LEFT_BUTTON || e == EVENT_RIGHT_BUTTON ||
        e == EVENT_QUICK_PRESS)
        return;
    // With 12 in the field, typing 5 first gives 5, not 125. A key outside this range leaves
    // *typed unset, so a printable key after it still empties the text.
    if (e > EVENT_KEY && e < EVENT_F1 && !*typed) {
        *typed = true;
        text[0] = 0;
    }
    edit_field_element(&window[FIELD_ELEMENT], the_tree);
}

namespace {

// The picture that a preview shows first, moved by Up and Down within lo
// to hi; the number in the field follows it. The event that ends the
// preview is used up.
void preview_pictures(ELEMENT* window, RECT* rect, int16_t number, int16_t lo, int16_t hi) {
    draw_window_frame();
    // The number is within lo to hi already, as number_dialog tests it before the call; the steps
    // below keep it there.
    show_picture(number);
    for (;;) {
        const EVENT e = get_event();
        if (e == EVENT_NONE) continue;
        if (e == EVENT_MOVED) {
            redraw_pointer();  // moving the pointer is no answer
            continue;
        }
        // Up at hi and Down at lo fail their first tests and end in the last branch, which waits
        // on. Only an event that is neither key reaches the break.
        if (e == EVENT_UP && number < hi) {
            number++;
        } else if (e == EVENT_DOWN && number > lo) {
            number--;
        } else if (e != EVENT_UP && e != EVENT_DOWN) {
            break;
        } else {
            continue;
        }
        show_picture(number);
        // Written into the field's buffer too, so that accepting the dialog afterwards takes the
        // picture last shown.
        std::snprintf(number_value, sizeof number_value, "%d", number);
        redraw_element(&window[FIELD_ELEMENT], the_tree);
    }
    stop_animation();
    draw_tree(the_tree, rect);
}

// The number dialog and the picture-number dialog, which has the same
// elements and a "<Picture>" button besides (when `preview` is given).
int16_t number_dialog(ELEMENT* dialog, int16_t x, int16_t y, int16_t initial, const char* prompt, int16_t lo,
                      int16_t hi, int16_t* preview) {
    // The range becomes part of the title: "X coordinate of guild" with 0 and 21 reads "X
    // coordinate of guild 0-21".
    std::snprintf(number_title, sizeof number_title, "%s %d-%d", prompt, lo, hi);
    std::snprintf(number_value, sizeof number_value, "%d", initial);
    RECT rect;
    ELEMENT* window = open_window(x, y, dialog, &rect);
    if (window == refused_window) return initial;
    draw_tree(the_tree, &rect);
    int16_t highlighted = -1;
    bool typed = false;
    for (;;) {
        EVENT e = get_event();
        if (e == EVENT_LEFT_BUTTON) {
            e = find_element_at_pointer(window);
            if (e != DONE && e != CANCEL && (preview == nullptr || e != PICTURE))
                continue;  // the rest of the box types nothing
        }
        // The preview shares the branch with Done, so its number passes the same range test. In
        // the plain dialog a P goes to the field like other keys.
        const bool show = preview != nullptr && (e == PICTURE || e == EVENT_KEY + 'P' || e == EVENT_KEY + 'p');
        if (show || e == DONE || e == EVENT_ENTER || e == EVENT_F1) {
            int32_t value = initial;
            read_decimal(number_value, &value);
            // Tested at 32 bits, before the narrowing below: 70000 is refused, whereas as an
            // int16_t it would have become 4464 and might have passed.
            if (value < lo || value > hi) {
                report_value_out_of_range();
                continue;
            }
            if (show) {
                *preview = 1;
                // The number reached in the preview comes back through number_value and is read
                // again at the next acceptance. *preview stays set even if the dialog is then
                // cancelled.
                preview_pictures(window, &rect, int16_t(value), lo, hi);
                typed = false;  // typing starts afresh
                continue;
            }
            close_window(window, &rect);
            return int16_t(value);
        }
        if (e == CANCEL || e == EVENT_ESC) {
            close_window(window, &rect);
            return initial;
        }
        if (e == EVENT_MOVED)
            highlighted = track_pointer(window, highlighted);
        else
            type_into_field(window, e, number_value, &typed);
    }
}

}  // namespace

int16_t input_number(int16_t initial, const char* prompt, int16_t lo, int16_t hi) {
    return number_dialog(number_dialog_template, DIALOG_X, DIALOG_Y, initial, prompt, lo, hi, nullptr);
}

int16_t input_picture_number(int16_t initial, const char* prompt, int16_t lo, int16_t hi, int16_t* preview) {
    *preview = 0;
    return number_dialog(picture_dialog, 20, 144, initial, prompt, lo, hi, preview);
}

int16_t input_string(int16_t n, char* text, const char* prompt) {
    // The static buffers have room for 31 characters, so a larger n edits only the first 31.
    if (n > TEXT_DIALOG_SLOTS) n = TEXT_DIALOG_SLOTS;
    if (n < 1) n = 1;
    string_template[0] = ' ';
    std::memset(string_template + 1, '_', size_t(n));
    string_template[n + 1] = 0;
    // Copies n + 1 bytes whatever the text's length, so the caller has to own that many. The
    // terminator set next cuts a longer text at n.
    std::memcpy(string_value, text, size_t(n) + 1);
    string_value[n] = 0;
    // Only the pointer is stored: the prompt has to stay valid until the window closes.
    string_dialog[TITLE].data = prompt;
    RECT rect;
    ELEMENT* window = open_window(DIALOG_X, DIALOG_Y, string_dialog, &rect);
    if (window == refused_window) return -1;
    draw_tree(the_tree, &rect);
    int16_t highlighted = -1;
    bool typed = false;
    for (;;) {
        EVENT e = get_event();
        if (e == EVENT_LEFT_BUTTON) {
            e = find_element_at_pointer(window);
            if (e != DONE && e != CANCEL) continue;
        }
        if (e == DONE || e == EVENT_ENTER || e == EVENT_F1) {
            // An empty text keeps the dialog open without a message; Esc or the Cancel label still
            // leaves it.
            if (string_value[0] == 0) continue;
            std::memcpy(text, string_value, size_t(n) + 1);
            close_window(window, &rect);
            return 0;
        }
        if (e == CANCEL || e == EVENT_ESC) {
            close_window(window, &rect);
            return -1;
        }
        if (e == EVENT_MOVED)
            highlighted = track_pointer(window, highlighted);
        else
            type_into_field(window, e, string_value, &typed);
    }
}

bool is_yes(const char* answer) { return compare_names(answer, "yes") == 0 || compare_names(answer, "y") == 0; }

// A cancel, a refused window and an answer other than yes or y all count as no. The answer buffer
// has its full size whatever slots is, because input_string limits the length itself.
bool ask_question(const char* question, int16_t slots) {
    char answer[TEXT_DIALOG_SLOTS + 1] = "";
    return input_string(slots, answer, question) == 0 && is_yes(answer);
}

// ---- the lists ------------------------------------------------------------------------------

void picker_start(int16_t count, int16_t mode, int16_t* top, int16_t* line) {
    *top = 0;
    *line = 0;
    if (mode < 0 || mode >= count) return;  // no current entry: the first line
    if (mode >= 5 && count > LIST_LINES) {
        *top = int16_t(mode - 4);
        if (*top > count - LIST_LINES) *top = int16_t(count - LIST_LINES);
    }
    *line = int16_t(mode - *top);
}

// Without this a record holding -4 would open the list as PICK_CREATE_MAP.
int16_t current_entry_mode(int16_t current) { return current < PICK_NONE ? PICK_NONE : current; }

// A record holding -3 opens its list with mode -1: a cancel returns -1 and the record keeps -3,
// while picking entry 2 gives 2.
int16_t picked_or_current(int16_t result, int16_t mode, int16_t current) {
    return result == mode ? current : result;
}

int16_t pick_from_table(const char* const* names, int16_t count, int16_t mode, int16_t width) {
    const bool creating = mode < PICK_NONE;
    // A create mode cannot be its own cancel result, as PICK_CREATE_MAP and PICK_NEW_FILE also
    // stand for a successful creation.
    const int16_t cancelled = creating ? PICK_NONE : mode;
    if (count < 0) count = 0;
    // One template serves lists of different widths and modes, so everything that depends on them
    // is set again before each opening.
    pick_dialog[0].w = pick_dialog[1].w = width;
    pick_dialog[LIST_UP].x = pick_dialog[LIST_DOWN].x = int16_t(width - 24);
    pick_dialog[LIST_RIGHT_LABEL].x = creating ? 114 : 64;
    pick_dialog[LIST_LEFT_LABEL].data = creating ? "(create new)" : " ";
    // At offset 0 the shadow has the same place and size as the box and is covered by it.
    pick_dialog[0].x = menu_background_mode ? 0 : -4;
    pick_dialog[0].y = menu_background_mode ? 0 : 4;
    if (menu_background_mode) {
        // The menu picture's first colours, for its background.
        switch (video_type) {
        case VIDEO_VGA:
            // Three bytes make up a VGA colour; the CGA and EGA branches copy one byte for each of
            // 16.
            std::memcpy(editor_palette.vga_dac, menu_palette.vga_dac, LIST_BACKGROUND_COLOURS * 3);
            break;
        case VIDEO_CGA:
            std::memcpy(editor_palette.cga_colour_map, menu_palette.cga_colour_map, 16);
            break;
        default:
            std::memcpy(editor_palette.ega_colour_map, menu_palette.ega_colour_map, 16);
            break;
        }
        set_palette(&editor_palette);
    }

    LIST_VIEW v{};
    // Centred on pixel 164: a width of 240 opens at 44, one of 184 at 72.
    v.window = open_window(int16_t(164 - width / 2), 48, pick_dialog, &v.rect);
    if (v.window == refused_window) return cancelled;
    if (menu_background_mode) {
        // The background is painted into the opened window's own box image, two pixels to a byte,
        // before show_list first draws it.
        uint8_t* image = static_cast<uint8_t*>(const_cast<void*>(v.window[1].data));
        // The narrower of the two widths is copied, so neither row is overrun; each side keeps its
        // own row length.
        const int16_t row = int16_t((width < LIST_BACKGROUND_WIDTH ? width : LIST_BACKGROUND_WIDTH) / 2);
        for (int16_t y = 0; y < LIST_BACKGROUND_HEIGHT; y++)
            std::memcpy(image + y * (width / 2), list_background + y * (LIST_BACKGROUND_WIDTH / 2), size_t(row));
    }
    v.names = names;
    v.count = count;
    // Eight pixels to a character, less two for the margins: 240 gives 28 and 184 gives 21.
    v.characters = int16_t(width / 8 - 2);
    // Without a current entry the first one is lit, which is also where picker_start puts the
    // highlight.
    v.current = mode >= 0 ? mode : 0;
    int16_t line = 0;
    picker_start(count, mode, &v.top, &line);
    v.highlighted = int16_t(FIRST_LINE + line);
    show_list(&v);

    for (;;) {
        const int16_t choice = list_choice(&v);
        if (is_line(choice)) {
            const int16_t entry = int16_t(v.top + choice - FIRST_LINE);
            if (entry >= v.count) continue;  // a line without a name
            close_window(v.window, &v.rect);
            return entry;
        }
        if (choice == LIST_LEFT_LABEL || is_hot_key(choice, 'C')) {
            int16_t result = 0;
            // Outside the create modes C and the label do nothing, and a full table likewise
            // leaves the list open.
            if (creating && create_entry(mode, &result)) {
                close_window(v.window, &v.rect);
                return result;
            }
            continue;
        }
        if (choice == LIST_RIGHT_LABEL || choice == EVENT_ESC) {
            close_window(v.window, &v.rect);
            return cancelled;
        }
        // What is left, idle events included, moves the list or does nothing; the loop goes on
        // either way, so the result is not needed.
        move_in_list(&v, choice);
    }
}

int16_t pick_from_list(const char* const* names, int16_t count, int16_t current) {
    return pick_from_table(names, count, current, SHORT_LIST_WIDTH);
}

int16_t pick_current(const char* const* names, int16_t count, int16_t current, int16_t width) {
    const int16_t mode = current_entry_mode(current);
    return picked_or_current(pick_from_table(names, count, mode, width), mode, current);
}

int16_t copy_remaining_maps(const char* directory) {
    // The pointers in names lead into this table, so both have to last while the list is open;
    // being static, they take no stack.
    static FILE_NAMES files;
    static const char* names[MAX_LISTED_FILES];
    const int16_t count = list_files("*.map", files);
    for (int16_t i = 0; i < count; i++) names[i] = files[i];

    LIST_VIEW v{};
    v.window = open_window(40, 48, maps_dialog, &v.rect);
    if (v.window == refused_window) return -1;
    v.names = names;
    v.count = count;
    v.characters = int16_t(240 / 8 - 2);
    v.current = -1;
    v.highlighted = FIRST_LINE;
    show_list(&v);

    for (;;) {
        const int16_t choice = list_choice(&v);
        if (is_line(choice)) {
            const int16_t entry = int16_t(v.top + choice - FIRST_LINE);
            if (entry >= v.count) continue;
            // A click can fall on a line other than the highlighted one, so the highlight is moved
            // and drawn before the copy starts.
            v.highlighted = choice;
            show_list(&v);
            // The last argument keeps a recopy from trying to make the directory. The result is
            // not needed: copy_file reports its own failures, and the list stays open for another
            // map.
            copy_file(directory, files[entry], files[entry], 1);
            continue;
        }
        // Ending the list undoes nothing: maps picked so far are already copied, and the result
        // only tells how the author left.
        if (choice == LIST_LEFT_LABEL || choice == LIST_RIGHT_LABEL || choice == EVENT_F1) {
            close_window(v.window, &v.rect);
            return 0;
        }
        if (choice == EVENT_ESC) {
            close_window(v.window, &v.rect);
            return -1;
        }
        move_in_list(&v, choice);
    }
}
