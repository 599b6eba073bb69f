// The CGA's colour select register and its four-colour palettes.
#include "cga.h"

#include "machine.h"

namespace pc {

namespace {
uint8_t g_colour_select = 0x30;
}  // namespace

uint8_t* cga_memory() { return memory() + 0xB8000; }

uint8_t cga_colour_select() { return g_colour_select; }
void cga_set_colour_select(uint8_t value) { g_colour_select = value & 0x3F; }
void cga_reset() { g_colour_select = 0x30; }

void cga_port_write(uint16_t port, uint8_t value) {
    if (port == 0x3D9) cga_set_colour_select(value);
}

uint8_t cga_pixel_colour(uint8_t pixel) {
    pixel &= 3;
    if (pixel == 0) return g_colour_select & 0x0F;
    // Palette 0: green, red, brown; palette 1: cyan, magenta, white (light
    // grey); the bright set adds the intensity bit.
    const uint8_t base = uint8_t(pixel * 2 + ((g_colour_select & 0x20) ? 1 : 0));
    return uint8_t(base | ((g_colour_select & 0x10) ? 8 : 0));
}

}  // namespace pc
