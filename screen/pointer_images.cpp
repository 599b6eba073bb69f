// Our arrow, pointing to the upper left with its hot spot at the top-left
// pixel, drawn once here and turned into each back end's record at compile
// time.
#include "screen/pointer.h"

namespace {

// '.' transparent, 'o' outline, 'h' the lit inner edge, 'w' the body,
// 's' the shaded inner edge.
constexpr const char* arrow[16] = {
    "o...............",
    "oo..............",
    "oho.............",
    "ohwo............",
    "ohwwo...........",
    "ohwwwo..........",
    "ohwwwwo.........",
    "ohwwwwso........",
    "ohwwwwsso.......",
    "ohwwwsoooo......",
    "ohwsowso........",
    "ohso.owso.......",
    "oso..owso.......",
    "oo....owso......",
    "o.....owso......",
    ".......oo.......",
};

// VGA: palette entries 14 and 15.
constexpr uint8_t vga_colour(char c) { return c == '.' ? 0 : c == 'o' ? 14 : 15; }
// EGA and Tandy: screen colours 4, 12, 15 and 7.
constexpr uint8_t ega_colour(char c) {
    return c == 'o' ? 4 : c == 'h' ? 12 : c == 'w' ? 15 : c == 's' ? 7 : 0;
}
// CGA: pixel values 1-3.
constexpr uint8_t cga_colour(char c) {
    return c == 'o' ? 1 : c == 'h' ? 3 : c == 'w' ? 3 : c == 's' ? 2 : 0;
}

constexpr VGA_POINTER_SHAPE make_vga() {
    VGA_POINTER_SHAPE s{};
    s.height = 16;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) s.image[r][c] = vga_colour(arrow[r][c]);
    return s;
}

constexpr EGA_POINTER_SHAPE make_ega() {
    EGA_POINTER_SHAPE s{};
    s.height = 16;
    for (int p = 0; p < 4; ++p) {
        for (int r = 0; r < 16; ++r) {
            uint16_t mask = 0, image = 0;
            for (int c = 0; c < 16; ++c) {
                const uint16_t bit = uint16_t(0x8000 >> c);  // leftmost pixel in bit 15
                if (arrow[r][c] == '.')
                    mask |= bit;
                else if (ega_colour(arrow[r][c]) & (1 << p))
                    image |= bit;
            }
            s.mask[p][r] = mask;
            s.image[p][r] = image;
        }
    }
    return s;
}

constexpr TANDY_POINTER_SHAPE make_tandy() {
    TANDY_POINTER_SHAPE s{};
    s.height = 16;
    for (int r = 0; r < 16; ++r) {
        for (int b = 0; b < 8; ++b) {
            uint8_t mask = 0, image = 0;
            for (int half = 0; half < 2; ++half) {
                const char c = arrow[r][2 * b + half];
                const int shift = half == 0 ? 4 : 0;  // left pixel in the high nibble
                if (c == '.')
                    mask = uint8_t(mask | (0x0F << shift));
                else
                    image = uint8_t(image | (ega_colour(c) << shift));
            }
            s.mask[r][b] = mask;
            s.image[r][b] = image;
        }
    }
    return s;
}

constexpr CGA_POINTER_SHAPE make_cga() {
    CGA_POINTER_SHAPE s{};
    s.height = 16;
    for (int r = 0; r < 16; ++r) {
        uint32_t mask = 0, image = 0;
        for (int c = 0; c < 16; ++c) {
            const int shift = 30 - 2 * c;
            if (arrow[r][c] == '.')
                mask |= uint32_t(3) << shift;
            else
                image |= uint32_t(cga_colour(arrow[r][c])) << shift;
        }
        s.mask[r] = mask;
        s.image[r] = image;
    }
    return s;
}

}  // namespace

const VGA_POINTER_SHAPE vga_pointer_shape = make_vga();
const EGA_POINTER_SHAPE ega_pointer_shape = make_ega();
const TANDY_POINTER_SHAPE tandy_pointer_shape = make_tandy();
const CGA_POINTER_SHAPE cga_pointer_shape = make_cga();
