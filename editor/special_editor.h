// The special-square editor: the specials of the map being edited, each a
// name and 20 lines of IF condition THEN action ELSE action or DO action,
// edited in special_table in place and saved with the map.
#pragma once

#include <cstdint>

#include "engine/records.h"
#include "pc/pc.h"

// Picks a special, shows it on the special form and returns after F1 or
// Esc; the form is left for the map editor's rebuild to drop.
void edit_specials();
// The names of the specials in the list picker, 264 pixels wide; -6 offers
// "(create new)".
int16_t pick_special(int16_t mode);
// Slot `index` becomes a special named "special" of 20 empty lines.
void new_special(int16_t index);
void get_special(int16_t index, SPECIAL* special);
void put_special(int16_t index, const SPECIAL* special);
// Every field of a line but the pad bytes.
void copy_special_line(SPECIAL_LINE* destination, const SPECIAL_LINE* source);
// Line n of the work special in the line dialog: 1 when stored with F1,
// 0 when cancelled.
int16_t edit_special_line(SPECIAL* special, int16_t n);
// The first special_count specials into an open file; 1, or -1 after
// "Error while writing special squares to map file".
int16_t save_specials(pc::File* file);
