// The tests' own readers of the kit's files, written from the formats
// alone, so that the kit's writers are checked against something else.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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

// The 4096-byte ring, spaces in 0-4077, writing from 4078; flag bits from
// bit 0, 1 a literal, 0 a match of position (12 bits) and length (+3).
inline std::vector<uint8_t> unpack(const std::vector<uint8_t>& in) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> ring(4096, ' ');
    unsigned w = 4078;
    size_t i = 0;
    unsigned flags = 0;
    int bits = 0;
    for (;;) {
        if (bits == 0) {
            if (i >= in.size()) break;
            flags = in[i++];
            bits = 8;
        }
        const bool literal = flags & 1;
        flags >>= 1;
        --bits;
        if (literal) {
            if (i >= in.size()) break;
            out.push_back(in[i]);
            ring[w] = in[i++];
            w = (w + 1) % 4096;
        } else {
            if (i + 1 >= in.size()) break;
            const unsigned pos = in[i] + ((in[i + 1] >> 4) << 8), len = (in[i + 1] & 0x0F) + 3;
            i += 2;
            for (unsigned k = 0; k < len; ++k) {
                const uint8_t b = ring[(pos + k) % 4096];
                out.push_back(b);
                ring[w] = b;
                w = (w + 1) % 4096;
            }
        }
    }
    return out;
}

inline std::vector<uint8_t> unpack_file(const std::string& name) { return unpack(read_all(kit_dir() + "/" + name)); }

// The pixels of a BODY picture: run records after "BODY" and 4 bytes.
inline std::vector<uint8_t> body_runs(const std::vector<uint8_t>& pic, bool* found = nullptr) {
    std::vector<uint8_t> px;
    size_t i = 0;
    while (i + 4 <= pic.size() && !(pic[i] == 'B' && pic[i + 1] == 'O' && pic[i + 2] == 'D' && pic[i + 3] == 'Y')) ++i;
    if (found) *found = i + 4 <= pic.size();
    for (i += 8; i < pic.size();) {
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
