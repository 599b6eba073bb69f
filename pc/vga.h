// The VGA's own parts: the colour DAC (256 entries of red, green and blue,
// 6 bits each, at ports 3C7h-3C9h) and the frame clock behind input status
// 3DAh. Mode 13h memory is plain conventional memory at A000h.
#pragma once

#include <cstdint>

namespace pc {

// ---- mode 13h memory ---------------------------------------------------------

constexpr uint32_t kVgaBytes = 0x10000;  // the whole 64 KB window
constexpr uint32_t kVgaScreenBytes = 320 * 200;
uint8_t* vga_memory();  // A000:0000 in conventional memory: one byte a pixel, 320 a row

// ---- the DAC -----------------------------------------------------------------

constexpr int kDacEntries = 256;
// 768 bytes: red, green, blue of entry 0, then entry 1, ...; each 0-63.
const uint8_t* vga_dac();
void vga_dac_set(int index, uint8_t red, uint8_t green, uint8_t blue);
// The palette the BIOS loads at a mode set.
void vga_dac_reset();
uint8_t vga_dac_port_read(uint16_t port);   // 3C7h state, 3C8h write index, 3C9h data
void vga_dac_port_write(uint16_t port, uint8_t value);

// ---- the frame clock -----------------------------------------------------------

// 70 frames a second of 449 lines; lines 400-448 are the vertical blank.
constexpr uint64_t kFramesPerSecond = 70;
constexpr uint64_t kLinesPerFrame = 449;
constexpr uint64_t kFirstBlankLine = 400;
// Input status 1 (3DAh) at machine time t (PIT clocks): bit 3 vertical
// retrace, bit 0 display disabled (any blanking).
uint8_t vga_input_status(uint64_t t);

}  // namespace pc
