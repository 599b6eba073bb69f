/*
 * Turns two small data files into start-up state: six bytes become the adapter and the two sound
 * device numbers, and a fixed-size record becomes the start location. read_setup_file has to come
 * before set_video_mode, which picks its BIOS mode from the video_type set there. Failures in
 * those two steps are reported on the console, while read_start_location reports through
 * message_box.
 */
#include "engine/startup.h"

#include <cstdio>

#include "engine/sound.h"
#include "pc/pc.h"
#include "screen/boxes.h"
#include "screen/general.h"
#include "screen/shutdown.h"
#include "screen/video.h"

int16_t music_device = 6;
int16_t effect_device = 6;

static const char SETUP_FILE[] = "setup.zvd";
static const char START_FILE[] = "start.zvd";
constexpr int32_t SETTINGS_SIZE = 6;

void read_setup_file()
{
    pc::File* file = pc::fopen(SETUP_FILE, "rb");
    if (file == NULL) {
        pc::console_puts("Unable to read setup file ");
        pc::console_puts(SETUP_FILE);
        pc::console_puts("\nPlease run setup.exe\n");
        pc::exit(1);
    }
    uint8_t settings[SETTINGS_SIZE];
    // A longer file passes, its extra bytes ignored. The globals are assigned only after this
    // check.
    if (read_block(file, settings, SETTINGS_SIZE) < SETTINGS_SIZE) {
        pc::console_puts("Error reading setup file ");
        pc::console_puts(SETUP_FILE);
        pc::console_puts("\n");
        pc::fclose(file);
        pc::exit(1);
    }
    pc::fclose(file);
    // Only the low byte of the first word names the adapter.
    video_type = settings[0];
    // Low byte first: bytes 2 and 3 holding 0x34 0x12 give 0x1234, and 0xFF 0xFF gives -1 through
    // the signed cast.
    music_device = (int16_t)(uint16_t)(settings[2] | (settings[3] << 8));
    effect_device = (int16_t)(uint16_t)(settings[4] | (settings[5] << 8));
}

static void bios_set_mode(uint8_t mode)
{
    pc::REGS r = {};
    r.h.ah = 0x00;  // INT 10h 00h: set video mode
    r.h.al = mode;
    pc::int86(0x10, r);
}

void set_video_mode()
{
    switch (video_type) {
    case VIDEO_CGA:
        bios_set_mode(0x04);
        // CGA and Tandy memory interleaves scan lines in banks, so a row's address is not simply
        // row times width.
        build_cga_rows();
        break;
    case VIDEO_EGA:
        bios_set_mode(0x0D);
        break;
    case VIDEO_TANDY:
        bios_set_mode(0x09);
        build_tandy_rows();
        break;
    case VIDEO_VGA:
        bios_set_mode(0x13);
        break;
    default:
        pc::console_puts("Bad video type in setup file\n");
        shutdown_sound();
        pc::exit(1);
    }
}

void read_start_location(LOCATION* start)
{
    static char message[40];
    pc::File* file = open_file_retry(START_FILE, "rb");
    if (file == NULL) {
        std::snprintf(message, sizeof message, "Unable to open %s!", START_FILE);
        message_box(message);
        shutdown_and_exit();
    }
    uint8_t bytes[LOCATION_SIZE];
    const int32_t got = read_block(file, bytes, LOCATION_SIZE);
    // Closing before the length test covers both outcomes.
    pc::fclose(file);
    if (got < LOCATION_SIZE) {
        std::snprintf(message, sizeof message, "Error while reading %s!", START_FILE);
        message_box(message);
        shutdown_and_exit();
    }
    decode_location(bytes, start);
}
