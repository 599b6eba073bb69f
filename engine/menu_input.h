// Input for the game's menus in the message window: events with a click
// turned into its hot spot, the click codes of printed lines, keys in
// either case, and the refusal that stays two seconds.
#pragma once

#include <cstdint>

#include "screen/events.h"

// Seconds a refused choice stays on the screen before the menu comes back.
constexpr int16_t REFUSAL_SECONDS = 2;

// The next event; a left click becomes 512 plus the hot spot under the
// pointer, so that a click on a printed line can stand for its key.
EVENT menu_event();
// The same for a picker: pointer moves are tracked and never returned.
EVENT pick_event();
// The click code of the line printed k rows above the cursor row.
EVENT line_click(int16_t k);
// Whether the event is a click on the line printed k rows above a prompt
// whose click code (517 + text_row) was noted; a line that has scrolled out
// of the window is not there to click.
bool clicked_line(EVENT e, int16_t prompt, int16_t k);
// The letter's key in either case (key given in upper case).
bool is_key(EVENT e, char key);
// Waits for any event but a pointer move (the pointer follows the mouse
// over the play screen's hot spots meanwhile) and returns it.
EVENT wait_any_event();
// Prints the reason and waits.
void refuse(const char* reason);
