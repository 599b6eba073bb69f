/*
 * Runs the front of the editor. start_editor prepares the pointer, show_title_screens unpacks the
 * menu palette and packs the picker's background, and editor_main_menu then loops forever, turning
 * each event into a button number and calling the editor that belongs to it. Buttons are redrawn
 * by copying rectangles, the plain look from full_picture_buffer and the lit look from
 * lit_button_strip, so both pictures must be in memory before the menu runs.
 */
#include "editor/title.h"

#include <cstring>

#include "editor/file_menu.h"
#include "editor/item_editor.h"
#include "editor/monster_editor.h"
#include "editor/map_editor.h"
#include "editor/spell_editor.h"
#include "engine/title.h"
#include "screen/buffers.h"
#include "screen/events.h"
#include "screen/packed.h"
#include "screen/pointer.h"
#include "screen/windows.h"

uint8_t list_background[LIST_BACKGROUND_HEIGHT * LIST_BACKGROUND_WIDTH / 2];
PALETTE_SET menu_palette;

const BUTTON_RECT editor_buttons[EDITOR_BUTTONS] = {
    {96, 24, 185, 39},    // items
    {88, 40, 191, 53},    // spells
    {80, 56, 199, 68},    // monsters
    {96, 70, 183, 83},    // maps
    {104, 91, 183, 106},  // the file menu
};

// This points into scratch_picture and owns no memory: whatever else is written to that part of
// the area replaces the lit buttons.
uint8_t* const lit_button_strip = scratch_picture + LIT_BUTTON_STRIP_OFFSET;

namespace {

// A full-screen picture: a 778-byte head, then 320 x 200 pixels.
constexpr int32_t PICTURE_HEAD = 778;
constexpr int32_t PICTURE_BYTES = PICTURE_HEAD + 320 * 200;

}  // namespace

void start_editor() {
    detect_pointing_device();
    // One below its resting count: the blits of the titles, each hiding and
    // showing it, leave it off the screen until the main menu shows it.
    hide_pointer();
    pointer_visible = 0;
    show_title_screens();
    editor_main_menu();
}

void show_title_screens() {
    load_packed_file("menu.pac", reinterpret_cast<uint8_t*>(&menu_palette), sizeof menu_palette);
    // The menu picture is decoded into window memory only to be packed.
    std::memset(window_memory, 0, PICTURE_BYTES);
    load_packed_file("menu.pic", window_memory, WINDOW_MEMORY_SIZE);
    const uint8_t* pixels = window_memory + PICTURE_HEAD;
    for (int16_t y = 0; y < LIST_BACKGROUND_HEIGHT; y++)
        for (int16_t x = 0; x < LIST_BACKGROUND_WIDTH; x += 2) {
            const uint8_t* pair = pixels + y * 320 + x;
            // Only the low four bits of each pixel are kept: the pair 5 and 12 becomes 0x5C. The
            // pixel pair at x 2, y 1 is read from offset 322 and goes to byte 121.
            list_background[y * (LIST_BACKGROUND_WIDTH / 2) + x / 2] = uint8_t((pair[0] << 4) | (pair[1] & 0x0F));
        }
    // The lit buttons, the black screen, the logo and the title, as the
    // game shows them; edit.pac is the editor's palette from here on.
    show_title_sequence();
}

void load_editor_picture() {
    if (editor_picture_loaded) return;
    std::memset(full_picture_buffer, 0, PICTURE_BYTES);
    load_packed_file("editor.pic", full_picture_buffer, FULL_PICTURE_SIZE);
    // The picture has just replaced what the shared buffer held, so the wall pictures are marked
    // as not loaded.
    wall_pictures_loaded = 0;
    editor_picture_loaded = 1;
}

void show_editor_picture() {
    // On VGA the palette is set after the blit, so that a picture drawn after a fade-out appears
    // only when it is complete. Other adapters get their palette first.
    if (video_type != VIDEO_VGA) set_palette(&editor_palette);
    blit_picture_rect(full_picture_buffer + PICTURE_HEAD, 0, 0, 319, 199, 320, 0);
    if (video_type == VIDEO_VGA) set_palette(&editor_palette);
    border_picture_loaded = 0;
    window_memory_used = 0;
    // An end mark in the first place empties the element tree, as the windows it described are
    // gone from the screen.
    the_tree[0].kind = ELEMENT_END;
}

