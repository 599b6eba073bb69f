// Stand-in until the chest is built.
#include "engine/chest.h"

void open_chest(int16_t, int16_t, int16_t, const char*) {}
