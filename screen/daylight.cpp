/*
 * Recolours part of the VGA palette as the game clock passes through dawn and dusk.
 * update_daylight_palette turns the time into daylight_factor, and the blend functions then read
 * that shared factor, so it has to be set before any of them runs. They write their results into
 * current_palette, and the screen changes only when set_palette is called at the end. Cities and
 * wilderness have their own sky and further colours but share the landscape table; other map types
 * are left alone.
 */
#include "screen/daylight.h"

#include "engine/clock.h"
#include "engine/records.h"
#include "screen/buffers.h"
#include "screen/render_view.h"
#include "screen/video.h"

float daylight_factor;
uint16_t palette_time_mark;

namespace {

// Pairs of brightness in percent, (day, night), one per DAC byte.
struct Blend {
    uint8_t day, night;
};

// A first index is the colour number times three, as each colour has three DAC bytes: 65 * 3 =
// 195.
constexpr int16_t LANDSCAPE_FIRST = 195;  // colours 65-73
const Blend landscape[27] = {
    {100, 50}, {89, 44}, {70, 35}, {89, 44}, {77, 38}, {59, 29}, {80, 40}, {66, 33}, {50, 25},
    {70, 35},  {56, 28}, {42, 21}, {61, 30}, {45, 22}, {34, 17}, {50, 25}, {36, 18}, {27, 13},
    {41, 20},  {27, 13}, {20, 10}, {31, 15}, {19, 9},  {14, 7},  {22, 11}, {13, 6},  {9, 4},
};

constexpr int16_t SKY_FIRST = 222;  // colours 74-76
const Blend city_sky[9] = {
    {72, 36}, {72, 36}, {72, 36}, {48, 24}, {44, 22}, {44, 22}, {25, 12}, {20, 10}, {20, 10},
};
const Blend wilderness_sky[9] = {
    {38, 19}, {53, 26}, {31, 15}, {23, 11}, {36, 18}, {19, 9}, {13, 6}, {20, 10}, {9, 4},
};

constexpr int16_t CITY_FURTHER_FIRST = 231;  // colours 77-79
const Blend city_further[9] = {
    {19, 11}, {41, 22}, {70, 42}, {44, 25}, {61, 34}, {83, 48}, {77, 52}, {86, 56}, {97, 66},
};

// Colours 78-79 outdoors in the wilderness do not end the dusk where the
// dawn starts.
constexpr int16_t WILDERNESS_FURTHER_FIRST = 234;
// The dawn and day lists repeat the first six city_further pairs, but one colour later, from 78
// instead of 77. The dusk ends a little brighter than the dawn begins: the first byte stops at 13
// percent (DAC 8) and restarts from 11 (DAC 7).
const uint8_t wilderness_dawn_from[6] = {11, 22, 42, 25, 34, 48};
const uint8_t wilderness_day[6] = {19, 41, 70, 44, 61, 83};
const uint8_t wilderness_dusk_to[6] = {13, 27, 48, 28, 39, 55};

// Night to day (dawn) or day to night (dusk).
void blend_pairs(const Blend* pairs, int16_t count, int16_t first, bool dawn) {
    for (int16_t i = 0; i < count; i++) {
        const Blend& p = pairs[i];
        current_palette.vga_dac[first + i] = dawn ? blend_colour(p.night, p.day) : blend_colour(p.day, p.night);
    }
}

void blend_lists(const uint8_t* from, const uint8_t* to, int16_t count, int16_t first) {
    for (int16_t i = 0; i < count; i++) current_palette.vga_dac[first + i] = blend_colour(from[i], to[i]);
}

}  // namespace

uint8_t blend_colour(int16_t from, int16_t to) {
    // Both steps round down. From 50 to 100 at factor 0.5 gives 75 percent, and 75 * 163 >> 8 is
    // 47; 100 percent gives 63, the top of the 6-bit DAC range.
    const int32_t percent = int32_t(double(from) + double(to - from) * double(daylight_factor));
    return uint8_t((percent * 163) >> 8);
}

void dim_landscape_colours() { blend_pairs(landscape, 27, LANDSCAPE_FIRST, false); }

void brighten_landscape_colours() { blend_pairs(landscape, 27, LANDSCAPE_FIRST, true); }

void dawn_sky_type2() {
    brighten_landscape_colours();
    blend_pairs(city_sky, 9, SKY_FIRST, true);
}

void dusk_sky_type2() {
    dim_landscape_colours();
    blend_pairs(city_sky, 9, SKY_FIRST, false);
}

void dawn_sky_type3() {
    brighten_landscape_colours();
    blend_pairs(wilderness_sky, 9, SKY_FIRST, true);
}

void dusk_sky_type3() {
    dim_landscape_colours();
    blend_pairs(wilderness_sky, 9, SKY_FIRST, false);
}

int16_t update_daylight_palette(int16_t force) {
    // Leaves palette_time_mark untouched, so a clock change that happens meanwhile is still
    // noticed on the next call from the play screen.
    if (!main_screen_shown || video_type != VIDEO_VGA) return 0;
    if (time_of_day == palette_time_mark && !force) return 0;
    // The mark is taken before the map type is known. On other map types the step therefore counts
    // as handled, and a later call at the same time needs force.
    const uint16_t t = palette_time_mark = time_of_day;
    const int16_t type = map_type_index(view_map_type);
    if (t < DAWN_END) {
        daylight_factor = float(double(t) * (1.0 / 299));
        if (type == MAP_CITY) {
            dawn_sky_type2();
            blend_pairs(city_further, 9, CITY_FURTHER_FIRST, true);
        } else if (type == MAP_WILDERNESS) {
            dawn_sky_type3();
            blend_lists(wilderness_dawn_from, wilderness_day, 6, WILDERNESS_FURTHER_FIRST);
        } else {
            return 0;
        }
        set_palette(&current_palette);
        return 1;
    }
    if (t > DUSK_START && t < DUSK_END) {
        // The first blended step, 6901, gives 1/299 and the last, 7199, gives 1, which is full
        // night.
        daylight_factor = float(double(t - DUSK_START) * (1.0 / 299));
        if (type == MAP_CITY) {
            dusk_sky_type2();
            blend_pairs(city_further, 9, CITY_FURTHER_FIRST, false);
        } else if (type == MAP_WILDERNESS) {
            dusk_sky_type3();
            blend_lists(wilderness_day, wilderness_dusk_to, 6, WILDERNESS_FURTHER_FIRST);
        } else {
            return 0;
        }
        set_palette(&current_palette);
        return 1;
    }
    // Between the two windows nothing is blended, even with force; current_palette keeps what it
    // holds.
    return 0;
}
