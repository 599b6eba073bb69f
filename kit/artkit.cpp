/*
 * Paints picture backgrounds pixel by pixel on a Canvas and adds small solid shapes to a Scene.
 * Most canvas painters set a ramp shade over whatever is there, so a view has to be painted from
 * back to front. The vignette, light pool and shadow instead darken or lighten existing pixels, so
 * they belong after the surfaces they affect. Texture comes from noise driven by pixel or cell
 * coordinates and a caller's seed. The scene helpers select materials by index or use the one
 * already selected.
 */
#include "kit/artkit.h"

#include <algorithm>
#include <cmath>

namespace kit::art {

// Both end rows are included. The blend is measured from y0 even when y0 lies above the canvas, so
// clipping does not change the slope. With y0 equal to y1 the single row gets the top shade and no
// division by zero occurs.
void vertical_gradient(Canvas& c, Ramp r, int y0, int y1, float top, float bottom) {
    for (int y = std::max(0, y0); y <= std::min(c.h - 1, y1); ++y) {
        const float t = y1 > y0 ? float(y - y0) / (y1 - y0) : 0;
        for (int x = 0; x < c.w; ++x) c.set(x, y, r, top + (bottom - top) * t);
    }
}

void stone_wall(Canvas& c, Ramp r, uint32_t seed, int y0, int y1, int bw, int bh, float base) {
    for (int y = std::max(0, y0); y <= std::min(c.h - 1, y1); ++y)
        for (int x = 0; x < c.w; ++x) {
            const int row = (y - y0) / bh;
            const int off = (row & 1) ? bw / 2 : 0;
            // Adding 1000 whole blocks leaves lx unchanged and only shifts the column number. With
            // bw 16, x 3 on an odd row gives 16011, so col is 1000 and lx is 11.
            const int col = (x + off + 1000 * bw) / bw;
            const int lx = (x + off + 1000 * bw) % bw, ly = (y - y0) % bh;
            // The hash depends on the block, so a whole stone shares one tone; the fbm below then
            // varies it per pixel.
            float s = base + (hash01(col, row, seed) - 0.5f) * 0.22f;
            s += (fbm(x * 0.35f, y * 0.35f, 3, seed + 5) - 0.5f) * 0.22f;
            if (ly == 0 || lx == 0) s = 0.06f;                   // mortar
            else if (ly == 1 || lx == 1) s += 0.14f;             // lit upper and left edges
            else if (ly == bh - 1 || lx == bw - 1) s -= 0.12f;   // shaded lower and right edges
            c.set(x, y, r, s);
        }
}

void flagstones(Canvas& c, Ramp r, int horizon, uint32_t seed, float near, float far) {
    for (int y = std::max(0, horizon); y < c.h; ++y) {
        // The +1 keeps t above zero on the horizon row. Depth is its reciprocal, capped at 20, so
        // courses crowd together towards the horizon: t 1 gives row 2, t 0.5 gives row 4.
        const float t = float(y - horizon + 1) / float(c.h - horizon);  // 0 far .. 1 near
        const float depth = 1.0f / std::max(0.05f, t);                  // distance along the floor
        const int row = int(depth * 2.0f);
        const float rowf = depth * 2.0f - row;
        for (int x = 0; x < c.w; ++x) {
            // A slab is 30 / depth pixels wide, so 30 at the bottom edge and 15 at t 0.5. Odd rows
            // shift by half a slab.
            const float across = (x - c.w / 2.0f) * depth / 30.0f + (row & 1) * 0.5f;
            // Left of centre the value can be negative, where plain truncation would merge two
            // slabs around zero.
            const int col = int(std::floor(across));
            const float colf = across - col;
            float s = far + (near - far) * t;
            s += (hash01(col, row, seed) - 0.5f) * 0.12f;
            if (rowf < 0.08f * (1.2f - t) + 0.03f || colf < 0.04f) s *= 0.35f;
            c.set(x, y, r, s);
        }
    }
}

void planks(Canvas& c, Ramp r, int y0, int y1, int width, uint32_t seed, float base) {
    for (int y = std::max(0, y0); y <= std::min(c.h - 1, y1); ++y)
        for (int x = 0; x < c.w; ++x) {
            const int col = x / width, lx = x % width;
            float s = base + (hash01(col, 3, seed) - 0.5f) * 0.2f;
            // The noise changes much more slowly down the board than across it, and bends the
            // phase of the sine into wavy grain.
            s += std::sin((y * 0.25f + fbm(x * 0.3f, y * 0.05f, 2, seed) * 6)) * 0.06f;
            if (lx == 0) s = 0.08f;
            else if (lx == 1) s += 0.1f;
            c.set(x, y, r, s);
        }
}

void sky(Canvas& c, Ramp r, int y0, int y1, uint32_t seed, float clouds) {
    for (int y = std::max(0, y0); y <= std::min(c.h - 1, y1); ++y) {
        const float t = y1 > y0 ? float(y - y0) / (y1 - y0) : 0;
        for (int x = 0; x < c.w; ++x) {
            float s = 0.35f + 0.5f * t;
            const float cl = fbm(x * 0.05f, y * 0.12f, 4, seed);
            // Only noise above 0.55 shows as cloud, so its edges fade in from nothing. Noise 0.65
            // with clouds 0.5 adds 0.2.
            if (cl > 0.55f) s += (cl - 0.55f) * clouds * 4;
            c.set(x, y, r, s);
        }
    }
}

// Each column is filled from the ridge to the bottom of the canvas, so distant ranges must be
// painted before nearer ones.
void hills(Canvas& c, Ramp r, int base_y, float height, uint32_t seed, float shade) {
    for (int x = 0; x < c.w; ++x) {
        const float top = base_y - height * fbm(x * 0.03f, 0.5f, 3, seed);
        for (int y = std::max(0, int(top)); y < c.h; ++y) {
            const float d = y - top;
            // The ridge gets a light rim, then the slope darkens by 0.01 per pixel until it levels
            // off 20 pixels down.
            c.set(x, y, r, shade + (d < 1.5f ? 0.12f : 0) - std::min(0.2f, d * 0.01f) + (hash01(x, y, seed) - 0.5f) * 0.08f);
        }
    }
}

void grass(Canvas& c, Ramp r, int y0, int y1, uint32_t seed) {
    for (int y = std::max(0, y0); y <= std::min(c.h - 1, y1); ++y)
        for (int x = 0; x < c.w; ++x) {
            const float t = float(y - y0) / std::max(1, y1 - y0);
            float s = 0.35f + 0.3f * t + (value_noise(x * 0.9f, y * 0.2f, seed) - 0.5f) * 0.3f;
            c.set(x, y, r, s);
        }
}

void pine(Canvas& c, Ramp leaves, Ramp trunk, float x, float base_y, float height, uint32_t seed) {
    const float tw = std::max(1.0f, height * 0.06f);
    for (int y = int(base_y - height * 0.25f); y <= int(base_y); ++y)
        for (int xx = int(x - tw); xx <= int(x + tw); ++xx) c.set(xx, y, trunk, xx < x ? 0.5f : 0.25f);
    const int tiers = 4;
    for (int t = 0; t < tiers; ++t) {
        // Tiers overlap and widen downwards. At height 100 they span 0 to 42, 18 to 60, 36 to 78
        // and 54 to 96 below the tip, hiding all but the foot of the trunk painted earlier.
        const float top = base_y - height + t * height * 0.18f;
        const float bottom = top + height * 0.42f;
        const float half = height * (0.16f + 0.07f * t);
        fill_polygon(c.w, c.h, {{x, top}, {x + half, bottom}, {x - half, bottom}}, [&](int px, int py) {
            const float u = (px + 0.5f - x) / half;
            float s = 0.5f - u * 0.3f + (hash01(px, py, seed) - 0.5f) * 0.25f;
            if (py > bottom - 1.5f) s -= 0.2f;
            c.set(px, py, leaves, s);
        });
    }
}

void stars(Canvas& c, int value, int y0, int y1, uint32_t seed, int count) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) c.value(rng.below(c.w), y0 + rng.below(std::max(1, y1 - y0)), value);
}

