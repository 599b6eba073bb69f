// The kit's files: where they go, how each picture is laid out before it is
// packed, and the readers that the contact sheets use to look at them again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/image.h"
#include "kit/palette.h"

namespace kit {

constexpr int kFullHead = 778;            // skipped by the programs
constexpr int kFullScreenSize = 64778;    // head and 320 x 200 pixels
constexpr int kExtraSize = 26378;         // head and 320 x 80 pixels
constexpr int kViewW = 112, kViewH = 88;  // the view window and its pictures
constexpr int kStillSize = kViewW * kViewH;
constexpr int kPackedLimit = 27000;       // room for packed input before the next buffer
constexpr int kDeltaLimit = 32000;        // frame deltas lie below the frame

// Head and pixels of a full-screen picture (or the sheet, 80 rows). The head
// holds the width, the height and the picture's DAC colours.
std::vector<uint8_t> full_picture(const Image& img, const PaletteSet& set);

// Writes the kit into a folder; names use '/' for the programs' '\'.
class Output {
public:
    explicit Output(std::string dir);
    // Packs `decoded` and writes it; refuses input the loaders have no room for.
    void packed(const std::string& name, const std::vector<uint8_t>& decoded);
    void palette(const std::string& name, const PaletteSet& set) { packed(name, set.bytes()); }
    void raw(const std::string& name, const std::vector<uint8_t>& bytes);
    void text(const std::string& name, const std::string& s);
    const std::string& dir() const { return dir_; }
    const std::vector<std::string>& names() const { return names_; }

private:
    std::string path(const std::string& name);
    std::string dir_;
    std::vector<std::string> names_;
};

std::vector<uint8_t> read_file(const std::string& path);
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes);

// The readers, as the programs decode.
std::vector<uint8_t> lzss_decode(const std::vector<uint8_t>& packed, size_t limit = SIZE_MAX);
// The run records after the first "BODY" and its length; empty without one.
std::vector<uint8_t> body_pixels(const std::vector<uint8_t>& picture);

}  // namespace kit
