// PNG files of 8-bit RGB pictures: the script's screenshots, the kit's
// contact sheets, and the tests that read them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

bool png_write(const std::string& path, int width, int height, const uint8_t* rgb);
// Reads an 8-bit RGB or RGBA, non-interlaced PNG into rgb (3 bytes a pixel).
bool png_read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb);

}  // namespace pc
