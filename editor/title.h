// The front of the editor: its title screens, the editor's picture with its
// five buttons, and the main menu that starts the editors and the file menu.
#pragma once

#include <cstdint>

#include "screen/video.h"

// The list picker's background: the top-left 240 x 112 pixels of menu.pic,
// two a byte, the left one in the high nibble; it uses colours 0-12.
constexpr int16_t LIST_BACKGROUND_WIDTH = 240;
constexpr int16_t LIST_BACKGROUND_HEIGHT = 112;
constexpr int16_t LIST_BACKGROUND_COLOURS = 13;
extern uint8_t list_background[LIST_BACKGROUND_HEIGHT * LIST_BACKGROUND_WIDTH / 2];
// menu.pac, whose first colours the picker takes over the editor's picture.
extern PALETTE_SET menu_palette;

// The five buttons on editor.pic in menu order: items, spells, monsters,
// maps, the file menu. Inclusive screen rectangles.
constexpr int16_t EDITOR_BUTTONS = 5;
struct BUTTON_RECT {
    int16_t x1, y1, x2, y2;
};
extern const BUTTON_RECT editor_buttons[EDITOR_BUTTONS];
// lilecut.pic in the scratch picture area: the lit look of the buttons,
// rows of 124 pixels, its pixel (0, 0) at screen (77, 22).
extern uint8_t* const lit_button_strip;
constexpr int16_t LIT_STRIP_WIDTH = 124;
constexpr int16_t LIT_STRIP_X = 77, LIT_STRIP_Y = 22;

// Pointer set-up, titles, the main menu; never returns.
[[noreturn]] void start_editor();
void show_title_screens();
void load_editor_picture();
// editor.pic over the whole screen with editor_palette; every window of an
// editor is gone afterwards and the border picture must be loaded again.
void show_editor_picture();
void show_editor_title();
// How each editor ends: the editor's picture again, the palette that was on
// the screen faded out first unless it is editor_palette itself.
void return_to_editor_title(const PALETTE_SET* palette);
// The button strictly inside whose rectangle the pointer lies, -1 none.
int16_t find_editor_button();
void draw_editor_button(int16_t button);
void draw_editor_button_lit(int16_t button);
[[noreturn]] void editor_main_menu();
