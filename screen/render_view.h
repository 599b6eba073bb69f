// The first-person view: the party's row and four rows ahead, three squares
// to each side, composed from pre-drawn wall pieces in a 112 by 88 4-bit
// buffer. The right half is drawn with the left-hand pieces and mirrored.
// Also the map editor's overview cell under the party arrow.
#pragma once

#include <cstdint>

#include "engine/records.h"
#include "screen/video.h"

constexpr int16_t VIEW_WIDTH = 112;
constexpr int16_t VIEW_HEIGHT = 88;
constexpr int16_t VIEW_ROW_BYTES = 56;
constexpr int16_t VIEW_HALF_BYTES = 28;
constexpr int16_t VIEW_DEPTHS = 5;
constexpr int16_t VIEW_SLOTS = 7;

// The view background, the left 56 pixels of the view, leads wall picture 0.
constexpr int32_t VIEW_BACKGROUND_SIZE = 88 * VIEW_HALF_BYTES;  // 2,464
// Decoded sizes of the three wall pictures and where they lie in the
// full-picture buffer.
constexpr int32_t WALL_SPRITES_SIZE = 19320;
constexpr int32_t WALL_PICTURE_0_SIZE = VIEW_BACKGROUND_SIZE + WALL_SPRITES_SIZE;
extern const int32_t wall_picture_buffers[3];

// Walls byte of every square, [Y][X] with Y the row counted from the bottom
// (north is Y + 1).
extern uint8_t wall_grid[MAP_SIZE][MAP_SIZE];

// The viewpoint; view_row counts from the bottom.
extern int16_t view_x;
extern int16_t view_row;
extern int16_t view_facing;
// The map type whose wall pictures and palette are in use.
extern int16_t view_map_type;

// Per depth (0 the party's row, up to 4 ahead) and slot: 0 nothing, a side
// wall code 1-3, or VISIBLE_FRONT + a front wall code; slot 3 holds the
// front wall of the line of sight as a plain code.
constexpr uint8_t VISIBLE_FRONT = 0x80;
extern uint8_t visible_cells[VIEW_DEPTHS][VIEW_SLOTS];
// The picture variant 0-2 of every slot.
extern uint8_t wall_variants[VIEW_DEPTHS][VIEW_SLOTS];
extern const uint8_t pictures_per_map_type[MAP_TYPE_COUNT];
// 24-bit state of the variant generator.
extern uint32_t wall_seed;

// A piece of wall: the source columns x1-x2 and rows 0-y2 of its sprite,
// where it lands in the view, and how far right of the door image the wall
// image starts.
struct VIEW_PIECE {
    uint8_t sprite;  // index in its own sprite list
    int16_t x1, x2, y2;
    int16_t dest_x, dest_y;
    int16_t door_offset;
};
// Where a piece's sprite lies in wall picture 0 (the background included),
// and its size: rows of units x 4 bytes.
struct WALL_SPRITE {
    int32_t offset;
    int16_t units;
    int16_t rows;
};

constexpr int16_t FRONT_PIECES = 11;
constexpr int16_t SIDE_PIECES = 10;
extern const VIEW_PIECE front_pieces[FRONT_PIECES];
extern const VIEW_PIECE side_pieces[SIDE_PIECES];
// The piece for a left slot (0-3) at a depth; -1 none.
extern const int8_t front_piece_of[4][VIEW_DEPTHS];
extern const int8_t side_piece_of[4][VIEW_DEPTHS];
extern WALL_SPRITE front_sprites[FRONT_PIECES];
extern WALL_SPRITE side_sprites[SIDE_PIECES];

extern uint8_t view_buffer[VIEW_HEIGHT * VIEW_ROW_BYTES];

// The map editor's cursor square and the squares it edits.
extern int16_t map_cursor_x;
extern int16_t map_cursor_row;
extern SQUARE (*map_cursor_squares)[MAP_SIZE];
// Four 8 by 8 4-bit arrows, colour 15 on 0, indexed by FACING.
extern const uint8_t (&map_arrows)[4][32];

// A map type from a file brought into the table's range: below 0 is the
// first dungeon, above the last type the wilderness.
int16_t map_type_index(int16_t map_type);
// A coordinate brought into 0-21 by one step of 22.
int16_t wrap22(int16_t value);

uint32_t next_wall_random();

void prepare_wall_sprites();
void load_dungeon_pictures();
void load_dungeon_palette(int16_t map_type);
void merge_dungeon_palette(const PALETTE_SET* set);
void render_view();
void gather_view_by_facing();
void gather_view_cells(int16_t u, int16_t v, int16_t left_shift, int16_t front_shift,
                       int16_t right_shift);
void draw_view_cells();
void draw_front_wall(int16_t slot, int16_t depth, uint8_t code);
void draw_side_wall(int16_t slot, int16_t depth, uint8_t code);
// Copies source columns x1-x2 of rows 0-y2 of a sprite (rows of
// units x 4 bytes) to the view at (dest_x, dest_y), opaque, at any nibble
// alignment; the view's pixels beside the copy stay.
void blit_view_piece(const uint8_t* sprite, int16_t units, int16_t x1, int16_t x2, int16_t y2,
                     int16_t dest_x, int16_t dest_y, uint8_t* view);
void mirror_view_half();

void draw_map_party_arrow();
void redraw_map_at_party();
