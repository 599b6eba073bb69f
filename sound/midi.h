// The loadable MIDI-driver interface as the front end calls it: the
// registry's start-up and shut-down, and one entry per driver function.
// Every function takes the driver handle first.
#pragma once

#include <cstdint>

// The record a driver describes itself with (function 14h).
struct SOUND_DRIVER_DESCRIPTION {
    int16_t minimum_version;
    int16_t driver_type;  // 1: MIDI
    uint8_t unused[8];
    int16_t io_port;
    int16_t interrupt_line;
    int16_t dma_channel;
    int16_t dma_request;
    int16_t service_rate;  // Hz, -1 none
};

void sound_api_startup();
void sound_api_shutdown(const char* text);
// Handle 0-15, or -1.
int16_t register_driver(const void* image);
const SOUND_DRIVER_DESCRIPTION* describe_driver(int16_t handle);
// Non-zero when the hardware answers.
int16_t detect_device(int16_t handle, int16_t port, int16_t line, int16_t channel, int16_t request);
int16_t init_driver(int16_t handle, int16_t port, int16_t line, int16_t channel, int16_t request);
void install_instrument_bank(int16_t handle, const void* bank);
// 0 when the driver refuses the data.
int16_t install_music_data(int16_t handle, const void* data);
void start_music(int16_t handle);
void stop_music(int16_t handle);
