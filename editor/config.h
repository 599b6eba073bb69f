// The editor's configuration file, trevasol.cfg: 16 bytes from an
// installer, of which the first word names the video adapter.
#pragma once

#include <cstdint>

constexpr int32_t EDITOR_CONFIG_SIZE = 16;

// The video_type of an installer's video code: 0 and 1 VGA, 2 EGA, 3 CGA,
// 4 Tandy; -1 for any other code.
int16_t video_type_of_code(int16_t code);
// Reads trevasol.cfg and sets video_type and its video mode; a file that is
// missing, short or names no adapter ends the program on the console.
void read_config();
