// A screenshot of the running game read back: its RGB colours, the EGA
// colour of a pixel, the view window as wall-picture values, and the text
// that glyphs of the font spell in a row of character cells.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "pc/png.h"
#include "screen/text.h"
#include "view_pictures.h"

namespace game_test {

// The 16 RGBI colours that EGA shows.
inline const Rgb rgbi[16] = {{0, 0, 0},          {0, 0, 0xAA},       {0, 0xAA, 0},       {0, 0xAA, 0xAA},
                             {0xAA, 0, 0},       {0xAA, 0, 0xAA},    {0xAA, 0x55, 0},    {0xAA, 0xAA, 0xAA},
                             {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
                             {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    explicit Shot(const std::filesystem::path& png) {
        if (!pc::png_read(png.string(), w, h, rgb) || w != 320 || h != 200) ADD_FAILURE() << "no screenshot " << png;
    }
    Rgb at(int x, int y) const {
        if (rgb.size() < 320 * 200 * 3) return {1, 2, 3};
        const size_t i = size_t(y * 320 + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // The EGA colour of a pixel, -1 when it is none of them.
    int colour(int x, int y) const {
        const Rgb c = at(x, y);
        for (int i = 0; i < 16; i++)
            if (rgbi[i] == c) return i;
        return -1;
    }
    // The view window as wall-picture values (EGA shows value v as RGBI v).
    view_pictures::View view() const {
        view_pictures::View v{};
        for (int y = 0; y < 88; y++)
            for (int x = 0; x < 112; x++) v[y][x] = colour(16 + x, 15 + y);
        return v;
    }
    // The characters of `cells` glyph cells from (x, y): a cell's pixels
    // that differ from its bottom-left one (every glyph's last row is
    // empty) are the glyph's; '?' for a pattern that is no glyph.
    std::string text(int x, int y, int cells) const {
        std::string s;
        for (int n = 0; n < cells; n++) {
            const Rgb paper = at(x + 8 * n, y + 7);
            uint8_t rows[8];
            for (int r = 0; r < 8; r++) {
                rows[r] = 0;
                for (int b = 0; b < 8; b++)
                    if (!(at(x + 8 * n + b, y + r) == paper)) rows[r] |= uint8_t(0x80 >> b);
            }
            char found = '?';
            for (int c = 0x20; c < 0x7F && found == '?'; c++) {
                bool same = true;
                for (int r = 0; r < 8 && same; r++) same = glyph_font[c - 0x20][r] == rows[r];
                if (same) found = char(c);
            }
            s += found;
        }
        return s;
    }
};

}  // namespace game_test
