// Host keys to BIOS keys. The make code comes from the key's position (a
// table of the PC keyboard's set 1 codes); the character from the text the
// user's layout produced, so that a layout types what its keys say.
#include "window_keys.h"

#include "keyboard.h"

#include <SDL.h>

namespace pc {

namespace {

enum class Kind : uint8_t {
    None,     // not a key the BIOS buffers (modifiers, locks, unknown)
    Typing,   // main block: its character comes from the layout's text
    Control,  // Enter, Esc, Backspace, Tab, Space: fixed control characters
    Plain,    // function and grey cursor keys: character 0
    Keypad,   // keypad digit or point: a digit under Num Lock, else a cursor key
    KeypadOp, // keypad / * - + Enter: their character whatever the lock
};

struct Key {
    uint8_t make;  // set 1 make code, without the E0 prefix of grey keys
    Kind kind;
    char ch;       // Control and KeypadOp: the character; Keypad: the digit
};

Key lookup(int scancode) {
    switch (scancode) {
    // Letters and digits, by position on the PC keyboard.
    case SDL_SCANCODE_A: return {30, Kind::Typing, 0};
    case SDL_SCANCODE_B: return {48, Kind::Typing, 0};
    case SDL_SCANCODE_C: return {46, Kind::Typing, 0};
    case SDL_SCANCODE_D: return {32, Kind::Typing, 0};
    case SDL_SCANCODE_E: return {18, Kind::Typing, 0};
    case SDL_SCANCODE_F: return {33, Kind::Typing, 0};
    case SDL_SCANCODE_G: return {34, Kind::Typing, 0};
    case SDL_SCANCODE_H: return {35, Kind::Typing, 0};
    case SDL_SCANCODE_I: return {23, Kind::Typing, 0};
    case SDL_SCANCODE_J: return {36, Kind::Typing, 0};
    case SDL_SCANCODE_K: return {37, Kind::Typing, 0};
    case SDL_SCANCODE_L: return {38, Kind::Typing, 0};
    case SDL_SCANCODE_M: return {50, Kind::Typing, 0};
    case SDL_SCANCODE_N: return {49, Kind::Typing, 0};
    case SDL_SCANCODE_O: return {24, Kind::Typing, 0};
    case SDL_SCANCODE_P: return {25, Kind::Typing, 0};
    case SDL_SCANCODE_Q: return {16, Kind::Typing, 0};
    case SDL_SCANCODE_R: return {19, Kind::Typing, 0};
    case SDL_SCANCODE_S: return {31, Kind::Typing, 0};
    case SDL_SCANCODE_T: return {20, Kind::Typing, 0};
    case SDL_SCANCODE_U: return {22, Kind::Typing, 0};
    case SDL_SCANCODE_V: return {47, Kind::Typing, 0};
    case SDL_SCANCODE_W: return {17, Kind::Typing, 0};
    case SDL_SCANCODE_X: return {45, Kind::Typing, 0};
    case SDL_SCANCODE_Y: return {21, Kind::Typing, 0};
    case SDL_SCANCODE_Z: return {44, Kind::Typing, 0};
    case SDL_SCANCODE_1: return {2, Kind::Typing, 0};
    case SDL_SCANCODE_2: return {3, Kind::Typing, 0};
    case SDL_SCANCODE_3: return {4, Kind::Typing, 0};
    case SDL_SCANCODE_4: return {5, Kind::Typing, 0};
    case SDL_SCANCODE_5: return {6, Kind::Typing, 0};
    case SDL_SCANCODE_6: return {7, Kind::Typing, 0};
    case SDL_SCANCODE_7: return {8, Kind::Typing, 0};
    case SDL_SCANCODE_8: return {9, Kind::Typing, 0};
    case SDL_SCANCODE_9: return {10, Kind::Typing, 0};
    case SDL_SCANCODE_0: return {11, Kind::Typing, 0};
    case SDL_SCANCODE_MINUS: return {12, Kind::Typing, 0};
    case SDL_SCANCODE_EQUALS: return {13, Kind::Typing, 0};
    case SDL_SCANCODE_LEFTBRACKET: return {26, Kind::Typing, 0};
    case SDL_SCANCODE_RIGHTBRACKET: return {27, Kind::Typing, 0};
    case SDL_SCANCODE_SEMICOLON: return {39, Kind::Typing, 0};
    case SDL_SCANCODE_APOSTROPHE: return {40, Kind::Typing, 0};
    case SDL_SCANCODE_GRAVE: return {41, Kind::Typing, 0};
    case SDL_SCANCODE_BACKSLASH: return {43, Kind::Typing, 0};
    case SDL_SCANCODE_NONUSHASH: return {43, Kind::Typing, 0};  // same position on 102-key boards
    case SDL_SCANCODE_COMMA: return {51, Kind::Typing, 0};
    case SDL_SCANCODE_PERIOD: return {52, Kind::Typing, 0};
    case SDL_SCANCODE_SLASH: return {53, Kind::Typing, 0};
    case SDL_SCANCODE_NONUSBACKSLASH: return {86, Kind::Typing, 0};  // the 102nd key

    case SDL_SCANCODE_ESCAPE: return {1, Kind::Control, 27};
    case SDL_SCANCODE_BACKSPACE: return {14, Kind::Control, 8};
    case SDL_SCANCODE_TAB: return {15, Kind::Control, 9};
    case SDL_SCANCODE_RETURN: return {28, Kind::Control, 13};
    case SDL_SCANCODE_SPACE: return {57, Kind::Control, ' '};

    case SDL_SCANCODE_F1: return {59, Kind::Plain, 0};
    case SDL_SCANCODE_F2: return {60, Kind::Plain, 0};
    case SDL_SCANCODE_F3: return {61, Kind::Plain, 0};
    case SDL_SCANCODE_F4: return {62, Kind::Plain, 0};
    case SDL_SCANCODE_F5: return {63, Kind::Plain, 0};
    case SDL_SCANCODE_F6: return {64, Kind::Plain, 0};
    case SDL_SCANCODE_F7: return {65, Kind::Plain, 0};
    case SDL_SCANCODE_F8: return {66, Kind::Plain, 0};
    case SDL_SCANCODE_F9: return {67, Kind::Plain, 0};
    case SDL_SCANCODE_F10: return {68, Kind::Plain, 0};
    case SDL_SCANCODE_F11: return {87, Kind::Plain, 0};
    case SDL_SCANCODE_F12: return {88, Kind::Plain, 0};
    // Grey keys send E0 before the keypad's codes; the BIOS's function 0
    // gives them as the keypad's codes with character 0.
    case SDL_SCANCODE_HOME: return {71, Kind::Plain, 0};
    case SDL_SCANCODE_UP: return {72, Kind::Plain, 0};
    case SDL_SCANCODE_PAGEUP: return {73, Kind::Plain, 0};
    case SDL_SCANCODE_LEFT: return {75, Kind::Plain, 0};
    case SDL_SCANCODE_RIGHT: return {77, Kind::Plain, 0};
    case SDL_SCANCODE_END: return {79, Kind::Plain, 0};
    case SDL_SCANCODE_DOWN: return {80, Kind::Plain, 0};
    case SDL_SCANCODE_PAGEDOWN: return {81, Kind::Plain, 0};
    case SDL_SCANCODE_INSERT: return {82, Kind::Plain, 0};
    case SDL_SCANCODE_DELETE: return {83, Kind::Plain, 0};

    case SDL_SCANCODE_KP_7: return {71, Kind::Keypad, '7'};
    case SDL_SCANCODE_KP_8: return {72, Kind::Keypad, '8'};
    case SDL_SCANCODE_KP_9: return {73, Kind::Keypad, '9'};
    case SDL_SCANCODE_KP_4: return {75, Kind::Keypad, '4'};
    case SDL_SCANCODE_KP_5: return {76, Kind::Keypad, '5'};
    case SDL_SCANCODE_KP_6: return {77, Kind::Keypad, '6'};
    case SDL_SCANCODE_KP_1: return {79, Kind::Keypad, '1'};
    case SDL_SCANCODE_KP_2: return {80, Kind::Keypad, '2'};
    case SDL_SCANCODE_KP_3: return {81, Kind::Keypad, '3'};
    case SDL_SCANCODE_KP_0: return {82, Kind::Keypad, '0'};
    case SDL_SCANCODE_KP_PERIOD: return {83, Kind::Keypad, '.'};
    case SDL_SCANCODE_KP_DIVIDE: return {53, Kind::KeypadOp, '/'};
    case SDL_SCANCODE_KP_MULTIPLY: return {55, Kind::KeypadOp, '*'};
    case SDL_SCANCODE_KP_MINUS: return {74, Kind::KeypadOp, '-'};
    case SDL_SCANCODE_KP_PLUS: return {78, Kind::KeypadOp, '+'};
    case SDL_SCANCODE_KP_ENTER: return {28, Kind::KeypadOp, 13};
    default: return {0, Kind::None, 0};
    }
}

unsigned pc_mods(unsigned mods) {
    unsigned m = 0;
    if (mods & KMOD_SHIFT) m |= kShift;
    if (mods & KMOD_CTRL) m |= kCtrl;
    // Only the left Alt is Alt: the right one is AltGr on most layouts and
    // types characters.
    if (mods & KMOD_LALT) m |= kAlt;
    if (mods & KMOD_NUM) m |= kNumLock;
    return m;
}

}  // namespace

uint8_t HostKeyboard::shift_state(unsigned mods) {
    uint8_t s = 0;
    if (mods & KMOD_RSHIFT) s |= 0x01;
    if (mods & KMOD_LSHIFT) s |= 0x02;
    if (mods & KMOD_CTRL) s |= 0x04;
    if (mods & KMOD_ALT) s |= 0x08;
    if (mods & KMOD_SCROLL) s |= 0x10;
    if (mods & KMOD_NUM) s |= 0x20;
    if (mods & KMOD_CAPS) s |= 0x40;
    return s;
}

void HostKeyboard::push(uint8_t make, unsigned mods, char typed) {
    const KeyPair pair = bios_key(make, mods, typed);
    if (pair.scan == 0 && pair.ch == 0) return;  // a combination the BIOS gives nothing for
    keyboard_push(pair);  // a full buffer drops it, as the BIOS does
}

void HostKeyboard::key_down(int scancode, int keycode, unsigned mods) {
    end_of_events();
    const Key k = lookup(scancode);
    const unsigned m = pc_mods(mods);
    switch (k.kind) {
    case Kind::None:
        return;
    case Kind::Typing:
        if (m & (kCtrl | kAlt)) {
            // No text comes with Ctrl or Alt. Ctrl gives the control code of
            // the layout's letter, Alt character 0: bios_key knows both.
            const char base = keycode > 0 && keycode < 0x80 ? char(keycode) : 0;
            push(k.make, m & ~kNumLock, base);
            swallow_text_ = true;
        } else {
            pending_make_ = k.make;
            pending_mods_ = m & ~kNumLock;
        }
        return;
    case Kind::Control:
        push(k.make, m & ~kNumLock, k.ch);
        swallow_text_ = true;
        return;
    case Kind::KeypadOp:
        // Shift leaves them alone: keypad / is no ? key.
        push(k.make, m & ~(kNumLock | kShift), k.ch);
        swallow_text_ = true;
        return;
    case Kind::Plain:
        push(k.make, m & ~kNumLock, 0);
        swallow_text_ = true;
        return;
    case Kind::Keypad: {
        // Shift turns the keypad the other way for as long as it is held:
        // digits without Num Lock, cursor keys with it.
        const bool digit = ((m & kNumLock) != 0) != ((m & kShift) != 0);
        push(k.make, digit ? (m | kNumLock) & ~kShift : m & ~(kNumLock | kShift), digit ? k.ch : 0);
        swallow_text_ = true;
        return;
    }
    }
}

void HostKeyboard::text(const char* utf8) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p) {
        if (*p >= 0x80) {
            // Not ASCII: the machine has no code page for it. Skip the whole
            // UTF-8 sequence, and the key it came with.
            while ((p[1] & 0xC0) == 0x80) ++p;
            pending_make_ = 0;
            continue;
        }
        const char c = char(*p);
        if (pending_make_) {
            push(pending_make_, pending_mods_, c);
            pending_make_ = 0;
        } else if (swallow_text_) {
            swallow_text_ = false;  // the text of a key already given
        } else {
            // Text without a key of its own (an input method): the pair a US
            // keyboard gives for the character.
            KeyPair pair;
            if (key_for_char(c, pair)) keyboard_push(pair);
        }
    }
}

void HostKeyboard::end_of_events() {
    pending_make_ = 0;
    swallow_text_ = false;
}

}  // namespace pc
