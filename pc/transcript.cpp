// Placeholder until this device is written: it links, and does nothing.
#include "keyboard.h"
#include "machine.h"
#include "mouse.h"
#include "pc.h"
#include "video.h"

#include <cstdio>

namespace pc {
void transcript_open(const std::string&) {}
void transcript_close() {}
void transcript_text(const char*) {}
void transcript_message(const char*) {}
void transcript_disk(const char*, const char*) {}

}  // namespace pc
