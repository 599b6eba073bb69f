// The game's title: the logo, then the title screen.
#pragma once

// Shows the logo for 2 seconds and the title screen for 4, fading out after
// each on VGA; leaves the logo's palette set in current_palette.
void show_title_sequence();
