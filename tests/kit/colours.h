// How each adapter shows a value, as the machine fixes it, for the tests.
#pragma once

#include <array>
#include <cstdint>

#include "kit/unpack.h"

namespace kit_test {

struct Colour {
    int r, g, b;
    double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

inline Colour rgbi(int i) {
    static const uint32_t k[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    const uint32_t c = k[i & 15];
    return {int(c >> 16), int(c >> 8 & 255), int(c & 255)};
}

inline Colour from_dac(int r, int g, int b) { return {(r * 255 + 31) / 63, (g * 255 + 31) / 63, (b * 255 + 31) / 63}; }

inline Colour ega_register(int reg) { return rgbi((reg & 7) | (reg & 0x10 ? 8 : 0)); }

inline Colour cga_pixel(int background, int palette, int p) {
    if (p == 0) return rgbi(background & 15);
    return rgbi(2 * p + (palette & 1) + (background & 0x10 ? 8 : 0));
}

enum Adapter { kVga, kEga, kTandy, kCga };
constexpr std::array<Adapter, 4> kAllAdapters = {kVga, kEga, kTandy, kCga};

// The colour of a value with the set active (its maps and registers).
inline Colour shown(const Pal& p, Adapter a, int v) {
    switch (a) {
        case kVga: return from_dac(p.dac(v, 0), p.dac(v, 1), p.dac(v, 2));
        case kEga: return ega_register(p.ega_register(p.ega_map(v) & 15));
        case kTandy: return rgbi(p.ega_map(v));
        case kCga: return cga_pixel(p.cga_background(), p.cga_palette(), p.cga_map(v) & 3);
    }
    return {};
}

// Copies colours of `from` into `into` as the programs merge them.
inline void merge(Pal& into, const Pal& from, int src, int dst, int count) {
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k) into.raw[3 * (dst + i) + k] = from.raw[3 * (src + i) + k];
        into.raw[784 + dst + i] = from.raw[784 + src + i];
        into.raw[1042 + dst + i] = from.raw[1042 + src + i];
    }
}

}  // namespace kit_test
