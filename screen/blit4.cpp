#include "screen/blit4.h"

#include "pc/pc.h"
#include "screen/pixel_copy.h"
#include "screen/pointer.h"
#include "screen/video.h"

// F in each nibble whose pixel is 0: row h holds the bytes h0h-hFh.
const uint8_t transparency_masks[256] = {
#define ROW(h)                                                                                      \
    uint8_t((h) | 0x0F), uint8_t(h), uint8_t(h), uint8_t(h), uint8_t(h), uint8_t(h), uint8_t(h),    \
        uint8_t(h), uint8_t(h), uint8_t(h), uint8_t(h), uint8_t(h), uint8_t(h), uint8_t(h),         \
        uint8_t(h), uint8_t(h)
    ROW(0xF0), ROW(0), ROW(0), ROW(0), ROW(0), ROW(0), ROW(0), ROW(0),
    ROW(0),    ROW(0), ROW(0), ROW(0), ROW(0), ROW(0), ROW(0), ROW(0),
#undef ROW
};

BLIT_REQUEST blit_request;
uint8_t row_buffer[320];

namespace {

constexpr uint16_t VGA_SEGMENT = 0xA000;
constexpr uint16_t CGA_SEGMENT = 0xB800;
constexpr uint16_t SEQUENCER = 0x3C4;
constexpr uint16_t GRAPHICS = 0x3CE;

// For a byte of two pixels, their bits by plane: byte p of the result holds
// plane p's bit of the left pixel in bit 1 and of the right pixel in bit 0.
constexpr struct PlaneTable {
    uint32_t v[256];
    constexpr PlaneTable() : v() {
        for (int b = 0; b < 256; ++b) {
            uint32_t lanes = 0;
            for (int p = 0; p < 4; ++p)
                lanes |= uint32_t((((b >> (4 + p)) & 1) << 1) | ((b >> p) & 1)) << (8 * p);
            v[b] = lanes;
        }
    }
} plane_table;

template <uint16_t MODE>
inline uint8_t combine(uint8_t d, uint8_t w) {
    if constexpr (MODE == BLIT_COPY) return w;
    if constexpr (MODE == BLIT_TRANSPARENT) return uint8_t((d & transparency_masks[w]) | w);
    if constexpr (MODE == BLIT_SHADOW) return uint8_t(d & transparency_masks[w]);
    return d;
}

// The carried pixel goes into the high nibble of the next byte; the low
// nibble stays.
template <uint16_t MODE>
inline uint8_t combine_carry(uint8_t d, uint8_t carry) {
    const uint8_t v = uint8_t(carry << 4);
    if constexpr (MODE == BLIT_COPY) return uint8_t((d & 0x0F) | v);
    return combine<MODE>(d, v);
}

// A copied row's words between its first and its last as one run, when
// the row's source and destination do not overlap: the same bytes as word
// by word.
bool copy_row_run(uint8_t* d, const uint8_t* s, int words, uint8_t first0, uint8_t first1, uint8_t last0,
                  uint8_t last1) {
    const int bytes = 2 * words;
    if (words < 3 || (d < s + bytes && s < d + bytes)) return false;
    d[0] = uint8_t(s[0] & first0);
    d[1] = uint8_t(s[1] & first1);
    copy_pixel_run(d + 2, s + 2, bytes - 4);
    d[bytes - 2] = uint8_t(s[bytes - 2] & last0);
    d[bytes - 1] = uint8_t(s[bytes - 1] & last1);
    return true;
}

template <uint16_t MODE, bool SHIFT>
void blit_rows(const BLIT_REQUEST& q) {
    const int words = q.width / 4;
    if (words == 0) return;
    const uint8_t first0 = uint8_t(q.first_mask), first1 = uint8_t(q.first_mask >> 8);
    const uint8_t last0 = uint8_t(q.last_mask), last1 = uint8_t(q.last_mask >> 8);
    const uint8_t* s = q.source;
    uint8_t* d = q.destination + ((q.alignment & BLIT_SHIFT_BYTE) ? 1 : 0);
    for (int row = 0; row < q.rows; ++row) {
        if constexpr (MODE == BLIT_COPY && !SHIFT) {
            if (copy_row_run(d, s, words, first0, first1, last0, last1)) {
                s += 2 * words + q.source_skip;
                d += 2 * words + q.destination_skip;
                continue;
            }
        }
        uint8_t carry = 0;
        for (int w = 0; w < words; ++w, s += 2, d += 2) {
            uint8_t b0 = s[0], b1 = s[1];
            if (w == 0) {
                b0 &= first0;
                b1 &= first1;
            }
            if (w == words - 1) {
                b0 &= last0;
                b1 &= last1;
            }
            if constexpr (SHIFT) {
                // Pixels 0-2 move to 1-3; 0 takes the carry, 3 becomes it.
                const uint8_t n0 = uint8_t(carry << 4 | b0 >> 4);
                const uint8_t n1 = uint8_t((b0 & 0x0F) << 4 | b1 >> 4);
                carry = b1 & 0x0F;
                b0 = n0;
                b1 = n1;
            }
            d[0] = combine<MODE>(d[0], b0);
            d[1] = combine<MODE>(d[1], b1);
        }
        if constexpr (SHIFT) d[0] = combine_carry<MODE>(d[0], carry);
        s += q.source_skip;
        d += q.destination_skip;
    }
}

template <uint16_t MODE>
void blit_mode(const BLIT_REQUEST& q) {
    if (q.alignment & BLIT_SHIFT_PIXEL)
        blit_rows<MODE, true>(q);
    else
        blit_rows<MODE, false>(q);
}

void show4(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* source,
           uint8_t colour_offset) {
    switch (video_type) {
    case VIDEO_CGA:
        show4_cga(x, y, width, height, source, colour_offset);
        break;
    case VIDEO_EGA:
        show4_ega(x, y, width, height, source, colour_offset);
        break;
    case VIDEO_TANDY:
        show4_tandy(x, y, width, height, source, colour_offset);
        break;
    default:
        show4_vga(x, y, width, height, source, colour_offset);
        break;
    }
}

// Each source byte as two mapped 4-bit colours, the left one high.
void build_pair_colours(uint8_t* pairs, uint8_t colour_offset) {
    for (int b = 0; b < 256; ++b)
        pairs[b] = uint8_t((colour_map[uint8_t((b >> 4) | colour_offset)] & 0x0F) << 4 |
                           (colour_map[uint8_t((b & 0x0F) | colour_offset)] & 0x0F));
}

void select_map_mask(uint8_t mask) {
    pc::outp(SEQUENCER, 2);
    pc::outp(SEQUENCER + 1, mask);
}

// A half byte of four pixels into the planes, read and merged: into the low
// nibble of the screen byte (`low`) or the high one.
void ega_half_byte(uint16_t offset, const uint8_t* s, bool low) {
    const uint32_t lanes = plane_table.v[s[0]] << 2 | plane_table.v[s[1]];
    for (int p = 0; p < 4; ++p) {
        const uint8_t bits = uint8_t((lanes >> (8 * p)) & 0x0F);
        select_map_mask(uint8_t(1 << p));
        pc::outp(GRAPHICS, 4);  // read map select
        pc::outp(GRAPHICS + 1, uint8_t(p));
        const uint8_t screen = pc::peekb(VGA_SEGMENT, offset);
        pc::pokeb(VGA_SEGMENT, offset,
                  low ? uint8_t((screen & 0xF0) | bits) : uint8_t((screen & 0x0F) | bits << 4));
    }
}

}  // namespace

