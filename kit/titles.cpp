/*
 * Paints the title pictures: the logo, the title screen, the editor's menu with its lit plaques,
 * and the list picker's background. The first three work alike: colour ramps are reserved from a
 * block of the palette, shades are painted on a canvas from back to front, and a scene of solid
 * shapes is rendered on top. Quantizing then turns the canvas into palette indices, and flat
 * captions are written into those. The list picker's background skips all this and sets indices
 * directly. At the end the editor's first sixteen colours are made equal to the list picker's, so
 * the pictures have to be built before that step.
 */
#include "kit/titles.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "kit/canvas.h"
#include "kit/font.h"
#include "kit/noise.h"
#include "kit/scene.h"

namespace kit {

namespace {

constexpr int SW = 320, SH = 200;

// Letters as round gilded rods standing out of the picture.
void raised_text(Scene& s, const std::string& text, float cx, float top, float size, float radius, float z,
                 float spacing = 0.35f) {
    // The width has to be measured with the same size and spacing as the strokes below, or the
    // text sits off centre.
    const float w = text_width(text, size, spacing);
    for (const auto& stroke : text_strokes(text, cx - w / 2, top, size, nullptr, spacing)) {
        // A stroke of one point, such as a dot, has no segment for a capsule, so a sphere stands
        // for it.
        if (stroke.size() == 1) s.sphere({stroke[0].x, stroke[0].y, z}, radius);
        // Neighbouring capsules share an end point and a radius, which gives round joints without
        // gaps.
        for (size_t i = 1; i < stroke.size(); ++i)
            s.capsule({stroke[i - 1].x, stroke[i - 1].y, z}, {stroke[i].x, stroke[i].y, z}, radius, radius);
    }
}

// The shadow raised letters throw on what is behind them.
void text_shadow(Canvas& c, const std::string& text, float cx, float top, float size, float radius, float dx,
                 float dy, float factor, float spacing = 0.35f) {
    const float w = text_width(text, size, spacing);
    // One mark for each pixel. Strokes of a letter overlap where they meet, and without the marks
    // those places would be darkened twice.
    std::vector<uint8_t> done(size_t(c.w) * c.h, 0);
    for (auto stroke : text_strokes(text, cx - w / 2 + dx, top + dy, size, nullptr, spacing)) {
        // Doubling a lone point gives the stroke a segment to draw.
        if (stroke.size() == 1) stroke.push_back(stroke[0]);
        // The kit:: is needed because the loop variable hides the function of the same name. The
        // shadow is 1.3 times as wide as the letter: a radius of 5.2 becomes 6.76.
        kit::stroke(c.w, c.h, stroke, radius * 1.3f, [&](int x, int y, float, float) {
            if (!done[size_t(y) * c.w + x]++) c.darken(x, y, factor);
        });
    }
}

// Writes a palette index straight into the finished image, so it runs after quantize; on the
// canvas the caption would need a ramp and a shade instead.
void flat_text(Image& img, const std::string& text, float cx, float top, float size, float width, uint8_t value,
               float spacing = 0.35f) {
    const float w = text_width(text, size, spacing);
    for (auto stroke : text_strokes(text, cx - w / 2, top, size, nullptr, spacing)) {
        if (stroke.size() == 1) stroke.push_back(stroke[0]);
        kit::stroke(img.w, img.h, stroke, width, [&](int x, int y, float, float) { img.at(x, y) = value; });
    }
}

// Stars fall in the rows above y1. One random number sets both brightness and shape: 0.95 gives a
// shade of about 0.98 and, being over 0.9, four dim arms; 0.5 gives a single pixel of 0.775.
void starfield(Canvas& c, Ramp r, uint32_t seed, int count, int y1) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const int x = rng.below(c.w), y = rng.below(y1);
        const float b = rng.uniform();
        c.set(x, y, r, 0.55f + 0.45f * b);
        if (b > 0.9f) {
            c.set(x + 1, y, r, 0.4f);
            c.set(x - 1, y, r, 0.4f);
            c.set(x, y + 1, r, 0.4f);
            c.set(x, y - 1, r, 0.4f);
        }
    }
}

// Starts from the base colours and lets each block write its own at the index where it begins.
// Blocks must not overlap, or the later one replaces the earlier one's colours.
PaletteSet palette_of(const std::vector<const Colours*>& blocks) {
    PaletteSet set = base_set();
    for (const Colours* c : blocks) c->into(set, c->first());
    return set;
}

