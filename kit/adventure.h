// The sample adventure: a town with the guild, the shop and the review
// board, and a cistern below it; the item, spell and monster files; start.zvd
// on the guild square; and setup.zvd for a VGA game. Every record is written
// by the engine's own codecs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/records.h"

namespace kit {

struct DataFile {
    std::string name;  // as it lies in a game directory
    std::vector<uint8_t> bytes;
};

// A map as the kit draws it: one character a square, row 0 the north edge.
// '#' is solid (its sides and the faces towards it are walls), any other
// character open floor; letters mark the squares that carry a special.
struct MapPlan {
    std::string file_name;  // base name, without ".map"
    std::string title;
    int16_t map_type;
    int16_t level, difficulty, encounter_chance;
    std::vector<std::string> rows;  // 22 strings of 22 characters
    struct Door {
        int x, row, side;  // FACING
        int16_t kind;      // WALL_DOOR or WALL_SECRET_DOOR
    };
    std::vector<Door> doors;
    struct Mark {
        char letter;
        int16_t special;
    };
    std::vector<Mark> marks;
    std::vector<SPECIAL> specials;
};

// The head and special squares of a map built from its plan.
MAP build_map(const MapPlan& plan);
std::vector<uint8_t> map_file_bytes(const MAP& map, const std::vector<SPECIAL>& specials);

MapPlan town_plan();
MapPlan cistern_plan();

// The guild square of the town and the facing the party has on it (away
// from the guild's door).
LOCATION start_location();

// start.zvd, default.itm, default.spl, default.mon, town.map, cistern.map.
std::vector<DataFile> sample_adventure();
// setup.zvd: VGA, the speaker's best mode for music and effects.
DataFile vga_settings();

// Writes the adventure's files into a folder.
void write_sample_adventure(const std::string& dir);

// Lays out a game directory as the editor's Build Game does: the adventure's
// data files, every .pic and .pac of the kit folder, its pics, newdpics and
// sound folders, the torvgame and setup programs, and setup.zvd for VGA.
void write_game_directory(const std::string& kit_dir, const std::string& game_dir,
                          const std::string& torvgame, const std::string& setup);

}  // namespace kit
