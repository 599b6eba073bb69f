#include "kit/walls.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "kit/canvas.h"
#include "kit/noise.h"

namespace kit {

const std::array<WallPiece, 11>& front_pieces() {
    // sprite, source x1-x2, last row, destination, door offset
    static const std::array<WallPiece, 11> t = {{
        {0, 1, 95, 85, 9, 0, 96},   {1, 5, 59, 53, 29, 13, 56},  {2, 0, 32, 32, 40, 24, 40}, {3, 0, 16, 16, 48, 33, 24},
        {0, 87, 95, 85, 0, 0, 96},  {1, 31, 59, 53, 0, 13, 56},  {2, 0, 32, 32, 7, 24, 40},  {3, 0, 16, 16, 31, 33, 24},
        {2, 26, 32, 32, 0, 24, 40}, {3, 0, 16, 16, 14, 33, 24},  {3, 3, 16, 16, 0, 33, 24},
    }};
    return t;
}

const std::array<WallPiece, 10>& side_pieces() {
    static const std::array<WallPiece, 10> t = {{
        {4, 0, 8, 87, 0, 0, 16},    {5, 1, 20, 84, 9, 0, 24},   {6, 5, 15, 51, 29, 14, 16}, {7, 0, 7, 30, 40, 25, 8},
        {8, 0, 3, 14, 48, 34, 8},   {9, 0, 21, 31, 8, 24, 24},  {10, 6, 18, 17, 30, 32, 16}, {11, 0, 7, 39, 0, 21, 8},
        {9, 8, 21, 31, 0, 24, 24},  {10, 6, 18, 17, 14, 32, 16},
    }};
    return t;
}

const std::array<WallSprite, 12>& wall_sprites() {
    static const std::array<WallSprite, 12> t = [] {
        std::array<WallSprite, 12> s{};
        // The first piece of each sprite fixes its size: units = (x2 + door offset + 8) / 8.
        const int first_front[4] = {0, 1, 2, 3}, first_side[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        int offset = 0;
        for (int k = 0; k < 4; ++k) {
            const WallPiece& p = front_pieces()[first_front[k]];
            s[k] = {(p.x2 + p.door_offset + 8) / 8, p.y2 + 1, offset};
            offset += s[k].units * 4 * s[k].rows;
        }
        for (int k = 0; k < 8; ++k) {
            const WallPiece& p = side_pieces()[first_side[k]];
            s[4 + k] = {(p.x2 + p.door_offset + 8) / 8, p.y2 + 1, offset};
            offset += s[4 + k].units * 4 * s[4 + k].rows;
        }
        return s;
    }();
    return t;
}

std::vector<uint8_t> pack_nibbles(const Image& img) {
    std::vector<uint8_t> out(size_t(img.w / 2) * img.h);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x + 1 < img.w; x += 2)
            out[size_t(y) * (img.w / 2) + x / 2] = uint8_t((img.at(x, y) & 15) << 4 | (img.at(x + 1, y) & 15));
    return out;
}

Image unpack_nibbles(const uint8_t* data, int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t b = data[size_t(y) * (w / 2) + x / 2];
            img.at(x, y) = (x & 1) ? (b & 15) : (b >> 4);
        }
    return img;
}

bool outdoor_day_colours(int type, std::array<Dac, 15>& out) {
    // Percent brightness by day of each DAC byte, colours 65-79; the blend
    // scales a percentage p to p x 163 / 256.
    static const int kLand[27] = {100, 89, 70, 89, 77, 59, 80, 66, 50, 70, 56, 42, 61, 45, 34,
                                  50,  36, 27, 41, 27, 20, 31, 19, 14, 22, 13, 9};
    static const int kCitySky[9] = {72, 72, 72, 48, 44, 44, 25, 20, 20};
    static const int kWildSky[9] = {38, 53, 31, 23, 36, 19, 13, 20, 9};
    static const int kCityMore[9] = {19, 41, 70, 44, 61, 83, 77, 86, 97};
    static const int kWildMore[6] = {19, 41, 70, 44, 61, 83};
    if (type != 2 && type != 3) return false;
    int pct[45];
    std::copy(kLand, kLand + 27, pct);
    std::copy(type == 2 ? kCitySky : kWildSky, (type == 2 ? kCitySky : kWildSky) + 9, pct + 27);
    if (type == 2) {
        std::copy(kCityMore, kCityMore + 9, pct + 36);
    } else {
        // Colour 77 is not blended outdoors in the wild: a deep green of our own.
        pct[36] = 8, pct[37] = 14, pct[38] = 5;
        std::copy(kWildMore, kWildMore + 6, pct + 39);
    }
    for (int i = 0; i < 15; ++i) {
        auto v = [&](int k) { return uint8_t((pct[3 * i + k] * 163) >> 8); };
        out[i] = {v(0), v(1), v(2)};
    }
    return true;
}