// ---- The logo: the name on a gilded seal under the stars.
FullPicture logo() {
    // The two blocks take separate stretches of the palette. The ramps of a use 46 of its 48
    // colours, those of b 18 of its 30; a longer ramp has to fit in what is left.
    Colours a(80, 48), b(34, 30);
    const Ramp night = a.ramp(16, {0x010208, 0x060a1c, 0x141e40, 0x2c3c6c});
    const Ramp gold = a.ramp(14, {0x140a02, 0x4a300a, 0x9a7624, 0xe0c060, 0xfff8d8});
    const Ramp steel = a.ramp(10, {0x0a0c12, 0x3c4250, 0x8c94a4, 0xf0f4ff});
    const Ramp star = a.ramp(6, {0x404860, 0xa0b0d0, 0xffffff});
    const Ramp velvet = b.ramp(12, {0x050208, 0x1a0820, 0x3a1240, 0x62265c});
    const Ramp ember = b.ramp(6, {0x300400, 0xa02008, 0xff7020, 0xffe0a0});
    Canvas c(SW, SH);
    for (int y = 0; y < SH; ++y)
        for (int x = 0; x < SW; ++x) {
            // The sky darkens with an elliptical distance from the seal's centre: 0.75 there, and
            // about 0.13 at the left edge of row 92, where d is 0.89, before the noise.
            const float d = std::hypot((x - 160) / 180.0f, (y - 92) / 130.0f);
            c.set(x, y, night, 0.75f - d * 0.7f + (fbm(x * 0.01f, y * 0.02f, 3, 5) - 0.5f) * 0.15f);
        }
    // Painted before the disc, which then covers the stars that fall behind it.
    starfield(c, star, 11, 140, SH);
    const float cx = 160, cy = 92;
    fill_ellipse(SW, SH, cx, cy, 76, 76, [&](int x, int y, float u, float v) {
        c.set(x, y, velvet, 0.55f - 0.35f * std::hypot(u + 0.3f, v + 0.3f) + (fbm(x * 0.05f, y * 0.05f, 3, 9) - 0.5f) * 0.1f);
    });
    Scene s(SW, SH);
    s.ink = 0;
    s.edge_depth = 4;
    const int m_gold = s.material({gold, 0.12f, 0.8f, 0.9f, 18, -1, Pattern::hammered, 0.04f, 1});
    const int m_steel = s.material({steel, 0.1f, 0.75f, 1.0f, 30});
    const int m_ember = s.material({ember, 0.3f, 0.7f, 0.8f, 20});
    // The seal's ring, a sword behind the name, a gem at the hilt.
    s.use(m_gold);
    // The spheres sit about 3 pixels apart with a radius of 5.5, so they merge into a solid ring.
    // Its inner side, at 72.5, hides the edge of the disc of radius 76.
    for (int i = 0; i < 160; ++i) {
        const float t = i / 160.0f * 6.2832f;
        s.sphere({cx + 78 * std::cos(t), cy + 78 * std::sin(t), 0}, 5.5f);
    }
    // Only 24 spheres here, about 20 pixels apart, so they stay separate studs. They reach a depth
    // of 7 against the ring's 5.5 and so stand out from it.
    for (int i = 0; i < 24; ++i) {
        const float t = i / 24.0f * 6.2832f;
        s.sphere({cx + 78 * std::cos(t), cy + 78 * std::sin(t), 4}, 3.0f);
    }
    s.use(m_steel);
    // The third numbers order the parts in depth: blade 4, guard and grip 8, gem 9, letters 20, so
    // the name lies across the sword.
    s.plate({{cx - 5, cy - 40, 4}, {cx + 5, cy - 40, 4}, {cx + 4, cy + 48, 4}, {cx, cy + 62, 4}, {cx - 4, cy + 48, 4}});
    s.use(m_gold);
    s.capsule({cx - 20, cy - 42, 8}, {cx + 20, cy - 42, 8}, 3.2f, 3.2f);
    s.capsule({cx, cy - 44, 8}, {cx, cy - 62, 8}, 2.6f, 2.2f);
    s.use(m_ember);
    s.sphere({cx, cy - 66, 9}, 4.5f);
    s.use(m_gold);
    raised_text(s, "TORV", cx, cy - 26, 52, 5.2f, 20, 0.3f);
    s.render(c);
    text_shadow(c, "TORV", cx, cy - 26, 52, 5.2f, 4, 5, 0.45f, 0.3f);
    // Render again over the shadow so the letters stay bright.
    s.render(c);
    FullPicture f;
    f.image = c.quantize();
    // The index is the third from the bright end of the gold ramp, step 11 of 0 to 13.
    flat_text(f.image, "AN ADVENTURE KIT", 160, 183, 7, 0.6f, uint8_t(gold.first + gold.count - 3));
    f.palette = palette_of({&a, &b});
    return f;
}

