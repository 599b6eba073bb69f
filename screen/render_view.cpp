/*
 * Builds a first-person maze picture from a grid of two-bit wall sides and shows it; it also
 * redraws the cursor square of the map editor's overview. A frame has two stages: the gather
 * functions turn position, facing and wall_grid into visible_cells and wall_variants, then
 * draw_view_cells paints from those two tables into view_buffer. prepare_wall_sprites and
 * load_dungeon_pictures must have run first, since drawing takes sprite offsets from one and
 * pixels from the other. The right half is painted with left-hand pieces and then mirrored. Pixels
 * are four bits each, the left one in the high nibble.
 */
#include "screen/render_view.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "engine/maps.h"
#include "engine/tables.h"
#include "screen/blit4.h"
#include "screen/buffers.h"
#include "screen/daylight.h"
#include "screen/packed.h"
#include "screen/windows.h"

// Byte offsets of the three wall pictures inside full_picture_buffer, packed end to end. The room
// array in load_dungeon_pictures has to match these steps, or one picture would run into the next.
const int32_t wall_picture_buffers[3] = {0, WALL_PICTURE_0_SIZE, WALL_PICTURE_0_SIZE + WALL_SPRITES_SIZE};

// Indexed [row][column]. Each byte packs four sides of two bits, 0 meaning no wall: north in bits
// 0-1, east in 2-3, south in 4-5, west in 6-7.
uint8_t wall_grid[MAP_SIZE][MAP_SIZE];
int16_t view_x;
int16_t view_row;
int16_t view_facing;
int16_t view_map_type;
// In slots 0-2 and 4-6, 0 is open, 1-3 a side wall, and VISIBLE_FRONT plus 1-3 a front wall. Slot
// 3, straight ahead, can only be a front wall and holds the bare code without the flag.
uint8_t visible_cells[VIEW_DEPTHS][VIEW_SLOTS];
uint8_t wall_variants[VIEW_DEPTHS][VIEW_SLOTS];
// Entries must stay within 1-3: gather_view_cells divides by them, and load_dungeon_pictures uses
// them to step through arrays of three.
const uint8_t pictures_per_map_type[MAP_TYPE_COUNT] = {3, 3, 3, 3};
uint32_t wall_seed;
uint8_t view_buffer[VIEW_HEIGHT * VIEW_ROW_BYTES];

// sprite, source x1-x2 and rows 0-y2, destination, door offset
const VIEW_PIECE front_pieces[FRONT_PIECES] = {
    {0, 1, 95, 85, 9, 0, 96},   {1, 5, 59, 53, 29, 13, 56}, {2, 0, 32, 32, 40, 24, 40},
    {3, 0, 16, 16, 48, 33, 24}, {0, 87, 95, 85, 0, 0, 96},  {1, 31, 59, 53, 0, 13, 56},
    {2, 0, 32, 32, 7, 24, 40},  {3, 0, 16, 16, 31, 33, 24}, {2, 26, 32, 32, 0, 24, 40},
    {3, 0, 16, 16, 14, 33, 24}, {3, 3, 16, 16, 0, 33, 24},
};
const VIEW_PIECE side_pieces[SIDE_PIECES] = {
    {0, 0, 8, 87, 0, 0, 16},   {1, 1, 20, 84, 9, 0, 24},  {2, 5, 15, 51, 29, 14, 16},
    {3, 0, 7, 30, 40, 25, 8},  {4, 0, 3, 14, 48, 34, 8},  {5, 0, 21, 31, 8, 24, 24},
    {6, 6, 18, 17, 30, 32, 16}, {7, 0, 7, 39, 0, 21, 8},  {5, 8, 21, 31, 0, 24, 24},
    {6, 6, 18, 17, 14, 32, 16},
};
// Indexed by left-hand slot, then depth; -1 means nothing is drawn there. Slots 4, 5 and 6 are
// looked up as 2, 1 and 0, so four rows serve all seven slots.
const int8_t front_piece_of[4][VIEW_DEPTHS] = {
    {-1, -1, -1, 10, -1},
    {-1, -1, 8, 9, -1},
    {4, 5, 6, 7, -1},
    {0, 1, 2, 3, -1},
};
const int8_t side_piece_of[4][VIEW_DEPTHS] = {
    {-1, -1, -1, 8, 9},
    {-1, -1, 7, 5, 6},
    {0, 1, 2, 3, 4},
    {-1, -1, -1, -1, -1},
};
WALL_SPRITE front_sprites[FRONT_PIECES];
WALL_SPRITE side_sprites[SIDE_PIECES];

