// The I/O port space: each device connects its own ports at boot.
#include "machine.h"
#include "pc.h"

namespace pc {

namespace {
PortRead g_read[0x10000];
PortWrite g_write[0x10000];
}  // namespace

void register_ports(uint16_t first, uint16_t last, PortRead read, PortWrite write) {
    for (uint32_t p = first; p <= last; ++p) {
        if (read) g_read[p] = read;
        if (write) g_write[p] = write;
    }
}

uint8_t inp(uint16_t port) {
    poll(Poll::Port);
    // An unconnected port floats high.
    return g_read[port] ? g_read[port](port) : 0xFF;
}

void bus::outp(uint16_t port, uint8_t value) {
    if (g_write[port]) g_write[port](port, value);
}

}  // namespace pc
