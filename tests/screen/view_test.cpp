// The play screen and its view window: the back buffer and its sheet, the
// label, darkness, the view pictures by number, the party lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/maps.h"
#include "engine/tables.h"
#include "pc/vga.h"
#include "screen/animation.h"
#include "screen/buffers.h"
#include "screen/daylight.h"
#include "screen/render_view.h"
#include "screen/text.h"
#include "screen/video.h"
#include "screen/view.h"
#include "view_pictures.h"
#include "world_fixture.h"

namespace {

using screen_test::vga_pixel;
namespace vp = view_pictures;

class View : public world_test::World {
protected:
    void begin(uint8_t type) {
        start(type);
        for (const vp::PackedFile& f : vp::world_pictures()) put(f.name, f.bytes);
        main_screen_shown = 0;
        light_mask = 0;
        time_of_day = 1000;
    }
    // A still picture file whose pixel i holds i mod 61, and its palette.
    void put_still(const std::string& base, size_t bytes = PICTURE_FRAME_SIZE) {
        std::vector<uint8_t> pixels(bytes);
        for (size_t i = 0; i < bytes; i++) pixels[i] = uint8_t(i % 61);
        put_packed(base + ".pic", pixels);
        put_packed(base + ".pac", vp::picture_palette());
    }
    static int label_white_from() {
        for (int x = 16; x < 128; x++)
            for (int y = 105; y < 113; y++)
                if (vga_pixel(x, y) == 15) return x;
        return -1;
    }
    static int label_white_to() {
        for (int x = 127; x >= 16; x--)
            for (int y = 105; y < 113; y++)
                if (vga_pixel(x, y) == 15) return x;
        return -1;
    }
};

TEST_F(View, PlayScreenKeepsItsCopyAndTheSheet) {
    // A play screen whose every column has its own value, and a palette
    // with its own colours 192-255.
    std::vector<uint8_t> screen(778 + 64000);
    for (int i = 0; i < 64000; i++) screen[size_t(778 + i)] = uint8_t(192 + (i % 320) % 64);
    std::vector<uint8_t> palette(1298);
    for (size_t i = 0; i < palette.size(); i++) palette[i] = uint8_t(i % 64);
    for (const auto& c : {std::pair<uint8_t, uint16_t>{VIDEO_VGA, 0}, {VIDEO_EGA, 500}}) {
        begin(c.first);
        for (int i = 0; i < 64000; i++) screen[size_t(778 + i)] = uint8_t(192 + (i % 320) % 64);
        put_packed("kvscreen.pic", screen);
        put_packed("kvscreen.pac", palette);
        std::memset(&current_palette, 0x2A, sizeof current_palette);
        text_scroll_speed = 1;
        time_of_day = c.second;
        window_memory_used = 5;
        text_row = 4;
        text_column = 9;
        text_texture_row = 57;  // left by scrolls before an earlier load
        load_play_screen();
        EXPECT_EQ(main_screen_shown, 1);
        EXPECT_EQ(text_row, 0);
        EXPECT_EQ(text_column, 0);
        EXPECT_EQ(text_texture_row, 8);
        EXPECT_EQ(window_memory_used, 65536);
        EXPECT_EQ(wall_pictures_loaded, 0);
        EXPECT_EQ(palette_time_mark, c.second == 0 ? 14399 : c.second - 1);
        EXPECT_EQ(text_scroll_speed, c.first == VIDEO_VGA ? 1 : 3);
        // Rows 0-119: the left half holds the right half; below, the
        // screen as it is down to row 119.
        for (int y : {0, 60, 119})
            for (int x : {0, 100, 159}) {
                EXPECT_EQ(play_screen_back_buffer[y * 320 + x], play_screen_back_buffer[y * 320 + x + 160]);
                EXPECT_EQ(play_screen_back_buffer[y * 320 + x + 160], uint8_t(192 + (x + 160) % 64));
            }
        // Rows 120-199: the sheet with its blank label strip.
        EXPECT_EQ(play_screen_back_buffer[162 * 320 + 202], vp::LABEL_COLOUR);
        EXPECT_EQ(play_screen_back_buffer[174 * 320 + 313], vp::LABEL_COLOUR);
        EXPECT_EQ(play_screen_back_buffer[130 * 320 + 10], 202);
        // Only colours 192-255 come from the play screen's palette.
        if (c.first == VIDEO_VGA) {
            EXPECT_EQ(current_palette.vga_dac[575], 0x2A);
            for (int i = 576; i < 768; i++) ASSERT_EQ(current_palette.vga_dac[i], palette[size_t(i)]) << i;
            EXPECT_EQ(pc::vga_dac()[600], palette[600]);
            EXPECT_EQ(vga_pixel(5, 150), 192 + 5);
        } else {
            EXPECT_EQ(current_palette.ega_colour_map[191], 0x2A);
            EXPECT_EQ(current_palette.ega_colour_map[200], palette[784 + 200]);
        }
    }
}

TEST_F(View, LabelCentresTheFirstFourteenCharacters) {
    begin(VIDEO_VGA);
    load_play_screen();
    const struct {
        const char* text;
        int from, to;  // the cells the text may use
    } labels[] = {{"Eastmere", 40, 103}, {"Abc", 64, 87}, {"Twenty characters!!!", 16, 127}, {"AB", 64, 79}};
    for (const auto& l : labels) {
        show_view_label(l.text);
        EXPECT_GE(label_white_from(), l.from) << l.text;
        EXPECT_LT(label_white_from(), l.from + 8) << l.text;
        EXPECT_LE(label_white_to(), l.to) << l.text;
        EXPECT_GT(label_white_to(), l.to - 8) << l.text;
    }
    clear_view_label();
    EXPECT_EQ(label_white_from(), -1);
    EXPECT_EQ(vga_pixel(16, 103), vp::LABEL_COLOUR);
    EXPECT_EQ(vga_pixel(127, 115), vp::LABEL_COLOUR);
}

TEST_F(View, DarkViewAndTheWallPicturesComingBack) {
    begin(VIDEO_VGA);
    load_play_screen();
    MAP map{};
    set_text_field(map.name, sizeof map.name, "Cellar");
    for (auto& row : map.squares)
        for (SQUARE& s : row) s.special = -1;
    view_map_type = MAP_DUNGEON_1;
    put_packed("newdpics/dun0.pac", vp::dungeon_palette());
    prepare_wall_sprites();
    outdoors = 0;
    // Dark: black with the name under it; the wall pictures are not loaded.
    draw_view(3, 3, FACING_NORTH, &map);
    EXPECT_EQ(vga_pixel(16, 15), 0);
    EXPECT_EQ(vga_pixel(127, 102), 0);
    EXPECT_EQ(wall_pictures_loaded, 0);
    EXPECT_GE(label_white_from(), 48);  // six characters from x 48
    // With light the view is drawn, loading the pictures first.
    light_mask = LIGHT_SPELL;
    draw_view(3, 3, FACING_NORTH, &map);
    EXPECT_EQ(wall_pictures_loaded, 1);
    EXPECT_EQ(vga_pixel(16, 15), 64 + vp::background(0, 0));
    // A still picture overwrites them; the next view loads them again.
    put_still("pics/still1");
    show_picture(38);
    EXPECT_EQ(wall_pictures_loaded, 0);
    draw_view(3, 3, FACING_NORTH, &map);
    EXPECT_EQ(wall_pictures_loaded, 1);
    EXPECT_EQ(vga_pixel(16, 15), 64 + vp::background(0, 0));
    // Outdoors by day there is light without a light source; at night not.
    light_mask = 0;
    outdoors = 1;
    time_of_day = 7199;
    draw_view(3, 3, FACING_NORTH, &map);
    EXPECT_EQ(vga_pixel(16, 15), 64 + vp::background(0, 0));
    time_of_day = 7200;
    draw_view(3, 3, FACING_NORTH, &map);
    EXPECT_EQ(vga_pixel(16, 15), 0);
    clear_view();
    EXPECT_EQ(label_white_from(), -1);
}

TEST_F(View, PicturesByNumber) {
    begin(VIDEO_VGA);
    put_still("pics/still1");
    put_still("pics/still7");
    put_still("pics/slot45");
    put_still("pics/slot74", 500);  // short: the rest of the frame is 0
    put_packed("pics/arch.pac", vp::picture_palette());
    put_packed("pics/arch.pic", vp::frame_records());
    put_text("pics/arch.scr", "#1d5\n");
    put_packed("pics/orc.pac", vp::picture_palette());
    put_packed("pics/orc.pic", vp::frame_records());
    put_text("pics/orc.scr", "#1d0#3d5\n");
    const struct {
        int16_t number;
        bool animated;
        int first_pixel;  // the frame's first value
    } pictures[] = {  // numbers outside 0-74 show the nearest: 0 (orc) and 74
        {38, false, 0}, {44, false, 0}, {45, false, 0}, {74, false, 0}, {37, true, 2}, {-3, true, 4}, {200, false, 0}};
    for (const auto& p : pictures) {
        std::memset(picture_frame, 0x33, PICTURE_FRAME_SIZE);
        show_picture(p.number);
        EXPECT_EQ(channel_count, p.animated ? 1 : 0) << p.number;
        EXPECT_EQ(picture_frame[0], p.first_pixel) << p.number;
        // In the editor the pictures go inside its frame at (103, 31).
        EXPECT_EQ(vga_pixel(103, 31), 128 + p.first_pixel) << p.number;
        if (!p.animated) {
            EXPECT_EQ(vga_pixel(103 + 60, 31), 128 + 60 % 61) << p.number;
            EXPECT_EQ(vga_pixel(103 + 111, 31 + 87), 128 + (p.number >= 74 ? 0 : (PICTURE_FRAME_SIZE - 1) % 61))
                << p.number;
        }
    }
    // Its palette's colours 0-63 became colours 128-191.
    EXPECT_EQ(current_palette.vga_dac[128 * 3 + 5 * 3], 5);
}

TEST_F(View, PicturesOnThePlayScreenGoIntoTheViewWindow) {
    begin(VIDEO_VGA);
    load_play_screen();
    put_still("pics/still3");
    show_view_label("Somewhere");
    show_picture(40);
    EXPECT_EQ(picture_x, 16);
    EXPECT_EQ(picture_y, 15);
    EXPECT_EQ(label_white_from(), -1);  // the label went
    EXPECT_EQ(picture_frame[100], 100 % 61);
    EXPECT_EQ(vga_pixel(16 + 100, 15), 128 + 100 % 61);
}

TEST_F(View, PartyLinesAtTheirRows) {
    begin(VIDEO_VGA);
    std::memset(screen_test::vga_screen(), 0x77, 64000);
    const std::string long_line(50, '#');
    draw_party_line(long_line.c_str(), 2);
    // Row 2: y 160, characters from x 10, glyph colour 0 on 229; the 39th
    // would cross the screen's right edge (x 314-321).
    int background = 0, glyph = 0, other = 0;
    for (int y = 160; y < 168; y++)
        for (int x = 10; x < 10 + 38 * 8; x++) {
            const int v = vga_pixel(x, y);
            (v == 229 ? background : v == 0 ? glyph : other)++;
        }
    EXPECT_GT(background, 0);
    EXPECT_GT(glyph, 0);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(vga_pixel(9, 160), 0x77);
    EXPECT_EQ(vga_pixel(10, 159), 0x77);
    EXPECT_EQ(vga_pixel(10, 168), 0x77);
    // A short text draws only its own characters.
    std::memset(screen_test::vga_screen(), 0x77, 64000);
    draw_party_line("ab", 6);
    EXPECT_EQ(vga_pixel(10, 192), 229);
    EXPECT_EQ(vga_pixel(10 + 16, 192), 0x77);
}

// A party line goes to the screen in one piece: the same pixels, and the
// same glyph cell left behind, as its characters drawn one by one; the
// same again when it is drawn a second time (its pixels kept from the
// first), and after a line that differs from it only in its last glyph or
// past the screen's edge.
TEST_F(View, PartyLineIsItsGlyphsDrawnOneByOne) {
    begin(VIDEO_VGA);
    struct Case {
        const char* name;
        std::string text;
        int16_t row;
    };
    std::string every;
    for (int c = 1; c < 256; c += 5) every += char(c);
    const Case cases[] = {
        {"letters, digits and blanks", "Brom the Bold   12/ 30  AC 4", 0},
        {"past the screen's right edge", std::string(50, 'W') + "x", 3},
        {"control and high bytes", every, 5},
        {"one character", "q", 1},
        {"empty", "", 2},
        {"a row below the screen", "below", 7},
        {"a row above it", "above", -19},
        {"the same line again", "Brom the Bold   12/ 30  AC 4", 4},
        {"the same again on another row", "Brom the Bold   12/ 30  AC 4", 6},
        {"its last glyph changed", "Brom the Bold   12/ 30  AC 5", 6},
        {"one glyph shorter", "Brom the Bold   12/ 30  AC ", 6},
        {"past the edge, then one glyph changed", std::string(38, 'W') + "a", 3},
        {"", std::string(37, 'W') + "ab", 3},
        {"the blank line of an empty place", std::string(39, ' '), 0},
        {"", std::string(39, ' '), 1},
    };
    for (const Case& c : cases) {
        std::memset(screen_test::vga_screen(), 0x77, 64000);
        std::memset(glyph_cell, 0x55, sizeof glyph_cell);
        draw_party_line(c.text.c_str(), c.row);
        const std::vector<uint8_t> line(screen_test::vga_screen(), screen_test::vga_screen() + 64000);
        const std::vector<uint8_t> line_cell(glyph_cell, glyph_cell + sizeof glyph_cell);

        std::memset(screen_test::vga_screen(), 0x77, 64000);
        std::memset(glyph_cell, 0x55, sizeof glyph_cell);
        for (size_t i = 0; i < size_t(PARTY_LINE_CHARACTERS) && i < c.text.size() && c.text[i]; i++)
            draw_glyph_colored(uint8_t(c.text[i]), int16_t(10 + 8 * i), int16_t((c.row + 18) * 8), 0,
                               PARTY_LINE_COLOUR);
        const std::vector<uint8_t> glyphs(screen_test::vga_screen(), screen_test::vga_screen() + 64000);
        EXPECT_TRUE(line == glyphs) << c.name;
        EXPECT_EQ(line_cell, std::vector<uint8_t>(glyph_cell, glyph_cell + sizeof glyph_cell)) << c.name;
    }
}

}  // namespace
