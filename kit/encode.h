// The only writers of the packed formats: LZSS with a 4096-byte ring (the
// first 4078 positions spaces, writing from 4078, matches of 3 to 18 bytes)
// and the BODY run records of the border and frame pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {

std::vector<uint8_t> lzss_encode(const uint8_t* data, size_t size);
inline std::vector<uint8_t> lzss_encode(const std::vector<uint8_t>& data) {
    return lzss_encode(data.data(), data.size());
}

// Run records: n = 0-127 is followed by n + 1 literal values; n = 128-255 by
// one value standing for 257 - n pixels.
std::vector<uint8_t> body_encode(const uint8_t* pixels, size_t count);

// A BODY picture as decoded: `head` bytes, "BODY", a 4-byte length, runs.
std::vector<uint8_t> body_picture(const std::vector<uint8_t>& head, const uint8_t* pixels,
                                  size_t count);

}  // namespace kit
