#include "screen/video.h"

#include "pc/pc.h"
#include "screen/events.h"
#include "screen/pixel_copy.h"
#include "screen/pointer.h"

#include <cstring>

uint8_t video_type = VIDEO_VGA;
uint16_t row_table[200];
PALETTE_SET editor_palette;
PALETTE_SET current_palette;
PALETTE_SET loaded_palette;
uint8_t colour_map[256];
uint8_t fade_buffer[768];
uint8_t slow_fade = 1;

namespace {

constexpr uint16_t VGA_SEGMENT = 0xA000;
constexpr uint16_t CGA_SEGMENT = 0xB800;  // also Tandy
constexpr uint16_t CGA_ODD_BANK = 0x2000;  // odd CGA rows lie 8 KB higher

constexpr uint16_t SEQUENCER = 0x3C4;
constexpr uint16_t GRAPHICS = 0x3CE;
constexpr uint16_t DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t DAC_DATA = 0x3C9;
constexpr uint16_t INPUT_STATUS = 0x3DA;
constexpr uint8_t RETRACE_BIT = 0x08;

// Clips the rectangle to the screen, moving the source with it. False when
// nothing of it is on the screen.
bool clip_to_screen(const uint8_t*& source, int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2,
                    int16_t stride) {
    if (y1 < 0) {
        source += int32_t(-y1) * stride;
        y1 = 0;
    }
    if (x1 < 0) {
        source += -x1;
        x1 = 0;
    }
    if (x2 > SCREEN_WIDTH - 1) x2 = SCREEN_WIDTH - 1;
    if (y2 > SCREEN_HEIGHT - 1) y2 = SCREEN_HEIGHT - 1;
    return x1 <= x2 && y1 <= y2;
}

uint8_t* cga_row(int16_t y) {
    return pc::far_ptr(CGA_SEGMENT, uint16_t(row_table[y] + ((y & 1) ? CGA_ODD_BANK : 0)));
}

void picture_rect_vga(const uint8_t* source, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      int16_t stride, uint8_t colour_offset) {
    // Whole pairs from x1: an odd width leaves its last pixel out.
    const int pixels = ((x2 - x1 + 1) / 2) * 2;
    // The rectangle lies within the 64,000 bytes of the screen.
    uint8_t* const segment = pc::far_ptr(VGA_SEGMENT, 0);
    for (int y = y1; y <= y2; ++y, source += stride) {
        uint8_t* screen = segment + y * 320 + x1;
        if (colour_offset == 0) {
            copy_pixel_run(screen, source, pixels);
        } else {
            for (int i = 0; i < pixels; ++i) screen[i] = uint8_t(source[i] | colour_offset);
        }
    }
}

// The other adapters' writers stay out of blit_picture_rect_raw, whose
// every call (a glyph's cell, often) then needs no frame of its own.
[[gnu::noinline]] void picture_rect_tandy(const uint8_t* source, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                        int16_t stride, uint8_t colour_offset) {
    // An odd x1 starts at the even pixel to its left.
    const int bytes = (x2 - x1) / 2 + 1;
    for (int y = y1; y <= y2; ++y, source += stride) {
        uint8_t* screen = pc::far_ptr(CGA_SEGMENT, uint16_t(row_table[y] + x1 / 2));
        const uint8_t* s = source;
        for (int i = 0; i < bytes; ++i, s += 2) {
            // The left pixel in the high nibble.
            screen[i] = uint8_t((colour_map[uint8_t(s[0] | colour_offset)] << 4) |
                                (colour_map[uint8_t(s[1] | colour_offset)] & 0x0F));
        }
    }
}

[[gnu::noinline]] void picture_rect_cga(const uint8_t* source, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      int16_t stride, uint8_t colour_offset) {
    static const uint8_t keep_mask[4] = {0x3F, 0xCF, 0xF3, 0xFC};
    for (int y = y1; y <= y2; ++y, source += stride) {
        uint8_t* screen = cga_row(int16_t(y));
        const uint8_t* s = source;
        int x = x1;
        auto merge = [&](int px) {
            const uint8_t c = colour_map[uint8_t(*s++ | colour_offset)] & 3;
            uint8_t& b = screen[px >> 2];
            const int shift = 6 - 2 * (px & 3);  // leftmost pixel in bits 7-6
            b = uint8_t((b & keep_mask[px & 3]) | (c << shift));
        };
        while ((x & 3) != 0 && x <= x2) merge(x++);
        while (x2 - x + 1 >= 4) {
            screen[x >> 2] = uint8_t(((colour_map[uint8_t(s[0] | colour_offset)] & 3) << 6) |
                                     ((colour_map[uint8_t(s[1] | colour_offset)] & 3) << 4) |
                                     ((colour_map[uint8_t(s[2] | colour_offset)] & 3) << 2) |
                                     (colour_map[uint8_t(s[3] | colour_offset)] & 3));
            s += 4;
            x += 4;
        }
        while (x <= x2) merge(x++);
    }
}

void ega_bit_mask(uint8_t mask) {
    pc::outp(GRAPHICS, 8);
    pc::outp(GRAPHICS + 1, mask);
}

// Write mode 2: the low four bits of the CPU byte are the colour of every
// pixel the bit mask lets through; the others come from the latches, which
// the read just before loaded with the screen byte.
inline void ega_write_masked(uint16_t offset, uint8_t mask, uint8_t colour) {
    ega_bit_mask(mask);
    (void)pc::peekb(VGA_SEGMENT, offset);
    pc::pokeb(VGA_SEGMENT, offset, colour);
}

[[gnu::noinline]] void picture_rect_ega(const uint8_t* source, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      int16_t stride, uint8_t colour_offset) {
    pc::outp(SEQUENCER, 2);  // map mask: all four planes
    pc::outp(SEQUENCER + 1, 0x0F);
    pc::outp(GRAPHICS, 3);  // no rotation, no function
    pc::outp(GRAPHICS + 1, 0);
    pc::outp(GRAPHICS, 5);  // write mode 2
    pc::outp(GRAPHICS + 1, 2);
    for (int y = y1; y <= y2; ++y, source += stride) {
        const uint16_t row = uint16_t(y * 40);
        const uint8_t* s = source;
        int x = x1;
        while ((x & 7) != 0 && x <= x2) {
            ega_write_masked(uint16_t(row + (x >> 3)), uint8_t(0x80 >> (x & 7)),
                             colour_map[uint8_t(*s++ | colour_offset)]);
            ++x;
        }
        while (x2 - x + 1 >= 8) {
            uint8_t c[8];
            for (int i = 0; i < 8; ++i) c[i] = colour_map[uint8_t(s[i] | colour_offset)] & 0x0F;
            const uint16_t offset = uint16_t(row + (x >> 3));
            // One masked write for each run of equal colours.
            for (int i = 0; i < 8;) {
                int j = i + 1;
                while (j < 8 && c[j] == c[i]) ++j;
                const uint8_t mask = uint8_t((0xFF >> i) & (0xFF00 >> j));
                ega_write_masked(offset, mask, c[i]);
                i = j;
            }
            s += 8;
            x += 8;
        }
        while (x <= x2) {
            ega_write_masked(uint16_t(row + (x >> 3)), uint8_t(0x80 >> (x & 7)),
                             colour_map[uint8_t(*s++ | colour_offset)]);
            ++x;
        }
    }
    ega_reset_graphics_controller();
}

// Waits for the start of a vertical retrace: while it lasts, then until the
// next one begins. An adapter whose retrace bit never moves is given up on
// after two frames (70 Hz).
void wait_retrace_start() {
    const uint32_t start = pc::clock_ms();
    while (pc::inp(INPUT_STATUS) & RETRACE_BIT)
        if (pc::clock_ms() - start > 30) return;
    while (!(pc::inp(INPUT_STATUS) & RETRACE_BIT))
        if (pc::clock_ms() - start > 30) return;
}

// Colours 0-127 at the start of one retrace, 128-255 at the next, so that
// no change shows mid-frame.
void load_dac(const uint8_t* values) {
    for (int half = 0; half < 2; ++half) {
        wait_retrace_start();
        pc::outp(DAC_WRITE_INDEX, uint8_t(half * 128));
        for (int i = 0; i < 384; ++i) pc::outp(DAC_DATA, values[half * 384 + i]);
    }
}

void wait_fade_step() {
    const uint32_t start = pc::clock_ms();
    while (pc::clock_ms() - start < 7) {
    }
}

// The fade loop: each step scales `count` bytes from `first` of `values`
// into fade_buffer (the rest copied as they are) and sends it; it ends with
// the first step that yields black. A key makes the next step black.
void fade_loop(const uint8_t* values, int first, int count, int step) {
    int scale = 253;
    bool key_seen = false;
    bool lit;
    do {
        wait_fade_step();
        if (key_seen) scale = 0;
        std::memcpy(fade_buffer, values, sizeof fade_buffer);
        lit = false;
        for (int i = first; i < first + count; ++i) {
            fade_buffer[i] = uint8_t((values[i] * scale) >> 8);
            if (fade_buffer[i] != 0) lit = true;
        }
        scale -= step;
        load_dac_from_buffer();
        if (key_waiting()) {
            poll_keyboard();  // the key only ends the fade
            key_seen = true;
        }
    } while (lit);
}

}  // namespace

