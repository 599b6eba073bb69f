// The painters of the view pictures, one a picture.
#pragma once

#include "kit/views.h"

namespace kit::art {

ViewSpec orc();
ViewSpec good_wizard();
ViewSpec red_dragon();
ViewSpec green_dragon();
ViewSpec black_dragon();
ViewSpec wolf_dog();
ViewSpec evil_warrior();
ViewSpec ogre();
ViewSpec ghost();
ViewSpec green_slime();
ViewSpec troll();
ViewSpec girl();
ViewSpec giant();
ViewSpec griffin();
ViewSpec giant_lizard();
ViewSpec evil_wizard();
ViewSpec giant_rat();
ViewSpec minotaur();
ViewSpec gnome();
ViewSpec city_guard();
ViewSpec goblin();
ViewSpec golem();
ViewSpec assassin();
ViewSpec evil_conjurer();
ViewSpec skeleton();
ViewSpec giant_spider();
ViewSpec vampire();
ViewSpec barbarian();
ViewSpec treasure_chest();
ViewSpec good_conjurer();

}  // namespace kit::art
