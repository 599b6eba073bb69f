// Painting in shades: every pixel holds a colour ramp and a shade 0-1, and
// the picture's values are chosen only at the end, with ordered dithering
// between the ramp's steps.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "kit/image.h"
#include "kit/palette.h"

namespace kit {

// Consecutive picture values from dark to light.
struct Ramp {
    int first = 0;
    int count = 1;
    int at(float shade) const {
        return first + std::clamp(int(std::lround(shade * (count - 1))), 0, count - 1);
    }
};

// The colours of one picture, taken from a block of picture values.
class Colours {
public:
    Colours(int first_value, int limit) : first_(first_value), limit_(limit) {}
    Ramp ramp(int n, std::initializer_list<uint32_t> stops) { return add(kit::ramp(n, stops)); }
    Ramp add(const std::vector<Dac>& cs);
    int one(uint32_t hex) { return add(std::vector<Dac>{dac_from_hex(hex)}).first; }
    int first() const { return first_; }
    int used() const { return int(entries_.size()); }
    const std::vector<Dac>& entries() const { return entries_; }
    // Puts entry k at set.dac[at + k] and fills those maps.
    void into(PaletteSet& set, int at) const;

private:
    int first_, limit_;
    std::vector<Dac> entries_;
};

// Bayer 4 x 4 threshold, 0..1.
inline float bayer4(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5f) / 16.0f;
}

struct Cell {
    uint8_t first = 0;
    uint8_t count = 0;  // 0: `first` is the value itself
    float shade = 0;
};

struct V2 {
    float x = 0, y = 0;
};

class Canvas {
public:
    Canvas(int width, int height) : w(width), h(height), cells(size_t(width) * height) {}

    int w, h;
    std::vector<Cell> cells;
    float dither = 1.0f;  // 1: a full step of ordered dither
    int dither_dx = 0, dither_dy = 0;  // where the pattern starts, for pieces placed elsewhere

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Cell& cell(int x, int y) { return cells[size_t(y) * w + x]; }
    const Cell& cell(int x, int y) const { return cells[size_t(y) * w + x]; }

    void set(int x, int y, Ramp r, float shade) {
        if (inside(x, y)) cell(x, y) = {uint8_t(r.first), uint8_t(r.count), shade};
    }
    void value(int x, int y, int v) {
        if (inside(x, y)) cell(x, y) = {uint8_t(v), 0, 0};
    }
    // Multiplies the shade (for shadows); direct values are left alone.
    void darken(int x, int y, float factor) {
        if (inside(x, y) && cell(x, y).count) cell(x, y).shade *= factor;
    }
    void lighten(int x, int y, float amount) {
        if (inside(x, y) && cell(x, y).count) cell(x, y).shade = std::min(1.0f, cell(x, y).shade + amount);
    }
    void fill(Ramp r, float shade) {
        for (auto& c : cells) c = {uint8_t(r.first), uint8_t(r.count), shade};
    }

    Image quantize() const;
};

// Calls f(x, y) for every pixel whose centre lies inside the polygon.
template <class F>
void fill_polygon(int w, int h, const std::vector<V2>& pts, F f) {
    if (pts.size() < 3) return;
    float ymin = 1e9f, ymax = -1e9f;
    for (auto& p : pts) ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    const int y0 = std::max(0, int(std::floor(ymin))), y1 = std::min(h - 1, int(std::ceil(ymax)));
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        const float cy = y + 0.5f;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const V2 a = pts[i], b = pts[(i + 1) % pts.size()];
            if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy)) xs.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            const int xa = std::max(0, int(std::ceil(xs[i] - 0.5f))), xb = std::min(w - 1, int(std::floor(xs[i + 1] - 0.5f)));
            for (int x = xa; x <= xb; ++x) f(x, y);
        }
    }
}

// Calls f(x, y, u, v) inside the ellipse, u and v running -1..1 across it.
template <class F>
void fill_ellipse(int w, int h, float cx, float cy, float rx, float ry, F f) {
    const int x0 = std::max(0, int(std::floor(cx - rx))), x1 = std::min(w - 1, int(std::ceil(cx + rx)));
    const int y0 = std::max(0, int(std::floor(cy - ry))), y1 = std::min(h - 1, int(std::ceil(cy + ry)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float u = (x + 0.5f - cx) / rx, v = (y + 0.5f - cy) / ry;
            if (u * u + v * v <= 1.0f) f(x, y, u, v);
        }
}

// Calls f(x, y, t, d) for pixels within r of the polyline; t runs 0..1 along
// it and d is the distance from the line divided by r.
template <class F>
void stroke(int w, int h, const std::vector<V2>& pts, float r, F f) {
    if (pts.empty()) return;
    float total = 0;
    std::vector<float> at{0};
    for (size_t i = 1; i < pts.size(); ++i) {
        total += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
        at.push_back(total);
    }
    float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
    for (auto& p : pts) xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x), ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    const int x0 = std::max(0, int(xmin - r - 1)), x1 = std::min(w - 1, int(xmax + r + 1));
    const int y0 = std::max(0, int(ymin - r - 1)), y1 = std::min(h - 1, int(ymax + r + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            float best = 1e9f, best_t = 0;
            for (size_t i = 0; i + 1 < pts.size() || (pts.size() == 1 && i == 0); ++i) {
                const V2 a = pts[i], b = pts.size() == 1 ? pts[0] : pts[i + 1];
                const float vx = b.x - a.x, vy = b.y - a.y, l2 = vx * vx + vy * vy;
                float s = l2 > 0 ? ((px - a.x) * vx + (py - a.y) * vy) / l2 : 0;
                s = std::clamp(s, 0.0f, 1.0f);
                const float d = std::hypot(px - (a.x + s * vx), py - (a.y + s * vy));
                if (d < best) best = d, best_t = total > 0 ? (at[i] + s * std::sqrt(l2)) / total : 0;
                if (pts.size() == 1) break;
            }
            if (best <= r) f(x, y, best_t, best / r);
        }
}

// A point on a Catmull-Rom curve through the points, t 0..1.
V2 curve_point(const std::vector<V2>& pts, float t);
std::vector<V2> curve(const std::vector<V2>& pts, int samples);

}  // namespace kit
