// What the editor's forms and dialogs share: the full-screen form on the
// border picture, the way an event becomes a choice, the texts of values in
// their slots, and names looked up from codes that may come from a file.
#pragma once

#include <cstdint>

#include "engine/records.h"
#include "screen/windows.h"

// Room for a shown label: a template has at most 39 characters.
constexpr int FORM_TEXT_SIZE = FIELD_TEXT_SIZE;
typedef char FORM_TEXT[FORM_TEXT_SIZE];

// Entries of the templates: a line that the keyboard stops at, a button lit
// under the pointer, any label, and the end.
constexpr ELEMENT form_line(uint16_t kind, int16_t x, int16_t y, const void* data) {
    return {kind, x, y, 0, 0, data, COLOUR_NORMAL, 0, ELEMENT_STOP};
}
constexpr ELEMENT form_button(int16_t x, int16_t y, const char* text) {
    return {ELEMENT_LABEL, x, y, 0, 0, text, COLOUR_NORMAL, 0, ELEMENT_HOVER};
}
constexpr ELEMENT form_label(int16_t x, int16_t y, const char* text, uint8_t colour, uint16_t flags) {
    return {ELEMENT_LABEL, x, y, 0, 0, text, colour, 0, flags};
}
// Line k of a dialog's list, from (8, 32) down.
constexpr ELEMENT list_line(int16_t k) { return form_line(ELEMENT_LABEL, 8, int16_t(32 + 8 * k), ""); }
constexpr ELEMENT FORM_END = {ELEMENT_END, 0, 0, 0, 0, nullptr, 0, 0, 0};

// The text shown for a code or index outside its table.
extern const char BAD_VALUE_TEXT[];

// Opens a full-screen form whose element 0 is its SHAPE: "Please wait", the
// border picture, the window (colours set now on every adapter but VGA),
// the border picture unpacked into the SHAPE. The caller fills the
// elements, then calls show_form.
ELEMENT* open_form(ELEMENT* form_template, RECT* rect);
// Fades the editor's picture out when asked (VGA), draws the form, and on
// VGA sets its colours after drawing.
void show_form(RECT* rect, bool fade);

// The next choice in a form or dialog: a left click is the element under
// the pointer, Enter and Space the highlighted element; Up and Down move the
// highlight and pointer movement lets it follow the pointer, both giving
// EVENT_NONE. Every other event comes back as it is.
int16_t next_choice(ELEMENT* window, int16_t* highlighted);
// A chosen element is highlighted first.
void choose(ELEMENT* window, int16_t* highlighted, int16_t chosen);
// The key of a letter, in either case, or of another character.
bool is_hot_key(int16_t event, char letter);
// The element whose key the event is (keys[i] is element i's key, ' ' for
// none), F1 as `done` and Esc as `cancel`; any other choice as it is.
int16_t element_of_key(int16_t choice, const char* keys, int16_t done, int16_t cancel);

// Label `index` of an open window shows its template text (taken from the
// window's template) with the value in its slots, right-aligned, and is
// redrawn when `redraw` is set.
void set_label(ELEMENT* window, const ELEMENT* window_template, int16_t index, const char* value,
               char* shown, bool redraw);
void redraw_in_tree(ELEMENT* element);

// Texts of values: a number, dice as "%dd%d", a name from a table or
// BAD_VALUE_TEXT when the code lies outside it.
const char* number_text(int32_t value, char* text);
const char* dice_text(DICE dice, char* text);
int16_t dice_count(DICE dice);
int16_t dice_side_index(DICE dice);
const char* table_name(const char* const* names, int16_t count, int32_t code);
// The class names of the five schools, with their leading blank.
const char* school_name(int32_t school);
