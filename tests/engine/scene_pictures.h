// The pictures that the chest, the shop and the review board show: the
// still pictures of the shop (39, still2) and the review board (44,
// still7), and the chest's animated one (28, treas), made of the view
// tests' frames.
#pragma once

#include <string>
#include <vector>

#include "picture_files.h"
#include "view_pictures.h"

namespace scene_pictures {

inline std::vector<view_pictures::PackedFile> files() {
    std::vector<view_pictures::PackedFile> f = picture_files::animated_picture("treas");
    const std::vector<uint8_t> palette = kit::lzss_encode(view_pictures::picture_palette());
    for (const char* name : {"still2", "still7"}) {
        f.push_back({std::string("pics/") + name + ".pac", palette});
        f.push_back({std::string("pics/") + name + ".pic", kit::lzss_encode(view_pictures::Bytes(112 * 88, 9))});
    }
    return f;
}

}  // namespace scene_pictures
