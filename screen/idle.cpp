#include "screen/idle.h"

// Runs on every call of get_event. The day-and-night palette and the
// picture animation join it later; until then there is nothing to do.
void idle_tick() {}
