// Turning video memory into RGB, and noticing when the screen changed.
#include "render.h"

#include "cga.h"
#include "ega.h"
#include "tandy.h"
#include "vga.h"
#include "video.h"

#include <array>
#include <cstring>
#include <vector>

namespace pc {

const uint8_t kRgbiColours[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

namespace {

using Rgb = std::array<uint8_t, 3>;

void put(uint8_t*& out, const Rgb& c) {
    out[0] = c[0];
    out[1] = c[1];
    out[2] = c[2];
    out += 3;
}

Rgb rgbi(uint8_t colour) {
    const uint8_t* c = kRgbiColours[colour & 15];
    return {c[0], c[1], c[2]};
}

void render_vga(uint8_t* out) {
    Rgb lut[256];
    const uint8_t* dac = vga_dac();
    for (int i = 0; i < 256; ++i)
        lut[i] = {dac_to_8bit(dac[i * 3]), dac_to_8bit(dac[i * 3 + 1]), dac_to_8bit(dac[i * 3 + 2])};
    const uint8_t* mem = vga_memory();
    for (uint32_t i = 0; i < kVgaScreenBytes; ++i) put(out, lut[mem[i]]);
}

// For each plane byte, its eight bits spread one to a nibble, the leftmost
// pixel in the top nibble; four of these ORed at shifts 0-3 give the eight
// four-bit pixel values.
struct Spread {
    uint32_t t[256];
    constexpr Spread() : t{} {
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k)
                if (b & (0x80 >> k)) t[b] |= 1u << (4 * (7 - k));
    }
};
constexpr Spread kSpread;

// Each address's four plane bytes give eight pixels; they go out as four
// pairs, each pair's six bytes of colour looked up at once.
void render_ega(uint8_t* out) {
    Rgb lut[16];
    for (int i = 0; i < 16; ++i) lut[i] = rgbi(ega_pixel_colour(uint8_t(i)));
    uint8_t pairs[256][8] = {};
    for (int b = 0; b < 256; ++b) {
        std::memcpy(pairs[b], lut[b >> 4].data(), 3);
        std::memcpy(pairs[b] + 3, lut[b & 15].data(), 3);
    }
    const uint32_t* planes = ega_planes();
    for (uint32_t i = 0; i < kEgaScreenBytes; ++i, out += 24) {
        const uint32_t w = planes[i];
        const uint32_t px = kSpread.t[w & 0xFF] | kSpread.t[(w >> 8) & 0xFF] << 1 |
                            kSpread.t[(w >> 16) & 0xFF] << 2 | kSpread.t[w >> 24] << 3;
        // Eight bytes at a time, each store overlapping the next pair's
        // first two; the last pair writes its six only.
        std::memcpy(out, pairs[px >> 24], 8);
        std::memcpy(out + 6, pairs[(px >> 16) & 0xFF], 8);
        std::memcpy(out + 12, pairs[(px >> 8) & 0xFF], 8);
        std::memcpy(out + 18, pairs[px & 0xFF], 6);
    }
}

void render_cga(uint8_t* out) {
    Rgb lut[4];
    for (int i = 0; i < 4; ++i) lut[i] = rgbi(cga_pixel_colour(uint8_t(i)));
    const uint8_t* mem = cga_memory();
    for (int y = 0; y < kScreenH; ++y) {
        const uint8_t* row = mem + cga_offset(0, y);
        for (int b = 0; b < kScreenW / 4; ++b) {
            const uint8_t v = row[b];
            put(out, lut[v >> 6]);
            put(out, lut[(v >> 4) & 3]);
            put(out, lut[(v >> 2) & 3]);
            put(out, lut[v & 3]);
        }
    }
}

void render_tandy(uint8_t* out) {
    Rgb lut[16];
    for (int i = 0; i < 16; ++i) lut[i] = rgbi(uint8_t(i));
    const uint8_t* mem = tandy_memory();
    for (int y = 0; y < kScreenH; ++y) {
        const uint8_t* row = mem + tandy_offset(0, y);
        for (int b = 0; b < kScreenW / 2; ++b) {
            put(out, lut[row[b] >> 4]);
            put(out, lut[row[b] & 15]);
        }
    }
}

// What the screen is made of, as last seen by video_changed.
struct Snapshot {
    bool valid = false;
    uint8_t mode = 0;
    std::vector<uint8_t> memory;
    uint8_t dac[kDacEntries * 3] = {};
    uint8_t attr[kAttrRegisters] = {};
    uint8_t colour_select = 0;
};
Snapshot g_seen;

// Compares one part of the state with its copy and brings the copy up to date.
bool differs(uint8_t* seen, const uint8_t* now, size_t n) {
    if (std::memcmp(seen, now, n) == 0) return false;
    std::memcpy(seen, now, n);
    return true;
}

}  // namespace

void video_render(uint8_t* rgb) {
    switch (video_mode()) {
    case 0x04: render_cga(rgb); break;
    case 0x09: render_tandy(rgb); break;
    case 0x0D: render_ega(rgb); break;
    case 0x13: render_vga(rgb); break;
    default: std::memset(rgb, 0, size_t(kScreenW) * kScreenH * 3); break;  // text: not shown
    }
}

bool video_changed() {
    const uint8_t mode = video_mode();
    size_t bytes = 0;
    switch (mode) {
    case 0x04:
    case 0x09: bytes = kCgaBytes; break;
    case 0x0D: bytes = kEgaScreenBytes * sizeof(uint32_t); break;
    case 0x13: bytes = kVgaScreenBytes; break;
    default: break;
    }
    bool changed = !g_seen.valid || g_seen.mode != mode || g_seen.memory.size() != bytes;
    g_seen.valid = true;
    g_seen.mode = mode;
    g_seen.memory.resize(bytes);
    uint8_t* seen = g_seen.memory.data();
    switch (mode) {
    case 0x04: changed |= differs(seen, cga_memory(), kCgaBytes); break;
    case 0x09: changed |= differs(seen, tandy_memory(), kTandyBytes); break;
    case 0x0D: changed |= differs(seen, reinterpret_cast<const uint8_t*>(ega_planes()), bytes); break;
    case 0x13: changed |= differs(seen, vga_memory(), kVgaScreenBytes); break;
    default: break;
    }
    changed |= differs(g_seen.dac, vga_dac(), sizeof g_seen.dac);
    uint8_t attr[kAttrRegisters];
    for (int i = 0; i < kAttrRegisters; ++i) attr[i] = ega_attr(i);
    changed |= differs(g_seen.attr, attr, sizeof attr);
    const uint8_t cs = cga_colour_select();
    changed |= differs(&g_seen.colour_select, &cs, 1);
    return changed;
}

}  // namespace pc
