// The pointer: a 16 by 16 arrow drawn straight into video memory with the
// pixels beneath it saved, its show count, and the pointing device (a mouse
// driver, else a joystick on the game port) that moves it.
#pragma once

#include <cstdint>

extern int16_t pointer_x;
extern int16_t pointer_y;
extern int16_t pointer_buttons;  // bit 0 left (stick button 1), bit 1 right (button 2)
extern uint16_t pointer_shape;   // always 1
extern int8_t pointer_show_count;  // on the screen while above 0
// The drawing code's note that it has the pointer shown.
extern int16_t pointer_visible;

// Which reader read_pointing_device runs.
constexpr uint8_t POINTER_READER_NONE = 0;
constexpr uint8_t POINTER_READER_MOUSE = 1;
constexpr uint8_t POINTER_READER_JOYSTICK = 2;
extern uint8_t pointer_reader;

extern uint8_t joystick_present;
extern uint16_t joystick_centre_x;
extern uint16_t joystick_centre_y;

void show_pointer();
void hide_pointer();
void redraw_pointer();
// Drawing code's pair: the pointer comes off the screen when the drawing
// code has it shown (pointer_visible 1, then 0), and is always shown again
// afterwards (pointer_visible 1).
void hide_pointer_to_draw();
void show_pointer_after_drawing();
// By video_type: 0 CGA, odd EGA, else bit 1 Tandy, else VGA.
void draw_pointer(uint16_t shape, int16_t x, int16_t y);
void erase_pointer();

// 1 when a mouse driver or a joystick was found.
int16_t detect_pointing_device();
void read_pointing_device();

struct JOYSTICK_AXES {
    uint16_t x;  // timer counts
    uint16_t y;
};
JOYSTICK_AXES read_joystick_axes();
uint16_t read_timer_count();

// The arrow of each adapter's back end (pointer_images.cpp). Each record
// begins with its height and hot spot.
struct VGA_POINTER_SHAPE {
    uint16_t height, hot_x, hot_y;
    uint8_t image[16][16];  // palette entries, 0 transparent
};
struct EGA_POINTER_SHAPE {
    uint16_t height, hot_x, hot_y;
    uint16_t mask[4][16];   // per plane and row: 1 keeps the screen bit
    uint16_t image[4][16];  // per plane and row: the arrow's bits
};
struct TANDY_POINTER_SHAPE {
    uint16_t height, hot_x, hot_y;
    uint8_t mask[16][8];  // screen := (screen and mask) or image
    uint8_t image[16][8];
};
struct CGA_POINTER_SHAPE {
    uint16_t height, hot_x, hot_y;
    uint32_t mask[16];  // two bits a pixel, the leftmost in bits 31-30
    uint32_t image[16];
};

extern const VGA_POINTER_SHAPE vga_pointer_shape;
extern const EGA_POINTER_SHAPE ega_pointer_shape;
extern const TANDY_POINTER_SHAPE tandy_pointer_shape;
extern const CGA_POINTER_SHAPE cga_pointer_shape;
