// The wall pictures of the first-person view: for each map type three
// variants of 4-bit sprites (the door image at the left of each sprite, the
// wall image from the piece's door offset), the view background in the
// first variant, and the map type's 16 colours.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kit/image.h"
#include "kit/palette.h"

namespace kit {

constexpr int kMapTypes = 4;  // Dungeon 1, Dungeon 2, City, Wilderness
constexpr int kWallVariants = 3;
constexpr int kViewBackgroundBytes = 2464;  // 88 rows of 28 bytes
constexpr int kFirstWallPictureSize = 21784;
constexpr int kWallPictureSize = 19320;

// A stored sprite: its width in 4-pixel units (row bytes = units x 4,
// pixels = units x 8), its rows, and where it lies in a wall picture
// (after the background in the first one).
struct WallSprite {
    int units = 0, rows = 0, offset = 0;
};
// Front sprites 0-3, then side sprites 0-7.
const std::array<WallSprite, 12>& wall_sprites();

// One drawn piece of the view: the sprite, the source columns and last row,
// where it lands and its door offset.
struct WallPiece {
    int sprite;  // 0-3 front, 4-11 side
    int x1, x2, y2;
    int dx, dy;
    int door_offset;
};
const std::array<WallPiece, 11>& front_pieces();
const std::array<WallPiece, 10>& side_pieces();

struct WallSet {
    PaletteSet palette;                          // colours 0-15 (and again 64-79)
    std::array<std::vector<uint8_t>, 3> pictures;  // decoded dunNf0..2.pic
};

WallSet wall_set(int map_type);

// The day colours of the outdoor types, as the day and night blend leaves
// them at full day: 15 DAC values for colours 65-79 (City, Wilderness).
// Returns false for the dungeon types, whose colours never change.
bool outdoor_day_colours(int map_type, std::array<Dac, 15>& out);

// A 4-bit picture as 8-bit values 0-15, two pixels a byte, left pixel high.
std::vector<uint8_t> pack_nibbles(const Image& img);
Image unpack_nibbles(const uint8_t* data, int w, int h);

}  // namespace kit
