// Pictures for the view window's tests, made here: wall pictures whose
// every sprite pixel tells its sprite, variant and column; a play screen
// and its sheet in plain colours; and the view that a list of wall pieces
// should leave in the window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/encode.h"
#include "screen/render_view.h"

namespace view_pictures {

using Bytes = std::vector<uint8_t>;

// The stored sprites of a wall picture, front 0-3 then side 0-7: their
// units (4 bytes, 8 pixels each) and rows.
constexpr int sprite_units[12] = {24, 15, 10, 6, 4, 6, 4, 2, 2, 6, 5, 2};
constexpr int sprite_rows[12] = {86, 54, 33, 17, 88, 85, 52, 31, 15, 32, 18, 40};

// Pixel values 1-15 only.
inline int pattern(int sprite, int variant, int x, int y) { return 1 + (7 * x + 2 * y + 5 * sprite + 4 * variant) % 15; }
inline int background(int x, int y) { return 1 + (3 * x + 11 * y) % 15; }

inline void put4(uint8_t* row, int x, int v) {
    uint8_t& b = row[x / 2];
    b = (x & 1) ? uint8_t((b & 0xF0) | v) : uint8_t((b & 0x0F) | (v << 4));
}

// Wall picture 0, 1 or 2 as decoded: picture 0 starts with the view
// background.
inline Bytes wall_picture(int variant) {
    Bytes p(size_t(variant == 0 ? WALL_PICTURE_0_SIZE : WALL_SPRITES_SIZE));
    uint8_t* at = p.data();
    if (variant == 0) {
        for (int y = 0; y < 88; y++)
            for (int x = 0; x < 56; x++) put4(at + y * 28, x, background(x, y));
        at += VIEW_BACKGROUND_SIZE;
    }
    for (int s = 0; s < 12; s++) {
        const int stride = sprite_units[s] * 4;
        for (int y = 0; y < sprite_rows[s]; y++)
            for (int x = 0; x < stride * 2; x++) put4(at + y * stride, x, pattern(s, variant, x, y));
        at += stride * sprite_rows[s];
    }
    return p;
}

// The variant of the walls of a square, y counted from the bottom.
inline int variant_of(int column, int y) {
    uint32_t s = uint32_t(y * 256 + column);
    s = (s * 0x1997A5u + 1u) & 0xFFFFFFu;
    return int(s % 3);
}

// A piece the view should show: pieces of the right slots land mirrored.
struct Piece {
    bool front;
    int index;
    int column, y;  // the square the wall belongs to
    bool door;
    bool right;
};

using View = std::array<std::array<int, 112>, 88>;

inline View expected_view(const std::vector<Piece>& pieces) {
    View view{};
    for (int y = 0; y < 88; y++)
        for (int x = 0; x < 56; x++) view[y][x] = view[y][111 - x] = background(x, y);
    for (const Piece& e : pieces) {
        const VIEW_PIECE& p = e.front ? front_pieces[e.index] : side_pieces[e.index];
        const int sprite = e.front ? p.sprite : 4 + p.sprite;
        const int shift = e.door ? 0 : p.door_offset;
        for (int r = 0; r <= p.y2; r++)
            for (int i = 0; i <= p.x2 - p.x1; i++) {
                const int x = p.dest_x + i;
                view[p.dest_y + r][e.right ? 111 - x : x] =
                    pattern(sprite, variant_of(e.column, e.y), p.x1 + i + shift, r);
            }
    }
    return view;
}

inline int differing_pixels(const View& a, const View& b) {
    int n = 0;
    for (int y = 0; y < 88; y++)
        for (int x = 0; x < 112; x++) n += a[y][x] != b[y][x];
    return n;
}

// A palette set that leaves colour v (0-15) of a wall picture as EGA and
// Tandy colour v, CGA colour v & 3 and a grey ramp on VGA.
inline Bytes dungeon_palette() {
    PALETTE_SET p{};
    for (int i = 0; i < 16; i++) {
        p.vga_dac[i * 3] = p.vga_dac[i * 3 + 1] = p.vga_dac[i * 3 + 2] = uint8_t(i * 4);
        p.ega_colour_map[i] = uint8_t(i);
        p.cga_colour_map[i] = uint8_t(i & 3);
        p.ega_registers[i] = uint8_t(i < 8 ? i : i + 8);
    }
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&p);
    return Bytes(b, b + sizeof p);
}

// Play-screen colours: the screen is colour 200, the blank label strip of
// the sheet 201, the scroll pieces and strips 202-205.
constexpr uint8_t SCREEN_COLOUR = 200, LABEL_COLOUR = 201;

inline Bytes play_screen_picture() {
    Bytes pic(778 + 64000, SCREEN_COLOUR);
    return pic;
}

inline Bytes sheet_picture() {
    Bytes pic(778 + 25600, 0);
    uint8_t* px = pic.data() + 778;
    auto fill = [&](int x0, int y0, int w, int h, uint8_t v) {
        for (int y = y0; y < y0 + h; y++)
            for (int x = x0; x < x0 + w; x++) px[(y - 120) * 320 + x] = v;
    };
    fill(202, 162, 112, 13, LABEL_COLOUR);
    const int piece_y[4] = {130, 146, 162, 178};
    const int strip_x[4] = {56, 56, 40, 40}, strip_y[4] = {127, 148, 163, 180};
    for (int k = 0; k < 4; k++) {
        fill(10, piece_y[k], 10, 11, uint8_t(202 + k));
        fill(strip_x[k], strip_y[k], 157, 11, uint8_t(202 + k));
    }
    return pic;
}