int16_t map_cursor_x;
int16_t map_cursor_row;
SQUARE (*map_cursor_squares)[MAP_SIZE] = current_map.squares;

namespace {

// 8 by 8 pictures from rows of eight characters: 'F' colour 15, '.' 0.
struct ArrowArt {
    // Eight rows of four bytes. The constructor has to zero the array because pixels are only ORed
    // in: the row "...FF..." becomes 00 0F F0 00.
    uint8_t v[4][32];
    constexpr explicit ArrowArt(const char* const (&art)[4][8]) : v() {
        for (int a = 0; a < 4; a++)
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x++)
                    if (art[a][y][x] == 'F') v[a][y * 4 + x / 2] |= uint8_t((x & 1) ? 0x0F : 0xF0);
    }
};

// Up, right, down, left. draw_cursor_cell picks one by view_facing & 3, so the order has to follow
// the facing values.
constexpr const char* arrow_art[4][8] = {
    {"...FF...", "..FFFF..", ".FFFFFF.", "FF.FF.FF", "...FF...", "...FF...", "...FF...", "........"},
    {"....F...", ".....F..", "......F.", "FFFFFFFF", "FFFFFFFF", "......F.", ".....F..", "....F..."},
    {"...FF...", "...FF...", "...FF...", "FF.FF.FF", ".FFFFFF.", "..FFFF..", "...FF...", "........"},
    {"...F....", "..F.....", ".F......", "FFFFFFFF", "FFFFFFFF", ".F......", "..F.....", "...F...."},
};
constexpr ArrowArt arrows(arrow_art);

inline uint8_t get_pixel(const uint8_t* row, int16_t x) {
    const uint8_t b = row[x >> 1];
    return (x & 1) ? uint8_t(b & 0x0F) : uint8_t(b >> 4);
}

// v must be 0-15: at an odd x, higher bits would spill into the pixel on the left.
inline void put_pixel(uint8_t* row, int16_t x, uint8_t v) {
    uint8_t& b = row[x >> 1];
    b = (x & 1) ? uint8_t((b & 0xF0) | v) : uint8_t((b & 0x0F) | (v << 4));
}

// The sides of a walls byte at a bit position.
inline uint8_t side_at(uint8_t walls, int16_t shift) { return uint8_t((walls >> shift) & 3); }

// Looks up the piece for a slot and depth, picks the sprite sheet by the slot's variant and copies
// the piece into view_buffer. Slots above 3 come out the wrong way round until mirror_view_half
// has run.
void draw_wall_piece(const VIEW_PIECE* pieces, const WALL_SPRITE* sprites, const int8_t (&piece_of)[4][VIEW_DEPTHS],
                     int16_t slot, int16_t depth, uint8_t code) {
    if (slot < 0 || slot >= VIEW_SLOTS || depth < 0 || depth >= VIEW_DEPTHS) return;
    int16_t left_slot = slot;
    int16_t shift_x = 0;
    if (slot > 3) {
        left_slot = int16_t(6 - slot);
        shift_x = 56;  // into the right half, which is mirrored afterwards
    }
    const int8_t p = piece_of[left_slot][depth];
    if (p < 0) return;
    const VIEW_PIECE& piece = pieces[p];
    const WALL_SPRITE& sprite = sprites[p];
    int16_t x1 = piece.x1, x2 = piece.x2;
    // Each sprite holds the door picture on the left and the other wall door_offset pixels further
    // right. Front piece 0 reads columns 1-95 for a door and 97-191 for any other code.
    if (code != WALL_DOOR) {
        x1 = int16_t(x1 + piece.door_offset);
        x2 = int16_t(x2 + piece.door_offset);
    }
    const uint8_t variant = uint8_t(wall_variants[depth][slot] % 3);
    // Only picture 0 carries the background before its sprites.
    const int32_t at = wall_picture_buffers[variant] + sprite.offset - (variant ? VIEW_BACKGROUND_SIZE : 0);
    blit_view_piece(full_picture_buffer + at, sprite.units, x1, x2, piece.y2, int16_t(piece.dest_x + shift_x),
                    piece.dest_y, view_buffer);
}

}  // namespace

