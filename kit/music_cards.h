// What the kit writes for the sound cards: our five MIDI drivers as .adv
// files (a function table whose routines are the machine's native-code
// markers, the description after the describe routine's marker), the FM
// instrument bank torvbank.adb, and the songs as MIDI files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drivers/cards.h"
#include "drivers/fm_bank.h"
#include "kit/files.h"
#include "kit/sounds.h"

namespace kit {

std::vector<uint8_t> driver_image(const drivers::Card& card);

// Our FM instruments: one for every General MIDI program, the songs' own
// instruments shaped for their parts, and a set of drums.
drivers::FmBank fm_instruments();
std::vector<uint8_t> encode_fm_bank(const drivers::FmBank& bank);

// sound/ for the cards: the drivers, the bank and the 28 songs, by their
// names ("sound/sbfm.adv"), made once.
const std::vector<SoundFile>& music_card_files();
void write_music_cards(Output& out);

}  // namespace kit