void raster_blit() {
    const BLIT_REQUEST& q = blit_request;
    if (q.width == 0 || q.rows == 0) return;
    switch (q.mode) {
    case BLIT_COPY:
        blit_mode<BLIT_COPY>(q);
        break;
    case BLIT_TRANSPARENT:
        blit_mode<BLIT_TRANSPARENT>(q);
        break;
    case BLIT_SHADOW:
        blit_mode<BLIT_SHADOW>(q);
        break;
    default:
        break;  // no other mode draws
    }
}

void show_buffer_rect(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* source,
                      uint8_t colour_offset) {
    hide_pointer_to_draw();
    // What lies off the screen is left out; the source rows keep their
    // length.
    const int row_bytes = width / 2;
    const int left = 2 * x;
    const int c0 = left < 0 ? 0 : left;
    const int c1 = left + width > SCREEN_WIDTH ? SCREEN_WIDTH : left + width;
    const int r0 = y < 0 ? 0 : y;
    const int r1 = y + height > SCREEN_HEIGHT ? SCREEN_HEIGHT : y + height;
    if (c0 < c1 && r0 < r1) {
        const uint8_t* s = source + (r0 - y) * row_bytes + (c0 - left) / 2;
        const int16_t w = int16_t(c1 - c0);
        if (w == width) {
            show4(int16_t(c0 / 2), int16_t(r0), w, int16_t(r1 - r0), s, colour_offset);
        } else {
            for (int r = r0; r < r1; ++r, s += row_bytes)
                show4(int16_t(c0 / 2), int16_t(r), w, 1, s, colour_offset);
        }
    }
    show_pointer_after_drawing();
}