const uint8_t (&map_arrows)[4][32] = arrows.v;

// Clamps rather than rejects, so an out-of-range type still names existing table entries and a
// definite set of files.
int16_t map_type_index(int16_t map_type) {
    if (map_type < MAP_DUNGEON_1) return MAP_DUNGEON_1;
    if (map_type > MAP_WILDERNESS) return MAP_WILDERNESS;
    return map_type;
}

int16_t wrap22(int16_t value) {
    // One step of 22 brings every coordinate the view reaches into range;
    // the remainder keeps any other value there too.
    int16_t v = int16_t(value % MAP_SIZE);
    // The C++ remainder takes the sign of the dividend: -1 stays -1 and becomes 21 here, -25 gives
    // -3 and then 19.
    if (v < 0) v = int16_t(v + MAP_SIZE);
    return v;
}

// A linear congruential step kept to 24 bits. The 32-bit product may wrap, but that leaves the low
// 24 bits correct.
uint32_t next_wall_random() {
    wall_seed = (wall_seed * 0x1997A5u + 1u) & 0xFFFFFFu;
    return wall_seed;
}

// Works out where each stored sprite starts by adding up the sizes of those before it, so the
// order of the first pieces in both tables must match the order in the picture files. Offsets
// count from the start of picture 0, background included.
void prepare_wall_sprites() {
    int32_t offset = VIEW_BACKGROUND_SIZE;
    // The stored sprites: front 0-3, then side 0-7, one after another.
    for (int16_t p = 0; p < 4; p++) {
        const VIEW_PIECE& piece = front_pieces[p];
        WALL_SPRITE& s = front_sprites[p];
        s.offset = offset;
        // Rounds the last column used up to whole units of 8 pixels, 4 bytes each. Front sprite 0
        // ends at column 95 + 96 = 191, giving 24 units, 96 bytes a row and 8256 bytes over 86
        // rows.
        s.units = int16_t((piece.x2 + piece.door_offset + 8) / 8);
        s.rows = int16_t(piece.y2 + 1);
        offset += int32_t(s.units) * 4 * s.rows;
    }
    for (int16_t p = 0; p < 8; p++) {
        const VIEW_PIECE& piece = side_pieces[p];
        WALL_SPRITE& s = side_sprites[p];
        s.offset = offset;
        s.units = int16_t((piece.x2 + piece.door_offset + 8) / 8);
        s.rows = int16_t(piece.y2 + 1);
        offset += int32_t(s.units) * 4 * s.rows;
    }
    // The other pieces cut their rectangles from the same sprites.
    for (int16_t p = 4; p < FRONT_PIECES; p++) front_sprites[p] = front_sprites[front_pieces[p].sprite];
    // Needs the stored sprites filled in first: side pieces 8 and 9 copy the records of sprites 5
    // and 6.
    for (int16_t p = 8; p < SIDE_PIECES; p++) side_sprites[p] = side_sprites[side_pieces[p].sprite];
    load_dungeon_palette(view_map_type);
}

void load_dungeon_pictures() {
    const int16_t type = map_type_index(view_map_type);
    const int32_t room[3] = {WALL_PICTURE_0_SIZE, WALL_SPRITES_SIZE, WALL_SPRITES_SIZE};
    char name[32];
    for (int16_t m = 0; m < pictures_per_map_type[type]; m++) {
        std::snprintf(name, sizeof name, "newdpics\\dun%df%d.pic", type, m);
        load_packed_file(name, full_picture_buffer + wall_picture_buffers[m], uint32_t(room[m]));
    }
    // The wall pictures have just overwritten full_picture_buffer, so the editor picture no longer
    // counts as loaded.
    wall_pictures_loaded = 1;
    editor_picture_loaded = 0;
}

