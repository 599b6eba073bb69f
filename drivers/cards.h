// Our five MIDI drivers for the sound cards, as the kit writes them into
// .adv files and the machine runs them: each driver's file, the name its
// routines' markers carry, and the description it gives of its card's
// usual settings. A routine's marker names it "<driver>.<routine>", for
// example "sbfm.detect" (pc/native.h).
#pragma once

#include <cstdint>

namespace drivers {

// The routines every driver has, by function number.
struct Routine {
    uint16_t function;
    const char* name;
};
inline constexpr Routine kRoutines[] = {
    {0x14, "describe"},      {0x15, "detect"},     {0x16, "init"},  {0x17, "shutdown"}, {0x18, "service"},
    {0x1E, "install_music"}, {0x20, "install_bank"}, {0x22, "start"}, {0x23, "stop"},
};

struct Card {
    const char* file;  // in the game's sound folder
    const char* name;  // the drivers' own name, as in their markers
    // The description (function 14h).
    int16_t minimum_version;
    int16_t io_port, interrupt_line, dma_channel, dma_request;  // -1: the card has none
    int16_t service_rate;                                        // Hz
};

constexpr int16_t kServiceRate = 120;

// By music code 0-4.
inline constexpr Card kCards[] = {
    {"sbfm.adv", "sbfm", 102, 0x220, 7, 1, 1, kServiceRate},     // Sound Blaster: its FM at 228h
    {"sbpfm.adv", "sbpfm", 102, 0x220, 5, 1, 1, kServiceRate},   // Sound Blaster Pro: OPL3 at 220h-223h
    {"pasfm.adv", "pasfm", 102, 0x388, 7, 3, 3, kServiceRate},   // Pro Audio Spectrum: OPL3 at 388h-38Bh
    {"mt32mpu.adv", "mt32mpu", 102, 0x330, 2, -1, -1, kServiceRate},  // MPU-401 at 330h
    {"adlib.adv", "adlib", 102, 0x388, -1, -1, -1, kServiceRate},     // Adlib: OPL2 at 388h
};
constexpr int kCardCount = 5;

}  // namespace drivers
