// Palette sets as the programs decode them from .pac files, and the colours
// each adapter shows for a screen value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {

// A colour as the VGA DAC holds it: three values 0-63.
struct Dac {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Dac&) const = default;
};

// An 8-bit colour as it reaches the monitor.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// 0xRRGGBB to the nearest DAC value.
Dac dac_from_hex(uint32_t rgb);
// DAC value v shows as (v x 255 + 31) / 63.
Rgb rgb_from_dac(Dac d);

// The 16 colours of the RGBI monitor.
Rgb rgbi_colour(int index);

enum class Adapter { vga, ega, tandy, cga };
constexpr Adapter kAdapters[] = {Adapter::vga, Adapter::ega, Adapter::tandy, Adapter::cga};
const char* adapter_name(Adapter a);

constexpr size_t kPaletteSetSize = 1298;

struct PaletteSet {
    std::array<Dac, 256> dac{};
    std::array<uint8_t, 16> ega_registers{};
    std::array<uint8_t, 256> ega_map{};  // EGA and Tandy: value -> colour 0-15
    uint8_t cga_background = 0;          // bits 0-3 the colour, bit 4 the bright set
    uint8_t cga_palette = 0;             // 0: green, red, brown; 1: cyan, magenta, grey
    std::array<uint8_t, 256> cga_map{};  // value -> pixel 0-3

    std::vector<uint8_t> bytes() const;
    static PaletteSet from_bytes(const uint8_t* p);  // kPaletteSetSize bytes
};

// What an EGA palette register value shows in the 200-line mode: bit 0 blue,
// bit 1 green, bit 2 red, bit 4 intensity; bits 3 and 5 are ignored.
Rgb ega_register_colour(uint8_t reg);
// What CGA pixel 0-3 shows for a background byte and palette number.
Rgb cga_colour(uint8_t background, uint8_t palette, int pixel);

// The colour a screen value shows on an adapter whose active set is `set`
// (the colour map and registers of the set, as set_palette leaves them).
Rgb shown_colour(const PaletteSet& set, Adapter a, uint8_t value);

// How far a colour an adapter shows is from the one wanted: the distance in
// RGB, the wanted colour taken twice as saturated about its brightness (the
// small palettes show only vivid hues).
double match_distance(Rgb want, Rgb shown);
// The same for the four CGA colours: brightness first, lifted so that the
// middle shades show as cyan and magenta, the hue choosing between them.
double cga_distance(Rgb want, Rgb shown);

// The nearest colour (by the two distances above) that the set's EGA
// registers (Tandy: the RGBI colours, which the kit's registers equal) and
// its CGA palette can show, for the values first .. first + count - 1.
void fill_maps(PaletteSet& set, int first = 0, int count = 256);

// The kit's one register and CGA choice, shared by every set so that merged
// colour maps always mean the same on the screen.
void set_adapter_choice(PaletteSet& set);

// The 16 window colours (values 0-15): black text and shadows, the window
// border (5), the box fill (6), the dialog fill (12), titles (13),
// highlight (14) and normal text (15).
const std::array<Dac, 16>& window_colours();

// The base set: window colours at 0-15, neutral greys elsewhere, the kit's
// adapter choice and every map filled.
PaletteSet base_set();

// Interpolates n colours through the given 0xRRGGBB control points (even
// spacing), darkest first.
std::vector<Dac> ramp(int n, std::initializer_list<uint32_t> stops);

}  // namespace kit
