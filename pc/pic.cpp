// Placeholder until this device is written: it links, and does nothing.
#include "keyboard.h"
#include "machine.h"
#include "mouse.h"
#include "pc.h"
#include "video.h"

#include <cstdio>

namespace pc {
namespace {
bool g_if = true;
bool g_in_irq = false;
Handler g_vectors[256];
}  // namespace
bool interrupts_enabled() { return g_if; }
bool in_interrupt() { return g_in_irq; }
void run_due_interrupts() {}
void timer_reprogrammed() {}
void pic_init() {}
void int86(uint8_t n, REGS& r) {
    if (g_vectors[n]) g_vectors[n](r);
}
Handler getvect(uint8_t n) { return g_vectors[n]; }
void setvect(uint8_t n, Handler h) { g_vectors[n] = h; }
void disable() { g_if = false; }
void enable() { g_if = true; }
unsigned save_flags() { return g_if; }
void restore_flags(unsigned s) { g_if = s != 0; }

}  // namespace pc
