// The short shut-down: interrupt vectors back, text mode, exit status 1.
// The game's start-up brings the full one, which also stops the picture
// animation and the sound first.
#include "screen/shutdown.h"

#include "pc/pc.h"
#include "screen/devices.h"

void shutdown_and_exit() {
    restore_interrupt_handlers();
    pc::REGS r = {};
    r.x.ax = 0x0002;  // INT 10h 00h: mode 02h, 80 by 25 text
    pc::int86(0x10, r);
    pc::exit(1);
}
