// Stand-in for the machine's speed model until it lands in pc/.
#pragma once

#include <cstdint>

namespace pc {
void spend_cycles(uint32_t cycles);
}
