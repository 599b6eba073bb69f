// The digitized-sound driver: the program's own player for the PC speaker,
// the Tandy 1000 sound chip and the Disney Sound Source. Everything goes
// through one entry, `sound_driver`, with a command number; the results are
// small codes that the caller turns into what the player sees.
#pragma once

#include <cstdint>

// The commands.
constexpr int16_t SOUND_INIT_POOL = 0;      // address1 the area's last byte, address2 its first
constexpr int16_t SOUND_DRIVER_STATE = 1;   // 1 while a timer handler of the driver is installed
constexpr int16_t SOUND_LOAD_SCORE = 2;     // address1 the file name
constexpr int16_t SOUND_LOAD_EFFECT = 3;    // address1 the file name
constexpr int16_t SOUND_START_SCORE = 4;    // p1 voices, p2 output device, address1 the file name
constexpr int16_t SOUND_START_EFFECT = 5;   // p1 output device, address1 the file name
constexpr int16_t SOUND_FREE_SCORES = 6;
constexpr int16_t SOUND_FREE_EFFECTS = 7;
constexpr int16_t SOUND_STOP = 8;
constexpr int16_t SOUND_ASK_DEVICE = 9;
constexpr int16_t SOUND_ASK_VOICES = 10;

// Load codes.
constexpr int16_t LOAD_OK = 0;          // loaded, or already in the pool under that name
constexpr int16_t LOAD_NOT_FOUND = 1;
constexpr int16_t LOAD_UNREADABLE = 2;  // cannot be opened or read, or not in its format
constexpr int16_t LOAD_TOO_BIG = 3;     // 65,536 bytes or more
constexpr int16_t LOAD_POOL_FULL = 4;

// OUTPUT_DEVICE: the driver's five outputs; -1 asks the speed measurement.
constexpr int16_t OUTPUT_SPEAKER_HIFI = 0;
constexpr int16_t OUTPUT_SPEAKER_LOFI = 1;
constexpr int16_t OUTPUT_XT_BEEP = 2;
constexpr int16_t OUTPUT_TANDY = 3;
constexpr int16_t OUTPUT_SOUND_SOURCE = 4;
constexpr int16_t OUTPUT_MEASURE = -1;

// The one entry. Each command reads only its own arguments (see above); an
// unknown command gives -1.
int16_t sound_driver(int16_t command, int16_t p1 = 0, int16_t p2 = 0, const void* address1 = nullptr,
                     const void* address2 = nullptr);
