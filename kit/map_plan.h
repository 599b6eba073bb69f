// A map as the kit draws it, and the map file made from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/records.h"
#include "kit/special_lines.h"

namespace kit {

// The squares of a map, one character a square, row 0 the north edge: '#'
// is solid (its sides and the faces towards it are walls), any other
// character open floor. A letter marks the squares that carry the special
// of that letter; a digit marks a square that specials name (where a
// teleport lands, say) and carries nothing.
using MapRows = std::vector<std::string>;

struct MapPlan {
    std::string file_name;  // base name, without ".map"
    std::string title;
    int16_t map_type = MAP_DUNGEON_1;
    int16_t level = 0, difficulty = 0, encounter_chance = 0;
    MapRows rows;
    // A door, secret door or wall between two open squares, on both faces.
    struct Door {
        int x, row, side;  // FACING
        int16_t kind;      // WALL_KIND
    };
    std::vector<Door> doors;
    // The specials in file order; `letter` is where each stands, 0 for one
    // that no square carries until an action puts it there.
    struct Entry {
        char letter;
        Program program;
    };
    std::vector<Entry> specials;
    // What the map is for, for the authors' guide.
    std::string about;
};

// The square of a letter or digit, y counted from the south edge, with the
// facing given; the first in reading order when there are several.
Place place_of(const MapRows& rows, char mark, int16_t facing = FACING_NORTH);
// The square one step from a place in a direction.
Place step_from(Place p, int16_t direction);

// The head and the special squares of a map built from its plan.
MAP build_map(const MapPlan& plan);
std::vector<SPECIAL> build_specials(const MapPlan& plan);
std::vector<uint8_t> map_file_bytes(const MAP& map, const std::vector<SPECIAL>& specials);

}  // namespace kit