// ---- The title screen: a castle on its hill under a rising moon.
FullPicture title() {
    // One block from index 16 up, which leaves the first sixteen to the base colours. The ramps
    // below take 84 of the 240.
    Colours a(16, 240);
    const Ramp sky = a.ramp(20, {0x0a0618, 0x281440, 0x6a2c58, 0xc05a50, 0xf0a860});
    const Ramp moon = a.ramp(8, {0x8a7a60, 0xe8dcb8, 0xfffcf0});
    const Ramp hill = a.ramp(12, {0x020304, 0x0c1014, 0x1c2426, 0x34403a});
    const Ramp castle = a.ramp(12, {0x040406, 0x181820, 0x3a3844, 0x6a6470});
    const Ramp window_light = a.ramp(4, {0x805010, 0xffc040, 0xfff0a0});
    const Ramp gold = a.ramp(14, {0x140a02, 0x4a300a, 0x9a7624, 0xe0c060, 0xfff8d8});
    const Ramp star = a.ramp(6, {0x403a60, 0xa0a0d0, 0xffffff});
    const Ramp road = a.ramp(8, {0x0e0a08, 0x2e241c, 0x5a4836});
    Canvas c(SW, SH);
    // The shade climbs from 0 at the top to 1 at row 150, passing about 0.41 at row 75. Rows
    // further down are covered by the hills.
    for (int y = 0; y < SH; ++y)
        for (int x = 0; x < SW; ++x) c.set(x, y, sky, std::pow(y / 150.0f, 1.3f) + (fbm(x * 0.02f, y * 0.06f, 3, 2) - 0.5f) * 0.08f);
    // The stars come before the moon, so its disc hides those behind it.
    starfield(c, star, 21, 90, 80);
    // The moon with its glow.
    for (int y = 0; y < SH; ++y)
        for (int x = 0; x < SW; ++x) {
            // Within 34 pixels lies the disc, with a darker rim beyond 31. From there to 70 the
            // glow fades evenly: 0.07 at a distance of 52.
            const float d = std::hypot(x - 232.0f, y - 92.0f);
            if (d < 34) {
                const float n = fbm(x * 0.08f, y * 0.08f, 3, 7);
                c.set(x, y, moon, 0.75f + (n - 0.5f) * 0.6f - (d > 31 ? 0.2f : 0.0f));
            } else if (d < 70) {
                c.lighten(x, y, 0.14f * (1 - (d - 34) / 36));
            }
        }
    // Mountains far off, then the castle hill and the dark woods.
    for (int x = 0; x < SW; ++x) {
        const float far = 128 - 28 * fbm(x * 0.012f, 1.5f, 4, 12);
        // A bell curve centred on x 230 lifts the near ridge by up to 34 rows to carry the castle;
        // at x 300 it still lifts about 12.
        const float near = 150 - 34 * std::exp(-std::pow((x - 230) / 70.0f, 2)) - 8 * fbm(x * 0.03f, 0.2f, 3, 13);
        for (int y = int(far); y < SH; ++y) c.set(x, y, hill, 0.45f - (y - far) * 0.004f);
        // Painted over the far ridge in the same column, so the nearer hill wins wherever both
        // reach.
        for (int y = int(near); y < SH; ++y) c.set(x, y, hill, 0.22f + (fbm(x * 0.1f, y * 0.1f, 3, 3) - 0.5f) * 0.12f);
    }
    // The road winding up the hill.
    for (int y = 122; y < SH; ++y) {
        // t runs from 0 at the castle to nearly 1 at the bottom edge. The half width grows with
        // its square, which makes the road seem to come closer: at row 161, t is 0.5, the middle
        // is near x 196 and the half width is 6.
        const float t = (y - 122) / 78.0f;
        const float x = 232 - 120 * t + 40 * std::sin(t * 5);
        const float w = 1.5f + 18 * t * t;
        for (int xx = int(x - w); xx <= int(x + w); ++xx) c.set(xx, y, road, 0.5f + (xx - x) / w * -0.2f);
    }
    // The castle: towers with pointed roofs and lit windows.
    auto tower = [&](float x, float top, float w, float base) {
        // w is half the tower's width, and base is the first row below it.
        for (int y = int(top); y < int(base); ++y)
            for (int xx = int(x - w); xx <= int(x + w); ++xx) c.set(xx, y, castle, 0.32f - (xx - x) / w * 0.12f);
        // k takes just -1 and 1, giving two small blocks on top, one to each side of the middle.
        for (int k = -1; k <= 1; k += 2)
            for (int y = int(top - 3); y < int(top); ++y)
                for (int xx = int(x + k * w * 0.6f - 1.5f); xx <= int(x + k * w * 0.6f + 1.5f); ++xx) c.set(xx, y, castle, 0.3f);
        // The roof overhangs the wall by 2 and rises 2.6 times w: the tower with top 74 and w 10
        // has its tip at row 48.
        fill_polygon(SW, SH, {{x - w - 2, top}, {x, top - w * 2.6f}, {x + w + 2, top}}, [&](int px, int py) {
            c.set(px, py, castle, 0.18f + (px < x ? 0.15f : 0.0f));
        });
        // Windows start 6 rows below the top and must begin more than 8 above the base. The tower
        // from 96 to 122 gets them at 102 and 113; the short ones from 100 to 112 get none.
        for (float wy = top + 6; wy < base - 8; wy += 11) {
            c.set(int(x), int(wy), window_light, 0.8f);
            c.set(int(x), int(wy) + 1, window_light, 0.6f);
        }
    };
    // The wall comes first so that the towers stand over it. Its top two rows change shade every 5
    // pixels to suggest battlements: x 200 to 204 is lighter, 205 to 209 is not.
    for (int y = 108; y < 122; ++y)
        for (int x = 196; x <= 268; ++x) c.set(x, y, castle, 0.25f + ((x / 5 + (y < 110)) % 2 && y < 110 ? 0.1f : 0));
    tower(200, 96, 7, 122);
    tower(262, 92, 8, 122);
    tower(232, 74, 10, 120);
    tower(216, 100, 5, 112);
    tower(249, 100, 5, 112);
    // A band of mist along the valley.
    for (int y = 140; y < 168; ++y)
        for (int x = 0; x < SW; ++x) {
            // Noise below 0.45 adds nothing, which breaks the band into wisps. It is strongest at
            // row 154 and fades to nothing 14 rows either way. It must follow the castle and hill
            // it veils and precede the pines, which stay dark.
            const float m = fbm(x * 0.015f, y * 0.08f, 3, 17) - 0.45f;
            if (m > 0) c.lighten(x, y, m * 0.5f * (1 - std::abs(y - 154) / 14.0f));
        }
    // Dark pines in front, their edges caught by the moon.
    Rng rng(5);
    for (int i = 0; i < 30; ++i) {
        const float x = rng.range(-10, 330), base = rng.range(174, 210), h = rng.range(24, 64);
        for (int tier = 0; tier < 4; ++tier) {
            // Each tier starts 0.2 of the height below the last but is 0.38 tall, so tiers overlap
            // and leave no gaps. With a height of 50 the tops are 10 rows apart, and the last tier
            // ends one row above the base.
            const float top = base - h + tier * h * 0.2f, bottom = top + h * 0.38f, half = h * (0.12f + 0.05f * tier);
            fill_polygon(SW, SH, {{x, top}, {x + half, bottom}, {x - half, bottom}}, [&](int px, int py) {
                const float u = (px + 0.5f - x) / half;
                float sh = 0.05f + (hash01(px, py, 3) < 0.12f ? 0.1f : 0.0f);
                // The last row of a tier stays dark, which keeps it apart from the one below.
                if (u > 0.55f && py < bottom - 1) sh += 0.22f;  // moonlit edge
                c.set(px, py, hill, sh);
            });
        }
    }
    Scene s(SW, SH);
    s.ink = 0;
    s.edge_depth = 4;
    const int m_gold = s.material({gold, 0.12f, 0.8f, 0.9f, 18, -1, Pattern::hammered, 0.04f, 1});
    s.use(m_gold);
    raised_text(s, "TORV", 112, 14, 48, 4.6f, 20, 0.3f);
    // The shadow goes on the canvas before the scene is rendered, so the letters cover the part
    // that lies under them.
    text_shadow(c, "TORV", 112, 14, 48, 4.6f, 4, 5, 0.4f, 0.3f);
    s.render(c);
    FullPicture f;
    f.image = c.quantize();
    flat_text(f.image, "TALES FOR THE BRAVE", 112, 72, 7, 0.65f, uint8_t(gold.first + gold.count - 3));
    f.palette = palette_of({&a});
    return f;
}

