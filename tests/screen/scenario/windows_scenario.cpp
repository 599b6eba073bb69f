// A small program on the screen layer for the scenario tests: a play screen
// of its own, then a short session through the message window, line input,
// a yes-or-no question, a message box and disk-error boxes, ending through
// "(exit game)". It runs on the machine like the real programs.
#include <cstdio>

#include "pc/pc.h"
#include "screen/boxes.h"
#include "screen/buffers.h"
#include "screen/devices.h"
#include "screen/general.h"
#include "screen/pointer.h"
#include "screen/text.h"
#include "screen/video.h"

namespace {

// Window colours 0-15, the paper 32-121, the sheet 130-189.
void make_palette() {
    static const uint8_t window_colours[16][3] = {
        {0, 0, 0},    {0, 0, 40},   {0, 40, 0},   {0, 40, 40},  {40, 0, 0},  {40, 20, 10}, {20, 30, 50}, {42, 42, 42},
        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 60, 30}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    for (int i = 0; i < 256; i++) {
        uint8_t* rgb = &current_palette.vga_dac[i * 3];
        if (i < 16) {
            rgb[0] = window_colours[i][0];
            rgb[1] = window_colours[i][1];
            rgb[2] = window_colours[i][2];
        } else {
            rgb[0] = uint8_t(40 + i % 24);  // warm, light paper tones
            rgb[1] = uint8_t(36 + i % 20);
            rgb[2] = uint8_t(24 + i % 16);
        }
    }
    for (int i = 0; i < 256; i++) current_palette.ega_colour_map[i] = uint8_t(i & 15);
    for (int i = 0; i < 256; i++) current_palette.cga_colour_map[i] = uint8_t(i & 3);
}

// The play screen in the back buffer: paper on the right with its clean
// copy on the left, a sheet of pieces below row 120.
void make_play_screen() {
    for (int y = 0; y < 120; y++)
        for (int x = 0; x < 320; x++)
            play_screen_back_buffer[y * 320 + x] = uint8_t(32 + ((x % 160) * 3 + y * 11) % 90);
    for (int y = 120; y < 200; y++)
        for (int x = 0; x < 320; x++) play_screen_back_buffer[y * 320 + x] = uint8_t(130 + (x + y * 5) % 60);
    window_memory_used = 65536;
    main_screen_shown = 1;
    blit_picture_rect(play_screen_back_buffer, 0, 0, 319, 199, 320, 0);
}

}  // namespace

int program_main() {
    pc::REGS r = {};
    r.x.ax = 0x0013;  // VGA 320 by 200, 256 colours
    pc::int86(0x10, r);
    video_type = VIDEO_VGA;
    install_interrupt_handlers();
    seed_random();
    detect_pointing_device();
    make_palette();
    set_palette(&current_palette);
    make_play_screen();
    show_pointer();
    clear_text_window();

    char name[12];
    print_text("Welcome, traveller.\n");
    print_text("Name? ");
    read_line(name, sizeof name);
    char greeting[40];
    std::snprintf(greeting, sizeof greeting, "Hello, %s!\n", name);
    print_text(greeting);

    print_text("Stay a while?\n");
    print_text(ask_yes_no() ? "You stay.\n" : "You go.\n");
    message_box("The gate is shut.");

    pc::File* key = open_file_retry("gate.key", "rb");
    print_text(key ? "The key turns.\n" : "No key.\n");
    if (key) pc::fclose(key);

    wait_seconds(1);
    print_text("The road winds north through the old forest, past the ruined tower and down to the river.\n");

    pc::File* log = open_file_retry("nodir\\road.log", "wb");
    if (log) pc::fclose(log);
    message_box("Still here.");
    return 0;
}