void show_editor_title() {
    load_editor_picture();
    show_editor_picture();
}

void return_to_editor_title(const PALETTE_SET* palette) {
    load_editor_picture();
    // The addresses are compared, not the colours: a copy of editor_palette would still be faded
    // out.
    if (palette != &editor_palette) fade_out_palette(palette->vga_dac);
    show_editor_picture();
    detect_pointing_device();
}

int16_t find_editor_button() {
    for (int16_t i = 0; i < EDITOR_BUTTONS; i++) {
        const BUTTON_RECT& b = editor_buttons[i];
        // The edges do not count: button 0 answers to x 97 to 184 and y 25 to 38.
        if (b.x1 < pointer_x && pointer_x < b.x2 && b.y1 < pointer_y && pointer_y < b.y2) return i;
    }
    return -1;
}

void draw_editor_button(int16_t button) {
    // Button -1, meaning none, is accepted and draws nothing, so the menu can pass its `lit` on
    // without a test.
    if (button < 0 || button >= EDITOR_BUTTONS) return;
    const BUTTON_RECT& b = editor_buttons[button];
    blit_picture_rect(full_picture_buffer + PICTURE_HEAD + b.y1 * 320 + b.x1, b.x1, b.y1, b.x2, b.y2, 320, 0);
}

void draw_editor_button_lit(int16_t button) {
    if (button < 0 || button >= EDITOR_BUTTONS) return;
    const BUTTON_RECT& b = editor_buttons[button];
    // Screen positions are shifted to the strip's own origin. Button 0 at (96, 24) starts at 2 *
    // 124 + 19 = 267.
    blit_picture_rect(lit_button_strip + (b.y1 - LIT_STRIP_Y) * LIT_STRIP_WIDTH + (b.x1 - LIT_STRIP_X), b.x1, b.y1,
                      b.x2, b.y2, LIT_STRIP_WIDTH, 0);
}

void editor_main_menu() {
    show_editor_title();
    show_pointer();
    pointer_visible = 1;
    for (;;) {
        // Both start again at -1 after each editor returns, as the picture is then drawn afresh
        // with no button lit.
        int16_t lit = -1;
        int16_t activity = -1;
        while (activity < 0) {
            EVENT e = get_event();
            // A click or Enter is replaced by a button number. Without a button under the pointer
            // or lit, that is -1, which fails the range test below.
            if (e == EVENT_LEFT_BUTTON)
                e = find_editor_button();
            else if (e == EVENT_ENTER || e == EVENT_SPACE)
                e = lit;
            if (e >= 0 && e < EDITOR_BUTTONS) {
                activity = e;
            } else if (e == EVENT_KEY + 'U' || e == EVENT_KEY + 'u') {
                activity = 4;
            } else if (e == EVENT_UP) {
                draw_editor_button(lit);
                // Up stops at button 0 and does nothing while none is lit. Down goes from -1 to 0
                // and stops at the last button.
                if (lit > 0) lit--;
                draw_editor_button_lit(lit);
            } else if (e == EVENT_DOWN) {
                draw_editor_button(lit);
                if (lit + 1 < EDITOR_BUTTONS) lit++;
                draw_editor_button_lit(lit);
            } else if (e == EVENT_MOVED) {
                redraw_pointer();
                pointer_last_x = pointer_x;
                pointer_last_y = pointer_y;
                const int16_t under = find_editor_button();
                // Drawing only on a change avoids needless blits while the pointer moves within
                // one button. Leaving the buttons gives -1, which also puts out one lit by the
                // keys.
                if (under != lit) {
                    draw_editor_button(lit);
                    lit = under;
                    draw_editor_button_lit(lit);
                }
            }
        }
        switch (activity) {
        case 0: edit_items(); break;
        case 1: edit_spells(); break;
        case 2: edit_monsters(); break;
        case 3: edit_maps(); break;
        default: file_menu(); break;
        }
    }
}