// ---- The editor's menu: five gilded plaques on a post, a desk below.
struct EditorArt {
    // The ramps below are all taken from this block by editor(), which later writes the same block
    // into the palette; a ramp from another block would be lost there.
    Colours a{16, 240};
    Ramp wall, wood, gold, plate, plate_lit, parchment, flame, inkr, glow;
};

void editor_scene(const EditorArt& e, Canvas& c, bool lit_all) {
    // The wall.
    for (int y = 0; y < SH; ++y)
        for (int x = 0; x < SW; ++x) {
            // Bricks are 24 by 14, and odd rows shift by half a brick. The pixel at 30, 20 is in
            // row 1, so it counts as x 42: brick 1, 18 pixels in.
            const int row = y / 14, off = (row & 1) ? 12 : 0, col = (x + off) / 24;
            const int lx = (x + off) % 24, ly = y % 14;
            // The hash takes the brick's column and row, so a whole brick shares one tone, while
            // the noise varies from pixel to pixel.
            float s = 0.3f + (hash01(col, row, 4) - 0.5f) * 0.12f + (fbm(x * 0.1f, y * 0.1f, 3, 8) - 0.5f) * 0.15f;
            if (lx == 0 || ly == 0) s = 0.06f;
            else if (ly == 1 || lx == 1) s += 0.08f;
            // The wall is brightest behind the plaques at x 140 and falls to about 0.72 of that at
            // x 290.
            s *= 0.55f + 0.45f * std::exp(-std::pow((x - 140) / 150.0f, 2));
            c.set(x, y, e.wall, s);
        }
    // Torch light pools at the sides.
    for (float tx : {30.0f, 290.0f})
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < SW; ++x) {
                // The pool reaches 70 pixels sideways and about 58 up and down. The fall is
                // squared, so halfway out a quarter of the light is left.
                const float d = std::hypot(x - tx, (y - 40) * 1.2f) / 70;
                if (d < 1) c.lighten(x, y, 0.25f * (1 - d) * (1 - d));
            }
    // The desk.
    for (int y = 128; y < SH; ++y)
        for (int x = 0; x < SW; ++x) {
            // The noise shifts the phase of the sine, which bends straight stripes into wood
            // grain.
            float s = 0.42f + std::sin(x * 0.08f + fbm(x * 0.01f, y * 0.2f, 3, 3) * 8) * 0.08f - (y - 128) * 0.002f;
            if (y < 131) s = y == 128 ? 0.75f : 0.55f;
            c.set(x, y, e.wood, s);
        }
    // A map on the desk.
    fill_polygon(SW, SH, {{92, 140}, {232, 136}, {240, 194}, {84, 198}}, [&](int x, int y) {
        float s = 0.75f + (fbm(x * 0.05f, y * 0.05f, 3, 6) - 0.5f) * 0.3f;
        // Grid lines come every 12 columns and 10 rows, the first at x 104 and row 148. The limits
        // keep them off the paper's margin and slanting edges.
        if (((x - 92) % 12 == 0 || (y - 138) % 10 == 0) && x > 100 && x < 226 && y > 146 && y < 188) s -= 0.25f;
        c.set(x, y, e.parchment, s);
    });
    for (int i = -3; i <= 3; ++i) {
        c.set(180 + i, 165 + i, e.inkr, 0.6f);
        c.set(180 + i, 165 - i, e.inkr, 0.6f);
    }
    // The candle on the left and the ink well with a quill on the right.
    for (int y = 150; y < 186; ++y)
        for (int x = 40; x <= 50; ++x) c.set(x, y, e.parchment, 0.95f - (x - 40) * 0.05f);
    for (int y = 128; y < 150; ++y)
        for (int x = 42; x <= 48; ++x) {
            // t is 1 at the tip and near 0 at the wick. The root narrows the flame upwards, and
            // the factor below 0.3 pinches its foot: the half width is about 2.3 at t 0.1, 2.9 at
            // 0.3 and 2.5 at 0.5.
            const float t = (150 - y) / 22.0f, half = 3.5f * std::sqrt(std::max(0.0f, 1 - t)) * (t < 0.3f ? 0.6f + t : 1.0f);
            if (std::abs(x + 0.5f - 45) < half) c.set(x, y, e.flame, 1.0f - t * 0.6f - std::abs(x + 0.5f - 45) / 6);
        }
    // The glow follows the desk, the map and the candle because it lightens what is already
    // painted.
    for (int y = 100; y < 200; ++y)
        for (int x = 0; x < 110; ++x) {
            const float d = std::hypot(x - 45.0f, (y - 140) * 1.1f) / 60;
            if (d < 1) c.lighten(x, y, 0.3f * (1 - d) * (1 - d));
        }
    fill_ellipse(SW, SH, 272, 172, 14, 12, [&](int x, int y, float u, float v) {
        c.set(x, y, e.inkr, 0.25f - u * 0.2f - v * 0.2f);
    });
    kit::stroke(SW, SH, curve({{274, 168}, {282, 140}, {296, 112}, {300, 100}}, 20), 1.2f, [&](int x, int y, float t, float) {
        c.set(x, y, e.parchment, 0.9f - t * 0.2f);
    });
    // The post behind the plaques.
    for (int y = 14; y < 128; ++y)
        for (int x = 134; x <= 146; ++x) c.set(x, y, e.wood, 0.55f - (x - 140) * 0.04f + std::sin(y * 0.7f) * 0.02f);
    (void)lit_all;
}