void load_dungeon_palette(int16_t map_type) {
    char name[32];
    std::snprintf(name, sizeof name, "newdpics\\dun%d.pac", map_type_index(map_type));
    load_packed_file(name, reinterpret_cast<uint8_t*>(&loaded_palette), sizeof loaded_palette);
    merge_dungeon_palette(&loaded_palette);
    // The day and night blend applies the palette only inside its two
    // windows; at any other time the merged wall colours go out here.
    int16_t applied = 0;
    if (main_screen_shown) applied = update_daylight_palette(1);
    if (!applied) set_palette(&current_palette);
}

// Replaces only entries 64-79 of current_palette with the first 16 of the set, three bytes each
// for VGA and one for the others. Nothing reaches the screen until the palette is applied, as
// load_dungeon_palette does afterwards.
void merge_dungeon_palette(const PALETTE_SET* set) {
    switch (video_type) {
    case VIDEO_VGA:
        std::memcpy(current_palette.vga_dac + 64 * 3, set->vga_dac, 16 * 3);
        break;
    case VIDEO_CGA:
        std::memcpy(current_palette.cga_colour_map + 64, set->cga_colour_map, 16);
        break;
    default:  // EGA and Tandy share their map
        std::memcpy(current_palette.ega_colour_map + 64, set->ega_colour_map, 16);
        break;
    }
}

void render_view() {
    gather_view_by_facing();
    draw_view_cells();
}

// Passes the step to the right and the bit positions of the left, front and right sides. Facing
// east, for example, the left side is north (bit 0), the front east (bit 2) and the right south
// (bit 4).
void gather_view_by_facing() {
    switch (view_facing & 3) {
    case FACING_NORTH: gather_view_cells(1, 0, 6, 0, 2); break;
    case FACING_EAST: gather_view_cells(0, 1, 0, 2, 4); break;
    case FACING_SOUTH: gather_view_cells(-1, 0, 2, 4, 6); break;
    default: gather_view_cells(0, -1, 4, 6, 0); break;
    }
}

// Walks five rows away from the viewer, seven cells across, with the viewer's column in slot 3 and
// the viewer's own row at depth 0. The map wraps at its edges, so no cell lookup leaves wall_grid.
void gather_view_cells(int16_t u, int16_t v, int16_t left_shift, int16_t front_shift, int16_t right_shift) {
    const int16_t ppm = pictures_per_map_type[map_type_index(view_map_type)];
    int16_t sight_x = wrap22(view_x);
    int16_t sight_y = wrap22(view_row);
    for (int16_t d = 0; d < VIEW_DEPTHS; d++) {
        int16_t cx[VIEW_SLOTS], cy[VIEW_SLOTS];
        uint8_t walls[VIEW_SLOTS];
        // One cell to the right is (X + u, Y - v).
        for (int16_t c = 0; c < VIEW_SLOTS; c++) {
            cx[c] = wrap22(int16_t(sight_x + (c - 3) * u));
            cy[c] = wrap22(int16_t(sight_y - (c - 3) * v));
            walls[c] = wall_grid[cy[c]][cx[c]];
        }
        uint8_t* slots = visible_cells[d];
        int16_t owner[VIEW_SLOTS];
        // Slots 0-2: the left wall of the next cell, else this cell's front.
        for (int16_t k = 0; k < 3; k++) {
            const uint8_t side = side_at(walls[k + 1], left_shift);
            const uint8_t front = side_at(walls[k], front_shift);
            // A side wall stands nearer the viewer's line than the front wall of the cell behind
            // it, so it takes the slot. It belongs to the neighbouring cell, which owner records
            // for the choice of picture.
            if (side) {
                slots[k] = side;
                owner[k] = int16_t(k + 1);
            } else {
                slots[k] = front ? uint8_t(VISIBLE_FRONT + front) : 0;
                owner[k] = k;
            }
        }
        slots[3] = side_at(walls[3], front_shift);
        owner[3] = 3;
        // Slots 4-6: the right wall of the cell before, else this cell's front.
        for (int16_t k = 4; k < VIEW_SLOTS; k++) {
            const uint8_t side = side_at(walls[k - 1], right_shift);
            const uint8_t front = side_at(walls[k], front_shift);
            if (side) {
                slots[k] = side;
                owner[k] = int16_t(k - 1);
            } else {
                slots[k] = front ? uint8_t(VISIBLE_FRONT + front) : 0;
                owner[k] = k;
            }
        }
        // Each wall takes its look from the square it belongs to.
        for (int16_t k = 0; k < VIEW_SLOTS; k++) {
            // Seeding from the square alone gives a wall the same picture on every redraw and from
            // every distance. With three pictures, column 0 of row 0 draws 1 and gets variant 1;
            // column 1 of row 0 draws 1677222 and gets variant 0.
            wall_seed = uint32_t(cy[owner[k]]) * 256u + uint32_t(cx[owner[k]]);
            wall_variants[d][k] = uint8_t(next_wall_random() % uint32_t(ppm));
        }
        // One row ahead is (X + v, Y + u).
        sight_x = wrap22(int16_t(sight_x + v));
        sight_y = wrap22(int16_t(sight_y + u));
    }
}

