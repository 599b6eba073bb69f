// Character creation, the guild's "Create a member": race, rolled
// attributes, a class the race allows (or a reroll), a name, and the new
// record straight into roster.chr.
#pragma once

#include <cstdint>

void create_character();
// The race's base value plus 0 to 6, at most 18.
uint8_t roll_attribute(int16_t race, int16_t attribute);
