// The painters of the view pictures, one a picture.
#pragma once

#include "kit/views.h"

namespace kit::art {

// Each function takes no arguments and hands back one finished picture description as a ViewArt by
// value, so a caller chooses a picture simply by choosing which function to call and passes no
// settings in.
ViewArt orc();
ViewArt good_wizard();
ViewArt red_dragon();
ViewArt green_dragon();
ViewArt black_dragon();
ViewArt wolf_dog();
ViewArt evil_warrior();
ViewArt ogre();
ViewArt ghost();
ViewArt green_slime();
ViewArt troll();
ViewArt girl();
ViewArt giant();
ViewArt griffin();
ViewArt giant_lizard();
ViewArt evil_wizard();
ViewArt giant_rat();
ViewArt minotaur();
ViewArt gnome();
ViewArt city_guard();
ViewArt goblin();
ViewArt golem();
ViewArt assassin();
ViewArt evil_conjurer();
ViewArt skeleton();
ViewArt giant_spider();
ViewArt vampire();
ViewArt barbarian();
ViewArt treasure_chest();
ViewArt good_conjurer();

}  // namespace kit::art
