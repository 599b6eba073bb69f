/*
 * Lays out pictures, compresses them and writes them below one folder, and reads such files back.
 * An Output's writes go through path, which makes the folders and records the name; packed first
 * compresses the bytes and decodes them again as a check. The readers return what they could
 * decode when input ends early, while the writers throw.
 */
#include "kit/files.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "kit/encode.h"

namespace kit {

// The head is 10 + 3 x 256 = 778 bytes. Sizes go low byte first (320 as 64, 1), bytes 4 to 9 stay
// zero and colour 255 ends at byte 777.
std::vector<uint8_t> full_picture(const Image& img, const PaletteSet& set) {
    std::vector<uint8_t> out(kFullHead, 0);
    out[0] = uint8_t(img.w), out[1] = uint8_t(img.w >> 8);
    out[2] = uint8_t(img.h), out[3] = uint8_t(img.h >> 8);
    for (int i = 0; i < 256; ++i) {
        out[10 + 3 * i] = set.dac[i].r;
        out[11 + 3 * i] = set.dac[i].g;
        out[12 + 3 * i] = set.dac[i].b;
    }
    out.insert(out.end(), img.px.begin(), img.px.end());
    return out;
}

Output::Output(std::string dir) : dir_(std::move(dir)) { std::filesystem::create_directories(dir_); }

std::string Output::path(const std::string& name) {
    const std::filesystem::path p = std::filesystem::path(dir_) / name;
    std::filesystem::create_directories(p.parent_path());
    names_.push_back(name);
    return p.string();
}

void Output::packed(const std::string& name, const std::vector<uint8_t>& decoded) {
    const std::vector<uint8_t> p = lzss_encode(decoded);
    if (p.size() > size_t(kPackedLimit))
        throw std::runtime_error(name + ": packed to " + std::to_string(p.size()) + " bytes, more than the loaders take");
    // Both checks run before path is called, so a refused picture leaves no file, folder or
    // recorded name.
    if (lzss_decode(p) != decoded) throw std::runtime_error(name + ": packing does not read back");
    if (!write_file(path(name), p)) throw std::runtime_error("cannot write " + name);
}

void Output::raw(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!write_file(path(name), bytes)) throw std::runtime_error("cannot write " + name);
}

void Output::text(const std::string& name, const std::string& s) { raw(name, std::vector<uint8_t>(s.begin(), s.end())); }

std::vector<uint8_t> read_file(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened gives the same empty result as an empty one.
    if (!f) return out;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; it also reports a
    // failed flush.
    return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> lzss_decode(const std::vector<uint8_t>& in, size_t limit) {
    std::vector<uint8_t> out;
    uint8_t ring[4096];
    // A copy may point at ring bytes not yet written, so these starting values are part of the
    // format.
    std::fill(ring, ring + 4078, uint8_t(' '));
    std::fill(ring + 4078, ring + 4096, uint8_t(0));
    int w = 4078;
    size_t i = 0;
    auto emit = [&](uint8_t b) {
        out.push_back(b);
        ring[w] = b;
        w = (w + 1) & 4095;
        return out.size() < limit;
    };
    while (i < in.size()) {
        const uint8_t flags = in[i++];
        for (int bit = 0; bit < 8; ++bit) {
            if (flags >> bit & 1) {
                if (i >= in.size()) return out;
                if (!emit(in[i++])) return out;
            } else {
                if (i + 1 >= in.size()) return out;
                // Twelve bits of ring position, four of length: 0xEE 0xF0 gives position 4078,
                // where output starts, and length 3.
                const int pos = in[i] | (in[i + 1] & 0xF0) << 4, len = (in[i + 1] & 15) + 3;
                i += 2;
                // Each byte is stored before the next is read, so a copy may overlap its own
                // output: a position one behind w repeats the last byte.
                for (int k = 0; k < len; ++k)
                    if (!emit(ring[(pos + k) & 4095])) return out;
            }
        }
    }
    return out;
}

std::vector<uint8_t> body_pixels(const std::vector<uint8_t>& pic) {
    std::vector<uint8_t> out;
    size_t at = SIZE_MAX;
    for (size_t i = 0; i + 4 <= pic.size(); ++i)
        if (pic[i] == 'B' && pic[i + 1] == 'O' && pic[i + 2] == 'D' && pic[i + 3] == 'Y') {
            // Skips the four letters and the four length bytes; the length is not read, so runs go
            // on to the end.
            at = i + 8;
            break;
        }
    if (at == SIZE_MAX) return out;
    size_t i = at;
    while (i < pic.size()) {
        const uint8_t n = pic[i++];
        if (n < 128) {
            for (int k = 0; k <= n && i < pic.size(); ++k) out.push_back(pic[i++]);
        } else {
            if (i >= pic.size()) break;
            // 255 repeats the next byte twice, 128 repeats it 129 times.
            out.insert(out.end(), size_t(257 - n), pic[i++]);
        }
    }
    return out;
}

}  // namespace kit
