// The mouse driver (INT 33h): motion counters in mickeys, buttons, ranges.
#pragma once

namespace pc {

// Host motion, one mickey per game pixel.
void mouse_move(int dx, int dy);
// Button 0 left, 1 right.
void mouse_set_button(int button, bool down);
// Pressed now, released as soon as the program has read it down once
// (function 3).
void mouse_click(int button);

}  // namespace pc
