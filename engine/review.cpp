// Stand-in until the review board is built.
#include "engine/review.h"

void visit_review_board() {}
