// The equipment shop: buying, selling and identifying items, by day.
#pragma once

void visit_shop();
