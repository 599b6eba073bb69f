// The video adapters: the modes 02h, 04h, 09h, 0Dh and 13h with their
// memory, the EGA planes and registers, the VGA DAC and the retrace clock,
// and INT 10h. This header is the machine's view of them; the programs
// reach them through ports, memory and int86.
#pragma once

#include <cstdint>

namespace pc {

constexpr int kScreenW = 320;
constexpr int kScreenH = 200;

uint8_t video_mode();      // the BIOS mode last set
bool video_graphics();     // a graphics mode is showing (not 02h)
// INT 10h AH=00h: mode in bits 0-6; bit 7 keeps video memory as it is.
// Modes 00h-03h (text), 04h, 09h, 0Dh and 13h; any other is ignored.
void video_set_mode(uint8_t mode);

// CPU access to A000h in planar mode 0Dh (latches, map mask, write modes).
bool video_planar();
uint8_t ega_cpu_read(uint16_t offset);
void ega_cpu_write(uint16_t offset, uint8_t value);

// The screen as the player sees it: 320 x 200 pixels of R, G, B.
void video_render(uint8_t* rgb);
// True when video memory or the colours changed since the last call.
bool video_changed();

}  // namespace pc
