// The one way both graphical programs end once the graphics screen is up.
#pragma once

// Stops the animation and the sound, puts the interrupt vectors back,
// returns to text mode and ends with status 1.
[[noreturn]] void shutdown_and_exit();
