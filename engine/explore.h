// The game's main loop: the guild first, then the ">" prompt and one
// exploration command per input event, each a step of game time.
#pragma once

#include <cstdint>

// The command code's markers besides the events themselves.
constexpr int16_t CODE_SILENT = -2;      // nothing printed worth a new prompt
constexpr int16_t CODE_NOTHING = -1;     // no command: only the idle step
constexpr int16_t CODE_QUIT = -3;        // the player confirmed quitting
constexpr int16_t CODE_VIEW_TAKEN = -99; // a member's picture took the view

// Runs until the player quits or nobody in the party is alive; the party is
// then off the map and the animation stopped.
void explore();
// The commands every menu of the game takes: pause, member view, time and
// automap, sound on and off, pointer tracking. Rewrites the code: -99 after
// a member view, -1 for a pointer move and for anything it does not know.
void do_common_command(int16_t* code);
// The member view of a party slot; returns when the player leaves it.
void view_member(int16_t index);
