#include "engine/title.h"

#include <cstring>

#include "screen/buffers.h"
#include "screen/general.h"
#include "screen/packed.h"
#include "screen/video.h"

// A full-screen picture: a 778-byte head, then 320 x 200 pixels.
constexpr int32_t PICTURE_HEAD_SIZE = 778;

// The picture in window memory with its palette set; VGA shows the pixels
// before it sets the colours, the others the other way round.
static void show_full_picture(const PALETTE_SET* palette)
{
    if (video_type != VIDEO_VGA)
        set_palette(palette);
    blit_picture_rect(window_memory + PICTURE_HEAD_SIZE, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1,
                      SCREEN_WIDTH, 0);
    if (video_type == VIDEO_VGA)
        set_palette(palette);
}

void show_title_sequence()
{
    // The editor's lit button strip; the game does not show it.
    load_packed_file("lilecut.pic", scratch_picture + LIT_BUTTON_STRIP_OFFSET,
                     SCRATCH_PICTURE_SIZE - LIT_BUTTON_STRIP_OFFSET);

    std::memset(&editor_palette, 0, sizeof editor_palette);
    set_palette(&editor_palette);

    load_packed_file("logo.pac", reinterpret_cast<uint8_t*>(&current_palette), sizeof current_palette);
    load_packed_file("logo.pic", window_memory, WINDOW_MEMORY_SIZE);
    show_full_picture(&current_palette);

    // The logo stays on the screen while the title is decoded.
    load_packed_file("titlescr.pac", reinterpret_cast<uint8_t*>(&editor_palette), sizeof editor_palette);
    load_packed_file("titlescr.pic", window_memory, WINDOW_MEMORY_SIZE);
    wait_seconds(2);
    if (video_type == VIDEO_VGA)
        fade_out_palette(current_palette.vga_dac);

    show_full_picture(&editor_palette);
    wait_seconds(4);
    if (video_type == VIDEO_VGA)
        fade_out_palette(editor_palette.vga_dac);

    load_packed_file("edit.pac", reinterpret_cast<uint8_t*>(&editor_palette), sizeof editor_palette);
}
