#include "screen/view.h"

#include <cstdio>
#include <cstring>

#include "engine/clock.h"
#include "engine/loaders.h"
#include "engine/maps.h"
#include "screen/animation.h"
#include "screen/buffers.h"
#include "screen/daylight.h"
#include "screen/packed.h"
#include "screen/pointer.h"
#include "screen/render_view.h"
#include "screen/text.h"
#include "screen/video.h"

const char* const picture_names[NAMED_PICTURES] = {
    "orc",   "gdwiz",  "dragon", "drag2",  "drag3",  "dog",    "evwar",  "ogre",   "ghost",
    "green", "troll",  "girl",   "giant",  "grif",   "lizard", "evwiz",  "rat",    "mino",
    "gnome", "guard",  "goblin", "golem",  "ass",    "evconj", "skel",   "spidey", "vamp",
    "barb",  "treas",  "gdconj", "war",    "pal",    "roge",   "torv",   "hunt",   "monk",
    "mage",  "arch",   "still1", "still2", "still3", "still4", "still5", "still6", "still7",
};

namespace {

constexpr int32_t PICTURE_HEAD = 778;
constexpr int32_t SHEET_OFFSET = 120 * BACK_BUFFER_STRIDE;  // 38,400
constexpr int32_t SHEET_PIXELS = 80 * BACK_BUFFER_STRIDE;   // 25,600
constexpr int16_t BLANK_LABEL_X = 202;
constexpr int16_t BLANK_LABEL_Y = 162;

void merge_play_screen_colours() {
    switch (video_type) {
    case VIDEO_VGA:
        std::memcpy(current_palette.vga_dac + 192 * 3, loaded_palette.vga_dac + 192 * 3, 64 * 3);
        break;
    case VIDEO_CGA:
        std::memcpy(current_palette.cga_colour_map + 192, loaded_palette.cga_colour_map + 192, 64);
        break;
    default:
        std::memcpy(current_palette.ega_colour_map + 192, loaded_palette.ega_colour_map + 192, 64);
        break;
    }
}

}  // namespace

void load_play_screen() {
    show_please_wait();
    if (video_type != VIDEO_VGA) text_scroll_speed = 3;
    main_screen_shown = 1;
    text_row = 0;
    text_column = 0;
    text_texture_row = 8;  // the paper starts again at the top of the roll
    border_picture_loaded = 0;
    // A picture that decodes short leaves zeros, not an older screen.
    std::memset(window_memory, 0, PICTURE_HEAD + 64000);
    load_packed_file("kvscreen.pic", window_memory, PICTURE_HEAD + 64000);
    load_packed_file("kvscreen.pac", reinterpret_cast<uint8_t*>(&loaded_palette), sizeof loaded_palette);
    merge_play_screen_colours();
    set_palette(&current_palette);
    blit_picture_rect(window_memory + PICTURE_HEAD, 0, 0, 319, 199, BACK_BUFFER_STRIDE, 0);
    std::memmove(window_memory, window_memory + PICTURE_HEAD, 64000);
    // The message window's clean background, 160 pixels to the left.
    for (int16_t y = 0; y < 120; y++) {
        uint8_t* row = play_screen_back_buffer + int32_t(y) * BACK_BUFFER_STRIDE;
        std::memcpy(row, row + 160, 160);
    }
    show_please_wait();
    uint8_t* sheet = window_memory + SHEET_OFFSET;
    std::memset(sheet, 0, PICTURE_HEAD + SHEET_PIXELS);
    load_packed_file_part("extra.pic", sheet, PICTURE_HEAD + SHEET_PIXELS);
    std::memmove(sheet, sheet + PICTURE_HEAD, SHEET_PIXELS);
    window_memory_used = 65536;
    palette_time_mark = time_of_day == 0 ? uint16_t(STEPS_PER_DAY - 1) : uint16_t(time_of_day - 1);
    wall_pictures_loaded = 0;
    detect_pointing_device();
}

void draw_view(int16_t x, int16_t row, int16_t facing, const MAP* map) {
    stop_animation();
    if (light_mask == 0 && !is_daylight_outdoors()) {
        clear_view();
        if (main_screen_shown) show_view_label(map->name);
        return;
    }
    if (main_screen_shown) show_view_label(map->name);
    if (!wall_pictures_loaded) load_dungeon_pictures();
    view_facing = facing;
    view_row = int16_t(MAP_SIZE - 1 - row);
    view_x = x;
    // Rows flipped: the grid counts from the bottom.
    for (int16_t r = 0; r < MAP_SIZE; r++)
        for (int16_t c = 0; c < MAP_SIZE; c++) wall_grid[MAP_SIZE - 1 - r][c] = map->squares[r][c].walls;
    render_view();
}

void clear_view() {
    // A picture still moving would go on changing the blanked frame.
    stop_animation();
    wall_pictures_loaded = 0;
    std::memset(picture_frame, 0, PICTURE_FRAME_SIZE);
    blit_picture_rect(picture_frame, VIEW_LEFT, VIEW_TOP, VIEW_LEFT + PICTURE_WIDTH - 1,
                      VIEW_TOP + PICTURE_HEIGHT - 1, PICTURE_WIDTH, 0);
    clear_view_label();
}

void clear_view_label() {
    const uint8_t* blank = play_screen_back_buffer + int32_t(BLANK_LABEL_Y) * BACK_BUFFER_STRIDE + BLANK_LABEL_X;
    blit_picture_rect(blank, VIEW_LEFT, LABEL_TOP, VIEW_LEFT + 111, LABEL_TOP + 12, BACK_BUFFER_STRIDE, 0);
}

