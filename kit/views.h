// The view pictures: 112 x 88 frames of values 0-63 shown with colours
// 128-191. Animated ones (numbers 0-37) have moving parts; still ones
// (38-44 and the numbered slots) have none.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/anim.h"
#include "kit/canvas.h"
#include "kit/palette.h"

namespace kit {

struct ViewArt {
    std::string name;   // file name under pics\ without its extension
    std::string title;  // what it shows, the script's first line
    std::shared_ptr<Colours> colours = std::make_shared<Colours>(0, 64);
    std::vector<Part> parts;  // none for still pictures
    std::function<Image(const std::vector<int>&)> paint;
};

// The picture names by number, as the programs look them up.
extern const char* const kPictureNames[45];

// Every view picture the kit makes, by its number: 0-44 named, 45-74 slots.
ViewArt view_picture(int number);
constexpr int kViewPictures = 75;

// The palette set of a view picture: its colours at 0-63 (which the
// programs take) and again at 128-191 where they are shown.
PaletteSet view_palette(const Colours& c);

// Painters of the groups of pictures, by number.
ViewArt monster_picture(int number);   // 0-29
ViewArt class_picture(int number);     // 30-37
ViewArt still_picture(int number);     // 38-44
ViewArt slot_picture(int number);      // 45-74

}  // namespace kit
