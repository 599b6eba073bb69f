// The mouse driver behind INT 33h: position within the ranges, buttons, and
// the motion counters in mickeys (one per game pixel of host motion).
#include "mouse.h"

#include <algorithm>
#include <cstdint>

#include "machine.h"
#include "pc.h"

namespace pc {
namespace {

// After a reset the driver's virtual screen in the 320 x 200 modes is
// 640 x 200, with the position in its middle.
constexpr int kResetMaxX = 639, kResetMaxY = 199;

struct Mouse {
    int x = 320, y = 100;
    int min_x = 0, max_x = kResetMaxX, min_y = 0, max_y = kResetMaxY;
    int64_t mickeys_x = 0, mickeys_y = 0;  // since the last function 0Bh
    bool down[2] = {false, false};
    bool click[2] = {false, false};  // released after the next read that shows it down
};
Mouse g_mouse;

void clamp_position() {
    g_mouse.x = std::clamp(g_mouse.x, g_mouse.min_x, g_mouse.max_x);
    g_mouse.y = std::clamp(g_mouse.y, g_mouse.min_y, g_mouse.max_y);
}

void set_range(int a, int b, int& lo, int& hi) {
    // The driver takes the smaller value as the minimum.
    lo = std::min(a, b);
    hi = std::max(a, b);
    clamp_position();
}

uint16_t counter(int64_t& mickeys) {
    const int64_t v = std::clamp<int64_t>(mickeys, INT16_MIN, INT16_MAX);
    mickeys = 0;
    return uint16_t(int16_t(v));
}

void mouse_service(REGS& r) {
    poll(Poll::Mouse);
    switch (r.x.ax) {
    case 0x00:  // reset: driver installed, two buttons
        g_mouse.min_x = g_mouse.min_y = 0;
        g_mouse.max_x = kResetMaxX;
        g_mouse.max_y = kResetMaxY;
        g_mouse.x = (kResetMaxX + 1) / 2;
        g_mouse.y = (kResetMaxY + 1) / 2;
        g_mouse.mickeys_x = g_mouse.mickeys_y = 0;
        r.x.ax = 0xFFFF;
        r.x.bx = 2;
        break;
    case 0x03:  // buttons and position
        r.x.bx = uint16_t((g_mouse.down[0] ? 1 : 0) | (g_mouse.down[1] ? 2 : 0));
        r.x.cx = uint16_t(g_mouse.x);
        r.x.dx = uint16_t(g_mouse.y);
        for (int b = 0; b < 2; ++b) {
            if (g_mouse.click[b] && g_mouse.down[b]) g_mouse.down[b] = g_mouse.click[b] = false;
        }
        break;
    case 0x07: set_range(int16_t(r.x.cx), int16_t(r.x.dx), g_mouse.min_x, g_mouse.max_x); break;
    case 0x08: set_range(int16_t(r.x.cx), int16_t(r.x.dx), g_mouse.min_y, g_mouse.max_y); break;
    case 0x0B:  // motion since the last call, signed
        r.x.cx = counter(g_mouse.mickeys_x);
        r.x.dx = counter(g_mouse.mickeys_y);
        break;
    default: break;
    }
}

}  // namespace

void mouse_init(bool present) {
    g_mouse = Mouse{};
    setvect(0x33, present ? mouse_service : nullptr);
}

void mouse_move(int dx, int dy) {
    g_mouse.mickeys_x += dx;
    g_mouse.mickeys_y += dy;
    // Wide sums: host motion can be anything.
    g_mouse.x = int(std::clamp<int64_t>(int64_t(g_mouse.x) + dx, g_mouse.min_x, g_mouse.max_x));
    g_mouse.y = int(std::clamp<int64_t>(int64_t(g_mouse.y) + dy, g_mouse.min_y, g_mouse.max_y));
}

void mouse_set_button(int button, bool down) {
    if (button < 0 || button > 1) return;
    g_mouse.down[button] = down;
    g_mouse.click[button] = false;
}

void mouse_click(int button) {
    if (button < 0 || button > 1) return;
    g_mouse.down[button] = true;
    g_mouse.click[button] = true;
}

}  // namespace pc
