// Reading the kit's files: the programs' own LZSS decoder and BODY search,
// and small readers of the tests' own for the rest.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "screen/packed.h"

namespace kit_test {

inline std::string kit_dir() { return std::string(TORV_BUILD_DIR) + "/starter"; }

inline std::vector<uint8_t> read_all(const std::string& path) {
    std::vector<uint8_t> out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) out.push_back(uint8_t(c));
        std::fclose(f);
    }
    return out;
}

// The programs' own decoder.
inline std::vector<uint8_t> unpack(const std::vector<uint8_t>& in) {
    std::vector<uint8_t> out(65536);
    const uint16_t n = unpack_lzss(in.data(), uint32_t(in.size()), out.data(), uint32_t(out.size()));
    out.resize(n);
    return out;
}

inline std::vector<uint8_t> unpack_file(const std::string& name) { return unpack(read_all(kit_dir() + "/" + name)); }

// The pixels of a BODY picture, one value a pixel: the run records from
// where the programs find them.
inline std::vector<uint8_t> body_runs(const std::vector<uint8_t>& pic, bool* found = nullptr) {
    std::vector<uint8_t> px;
    const uint32_t at = find_body_chunk(pic.data(), uint32_t(pic.size()));
    if (found) *found = at < pic.size();
    for (size_t i = at; i < pic.size();) {
        const unsigned n = pic[i++];
        if (n < 128) {
            for (unsigned k = 0; k <= n && i < pic.size(); ++k) px.push_back(pic[i++]);
        } else if (i < pic.size()) {
            px.insert(px.end(), 257 - n, pic[i++]);
        }
    }
    return px;
}

// A palette set's parts.
struct Pal {
    std::vector<uint8_t> raw;
    int dac(int colour, int k) const { return raw[3 * colour + k]; }
    int ega_register(int i) const { return raw[768 + i]; }
    int ega_map(int v) const { return raw[784 + v]; }
    int cga_background() const { return raw[1040]; }
    int cga_palette() const { return raw[1041]; }
    int cga_map(int v) const { return raw[1042 + v]; }
};

inline Pal palette(const std::string& name) { return Pal{unpack_file(name)}; }

}  // namespace kit_test
