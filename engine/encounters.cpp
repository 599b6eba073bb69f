// Stand-in until the encounters are built.
#include "engine/encounters.h"

GROUP groups[MAX_GROUPS];
int16_t group_count;

void make_encounter(int16_t) {}
void fill_monster_group(int16_t, int16_t, int16_t) {}
void check_random_encounter() {}
int16_t random_encounter() { return -1; }
