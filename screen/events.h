// The one input reader of both programs: every call gives the idle work its
// turn, reads the pointing device and returns at most one EVENT.
#pragma once

#include <cstdint>

#include "screen/windows.h"

using EVENT = int16_t;

constexpr EVENT EVENT_NONE = -1;
constexpr EVENT EVENT_UP = 128;
constexpr EVENT EVENT_DOWN = 129;
constexpr EVENT EVENT_ENTER = 130;
constexpr EVENT EVENT_ESC = 131;
constexpr EVENT EVENT_PGUP = 132;
constexpr EVENT EVENT_PGDN = 133;
constexpr EVENT EVENT_HOME = 134;
constexpr EVENT EVENT_END = 135;
constexpr EVENT EVENT_SPACE = 136;
constexpr EVENT EVENT_MOVED = 137;
constexpr EVENT EVENT_LEFT_BUTTON = 138;
constexpr EVENT EVENT_RIGHT_BUTTON = 139;
constexpr EVENT EVENT_BACKSPACE = 142;
constexpr EVENT EVENT_LEFT = 143;
constexpr EVENT EVENT_RIGHT = 144;
constexpr EVENT EVENT_QUICK_PRESS = 145;
constexpr EVENT EVENT_KEYPAD_8 = 146;
constexpr EVENT EVENT_KEYPAD_2 = 147;
constexpr EVENT EVENT_KEYPAD_4 = 148;
constexpr EVENT EVENT_KEYPAD_6 = 149;
constexpr EVENT EVENT_INS = 150;
constexpr EVENT EVENT_DEL = 151;
constexpr EVENT EVENT_F1 = 15104;
constexpr EVENT EVENT_KEY = 256;  // plus the character, 21h to 7Fh

// Click codes: 512 plus a hot spot of the play screen, or plus a line of a
// menu printed in the message window (517 + text_row - k for the line
// printed k rows above the cursor row).
constexpr int16_t CLICK_BASE = 512;
constexpr int16_t CLICK_TEXT_ROW = 517;
constexpr int16_t CLICK_PARTY_LINE = 529;

// Ticks that a press counts as a quick second one after the release, and
// between repeats of a held button.
constexpr int32_t QUICK_PRESS_TICKS = 3;
constexpr int32_t REPEAT_TICKS = 9;
// BIOS ticks from midnight to midnight.
constexpr int32_t TICKS_PER_DAY = 0x1800B0;

// The play screen's 24 hot spots and the terminator.
constexpr int16_t HOTSPOT_COUNT = 24;
extern ELEMENT main_screen_hotspots[HOTSPOT_COUNT + 1];

extern int16_t pointer_last_x;
extern int16_t pointer_last_y;
extern int16_t last_buttons;
extern int32_t repeat_mark;
extern int32_t release_mark;
// Character and scan code of the last key taken.
extern uint16_t key_ascii;
extern uint16_t key_scan;

// BIOS clock ticks since midnight.
int32_t get_ticks();
// Whether the BIOS has a key waiting.
bool key_waiting();
// Takes the waiting key into key_ascii and key_scan.
void poll_keyboard();
EVENT get_event();
