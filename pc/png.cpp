/*
 * Packs RGB rows into a PNG held in memory and unpacks such files again, with zlib doing the
 * compression and the checksums. Writing builds the unfiltered rows, deflates them and wraps the
 * result in chunks before the file is opened, so a failed compression leaves the disk alone.
 * Reading loads the whole file, gathers its chunks, inflates them and then undoes the row filters
 * from top to bottom, since a row may depend on the one above.
 */
#include "png.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace pc {

namespace {

void put32(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x >> 24));
    v.push_back(uint8_t(x >> 16));
    v.push_back(uint8_t(x >> 8));
    v.push_back(uint8_t(x));
}

uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The length counts the data alone, but the CRC covers type and data, so `at` is taken after the
// length has gone out.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    const size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, uint32_t(crc32(0, out.data() + at, uInt(out.size() - at))));
}

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};

// Ties go to a, then b, and the order matters for decoding. With a=10, b=20, c=12, p is 18 and the
// distances are 8, 2 and 6, so b is chosen.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

bool png_write(const std::string& path, int width, int height, const uint8_t* rgb) {
    std::vector<uint8_t> raw;
    raw.reserve(size_t(height) * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), rgb + size_t(y) * width * 3, rgb + size_t(y + 1) * width * 3);
    }
    uLongf packed_size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), uLong(raw.size()), 6) != Z_OK) return false;
    packed.resize(packed_size);

    std::vector<uint8_t> out(kSignature, kSignature + 8), ihdr;
    put32(ihdr, uint32_t(width));
    put32(ihdr, uint32_t(height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit, RGB, deflate, no filter set, no interlace
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose comes first so that the file is closed even after a short write, and a failed final
    // flush also counts as failure.
    return std::fclose(f) == 0 && ok;
}

// On failure rgb is left as it was, but width and height may already have changed.
bool png_read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> file;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) file.insert(file.end(), buf, buf + n);
    std::fclose(f);
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return false;

    std::vector<uint8_t> idat;
    int channels = 0;
    width = height = 0;
    for (size_t p = 8; p + 12 <= file.size();) {
        const uint32_t len = get32(&file[p]);
        // Twelve bytes hold length, type and CRC. The loop condition keeps this subtraction from
        // wrapping, and a huge len cannot overflow it.
        if (len > file.size() - p - 12) return false;
        const uint8_t* type = &file[p + 4];
        const uint8_t* data = &file[p + 8];
        if (!std::memcmp(type, "IHDR", 4) && len >= 13) {
            width = int(get32(data));
            height = int(get32(data + 4));
            if (data[8] != 8 || data[12] != 0 || (data[9] != 2 && data[9] != 6)) return false;
            channels = data[9] == 2 ? 3 : 4;
        } else if (!std::memcmp(type, "IDAT", 4)) {
            // The IDAT chunks are pieces of one zlib stream, so they are joined before inflating.
            idat.insert(idat.end(), data, data + len);
        } else if (!std::memcmp(type, "IEND", 4)) {
            break;
        }
        p += 12 + len;
    }
    // Zero channels means no usable IHDR was found; the size limits also bound the buffers
    // allocated below.
    if (!channels || width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    const size_t stride = size_t(width) * channels;
    std::vector<uint8_t> raw((stride + 1) * height);
    uLongf raw_size = uLongf(raw.size());
    if (uncompress(raw.data(), &raw_size, idat.data(), uLong(idat.size())) != Z_OK || raw_size != raw.size())
        return false;

    std::vector<uint8_t> img(stride * height), zero(stride, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* src = &raw[y * (stride + 1) + 1];
        uint8_t* dst = &img[y * stride];
        // The row above the first counts as all zeros.
        const uint8_t* up = y ? &img[(y - 1) * stride] : zero.data();
        for (size_t i = 0; i < stride; ++i) {
            // Neighbours are a whole pixel back, taken from bytes already decoded.
            const int a = i >= size_t(channels) ? dst[i - channels] : 0;
            const int b = up[i];
            const int c = i >= size_t(channels) ? up[i - channels] : 0;
            int v = src[i];
            switch (filter) {
            case 0: break;
            case 1: v += a; break;
            case 2: v += b; break;
            case 3: v += (a + b) / 2; break;
            case 4: v += paeth(a, b, c); break;
            default: return false;
            }
            // Sums wrap modulo 256: 200 + 100 gives 44.
            dst[i] = uint8_t(v);
        }
    }
    rgb.resize(size_t(width) * height * 3);
    // Copying three bytes of each pixel drops any alpha.
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i) std::memcpy(&rgb[i * 3], &img[i * channels], 3);
    return true;
}

}  // namespace pc
