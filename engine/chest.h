// A chest a special square shows: search it for traps, disarm it, open it.
#pragma once

#include <cstdint>

void open_chest(int16_t item, int16_t trap_type, int16_t damage, const char* message);
