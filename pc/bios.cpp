// Placeholder until this device is written: it links, and does nothing.
#include "keyboard.h"
#include "machine.h"
#include "mouse.h"
#include "pc.h"
#include "video.h"

#include <cstdio>

namespace pc {
void bios_init() {}
int32_t time_seconds() { return int32_t(settings().start + int64_t(now() / kPitHz)); }
uint32_t clock_ms() { return uint32_t(now() / kClocksPerMs); }
DateTime local_time() { return {1991, 6, 1, 9, 0, 0}; }

}  // namespace pc
