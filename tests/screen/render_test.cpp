// The first-person view: which pieces each wall becomes from each facing
// and depth, their variants, the mirrored right half, and the piece blit.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "engine/clock.h"
#include "engine/maps.h"
#include "engine/tables.h"
#include "pc/vga.h"
#include "screen/buffers.h"
#include "screen/render_view.h"
#include "screen/view.h"
#include "view_pictures.h"
#include "world_fixture.h"

namespace {

using screen_test::vga_pixel;

using namespace view_pictures;

// The three wall pictures in the full-picture buffer.
void make_wall_pictures() {
    for (int v = 0; v < 3; v++) {
        const Bytes p = wall_picture(v);
        std::memcpy(full_picture_buffer + wall_picture_buffers[v], p.data(), p.size());
    }
    wall_pictures_loaded = 1;
}

// The view window on the VGA screen, without the colour offset.
View shown_view() {
    View view{};
    for (int y = 0; y < 88; y++)
        for (int x = 0; x < 112; x++) view[y][x] = vga_pixel(16 + x, 15 + y) - 64;
    return view;
}

// A wall of some kind on one side of a square, y counted from the bottom.
struct Wall {
    int column, y, side, kind;
};

struct Case {
    const char* name;
    int column, y, facing;  // the party
    std::vector<Wall> walls;
    std::vector<Piece> pieces;  // in drawing order
};

class Render : public world_test::World {
protected:
    void SetUp() override {
        World::SetUp();
        start(VIDEO_VGA);
        main_screen_shown = 1;
        light_mask = LIGHT_SPELL;  // lit, whatever the map and the hour
        view_map_type = MAP_DUNGEON_1;
        put_packed("newdpics/dun0.pac", world_test::palette_file(7));
        prepare_wall_sprites();
        make_wall_pictures();
        std::memset(&current_map, 0, sizeof current_map);
        for (auto& row : current_map.squares)
            for (auto& sq : row) sq.special = -1;
    }
    void show(const Case& c) {
        std::memset(&current_map.squares, 0, sizeof current_map.squares);
        for (const Wall& w : c.walls) {
            uint8_t& walls = current_map.squares[21 - w.y][w.column].walls;
            walls = with_wall_kind(walls, int16_t(w.side), int16_t(w.kind));
        }
        draw_view(int16_t(c.column), int16_t(21 - c.y), int16_t(c.facing), &current_map);
    }
};

TEST_F(Render, SpritesFillTheWallPictureExactly) {
    // Front 0 right after the background; the last side sprite ends where
    // the picture does.
    EXPECT_EQ(front_sprites[0].offset, VIEW_BACKGROUND_SIZE);
    const WALL_SPRITE& last = side_sprites[7];
    EXPECT_EQ(last.offset + last.units * 4 * last.rows, WALL_PICTURE_0_SIZE);
    for (int s = 0; s < 4; s++) {
        EXPECT_EQ(front_sprites[s].units, sprite_units[s]) << s;
        EXPECT_EQ(front_sprites[s].rows, sprite_rows[s]) << s;
    }
    // Pieces that cut from a shared sprite use its place.
    const struct {
        const WALL_SPRITE& piece;
        const WALL_SPRITE& owner;
    } shared[] = {{front_sprites[4], front_sprites[0]}, {front_sprites[8], front_sprites[2]},
                  {front_sprites[10], front_sprites[3]}, {side_sprites[8], side_sprites[5]},
                  {side_sprites[9], side_sprites[6]}};
    for (const auto& s : shared) EXPECT_EQ(s.piece.offset, s.owner.offset);
}

// The party at (5, 5) unless said; N E S W = 0 1 2 3.
const Case cases[] = {
    {"wall ahead on the party's square", 5, 5, 0, {{5, 5, 0, 1}}, {{true, 0, 5, 5, false, false}}},
    {"door ahead", 5, 5, 0, {{5, 5, 0, 2}}, {{true, 0, 5, 5, true, false}}},
    {"secret door looks like a wall", 5, 5, 0, {{5, 5, 0, 3}}, {{true, 0, 5, 5, false, false}}},
    {"wall ahead facing east", 5, 5, 1, {{5, 5, 1, 1}}, {{true, 0, 5, 5, false, false}}},
    {"door ahead facing south", 5, 5, 2, {{5, 5, 2, 2}}, {{true, 0, 5, 5, true, false}}},
    {"wall ahead facing west", 5, 5, 3, {{5, 5, 3, 1}}, {{true, 0, 5, 5, false, false}}},
    // The same wall two squares away keeps its square's variant.
    {"wall two rows ahead", 5, 3, 0, {{5, 5, 0, 1}}, {{true, 2, 5, 5, false, false}}},
    {"wall three rows ahead", 5, 2, 0, {{5, 5, 0, 1}}, {{true, 3, 5, 5, false, false}}},
    // Its other face belongs to the square beyond.
    {"the far face of that wall", 5, 6, 2, {{5, 6, 2, 1}}, {{true, 0, 5, 6, false, false}}},
    // Only the first wall straight ahead counts; nothing behind it shows.
    {"nothing beyond the first wall", 5, 5, 0, {{5, 6, 0, 1}, {5, 8, 0, 1}, {4, 7, 0, 1}},
     {{true, 1, 5, 6, false, false}}},
    // A corridor: the left and right walls of the line of sight at every
    // depth, farthest first, left before right.
    {"corridor facing north",
     10,
     10,
     0,
     {{10, 10, 3, 1}, {10, 11, 3, 1}, {10, 12, 3, 2}, {10, 13, 3, 1}, {10, 14, 3, 1},
      {10, 10, 1, 1}, {10, 11, 1, 1}, {10, 12, 1, 1}, {10, 13, 1, 3}, {10, 14, 1, 1}},
     {{false, 4, 10, 14, false, false}, {false, 4, 10, 14, false, true},
      {false, 3, 10, 13, false, false}, {false, 3, 10, 13, false, true},
      {false, 2, 10, 12, true, false}, {false, 2, 10, 12, false, true},
      {false, 1, 10, 11, false, false}, {false, 1, 10, 11, false, true},
      {false, 0, 10, 10, false, false}, {false, 0, 10, 10, false, true}}},
    // No wall ahead for four rows: the depth-4 side pieces of each slot;
    // a side wall hides the slots further out.
    {"far side wall, slot 2", 10, 10, 0, {{10, 14, 3, 1}, {9, 14, 3, 1}}, {{false, 4, 10, 14, false, false}}},
    {"far side wall, slot 1", 10, 10, 0, {{9, 14, 3, 1}, {8, 14, 3, 1}}, {{false, 6, 9, 14, false, false}}},
    {"far side wall, slot 0", 10, 10, 0, {{8, 14, 3, 2}}, {{false, 9, 8, 14, true, false}}},
    {"far side wall, slot 5", 10, 10, 0, {{11, 14, 1, 1}}, {{false, 6, 11, 14, false, true}}},
    {"far side wall, slot 6", 10, 10, 0, {{12, 14, 1, 1}}, {{false, 9, 12, 14, false, true}}},
    // Front walls of the squares beside the line of sight.
    {"fronts beside the line of sight",
     10,
     10,
     0,
     {{9, 10, 0, 1}, {9, 11, 0, 1}, {11, 11, 0, 2}, {8, 12, 0, 1}, {7, 13, 0, 1}},
     {{true, 10, 7, 13, false, false}, {true, 8, 8, 12, false, false}, {true, 5, 9, 11, false, false},
      {true, 5, 11, 11, true, true}, {true, 4, 9, 10, false, false}}},
    // Facing west from column 0 the view goes on at column 21.
    {"across the west edge", 0, 7, 3, {{21, 7, 3, 1}}, {{true, 1, 21, 7, false, false}}},
    {"across the north edge", 4, 21, 0, {{4, 1, 0, 1}}, {{true, 2, 4, 1, false, false}}},
    {"side walls across the south edge", 3, 0, 2, {{3, 21, 3, 1}}, {{false, 1, 3, 21, false, true}}},
};

TEST_F(Render, WallsBecomeTheirPieces) {
    for (const Case& c : cases) {
        show(c);
        EXPECT_EQ(differing_pixels(shown_view(), expected_view(c.pieces)), 0) << c.name;
    }
}

TEST_F(Render, VariantsStayWithTheirSquareAsThePartyMovesAndTurns) {
    // A wall on the north side of (5, 9), seen from three squares south of
    // it and from beside it.
    const Wall wall = {5, 9, 0, 1};
    const int expected = variant_of(5, 9);
    struct Seen {
        int column, y, facing, depth, slot;
    } seen[] = {{5, 9, 0, 0, 3}, {5, 8, 0, 1, 3}, {5, 7, 0, 2, 3}, {6, 8, 0, 1, 2}, {4, 7, 0, 2, 4}};
    for (const Seen& s : seen) {
        show({"", s.column, s.y, s.facing, {wall}, {}});
        EXPECT_EQ(wall_variants[s.depth][s.slot], expected) << s.column << "," << s.y;
    }
    // Every slot has a variant, also where there is no wall; turning does
    // not change the variant of the party's own square.
    for (int f = 0; f < 4; f++) {
        show({"", 5, 9, f, {}, {}});
        EXPECT_EQ(wall_variants[0][3], expected) << f;
    }
}

TEST_F(Render, OnlyTheViewWindowChanges) {
    std::memset(screen_test::vga_screen(), 0xEE, 64000);
    show(cases[0]);
    for (int x = 16; x < 128; x++) EXPECT_EQ(vga_pixel(x, 14), 0xEE) << x;
    for (int y = 15; y < 103; y++) {
        EXPECT_EQ(vga_pixel(15, y), 0xEE);
        EXPECT_EQ(vga_pixel(128, y), 0xEE);
    }
}

TEST_F(Render, MirrorSwapsPixelsAcrossTheRightHalf) {
    for (int i = 0; i < VIEW_HEIGHT * VIEW_ROW_BYTES; i++) view_buffer[i] = uint8_t(i * 37 + 11);
    std::vector<uint8_t> before(view_buffer, view_buffer + sizeof view_buffer);
    auto pixel = [](const uint8_t* v, int x, int y) {
        const uint8_t b = v[y * 56 + x / 2];
        return (x & 1) ? (b & 15) : (b >> 4);
    };
    mirror_view_half();
    for (int y = 0; y < 88; y += 29)
        for (int i = 0; i < 56; i++) {
            EXPECT_EQ(pixel(view_buffer, 56 + i, y), pixel(before.data(), 111 - i, y)) << i;
            EXPECT_EQ(pixel(view_buffer, i, y), pixel(before.data(), i, y)) << i;
        }
}

TEST_F(Render, PieceBlitKeepsTheNeighbouringNibbles) {
    // A sprite of one unit (8 pixels a row) whose pixel x holds x + 1.
    uint8_t sprite[2 * 4] = {};
    for (int x = 0; x < 16; x++) put4(sprite + (x / 8) * 4, x % 8, x % 8 + 1);
    struct {
        int x1, x2, dest;
    } blits[] = {{0, 3, 10}, {1, 4, 11}, {1, 4, 10}, {0, 5, 11}, {2, 2, 7}, {3, 7, 0}};
    for (const auto& b : blits) {
        std::memset(view_buffer, 0xCC, sizeof view_buffer);
        blit_view_piece(sprite, 1, int16_t(b.x1), int16_t(b.x2), 1, int16_t(b.dest), 3, view_buffer);
        for (int y = 2; y <= 5; y++)
            for (int x = 0; x < 24; x++) {
                const uint8_t byte = view_buffer[y * 56 + x / 2];
                const int got = (x & 1) ? (byte & 15) : (byte >> 4);
                const bool inside = (y == 3 || y == 4) && x >= b.dest && x <= b.dest + b.x2 - b.x1;
                const int want = inside ? b.x1 + (x - b.dest) + 1 : 0xC;
                EXPECT_EQ(got, want) << b.x1 << "-" << b.x2 << " at " << b.dest << ": " << x << "," << y;
            }
    }
}

TEST_F(Render, OutOfRangeMapTypesTakeTheNearestType) {
    const struct {
        int16_t given, taken;
    } types[] = {{-5, 0}, {0, 0}, {2, 2}, {3, 3}, {4, 3}, {300, 3}};
    for (const auto& t : types) EXPECT_EQ(map_type_index(t.given), t.taken) << t.given;
    // Rendering with such a type reads only the pictures that exist.
    view_map_type = 77;
    show(cases[0]);
    EXPECT_EQ(differing_pixels(shown_view(), expected_view(cases[0].pieces)), 0);
}

TEST_F(Render, MapEditorCellWithAndWithoutTheArrow) {
    std::memset(screen_test::vga_screen(), 0x77, 64000);
    current_map.squares[4][3].walls = with_wall_kind(with_wall_kind(0, FACING_NORTH, WALL_WALL), FACING_WEST, WALL_DOOR);
    current_map.squares[4][3].special = 2;
    map_cursor_squares = current_map.squares;
    map_cursor_x = 3;
    map_cursor_row = 4;
    view_facing = FACING_EAST;
    uint8_t cell[32];
    draw_map_cell(cell, current_map.squares[4][3].walls, 2, 1);
    // The cell of (3, 4) at (152, 48); the arrow's pixels cover the cell's.
    auto shown = [](int x, int y) { return vga_pixel(152 + x, 48 + y); };
    auto in_cell = [&](int x, int y) {
        const uint8_t b = cell[y * 4 + x / 2];
        return (x & 1) ? (b & 15) : (b >> 4);
    };
    auto in_arrow = [](int x, int y) {
        const uint8_t b = map_arrows[FACING_EAST][y * 4 + x / 2];
        return (x & 1) ? (b & 15) : (b >> 4);
    };
    draw_map_party_arrow();
    int arrow_pixels = 0;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            const int a = in_arrow(x, y);
            arrow_pixels += a != 0;
            EXPECT_EQ(shown(x, y), a ? a : in_cell(x, y)) << x << "," << y;
        }
    EXPECT_GT(arrow_pixels, 8);
    EXPECT_EQ(vga_pixel(151, 48), 0x77);
    EXPECT_EQ(vga_pixel(160, 48), 0x77);
    redraw_map_at_party();
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) EXPECT_EQ(shown(x, y), in_cell(x, y)) << x << "," << y;
    // A cursor off the map draws nothing.
    std::memset(screen_test::vga_screen(), 0x77, 64000);
    map_cursor_x = 22;
    draw_map_party_arrow();
    map_cursor_x = 3;
    map_cursor_row = -1;
    redraw_map_at_party();
    for (int i = 0; i < 64000; i += 7) ASSERT_EQ(screen_test::vga_screen()[i], 0x77) << i;
}