void build_cga_rows() {
    for (int y = 0; y < 200; ++y) row_table[y] = uint16_t((y & ~1) * 40);
}

void build_tandy_rows() {
    for (int y = 0; y < 200; ++y) row_table[y] = uint16_t((y & 3) * 8192 + (y & ~3) * 40);
}

void ega_reset_graphics_controller() {
    ega_bit_mask(0xFF);
    pc::outp(GRAPHICS, 5);  // write mode 0
    pc::outp(GRAPHICS + 1, 0);
    pc::outp(GRAPHICS, 3);  // no rotation, no function
    pc::outp(GRAPHICS + 1, 0);
}

void blit_picture_rect_raw(const uint8_t* source, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           int16_t stride, uint8_t colour_offset) {
    if (!clip_to_screen(source, x1, y1, x2, y2, stride)) return;
    switch (video_type) {
    case VIDEO_CGA:
        picture_rect_cga(source, x1, y1, x2, y2, stride, colour_offset);
        break;
    case VIDEO_EGA:
        picture_rect_ega(source, x1, y1, x2, y2, stride, colour_offset);
        break;
    case VIDEO_TANDY:
        picture_rect_tandy(source, x1, y1, x2, y2, stride, colour_offset);
        break;
    default:
        picture_rect_vga(source, x1, y1, x2, y2, stride, colour_offset);
        break;
    }
}

