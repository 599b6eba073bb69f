// Conventional memory: one megabyte in which the BIOS data area, the video
// segments A000h and B800h and everything the programs address by segment
// lie at their real addresses.
#include "machine.h"
#include "pc.h"
#include "video.h"

#include <cstring>

namespace pc {

namespace {
// A guard of 64 KB past the top: a far pointer near FFFF:FFFF stays inside.
uint8_t g_memory[kMemorySize + 0x10000];

uint32_t linear(uint16_t seg, uint16_t off) { return (uint32_t(seg) << 4) + off; }

bool is_planar_vram(uint16_t seg, uint16_t off) {
    const uint32_t a = linear(seg, off);
    return video_planar() && a >= 0xA0000 && a < 0xB0000;
}
}  // namespace

uint8_t* memory() { return g_memory; }

void memory_init() { std::memset(g_memory, 0, sizeof g_memory); }

uint8_t* far_ptr(uint16_t seg, uint16_t off) { return g_memory + linear(seg, off); }

uint8_t peekb(uint16_t seg, uint16_t off) {
    if (is_planar_vram(seg, off)) return ega_cpu_read(uint16_t(linear(seg, off) - 0xA0000));
    return g_memory[linear(seg, off)];
}

void pokeb(uint16_t seg, uint16_t off, uint8_t v) {
    if (is_planar_vram(seg, off)) {
        ega_cpu_write(uint16_t(linear(seg, off) - 0xA0000), v);
        return;
    }
    g_memory[linear(seg, off)] = v;
}

uint16_t peekw(uint16_t seg, uint16_t off) {
    return uint16_t(peekb(seg, off) | (peekb(seg, uint16_t(off + 1)) << 8));
}

void pokew(uint16_t seg, uint16_t off, uint16_t v) {
    pokeb(seg, off, uint8_t(v));
    pokeb(seg, uint16_t(off + 1), uint8_t(v >> 8));
}

}  // namespace pc
