// The FM synthesis chip, an OPL3 (which runs OPL2 programs as they were
// written: until bit 0 of register 105h is set it is an OPL2 with the
// OPL3's status), where the cards put it:
//   388h/389h  address / data of the first register set, 388h reads the
//              status (every FM card: Adlib, Sound Blaster, Pro Audio
//              Spectrum);
//   38Ah/38Bh  address / data of the second set (OPL3 cards);
//   220h-223h  the same four ports on the Sound Blaster Pro at 220h;
//   228h/229h  the Sound Blaster's own FM ports (first set only).
// The timers' registers (02h-04h of the first set) drive the status that
// detection reads; every other register goes to the sound (fm_sound.h).
#include "fm_sound.h"
#include "fm_timers.h"
#include "machine.h"

namespace pc {
namespace {

FmTimers g_timers;
uint16_t g_address = 0;  // the register the next data byte goes to

uint8_t port_read(uint16_t port) {
    // Each address port reads the status; the data ports read nothing.
    return (port & 1) ? 0xFF : g_timers.status(now());
}

void port_write(uint16_t port, uint8_t v) {
    const bool data = port & 1;
    const bool second = port & 2;  // 38Ah, 222h
    if (!data) {
        g_address = uint16_t((second ? 0x100 : 0) | v);
        return;
    }
    if (g_address >= 0x02 && g_address <= 0x04)
        g_timers.write(uint8_t(g_address), v, now());
    else
        fm_sound_write(g_address, v, now());
}

}  // namespace

void fm_chip_init() {
    g_timers = FmTimers();
    g_address = 0;
    fm_sound_reset();
    register_ports(0x388, 0x38B, port_read, port_write);
    register_ports(0x220, 0x223, port_read, port_write);
    register_ports(0x228, 0x229, port_read, port_write);
}

}  // namespace pc
