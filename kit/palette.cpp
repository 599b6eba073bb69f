#include "kit/palette.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kit {

Dac dac_from_hex(uint32_t rgb) {
    auto c = [](uint32_t v) { return uint8_t((v * 63 + 127) / 255); };
    return {c(rgb >> 16 & 0xFF), c(rgb >> 8 & 0xFF), c(rgb & 0xFF)};
}

Rgb rgb_from_dac(Dac d) {
    auto c = [](int v) { return uint8_t((v * 255 + 31) / 63); };
    return {c(d.r & 63), c(d.g & 63), c(d.b & 63)};
}

Rgb rgbi_colour(int i) {
    static const uint32_t kColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                          0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                          0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    const uint32_t c = kColours[i & 15];
    return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
}

const char* adapter_name(Adapter a) {
    switch (a) {
        case Adapter::vga: return "vga";
        case Adapter::ega: return "ega";
        case Adapter::tandy: return "tandy";
        case Adapter::cga: return "cga";
    }
    return "?";
}

std::vector<uint8_t> PaletteSet::bytes() const {
    std::vector<uint8_t> out;
    out.reserve(kPaletteSetSize);
    for (const Dac& d : dac) out.insert(out.end(), {d.r, d.g, d.b});
    out.insert(out.end(), ega_registers.begin(), ega_registers.end());
    out.insert(out.end(), ega_map.begin(), ega_map.end());
    out.push_back(cga_background);
    out.push_back(cga_palette);
    out.insert(out.end(), cga_map.begin(), cga_map.end());
    if (out.size() != kPaletteSetSize) throw std::logic_error("palette set size");
    return out;
}

