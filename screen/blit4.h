// 4-bit buffers: two pixels a byte, the left one in the high nibble. The
// raster blitter composes one into another; show_buffer_rect puts one on
// the screen of any adapter.
#pragma once

#include <cstdint>

// BLIT_MODE
constexpr uint16_t BLIT_COPY = 0;
constexpr uint16_t BLIT_TRANSPARENT = 1;
constexpr uint16_t BLIT_SHADOW = 3;

// alignment bits
constexpr uint16_t BLIT_SHIFT_PIXEL = 1;  // the source one pixel to the right
constexpr uint16_t BLIT_SHIFT_BYTE = 2;   // the destination one byte (two pixels) on

// Filled field by field before each raster_blit. A word is two bytes, the
// first in the low half: pixel 0 in bits 7-4, 1 in 3-0, 2 in 15-12, 3 in
// 11-8; a word mask has F in the nibbles of the pixels taken.
struct BLIT_REQUEST {
    uint16_t alignment;
    uint16_t mode;
    uint16_t width;  // pixels a row, a multiple of 4
    uint16_t rows;
    int16_t source_skip;       // bytes after each row's words
    int16_t destination_skip;
    uint16_t first_mask;  // on the first source word of every row
    uint16_t last_mask;   // on the last
    uint8_t* destination;
    const uint8_t* source;
};
extern BLIT_REQUEST blit_request;

// For each byte: F in each nibble whose pixel is 0.
extern const uint8_t transparency_masks[256];

void raster_blit();

// Shows a 4-bit buffer of width by height pixels at screen pixel (2x, y);
// every value is ORed with the colour offset (and mapped off VGA).
void show_buffer_rect(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* source,
                      uint8_t colour_offset);
void show4_vga(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* source,
               uint8_t colour_offset);
void show4_cga(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* source,
               uint8_t colour_offset);
void show4_tandy(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* source,
                 uint8_t colour_offset);
void show4_ega(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* source,
               uint8_t colour_offset);
// Writes 4-bit pixels (colours already) into the EGA planes.
void ega_blit_rows(int16_t x, int16_t y, int16_t width, int16_t rows, const uint8_t* source);

extern uint8_t row_buffer[320];
