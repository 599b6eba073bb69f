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

bool is_planar_vram(uint32_t a) { return video_planar() && a >= 0xA0000 && a < 0xB0000; }

// The BIOS tick count and its midnight flag (0040:006Ch-0070h). A program
// that watches the count in memory reads the time: a poll point, as INT 1Ah
// is, or a loop waiting for the next tick would never see it come.
bool is_tick_count(uint32_t a) { return a >= 0x46C && a <= 0x470; }

uint8_t read_byte(uint32_t a) {
    if (is_planar_vram(a)) return ega_cpu_read(uint16_t(a - 0xA0000));
    return g_memory[a];
}
}  // namespace

uint8_t* memory() { return g_memory; }

void memory_init() { std::memset(g_memory, 0, sizeof g_memory); }

uint8_t* far_ptr(uint16_t seg, uint16_t off) { return g_memory + linear(seg, off); }

uint8_t bus::peekb(uint16_t seg, uint16_t off) {
    const uint32_t a = linear(seg, off);
    if (is_tick_count(a)) poll(Poll::Time);
    return read_byte(a);
}

void bus::pokeb(uint16_t seg, uint16_t off, uint8_t v) {
    const uint32_t a = linear(seg, off);
    if (is_planar_vram(a)) {
        ega_cpu_write(uint16_t(a - 0xA0000), v);
        return;
    }
    g_memory[a] = v;
}

// One poll for the word, so that a timer tick cannot fall between its bytes.
uint16_t peekw(uint16_t seg, uint16_t off) {
    const uint32_t a = linear(seg, off), b = linear(seg, uint16_t(off + 1));
    if (is_tick_count(a) || is_tick_count(b)) poll(Poll::Time);
    return uint16_t(read_byte(a) | (read_byte(b) << 8));
}

void pokew(uint16_t seg, uint16_t off, uint16_t v) {
    bus::pokeb(seg, off, uint8_t(v));
    bus::pokeb(seg, uint16_t(off + 1), uint8_t(v >> 8));
}

}  // namespace pc