// The play screen's colours 192-255 (VGA), and the same as EGA colours.
inline Bytes play_screen_palette() {
    PALETTE_SET p{};
    for (int i = 192; i < 256; i++) {
        p.vga_dac[i * 3] = uint8_t(i - 192);
        p.vga_dac[i * 3 + 1] = 20;
        p.vga_dac[i * 3 + 2] = 40;
        p.ega_colour_map[i] = uint8_t(i == LABEL_COLOUR ? 1 : 8);
        p.cga_colour_map[i] = 1;
    }
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&p);
    return Bytes(b, b + sizeof p);
}

// ---- animated pictures --------------------------------------------------------
// Frame f of the test animations has f + 1 in its first pixel and 2 (f + 1)
// in its last.
constexpr int LAST_PIXEL = 112 * 88 - 1;
inline uint8_t first_of(int f) { return uint8_t(f + 1); }
inline uint8_t last_of(int f) { return uint8_t(2 * (f + 1)); }

// Delta data that XORs the first and the last pixel of the frame.
inline Bytes delta(uint8_t first, uint8_t last) {
    Bytes d = {first};
    int pos = 1;
    while (LAST_PIXEL - pos >= 129) {
        d.insert(d.end(), {0xFF, 0});  // leave 129 pixels
        pos += 129;
    }
    if (LAST_PIXEL - pos >= 2) {
        d.insert(d.end(), {uint8_t(0x80 + (LAST_PIXEL - pos - 2)), 0});
        pos = LAST_PIXEL;
    }
    while (pos < LAST_PIXEL) {
        d.push_back(0);
        pos++;
    }
    d.push_back(last);
    d.push_back(0x7F);
    return d;
}

inline void add_record(Bytes& deltas, int larger, int smaller, const Bytes& data) {
    deltas.insert(deltas.end(), {uint8_t(smaller), uint8_t(larger), uint8_t(data.size()), uint8_t(data.size() >> 8)});
    deltas.insert(deltas.end(), data.begin(), data.end());
}

// The record between two frames (255 the empty frame before frame 0).
inline void add_pair(Bytes& deltas, int larger, int smaller) {
    const bool first_frame = smaller == 0 && larger == 255;
    const uint8_t first = first_frame ? first_of(0) : uint8_t(first_of(larger) ^ first_of(smaller));
    const uint8_t last = first_frame ? last_of(0) : uint8_t(last_of(larger) ^ last_of(smaller));
    add_record(deltas, larger, smaller, delta(first, last));
}

// Records for frames 0-3: 255-0, 1-0, 2-1 and 3-1.
inline Bytes frame_records() {
    Bytes d;
    add_pair(d, 255, 0);
    add_pair(d, 1, 0);
    add_pair(d, 2, 1);
    add_pair(d, 3, 1);
    return d;
}

// A picture palette whose value v is EGA and Tandy colour v & 15, CGA
// colour v & 3 and VGA grey 4v.
inline Bytes picture_palette() {
    PALETTE_SET p{};
    for (int i = 0; i < 64; i++) {
        p.vga_dac[i * 3] = p.vga_dac[i * 3 + 1] = p.vga_dac[i * 3 + 2] = uint8_t(i);
        p.ega_colour_map[i] = uint8_t(i & 15);
        p.cga_colour_map[i] = uint8_t(i & 3);
    }
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&p);
    return Bytes(b, b + sizeof p);
}

// The files of a game folder that the play screen and the view need: the
// play screen, its sheet, the wall pictures and palette of every map type,
// and the pictures of the guild and the character sheet. Each test folder
// that wants a world writes these.
struct PackedFile {
    std::string name;
    std::vector<uint8_t> bytes;
};
inline const std::vector<PackedFile>& world_pictures() {
    static const std::vector<PackedFile> files = [] {
        std::vector<PackedFile> f = {{"kvscreen.pic", kit::lzss_encode(play_screen_picture())},
                                     {"kvscreen.pac", kit::lzss_encode(play_screen_palette())},
                                     {"extra.pic", kit::lzss_encode(sheet_picture())}};
        const std::vector<uint8_t> palette = kit::lzss_encode(dungeon_palette());
        std::vector<uint8_t> walls[3];
        for (int m = 0; m < 3; m++) walls[m] = kit::lzss_encode(wall_picture(m));
        for (int type = 0; type < 4; type++) {
            const std::string base = "newdpics/dun" + std::to_string(type);
            f.push_back({base + ".pac", palette});
            for (int m = 0; m < 3; m++) f.push_back({base + "f" + std::to_string(m) + ".pic", walls[m]});
        }
        // The guild's still picture and the character sheet's class
        // pictures, which every visit to the guild and every member view show.
        const std::vector<uint8_t> picture_pac = kit::lzss_encode(picture_palette());
        f.push_back({"pics/still3.pac", picture_pac});
        f.push_back({"pics/still3.pic", kit::lzss_encode(Bytes(112 * 88, 9))});
        const std::vector<uint8_t> frames = kit::lzss_encode(frame_records());
        const std::string script = "#1d5\n";
        for (const char* name : {"war", "pal", "roge", "torv", "hunt", "monk", "mage", "arch"}) {
            f.push_back({std::string("pics/") + name + ".pac", picture_pac});
            f.push_back({std::string("pics/") + name + ".pic", frames});
            f.push_back({std::string("pics/") + name + ".scr", Bytes(script.begin(), script.end())});
        }
        return f;
    }();
    return files;
}

}  // namespace view_pictures
