#include "kit/playscreen.h"

#include <cmath>
#include <stdexcept>

#include "kit/canvas.h"
#include "kit/font.h"
#include "kit/noise.h"

namespace kit {

namespace {

constexpr float kPi = 3.14159265f;

struct Inks {
    int ink, band;
    Ramp wood, gold, paper, slate, band_edge, gem, blue, stone;
};

// Paper grain that repeats every 95 rows from row 8, so that the message
// window can feed its rows in again while it scrolls.
float paper_grain(int x, int y) {
    const int period = PlayLayout::texture_y1 - PlayLayout::texture_y0 + 1;
    const int t = ((y - PlayLayout::texture_y0) % period + period) % period;
    auto f = [&](float yy) {
        return (fbm(x * 0.045f, yy * 0.045f, 4, 71) - 0.5f) * 0.5f + (value_noise(x * 0.6f, yy * 0.07f, 72) - 0.5f) * 0.14f;
    };
    const float a = float(t) / period;
    return f(float(t)) * (1 - a) + f(float(t - period)) * a;
}

float paper_shade(int x, int y) {
    float s = 0.8f + paper_grain(x, y);
    if (x <= PlayLayout::paper_x0 + 1) s -= 0.12f;  // the left edge curls a little
    if (x >= PlayLayout::paper_x1 - 1) s -= 0.18f;
    return std::clamp(s, 0.5f, 1.0f);
}

void panel(Canvas& c, const Inks& k, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const int plank = (x + 7) / 40;
            float s = 0.26f + (hash01(plank, 1, 3) - 0.5f) * 0.08f;
            s += std::sin(x * 0.9f + fbm(x * 0.02f, y * 0.08f, 3, 4 + plank) * 9) * 0.05f;
            s += (fbm(x * 0.3f, y * 0.02f, 2, 9) - 0.5f) * 0.12f;
            if ((x + 7) % 40 == 0) s = 0.08f;
            c.set(x, y, k.wood, s);
        }
}

// A raised gold frame `t` pixels wide around the inclusive rectangle.
void gold_frame(Canvas& c, const Inks& k, int x0, int y0, int x1, int y1, int t) {
    for (int y = y0 - t; y <= y1 + t; ++y)
        for (int x = x0 - t; x <= x1 + t; ++x) {
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1) continue;
            const int dl = x0 - x, dr = x - x1, dt = y0 - y, db = y - y1;
            const int d = std::max(std::max(dl, dr), std::max(dt, db));  // 1 .. t from the inside
            float s = 0.55f;
            if (d == t) s = 0.2f;                                  // outer rim
            else if (d == 1) s = 0.15f;                            // inner shadow
            else if (dt == d || dl == d) s = 0.85f - 0.1f * d;     // lit faces
            else s = 0.4f;
            c.set(x, y, k.gold, s);
        }
}

void rivet(Canvas& c, const Inks& k, int x, int y) {
    fill_ellipse(c.w, c.h, x + 0.5f, y + 0.5f, 2.2f, 2.2f, [&](int px, int py, float u, float v) {
        c.set(px, py, k.gold, std::clamp(0.65f - u * 0.35f - v * 0.45f, 0.0f, 1.0f));
    });
}

// The knob at the top of the paper: a wooden disc with a gold cross that
// turns a sixteenth of a turn a frame.
void knob(Canvas& c, const Inks& k, int ox, int oy, int frame) {
    const float cx = ox + 5.0f, cy = oy + 5.5f, r = 4.9f;
    const float turn = frame * kPi / 8;
    fill_ellipse(c.w, c.h, cx, cy, r, r, [&](int x, int y, float u, float v) {
        const float nz = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
        float s = 0.25f + 0.55f * std::max(0.0f, -0.5f * u - 0.6f * v + 0.6f * nz);
        const float d = std::hypot(u, v);
        if (d > 0.9f) s *= 0.45f;
        const float ang = std::atan2(v, u) - turn;
        const float spoke = std::abs(std::sin(2 * ang));
        if (d < 0.7f && spoke < 0.35f) {
            c.set(x, y, k.gold, 0.45f + 0.4f * std::max(0.0f, -0.5f * u - 0.6f * v + 0.6f * nz));
            return;
        }
        c.set(x, y, k.wood, s + 0.25f);
    });
    c.set(int(cx), int(cy), k.gold, 1.0f);
}

