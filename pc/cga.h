// CGA mode 04h: 320 x 200 in four colours, 2 bits a pixel in two
// interleaved banks of 8 KB at B800h, and the colour select register
// (port 3D9h) that picks the four colours.
#pragma once

#include <cstdint>

namespace pc {

constexpr uint32_t kCgaBytes = 0x8000;
// Even rows in the first bank, odd rows 2000h higher, 80 bytes a row; four
// pixels a byte, the leftmost in bits 7-6.
constexpr uint32_t cga_offset(int x, int y) {
    return uint32_t(y & 1) * 0x2000 + uint32_t(y >> 1) * 80 + uint32_t(x >> 2);
}
uint8_t* cga_memory();  // B800:0000 in conventional memory

// Colour select: bits 0-3 the background (pixel 0), bit 4 the bright set,
// bit 5 palette 1 (colours 3, 5, 7) instead of palette 0 (2, 4, 6).
uint8_t cga_colour_select();
void cga_set_colour_select(uint8_t value);
void cga_reset();  // the BIOS mode set: 30h, palette 1 bright on black
void cga_port_write(uint16_t port, uint8_t value);  // 3D9h; write-only
// The RGBI colour (0-15) that pixel value 0-3 shows.
uint8_t cga_pixel_colour(uint8_t pixel);

}  // namespace pc
