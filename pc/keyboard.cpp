// Placeholder until this device is written: it links, and does nothing.
#include "keyboard.h"
#include "machine.h"
#include "mouse.h"
#include "pc.h"
#include "video.h"

#include <cstdio>

namespace pc {
bool keyboard_push(KeyPair) { return false; }
bool keyboard_empty() { return true; }
void keyboard_set_shift_state(uint8_t) {}
KeyPair bios_key(uint8_t make, unsigned, char typed) { return {make, uint8_t(typed)}; }
bool key_by_name(const std::string&, KeyPair&) { return false; }
bool key_for_char(char, KeyPair&) { return false; }

}  // namespace pc
