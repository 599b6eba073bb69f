// Stand-ins until the window system brings the real message box, disk-error
// box, file opening with retry and shut-down; those replace this file. They
// do only what the picture loaders need: a plain open, the boxes' lines in
// the transcript, and an end in text mode with status 1.
#include "screen/boxes.h"
#include "screen/general.h"
#include "screen/shutdown.h"

#include "pc/pc.h"

pc::File* open_file_retry(const char* name, const char* mode) { return pc::fopen(name, mode); }

int16_t message_box(const char* text) {
    pc::transcript_message(text);
    return 0;
}

int16_t disk_error_box(const char* name, const char* mode) {
    pc::transcript_disk(name, mode);
    return 0;
}

void shutdown_and_exit() {
    pc::REGS r{};
    r.x.ax = 0x0002;  // BIOS mode 02h: 80 by 25 text
    pc::int86(0x10, r);
    pc::exit(1);
}