// One plaque: a gilded rim around a dark field with its caption raised on it.
void plaque(const EditorArt& e, Canvas& c, const Rect& r, const std::string& caption, bool lit) {
    // Being lit changes the colours and the brightness of rim and caption but not a single
    // position, so the lit plaque fits exactly over the plain one.
    const Ramp field = lit ? e.plate_lit : e.plate;
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x) {
            // The distance to the nearest edge picks the ring: 0 is the dark outline, 1 a bevel
            // bright at the top and left, 2 plain gold, and from 3 on the field.
            const int d = std::min(std::min(x - r.x1, r.x2 - x), std::min(y - r.y1, r.y2 - y));
            // Cut the corners.
            const int cx = std::min(x - r.x1, r.x2 - x), cy = std::min(y - r.y1, r.y2 - y);
            // Leaves out three pixels at each corner, the corner itself and its two neighbours
            // along the edges, so the background shows there.
            if (cx + cy < 2) continue;
            if (d == 0) c.set(x, y, e.gold, 0.15f);
            else if (d == 1) c.set(x, y, e.gold, (y - r.y1 == 1 || x - r.x1 == 1) ? (lit ? 1.0f : 0.85f) : 0.4f);
            else if (d == 2) c.set(x, y, e.gold, lit ? 0.75f : 0.55f);
            else c.set(x, y, field, 0.55f - float(y - r.y1) / (r.y2 - r.y1) * 0.3f);
        }
    Scene s(SW, SH);
    s.ink = -1;
    const float size = 7.5f;
    // This is the top of the letters, not their middle: for a plaque from row 20 to 35 it is
    // 24.25.
    const float cy = (r.y1 + r.y2) / 2.0f - size / 2 + 0.5f;
    const int m = s.material({e.gold, lit ? 0.45f : 0.2f, 0.75f, 0.9f, 14});
    s.use(m);
    raised_text(s, caption, (r.x1 + r.x2 + 1) / 2.0f, cy, size, 0.85f, 4, 0.45f);
    // Draws a thin dark line along the upper left of the letters. It asks the scene what the
    // letters cover, so it can run before they are rendered.
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
            if (s.covered(x + 1, y + 1) && !s.covered(x, y)) c.darken(x, y, 0.4f);
    s.render(c, false);
}

