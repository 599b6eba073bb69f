// The four screen layouts, 8-bit picture output to any of them, palette
// sets and the VGA fades.
#pragma once

#include <cstdint>

// video_type: chosen once at start-up.
constexpr uint8_t VIDEO_CGA = 0;    // mode 04h, B800h, 4 pixels a byte, two banks
constexpr uint8_t VIDEO_EGA = 1;    // mode 0Dh, A000h, four bit planes
constexpr uint8_t VIDEO_TANDY = 2;  // mode 09h, B800h, 2 pixels a byte, four banks
constexpr uint8_t VIDEO_VGA = 4;    // mode 13h, A000h, a byte a pixel

constexpr int16_t SCREEN_WIDTH = 320;
constexpr int16_t SCREEN_HEIGHT = 200;

extern uint8_t video_type;

// Byte offset of each screen row on CGA (bank by the row's parity) and Tandy.
extern uint16_t row_table[200];

// A decoded .pac file: the colours of one picture set for all four adapters.
struct PALETTE_SET {
    uint8_t vga_dac[768];          // 256 x (red, green, blue), 0-63
    uint8_t ega_registers[16];     // EGA palette register values
    uint8_t ega_colour_map[256];   // EGA and Tandy: picture value -> colour 0-15
    uint8_t cga_background;
    uint8_t cga_palette;
    uint8_t cga_colour_map[256];   // picture value -> colour 0-3
};
static_assert(sizeof(PALETTE_SET) == 1298);

extern PALETTE_SET editor_palette;
extern PALETTE_SET current_palette;
extern PALETTE_SET loaded_palette;

// The active colour map of the non-VGA adapters.
extern uint8_t colour_map[256];
// Scaled DAC values that the fades send.
extern uint8_t fade_buffer[768];
// Set until the first VGA fade of the run, which steps slowly.
extern uint8_t slow_fade;

void build_cga_rows();
void build_tandy_rows();

// Copies the inclusive rectangle x1..x2, y1..y2 of an 8-bit picture to the
// screen; `source` points at the picture byte of (x1, y1). Takes the pointer
// off the screen while it writes.
void blit_picture_rect(const uint8_t* source, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                       int16_t stride, uint8_t colour_offset);
// The same without touching the pointer.
void blit_picture_rect_raw(const uint8_t* source, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           int16_t stride, uint8_t colour_offset);

// VGA only: the screen's row y (a byte a pixel), as blit_picture_rect_raw
// writes it there.
uint8_t* vga_screen_row(int16_t y);

void set_palette(const PALETTE_SET* set);
// VGA only: fades the screen from these 768 DAC values to black.
void fade_out_palette(const uint8_t* values);
// VGA only: fades colours 128-191 of current_palette to black.
void fade_out_picture_colours();
void load_dac_from_buffer();

// The EGA graphics controller back at write mode 0, no rotation or
// function, bit mask FFh.
void ega_reset_graphics_controller();
