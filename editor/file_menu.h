// The file menu: loading and saving the three tables, the spell list,
// Test Map, Build Game and quitting the editor.
#pragma once

// Runs until F1 or Esc, then back to the main menu. Test Map puts the
// built-in party, healed and with no conditions, on the guild square of a
// map the author picks and runs the explore loop there until the party
// quits or dies.
void file_menu();
