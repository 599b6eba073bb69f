// pccheck, the machine's own check program. It shows each graphics mode in
// turn (13h, 0Dh, 09h, 04h; any key moves on to the next, Esc ends) with a
// test pattern drawn the way the programs draw (VGA bytes at A000h and the
// DAC, EGA planes through write mode 2, the bit mask and a latch read, Tandy
// and CGA bytes at B800h in their banks, the BIOS palette calls), and echoes
// every key (INT 16h) and the mouse (INT 33h) on the screen and into the
// transcript:
//
//   mode 13h
//   key scan=30 char=97 ms=1234
//   mouse x=160 y=100 buttons=1 motion=3,-2
//   end
//
// It ends in mode 02h with status 0.
#include "pc/pc.h"

#include <cstdint>
#include <cstdio>

namespace {

using pc::REGS;

constexpr uint16_t kFlagZero = 0x40;  // ZF in the flags word: INT 16h function 1 found no key
constexpr int kPatternRows = 176;     // the pattern above, two status lines below

const uint8_t kModes[] = {0x13, 0x0D, 0x09, 0x04};

// ---- a small font of our own: 3 x 5 glyphs, bit 2 the left column -----------

struct Glyph {
    char c;
    uint8_t rows[5];
};

const Glyph kFont[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'-', {0, 0, 7, 0, 0}}, {'+', {0, 2, 7, 2, 0}}, {'=', {0, 7, 0, 7, 0}}, {':', {0, 2, 0, 2, 0}},
    {'.', {0, 0, 0, 0, 2}}, {',', {0, 0, 0, 2, 4}}, {'/', {1, 1, 2, 4, 4}}, {' ', {0, 0, 0, 0, 0}},
};
const Glyph kUnknown = {'?', {7, 1, 2, 0, 2}};

const Glyph& glyph(char c) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (const Glyph& g : kFont)
        if (g.c == c) return g;
    return kUnknown;
}

// ---- pixels, by the memory layout of each mode --------------------------------

uint8_t g_mode = 0x13;

void ega_begin() {
    pc::outp(0x3C4, 2);  // sequencer: map mask, all four planes
    pc::outp(0x3C5, 0x0F);
    pc::outp(0x3CE, 5);  // graphics controller: mode, write mode 2
    pc::outp(0x3CF, 2);
}

void ega_end() {
    pc::outp(0x3CE, 8);  // bit mask back to all bits
    pc::outp(0x3CF, 0xFF);
    pc::outp(0x3CE, 5);  // write mode 0
    pc::outp(0x3CF, 0);
}

void put_pixel(int x, int y, uint8_t c) {
    switch (g_mode) {
    case 0x13:  // one byte a pixel, 320 a row
        pc::pokeb(0xA000, uint16_t(y * 320 + x), c);
        break;
    case 0x0D: {  // 40 bytes a row in each plane, leftmost pixel in bit 7
        const uint16_t off = uint16_t(y * 40 + x / 8);
        pc::outp(0x3CE, 8);
        pc::outp(0x3CF, uint8_t(0x80 >> (x & 7)));
        (void)pc::peekb(0xA000, off);  // loads the latches, so the other seven pixels stay
        pc::pokeb(0xA000, off, c);     // write mode 2: the colour from the low four bits
        break;
    }
    case 0x09: {  // four banks of 8 KB by row mod 4, 160 bytes a row, left pixel high
        const uint16_t off = uint16_t((y & 3) * 8192 + (y >> 2) * 160 + x / 2);
        const uint8_t b = pc::peekb(0xB800, off);
        pc::pokeb(0xB800, off, (x & 1) ? uint8_t((b & 0xF0) | (c & 15)) : uint8_t((b & 0x0F) | (c << 4)));
        break;
    }
    case 0x04: {  // even rows at 0, odd rows at 2000h, 80 bytes a row, leftmost in bits 7-6
        const uint16_t off = uint16_t((y & 1) * 0x2000 + (y >> 1) * 80 + x / 4);
        const int shift = 6 - 2 * (x & 3);
        const uint8_t b = pc::peekb(0xB800, off);
        pc::pokeb(0xB800, off, uint8_t((b & ~(3 << shift)) | ((c & 3) << shift)));
        break;
    }
    }
}

