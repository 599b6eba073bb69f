// The two modal boxes: a message with "(continue)", and the disk-error box.
#pragma once

#include <cstdint>

// Shows up to two lines of text and waits for "(continue)"; returns 0.
int16_t message_box(const char* text);
// 0 for "(ignore)", -1 for "(retry)"; "(exit game)" does not return.
int16_t disk_error_box(const char* name, const char* mode);
