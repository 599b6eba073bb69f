// The two modal boxes: the message box, which waits for "(continue)", and
// the disk-error box of a file that cannot be opened.
#pragma once

#include <cstdint>

#include "screen/windows.h"

extern ELEMENT message_box_template[5];
extern ELEMENT disk_box_template[7];

// Shows up to two lines of 34 characters and waits; returns 0. The text is
// not copied.
int16_t message_box(const char* text);
// 0 for "(ignore)", -1 for "(retry)"; "(exit game)" ends the program.
int16_t disk_error_box(const char* name, const char* mode);
int16_t report_value_out_of_range();
