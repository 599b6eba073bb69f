// The machine itself: boot, the one clock, poll points and the end of a run.
#include "machine.h"
#include "pc.h"

#include <cstdio>
#include <cstdlib>

namespace pc {

namespace {
Settings g_settings;
Backend* g_backend = nullptr;
bool g_stopping = false;
void (*g_close_handler)() = nullptr;
}  // namespace

const Settings& settings() { return g_settings; }
Backend* backend() { return g_backend; }
void set_backend(Backend* b) { g_backend = b; }

MachineTime g_time;

namespace {
int64_t g_boot_time = 0;
}  // namespace
int64_t boot_time() { return g_boot_time; }
void set_boot_time(int64_t seconds) { g_boot_time = seconds; }

void set_now(uint64_t clocks) {
    if (clocks <= g_time.clock) return;
    g_time.clock = clocks;
    if (!g_time.at_interrupt) g_time.now = clocks;
}

// Without a back end (the unit tests drive the devices directly) time moves
// only by set_now.
void poll(Poll kind) {
    if (in_interrupt() || g_stopping) return;
    if (g_backend) g_backend->advance(kind);
    run_due_interrupts();
}

void idle() {
    if (in_interrupt() || g_stopping) return;
    if (g_backend) g_backend->idle();
    run_due_interrupts();
}

void machine_stop(int status, const std::string& message) {
    if (!g_stopping) {
        g_stopping = true;
        if (g_backend) g_backend->shutdown(status);
        transcript_close();
        dos_shutdown();
    }
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

void exit(int status) { machine_stop(status, ""); }

void set_close_handler(void (*handler)()) { g_close_handler = handler; }

// The window was closed: the program's own shut-down, or the end.
void host_close_requested() {
    if (g_close_handler && !g_stopping) {
        auto h = g_close_handler;
        g_close_handler = nullptr;
        h();
    }
    exit(1);
}

// Everything before the program runs: settings, back end, devices.
void power_on(bool mouse) {
    memory_init();
    pic_init();
    timer_init();
    bios_init();
    video_init();
    mouse_init(mouse);
    gameport_init();
    tandy_sound_init();
    sound_source_init();
    fm_chip_init();
    mpu401_init();
    dos_init();
}

void machine_boot() {
    std::string error;
    if (!parse_settings(g_settings, error)) {
        std::fprintf(stderr, "pc: %s\n", error.c_str());
        std::fflush(stderr);
        std::_Exit(2);
    }
    g_backend = g_settings.backend == Settings::Backend::Headless ? make_headless_backend()
                                                                   : make_window_backend();
    set_boot_time(g_settings.start);
    g_backend->boot();  // reads and checks the script, opens what it needs
    power_on(g_settings.mouse);
    transcript_open(g_settings.transcript);
}

}  // namespace pc
