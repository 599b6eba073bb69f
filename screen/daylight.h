// Dusk and dawn on the VGA screen: outdoors, some of the wall colours blend
// between day and night values while the clock runs through two windows of
// 300 steps. The idle tick drives it.
#pragma once

#include <cstdint>

// Where the blend stands, 0 to 1.
extern float daylight_factor;
// time_of_day at the last update.
extern uint16_t palette_time_mark;

constexpr uint16_t DAWN_END = 300;     // steps 0-299 blend night to day
constexpr uint16_t DUSK_START = 6900;  // steps 6901-7199 blend day to night
constexpr uint16_t DUSK_END = 7200;

// Blends the colours for the clock when it moved since the last update, or
// always with force; only on the play screen on VGA. Returns 1 when it
// applied current_palette.
int16_t update_daylight_palette(int16_t force);
// The DAC value of a brightness blended from one percentage to the other by
// daylight_factor.
uint8_t blend_colour(int16_t from, int16_t to);
void dim_landscape_colours();
void brighten_landscape_colours();
void dawn_sky_type2();
void dusk_sky_type2();
void dawn_sky_type3();
void dusk_sky_type3();
