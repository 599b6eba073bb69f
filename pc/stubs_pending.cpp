// Temporary: empty devices so that the machine links while each device is
// written. Every function here moves to its own device file.
#include "keyboard.h"
#include "machine.h"
#include "mouse.h"
#include "pc.h"
#include "video.h"

#include <cstdio>

namespace pc {

// pic.cpp
namespace {
bool g_if = true;
bool g_in_irq = false;
// One slot for each uint8_t value, so no vector number can index outside the table. All slots
// start empty.
Handler g_vectors[256];
}  // namespace
bool interrupts_enabled() { return g_if; }
bool in_interrupt() { return g_in_irq; }
void run_due_interrupts() {}
void timer_reprogrammed() {}
void pic_init() {}
// The handler gets the caller's registers by reference, so its changes to them are the results. A
// number with no handler leaves them as they were.
void int86(uint8_t n, REGS& r) {
    if (g_vectors[n]) g_vectors[n](r);
}
Handler getvect(uint8_t n) { return g_vectors[n]; }
void setvect(uint8_t n, Handler h) { g_vectors[n] = h; }
void disable() { g_if = false; }
void enable() { g_if = true; }
// Gives 1 or 0, the interrupt flag alone. Saving before disable() and restoring afterwards lets
// such sections nest: an inner restore of 0 keeps interrupts off until the outer one puts back 1.
unsigned save_flags() { return g_if; }
void restore_flags(unsigned s) { g_if = s != 0; }

// pit.cpp, bios.cpp, gameport.cpp, mouse.cpp
void timer_init() {}
void bios_init() {}
void gameport_init() {}
void mouse_init(bool) {}
void mouse_move(int, int) {}
void mouse_set_button(int, bool) {}
void mouse_click(int) {}
// The division drops the part second: at 2.5 x kPitHz clocks, 2 is added to the start time.
int32_t time_seconds() { return int32_t(settings().start + int64_t(now() / kPitHz)); }
// Only the low 32 bits are kept, so the count wraps to 0 after about 49.7 days of machine time.
uint32_t clock_ms() { return uint32_t(now() / kClocksPerMs); }
DateTime local_time() { return {1991, 6, 1, 9, 0, 0}; }

// keyboard.cpp
bool keyboard_push(KeyPair) { return false; }
bool keyboard_empty() { return true; }
void keyboard_set_shift_state(uint8_t) {}
KeyPair bios_key(uint8_t make, unsigned, char typed) { return {make, uint8_t(typed)}; }
bool key_by_name(const std::string&, KeyPair&) { return false; }
bool key_for_char(char, KeyPair&) { return false; }

// video.cpp
void video_init() {}
uint8_t video_mode() { return 2; }
bool video_graphics() { return false; }
void video_set_mode(uint8_t) {}
bool video_planar() { return false; }
uint8_t ega_cpu_read(uint16_t) { return 0; }
void ega_cpu_write(uint16_t, uint8_t) {}
void video_render(uint8_t*) {}
bool video_changed() { return false; }

// dos_file.cpp, console.cpp
void dos_init() {}
void dos_shutdown() {}
// Adds no newline, unlike puts; a negative result means the write failed.
int console_puts(const char* s) { return std::fputs(s, stdout); }
int console_printf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vprintf(fmt, ap);
    va_end(ap);
    return n;
}

// transcript.cpp
void transcript_open(const std::string&) {}
void transcript_close() {}
void transcript_text(const char*) {}
void transcript_message(const char*) {}
void transcript_disk(const char*, const char*) {}

// headless.cpp, window.cpp
namespace {
class NullBackend : public Backend {
public:
    void boot() override {}
    // Each call moves machine time on by 12 clocks, about 10 microseconds, so a loop that polls
    // until now() reaches some value does end.
    void advance(Poll) override { set_now(now() + 12); }
    void idle() override { set_now(now() + kClocksPerMs); }
    void mode_set(uint8_t) override {}
    void shutdown(int) override {}
};
}  // namespace
Backend* make_headless_backend() { return new NullBackend; }
Backend* make_window_backend() { return new NullBackend; }

}  // namespace pc
