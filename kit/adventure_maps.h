// The sample adventure's maps: the town of Eastmere, the Old Cistern below
// it, Greywold Moor beyond its west gate and the Hollow Keep on the moor.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/map_plan.h"

namespace kit {

// The global flags the adventure keeps; they travel with the party.
namespace flag {
enum : int16_t {
    QuestGiven = 0,      // the Reeve has told of the theft
    RatMotherSlain = 1,  // the cistern is safe
    WritGiven = 2,       // the Reeve has paid and written the writ
    DuskSlain = 3,       // the final fight is won
    Victory = 4,         // the Mere-Lantern burns again
    AshAsked = 5,        // the hound on the moor has asked to come along
    OrlaAsked = 6,       // the captive in the keep has asked to come along
    DrakeSlain = 7,      // the Marsh Drake of the moor
    Cursed = 8,          // the keep's mirror has marked the party
    TrollSlain = 9,      // the troll under the moor's bridge
    GriffinSlain = 10,   // the griffin of the moor
    GiantSlain = 11,     // the hill giant in the moor's cave
    RunesRead = 12,      // a dwarf has read the runes in the cistern's tomb
};
}

const MapRows& town_rows();
const MapRows& cistern_rows();
const MapRows& moor_rows();
const MapRows& keep_rows();

MapPlan town_plan();
MapPlan cistern_plan();
MapPlan moor_plan();
MapPlan keep_plan();

// All four, the town first.
std::vector<MapPlan> adventure_maps();

}  // namespace kit
