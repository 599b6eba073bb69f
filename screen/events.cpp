// get_event: idle work, the pointing device, motion, buttons with repeat and
// the quick second press, and the keyboard through the BIOS.
#include "screen/events.h"

#include "pc/pc.h"
#include "screen/buffers.h"
#include "screen/devices.h"
#include "screen/idle.h"
#include "screen/pointer.h"

namespace {

constexpr uint16_t X86_ZERO_FLAG = 0x40;

// Scan codes of the keys that give character 0 or a keypad digit.
constexpr uint16_t SCAN_F1 = 59;
constexpr uint16_t SCAN_HOME = 71;
constexpr uint16_t SCAN_UP = 72;
constexpr uint16_t SCAN_PGUP = 73;
constexpr uint16_t SCAN_LEFT = 75;
constexpr uint16_t SCAN_RIGHT = 77;
constexpr uint16_t SCAN_END = 79;
constexpr uint16_t SCAN_DOWN = 80;
constexpr uint16_t SCAN_PGDN = 81;
constexpr uint16_t SCAN_INS = 82;
constexpr uint16_t SCAN_DEL = 83;

#define HOTSPOT(x, y, w, h) {ELEMENT_LABEL, x, y, w, h, "", COLOUR_NORMAL, 0, ELEMENT_HOVER}

// Ticks from a mark to now. The count starts again at midnight; an
// interval over midnight counts on from the day before.
int32_t ticks_since(int32_t mark) {
    int32_t d = get_ticks() - mark;
    if (d < 0) d += TICKS_PER_DAY;
    return d;
}

EVENT translate_key(uint16_t ascii, uint16_t scan) {
    if (ascii == 0) {
        switch (scan) {
        case SCAN_PGUP: return EVENT_PGUP;
        case SCAN_PGDN: return EVENT_PGDN;
        case SCAN_HOME: return EVENT_HOME;
        case SCAN_END: return EVENT_END;
        case SCAN_INS: return EVENT_INS;
        case SCAN_DEL: return EVENT_DEL;
        default: break;
        }
    }
    if (scan == SCAN_F1) return EVENT_F1;
    switch (scan) {
    case SCAN_UP: return ascii == '8' ? EVENT_KEYPAD_8 : EVENT_UP;
    case SCAN_DOWN: return ascii == '2' ? EVENT_KEYPAD_2 : EVENT_DOWN;
    case SCAN_LEFT: return ascii == '4' ? EVENT_KEYPAD_4 : EVENT_LEFT;
    case SCAN_RIGHT: return ascii == '6' ? EVENT_KEYPAD_6 : EVENT_RIGHT;
    default: break;
    }
    switch (ascii) {
    case 13: return EVENT_ENTER;
    case 27: return EVENT_ESC;
    case 32: return EVENT_SPACE;
    case 8: return EVENT_BACKSPACE;
    default: break;
    }
    if (ascii >= 0x21 && ascii <= 0x7F) return EVENT(EVENT_KEY + ascii);
    return EVENT_NONE;  // Tab, other control characters, 80h up, other function keys
}

}  // namespace

ELEMENT main_screen_hotspots[HOTSPOT_COUNT + 1] = {
    {ELEMENT_SHAPE, 0, 0, 320, 200, composite_buffer, 0x88, 0, 0},
    HOTSPOT(16, 15, 112, 25),  // view, top band: forward
    HOTSPOT(72, 40, 56, 30),   // view, right of the middle: turn right
    HOTSPOT(16, 70, 112, 25),  // view, bottom band: turn around
    HOTSPOT(16, 40, 56, 30),   // view, left of the middle: turn left
    HOTSPOT(168, 8, 128, 8),   // message window rows 0-11
    HOTSPOT(168, 16, 128, 8),
    HOTSPOT(168, 24, 128, 8),
    HOTSPOT(168, 32, 128, 8),
    HOTSPOT(168, 40, 128, 8),
    HOTSPOT(168, 48, 128, 8),
    HOTSPOT(168, 56, 128, 8),
    HOTSPOT(168, 64, 128, 8),
    HOTSPOT(168, 72, 128, 8),
    HOTSPOT(168, 80, 128, 8),
    HOTSPOT(168, 88, 128, 8),
    HOTSPOT(168, 96, 128, 8),
    HOTSPOT(10, 144, 310, 8),  // party lines 1-7
    HOTSPOT(10, 152, 310, 8),
    HOTSPOT(10, 160, 310, 8),
    HOTSPOT(10, 168, 310, 8),
    HOTSPOT(10, 176, 310, 8),
    HOTSPOT(10, 184, 310, 8),
    HOTSPOT(10, 192, 310, 8),
    {ELEMENT_END, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

#undef HOTSPOT

int16_t pointer_last_x;
int16_t pointer_last_y;
int16_t last_buttons;
int32_t repeat_mark;
int32_t release_mark;
uint16_t key_ascii;
uint16_t key_scan;

int32_t get_ticks() {
    pc::REGS r = {};
    r.h.ah = 0;  // INT 1Ah 00h: CX:DX ticks since midnight
    pc::int86(0x1A, r);
    return int32_t((uint32_t(r.x.cx) << 16) | r.x.dx);
}

bool key_waiting() {
    pc::REGS r = {};
    r.h.ah = 1;  // INT 16h 01h: ZF clear when a key waits
    pc::int86(0x16, r);
    return (r.x.flags & X86_ZERO_FLAG) == 0;
}

void poll_keyboard() {
    pc::REGS r = {};
    r.h.ah = 0;  // INT 16h 00h: AL character, AH scan code
    pc::int86(0x16, r);
    key_ascii = r.h.al;
    key_scan = r.h.ah;
}

EVENT get_event() {
    idle_tick();
    read_pointing_device();
    poll_pointer();

    pointer_x = motion_x;
    pointer_y = motion_y;
    if (pointer_x != pointer_last_x || pointer_y != pointer_last_y) {
        pointer_last_x = pointer_x;
        pointer_last_y = pointer_y;
        return EVENT_MOVED;
    }

    if (pointer_buttons != last_buttons) {
        last_buttons = pointer_buttons;
        switch (pointer_buttons) {
        case 1:
        case 2: {
            const bool quick = ticks_since(release_mark) <= QUICK_PRESS_TICKS;
            repeat_mark = get_ticks();
            if (quick) return EVENT_QUICK_PRESS;
            return pointer_buttons == 1 ? EVENT_LEFT_BUTTON : EVENT_RIGHT_BUTTON;
        }
        case 0:
            release_mark = get_ticks();
            break;
        default:
            break;  // both buttons, or a third: no event
        }
    } else if (pointer_buttons == 1 || pointer_buttons == 2) {
        if (ticks_since(repeat_mark) >= REPEAT_TICKS) {
            repeat_mark = get_ticks();
            return pointer_buttons == 1 ? EVENT_LEFT_BUTTON : EVENT_RIGHT_BUTTON;
        }
    }

    if (!key_waiting()) return EVENT_NONE;
    poll_keyboard();
    return translate_key(key_ascii, key_scan);
}