namespace {

// A ramp of wall colours, darkest first, as colour numbers 0-15.
struct Shades {
    std::vector<int> idx;
};

struct Tex {
    const Shades* ramp = nullptr;
    float s = 0;
    bool flat = false;  // no dithering: the nearest step
};

// The planes of the view: a front wall of depth d stands on plane d + 1.
// left / right: the centre cell's face; top / bottom: its rows (bottom and
// right one past); depth: distance in cells, from the face widths.
struct Plane {
    float left, right, top, bottom, depth;
};
const Plane kPlanes[6] = {
    {-28, 140, -29, 121, 0.57f}, {9, 104, 0, 86, 1.0f},   {29, 84, 13, 67, 1.745f},
    {40, 73, 24, 57, 2.91f},     {48, 65, 33, 50, 5.65f}, {52, 61, 37, 46, 10.7f},
};
constexpr float kHorizon = 41.5f;

// Where each side sprite's wall runs: from plane `near` to `near + 1`, on
// the edge `cells` cells left of the centre cell's left edge; source pixel
// 0 lies at view column `origin`, row 0 at view row `top`.
struct SideGeometry {
    int near, cells, origin, top;
};
const SideGeometry kSides[8] = {{0, 0, 0, 0},  {1, 0, 8, 0},  {2, 0, 24, 14}, {3, 0, 40, 25},
                                {4, 0, 48, 34}, {3, 1, 8, 24}, {4, 1, 24, 32}, {2, 1, 0, 21}};

float edge_x(int plane, int cells) {
    const Plane& p = kPlanes[plane];
    return p.left - cells * (p.right - p.left);
}

// One map type's look.
struct Style {
    std::array<Dac, 16> colours{};
    std::vector<Shades> ramps;
    // The face at (u, v) in 0-1 (u left to right, or near to far on a side
    // wall), fu and fv the size of a pixel in those units.
    std::function<Tex(float u, float v, float fu, float fv, int variant, bool door)> face;
    std::function<Tex(int y)> background;
    float fog = 0.35f;   // how fast light falls off with distance
    float side = 0.78f;  // side walls are lit less
};

float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

int pick(const Shades& r, float s, int x, int y, bool flat = false) {
    const int n = int(r.idx.size());
    const float level = std::clamp(s, 0.0f, 1.0f) * (n - 1) + (flat ? 0.0f : bayer4(x, y) - 0.5f);
    return r.idx[std::clamp(int(std::lround(level)), 0, n - 1)];
}

// Block masonry: the shade of (u, v) on a face of `rows` courses and `cols`
// blocks a course.
float masonry(float u, float v, float fu, float fv, int rows, float cols, uint32_t seed, float base, bool* mortar) {
    const float by = v * rows;
    const int row = int(std::floor(by));
    const float fy = by - row;
    const float bx = u * cols + ((row & 1) ? 0.5f : 0.0f);
    const int col = int(std::floor(bx));
    const float fx = bx - col;
    const float mu = std::max(fu * cols * 0.95f, 0.045f), mv = std::max(fv * rows * 0.95f, 0.06f);
    *mortar = fx < mu || fy < mv;
    float s = base + (hash01(col, row, seed) - 0.5f) * 0.18f + (fbm(u * 7, v * 7, 3, seed) - 0.5f) * 0.22f;
    if (fy < mv + fv * rows * 1.1f) s += 0.13f;
    else if (fy > 1 - fv * rows * 1.1f) s -= 0.12f;
    if (fx < mu + fu * cols * 1.1f) s += 0.07f;
    return s;
}

// A door opening with a round top: 1 inside, 0 outside; `frame` set on the rim.
bool arch_door(float u, float v, float fu, float fv, float u0, float u1, float v0, bool* frame) {
    const float cu = (u0 + u1) / 2, r = (u1 - u0) / 2;
    const float cv = v0 + r;
    auto inside = [&](float du, float dv) {
        const float uu = u + du, vv = v + dv;
        if (uu < u0 || uu > u1 || vv > 1.01f) return false;
        return vv >= cv || std::hypot(uu - cu, vv - cv) <= r;
    };
    const float ru = std::max(fu * 1.2f, 0.05f), rv = std::max(fv * 1.2f, 0.05f);
    const bool in = inside(0, 0);
    *frame = !in && (inside(ru, 0) || inside(-ru, 0) || inside(0, rv) || inside(0, -rv));
    return in;
}

Style dungeon1() {
    Style st;
    const auto stone = ramp(10, {0x08080c, 0x26262e, 0x4c4e5c, 0x7c7e8e, 0xb8bac6});
    const auto wood = ramp(4, {0x2a1608, 0x5a3414, 0x8a5a28, 0xba8a4c});
    st.colours[0] = dac_from_hex(0x000000);
    for (int i = 0; i < 10; ++i) st.colours[1 + i] = stone[i];
    for (int i = 0; i < 4; ++i) st.colours[11 + i] = wood[i];
    st.colours[15] = dac_from_hex(0xffd048);
    st.ramps = {{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {{0, 11, 12, 13, 14}}, {{13, 14, 15}}};
    const Shades* S = &st.ramps[0];
    const Shades* Wd = &st.ramps[1];
    const Shades* F = &st.ramps[2];
    st.face = [=](float u, float v, float fu, float fv, int variant, bool door) -> Tex {
        bool mortar = false;
        float s = masonry(u, v, fu, fv, 5, 3, 11 + variant * 7, 0.56f, &mortar);
        if (variant == 1) {
            // Cracks and damp.
            const float n = value_noise(u * 3, v * 4, 29);
            if (std::abs(n - 0.5f) < std::max(0.012f, fu * 0.7f) && fbm(u * 2, v * 2, 2, 31) > 0.55f) s = 0.1f;
            s -= 0.25f * smoothstep(0.55f, 1.0f, v) * fbm(u * 4, v * 3, 3, 4);
        }
        if (mortar) s = 0.13f;
        if (variant == 2 && !door) {
            // An iron sconce with a burning torch in the middle of the wall.
            const float du = (u - 0.5f) / 0.06f, dv = v - 0.46f;
            s += 0.35f * std::max(0.0f, 1 - std::hypot(u - 0.5f, (v - 0.34f) * 1.2f) / 0.42f);
            if (std::abs(du) < 1 && dv > -0.1f && dv < 0.12f) return {Wd, 0.55f - du * 0.25f};
            if (std::abs(u - 0.5f) < 0.1f && std::abs(v - 0.58f) < std::max(0.025f, fv)) return {S, 0.05f};
            const float fh = (0.36f - v) / 0.16f;  // flame, 0 at its base
            if (fh > 0 && fh < 1 && std::abs(u - 0.5f) < 0.065f * (1 - fh) + 0.01f) return {F, 1.0f - fh * 0.6f};
        }
        if (door) {
            bool frame = false;
            const bool in = arch_door(u, v, fu, fv, 0.24f, 0.76f, 0.16f, &frame);
            if (frame) return {S, 0.85f};
            if (in) {
                const float pu = (u - 0.24f) / 0.52f;
                const int plank = int(pu * 4);
                float w = 0.55f + (hash01(plank, 1, 5) - 0.5f) * 0.2f + std::sin(v * 40 + plank) * 0.05f;
                if (pu * 4 - plank < std::max(0.09f, fu * 8)) w = 0.05f;
                if (std::abs(v - 0.5f) < std::max(0.03f, fv) || std::abs(v - 0.84f) < std::max(0.03f, fv)) return {S, 0.3f};
                if (std::hypot((u - 0.66f) * 1.4f, v - 0.68f) < std::max(0.03f, fu * 1.2f)) return {S, 0.95f};
                return {Wd, w};
            }
        }
        return {S, s};
    };
    st.background = [=](int y) -> Tex {
        float s;
        if (y < kHorizon) s = 0.04f + 0.34f * std::pow(1 - y / kHorizon, 1.4f);
        else s = 0.04f + 0.42f * std::pow((y - kHorizon) / (88 - kHorizon), 1.2f);
        for (int p = 1; p <= 4; ++p)
            if (y == int(kPlanes[p].top) - 1 || y == int(kPlanes[p].bottom)) s *= 0.55f;
        return {S, s};
    };
    st.fog = 0.3f;
    return st;
}

Style dungeon2() {
    Style st;
    const auto rock = ramp(9, {0x0c0806, 0x2e2218, 0x5a4430, 0x8c6e4e, 0xc8a67e});
    const auto timber = ramp(4, {0x1e1006, 0x48280e, 0x74461e, 0xa06c36});
    st.colours[0] = dac_from_hex(0x000000);
    for (int i = 0; i < 9; ++i) st.colours[1 + i] = rock[i];
    for (int i = 0; i < 4; ++i) st.colours[10 + i] = timber[i];
    st.colours[14] = dac_from_hex(0x50545c);
    st.colours[15] = dac_from_hex(0xffc850);
    st.ramps = {{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {{0, 10, 11, 12, 13}}, {{12, 13, 15}}, {{0, 1, 14}}};
    const Shades* R = &st.ramps[0];
    const Shades* T = &st.ramps[1];
    const Shades* F = &st.ramps[2];
    const Shades* I = &st.ramps[3];
    st.face = [=](float u, float v, float fu, float fv, int variant, bool door) -> Tex {
        // Hewn rock lit from the upper left by its own relief.
        const uint32_t seed = 40 + variant;
        // Facets of hewn rock: the nearest of scattered points owns a face
        // with its own tilt; the seams between faces are cracks.
        const float gu = u * 4.2f, gv = v * 3.6f;
        float d1 = 9, d2 = 9, tilt = 0;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                const int cu = int(std::floor(gu)) + i, cv = int(std::floor(gv)) + j;
                const float px = cu + 0.15f + 0.7f * hash01(cu, cv, seed), py = cv + 0.15f + 0.7f * hash01(cu, cv, seed + 1);
                const float d = std::hypot(gu - px, gv - py);
                if (d < d1) d2 = d1, d1 = d, tilt = hash01(cu, cv, seed + 2);
                else if (d < d2) d2 = d;
            }
        float s = 0.3f + tilt * 0.4f + (fbm(u * 12, v * 12, 2, seed) - 0.5f) * 0.12f;
        if (d2 - d1 < std::max(0.07f, fu * 4.2f * 1.2f)) s = 0.08f;
        else if (d2 - d1 < std::max(0.14f, fu * 4.2f * 2.4f)) s += 0.12f;
        if (variant == 1) s -= 0.05f;
        const bool props = variant != 1;
        const float bw = std::clamp(fu * 2.5f, 0.09f, 0.14f);
        if (props || door) {
            // Mine timbers: two posts and a cap beam.
            if (v < 0.11f) return {T, 0.5f + (v < fv * 1.5f ? 0.3f : 0.0f) - (v > 0.11f - fv * 1.5f ? 0.3f : 0.0f) +
                                          std::sin(u * 60) * 0.06f};
            if (u < bw) return {T, 0.62f - u / bw * 0.3f};
            if (u > 1 - bw) return {T, 0.42f - (u - 1 + bw) / bw * 0.25f};
        }
        if (variant == 2 && !door) {
            // A lantern hanging from the beam.
            s += 0.4f * std::max(0.0f, 1 - std::hypot(u - 0.5f, v - 0.3f) / 0.4f);
            if (std::abs(u - 0.5f) < std::max(0.012f, fu * 0.6f) && v < 0.2f) return {I, 0.5f};
            if (std::abs(u - 0.5f) < 0.06f && v > 0.2f && v < 0.36f) {
                if (std::abs(u - 0.5f) < 0.035f && v > 0.23f && v < 0.33f) return {F, 1.0f};
                return {I, 0.4f};
            }
        }
        if (door) {
            // A heavy plank door with iron straps, in the timber frame.
            if (u > 0.18f && u < 0.82f && v > 0.16f) {
                const float pu = (u - 0.18f) / 0.64f;
                const int plank = int(pu * 5);
                const float fw = std::clamp(fu * 1.2f, 0.06f, 0.12f);
                if (u < 0.18f + fw || u > 0.82f - fw || v < 0.16f + std::max(0.06f, fv * 1.5f)) return {T, 0.15f};
                if (std::abs(v - 0.4f) < std::max(0.03f, fv) || std::abs(v - 0.78f) < std::max(0.03f, fv)) return {I, 0.7f};
                if (pu * 5 - plank < std::max(0.1f, fu * 6)) return {T, 0.05f};
                return {T, 0.7f + (hash01(plank, 2, 9) - 0.5f) * 0.3f};
            }
        }
        return {R, s};
    };
    st.background = [=](int y) -> Tex {
        float s;
        if (y < kHorizon) s = 0.03f + 0.3f * std::pow(1 - y / kHorizon, 1.5f);
        else s = 0.04f + 0.45f * std::pow((y - kHorizon) / (88 - kHorizon), 1.3f);
        for (int p = 1; p <= 4; ++p)
            if (y == int(kPlanes[p].bottom)) s *= 0.6f;
        return {R, s};
    };
    st.fog = 0.32f;
    return st;
}

Style city() {
    Style st;
    std::array<Dac, 15> day{};
    outdoor_day_colours(2, day);
    st.colours[0] = dac_from_hex(0x000000);
    for (int i = 0; i < 15; ++i) st.colours[1 + i] = day[i];
    // Colours 1-9 run from light to dark beige, 10-12 light to dark grey, 13-15 dark to light blue.
    st.ramps = {{{9, 8, 7, 6, 5, 4, 3, 2, 1}}, {{0, 12, 11, 10}}, {{0, 13, 14, 15}}, {{13, 14, 15}}};
    const Shades* B = &st.ramps[0];
    const Shades* G = &st.ramps[1];
    const Shades* Gl = &st.ramps[2];
    const Shades* Sky = &st.ramps[3];
    st.face = [=](float u, float v, float fu, float fv, int variant, bool door) -> Tex {
        const float lu = std::max(fu * 1.1f, 0.035f), lv = std::max(fv * 1.1f, 0.035f);
        // Windows: a frame, glass with a glint, a cross.
        auto window = [&](float u0, float u1, float v0, float v1, const Shades* frame, float fs, bool arched) -> Tex {
            float vt = v0;
            if (arched) {
                const float r = (u1 - u0) / 2, cu = (u0 + u1) / 2;
                if (v < v0 + r && std::hypot(u - cu, v - v0 - r) > r) return {nullptr, 0};
                vt = v0;
            }
            if (u < u0 || u > u1 || v < vt || v > v1) return {nullptr, 0};
            if (u < u0 + lu || u > u1 - lu || v < vt + lv || v > v1 - lv) return {frame, fs};
            if (std::abs(u - (u0 + u1) / 2) < lu * 0.6f || std::abs(v - (vt + v1) / 2) < lv * 0.6f) return {frame, fs};
            const float glint = (u - u0) / (u1 - u0) + (v - vt) / (v1 - vt);
            return {Gl, 0.35f + (glint < 0.7f ? 0.4f : 0.0f)};
        };
        auto plank_door = [&](float u0, float u1, float v0) -> Tex {
            // An arched entrance: a pale stone arch around a plank door.
            bool rim = false;
            const bool in = arch_door(u, v, fu, fv, u0, u1, v0, &rim);
            if (rim) return {G, 1.0f, true};
            if (!in) return {nullptr, 0};
            const float pu = (u - u0) / (u1 - u0);
            const int plank = int(pu * 3);
            if (pu * 3 - plank < std::max(0.1f, fu * 3)) return {B, 0.14f, true};
            if (std::abs(u - (u0 + 0.75f * (u1 - u0))) < lu && std::abs(v - 0.76f) < lv) return {G, 1.0f, true};
            return {B, 0.5f + (hash01(plank, 4, 3) - 0.5f) * 0.1f, true};
        };
        Tex t{nullptr, 0};
        if (variant == 0) {
            // Timber frame and plaster.
            if (v < 0.07f) return {B, 0.12f + (v < lv ? 0.15f : 0.0f)};
            if (std::abs(v - 0.53f) < 0.03f) return {B, 0.18f};
            if (u < 0.06f || u > 0.94f || std::abs(u - 0.5f) < 0.025f) return {B, u < 0.06f ? 0.24f : 0.14f};
            if (v > 0.93f) return {G, 0.45f + (hash01(int(u * 8), 1, 1) - 0.5f) * 0.3f};
            t = window(0.15f, 0.39f, 0.15f, 0.42f, B, 0.12f, false);
            if (!t.ramp) t = window(0.61f, 0.85f, 0.15f, 0.42f, B, 0.12f, false);
            if (!t.ramp) t = door ? plank_door(0.27f, 0.73f, 0.44f) : window(0.34f, 0.66f, 0.64f, 0.86f, B, 0.12f, false);
            if (t.ramp) return t;
            // Braces in the lower storey.
            const float d1 = std::abs((u - 0.06f) - (v - 0.56f) * 0.6f);
            const float d2 = std::abs((0.94f - u) - (v - 0.56f) * 0.6f);
            if (v > 0.56f && v < 0.93f && (d1 < 0.025f || d2 < 0.025f) && (u < 0.28f || u > 0.72f)) return {B, 0.16f};
            return {B, 0.88f + (fbm(u * 9, v * 9, 3, 2) - 0.5f) * 0.18f};
        }
        if (variant == 1) {
            // A stone house with arched windows and a cornice.
            if (v < 0.09f) return {G, v < lv * 2 ? 1.0f : 0.45f};
            if (v < 0.12f) return {G, 0.15f};
            t = window(0.16f, 0.4f, 0.18f, 0.46f, G, 0.2f, true);
            if (!t.ramp) t = window(0.6f, 0.84f, 0.18f, 0.46f, G, 0.2f, true);
            if (!t.ramp) t = door ? plank_door(0.27f, 0.73f, 0.46f) : window(0.36f, 0.64f, 0.62f, 0.88f, G, 0.2f, true);
            if (t.ramp) return t;
            bool mortar = false;
            const float s = masonry(u, v, fu, fv, 8, 4, 77, 0.62f, &mortar);
            return {G, mortar ? 0.34f : s > 0.72f ? 1.0f : 0.67f, true};
        }
        // A brick house with shutters.
        if (v < 0.06f) return {B, 0.1f};
        auto shutters = [&](float u0, float u1, float v0, float v1) -> Tex {
            const float w = (u1 - u0) * 0.35f;
            if (v < v0 || v > v1) return {nullptr, 0};
            if (u >= u0 - w && u < u0) return {Gl, 0.2f + (int((v - v0) / (v1 - v0) * 6) & 1) * 0.15f};
            if (u > u1 && u <= u1 + w) return {Gl, 0.2f + (int((v - v0) / (v1 - v0) * 6) & 1) * 0.15f};
            return window(u0, u1, v0, v1, B, 0.92f, false);
        };
        t = shutters(0.2f, 0.36f, 0.15f, 0.42f);
        if (!t.ramp) t = shutters(0.64f, 0.8f, 0.15f, 0.42f);
        if (!t.ramp) t = door ? plank_door(0.27f, 0.73f, 0.44f) : shutters(0.42f, 0.58f, 0.62f, 0.86f);
        if (t.ramp) return t;
        const float by = v * 12;
        const int row = int(by);
        const float bx = u * 6 + ((row & 1) ? 0.5f : 0);
        const bool mortar = (by - row) < std::max(0.18f, fv * 12) || (bx - std::floor(bx)) < std::max(0.08f, fu * 6);
        if (mortar) return {B, 0.75f};
        return {B, 0.36f + (hash01(int(bx), row, 31) - 0.5f) * 0.16f};
    };
    st.background = [=](int y) -> Tex {
        if (y < kHorizon) return {Sky, 0.15f + 0.8f * (y / kHorizon)};
        float s = 0.25f + 0.55f * std::pow((y - kHorizon) / (88 - kHorizon), 0.9f);
        for (int p = 1; p <= 5; ++p)
            if (y == int(kPlanes[p].bottom)) s *= 0.5f;
        return {G, s};
    };
    st.fog = 0.12f;
    st.side = 0.82f;
    return st;
}

Style wilderness() {
    Style st;
    std::array<Dac, 15> day{};
    outdoor_day_colours(3, day);
    st.colours[0] = dac_from_hex(0x000000);
    for (int i = 0; i < 15; ++i) st.colours[1 + i] = day[i];
    // 1-9 beige to dark brown, 10-12 light to dark green, 13 deep green, 14-15 blues.
    st.ramps = {{{9, 8, 7, 6, 5, 4, 3, 2, 1}}, {{0, 13, 12, 11, 10}}, {{14, 15}}, {{7, 6, 5, 4, 3, 2}}};
    const Shades* B = &st.ramps[0];
    const Shades* G = &st.ramps[1];
    const Shades* Sky = &st.ramps[2];
    const Shades* Sand = &st.ramps[3];
    // Leaf clumps: the brightest of the round clumps that cover (u, v).
    auto clumps = [](float u, float v, float size, uint32_t seed) {
        float best = -1;
        const float gu = u / size, gv = v / size;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                const int cu = int(std::floor(gu)) + i, cv = int(std::floor(gv)) + j;
                const float ox = cu + hash01(cu, cv, seed), oy = cv + hash01(cu, cv, seed + 1);
                const float r = 0.55f + 0.35f * hash01(cu, cv, seed + 2);
                const float dx = (gu - ox) / r, dy = (gv - oy) / r, d2 = dx * dx + dy * dy;
                if (d2 >= 1) continue;
                const float nz = std::sqrt(1 - d2);
                const float lit = std::clamp(0.35f + 0.55f * (-dx * 0.55f - dy * 0.65f + nz * 0.5f), 0.0f, 1.0f);
                best = std::max(best, lit * (0.75f + 0.25f * hash01(cu, cv, seed + 3)));
            }
        return best;
    };
    st.face = [=](float u, float v, float fu, float fv, int variant, bool door) -> Tex {
        (void)fv;
        if (door) {
            // Ruins: two broken pillars and a fallen lintel before dark foliage.
            const float lu = std::max(fu * 1.2f, 0.03f);
            auto pillar = [&](float u0, float u1, float top) -> Tex {
                if (u < u0 || u > u1 || v < top) return {nullptr, 0};
                const float t = (u - u0) / (u1 - u0);
                float s = 0.75f - t * 0.45f + (fbm(u * 20, v * 20, 2, 5) - 0.5f) * 0.3f;
                if (int(v * 9) != int((v - 0.03f) * 9)) s -= 0.35f;  // drums of the column
                if (u < u0 + lu) s += 0.15f;
                return {Sand, s};
            };
            Tex t = pillar(0.18f, 0.32f, 0.22f);
            if (!t.ramp) t = pillar(0.68f, 0.82f, 0.38f + 0.08f * std::sin(u * 30));
            if (!t.ramp && v > 0.16f && v < 0.25f && u > 0.14f && u < 0.6f - (v - 0.16f)) t = {Sand, 0.8f - (v - 0.16f) * 5};
            if (!t.ramp && v > 0.9f && u > 0.4f && u < 0.62f) t = {Sand, 0.35f};  // a fallen block
            if (t.ramp) return t;
            if (u > 0.32f && u < 0.68f && v > 0.25f) return {G, 0.08f + 0.18f * clumps(u, v, 0.09f, 61)};
        }
        if (variant == 1) {
            // Pines side by side, darker ones between them.
            const float k = u * 3;
            const int tree = int(std::floor(k));
            const float lx = k - tree - 0.5f;
            const float half = 0.06f + 0.46f * v;
            if (v > 0.82f) {
                if (std::abs(lx) < 0.06f) return {B, 0.45f - lx * 2};
                return {G, 0.05f + 0.1f * (v - 0.82f) / 0.18f};
            }
            if (std::abs(lx) < half) {
                const float tier = v * 6 - std::floor(v * 6);
                float s = 0.55f - lx * 0.9f + tier * 0.25f - (std::abs(lx) > half - 0.06f ? 0.2f : 0.0f);
                s += (hash01(int(u * 60), int(v * 60), 3) - 0.5f) * 0.2f;
                return {G, s};
            }
            return {G, 0.12f + 0.12f * clumps(u, v, 0.12f, 71)};
        }
        if (variant == 2) {
            // A clipped hedge under the tree tops behind it.
            const float top = 0.14f + 0.02f * std::sin(u * 25);
            if (v < top) return {G, 0.1f + 0.2f * clumps(u, v, 0.08f, 81)};
            if (v > 0.94f) return {B, 0.15f};
            float s = 0.62f - (v - top) * 0.45f + (hash01(int(u * 70), int(v * 70), 9) - 0.5f) * 0.35f;
            if (v < top + 0.04f) s += 0.2f;
            return {G, s};
        }
        // Broad leafy trees over their trunks.
        const float canopy = 0.72f + 0.06f * std::sin(u * 17);
        if (v > canopy) {
            for (float tu : {0.24f, 0.71f}) {
                const float w = 0.055f + (v - canopy) * 0.12f;
                if (std::abs(u - tu) < w) return {B, 0.5f - (u - tu) / w * 0.35f};
            }
            if (v > 0.93f) return {G, 0.45f + (hash01(int(u * 40), 5, 2) - 0.5f) * 0.4f};
            return {G, 0.06f};
        }
        const float c = clumps(u, v, 0.16f, 51);
        return {G, c < 0 ? 0.05f : 0.1f + 0.85f * c};
    };
    st.background = [=](int y) -> Tex {
        if (y < kHorizon) return {Sky, y / kHorizon};
        return {G, 0.2f + 0.6f * std::pow((y - kHorizon) / (88 - kHorizon), 0.8f)};
    };
    st.fog = 0.1f;
    st.side = 0.8f;
    return st;
}

Style style_of(int type) {
    switch (type) {
        case 0: return dungeon1();
        case 1: return dungeon2();
        case 2: return city();
        case 3: return wilderness();
    }
    throw std::out_of_range("map type");
}

// The last source column any door piece of the sprite takes (0-3 front, 4-11 side).
int last_door_column(int sprite) {
    int last = 0;
    for (const WallPiece& p : front_pieces())
        if (p.sprite == sprite) last = std::max(last, p.x2);
    for (const WallPiece& p : side_pieces())
        if (p.sprite == sprite) last = std::max(last, p.x2);
    return last;
}

float fog_at(const Style& st, float depth) {
    // Light falls off with distance, but never so far that a door and its
    // wall become one colour.
    return std::max(0.42f, 1.0f / (1.0f + st.fog * std::max(0.0f, depth - 1.0f)));
}

// A front sprite: the door image at x 0, the wall image at the door offset.
Image front_sprite(const Style& st, int k, int variant) {
    const WallSprite& sp = wall_sprites()[k];
    const WallPiece& p = front_pieces()[k];
    const Plane& pl = kPlanes[k + 1];
    Image img(sp.units * 8, sp.rows, 0);
    // The face starts at source column (dest x of the piece - source x1) back to the plane's left edge.
    const int face_x0 = int(pl.left) - (p.dx - p.x1);
    const float fw = pl.right - pl.left, fh = float(sp.rows);
    const float fog = fog_at(st, pl.depth);
    // The wall image first, then the door image over the columns the door pieces use.
    for (int half = 1; half >= 0; --half) {
        const bool door = half == 0;
        const int shift = door ? 0 : p.door_offset;
        const int last = door ? last_door_column(k) : img.w - 1 - shift;
        for (int y = 0; y < sp.rows; ++y)
            for (int x = 0; x <= last; ++x) {
                const float u = (x - face_x0 + 0.5f) / fw, v = (y + 0.5f) / fh;
                Tex t = st.face(std::clamp(u, 0.0f, 1.0f), v, 1 / fw, 1 / fh, variant, door);
                img.at(x + shift, y) = uint8_t(pick(*t.ramp, t.s * fog, x + p.dx - p.x1, y + p.dy, t.flat));
            }
    }
    return img;
}

Image side_sprite(const Style& st, int k, int variant) {
    const WallSprite& sp = wall_sprites()[4 + k];
    const WallPiece& p = side_pieces()[k];
    const SideGeometry& g = kSides[k];
    const Plane& pn = kPlanes[g.near];
    const Plane& pf = kPlanes[g.near + 1];
    const float xn = edge_x(g.near, g.cells), xf = edge_x(g.near + 1, g.cells);
    Image img(sp.units * 8, sp.rows, 0);
    // The stretch of the wall the pieces of this sprite show.
    int first_column = 999;
    for (const WallPiece& q : side_pieces())
        if (q.sprite == 4 + k) first_column = std::min(first_column, q.x1);
    const float x_lo = float(g.origin + first_column), x_hi = float(g.origin + last_door_column(4 + k) + 1);
    for (int half = 1; half >= 0; --half) {
        const bool door = half == 0;
        const int shift = door ? 0 : p.door_offset;
        const int last = door ? last_door_column(4 + k) : img.w - 1 - shift;
        for (int y = 0; y < sp.rows; ++y)
            for (int x = 0; x <= last; ++x) {
                const int tx = x + shift;
                const float vx = g.origin + x + 0.5f, vy = g.top + y + 0.5f;  // view position
                // Every column of the piece is wall between its top and bottom edges.
                const float a = std::clamp((vx - xn) / (xf - xn), 0.0f, 1.0f);
                {
                    const float top = pn.top + (pf.top - pn.top) * a, bottom = pn.bottom + (pf.bottom - pn.bottom) * a;
                    if (vy >= top && vy < bottom) {
                        // Perspective: 1 / depth runs evenly across the screen.
                        const float inv = 1 / pn.depth + (1 / pf.depth - 1 / pn.depth) * a;
                        const float depth = 1 / inv;
                        const float u = (depth - pn.depth) / (pf.depth - pn.depth);
                        const float a1 = std::min(1.0f, (vx + 1 - xn) / (xf - xn));
                        const float d1 = 1 / (1 / pn.depth + (1 / pf.depth - 1 / pn.depth) * a1);
                        const float fu = std::max(0.002f, (d1 - depth) / (pf.depth - pn.depth));
                        const float v = (vy - top) / (bottom - top);
                        // A door is drawn across the part of the wall its pieces show, so
                        // that it reads even where only the end of the wall is seen.
                        float uu = u, ff = fu;
                        if (door) {
                            uu = (vx - x_lo) / (x_hi - x_lo);
                            ff = 1 / (x_hi - x_lo);
                        }
                        const Tex t = st.face(std::clamp(uu, 0.0f, 1.0f), v, ff, 1 / (bottom - top), variant, door);
                        img.at(tx, y) = uint8_t(pick(*t.ramp, t.s * st.side * fog_at(st, depth), x + g.origin, y + g.top, t.flat));
                        continue;
                    }
                }
                const Tex t = st.background(g.top + y);
                img.at(tx, y) = uint8_t(pick(*t.ramp, t.s, x + g.origin, y + g.top));
            }
    }
    return img;
}

}  // namespace