// Every drawing call goes between these two (the EGA registers).
void begin_drawing() {
    if (g_mode == 0x0D) ega_begin();
}
void end_drawing() {
    if (g_mode == 0x0D) ega_end();
}

uint8_t pattern_colour(int x, int y) {
    switch (g_mode) {
    case 0x13: return uint8_t((y / 11) * 16 + x / 20);  // all 256 colours, 16 by 16
    case 0x04: return uint8_t((x / 20 + y / 22) % 4);
    default: return uint8_t((x / 20 + y / 22) % 16);  // bands that cross byte edges
    }
}

uint8_t text_colour() { return g_mode == 0x13 ? 255 : g_mode == 0x04 ? 3 : 15; }

// ---- palettes -------------------------------------------------------------------

// Waits for the start of a vertical retrace (bit 3 of input status), as the
// programs do before loading the DAC; gives up after a second of polls.
void wait_retrace_start() {
    for (int i = 0; i < 100000 && (pc::inp(0x3DA) & 8); ++i) {
    }
    for (int i = 0; i < 100000 && !(pc::inp(0x3DA) & 8); ++i) {
    }
}

void set_palette() {
    REGS r{};
    switch (g_mode) {
    case 0x13:  // colour i: red from bits 0-2, green from 3-5, blue from 6-7
        for (int half = 0; half < 2; ++half) {
            wait_retrace_start();
            pc::outp(0x3C8, uint8_t(half * 128));
            for (int i = half * 128; i < half * 128 + 128; ++i) {
                pc::outp(0x3C9, uint8_t((i & 7) * 9));
                pc::outp(0x3C9, uint8_t(((i >> 3) & 7) * 9));
                pc::outp(0x3C9, uint8_t((i >> 6) * 21));
            }
        }
        break;
    case 0x0D: {  // set all palette registers: pixel n shows RGBI colour n
        static uint8_t regs[17];
        for (int n = 0; n < 16; ++n) regs[n] = uint8_t((n & 7) | ((n & 8) << 1));
        regs[16] = 0;  // overscan
        r.x.ax = 0x1002;
        r.ptr = regs;
        pc::int86(0x10, r);
        break;
    }
    case 0x04:  // blue background with the bright set; palette 1 (cyan, magenta, white)
        r.h.ah = 0x0B;
        r.h.bh = 0;
        r.h.bl = 0x11;
        pc::int86(0x10, r);
        r.h.ah = 0x0B;
        r.h.bh = 1;
        r.h.bl = 1;
        pc::int86(0x10, r);
        break;
    default:  // Tandy: pixel n shows RGBI colour n, no palette to set
        break;
    }
}

// ---- the screen -------------------------------------------------------------------

void set_mode(uint8_t mode) {
    REGS r{};
    r.h.ah = 0;
    r.h.al = mode;
    pc::int86(0x10, r);
    g_mode = mode;
}

void draw_pattern() {
    begin_drawing();
    for (int y = 0; y < kPatternRows; ++y)
        for (int x = 0; x < 320; ++x) put_pixel(x, y, pattern_colour(x, y));
    end_drawing();
}

// One status line of up to 40 characters at twice the font's size, white
// on black (on CGA, on the background colour).
void draw_line(int row, const char* text) {
    const int top = kPatternRows + row * 12;
    const uint8_t fg = text_colour();
    begin_drawing();
    for (int y = top; y < top + 12; ++y)
        for (int x = 0; x < 320; ++x) put_pixel(x, y, 0);
    for (int i = 0; text[i] && i < 40; ++i) {
        const Glyph& g = glyph(text[i]);
        for (int gy = 0; gy < 5; ++gy)
            for (int gx = 0; gx < 3; ++gx)
                if (g.rows[gy] & (4 >> gx))
                    for (int s = 0; s < 4; ++s) put_pixel(i * 8 + 1 + gx * 2 + s % 2, top + 1 + gy * 2 + s / 2, fg);
    }
    end_drawing();
}

