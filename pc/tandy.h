// Tandy mode 09h: 320 x 200 in 16 colours, 4 bits a pixel in four
// interleaved banks of 8 KB at B800h. The program sets no palette: pixel
// value n shows RGBI colour n.
#pragma once

#include <cstdint>

namespace pc {

constexpr uint32_t kTandyBytes = 0x8000;
// Row y in bank y mod 4 (banks 2000h apart), 160 bytes a row; two pixels a
// byte, the left one in the high nibble.
constexpr uint32_t tandy_offset(int x, int y) {
    return uint32_t(y & 3) * 0x2000 + uint32_t(y >> 2) * 160 + uint32_t(x >> 1);
}
uint8_t* tandy_memory();  // B800:0000 in conventional memory

}  // namespace pc
