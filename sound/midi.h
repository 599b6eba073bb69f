// The loadable MIDI-driver interface: a registry of up to 16 loaded
// drivers, the lookup of a driver routine by its function number in the
// driver's own table, a dispatcher that enters the routine with the
// caller's arguments, one entry per function number, and the start-up and
// shut-down that tie a driver's periodic service to the timer multiplexer.
//
// A driver file as loaded (DRIVER_IMAGE), little-endian:
//   0      16-bit offset of the function table from the image's first byte
//   table  4 bytes an entry: 16-bit function number, 16-bit offset of the
//          routine; function number FFFFh ends the table
// The image is outside input: the registry knows its length, and no table
// entry, routine or description outside it is used.
#pragma once

#include <cstdint>

constexpr int16_t SOUND_API_VERSION = 102;
constexpr int16_t MAX_DRIVERS = 16;
constexpr int16_t MIDI_DRIVER_TYPE = 1;
constexpr uint16_t END_OF_FUNCTIONS = 0xFFFF;

// Function numbers.
constexpr uint16_t DRIVER_DESCRIBE = 0x14;
constexpr uint16_t DRIVER_DETECT = 0x15;
constexpr uint16_t DRIVER_INIT = 0x16;
constexpr uint16_t DRIVER_SHUTDOWN = 0x17;
constexpr uint16_t DRIVER_SERVICE = 0x18;
constexpr uint16_t DRIVER_INSTALL_MUSIC = 0x1E;
constexpr uint16_t DRIVER_INSTALL_BANK = 0x20;
constexpr uint16_t DRIVER_START_MUSIC = 0x22;
constexpr uint16_t DRIVER_STOP_MUSIC = 0x23;

// The record a driver describes itself with (function 14h), 22 bytes in
// the driver; the registry keeps a copy, read field by field.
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
constexpr uint16_t DESCRIPTION_SIZE = 22;

struct DRIVER_ENTRY {
    const uint8_t* image;  // null: free
    uint32_t size;         // bytes of the image
    uint16_t table;        // offset of the function table
    int16_t timer_handle;  // of its periodic service; -1 none
    int16_t initialised;
    const uint8_t* service;  // the periodic service's routine while its timer runs
    SOUND_DRIVER_DESCRIPTION description;
};
extern DRIVER_ENTRY driver_registry[MAX_DRIVERS];

// ---- the registry --------------------------------------------------------------

void sound_api_startup();
void sound_api_shutdown(const char* text);
// Handle 0-15, or -1. `size` is the image's length.
int16_t register_driver(const void* image, uint32_t size);
void release_driver(int16_t handle);
// The routine of a function number, null when the driver's table has none.
const uint8_t* find_driver_function(int16_t handle, uint16_t number);
// Enters the routine of a function number with the handle and the caller's
// arguments and returns its result; 0 when the table has no such routine.
intptr_t call_driver_function(int16_t handle, uint16_t number, const intptr_t* args, int16_t count);

// ---- one entry per function ---------------------------------------------------------

const SOUND_DRIVER_DESCRIPTION* describe_driver(int16_t handle);
// Non-zero when the hardware answers.
int16_t detect_device(int16_t handle, int16_t port, int16_t line, int16_t channel, int16_t request);
// The interface's start of a driver: its service timer, function 16h, the
// initialised flag, the timer started. Function 16h's result.
int16_t init_driver(int16_t handle, int16_t port, int16_t line, int16_t channel, int16_t request);
void shutdown_driver(int16_t handle, const char* text);
// The bank's and the song's bytes, with their lengths: a driver reads no
// byte past them.
void install_instrument_bank(int16_t handle, const void* bank, uint32_t size);
// 0 when the driver refuses the data.
int16_t install_music_data(int16_t handle, const void* data, uint32_t size);
void start_music(int16_t handle);
void stop_music(int16_t handle);

// The function numbers the game does not call, each by its number:
// driver_function_1f and so on.
#define DRIVER_FUNCTIONS(X)                                                                                  \
    X(1f) X(21) X(24) X(25) X(26) X(27) X(28) X(29) X(2a) X(2b) X(2c) X(2d) X(2e) X(2f) X(30) X(31) X(32) \
    X(33) X(34) X(35) X(36) X(37) X(38) X(39) X(3a) X(3b) X(3c) X(3d) X(3e) X(3f) X(40) X(41) X(42) X(50) \
    X(51) X(52)
#define DRIVER_FUNCTION(n) \
    intptr_t driver_function_##n(int16_t handle, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0);
DRIVER_FUNCTIONS(DRIVER_FUNCTION)
#undef DRIVER_FUNCTION
