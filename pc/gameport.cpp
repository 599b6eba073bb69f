// The game port: four resistance-timed one-shots and four buttons.
#include "gameport.h"

#include "machine.h"
#include "pc.h"

namespace pc {
namespace {

struct Stick {
    bool attached = false;
    uint8_t x = 128, y = 128, buttons = 0;
    bool fired = false;
    uint64_t fired_at = 0;
};
Stick g_stick;

uint8_t port_read(uint16_t) {
    if (!g_stick.attached) return 0xFF;
    const uint64_t t = now();
    uint8_t v = 0xFF;
    // An axis bit stays 1 while its one-shot runs; stick B is absent and its
    // open inputs never time out.
    const auto running = [&](uint8_t p) { return g_stick.fired && t < g_stick.fired_at + gameport_axis_clocks(p); };
    if (!running(g_stick.x)) v &= uint8_t(~0x01);
    if (!running(g_stick.y)) v &= uint8_t(~0x02);
    // Buttons read 0 while pressed.
    if (g_stick.buttons & 1) v &= uint8_t(~0x10);
    if (g_stick.buttons & 2) v &= uint8_t(~0x20);
    return v;
}

void port_write(uint16_t, uint8_t) {
    g_stick.fired = true;
    g_stick.fired_at = now();
}

}  // namespace

uint32_t gameport_axis_clocks(uint8_t p) {
    // 24.2 us + 0.011 us per ohm over a 100 kilohm stick: about 29 clocks at
    // one end, 1,340 at the other.
    return 29 + uint32_t(p) * 1311 / 255;
}

void gameport_attach(uint8_t x, uint8_t y, uint8_t buttons) {
    g_stick.attached = true;
    g_stick.x = x;
    g_stick.y = y;
    g_stick.buttons = buttons;
}

void gameport_detach() { g_stick = Stick{}; }

void gameport_init() {
    g_stick = Stick{};
    register_ports(0x201, 0x201, port_read, port_write);
}

}  // namespace pc