void show4_vga(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* source,
               uint8_t colour_offset) {
    const int bytes = width / 2;
    for (int r = 0; r < height; ++r, source += bytes) {
        uint8_t* screen = pc::far_ptr(VGA_SEGMENT, uint16_t((y + r) * 320 + 2 * x));
        for (int i = 0; i < bytes; ++i) {
            screen[2 * i] = uint8_t((source[i] >> 4) | colour_offset);
            screen[2 * i + 1] = uint8_t((source[i] & 0x0F) | colour_offset);
        }
    }
}

void show4_cga(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* source,
               uint8_t colour_offset) {
    // Each source byte as two 2-bit colours, the left one high.
    uint8_t pairs[256];
    for (int b = 0; b < 256; ++b)
        pairs[b] = uint8_t((colour_map[uint8_t((b >> 4) | colour_offset)] & 3) << 2 |
                           (colour_map[uint8_t((b & 0x0F) | colour_offset)] & 3));
    const int bytes = width / 2;
    const int words = width / 4;
    for (int r = 0; r < height; ++r, source += bytes) {
        const int row = y + r;
        uint8_t* screen =
            pc::far_ptr(CGA_SEGMENT, uint16_t(row_table[row] + ((row & 1) ? 0x2000 : 0) + x / 2));
        for (int i = 0; i < words; ++i)  // four pixels, the first in bits 7-6
            screen[i] = uint8_t(pairs[source[2 * i]] << 4 | pairs[source[2 * i + 1]]);
    }
}

void show4_tandy(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* source,
                 uint8_t colour_offset) {
    uint8_t pairs[256];
    build_pair_colours(pairs, colour_offset);
    const int bytes = width / 2;
    for (int r = 0; r < height; ++r, source += bytes) {
        uint8_t* screen = pc::far_ptr(CGA_SEGMENT, uint16_t(row_table[y + r] + x));
        for (int i = 0; i < bytes; ++i) screen[i] = pairs[source[i]];
    }
}

void show4_ega(int16_t x, int16_t y, int16_t width, int16_t height, const uint8_t* source,
               uint8_t colour_offset) {
    uint8_t pairs[256];
    build_pair_colours(pairs, colour_offset);
    const int bytes = width / 2;
    for (int r = 0; r < height; ++r, source += bytes) {
        for (int i = 0; i < bytes; ++i) row_buffer[i] = pairs[source[i]];
        ega_blit_rows(x, int16_t(y + r), width, 1, row_buffer);
    }
}

void ega_blit_rows(int16_t x, int16_t y, int16_t width, int16_t rows, const uint8_t* source) {
    // Plain writes: write mode 0, no set/reset, rotation or function, bit
    // mask FFh; the map mask picks the plane.
    pc::outp(GRAPHICS, 1);
    pc::outp(GRAPHICS + 1, 0);
    ega_reset_graphics_controller();
    const int bytes = width / 2;
    for (int r = 0; r < rows; ++r) {
        const uint8_t* s = source + r * bytes;
        uint16_t offset = uint16_t((y + r) * 40 + x / 4);
        int left = width;
        if ((x & 2) && left >= 4) {  // starts in the right half of a screen byte
            ega_half_byte(offset++, s, true);
            s += 2;
            left -= 4;
        }
        // Full bytes, a screen row's worth at most at a time: split into
        // their four plane bytes, then written plane by plane, so that each
        // plane's map mask is selected once.
        while (left >= 8) {
            const int full = left / 8 < 40 ? left / 8 : 40;
            uint8_t plane_bytes[4][40];
            for (int i = 0; i < full; ++i, s += 4) {
                const uint32_t lanes = plane_table.v[s[0]] << 6 | plane_table.v[s[1]] << 4 |
                                       plane_table.v[s[2]] << 2 | plane_table.v[s[3]];
                for (int p = 0; p < 4; ++p) plane_bytes[p][i] = uint8_t(lanes >> (8 * p));
            }
            for (int p = 0; p < 4; ++p) {
                select_map_mask(uint8_t(1 << p));
                for (int i = 0; i < full; ++i) pc::pokeb(VGA_SEGMENT, uint16_t(offset + i), plane_bytes[p][i]);
            }
            offset = uint16_t(offset + full);
            left -= 8 * full;
        }
        if (left >= 4) ega_half_byte(offset, s, false);
    }
    select_map_mask(0x0F);
}
