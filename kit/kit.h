// The starter kit: every picture and palette the two programs load, the
// sound folder, and the editor's configuration file, written into one folder.
#pragma once

#include <string>

namespace kit {

// Writes the whole kit under `dir` (created when missing). Throws with the
// reason when a file cannot be made as the programs need it.
void write_kit(const std::string& dir);

// Lays every picture of a written kit out in one PNG per adapter, named
// sheet-vga.png and so on, in `png_dir`.
void write_contact_sheets(const std::string& kit_dir, const std::string& png_dir);

}  // namespace kit
