/*
 * Storage for the shared buffers and flags, zero at start: no window memory used, no picture
 * marked loaded.
 */
#include "screen/buffers.h"

uint8_t window_memory[WINDOW_MEMORY_SIZE];
int32_t window_memory_used;
uint8_t composite_buffer[COMPOSITE_BUFFER_SIZE];
uint8_t scratch_picture[SCRATCH_PICTURE_SIZE];
uint8_t full_picture_buffer[FULL_PICTURE_SIZE];
uint8_t wall_pictures_loaded;
uint8_t editor_picture_loaded;
uint8_t border_picture_loaded;
uint8_t main_screen_shown;
