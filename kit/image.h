// An 8-bit picture: one value a pixel, rows top to bottom.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kit {

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;

    Image() = default;
    Image(int width, int height, uint8_t fill = 0) : w(width), h(height), px(size_t(width) * height, fill) {}

    uint8_t& at(int x, int y) { return px[size_t(y) * w + x]; }
    uint8_t at(int x, int y) const { return px[size_t(y) * w + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }

    // Copies a rectangle of `src` to (dx, dy); parts outside either picture are cut.
    void paste(const Image& src, int dx, int dy, int sx = 0, int sy = 0, int cw = -1, int ch = -1) {
        if (cw < 0) cw = src.w - sx;
        if (ch < 0) ch = src.h - sy;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x) {
                const int tx = dx + x, ty = dy + y, fx = sx + x, fy = sy + y;
                if (inside(tx, ty) && src.inside(fx, fy)) at(tx, ty) = src.at(fx, fy);
            }
    }

    Image crop(int x0, int y0, int cw, int ch) const {
        Image out(cw, ch);
        out.paste(*this, 0, 0, x0, y0, cw, ch);
        return out;
    }
};

}  // namespace kit
