// The full-screen pictures of the titles and of the editor's main menu.
#pragma once

#include <array>

#include "kit/image.h"
#include "kit/palette.h"

namespace kit {

struct Rect {
    int x1, y1, x2, y2;  // inclusive
};

// The editor's five buttons on its main picture, in menu order.
constexpr std::array<Rect, 5> kEditorButtons = {{
    {96, 24, 185, 39}, {88, 40, 191, 53}, {80, 56, 199, 68}, {96, 70, 183, 83}, {104, 91, 183, 106}}};
// The lit buttons: rows of 124 pixels, pixel (0, 0) at screen (77, 22).
constexpr int kLitX = 77, kLitY = 22, kLitW = 124, kLitH = 85;
// The list picker's background: the top-left 240 x 112 of the menu picture,
// in colours 0-12.
constexpr int kListW = 240, kListH = 112, kListColours = 13;

struct FullPicture {
    Image image{320, 200};
    PaletteSet palette;
};

struct TitlePictures {
    FullPicture logo;      // the game's base set: window colours 0-15
    FullPicture title;
    FullPicture editor;    // with edit.pac
    Image lit{kLitW, kLitH};
    FullPicture menu;      // with menu.pac
};

TitlePictures title_pictures();

}  // namespace kit
