// Stand-ins for the loadable MIDI-driver interface until it is built: no
// driver can be registered, so a music card's start-up ends on the console
// as an incompatible driver does, and every other function does nothing.
#include "sound/midi.h"

void sound_api_startup() {}

void sound_api_shutdown(const char*) {}

int16_t register_driver(const void*)
{
    return -1;
}

const SOUND_DRIVER_DESCRIPTION* describe_driver(int16_t)
{
    return nullptr;
}

int16_t detect_device(int16_t, int16_t, int16_t, int16_t, int16_t)
{
    return 0;
}

int16_t init_driver(int16_t, int16_t, int16_t, int16_t, int16_t)
{
    return 0;
}

void install_instrument_bank(int16_t, const void*) {}

int16_t install_music_data(int16_t, const void*)
{
    return 0;
}

void start_music(int16_t) {}

void stop_music(int16_t) {}
