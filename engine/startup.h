// The game's start-up pieces: the settings file, the video mode it names and
// the start location.
#pragma once

#include <cstdint>

#include "engine/records.h"

// Fills video_type, music_device and effect_device from setup.zvd; a file
// that is missing or shorter than 6 bytes ends the program on the console.
void read_setup_file();
// Sets the BIOS video mode of video_type with its row table; any other type
// ends the program on the console after shutting the sound down.
void set_video_mode();
// Reads start.zvd; a missing or short file ends the program after its
// message box.
void read_start_location(LOCATION* start);