uint8_t* vga_screen_row(int16_t y) { return pc::far_ptr(VGA_SEGMENT, 0) + int32_t(y) * SCREEN_WIDTH; }

void blit_picture_rect(const uint8_t* source, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                       int16_t stride, uint8_t colour_offset) {
    hide_pointer_to_draw();
    blit_picture_rect_raw(source, x1, y1, x2, y2, stride, colour_offset);
    show_pointer_after_drawing();
}

void set_palette(const PALETTE_SET* set) {
    switch (video_type) {
    case VIDEO_CGA: {
        std::memcpy(colour_map, set->cga_colour_map, sizeof colour_map);
        pc::REGS r{};
        r.h.ah = 0x0B;  // colour palette: BH 1 selects the palette
        r.h.bh = 1;
        r.h.bl = set->cga_palette;
        pc::int86(0x10, r);
        r = {};
        r.h.ah = 0x0B;  // BH 0 sets the background
        r.h.bh = 0;
        r.h.bl = set->cga_background;
        pc::int86(0x10, r);
        break;
    }
    case VIDEO_EGA: {
        // Set all palette registers: 16 registers, then the overscan.
        static uint8_t registers[17];
        std::memcpy(registers, set->ega_registers, 16);
        registers[16] = 0;
        pc::REGS r{};
        r.x.ax = 0x1002;
        r.ptr = registers;
        pc::int86(0x10, r);
        std::memcpy(colour_map, set->ega_colour_map, sizeof colour_map);
        break;
    }
    case VIDEO_TANDY:
        // The adapter keeps its own sixteen colours.
        std::memcpy(colour_map, set->ega_colour_map, sizeof colour_map);
        break;
    default:
        load_dac(set->vga_dac);
        break;
    }
}

void load_dac_from_buffer() { load_dac(fade_buffer); }

void fade_out_palette(const uint8_t* values) {
    if (video_type != VIDEO_VGA) return;
    fade_loop(values, 0, 768, slow_fade ? 6 : 18);
    slow_fade = 0;
}

void fade_out_picture_colours() {
    if (video_type != VIDEO_VGA) return;
    fade_loop(current_palette.vga_dac, 384, 192, 18);
}
