// The I/O port space: each device connects its own ports at boot.
#include "machine.h"
#include "pc.h"

namespace pc {

namespace {
PortRead g_read[0x10000];
PortWrite g_write[0x10000];
Poll g_kind[0x10000];
PortWrite g_watch = nullptr;
}  // namespace

void watch_port_writes(PortWrite watch) { g_watch = watch; }

void register_ports(uint16_t first, uint16_t last, PortRead read, PortWrite write, Poll read_kind) {
    for (uint32_t p = first; p <= last; ++p) {
        if (read) {
            g_read[p] = read;
            g_kind[p] = read_kind;
        }
        if (write) g_write[p] = write;
    }
}

uint8_t inp(uint16_t port) {
    poll(g_read[port] ? g_kind[port] : Poll::Port);
    // An unconnected port floats high.
    return g_read[port] ? g_read[port](port) : 0xFF;
}

// The EGA's own registers may be written inline (pc.h) and pass the watch by.
void bus::outp(uint16_t port, uint8_t value) {
    if (g_watch) g_watch(port, value);
    if (g_write[port]) g_write[port](port, value);
}

}  // namespace pc