void vignette(Canvas& c, float amount) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float u = (x + 0.5f) / c.w * 2 - 1, v = (y + 0.5f) / c.h * 2 - 1;
            // With amount 0.4 the factor is about 1 in the middle, 0.8 at the middle of an edge
            // and 0.6 in the corners.
            const float d = std::min(1.0f, (u * u + v * v) * 0.5f);
            c.darken(x, y, 1.0f - amount * d);
        }
}

void light_pool(Canvas& c, float cx, float cy, float r, float amount) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            if (d < 1) c.lighten(x, y, amount * (1 - d) * (1 - d));
        }
}

void shadow(Canvas& c, float cx, float cy, float rx, float ry, float factor) {
    fill_ellipse(c.w, c.h, cx, cy, rx, ry, [&](int x, int y, float u, float v) {
        // d is already a squared distance, so squaring it again keeps the core dark and brings the
        // factor to 1 where d reaches 1, leaving no hard rim.
        const float d = u * u + v * v;
        c.darken(x, y, factor + (1 - factor) * d * d);
    });
}

void flame(Canvas& c, Ramp fire, float x, float base, float h, float w, int phase) {
    // Lean cycles over three phases and stretch over two, so neighbouring frames differ; phase 4
    // gives no lean and stretch 0.94.
    const float lean = (phase % 3 - 1) * 0.18f;
    const float stretch = 1.0f + (phase % 2 ? 0.12f : -0.06f);
    const float hh = h * stretch;
    for (int y = int(base - hh); y <= int(base); ++y)
        for (int xx = int(x - w - 2); xx <= int(x + w + 2); ++xx) {
            const float t = (base - (y + 0.5f)) / hh;  // 0 at the base, 1 at the tip
            if (t < 0 || t > 1) continue;
            const float centre = x + lean * t * t * h + std::sin(t * 6 + phase) * 0.4f * t;
            // The root widens from 0.55 to full width at t 0.25, where both branches meet at 1.0,
            // and the square root closes the tip.
            const float half = w * std::sqrt(std::max(0.0f, 1 - t)) * (t < 0.25f ? 0.55f + t * 1.8f : 1.0f);
            const float d = std::abs(xx + 0.5f - centre) / std::max(0.3f, half);
            if (d > 1) continue;
            c.set(xx, y, fire, std::clamp(1.05f - d * 0.55f - t * 0.5f, 0.0f, 1.0f));
        }
}