void draw_view_cells() {
    // The stored background is half a view wide. Both halves get the same copy, and the right one
    // is turned round with its walls by mirror_view_half.
    const uint8_t* background = full_picture_buffer + wall_picture_buffers[0];
    for (int16_t r = 0; r < VIEW_HEIGHT; r++) {
        uint8_t* row = view_buffer + r * VIEW_ROW_BYTES;
        std::memcpy(row, background + r * VIEW_HALF_BYTES, VIEW_HALF_BYTES);
        std::memcpy(row + VIEW_HALF_BYTES, background + r * VIEW_HALF_BYTES, VIEW_HALF_BYTES);
    }
    // Nothing beyond the first wall straight ahead is seen.
    int16_t far = 4;
    for (int16_t d = 0; d < 4; d++) {
        if (visible_cells[d][3]) {
            far = d;
            break;
        }
    }
    static const int16_t left_order[3] = {2, 1, 0};
    static const int16_t right_order[3] = {4, 5, 6};
    // Far to near, because pieces are copied without transparency and nearer walls must cover
    // those behind. Within a depth, each side is taken from the centre outwards.
    for (int16_t d = far; d >= 0; d--) {
        for (const int16_t* order : {left_order, right_order}) {
            for (int16_t i = 0; i < 3; i++) {
                const int16_t k = order[i];
                const uint8_t c = visible_cells[d][k];
                if (!c) continue;
                if (c & VISIBLE_FRONT) {
                    draw_front_wall(k, d, uint8_t(c & 3));
                    continue;
                }
                draw_side_wall(k, d, c);
                break;  // a side wall hides what lies further out
            }
        }
    }
    // Must run once per frame, after the pieces of slots 4-6 and before the centre walls, which
    // span both halves and would be cut up by it.
    mirror_view_half();
    // Slot 3 is empty at every depth before far, so at most one wall is drawn. At depth 4 the
    // piece table holds -1 and nothing appears.
    for (int16_t d = far; d >= 0; d--)
        if (visible_cells[d][3]) draw_front_wall(3, d, visible_cells[d][3]);
    if (main_screen_shown)
        show_buffer_rect(8, 15, VIEW_WIDTH, VIEW_HEIGHT, view_buffer, 64);
    else
        show_buffer_rect(4, 8, VIEW_WIDTH, VIEW_HEIGHT, view_buffer, 64);
}

void draw_front_wall(int16_t slot, int16_t depth, uint8_t code) {
    draw_wall_piece(front_pieces, front_sprites, front_piece_of, slot, depth, code);
}

void draw_side_wall(int16_t slot, int16_t depth, uint8_t code) {
    draw_wall_piece(side_pieces, side_sprites, side_piece_of, slot, depth, code);
}

