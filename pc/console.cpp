// Placeholder until this device is written: it links, and does nothing.
#include "keyboard.h"
#include "machine.h"
#include "mouse.h"
#include "pc.h"
#include "video.h"

#include <cstdio>

namespace pc {
int console_puts(const char* s) { return std::fputs(s, stdout); }
int console_printf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vprintf(fmt, ap);
    va_end(ap);
    return n;
}

}  // namespace pc
