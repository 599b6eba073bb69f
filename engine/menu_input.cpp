/*
 * Turns raw events into menu choices. A left click becomes a code taken from the hot spot under
 * the pointer, and the line helpers do the arithmetic that ties such a code to a printed row.
 */
#include "engine/menu_input.h"

#include "screen/general.h"
#include "screen/text.h"
#include "screen/windows.h"

EVENT menu_event()
{
    const EVENT e = get_event();
    if (e == EVENT_LEFT_BUTTON)
        return (EVENT)(CLICK_BASE + find_element_at_pointer(main_screen_hotspots));
    return e;
}

EVENT pick_event()
{
    for (;;) {
        const EVENT e = menu_event();
        if (e != EVENT_MOVED)
            return e;
        track_pointer(main_screen_hotspots, 0);
    }
}

EVENT line_click(int16_t k)
{
    return (EVENT)(CLICK_TEXT_ROW + text_row - k);
}

bool clicked_line(EVENT e, int16_t prompt, int16_t k)
{
    // With a prompt code of 520 and k 5 the result is 515, an ordinary hot spot's code, so
    // anything below 517 is rejected first.
    return prompt - k >= CLICK_TEXT_ROW && e == prompt - k;
}

bool is_key(EVENT e, char key)
{
    return e == EVENT_KEY + key || e == EVENT_KEY + (key | 0x20);
}

EVENT wait_any_event()
{
    for (;;) {
        const EVENT e = get_event();
        if (e == EVENT_MOVED)
            track_pointer(main_screen_hotspots, 0);
        else if (e != EVENT_NONE)
            return e;
    }
}

void refuse(const char* reason)
{
    print_text(reason);
    wait_seconds(REFUSAL_SECONDS);
}