TEST_F(Render, WallPicturesLoadIntoTheirBuffers) {
    // Three files of one byte value each; the first is as long as the
    // background and the sprites, the others the sprites only.
    const std::string base = "newdpics/dun2f";
    put_packed(base + "0.pic", std::vector<uint8_t>(WALL_PICTURE_0_SIZE, 0x11));
    put_packed(base + "1.pic", std::vector<uint8_t>(WALL_SPRITES_SIZE + 500, 0x22));  // too long: cut
    put_packed(base + "2.pic", std::vector<uint8_t>(WALL_SPRITES_SIZE, 0x33));
    std::memset(full_picture_buffer, 0, FULL_PICTURE_SIZE);
    view_map_type = MAP_CITY;
    wall_pictures_loaded = 0;
    editor_picture_loaded = 1;
    load_dungeon_pictures();
    EXPECT_EQ(wall_pictures_loaded, 1);
    EXPECT_EQ(editor_picture_loaded, 0);
    const struct {
        int32_t at;
        uint8_t value;
    } bytes[] = {{0, 0x11},     {21783, 0x11}, {21784, 0x22}, {41103, 0x22},
                 {41104, 0x33}, {60423, 0x33}, {60424, 0}};
    for (const auto& b : bytes) EXPECT_EQ(full_picture_buffer[b.at], b.value) << b.at;
}

TEST_F(Render, DungeonPaletteGoesToColours64To79) {
    // The palette set's colours 0-15 become colours 64-79 for the adapter in use.
    std::vector<uint8_t> set(1298);
    for (size_t i = 0; i < set.size(); i++) set[i] = uint8_t(i % 61);
    put_packed("newdpics/dun1.pac", set);
    std::memset(&current_palette, 0xAA, sizeof current_palette);
    main_screen_shown = 1;
    time_of_day = 3000;  // midday: the blend changes nothing
    load_dungeon_palette(1);
    for (int i = 0; i < 48; i++) EXPECT_EQ(current_palette.vga_dac[192 + i], set[size_t(i)]) << i;
    EXPECT_EQ(current_palette.vga_dac[191], 0xAA);
    EXPECT_EQ(current_palette.vga_dac[240], 0xAA);
    // The merged colours reach the DAC even outside dawn and dusk.
    EXPECT_EQ(pc::vga_dac()[192 + 5], set[5]);
    EXPECT_EQ(current_palette.ega_colour_map[64], 0xAA);  // another adapter's colours
}

}  // namespace
