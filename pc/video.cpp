// Placeholder until this device is written: it links, and does nothing.
#include "keyboard.h"
#include "machine.h"
#include "mouse.h"
#include "pc.h"
#include "video.h"

#include <cstdio>

namespace pc {
void video_init() {}
uint8_t video_mode() { return 2; }
bool video_graphics() { return false; }
void video_set_mode(uint8_t) {}
bool video_planar() { return false; }
uint8_t ega_cpu_read(uint16_t) { return 0; }
void ega_cpu_write(uint16_t, uint8_t) {}
void video_render(uint8_t*) {}
bool video_changed() { return false; }

}  // namespace pc
