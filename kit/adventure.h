// The sample adventure: the town of Eastmere, its cistern, the moor beyond
// its gate and the keep on the moor; the item, spell and monster files;
// start.zvd on the guild square; a guide for authors; and setup.zvd for a
// VGA game.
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

// The guild square of the town and the facing the party has on it (away
// from the guild's door).
LOCATION start_location();

// start.zvd, default.itm, default.spl, default.mon and the four maps, as
// the engine's codecs lay them out.
std::vector<DataFile> sample_adventure();
// setup.zvd: VGA, the speaker's best mode for music and effects.
DataFile vga_settings();

// The authors' guide to the adventure, and the name it has in the workspace.
constexpr const char* kGuideName = "guide.txt";
std::string guide_text();

// Writes the adventure's files into a folder through the engine's record
// writers, as the editor saves them; with the guide when asked.
void write_sample_adventure(const std::string& dir, bool with_guide = true);

// Lays out a game directory as the editor's Build Game does: the adventure's
// data files, every .pic and .pac of the kit folder, its pics, newdpics and
// sound folders, the torvgame and setup programs, and setup.zvd for VGA.
void write_game_directory(const std::string& kit_dir, const std::string& game_dir,
                          const std::string& torvgame, const std::string& setup);

}  // namespace kit