PaletteSet PaletteSet::from_bytes(const uint8_t* p) {
    PaletteSet s;
    for (int i = 0; i < 256; ++i) s.dac[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
    std::copy(p + 768, p + 784, s.ega_registers.begin());
    std::copy(p + 784, p + 1040, s.ega_map.begin());
    s.cga_background = p[1040];
    s.cga_palette = p[1041];
    std::copy(p + 1042, p + 1298, s.cga_map.begin());
    return s;
}

Rgb ega_register_colour(uint8_t reg) {
    const int index = (reg & 7) | (reg & 0x10 ? 8 : 0);
    return rgbi_colour(index);
}

Rgb cga_colour(uint8_t background, uint8_t palette, int pixel) {
    if ((pixel & 3) == 0) return rgbi_colour(background & 15);
    // Palette 0 shows 2, 4, 6 and palette 1 shows 3, 5, 7; the bright set adds 8.
    const int base = (palette & 1) ? 1 : 0;
    const int colour = 2 * (pixel & 3) + base + ((background & 0x10) ? 8 : 0);
    return rgbi_colour(colour);
}

Rgb shown_colour(const PaletteSet& set, Adapter a, uint8_t value) {
    switch (a) {
        case Adapter::vga: return rgb_from_dac(set.dac[value]);
        case Adapter::ega: return ega_register_colour(set.ega_registers[set.ega_map[value] & 15]);
        case Adapter::tandy: return rgbi_colour(set.ega_map[value] & 15);
        case Adapter::cga: return cga_colour(set.cga_background, set.cga_palette, set.cga_map[value] & 3);
    }
    return {};
}

double match_distance(Rgb want, Rgb shown) {
    // The small palettes show only vivid hues: the wanted colour is taken
    // twice as saturated (about its brightness), so that a muted green finds
    // green rather than grey; then the plain distance in RGB.
    const double y = 0.299 * want.r + 0.587 * want.g + 0.114 * want.b;
    auto vivid = [y](double c) { return std::clamp(y + 2 * (c - y), 0.0, 255.0); };
    const double dr = vivid(want.r) - shown.r, dg = vivid(want.g) - shown.g, db = vivid(want.b) - shown.b;
    return dr * dr + dg * dg + db * db;
}

double cga_distance(Rgb want, Rgb shown) {
    // Four colours, three of them bright: brightness decides, the wanted one
    // lifted so that the middle shades reach cyan and magenta instead of
    // black; the colour difference then chooses between those two.
    auto yuv = [](Rgb c, double& y, double& u, double& v) {
        y = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
        u = c.b - y;
        v = c.r - y;
    };
    double yw, uw, vw, ys, us, vs;
    yuv(want, yw, uw, vw);
    yuv(shown, ys, us, vs);
    const double lifted = 255 * std::pow(yw / 255, 0.65);
    return 4 * (lifted - ys) * (lifted - ys) + (uw - us) * (uw - us) + (vw - vs) * (vw - vs);
}

void fill_maps(PaletteSet& set, int first, int count) {
    for (int v = first; v < first + count && v < 256; ++v) {
        const Rgb want = rgb_from_dac(set.dac[v]);
        int best = 0;
        double best_d = 1e30;
        for (int i = 0; i < 16; ++i) {
            const double d = match_distance(want, ega_register_colour(set.ega_registers[i]));
            if (d < best_d) best_d = d, best = i;
        }
        set.ega_map[v] = uint8_t(best);
        best = 0;
        best_d = 1e30;
        for (int p = 0; p < 4; ++p) {
            const double d = cga_distance(want, cga_colour(set.cga_background, set.cga_palette, p));
            if (d < best_d) best_d = d, best = p;
        }
        set.cga_map[v] = uint8_t(best);
    }
}

void set_adapter_choice(PaletteSet& set) {
    // The registers as the mode set leaves them: register i shows RGBI colour i,
    // so EGA and Tandy show every value alike.
    for (int i = 0; i < 16; ++i) set.ega_registers[i] = uint8_t(i < 8 ? i : 0x10 + (i - 8));
    // Black, light cyan, light magenta and white.
    set.cga_background = 0x10;
    set.cga_palette = 1;
}

const std::array<Dac, 16>& window_colours() {
    static const std::array<Dac, 16> kColours = [] {
        const uint32_t hex[16] = {
            0x000000,  // 0 black: message text, shadows
            0x101830,  // 1 night blue
            0x28304c,  // 2 slate
            0x123e48,  // 3 deep teal: progress and header fills
            0x402814,  // 4 dark wood
            0xd0a040,  // 5 gold: window borders
            0xa87888,  // 6 dusty rose: message box fill
            0x707480,  // 7 stone grey
            0x383840,  // 8 dark grey
            0x5c3c20,  // 9 wood
            0x204c28,  // 10 forest green
            0xb0b4bc,  // 11 light grey
            0x1c2458,  // 12 deep blue: dialog fill, box messages
            0xe07850,  // 13 copper: titles, the line dialog fill
            0x80f0ff,  // 14 ice blue: highlight
            0xfff8e8,  // 15 warm white: normal text
        };
        std::array<Dac, 16> c{};
        for (int i = 0; i < 16; ++i) c[i] = dac_from_hex(hex[i]);
        return c;
    }();
    return kColours;
}

PaletteSet base_set() {
    PaletteSet s;
    set_adapter_choice(s);
    for (int i = 0; i < 256; ++i) {
        const uint8_t g = uint8_t(i * 63 / 255);
        s.dac[i] = {g, g, g};
    }
    const auto& w = window_colours();
    std::copy(w.begin(), w.end(), s.dac.begin());
    fill_maps(s);
    return s;
}

std::vector<Dac> ramp(int n, std::initializer_list<uint32_t> stops) {
    std::vector<uint32_t> s(stops);
    std::vector<Dac> out;
    if (n <= 0 || s.empty()) return out;
    for (int i = 0; i < n; ++i) {
        const double t = n == 1 ? 0.0 : double(i) / (n - 1) * double(s.size() - 1);
        const int k = std::min(int(t), int(s.size()) - 2 < 0 ? 0 : int(s.size()) - 2);
        const double f = s.size() == 1 ? 0.0 : t - k;
        auto ch = [&](int shift) {
            const double a = (s[k] >> shift) & 0xFF;
            const double b = s.size() == 1 ? a : (s[k + 1] >> shift) & 0xFF;
            return uint32_t(std::lround(a + (b - a) * f));
        };
        out.push_back(dac_from_hex(ch(16) << 16 | ch(8) << 8 | ch(0)));
    }
    return out;
}

}  // namespace kit
