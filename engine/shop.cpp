// Stand-in until the shop is built.
#include "engine/shop.h"

void visit_shop() {}
