// Saving the three tables: each asks for a file (an existing one or a new
// name) and writes the table's records over it. A save that fails leaves
// the file that was there as it was.
#pragma once

void save_items();
void save_spells();
void save_monsters();
