// The pictures that the chest, the shop and the review board show: the
// still pictures of the shop (39, still2) and the review board (44,
// still7), and the chest's animated one (28, treas), made of the view
// tests' frames. On EGA a picture's value v shows as RGBI colour v.
#pragma once

#include <string>
#include <vector>

#include "picture_files.h"
#include "view_pictures.h"

namespace scene_pictures {

inline std::vector<view_pictures::PackedFile> files() {
    std::vector<view_pictures::PackedFile> f = picture_files::animated_picture("treas");
    const std::vector<uint8_t> palette = kit::lzss_encode(view_pictures::picture_palette());
    // One value all over each: 10 the shop's, 11 the board's.
    const struct {
        const char* name;
        uint8_t value;
    } stills[] = {{"still2", 10}, {"still7", 11}};
    for (const auto& s : stills) {
        f.push_back({std::string("pics/") + s.name + ".pac", palette});
        f.push_back({std::string("pics/") + s.name + ".pic", kit::lzss_encode(view_pictures::Bytes(112 * 88, s.value))});
    }
    return f;
}

}  // namespace scene_pictures
