// The EGA of mode 0Dh: four 64 KB bit planes behind the A000h window, the
// four latches, the sequencer (3C4h/3C5h), the graphics controller
// (3CEh/3CFh) and the attribute controller with the 16 palette registers
// (3C0h/3C1h).
#pragma once

#include <cstdint>

namespace pc {

constexpr uint32_t kEgaPlaneBytes = 0x10000;
constexpr uint32_t kEgaScreenBytes = 40 * 200;  // one plane's share of the screen
// Byte of pixel (x, y) in each plane and its bit: 8 pixels a byte, the
// leftmost in bit 7.
constexpr uint32_t ega_offset(int x, int y) { return uint32_t(y) * 40 + uint32_t(x >> 3); }
constexpr uint8_t ega_bit(int x) { return uint8_t(0x80 >> (x & 7)); }

// What the BIOS leaves at a mode set: sequencer map mask 0Fh, graphics
// controller at write mode 0, read mode 0, no rotation, no function, bit
// mask FFh; palette registers 0-7 and 10h-17h, overscan 0, all planes shown.
void ega_reset();
void ega_clear();  // all four planes to 0
// The video BIOS at a mode set: A000h is the planar window (mode 0Dh) or not.
void ega_set_planar(bool planar);
// Plane p's byte at an offset of the window, as the monitor and the tests
// see it: no latch is loaded.
uint8_t ega_plane_byte(int p, uint32_t offset);
void ega_set_plane_byte(int p, uint32_t offset, uint8_t v);
void ega_fill_plane(int p, uint8_t v);  // all 64 KB of plane p
// The planes side by side: word i holds byte i of plane p in bits 8p-8p+7.
const uint32_t* ega_planes();

// CPU access to the A000h window in planar mode.
uint8_t ega_cpu_read(uint16_t offset);
void ega_cpu_write(uint16_t offset, uint8_t value);
// The accesses above run on a fast path that decodes the registers when
// they change and works on all four planes at once. With `on` they take
// instead the plain plane-by-plane model of the hardware, against which
// the tests and the benchmarks hold the fast path.
void ega_use_plain_model(bool on);
// The four latches as the last read left them, plane 0 first.
void ega_latches(uint8_t out[4]);

// Ports 3C0h/3C1h (attribute), 3C4h/3C5h (sequencer), 3CEh/3CFh (graphics).
uint8_t ega_port_read(uint16_t port);
void ega_port_write(uint16_t port, uint8_t value);

// ---- the attribute controller ------------------------------------------------

constexpr int kAttrPalette = 16;       // registers 00h-0Fh
constexpr int kAttrOverscan = 0x11;
constexpr int kAttrPlaneEnable = 0x12;
constexpr int kAttrRegisters = 0x15;   // 00h-14h
uint8_t ega_attr(int index);
void ega_set_attr(int index, uint8_t value);
// Reading input status (3DAh) puts the index/data flip-flop back to index.
void ega_attr_flipflop_reset();
// The RGBI colour (0-15) that a four-plane pixel value 0-15 shows in a
// 200-line mode: the palette register read as bit 0 blue, bit 1 green,
// bit 2 red, bit 4 intensity (bits 3 and 5, the secondary colours of a
// 350-line monitor, are not wired).
uint8_t ega_pixel_colour(uint8_t pixel);

}  // namespace pc
