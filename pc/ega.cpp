// The EGA planes, latches and registers, and the attribute controller.
#include "ega.h"

#include <cstring>

namespace pc {

namespace {

uint8_t g_planes[4][kEgaPlaneBytes];
uint8_t g_latch[4];

// Sequencer: index 2 is the map mask (the planes a CPU write reaches).
uint8_t g_seq_index = 0;
uint8_t g_seq[5];
// Graphics controller registers 0-8.
enum : uint8_t {
    kSetReset = 0,
    kEnableSetReset = 1,
    kColourCompare = 2,
    kDataRotate = 3,  // bits 0-2 rotate count, bits 3-4 function
    kReadMap = 4,
    kMode = 5,        // bits 0-1 write mode, bit 3 read mode
    kMisc = 6,
    kColourDontCare = 7,
    kBitMask = 8,
};
uint8_t g_gc_index = 0;
uint8_t g_gc[9];

uint8_t g_attr[kAttrRegisters];
uint8_t g_attr_index = 0;  // bits 0-4 register, bit 5 palette address source
bool g_attr_data_next = false;

uint8_t rotate_right(uint8_t v, int n) {
    n &= 7;
    return n ? uint8_t((v >> n) | (v << (8 - n))) : v;
}

// The logical function against the latch: 0 replace, 1 AND, 2 OR, 3 XOR.
uint8_t apply_function(uint8_t data, uint8_t latch) {
    switch ((g_gc[kDataRotate] >> 3) & 3) {
    case 1: return data & latch;
    case 2: return data | latch;
    case 3: return data ^ latch;
    default: return data;
    }
}

}  // namespace

void ega_reset() {
    std::memset(g_seq, 0, sizeof g_seq);
    g_seq[2] = 0x0F;
    g_seq_index = 0;
    std::memset(g_gc, 0, sizeof g_gc);
    g_gc[kColourDontCare] = 0x0F;
    g_gc[kBitMask] = 0xFF;
    g_gc_index = 0;
    std::memset(g_latch, 0, sizeof g_latch);
    std::memset(g_attr, 0, sizeof g_attr);
    for (int i = 0; i < kAttrPalette; ++i) g_attr[i] = uint8_t(i < 8 ? i : i + 8);  // 0-7, 10h-17h
    g_attr[0x10] = 0x01;  // graphics
    g_attr[kAttrPlaneEnable] = 0x0F;
    g_attr_index = 0x20;
    g_attr_data_next = false;
}

void ega_clear() { std::memset(g_planes, 0, sizeof g_planes); }

const uint8_t* ega_plane(int p) { return g_planes[p & 3]; }
uint8_t* ega_plane_mut(int p) { return g_planes[p & 3]; }

// A read loads all four latches from the addressed byte. Read mode 0
// returns the plane chosen by read map select; read mode 1 returns a 1 for
// every pixel whose planes (those the colour don't care register counts)
// match the colour compare register.
uint8_t ega_cpu_read(uint16_t offset) {
    for (int p = 0; p < 4; ++p) g_latch[p] = g_planes[p][offset];
    if (!(g_gc[kMode] & 0x08)) return g_latch[g_gc[kReadMap] & 3];
    uint8_t differ = 0;
    for (int p = 0; p < 4; ++p) {
        if (!(g_gc[kColourDontCare] & (1 << p))) continue;
        const uint8_t want = (g_gc[kColourCompare] & (1 << p)) ? 0xFF : 0x00;
        differ |= uint8_t(g_latch[p] ^ want);
    }
    return uint8_t(~differ);
}

// A write builds one byte for each plane by the write mode, combines it
// with that plane's latch by the function and the bit mask, and stores it
// in the planes that the map mask enables.
void ega_cpu_write(uint16_t offset, uint8_t value) {
    const uint8_t map_mask = g_seq[2] & 0x0F;
    const int write_mode = g_gc[kMode] & 3;
    if (write_mode == 1) {  // the latches as they are: a fast byte copy
        for (int p = 0; p < 4; ++p)
            if (map_mask & (1 << p)) g_planes[p][offset] = g_latch[p];
        return;
    }
    uint8_t bit_mask = g_gc[kBitMask];
    const uint8_t rotated = rotate_right(value, g_gc[kDataRotate] & 7);
    if (write_mode == 3) bit_mask &= rotated;  // the rotated byte masks the set/reset colour
    for (int p = 0; p < 4; ++p) {
        if (!(map_mask & (1 << p))) continue;
        const uint8_t bit = uint8_t(1 << p);
        uint8_t data;
        switch (write_mode) {
        case 0:
            data = (g_gc[kEnableSetReset] & bit) ? ((g_gc[kSetReset] & bit) ? 0xFF : 0x00) : rotated;
            break;
        case 2:  // CPU bit p spread over the byte; no rotation
            data = (value & bit) ? 0xFF : 0x00;
            break;
        default:  // 3
            data = (g_gc[kSetReset] & bit) ? 0xFF : 0x00;
            break;
        }
        data = apply_function(data, g_latch[p]);
        g_planes[p][offset] = uint8_t((data & bit_mask) | (g_latch[p] & ~bit_mask));
    }
}

uint8_t ega_port_read(uint16_t port) {
    switch (port) {
    case 0x3C0: return g_attr_index;
    case 0x3C1: return ega_attr(g_attr_index & 0x1F);
    case 0x3C4: return g_seq_index;
    case 0x3C5: return g_seq_index < 5 ? g_seq[g_seq_index] : 0xFF;
    case 0x3CE: return g_gc_index;
    case 0x3CF: return g_gc_index < 9 ? g_gc[g_gc_index] : 0xFF;
    default: return 0xFF;
    }
}

void ega_port_write(uint16_t port, uint8_t value) {
    switch (port) {
    case 0x3C0:  // index and data through one port, in turn
        if (!g_attr_data_next) {
            g_attr_index = value & 0x3F;
        } else {
            ega_set_attr(g_attr_index & 0x1F, value);
        }
        g_attr_data_next = !g_attr_data_next;
        break;
    case 0x3C4: g_seq_index = value & 0x07; break;
    case 0x3C5:
        if (g_seq_index < 5) g_seq[g_seq_index] = value;
        break;
    case 0x3CE: g_gc_index = value & 0x0F; break;
    case 0x3CF:
        if (g_gc_index < 9) g_gc[g_gc_index] = value;
        break;
    default: break;
    }
}

uint8_t ega_attr(int index) { return (index >= 0 && index < kAttrRegisters) ? g_attr[index] : 0; }

void ega_set_attr(int index, uint8_t value) {
    if (index < 0 || index >= kAttrRegisters) return;
    g_attr[index] = index < kAttrPalette ? uint8_t(value & 0x3F) : value;  // palette: 6 bits
}

void ega_attr_flipflop_reset() { g_attr_data_next = false; }

uint8_t ega_pixel_colour(uint8_t pixel) {
    const uint8_t v = g_attr[pixel & g_attr[kAttrPlaneEnable] & 0x0F];
    return uint8_t((v & 0x07) | ((v >> 1) & 0x08));  // bit 4 intensity becomes RGBI bit 3
}

}  // namespace pc
