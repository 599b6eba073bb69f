// The window back end's own switches, for the benchmarks that measure it.
// The programs never touch these.
#pragma once

#include <string>

namespace pc {

// The idle wait (on by default): a program that finds the keyboard empty
// sleeps until the next host event, frame or timer interrupt (a couple of
// milliseconds at most while the screen moves or sound plays).
void window_set_idle_wait(bool on);
// Converts the screen and presents it now, whether or not a frame is due.
// False when no window is open.
bool window_present_frame();
// Only the first half of that: the screen into the window's texture.
bool window_convert_frame();
// The name of the host renderer the window draws with ("" before it opens).
std::string window_renderer_name();

}  // namespace pc
