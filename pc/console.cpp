// DOS standard output: the host's stdout. Every call is flushed, so what the
// program printed reaches the host in order with anything else it does.
#include "pc.h"

#include <cstdio>

namespace pc {

int console_puts(const char* s) {
    if (!s) return EOF;
    const int r = std::fputs(s, stdout);
    std::fflush(stdout);
    return r;
}

int console_printf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vprintf(fmt, ap);
    va_end(ap);
    std::fflush(stdout);
    return n;
}

}  // namespace pc
