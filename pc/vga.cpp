// The VGA colour DAC and the frame clock of input status 3DAh.
#include "vga.h"

#include "machine.h"

#include <cstring>

namespace pc {

uint8_t* vga_memory() { return memory() + 0xA0000; }

namespace {

uint8_t g_dac[kDacEntries * 3];
// The DAC keeps one index for writing and one for reading, each with a
// count of the colour component (red, green, blue) due next.
uint8_t g_write_index = 0;
uint8_t g_read_index = 0;
int g_write_component = 0;
int g_read_component = 0;
uint8_t g_state = 0;  // 3C7h reads 0 after a write index was set, 3 after a read index

void set_rgb(int i, int r, int g, int b) {
    g_dac[i * 3 + 0] = uint8_t(r);
    g_dac[i * 3 + 1] = uint8_t(g);
    g_dac[i * 3 + 2] = uint8_t(b);
}

// The 24 hues of the default palette's colour wheel, built from five levels
// lo..hi of one saturation and intensity: blue to magenta to red to yellow
// to green to cyan and back towards blue.
void hue_wheel(int first, const int lv[5]) {
    const int lo = lv[0], hi = lv[4];
    int i = first;
    for (int k = 0; k < 4; ++k) set_rgb(i++, lv[k], lo, hi);       // blue -> magenta
    for (int k = 4; k > 0; --k) set_rgb(i++, hi, lo, lv[k]);       // magenta -> red
    for (int k = 0; k < 4; ++k) set_rgb(i++, hi, lv[k], lo);       // red -> yellow
    for (int k = 4; k > 0; --k) set_rgb(i++, lv[k], hi, lo);       // yellow -> green
    for (int k = 0; k < 4; ++k) set_rgb(i++, lo, hi, lv[k]);       // green -> cyan
    for (int k = 4; k > 0; --k) set_rgb(i++, lo, lv[k], hi);       // cyan -> blue
}

}  // namespace

const uint8_t* vga_dac() { return g_dac; }

void vga_dac_set(int index, uint8_t red, uint8_t green, uint8_t blue) {
    set_rgb(index & 0xFF, red & 0x3F, green & 0x3F, blue & 0x3F);
}

// The BIOS default: the 16 RGBI colours, a 16-step grey ramp, nine colour
// wheels (three intensities, each at three saturations), then black.
void vga_dac_reset() {
    std::memset(g_dac, 0, sizeof g_dac);
    for (int c = 0; c < 16; ++c) {
        const int i = (c & 8) ? 0x15 : 0;
        int r = ((c & 4) ? 0x2A : 0) + i, g = ((c & 2) ? 0x2A : 0) + i, b = ((c & 1) ? 0x2A : 0) + i;
        if (c == 6) g = 0x15;  // brown, not dark yellow
        set_rgb(c, r, g, b);
    }
    static const int grey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int k = 0; k < 16; ++k) set_rgb(16 + k, grey[k], grey[k], grey[k]);
    static const int levels[9][5] = {
        {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    for (int w = 0; w < 9; ++w) hue_wheel(32 + w * 24, levels[w]);
    g_write_index = g_read_index = 0;
    g_write_component = g_read_component = 0;
    g_state = 0;
}

uint8_t vga_dac_port_read(uint16_t port) {
    switch (port) {
    case 0x3C7: return g_state;
    case 0x3C8: return g_write_index;
    case 0x3C9: {
        const uint8_t v = g_dac[g_read_index * 3 + g_read_component];
        if (++g_read_component == 3) {  // after blue the index moves on
            g_read_component = 0;
            ++g_read_index;
        }
        return v;
    }
    default: return 0xFF;
    }
}

void vga_dac_port_write(uint16_t port, uint8_t value) {
    switch (port) {
    case 0x3C7:  // read index; the first read gives red
        g_read_index = value;
        g_read_component = 0;
        g_state = 3;
        break;
    case 0x3C8:  // write index; the first write is red
        g_write_index = value;
        g_write_component = 0;
        g_state = 0;
        break;
    case 0x3C9:
        g_dac[g_write_index * 3 + g_write_component] = value & 0x3F;  // 6-bit DAC
        if (++g_write_component == 3) {
            g_write_component = 0;
            ++g_write_index;
        }
        break;
    default: break;
    }
}

// Line L of the run since boot is the integer part of t x 70 x 449 / the
// PIT rate; the fraction is the position within that line.
uint8_t vga_input_status(uint64_t t) {
    const uint64_t u = t * kFramesPerSecond * kLinesPerFrame;
    const uint64_t line = (u / kPitHz) % kLinesPerFrame;
    const uint64_t within = u % kPitHz;
    // The retrace bit stays set for the whole vertical blank (49 lines,
    // about 1.6 ms), so a program that reads the port at coarse steps of
    // machine time still sees every retrace.
    const bool vblank = line >= kFirstBlankLine;
    // Horizontal blank: the last fifth of every line (160 of 800 dots).
    const bool hblank = within * 5 >= kPitHz * 4;
    return uint8_t((vblank ? 0x08 : 0) | ((vblank || hblank) ? 0x01 : 0));
}

}  // namespace pc
