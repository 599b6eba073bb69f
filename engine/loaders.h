// The loaders of the adventure's files. Each reports its own trouble in the
// message box and goes on; none stops the program.
#pragma once

#include <cstdint>

#include "engine/records.h"
#include "pc/pc.h"

// A whole table file over its table: the records from slot 0 up to the
// file's count (at most 100) are replaced, the slots above stay. A file that
// cannot be opened leaves the table and its count as they were.
void load_item_file(const char* name);
void load_spell_file(const char* name);
void load_monster_file(const char* name);

// A map file into `map` and its special squares into special_table; 1, or
// -1 after its message. ".map" is added to a name without a dot. A name
// that would reach outside the current directory is refused like a missing
// file. A head that is not whole changes nothing: `map` and the special
// squares stay as they were.
int16_t load_map_file(const char* name, MAP* map);
// The special squares after a map head; 1, or -1 after its message when the
// file ends inside a record or holds more than 30.
int16_t load_special_squares(pc::File* file);

// Whether a map file name stays in the current directory: no drive, no
// folder, no "..".
bool map_name_is_local(const char* name);

// The "Please wait" notice at the foot of the play screen.
void show_please_wait();
