// Placeholder until this device is written: it links, and does nothing.
#include "keyboard.h"
#include "machine.h"
#include "mouse.h"
#include "pc.h"
#include "video.h"

#include <cstdio>

namespace pc {
void mouse_init(bool) {}
void mouse_move(int, int) {}
void mouse_set_button(int, bool) {}
void mouse_click(int) {}

}  // namespace pc
