// The message window: 17 columns by 12 rows of text on the upper right of
// the play screen, over a paper texture that scrolls with the text; the
// glyph routines for text elsewhere on the play screen; the font.
#pragma once

#include <cstdint>

#include "screen/buffers.h"

// The font: 96 glyphs for 20h to 7Fh, 8 bytes each (row 0 first, bit 7 the
// leftmost pixel). Row 7 is empty in every glyph.
extern const uint8_t (&glyph_font)[96][8];
extern const uint8_t glyph_blank[8];
// The glyph of a character; characters outside 20h to 7Fh get a blank one.
// Inline: the loops that draw a glyph a character take it in, unchecked by
// UndefinedBehaviorSanitizer like them (the index is 0 to 95).
[[gnu::always_inline]] __attribute__((no_sanitize("undefined"))) inline const uint8_t* glyph_for(uint8_t character) {
    return character < 0x20 || character > 0x7F ? glyph_blank : glyph_font[character - 0x20];
}

constexpr int16_t TEXT_COLUMNS = 17;
constexpr int16_t TEXT_ROWS = 12;
constexpr int16_t TOKEN_BUFFER_SIZE = 40;

// The play screen's 320 by 200 off-screen copy at the base of window
// memory. For the message window it holds the working image at the
// window's own place (x 160-319, y 0-119) and the clean background 160
// pixels to the left of it.
inline uint8_t* const play_screen_back_buffer = window_memory;
constexpr int16_t BACK_BUFFER_STRIDE = 320;

// The 8 by 8 cell of 8-bit pixels in which every glyph is built before it
// goes to the screen.
extern uint8_t glyph_cell[64];

// The cursor: row 0-11 (12 only just before a scroll), column 0-17.
extern int16_t text_row;
extern int16_t text_column;
// 0-3, an index into scroll_steps: pixel rows moved by one scroll step.
extern uint8_t text_scroll_speed;
extern const uint8_t scroll_steps[4];
// The next row of the clean background to feed in at the bottom, 8-102.
extern uint16_t text_texture_row;
// The token being printed, at most 39 characters and the terminator.
extern char token_buffer[TOKEN_BUFFER_SIZE];
// The frame of the little scroll animation beside the window, 0-3.
extern uint8_t scroll_frame_index;

// Token kinds of next_text_token.
constexpr int16_t TOKEN_BLANKS = 0;
constexpr int16_t TOKEN_LINE_BREAK = 1;
constexpr int16_t TOKEN_END = 2;
constexpr int16_t TOKEN_WORD = 3;

// Takes the next token at *text into token_buffer and moves *text past it.
// A word or blank run is cut after TEXT_COLUMNS visible characters (the
// rest is the next token); a byte that belongs to no token is a word of its
// own.
int16_t next_text_token(const char** text);

// Prints at the cursor with word wrap and smooth scrolling.
void print_text(const char* text);
void clear_text_window();
void clear_and_print(const char* text);
// One glyph at a screen position in the two colours; the pointer is the
// caller's business.
void draw_glyph_colored(uint8_t character, int16_t x, int16_t y, uint8_t foreground,
                        uint8_t background);
// The 8 by 8 pixels of that glyph at `cells`, rows `stride` bytes apart,
// without drawing them.
void draw_glyph_colored_cells(uint8_t character, uint8_t foreground, uint8_t background, uint8_t* cells,
                              int16_t stride);
// One glyph over the clean label strip under the view window.
void draw_label_glyph(uint8_t character, int16_t x, int16_t y, uint8_t colour);

void put_text_char(uint8_t character);
void draw_cursor_char(uint8_t character);
void draw_text_cell(uint8_t character, int16_t x, int16_t y, uint8_t colour);
void scroll_text_window();
void refresh_text_top();
// The next frame of the scroll piece and strip beside the message window.
void step_scroll_frames();
