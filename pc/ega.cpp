// The EGA planes, latches and registers, and the attribute controller. The
// CPU's accesses take the decoded path of ega_access.h; the plain model
// below, plane by plane as the hardware is described, takes them instead
// when asked for, and the tests and benchmarks hold the one to the other.
#include "ega.h"
#include "ega_access.h"

#include <cstring>

namespace pc {

namespace ega_access {
uint32_t planes[kWindowBytes];
State state;
}  // namespace ega_access

namespace {

using namespace ega_access;

uint8_t g_attr[kAttrRegisters];
uint8_t g_attr_index = 0;  // bits 0-4 register, bit 5 palette address source
bool g_attr_data_next = false;

bool g_planar = false;     // mode 0Dh: A000h is the planar window
bool g_plain_model = false;  // the plain model takes the accesses

// Whether pc.h's inline accesses may take the decoded path.
void set_direct() {
    state.direct_ports = !g_plain_model;
    state.direct_window = g_planar && !g_plain_model;
}

// ---- the plain model: plane by plane, as the hardware is described ---------

uint8_t plane_byte(int p, uint16_t offset) { return uint8_t(planes[offset] >> (8 * p)); }

void set_plane_byte(int p, uint16_t offset, uint8_t v) {
    uint32_t& word = planes[offset];
    word = (word & ~(0xFFu << (8 * p))) | uint32_t(v) << (8 * p);
}

uint8_t latch(int p) { return uint8_t(state.latches >> (8 * p)); }

void set_latch(int p, uint8_t v) { state.latches = (state.latches & ~(0xFFu << (8 * p))) | uint32_t(v) << (8 * p); }

// The logical function against the latch: 0 replace, 1 AND, 2 OR, 3 XOR.
uint8_t apply_function(uint8_t data, uint8_t held) {
    switch ((state.gc[kDataRotate] >> 3) & 3) {
    case 1: return data & held;
    case 2: return data | held;
    case 3: return data ^ held;
    default: return data;
    }
}

uint8_t plain_read(uint16_t offset) {
    for (int p = 0; p < 4; ++p) set_latch(p, plane_byte(p, offset));
    if (!(state.gc[kMode] & 0x08)) return latch(state.gc[kReadMap] & 3);
    uint8_t differ = 0;
    for (int p = 0; p < 4; ++p) {
        if (!(state.gc[kColourDontCare] & (1 << p))) continue;
        const uint8_t want = (state.gc[kColourCompare] & (1 << p)) ? 0xFF : 0x00;
        differ |= uint8_t(latch(p) ^ want);
    }
    return uint8_t(~differ);
}

void plain_write(uint16_t offset, uint8_t value) {
    const uint8_t map_mask = state.seq[2] & 0x0F;
    const int write_mode = state.gc[kMode] & 3;
    if (write_mode == 1) {  // the latches as they are: a fast byte copy
        for (int p = 0; p < 4; ++p)
            if (map_mask & (1 << p)) set_plane_byte(p, offset, latch(p));
        return;
    }
    uint8_t bit_mask = state.gc[kBitMask];
    const uint8_t rotated = rotate_right(value, state.gc[kDataRotate] & 7);
    if (write_mode == 3) bit_mask &= rotated;  // the rotated byte masks the set/reset colour
    for (int p = 0; p < 4; ++p) {
        if (!(map_mask & (1 << p))) continue;
        const uint8_t bit = uint8_t(1 << p);
        uint8_t data;
        switch (write_mode) {
        case 0:
            data = (state.gc[kEnableSetReset] & bit) ? ((state.gc[kSetReset] & bit) ? 0xFF : 0x00) : rotated;
            break;
        case 2:  // CPU bit p spread over the byte; no rotation
            data = (value & bit) ? 0xFF : 0x00;
            break;
        default:  // 3
            data = (state.gc[kSetReset] & bit) ? 0xFF : 0x00;
            break;
        }
        data = apply_function(data, latch(p));
        set_plane_byte(p, offset, uint8_t((data & bit_mask) | (latch(p) & ~bit_mask)));
    }
}

void decode_all() {
    state.path.map_lanes = kLanes.v[state.seq[2] & 0x0F];
    for (uint8_t i = 0; i < kGcRegisters; ++i) decode_gc(i);
}

}  // namespace

void ega_reset() {
    std::memset(state.seq, 0, sizeof state.seq);
    state.seq[2] = 0x0F;
    state.seq_index = 0;
    std::memset(state.gc, 0, sizeof state.gc);
    state.gc[kColourDontCare] = 0x0F;
    state.gc[kBitMask] = 0xFF;
    state.gc_index = 0;
    state.latches = 0;
    std::memset(g_attr, 0, sizeof g_attr);
    for (int i = 0; i < kAttrPalette; ++i) g_attr[i] = uint8_t(i < 8 ? i : i + 8);  // 0-7, 10h-17h
    g_attr[0x10] = 0x01;  // graphics
    g_attr[kAttrPlaneEnable] = 0x0F;
    g_attr_index = 0x20;
    g_attr_data_next = false;
    decode_all();
    set_direct();
}

void ega_clear() { std::memset(planes, 0, sizeof planes); }

uint8_t ega_plane_byte(int p, uint32_t offset) { return plane_byte(p & 3, uint16_t(offset)); }
void ega_set_plane_byte(int p, uint32_t offset, uint8_t v) { set_plane_byte(p & 3, uint16_t(offset), v); }

void ega_fill_plane(int p, uint8_t v) {
    for (uint32_t i = 0; i < kEgaPlaneBytes; ++i) set_plane_byte(p & 3, uint16_t(i), v);
}

const uint32_t* ega_planes() { return planes; }

void ega_set_planar(bool planar) {
    g_planar = planar;
    set_direct();
}

// A read loads all four latches from the addressed byte. Read mode 0
// returns the plane chosen by read map select; read mode 1 returns a 1 for
// every pixel whose planes (those the colour don't care register counts)
// match the colour compare register.
uint8_t ega_cpu_read(uint16_t offset) { return g_plain_model ? plain_read(offset) : read(offset); }

// A write builds one byte for each plane by the write mode, combines it
// with that plane's latch by the function and the bit mask, and stores it
// in the planes that the map mask enables.
void ega_cpu_write(uint16_t offset, uint8_t value) {
    if (g_plain_model)
        plain_write(offset, value);
    else
        write(offset, value);
}

void ega_use_plain_model(bool on) {
    g_plain_model = on;
    set_direct();
}

void ega_latches(uint8_t out[4]) {
    for (int p = 0; p < 4; ++p) out[p] = latch(p);
}

uint8_t ega_port_read(uint16_t port) {
    switch (port) {
    case 0x3C0: return g_attr_index;
    case 0x3C1: return ega_attr(g_attr_index & 0x1F);
    case 0x3C4: return state.seq_index;
    case 0x3C5: return state.seq_index < kSeqRegisters ? state.seq[state.seq_index] : 0xFF;
    case 0x3CE: return state.gc_index;
    case 0x3CF: return state.gc_index < kGcRegisters ? state.gc[state.gc_index] : 0xFF;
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
    default: port_write(port, value); break;  // the sequencer and graphics controller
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
