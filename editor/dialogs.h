// The editor's small modal dialogs: a number, a text, a scrolling list that
// can also create a new record, and the list of maps a new game takes. Each
// opens its window over what is on the screen and closes it before it
// returns.
#pragma once

#include <cstdint>

#include "screen/events.h"
#include "screen/windows.h"

// PICK_MODE: 0 or more is the current entry, -1 none, -2 to -7 the create
// modes, in which the list offers "(create new)".
constexpr int16_t PICK_NONE = -1;
constexpr int16_t PICK_CREATE_ITEM = -2;
constexpr int16_t PICK_CREATE_SPELL = -3;
constexpr int16_t PICK_CREATE_MAP = -4;
constexpr int16_t PICK_CREATE_MONSTER = -5;
constexpr int16_t PICK_CREATE_SPECIAL = -6;
constexpr int16_t PICK_NEW_FILE = -7;

// The lines a list shows at once.
constexpr int16_t LIST_LINES = 8;
// The picker over the editor's picture is as wide as its background.
constexpr int16_t PICKER_WIDTH = 240;
constexpr int16_t SHORT_LIST_WIDTH = 184;
// The longest text the text dialog takes.
constexpr int16_t TEXT_DIALOG_SLOTS = 31;

// Set by the record editors around their first list, the one drawn over
// the editor's picture: the list then lies on the menu picture's background
// in its colours.
extern uint8_t menu_background_mode;

// The accepted value, or `initial` when cancelled. A value outside lo to
// hi is refused with "Value out of range!".
int16_t input_number(int16_t initial, const char* prompt, int16_t lo, int16_t hi);
// `text` holds n + 1 bytes (n at most 31); 0 when accepted, the text then
// being the new one, -1 when cancelled with the text unchanged. An empty
// text cannot be accepted.
int16_t input_string(int16_t n, char* text, const char* prompt);
// The chosen index, the result of a create mode, or on cancel -1 in the
// create modes and otherwise the mode passed in.
int16_t pick_from_table(const char* const* names, int16_t count, int16_t mode, int16_t width);
// The same for short fixed lists, 184 pixels wide.
int16_t pick_from_list(const char* const* names, int16_t count, int16_t current);
// A record's value picked from a table of names, or kept when cancelled;
// a value below -1 opens the list with no current entry.
int16_t pick_current(const char* const* names, int16_t count, int16_t current, int16_t width);
// The number dialog with a preview: "<Picture>" or P shows the picture of
// the number typed, Up and Down go through the pictures until another key;
// *preview is set once a picture has been shown over the screen.
int16_t input_picture_number(int16_t initial, const char* prompt, int16_t lo, int16_t hi, int16_t* preview);
// Copies the *.map files the author picks into `directory`; 0 when ended
// with F1 or either label, -1 with Esc.
int16_t copy_remaining_maps(const char* directory);

// Where a list opens: the first entry shown and the line (0-7) that is lit.
// A current entry of 5 or more in a list longer than 8 stands on the fifth
// line, as far as the list reaches; a current entry that is no entry of
// the list is none.
void picker_start(int16_t count, int16_t mode, int16_t* top, int16_t* line);
// A current entry taken from a record as a PICK_MODE: anything below -1 is
// no current entry, never a create mode.
int16_t current_entry_mode(int16_t current);
// What is left of a record's value after a list opened with
// current_entry_mode(current): the pick, or the value itself when cancelled.
int16_t picked_or_current(int16_t result, int16_t mode, int16_t current);

// A key for the text field that is element 3 of a dialog: the first
// printable key since *typed was cleared empties `text` first; Backspace,
// Space and the other keys go to the field editor as they are; the
// pointer's buttons type nothing.
void type_into_field(ELEMENT* window, EVENT e, char* text, bool* typed);
// A number as "%d" reads it: blanks, a sign and digits; false when the text
// does not begin with a number. Read wide, so that no typed number wraps.
bool read_decimal(const char* text, int32_t* value);
// "yes" or "y" in any case.
bool is_yes(const char* answer);
// The text dialog's question with an empty answer of `slots` characters;
// true for a yes.
bool ask_question(const char* question, int16_t slots);