// The rolled-up paper under the text; its layers turn as the text rises.
void roller(Canvas& c, const Inks& k, int ox, int oy, int frame) {
    const int w = PlayLayout::roller_w;
    for (int x = 0; x < w; ++x) {
        c.set(ox + x, oy, k.paper, paper_shade(ox + x, 100) - 0.12f);  // paper going into the roll
        for (int j = 0; j < 9; ++j) {
            const float a = (j + 0.5f) / 9 * kPi;  // 0 top .. pi bottom of the front half
            float s = 0.12f + 0.8f * std::max(0.0f, std::sin(a) * 0.55f + std::cos(a) * 0.6f + 0.15f);
            for (int i = 0; i < 4; ++i) {
                // Layer edges at quarter turns, moving an eighth of a quarter each frame.
                float f = frame * kPi / 8 + i * kPi / 2;
                f = std::fmod(f, 2 * kPi);
                if (std::abs(f - a) < 0.17f && ((x / 9 + i) % 3 != 0)) s -= 0.3f;
            }
            if (x < 2 || x > w - 3) s -= 0.3f;
            c.set(ox + x, oy + 1 + j, k.paper, std::clamp(s, 0.0f, 1.0f));
        }
        c.set(ox + x, oy + 10, k.wood, 0.06f);  // the roll's shadow
    }
}

}  // namespace

