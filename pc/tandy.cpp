// Tandy mode 09h memory.
#include "tandy.h"

#include "machine.h"

namespace pc {

uint8_t* tandy_memory() { return memory() + 0xB8000; }

}  // namespace pc
