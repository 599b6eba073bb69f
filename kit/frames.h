// The editor's two run-length pictures: the border behind every form, and
// the gilded frame drawn around a picture it previews.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/image.h"
#include "kit/palette.h"

namespace kit {

// Window memory and what the editor's deepest stack of windows takes from
// it: a full-screen form, the special line dialog, the widest list over it
// and a message box over that. Each window's background takes
// (w + 8) x (h + 8) / 2 + 1 bytes.
constexpr int kWindowMemory = 76000;
constexpr int window_bytes(int w, int h) { return (w + 8) * (h + 8) / 2 + 1; }
constexpr int kDeepestWindows = window_bytes(320, 200) + window_bytes(264, 64) + window_bytes(264, 112) +
                                window_bytes(280, 40);
// While a picture is previewed: the form, the picture-number dialog, and the
// frame picture decoded above them.
constexpr int kPreviewWindows = window_bytes(320, 200) + window_bytes(280, 32);

// Where the previewed picture lies in the editor.
constexpr int kPreviewX = 103, kPreviewY = 31;

struct FramePictures {
    Image border{320, 200};        // values 0-15
    std::vector<uint8_t> border_pic;
    PaletteSet border_palette;     // the editor's base set
    Image frame{320, 200};         // values 0-17, 0 not drawn
    std::vector<uint8_t> frame_pic;
    PaletteSet frame_palette;      // its colours 0-17 (and again 16-33)
};

FramePictures frame_pictures();

}  // namespace kit
