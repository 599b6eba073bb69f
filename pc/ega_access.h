// The CPU's side of the EGA as every access reaches it: the four planes
// behind the A000h window (kept side by side, the four bytes of an address
// in one word, so that an access to all four is one load or store), the
// latches, and the sequencer and graphics
// controller registers with what they make of an access worked out when
// they change. A pixel of the planar drawing paths is three or four
// accesses, so they are kept inline: pc.h's peekb, pokeb and outp take
// this path first. Nothing here is for the programs to call.
#pragma once

#include <cstdint>

namespace pc::ega_access {

constexpr uint32_t kWindow = 0xA0000;  // the planar window's linear address
constexpr uint32_t kWindowBytes = 0x10000;

// Graphics controller registers 0-8 (3CEh index, 3CFh data).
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
constexpr int kGcRegisters = 9;
constexpr int kSeqRegisters = 5;  // 3C4h index, 3C5h data; index 2 is the map mask

// Bit p of a 4-bit value spread over byte lane p of a word: the four
// planes' bytes of one address side by side, plane 0 lowest.
struct Lanes {
    uint32_t v[16];
    constexpr Lanes() : v() {
        for (int b = 0; b < 16; ++b)
            for (int p = 0; p < 4; ++p)
                if (b & (1 << p)) v[b] |= 0xFFu << (8 * p);
    }
};
inline constexpr Lanes kLanes;
constexpr uint32_t kEveryLane = 0x01010101u;

// The two writes that drawing uses most, taken without the general rule:
// the CPU byte into the planes as it is (write mode 0 with no set/reset,
// rotation or function, bit mask FFh), and a colour under the bit mask
// (write mode 2, no function).
enum WriteKind : uint8_t { kOtherWrite, kPlainWrite, kColourWrite };

// The registers decoded for an access.
struct Path {
    uint8_t write_mode;  // 0-3
    uint8_t function;    // 0 replace, 1 AND, 2 OR, 3 XOR
    uint8_t rotate;      // 0-7
    uint8_t read_lane;   // read mode 0: 8 x the read map; FFh: read mode 1
    bool plain_mode;     // write mode 0 with no set/reset, rotation or function
    bool colour_mode;    // write mode 2 with no function
    WriteKind kind;
    uint32_t map_lanes;  // FFh in the lane of every plane the map mask enables
    uint32_t bit_mask;   // the bit mask in every lane
    uint32_t set_reset;  // FFh in the lane of every set/reset bit
    uint32_t enabled;    // FFh in the lane of every enable set/reset bit
    uint32_t compare;    // read mode 1: the colour compare
    uint32_t counted;    // read mode 1: the planes the colour don't care counts
};

// The planes, apart from the registers so that a store into them is known
// to leave the decoded registers alone.
extern uint32_t planes[kWindowBytes];  // byte lane p: plane p

struct State {
    uint32_t latches;  // byte lane p: plane p's latch
    uint8_t seq_index;
    uint8_t seq[kSeqRegisters];
    uint8_t gc_index;
    uint8_t gc[kGcRegisters];
    Path path;
    // Ports and window take the decoded path below unless the plain model
    // is asked for (ega_use_plain_model); the window only in mode 0Dh.
    bool direct_ports;
    bool direct_window;
};
extern State state;

inline uint8_t rotate_right(uint8_t v, int n) {
    n &= 7;
    return n ? uint8_t((v >> n) | (v << (8 - n))) : v;
}

// One graphics controller register changed.
inline void decode_gc(uint8_t index) {
    Path& w = state.path;
    const uint8_t v = state.gc[index];
    switch (index) {
    case kSetReset: w.set_reset = kLanes.v[v & 0x0F]; break;
    case kEnableSetReset: w.enabled = kLanes.v[v & 0x0F]; break;
    case kColourCompare: w.compare = kLanes.v[v & 0x0F]; break;
    case kDataRotate:
        w.function = (v >> 3) & 3;
        w.rotate = v & 7;
        break;
    case kReadMap:
    case kMode:
        w.write_mode = state.gc[kMode] & 3;
        w.read_lane = (state.gc[kMode] & 0x08) ? 0xFF : uint8_t(8 * (state.gc[kReadMap] & 3));
        break;
    case kColourDontCare: w.counted = kLanes.v[v & 0x0F]; break;
    case kBitMask: w.bit_mask = v * kEveryLane; break;
    default: return;
    }
    if (index != kBitMask) {
        w.plain_mode = w.write_mode == 0 && w.enabled == 0 && w.rotate == 0 && w.function == 0;
        w.colour_mode = w.write_mode == 2 && w.function == 0;
    }
    w.kind = w.colour_mode                                    ? kColourWrite
             : w.plain_mode && w.bit_mask == 0xFFFFFFFFu ? kPlainWrite
                                                           : kOtherWrite;
}

// Ports 3C4h, 3C5h, 3CEh and 3CFh; false for any other port.
inline bool port_write(uint16_t port, uint8_t value) {
    switch (port) {
    case 0x3C4: state.seq_index = value & 0x07; return true;
    case 0x3C5:
        if (state.seq_index < kSeqRegisters) state.seq[state.seq_index] = value;
        if (state.seq_index == 2) state.path.map_lanes = kLanes.v[value & 0x0F];
        return true;
    case 0x3CE: state.gc_index = value & 0x0F; return true;
    case 0x3CF:
        if (state.gc_index < kGcRegisters) {
            state.gc[state.gc_index] = value;
            decode_gc(state.gc_index);
        }
        return true;
    default: return false;
    }
}

// A read loads all four latches; read mode 0 returns the read map's plane,
// read mode 1 a 1 for every pixel whose counted planes match the colour
// compare.
inline uint8_t read(uint16_t offset) {
    const uint32_t l = planes[offset];
    state.latches = l;
    const Path& w = state.path;
    if (w.read_lane != 0xFF) return uint8_t(l >> w.read_lane);
    uint32_t differ = (l ^ w.compare) & w.counted;
    differ |= differ >> 16;
    differ |= differ >> 8;
    return uint8_t(~differ);
}

// The four planes' bytes of a write by the general rule: made by the write
// mode, combined with the latches by the function and the bit mask.
inline uint32_t combine(const Path& w, uint8_t value, uint32_t l) {
    if (w.write_mode == 1) return l;  // the latches as they are
    const uint32_t rotated = rotate_right(value, w.rotate) * kEveryLane;
    uint32_t data, mask = w.bit_mask;
    switch (w.write_mode) {
    case 0: data = (w.set_reset & w.enabled) | (rotated & ~w.enabled); break;
    case 2: data = kLanes.v[value & 0x0F]; break;  // the CPU's colour; no rotation
    default:  // 3: the rotated byte masks the set/reset colour
        data = w.set_reset;
        mask &= rotated;
        break;
    }
    switch (w.function) {
    case 1: data &= l; break;
    case 2: data |= l; break;
    case 3: data ^= l; break;
    default: break;
    }
    return (data & mask) | (l & ~mask);
}

// A write makes all four planes' bytes at once and stores those of the
// planes the map mask enables.
inline void write(uint16_t offset, uint8_t value) {
    const Path& w = state.path;
    uint32_t out;
    switch (w.kind) {
    case kPlainWrite: out = value * kEveryLane; break;
    case kColourWrite: out = (kLanes.v[value & 0x0F] & w.bit_mask) | (state.latches & ~w.bit_mask); break;
    default: out = combine(w, value, state.latches); break;
    }
    uint32_t& word = planes[offset];
    word = w.map_lanes == 0xFFFFFFFFu ? out : (out & w.map_lanes) | (word & ~w.map_lanes);
}

// The window's offset of a real-mode address, or -1 when the access is not
// one for this path.
inline int32_t window_offset(uint16_t seg, uint16_t off) {
    const uint32_t a = (uint32_t(seg) << 4) + off - kWindow;
    return (state.direct_window && a < kWindowBytes) ? int32_t(a) : -1;
}

}  // namespace pc::ega_access
