// The review board: advancement, spells bought by level, class change.
#pragma once

void visit_review_board();
