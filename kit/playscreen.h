// The play screen: the view window with its label strip, the paper message
// window with its rollers, the party-line band, and the sheet of pieces the
// programs copy back over it.
#pragma once

#include "kit/image.h"
#include "kit/palette.h"

namespace kit {

// Where things lie on the screen (inclusive rectangles).
struct PlayLayout {
    static constexpr int view_x = 16, view_y = 15, view_w = 112, view_h = 88;
    static constexpr int label_x = 16, label_y = 103, label_w = 112, label_h = 13;
    static constexpr int paper_x0 = 160, paper_x1 = 311, paper_y0 = 3, paper_y1 = 102;
    static constexpr int texture_y0 = 8, texture_y1 = 102;  // rows fed in again while scrolling
    static constexpr int knob_x = 149, knob_y = 3, knob_w = 10, knob_h = 11;
    static constexpr int roller_x = 160, roller_y = 103, roller_w = 157, roller_h = 11;
    static constexpr int band_colour = 229;
    static constexpr int band_x0 = 6, band_x1 = 317, band_y0 = 143, band_y1 = 199;
};

// Places of the pieces in extra.pic (its own rows 0-79).
struct SheetPlaces {
    static constexpr int label_x = 202, label_y = 42;
    static constexpr int knob_x[4] = {10, 10, 10, 10}, knob_y[4] = {10, 26, 42, 58};
    static constexpr int roller_x[4] = {56, 56, 40, 40}, roller_y[4] = {7, 28, 43, 60};
};

struct PlayScreen {
    Image screen{320, 200};  // values 192-255
    Image sheet{320, 80};
    PaletteSet palette;      // its colours at 192-255
};

PlayScreen play_screen();

}  // namespace kit
