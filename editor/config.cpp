/*
 * Turns the installer's code into a video mode: read_config loads the block, has
 * video_type_of_code translate its first word, and switches modes only after every check has
 * passed.
 */
#include "editor/config.h"

#include "engine/startup.h"
#include "pc/pc.h"
#include "screen/general.h"
#include "screen/video.h"

static const char CONFIG_FILE[] = "trevasol.cfg";

int16_t video_type_of_code(int16_t code) {
    switch (code) {
    case 0:
    case 1: return VIDEO_VGA;
    case 2: return VIDEO_EGA;
    case 3: return VIDEO_CGA;
    case 4: return VIDEO_TANDY;
    default: return -1;
    }
}

void read_config() {
    pc::File* file = pc::fopen(CONFIG_FILE, "rb");
    if (file == nullptr) {
        pc::console_puts("Unable to read config file trevasol.cfg\n");
        pc::console_puts("Please run install.exe\n");
        pc::exit(1);
    }
    // Only the first word is used, but the file is read as a whole block.
    uint8_t config[EDITOR_CONFIG_SIZE];
    if (read_block(file, config, EDITOR_CONFIG_SIZE) < EDITOR_CONFIG_SIZE) {
        pc::console_puts("Error reading setup file trevasol.cfg\n");
        pc::fclose(file);
        pc::exit(1);
    }
    pc::fclose(file);
    // The word is stored low byte first: bytes 02h 00h give 2, EGA. Words from 8000h up turn
    // negative and take the default case.
    const int16_t type = video_type_of_code(int16_t(uint16_t(config[0] | (config[1] << 8))));
    if (type < 0) {
        pc::console_puts("Bad video type in setup file\n");
        pc::exit(1);
    }
    // The test for -1 must come before this cast, which would turn it into 255.
    video_type = uint8_t(type);
    set_video_mode();
}