WallSet wall_set(int type) {
    const Style st = style_of(type);
    WallSet ws;
    ws.palette = base_set();
    for (int i = 0; i < 16; ++i) ws.palette.dac[i] = ws.palette.dac[64 + i] = st.colours[i];
    fill_maps(ws.palette, 0, 16);
    fill_maps(ws.palette, 64, 16);
    // The view background: the left 56 pixels of an empty view.
    Image bg(56, 88);
    for (int y = 0; y < 88; ++y)
        for (int x = 0; x < 56; ++x) {
            const Tex t = st.background(y);
            bg.at(x, y) = uint8_t(pick(*t.ramp, t.s, x, y));
        }
    for (int variant = 0; variant < kWallVariants; ++variant) {
        std::vector<uint8_t> pic;
        if (variant == 0) pic = pack_nibbles(bg);
        for (int k = 0; k < 4; ++k) {
            const std::vector<uint8_t> b = pack_nibbles(front_sprite(st, k, variant));
            pic.insert(pic.end(), b.begin(), b.end());
        }
        for (int k = 0; k < 8; ++k) {
            const std::vector<uint8_t> b = pack_nibbles(side_sprite(st, k, variant));
            pic.insert(pic.end(), b.begin(), b.end());
        }
        const size_t want = variant == 0 ? kFirstWallPictureSize : kWallPictureSize;
        if (pic.size() != want) throw std::logic_error("wall picture size");
        ws.pictures[variant] = std::move(pic);
    }
    return ws;
}

}  // namespace kit
