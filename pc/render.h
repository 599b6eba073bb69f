// What the monitor shows: video memory and the colour state of the current
// mode turned into 320 x 200 pixels of 8-bit R, G, B (video_render and
// video_changed in video.h).
#pragma once

#include <cstdint>

namespace pc {

// The 16 colours of an RGBI monitor (CGA, EGA in a 200-line mode, Tandy):
// 0 black, 1 blue, ... 6 brown, 7 light grey, 8 dark grey, ... 15 white.
extern const uint8_t kRgbiColours[16][3];

// A DAC value 0-63 as 8 bits.
constexpr uint8_t dac_to_8bit(uint8_t v) { return uint8_t((v * 255 + 31) / 63); }

}  // namespace pc
