// A preview of the first-person view made from wall pictures, composed the
// way the programs compose it, so that the contact sheets show the walls as
// a player sees them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kit/image.h"

namespace kit {

// The walls bytes of a map, indexed [Y][X] with Y counted from the bottom:
// side d (0 north, 1 east, 2 south, 3 west) in bits 2d and 2d + 1,
// 0 clear, 1 wall, 2 door, 3 secret door.
using WallGrid = std::array<std::array<uint8_t, 22>, 22>;

// Sets one wall seen from both sides.
void set_wall(WallGrid& g, int x, int y, int side, int kind);

// The 112 x 88 view (values 0-15) from square (x, y) looking along `facing`,
// from the three decoded wall pictures of a map type.
Image compose_view(const std::array<std::vector<uint8_t>, 3>& pictures, const WallGrid& g, int x, int y, int facing);

}  // namespace kit
