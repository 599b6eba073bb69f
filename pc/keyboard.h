// The keyboard: the BIOS keyboard buffer and INT 16h, and the table of the
// scan and character pairs that a PC BIOS gives for each key.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

struct KeyPair {
    uint8_t scan;
    uint8_t ch;
};

// kNumLock: the key is on the numeric keypad and Num Lock is on, so it gives
// its digit (Shift gives the arrow back). A back end never passes it for the
// separate arrow and editing keys, which share the keypad's make codes.
enum KeyMods : unsigned { kShift = 1, kCtrl = 2, kAlt = 4, kNumLock = 8 };

// INT 16h and an empty buffer; bios_init calls it.
void keyboard_init();

// Puts a key into the 15-entry BIOS buffer; false when the buffer is full
// (the BIOS beeps and drops it).
bool keyboard_push(KeyPair key);
bool keyboard_empty();
// Shift state byte at 0040:0017 (bit 5 Num Lock, bit 3 Alt, bit 2 Ctrl,
// bits 1-0 Shift), returned by INT 16h function 2.
void keyboard_set_shift_state(uint8_t flags);

// The pair the BIOS gives for a key. `make` is the key's make code (its
// scan code without modifiers: 59 for F1, 72 for Up or keypad 8, 30 for A),
// `typed` the ASCII character the user's layout produced (0 for none); with
// Ctrl, a letter there gives that letter's control code.
// {0, 0} when the BIOS gives nothing for the key (Alt+Tab, F11, Ctrl+1, ...).
KeyPair bios_key(uint8_t make, unsigned mods, char typed);

// A key as the input script names it: a printable character, or Up Down
// Left Right Enter Esc Space Backspace Tab Home End PgUp PgDn Ins Del F1..F10
// KP0..KP9, each with optional Shift+ Ctrl+ Alt+ prefixes (names and
// prefixes in any case). False when the name is unknown or the BIOS gives
// nothing for that combination.
bool key_by_name(const std::string& name, KeyPair& out);
// The pair for typing a printable ASCII character on a US keyboard.
bool key_for_char(char c, KeyPair& out);

}  // namespace pc
