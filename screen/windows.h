// Windows: lists of screen elements copied from fixed templates into one
// global list, the_tree, composed at 4 bits a pixel in composite_buffer and
// copied to the screen one dirty rectangle at a time. A window's background
// is a SHAPE with a pixel buffer of its own from window memory.
#pragma once

#include <cstdint>

#include "screen/blit4.h"

// ELEMENT_KIND
constexpr uint16_t ELEMENT_END = 0;
constexpr uint16_t ELEMENT_SHAPE = 1;    // 4-bit image, copied opaque
constexpr uint16_t ELEMENT_SHADOW = 2;   // shares its SHAPE's buffer; darkens
constexpr uint16_t ELEMENT_LABEL = 3;    // text; sized at every drawing
constexpr uint16_t ELEMENT_TEXT = 4;     // text in a box of its own size
constexpr uint16_t ELEMENT_HOT_5 = 5;    // hot spots: hit tests only
constexpr uint16_t ELEMENT_HOT_6 = 6;
constexpr uint16_t ELEMENT_FIELD = 7;    // a FIELD, drawn as a label
constexpr uint16_t ELEMENT_HOT_8 = 8;
constexpr uint16_t ELEMENT_PICTURE = 9;  // 4-bit image, copied opaque

// Element flags.
constexpr uint16_t ELEMENT_STOP = 1;     // reachable by the keyboard, lit when selected
constexpr uint16_t ELEMENT_HOVER = 2;    // lit while the pointer is over it

// Text colours: foreground in the high nibble.
constexpr uint8_t COLOUR_NORMAL = 0xF0;
constexpr uint8_t COLOUR_HIGHLIGHT = 0xE0;
constexpr uint8_t COLOUR_TITLE = 0xD0;
constexpr uint8_t COLOUR_BOX_TEXT = 0xC0;

struct ELEMENT {
    uint16_t kind;
    int16_t x, y;  // in a template: relative to the window's position
    int16_t w, h;
    const void* data;  // pixel buffer, text or FIELD, by kind
    uint8_t colour;    // texts: foreground and background nibbles; SHAPE: fill byte
    uint8_t spare;
    uint16_t flags;
};

// A dirty rectangle of the screen and the 4-bit buffer it is composed in,
// w / 2 bytes a row.
struct RECT {
    uint16_t kind;
    int16_t x, y;
    int16_t w, h;
    uint8_t* data;
};

// A text field: every '_' of the template is a slot for one character of
// the value. The value's buffer holds as many characters as there are slots,
// and the terminator.
struct FIELD {
    const char* template_text;
    char* value;
};

constexpr int16_t TREE_SIZE = 70;  // elements, the terminator included
constexpr int16_t FIELD_TEXT_SIZE = 40;

extern ELEMENT the_tree[TREE_SIZE];
// Takes the place of a window that could not be opened (the_tree or window
// memory full): a copy of the template that callers may change and hit-test
// as usual, never drawn, closed without effect.
extern ELEMENT refused_window[TREE_SIZE];

extern RECT dirty_rect;
extern uint8_t text_cell[32];  // 8 by 8 pixels at 4 bits, 4 bytes a row
extern RECT text_cell_rect;

ELEMENT* open_window(int16_t x, int16_t y, ELEMENT* window_template, RECT* rect);
void close_window(ELEMENT* first, RECT* rect);
void draw_tree(ELEMENT* list, RECT* rect);
void redraw_element(ELEMENT* element, ELEMENT* list);
int16_t find_element_at_pointer(const ELEMENT* list);
int16_t track_pointer(ELEMENT* list, int16_t current);
void highlight_element(ELEMENT* list, int16_t old_index, int16_t new_index);
int16_t select_prev_element(ELEMENT* list, int16_t current);
int16_t select_next_element(ELEMENT* list, int16_t current);
int16_t select_element(ELEMENT* list, int16_t old_index, int16_t new_index);
void edit_field_element(ELEMENT* element, ELEMENT* list);
char* fill_template_right(const char* template_text, const char* value, char* output);
char* fill_template_left(const char* template_text, const char* value, char* output);

int32_t window_mem_alloc(int32_t n);
void window_mem_free(int32_t n);
void reset_window_memory(ELEMENT* element);

void element_rect(const ELEMENT* element, RECT* rect);
void show_rect(const RECT* rect);
void blit_element(const ELEMENT* element, RECT* rect, uint16_t mode);
void blit_glyph(const RECT* cell, RECT* rect);
void render_glyph(uint8_t foreground, uint8_t background, uint8_t character);
void draw_label_element(ELEMENT* element, RECT* rect);
void draw_text_element(ELEMENT* element, RECT* rect);
void draw_field_element(ELEMENT* element, RECT* rect);
