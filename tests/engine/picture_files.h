// The files of an animated view picture made of the view tests' frames, for
// the pictures a test's monsters or scenes show.
#pragma once

#include <string>
#include <vector>

#include "view_pictures.h"

namespace picture_files {

// pics\NAME.pac, .pic and .scr.
inline std::vector<view_pictures::PackedFile> animated_picture(const std::string& name) {
    const std::string script = "#1d5\n";
    return {{"pics/" + name + ".pac", kit::lzss_encode(view_pictures::picture_palette())},
            {"pics/" + name + ".pic", kit::lzss_encode(view_pictures::frame_records())},
            {"pics/" + name + ".scr", view_pictures::Bytes(script.begin(), script.end())}};
}

}  // namespace picture_files