void wall_torch(Canvas& c, Ramp wood, Ramp fire, float x, float y, int phase) {
    // The glow goes first so that it lightens the wall but not the torch and flame painted over
    // it.
    light_pool(c, x, y - 4, 30, 0.28f + 0.04f * (phase % 3));
    for (int yy = int(y); yy < int(y + 12); ++yy)
        for (int xx = int(x - 1); xx <= int(x + 1); ++xx) c.set(xx, yy, wood, xx < x ? 0.65f : 0.35f);
    for (int xx = int(x - 3); xx <= int(x + 3); ++xx) c.set(xx, int(y + 8), wood, 0.2f);
    for (int xx = int(x - 2); xx <= int(x + 2); ++xx) c.set(xx, int(y), wood, 0.3f);
    flame(c, fire, x + 0.5f, y, 9, 2.6f, phase);
}

// Closed eyes draw only the lids. A negative pupil_mat leaves the pupils out.
void eyes(Scene& s, const Eyes& e, int eye_mat, int pupil_mat, int lid_mat, bool closed) {
    if (closed) {
        s.use(lid_mat);
        s.ellipsoid(e.left + V3{0, 0, 0.4f}, {e.r * 1.25f, e.r * 0.8f, e.r * 0.9f});
        s.ellipsoid(e.right + V3{0, 0, 0.4f}, {e.r * 1.25f, e.r * 0.8f, e.r * 0.9f});
        return;
    }
    s.use(eye_mat);
    s.sphere(e.left, e.r);
    s.sphere(e.right, e.r);
    if (pupil_mat >= 0) {
        s.use(pupil_mat);
        // The pupil reaches 1.25 r forward, so it stands out of the eyeball instead of being
        // buried in it.
        s.sphere(e.left + V3{0.2f, 0.1f, e.r * 0.7f}, e.r * 0.55f);
        s.sphere(e.right + V3{-0.2f, 0.1f, e.r * 0.7f}, e.r * 0.55f);
    }
}

void cone(Scene& s, V3 base, float r, V3 apex, float tip_r) { s.capsule(base, apex, r, tip_r); }

void horn(Scene& s, const std::vector<V3>& path, float r0) {
    std::vector<float> radii;
    // Gives one radius per path point. With r0 3 and four points they are 3.3, 2.55, 1.8 and 1.05.
    for (size_t i = 0; i < path.size(); ++i) radii.push_back(r0 * (1.0f - float(i) / path.size()) + 0.3f);
    s.tube(path, radii, 30);
}

// The hilt and tip must differ in x or y, since a blade along z has no sideways direction from the
// cross product. The edges run parallel for 85% of the length, then close to the tip.
void blade(Scene& s, V3 hilt, V3 tip, float width) {
    const V3 d = normalize(tip - hilt);
    const V3 side = normalize(cross(d, {0, 0, 1})) * (width * 0.5f);
    const V3 near_tip = lerp(hilt, tip, 0.85f);
    s.plate({hilt + side, near_tip + side, tip, near_tip - side, hilt - side});
    s.capsule(hilt + V3{0, 0, 0.6f}, near_tip + V3{0, 0, 0.6f}, 0.45f, 0.35f);  // the ridge
}

void strap(Scene& s, V3 a, V3 b, float width) {
    const V3 d = normalize(b - a);
    const V3 side = normalize(cross(d, {0, 0, 1})) * (width * 0.5f);
    s.plate({a + side, b + side, b - side, a - side});
}

void hand(Scene& s, V3 c, float r) { s.ellipsoid(c, {r, r * 0.9f, r * 0.8f}); }

std::vector<Dac> metal_ramp(int n, uint32_t dark, uint32_t light) { return kit::ramp(n, {0x0a0a0e, dark, light, 0xffffff}); }

int ink(Colours& c) { return c.one(0x0b0810); }

Image finish(Canvas& c) { return c.quantize(); }

}  // namespace kit::art
