// The video BIOS (INT 10h) and the adapter ports: mode state, mode set,
// the CGA colour-palette service and the EGA/VGA palette services.
#include "video.h"

#include "cga.h"
#include "ega.h"
#include "machine.h"
#include "pc.h"
#include "tandy.h"
#include "vga.h"

#include <cstring>

namespace pc {

namespace {

uint8_t g_mode = 0x02;

bool is_text(uint8_t mode) { return mode <= 0x03; }
bool is_known(uint8_t mode) {
    return is_text(mode) || mode == 0x04 || mode == 0x09 || mode == 0x0D || mode == 0x13;
}
uint8_t columns(uint8_t mode) { return (mode == 0x02 || mode == 0x03) ? 80 : 40; }

// The memory a mode set clears: text is blanks in light grey on black.
void clear_memory(uint8_t mode) {
    if (is_text(mode)) {
        uint8_t* text = memory() + 0xB8000;
        for (uint32_t i = 0; i < 0x4000; i += 2) {
            text[i] = ' ';
            text[i + 1] = 0x07;
        }
    } else if (mode == 0x04) {
        std::memset(cga_memory(), 0, kCgaBytes);
    } else if (mode == 0x09) {
        std::memset(tandy_memory(), 0, kTandyBytes);
    } else if (mode == 0x0D) {
        ega_clear();
    } else {
        std::memset(vga_memory(), 0, kVgaBytes);
    }
}

// False for a mode the adapters do not have: the BIOS ignores it.
bool set_mode(uint8_t al) {
    const uint8_t mode = al & 0x7F;
    if (!is_known(mode)) return false;
    g_mode = mode;
    ega_set_planar(mode == 0x0D);
    if (!(al & 0x80)) clear_memory(mode);
    ega_reset();
    vga_dac_reset();
    cga_reset();
    memory()[0x449] = mode;                 // 0040:0049 current video mode
    memory()[0x44A] = columns(mode);        // 0040:004A columns on screen
    memory()[0x44B] = 0;
    return true;
}

void set_mode_and_tell(uint8_t al) {
    if (!set_mode(al)) return;
    if (auto* b = backend()) b->mode_set(g_mode);
}

// ES:DX as the caller's far pointer.
uint8_t* table(REGS& r) { return static_cast<uint8_t*>(r.ptr); }

// AH=10h: palette registers and DAC.
void palette_service(REGS& r) {
    switch (r.h.al) {
    case 0x00:  // set one palette register: BL register, BH value
        ega_set_attr(r.h.bl, r.h.bh);
        break;
    case 0x01:  // set the overscan (border) register
        ega_set_attr(kAttrOverscan, r.h.bh);
        break;
    case 0x02:  // set all: 16 palette registers then the overscan
        if (uint8_t* t = table(r)) {
            for (int i = 0; i < kAttrPalette; ++i) ega_set_attr(i, t[i]);
            ega_set_attr(kAttrOverscan, t[16]);
        }
        break;
    case 0x07:  // read one palette register into BH
        r.h.bh = ega_attr(r.h.bl);
        break;
    case 0x08:  // read the overscan register into BH
        r.h.bh = ega_attr(kAttrOverscan);
        break;
    case 0x09:  // read all 16 and the overscan into the table
        if (uint8_t* t = table(r)) {
            for (int i = 0; i < kAttrPalette; ++i) t[i] = ega_attr(i);
            t[16] = ega_attr(kAttrOverscan);
        }
        break;
    case 0x10:  // set one DAC register: BX index, DH red, CH green, CL blue
        vga_dac_set(r.x.bx & 0xFF, r.h.dh, r.h.ch, r.h.cl);
        break;
    case 0x12:  // set CX DAC registers from BX on from the table
        if (uint8_t* t = table(r)) {
            for (uint32_t i = 0; i < r.x.cx && r.x.bx + i < kDacEntries; ++i)
                vga_dac_set(int(r.x.bx + i), t[i * 3], t[i * 3 + 1], t[i * 3 + 2]);
        }
        break;
    case 0x15: {  // read one DAC register
        const uint8_t* d = vga_dac() + (r.x.bx & 0xFF) * 3;
        r.h.dh = d[0];
        r.h.ch = d[1];
        r.h.cl = d[2];
        break;
    }
    case 0x17:  // read CX DAC registers from BX on into the table
        if (uint8_t* t = table(r)) {
            for (uint32_t i = 0; i < r.x.cx && r.x.bx + i < kDacEntries; ++i)
                std::memcpy(t + i * 3, vga_dac() + (r.x.bx + i) * 3, 3);
        }
        break;
    default: break;
    }
}

void int10(REGS& r) {
    switch (r.h.ah) {
    case 0x00: set_mode_and_tell(r.h.al); break;
    case 0x0B: {  // CGA colour palette
        uint8_t cs = cga_colour_select();
        if (r.h.bh == 0)  // background and the bright set
            cs = uint8_t((cs & 0x20) | (r.h.bl & 0x1F));
        else if (r.h.bh == 1)  // palette 0 or 1
            cs = uint8_t((cs & 0x1F) | ((r.h.bl & 1) ? 0x20 : 0));
        cga_set_colour_select(cs);
        break;
    }
    case 0x0F:  // current mode, columns, page
        r.h.al = g_mode;
        r.h.ah = columns(g_mode);
        r.h.bh = 0;
        break;
    case 0x10: palette_service(r); break;
    default: break;
    }
}

// Input status 1: the retrace bits, and the attribute flip-flop back to
// its index state.
uint8_t status_read(uint16_t) {
    ega_attr_flipflop_reset();
    return vga_input_status(now());
}

}  // namespace

void video_init() {
    setvect(0x10, int10);
    register_ports(0x3C0, 0x3C1, ega_port_read, ega_port_write);
    register_ports(0x3C4, 0x3C5, ega_port_read, ega_port_write);
    register_ports(0x3CE, 0x3CF, ega_port_read, ega_port_write);
    register_ports(0x3C7, 0x3C9, vga_dac_port_read, vga_dac_port_write);
    register_ports(0x3D9, 0x3D9, nullptr, cga_port_write);
    register_ports(0x3DA, 0x3DA, status_read, nullptr);
    set_mode(0x02);  // power-on: text, as the BIOS leaves it
}

uint8_t video_mode() { return g_mode; }
bool video_graphics() { return !is_text(g_mode); }
bool video_planar() { return g_mode == 0x0D; }

void video_set_mode(uint8_t mode) { set_mode_and_tell(mode); }

}  // namespace pc