// Copies columns x1-x2 and rows 0-y2 of a sprite, colour 0 included. Clipping on the left moves x1
// and dest_x together, so the remaining pixels keep their place; a negative dest_y drops the whole
// piece.
void blit_view_piece(const uint8_t* sprite, int16_t units, int16_t x1, int16_t x2, int16_t y2, int16_t dest_x,
                     int16_t dest_y, uint8_t* view) {
    const int32_t stride = int32_t(units) * 4;
    // Kept inside the sprite's rows and the view.
    if (x1 < 0) {
        dest_x = int16_t(dest_x - x1);
        x1 = 0;
    }
    if (x2 >= stride * 2) x2 = int16_t(stride * 2 - 1);
    if (dest_x < 0) {
        x1 = int16_t(x1 - dest_x);
        dest_x = 0;
    }
    if (dest_x + (x2 - x1) >= VIEW_WIDTH) x2 = int16_t(x1 + VIEW_WIDTH - 1 - dest_x);
    if (x2 < x1 || dest_y < 0) return;
    int16_t rows = int16_t(y2 + 1);
    if (dest_y + rows > VIEW_HEIGHT) rows = int16_t(VIEW_HEIGHT - dest_y);
    const int16_t width = int16_t(x2 - x1 + 1);
    for (int16_t r = 0; r < rows; r++) {
        const uint8_t* s = sprite + int32_t(r) * stride;
        uint8_t* d = view + int32_t(dest_y + r) * VIEW_ROW_BYTES;
        int16_t sx = x1, dx = dest_x, n = width;
        // Whole bytes can be copied only when source and destination columns are both even or both
        // odd. Columns 1-95 going to 9 take one single pixel and then 47 bytes; columns 87-95
        // going to 0 go pixel by pixel.
        if (((sx ^ dx) & 1) == 0) {
            // Same nibble: a half byte at each edge, whole bytes between.
            if (dx & 1) {
                put_pixel(d, dx, get_pixel(s, sx));
                sx++, dx++, n--;
            }
            const int16_t bytes = int16_t(n / 2);
            std::memcpy(d + dx / 2, s + sx / 2, size_t(bytes));
            sx = int16_t(sx + 2 * bytes), dx = int16_t(dx + 2 * bytes), n = int16_t(n - 2 * bytes);
            if (n) put_pixel(d, dx, get_pixel(s, sx));
        } else {
            for (int16_t i = 0; i < n; i++) put_pixel(d, int16_t(dx + i), get_pixel(s, int16_t(sx + i)));
        }
    }
}

// Swaps bytes end for end and the two nibbles within each, so 12 34 becomes 43 21. A middle byte,
// where i equals j, is handled correctly because both values are read before either is written.
void mirror_view_half() {
    for (int16_t r = 0; r < VIEW_HEIGHT; r++) {
        uint8_t* half = view_buffer + r * VIEW_ROW_BYTES + VIEW_HALF_BYTES;
        for (int16_t i = 0, j = VIEW_HALF_BYTES - 1; i <= j; i++, j--) {
            const uint8_t a = half[i], b = half[j];
            half[i] = uint8_t((b >> 4) | (b << 4));
            half[j] = uint8_t((a >> 4) | (a << 4));
        }
    }
}

namespace {

// The overview cell of the map editor's cursor square, with or without the
// party arrow over it.
void draw_cursor_cell(bool with_arrow) {
    // A cursor off the map or a null square table draws nothing.
    if (map_cursor_x < 0 || map_cursor_x >= MAP_SIZE || map_cursor_row < 0 || map_cursor_row >= MAP_SIZE ||
        !map_cursor_squares)
        return;
    static uint8_t cell[32];
    static uint8_t arrow[32];
    const SQUARE& square = map_cursor_squares[map_cursor_row][map_cursor_x];
    draw_map_cell(cell, square.walls, square.special, 1);
    // Cells are 8 pixels square with the grid's corner at (128, 16), so column 21 starts at x 296
    // and row 21 at y 184.
    RECT cell_rect = {ELEMENT_SHAPE, int16_t(128 + 8 * map_cursor_x), int16_t(16 + 8 * map_cursor_row), 8, 8, cell};
    if (with_arrow) {
        std::memcpy(arrow, map_arrows[view_facing & 3], sizeof arrow);
        const RECT arrow_rect = {ELEMENT_SHAPE, cell_rect.x, cell_rect.y, 8, 8, arrow};
        blit_glyph(&arrow_rect, &cell_rect);
    }
    show_rect(&cell_rect);
}

}  // namespace

void draw_map_party_arrow() { draw_cursor_cell(true); }

// Removes the arrow by redrawing the square beneath it, so it has to run while the cursor still
// names the square the arrow is on.
void redraw_map_at_party() { draw_cursor_cell(false); }
