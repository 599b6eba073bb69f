// The kit's lettering: a small 8 x 8 face for captions and the contact
// sheets, and stroke letters for the large titles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/canvas.h"
#include "kit/image.h"

namespace kit {

// Row r of the glyph for character c (0x20-0x7F), bit 7 the leftmost pixel.
uint8_t glyph_row(char c, int r);

// Draws text in the 8 x 8 face; set bits take `value`, clear bits are left.
void draw_text(Image& img, int x, int y, const std::string& text, uint8_t value);

// The strokes of the text in pixels: capitals, digits and a few signs, cap
// height `size`, starting at (x, y) top left. `advance` receives the width.
std::vector<std::vector<V2>> text_strokes(const std::string& text, float x, float y, float size,
                                          float* advance = nullptr, float spacing = 0.35f);
float text_width(const std::string& text, float size, float spacing = 0.35f);

}  // namespace kit