void show_view_label(const char* text) {
    clear_view_label();
    int16_t n = 0;
    while (n < LABEL_CHARACTERS && text[n]) n++;
    const int16_t x = int16_t(LABEL_CENTRE_X - 4 * (n & ~1));
    for (int16_t i = 0; i < n; i++) draw_label_glyph(uint8_t(text[i]), int16_t(x + 8 * i), LABEL_TEXT_Y, 15);
}

void show_picture(int16_t number) {
    // A number from a file outside 0-74 is taken as the nearest of them, so
    // that it names a picture that can exist.
    const int16_t n = number < 0 ? int16_t(0) : number > LAST_PICTURE ? LAST_PICTURE : number;
    editor_picture_loaded = 0;
    if (main_screen_shown) {
        picture_x = VIEW_LEFT;
        picture_y = VIEW_TOP;
        clear_view_label();
    } else {
        picture_x = 103;
        picture_y = 31;
    }
    char base[40];
    if (n < NAMED_PICTURES)
        std::snprintf(base, sizeof base, "pics\\%s", picture_names[n]);
    else
        std::snprintf(base, sizeof base, "pics\\slot%d.pic", n);
    fade_out_picture_colours();
    if (n < ANIMATED_PICTURES) {
        load_animation(base);
        start_animation();
        return;
    }
    char palette_name[40], picture_name[40];
    if (n < NAMED_PICTURES) {
        std::snprintf(palette_name, sizeof palette_name, "pics\\%s.pac", picture_names[n]);
        std::snprintf(picture_name, sizeof picture_name, "pics\\%s.pic", picture_names[n]);
    } else {
        std::snprintf(palette_name, sizeof palette_name, "pics\\slot%d.pac", n);
        std::snprintf(picture_name, sizeof picture_name, "pics\\slot%d.pic", n);
    }
    load_packed_file(palette_name, reinterpret_cast<uint8_t*>(&loaded_palette), sizeof loaded_palette);
    install_picture_palette();
    std::memset(picture_frame, 0, PICTURE_FRAME_SIZE);
    load_packed_file_part(picture_name, picture_frame, PICTURE_FRAME_SIZE);
    wall_pictures_loaded = 0;
    if (video_type != VIDEO_VGA) set_palette(&current_palette);
    blit_picture_rect(picture_frame, picture_x, picture_y, int16_t(picture_x + PICTURE_WIDTH - 1),
                      int16_t(picture_y + PICTURE_HEIGHT - 1), PICTURE_WIDTH, 128);
    if (video_type == VIDEO_VGA) set_palette(&current_palette);
    stop_animation();
}

// The pixels of a party line's glyphs, one row of the strip.
constexpr int16_t PARTY_LINE_STRIP = 8 * PARTY_LINE_CHARACTERS;
// The glyphs of a line that lie on the screen: the last starts at x 312.
constexpr size_t PARTY_LINE_ON_SCREEN = (312 - 10) / 8 + 1;
static_assert(PARTY_LINE_ON_SCREEN <= size_t(PARTY_LINE_CHARACTERS));

namespace {

// The strip of the line drawn last: a line drawn again with the same
// glyphs (the blank lines of a party that is not full, a member's line
// that did not change) takes its pixels from here instead of building them
// again.
uint8_t party_strip[8 * PARTY_LINE_STRIP];
char party_strip_text[PARTY_LINE_ON_SCREEN];
int16_t party_strip_length = -1;

// The glyphs of the line that lie on the screen, side by side in
// party_strip, and the last of them in the glyph cell, as after drawing it
// alone. Returns how many there are. Out of line, so that the fuzz
// configuration can leave its loops out of its counting.
[[gnu::noinline]] int16_t party_line_strip(const char* text) {
    const void* end = std::memchr(text, 0, PARTY_LINE_ON_SCREEN);
    const int16_t n = int16_t(end ? static_cast<const char*>(end) - text : PARTY_LINE_ON_SCREEN);
    bool same = n == party_strip_length;
    for (int16_t i = 0; same && i < n; i++) same = text[i] == party_strip_text[i];
    if (!same) {
        for (int16_t i = 0; i < n; i++) {
            draw_glyph_colored_cells(uint8_t(text[i]), 0, PARTY_LINE_COLOUR, party_strip + 8 * i, PARTY_LINE_STRIP);
            party_strip_text[i] = text[i];
        }
        party_strip_length = n;
    }
    if (n > 0)
        for (int16_t i = 0; i < 8; i++)
            std::memcpy(glyph_cell + 8 * i, party_strip + i * PARTY_LINE_STRIP + 8 * (n - 1), 8);
    return n;
}

}  // namespace

void draw_party_line(const char* text, int16_t row) {
    if (pointer_visible == 1) {
        hide_pointer();
        pointer_visible = 0;
    }
    const int16_t y = int16_t((row + 18) * 8);
    if (video_type == VIDEO_VGA && y >= 0 && y <= 192) {
        // The glyphs side by side in a strip, which goes to the screen as
        // one rectangle: the pixels of drawing them one by one, where each
        // leaves the screen's right edge out (x past 312).
        const int16_t n = party_line_strip(text);
        if (n > 0) blit_picture_rect_raw(party_strip, 10, y, int16_t(10 + 8 * n - 1), int16_t(y + 7), PARTY_LINE_STRIP, 0);
    } else {
        for (int16_t i = 0; i < PARTY_LINE_CHARACTERS && text[i]; i++)
            draw_glyph_colored(uint8_t(text[i]), int16_t(10 + 8 * i), y, 0, PARTY_LINE_COLOUR);
    }
    show_pointer();
    pointer_visible = 1;
}
