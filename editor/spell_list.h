// The spell list: every spell of the table by school and level, written to
// a text file the author names.
#pragma once

#include <cstdint>

#include "pc/pc.h"

void print_spell_list();
// 0 when the whole text was written; -1 after "Error writing spell list".
int16_t write_spell_list_line(pc::File* file, const char* text);