// Paired by index with kEditorButtons, so both lists must keep the same order.
const char* const kCaptions[5] = {"ITEMS", "SPELLS", "MONSTERS", "MAPS", "FILE"};

FullPicture editor(Image& lit) {
    EditorArt e;
    e.wall = e.a.ramp(16, {0x040406, 0x16161c, 0x34323c, 0x5c5866, 0x8c8894});
    e.wood = e.a.ramp(16, {0x0a0502, 0x2a160a, 0x542e14, 0x84522a, 0xb88250});
    e.gold = e.a.ramp(14, {0x140a02, 0x4a300a, 0x9a7624, 0xe0c060, 0xfff8d8});
    e.plate = e.a.ramp(10, {0x0c0204, 0x3a0a10, 0x6a1820});
    e.plate_lit = e.a.ramp(10, {0x501008, 0xb03a18, 0xf07a30});
    e.parchment = e.a.ramp(12, {0x4a3820, 0x9c8254, 0xd8c494, 0xfaf0d4});
    e.flame = e.a.ramp(8, {0x602000, 0xe06010, 0xffd050, 0xfffff0});
    e.inkr = e.a.ramp(6, {0x0a0204, 0x401018, 0xa02020});
    Canvas c(SW, SH);
    editor_scene(e, c, false);
    // The copy is taken after the background and before the plaques, so the two pictures differ
    // behind the plaques in nothing.
    Canvas lit_canvas = c;
    for (int i = 0; i < 5; ++i) {
        plaque(e, c, kEditorButtons[i], kCaptions[i], false);
        plaque(e, lit_canvas, kEditorButtons[i], kCaptions[i], true);
    }
    // A banner with the kit's name above the plaques.
    Scene s(SW, SH);
    s.ink = 0;
    const int m = s.material({e.gold, 0.15f, 0.8f, 0.9f, 18});
    s.use(m);
    // The banner goes on the plain canvas alone, so the area cut from the lit one must stay clear
    // of it.
    raised_text(s, "TORV EDITOR", 140, 5, 11, 1.2f, 10, 0.4f);
    text_shadow(c, "TORV EDITOR", 140, 5, 11, 1.2f, 1.5f, 2, 0.45f, 0.4f);
    s.render(c);
    FullPicture f;
    f.image = c.quantize();
    // Both canvases use the same ramps, so the lit piece needs no palette of its own and can be
    // laid over the picture at kLitX, kLitY.
    const Image lit_full = lit_canvas.quantize();
    lit = lit_full.crop(kLitX, kLitY, kLitW, kLitH);
    f.palette = palette_of({&e.a});
    return f;
}

