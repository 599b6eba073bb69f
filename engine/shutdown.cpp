// The one way both graphical programs end once the graphics screen is up:
// after "(exit game)", the guild's "Quit game", a picture that cannot be
// loaded, or the end of the game.
#include "screen/shutdown.h"

#include "engine/sound.h"
#include "pc/pc.h"
#include "screen/animation.h"
#include "screen/devices.h"

void shutdown_and_exit()
{
    stop_animation();
    shutdown_sound();
    restore_interrupt_handlers();
    pc::REGS r = {};
    r.x.ax = 0x0002;  // INT 10h 00h: mode 02h, 80 by 25 text
    pc::int86(0x10, r);
    pc::exit(1);
}
