// The window's keyboard: host key and text events turned into the pairs of
// scan code and character that the BIOS keyboard buffer holds.
#pragma once

#include <cstdint>

namespace pc {

class HostKeyboard {
public:
    // A key went down (or repeats). `scancode` and `keycode` are the host
    // library's position and layout codes, `mods` its modifier bits.
    void key_down(int scancode, int keycode, unsigned mods);
    // Text the user's layout produced, UTF-8.
    void text(const char* utf8);
    // The host's event queue is empty for now: a key that waited for its
    // text and got none (a dead key, say) is dropped.
    void end_of_events();

    // The BIOS shift-state byte (0040:0017) for the host's modifier bits.
    static uint8_t shift_state(unsigned mods);

private:
    void push(uint8_t make, unsigned pc_mods, char typed);

    uint8_t pending_make_ = 0;  // a typing key waiting for its text
    unsigned pending_mods_ = 0;
    bool swallow_text_ = false;  // text that belongs to a key already pushed
};

}  // namespace pc