PlayScreen play_screen() {
    Colours cs(192, 64);
    Inks k;
    k.ink = cs.one(0x0a0806);
    k.wood = cs.ramp(12, {0x0a0504, 0x2a160a, 0x4c2c14, 0x7a4a20, 0xb07a40});
    k.gold = cs.ramp(8, {0x241604, 0x5e4012, 0xa88430, 0xe8c86c, 0xfff2c4});
    k.paper = cs.ramp(10, {0x9c8458, 0xcab68a, 0xe6d8b4, 0xf8f0dc, 0xfffcf4});
    k.slate = cs.ramp(6, {0x04060a, 0x101624, 0x263048});
    k.band = cs.one(0xf2ecdc);
    if (k.band != PlayLayout::band_colour) throw std::logic_error("the party band colour moved");
    k.band_edge = cs.ramp(6, {0x5a4628, 0x9c8254, 0xd0bc90});
    k.gem = cs.ramp(4, {0x2a0000, 0x8a1010, 0xf04838, 0xffd0c0});
    k.blue = cs.ramp(4, {0x000818, 0x102c68, 0x3070d0, 0xa8d8ff});
    k.stone = cs.ramp(8, {0x0c0c10, 0x303038, 0x64646e, 0xa8a8b4});

    Canvas c(320, 200);
    c.fill(k.wood, 0.25f);
    panel(c, k, 0, 0, 319, 199);

    // The view window and its label strip.
    const int vx = PlayLayout::view_x, vy = PlayLayout::view_y;
    gold_frame(c, k, vx, vy, vx + 111, PlayLayout::label_y + PlayLayout::label_h - 1, 4);
    for (int y = vy; y < vy + PlayLayout::view_h; ++y)
        for (int x = vx; x < vx + PlayLayout::view_w; ++x) c.value(x, y, k.ink);
    for (int y = 0; y < PlayLayout::label_h; ++y)
        for (int x = 0; x < PlayLayout::label_w; ++x) {
            float s = 0.45f - y * 0.02f;
            if (y == 0) {
                c.set(vx + x, PlayLayout::label_y, k.gold, 0.3f);
                continue;
            }
            if (y == PlayLayout::label_h - 1) s = 0.1f;
            c.set(vx + x, PlayLayout::label_y + y, k.slate, s);
        }
    for (int x : {vx - 3, vx + 114}) {
        rivet(c, k, x, vy - 3);
        rivet(c, k, x, PlayLayout::label_y + PlayLayout::label_h + 2);
    }

    // The pillar between the view and the paper, with a gem.
    for (int y = 0; y < 120; ++y)
        for (int x = 134; x <= 145; ++x) {
            const float u = (x - 139.5f) / 6;
            c.set(x, y, k.wood, 0.5f - u * 0.3f + std::sin(y * 0.5f) * 0.03f);
        }
    fill_ellipse(c.w, c.h, 139.5f, 58, 5, 8, [&](int x, int y, float u, float v) {
        c.set(x, y, k.gold, 0.6f - u * 0.3f - v * 0.3f);
    });
    fill_ellipse(c.w, c.h, 139.5f, 58, 3.4f, 6, [&](int x, int y, float u, float v) {
        float s = 0.5f - u * 0.35f - v * 0.4f;
        if (u < -0.2f && v < -0.3f && u > -0.6f) s = 1.0f;
        c.set(x, y, k.gem, s);
    });

    // The paper of the message window: straight from row 8, slanting at the
    // top where the text rolls away.
    for (int y = 0; y < 120; ++y)
        for (int x = 146; x <= 319; ++x) {
            if (y <= 2) c.set(x, y, k.wood, 0.12f + 0.05f * y);
            else if (x >= 312) c.set(x, y, k.wood, x == 312 ? 0.05f : 0.14f);
        }
    static const int kShift[5] = {5, 3, 2, 1, 0};
    for (int y = PlayLayout::paper_y0; y <= PlayLayout::texture_y1; ++y) {
        const int shift = y < PlayLayout::texture_y0 ? kShift[y - PlayLayout::paper_y0] : 0;
        for (int x = PlayLayout::paper_x0; x <= PlayLayout::paper_x1; ++x) {
            // Rows 3-7 show the rows that come before row 8 in the cycle.
            const int ty = y < PlayLayout::texture_y0 ? y + 95 : y;
            c.set(x - shift, y, k.paper, paper_shade(x, ty));
        }
        for (int x = PlayLayout::paper_x1 + 1 - shift; x <= 311; ++x) c.set(x, y, k.wood, 0.05f);
    }
    for (int y = 3; y < 120; ++y)
        for (int x = 146; x <= 159; ++x)
            if (!(y < 8 && x >= 160 - kShift[std::min(4, y - 3)])) c.set(x, y, k.wood, (x == 159 ? 0.06f : 0.2f) + (x < 148 ? 0.1f : 0.0f));
    for (int y = 114; y < 120; ++y)
        for (int x = 146; x <= 319; ++x) c.set(x, y, k.wood, y == 114 ? 0.05f : 0.2f);
    knob(c, k, PlayLayout::knob_x, PlayLayout::knob_y, 3);
    roller(c, k, PlayLayout::roller_x, PlayLayout::roller_y, 3);

    // The party band and its column heads.
    for (int y = 141; y <= 199; ++y)
        for (int x = 4; x <= 319; ++x) {
            const bool inside = x >= PlayLayout::band_x0 && x <= PlayLayout::band_x1 && y >= PlayLayout::band_y0;
            if (inside) c.value(x, y, k.band);
            else if (y >= 141) c.set(x, y, k.gold, (y == 141 || x == 4) ? 0.7f : (x == 319 ? 0.25f : 0.45f));
        }
    for (int x = PlayLayout::band_x0; x <= PlayLayout::band_x1; ++x) c.set(x, PlayLayout::band_y0, k.band_edge, 0.75f);
    Image q = c.quantize();
    draw_text(q, 72 - 16, 2, "TORV", uint8_t(k.gold.first + k.gold.count - 3));
    const int head_y = 132;
    const int heading = k.gold.first + k.gold.count - 2;
    draw_text(q, 10, head_y, "Name", uint8_t(heading));
    draw_text(q, 10 + 16 * 8, head_y, "AC", uint8_t(heading));
    draw_text(q, 10 + 21 * 8, head_y, "Hits", uint8_t(heading));
    draw_text(q, 10 + 29 * 8, head_y, "Magic", uint8_t(heading));
    draw_text(q, 10 + 36 * 8, head_y, "Cl", uint8_t(heading));

    PlayScreen ps;
    ps.screen = q;
    ps.palette = base_set();
    cs.into(ps.palette, 192);

    // The sheet: the wood panel with the blank label strip and the four
    // frames of the knob and of the roller at their places.
    Canvas sc(320, 80);
    panel(sc, k, 0, 0, 319, 79);
    Image sheet = sc.quantize();
    sheet.paste(q, SheetPlaces::label_x, SheetPlaces::label_y, PlayLayout::label_x, PlayLayout::label_y,
                PlayLayout::label_w, PlayLayout::label_h);
    for (int f = 0; f < 4; ++f) {
        Canvas kc = c;  // the knob over what lies beneath it on the screen
        knob(kc, k, PlayLayout::knob_x, PlayLayout::knob_y, f);
        roller(kc, k, PlayLayout::roller_x, PlayLayout::roller_y, f);
        const Image frame = kc.quantize();
        sheet.paste(frame, SheetPlaces::knob_x[f], SheetPlaces::knob_y[f], PlayLayout::knob_x, PlayLayout::knob_y,
                    PlayLayout::knob_w, PlayLayout::knob_h);
        sheet.paste(frame, SheetPlaces::roller_x[f], SheetPlaces::roller_y[f], PlayLayout::roller_x,
                    PlayLayout::roller_y, PlayLayout::roller_w, PlayLayout::roller_h);
    }
    ps.sheet = sheet;
    return ps;
}

}  // namespace kit