// ---- The list picker's background, in the window colours 0-12.
FullPicture menu() {
    enum : uint8_t { kBlack = 0, kNight = 1, kSlate = 2, kDarkWood = 4, kGold = 5, kWood = 9, kDeepBlue = 12 };
    FullPicture f;
    // The list fills only the top left corner, kListW by kListH; the rest of the screen stays
    // black.
    f.image = Image(SW, SH, kBlack);
    for (int y = 0; y < kListH; ++y)
        for (int x = 0; x < kListW; ++x) {
            const int d = std::min(std::min(x, y), std::min(kListW - 1 - x, kListH - 1 - y));
            uint8_t v = kNight;
            // The first match wins, so the frame goes before the bands, and the strip at rows 96
            // and 97 runs on across the blue box: the pixel at 220, 96 is dark wood.
            if (d == 0) v = kBlack;
            else if (d <= 2) v = kWood;
            else if (d == 3) v = kGold;
            else if (d == 4) v = kDarkWood;
            else if (y < 22) v = kSlate;        // the title band
            else if (y == 22) v = kGold;
            else if (y >= 96 && y <= 97) v = kDarkWood;
            else if (x >= 208 && y >= 88) v = kDeepBlue;  // up and down
            f.image.at(x, y) = v;
        }
    // The picture uses base colours alone, so the base set serves unchanged.
    f.palette = base_set();
    return f;
}

}  // namespace

TitlePictures title_pictures() {
    TitlePictures t;
    t.logo = logo();
    t.title = title();
    // Also fills t.lit, the piece with the plaques lit.
    t.editor = editor(t.lit);
    t.menu = menu();
    // The list picker takes menu.pac's first colours into the editor's set:
    // both must agree there.
    for (int i = 0; i < 16; ++i) {
        // The editor's own ramps begin at index 16, so replacing entries 0 to 15 alters none of
        // them. All three tables are copied to keep the sets equal on each kind of display.
        t.editor.palette.dac[i] = t.menu.palette.dac[i];
        t.editor.palette.ega_map[i] = t.menu.palette.ega_map[i];
        t.editor.palette.cga_map[i] = t.menu.palette.cga_map[i];
    }
    return t;
}

}  // namespace kit
