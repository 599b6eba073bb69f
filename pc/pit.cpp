// Placeholder until this device is written: it links, and does nothing.
#include "keyboard.h"
#include "machine.h"
#include "mouse.h"
#include "pc.h"
#include "video.h"

#include <cstdio>

namespace pc {
void timer_init() {}

}  // namespace pc
