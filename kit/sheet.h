// Contact sheets: a written kit laid out picture by picture, in the colours
// each adapter shows.
#pragma once

#include <string>
#include <vector>

#include "kit/image.h"
#include "kit/palette.h"

namespace kit {

// An RGB board the sections are drawn on, growing downwards.
class Board {
public:
    explicit Board(int width) : w_(width) {}
    int width() const { return w_; }
    int height() const { return h_; }
    // Makes room below what is drawn and returns the top row of the room.
    int grow(int rows);
    void fill(int x, int y, int cw, int ch, Rgb c);
    void label(int x, int y, const std::string& text, Rgb c = {230, 230, 230});
    // The picture's values through the set as `a` shows them, value | offset.
    void picture(const Image& img, int x, int y, int scale, const PaletteSet& set, Adapter a, int offset = 0,
                 int transparent = -1);
    bool save(const std::string& path) const;

private:
    int w_, h_ = 0;
    std::vector<uint8_t> rgb_;
};

// Copies `count` colours from `from` (at src) into `into` (at dst): DAC
// values, the EGA/Tandy map and the CGA map, as the programs merge them.
void merge_colours(PaletteSet& into, const PaletteSet& from, int src, int dst, int count);

// Reading a written kit back.
PaletteSet read_palette(const std::string& path);
std::vector<uint8_t> read_packed(const std::string& path);
// The frames of an animated picture that its deltas reach from frame 0.
std::vector<Image> animation_frames(const std::vector<uint8_t>& deltas);
void apply_delta(Image& frame, const uint8_t* data, size_t size);

}  // namespace kit
