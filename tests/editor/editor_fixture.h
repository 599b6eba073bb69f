// A workspace for the real velk: a copy of the starter kit with empty
// rosters, in which a test may add, change or take away files; a script
// builder that follows the pointer; and readers of the screenshots: the
// text of the editor's forms read back glyph by glyph, and the kit's
// pictures in the colours the editor shows them in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/records.h"
#include "pc/png.h"
#include "run_headless.h"
#include "screen/packed.h"
#include "screen/text.h"
#include "screen/video.h"

namespace editor_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

inline const std::string kVelk = TORV_BUILD_DIR "/editor/velk";
inline const fs::path kStarter = fs::path(TORV_BUILD_DIR) / "starter";

// Machine time from the start to the main menu: the logo for 2 seconds,
// the title for 4, the fades between.
inline const std::string kToMenu = "wait 10s\n";

inline void write_file(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
inline Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

class Workspace {
public:
    explicit Workspace(int16_t video_code = 0) {
        dir_ = make_run_folder();
        fs::copy(kStarter, dir_, fs::copy_options::recursive);
        fs::remove(dir_ / "start.zvd");
        write_file(dir_ / "roster.chr", {});
        write_file(dir_ / "roster.par", {});
        config(video_code);
    }
    ~Workspace() {
        std::error_code ec;
        if (!std::getenv("TORV_KEEP_RUNS")) fs::remove_all(dir_, ec);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    const fs::path& dir() const { return dir_; }
    void put(const std::string& name, const Bytes& bytes) const { write_file(dir_ / name, bytes); }
    Bytes get(const std::string& name) const { return read_file(dir_ / name); }
    bool has(const std::string& name) const { return fs::exists(dir_ / name); }
    void remove(const std::string& name) const { fs::remove(dir_ / name); }
    // trevasol.cfg: the video code, then 14 bytes nothing reads.
    void config(int16_t code) const {
        Bytes b(16, 0);
        b[0] = uint8_t(code & 0xFF);
        b[1] = uint8_t((uint16_t(code) >> 8) & 0xFF);
        put("trevasol.cfg", b);
    }
    HeadlessRun run(const std::string& script, HeadlessOptions opt = {}) const {
        opt.cwd = dir_;
        return run_headless(kVelk, script, opt);
    }

private:
    fs::path dir_;
};

// An input script. The pointer starts at (220, 0); `move_to` sends the
// motion that brings it to a screen position.
class Script {
public:
    Script& line(const std::string& text) {
        text_ += text + "\n";
        return *this;
    }
    Script& menu() { return line("wait 10s"); }
    // Time for a fade to end: a key pressed during one only ends it.
    Script& settle() { return line("wait 1s"); }
    Script& key(const std::string& keys) { return line("key " + keys); }
    Script& type(const std::string& text) { return line("type " + text); }
    Script& shot(const std::string& name) { return line("shot " + name); }
    Script& wait(const std::string& time) { return line("wait " + time); }
    Script& move_to(int x, int y) {
        line("mouse " + std::to_string(x - x_) + " " + std::to_string(y - y_));
        x_ = x;
        y_ = y;
        return *this;
    }
    // A click soon after the one before is a quick second press, which the
    // editor takes for none: the script lets a quarter second pass first.
    Script& click_at(int x, int y) { return move_to(x, y).wait("250ms").line("click left"); }
    Script& end() { return line("end"); }
    const std::string& str() const { return text_; }

private:
    std::string text_;
    int x_ = 220, y_ = 0;
};

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

// A screenshot as RGB colours.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    explicit Shot(const fs::path& png) {
        if (!pc::png_read(png.string(), w, h, rgb) || w != 320 || h != 200) {
            ADD_FAILURE() << "no screenshot " << png;
            rgb.assign(320 * 200 * 3, 0);
            w = 320, h = 200;
        }
    }
    Rgb at(int x, int y) const {
        const size_t i = size_t(y * 320 + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    bool operator==(const Shot& o) const { return rgb == o.rgb; }

    // The character drawn in the 8 x 8 cell at (x, y): the glyph whose ink
    // pixels all have one colour that no other pixel of the cell has; '?'
    // when none fits, ' ' for a cell without ink.
    char glyph_at(int x, int y, Rgb* ink = nullptr) const {
        for (int c = 0x21; c < 0x80; c++) {
            const uint8_t* g = glyph_for(uint8_t(c));
            bool set = false, fits = true;
            Rgb colour;
            for (int r = 0; r < 8 && fits; r++)
                for (int b = 0; b < 8; b++)
                    if (g[r] & (0x80 >> b)) {
                        if (!set) colour = at(x + b, y + r), set = true;
                        if (at(x + b, y + r) != colour) fits = false;
                    }
            if (!set || !fits) continue;
            for (int r = 0; r < 8 && fits; r++)
                for (int b = 0; b < 8; b++)
                    if (!(g[r] & (0x80 >> b)) && at(x + b, y + r) == colour) fits = false;
            if (fits) {
                if (ink) *ink = colour;
                return char(c);
            }
        }
        // No glyph: a blank when the cell is all one colour, or anything
        // without the shape of a character.
        for (int r = 0; r < 8; r++)
            for (int b = 0; b < 8; b++)
                if (at(x + b, y + r) != at(x, y)) return '?';
        return ' ';
    }
    // n characters from (x, y) on; trailing blanks dropped.
    std::string text_at(int x, int y, int n) const {
        std::string s;
        for (int i = 0; i < n && x + 8 * i + 7 < 320; i++) s += glyph_at(x + 8 * i, y);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    // The colour of the first character's ink found in the line.
    Rgb ink_at(int x, int y, int n) const {
        Rgb ink;
        for (int i = 0; i < n; i++)
            if (glyph_at(x + 8 * i, y, &ink) > ' ') return ink;
        return ink;
    }
};

// ---- the kit's pictures and palettes as the editor shows them ----------------------

inline Bytes unpack_kit_file(const std::string& name) {
    const Bytes packed = read_file(kStarter / name);
    Bytes out(65536);
    const uint16_t n = unpack_lzss(packed.data(), uint32_t(packed.size()), out.data(), uint32_t(out.size()));
    out.resize(n);
    return out;
}
inline PALETTE_SET kit_palette(const std::string& name) {
    PALETTE_SET p{};
    const Bytes b = unpack_kit_file(name);
    std::memcpy(&p, b.data(), std::min(b.size(), sizeof p));
    return p;
}
// A VGA colour as the machine shows it.
inline Rgb vga_rgb(const PALETTE_SET& p, int index) {
    auto c = [](uint8_t v) { return uint8_t((v * 255 + 31) / 63); };
    return {c(p.vga_dac[index * 3]), c(p.vga_dac[index * 3 + 1]), c(p.vga_dac[index * 3 + 2])};
}
// The pixels of a full-screen picture, after its 778-byte head.
inline Bytes full_picture_pixels(const std::string& name) {
    Bytes b = unpack_kit_file(name);
    b.resize(778 + 320 * 200, 0);
    return Bytes(b.begin() + 778, b.end());
}

// Pixels of a rectangle that differ from a picture of `stride` a row in a
// palette (VGA); `skip` leaves out the pointer's square at the given place.
struct Skip {
    int x = -100, y = -100;
};
inline int differing_pixels(const Shot& shot, int x1, int y1, int x2, int y2, const Bytes& picture, int stride,
                            int px, int py, const PALETTE_SET& palette, Skip skip = {}) {
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) {
            if (x >= skip.x - 2 && x < skip.x + 18 && y >= skip.y - 2 && y < skip.y + 18) continue;
            const size_t at = size_t((y - y1 + py) * stride + (x - x1 + px));
            const uint8_t v = at < picture.size() ? picture[at] : 0;
            n += shot.at(x, y) != vga_rgb(palette, v);
        }
    return n;
}

// A line of a form as it shows: the label, then the value right-aligned in
// the form's 36 characters.
inline std::string form_row(const std::string& label, const std::string& value) {
    return label + std::string(36 - label.size() - value.size(), ' ') + value;
}

// ---- records as the files hold them -----------------------------------------------------

inline Bytes item_bytes(const ITEM& item) {
    Bytes b(ITEM_SIZE);
    encode_item(&item, b.data());
    return b;
}
inline Bytes spell_bytes(const SPELL& spell) {
    Bytes b(SPELL_SIZE);
    encode_spell(&spell, b.data());
    return b;
}
inline Bytes monster_bytes(const MONSTER& monster) {
    Bytes b(MONSTER_SIZE);
    encode_monster(&monster, b.data());
    return b;
}
// Record i of a table file, or nothing when the file is shorter.
inline Bytes record(const Bytes& file, int size, int i) {
    if (file.size() < size_t((i + 1) * size)) return {};
    return Bytes(file.begin() + i * size, file.begin() + (i + 1) * size);
}

// A map file: its head, the walls byte and the special of square (row,
// column), and special i after the head.
inline MAP map_head(const Bytes& file) {
    MAP m{};
    if (file.size() >= size_t(MAP_HEAD_SIZE)) decode_map(file.data(), &m);
    return m;
}
inline int map_specials(const Bytes& file) {
    return file.size() < size_t(MAP_HEAD_SIZE) ? -1 : int(file.size() - MAP_HEAD_SIZE) / SPECIAL_SIZE;
}
inline SPECIAL map_special(const Bytes& file, int i) {
    SPECIAL sp{};
    const size_t at = size_t(MAP_HEAD_SIZE) + size_t(i) * SPECIAL_SIZE;
    if (file.size() >= at + SPECIAL_SIZE) decode_special(file.data() + at, &sp);
    return sp;
}
inline Bytes special_bytes(const SPECIAL& special) {
    Bytes b(SPECIAL_SIZE);
    encode_special(&special, b.data());
    return b;
}

inline int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace editor_test
