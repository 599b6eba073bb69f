// The screen layer's large fixed buffers, shared by use: each loader says
// in a flag what it left where.
#pragma once

#include <cstdint>

constexpr int32_t WINDOW_MEMORY_SIZE = 76000;
constexpr int32_t COMPOSITE_BUFFER_SIZE = 32000;
constexpr int32_t SCRATCH_PICTURE_SIZE = 65536;
constexpr int32_t FULL_PICTURE_SIZE = 65536;
// Packed input is read whole into the scratch area; the title-menu button
// strip lies above it.
constexpr int32_t PACKED_INPUT_LIMIT = 27000;
constexpr int32_t LIT_BUTTON_STRIP_OFFSET = 27832;

// Window memory: a stack of window pixel buffers; at its base the play
// screen's back buffer (game) or the border picture (editor).
extern uint8_t window_memory[WINDOW_MEMORY_SIZE];
extern int32_t window_memory_used;

// The 4-bit composition area of one dirty rectangle.
extern uint8_t composite_buffer[COMPOSITE_BUFFER_SIZE];

// Packed file input, the glyph cell, the editor's lit button strip.
extern uint8_t scratch_picture[SCRATCH_PICTURE_SIZE];

// Wall pictures, or an animated picture's deltas and frame, or the editor
// picture.
extern uint8_t full_picture_buffer[FULL_PICTURE_SIZE];

extern uint8_t wall_pictures_loaded;
extern uint8_t editor_picture_loaded;
extern uint8_t border_picture_loaded;
extern uint8_t main_screen_shown;