// ---- input --------------------------------------------------------------------------

struct Mouse {
    bool present = false;
    int x = -1, y = -1, buttons = -1;  // as last shown
};

Mouse g_mouse;
char g_key_line[48] = "KEY -";

void show_status() {
    char line[64];
    std::snprintf(line, sizeof line, "MODE %02XH  %s", g_mode, g_key_line);
    draw_line(0, line);
    if (g_mouse.present)
        std::snprintf(line, sizeof line, "MOUSE X %d Y %d B %d", g_mouse.x, g_mouse.y, g_mouse.buttons);
    else
        std::snprintf(line, sizeof line, "NO MOUSE");
    draw_line(1, line);
}

void mouse_reset() {
    REGS r{};
    if (!pc::getvect(0x33)) {
        pc::transcript_text("no mouse driver\n");
        return;
    }
    r.x.ax = 0;
    pc::int86(0x33, r);
    g_mouse.present = r.x.ax == 0xFFFF;
    if (!g_mouse.present) {
        pc::transcript_text("no mouse driver\n");
        return;
    }
    r.x.ax = 7;  // horizontal range: the screen's pixels
    r.x.cx = 0;
    r.x.dx = 319;
    pc::int86(0x33, r);
    r.x.ax = 8;
    r.x.cx = 0;
    r.x.dx = 199;
    pc::int86(0x33, r);
}

// Reads the buttons and position (function 3) and the motion counters
// (function 0Bh); echoes whatever changed.
void poll_mouse() {
    if (!g_mouse.present) return;
    REGS r{};
    r.x.ax = 3;
    pc::int86(0x33, r);
    const int buttons = r.x.bx, x = r.x.cx, y = r.x.dx;
    r = REGS{};
    r.x.ax = 0x0B;
    pc::int86(0x33, r);
    const int dx = int16_t(r.x.cx), dy = int16_t(r.x.dx);
    if (buttons == g_mouse.buttons && x == g_mouse.x && y == g_mouse.y && dx == 0 && dy == 0) return;
    g_mouse.x = x;
    g_mouse.y = y;
    g_mouse.buttons = buttons;
    char text[96];
    std::snprintf(text, sizeof text, "mouse x=%d y=%d buttons=%d motion=%d,%d\n", x, y, buttons, dx, dy);
    pc::transcript_text(text);
    show_status();
}

bool key_waiting() {
    REGS r{};
    r.h.ah = 1;
    pc::int86(0x16, r);
    return !(r.x.flags & kFlagZero);
}

// Takes the key and echoes it; false for Esc.
bool take_key() {
    REGS r{};
    r.h.ah = 0;
    pc::int86(0x16, r);
    const unsigned scan = r.h.ah, ch = r.h.al;
    char text[80];
    std::snprintf(text, sizeof text, "key scan=%u char=%u ms=%u\n", scan, ch, unsigned(pc::clock_ms()));
    pc::transcript_text(text);
    std::snprintf(g_key_line, sizeof g_key_line, "KEY %u %u", scan, ch);
    return ch != 27;
}

}  // namespace

int program_main() {
    mouse_reset();
    for (size_t m = 0;; m = (m + 1) % (sizeof kModes)) {
        set_mode(kModes[m]);
        set_palette();
        draw_pattern();
        char text[32];
        std::snprintf(text, sizeof text, "mode %02Xh\n", g_mode);
        pc::transcript_text(text);
        show_status();
        bool next = false;
        while (!next) {
            poll_mouse();
            if (!key_waiting()) continue;
            if (!take_key()) {
                set_mode(0x02);
                pc::transcript_text("end\n");
                return 0;
            }
            next = true;
        }
    }
}
