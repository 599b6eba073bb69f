#include "screen/idle.h"

#include "screen/animation.h"
#include "screen/daylight.h"

// Runs on every call of get_event: the day and night colours follow the
// clock, and the picture animation takes its next step when it is due.
void idle_tick() {
    update_daylight_palette(0);
    animation_tick(0);
}
