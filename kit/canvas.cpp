/*
 * Turns shaded cells into final picture values and keeps the colour block those values index.
 * Ramps are reserved first, painting stores a ramp and a shade in each cell, and quantize makes
 * the choice of step last. The curve functions only supply points for shapes.
 */
#include "kit/canvas.h"

#include <stdexcept>

namespace kit {

Ramp Colours::add(const std::vector<Dac>& cs) {
    if (used() + int(cs.size()) > limit_) throw std::logic_error("too many colours for the block");
    // The ramp is built before the insert because used() supplies its start: with first_ 16 and 5
    // entries held, 4 more colours get values 21 to 24.
    Ramp r{first_ + used(), int(cs.size())};
    entries_.insert(entries_.end(), cs.begin(), cs.end());
    return r;
}

void Colours::into(PaletteSet& set, int at) const {
    for (int k = 0; k < used(); ++k) set.dac[at + k] = entries_[k];
    fill_maps(set, at, used());
}

Image Canvas::quantize() const {
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Cell& c = cell(x, y);
            if (c.count == 0) {
                out.at(x, y) = c.first;
                continue;
            }
            // Shade 0.6 on 5 steps gives 2.4; dither 1 shifts it by under half a step, so
            // neighbouring pixels mix steps 2 and 3.
            const float level = std::clamp(c.shade, 0.0f, 1.0f) * (c.count - 1) + (bayer4(x + dither_dx, y + dither_dy) - 0.5f) * dither;
            out.at(x, y) = uint8_t(c.first + std::clamp(int(std::lround(level)), 0, c.count - 1));
        }
    return out;
}

V2 curve_point(const std::vector<V2>& p, float t) {
    if (p.empty()) return {};
    if (p.size() == 1) return p[0];
    const int n = int(p.size()) - 1;
    const float s = std::clamp(t, 0.0f, 1.0f) * n;
    // At t = 1 this cap keeps the last segment with u = 1, landing exactly on the final point.
    const int i = std::min(int(s), n - 1);
    const float u = s - i;
    auto at = [&](int k) { return p[std::clamp(k, 0, n)]; };
    const V2 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    auto cr = [u](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (-a + c) * u + (2 * a - 5 * b + 4 * c - d) * u * u + (-a + 3 * b - 3 * c + d) * u * u * u);
    };
    return {cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y)};
}

std::vector<V2> curve(const std::vector<V2>& pts, int samples) {
    std::vector<V2> out;
    for (int i = 0; i <= samples; ++i) out.push_back(curve_point(pts, float(i) / samples));
    return out;
}

}  // namespace kit
