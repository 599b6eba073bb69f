// The machine's insides: what the devices, the BIOS and the two back ends
// share. The programs never include this; they use pc.h.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// ---- settings (the PC_* environment, read once at boot) --------------------

struct Settings {
    enum class Backend { Window, Headless } backend = Backend::Window;
    std::string script;      // PC_SCRIPT
    std::string transcript;  // PC_TRANSCRIPT
    std::string shots = ".";  // PC_SHOTS
    int64_t start = 0;       // PC_START as seconds since 1970 (local time, no zone)
    uint32_t timeout = 3600;  // PC_TIMEOUT, machine seconds
    std::string audio_out;   // PC_AUDIO_OUT
    bool mouse = true;       // PC_MOUSE
    int scale = 0;           // PC_SCALE, 0 = fitted to the display
    bool fullscreen = false;  // PC_FULLSCREEN
};

const Settings& settings();
// Parses the PC_* variables from getenv; on a bad value returns false and
// sets `error` to the reason (without the "pc: " prefix).
bool parse_settings(Settings& out, std::string& error);
// "YYYY-MM-DDTHH:MM:SS" to seconds since 1970, as if UTC (the machine has no
// time zone). False on a malformed or impossible date.
bool parse_datetime(const std::string& text, int64_t& seconds);

// Ends the run from inside the machine: message (if any) and a newline on
// stderr, back end closed, exit status as given.
[[noreturn]] void machine_stop(int status, const std::string& message);
// Reads the settings, makes the back end and sets up every device; a bad
// setting ends the run with status 2. main (boot.cpp) then runs the program.
void machine_boot();

// ---- machine time ------------------------------------------------------------

// One clock drives everything: the PIT's input clock of 1,193,182 Hz.
constexpr uint64_t kPitHz = 1193182;
constexpr uint64_t kClocksPerMs = kPitHz / 1000;

// Machine time in PIT clocks since boot. Inside an interrupt handler this is
// the moment the interrupt fell due.
inline uint64_t now();
void set_now(uint64_t clocks);  // back ends only; time never goes backwards

// The local date and time at boot, in seconds since 1970 as if UTC: PC_START
// headless, the host's local time in a window (the back end sets it).
int64_t boot_time();
void set_boot_time(int64_t seconds);

// The kinds of poll point. Every machine call that reads the time, a port,
// the keyboard or the mouse is one. Bus is a port read that programs time
// themselves by (a timer counter): it costs one ISA bus cycle, about 1 us.
enum class Poll { Time, Port, Bus, Keyboard, Mouse };
constexpr uint64_t kBusClocks = 1;

// A poll point: time moves (headless) or follows the host (window), host
// events are taken, a frame may be presented, due interrupts run. Does
// nothing while an interrupt handler runs.
void poll(Poll kind);
// The program polled the keyboard and found the BIOS buffer empty: it is
// waiting for input. Headless: the script's next command; window: a short
// wait for the next host event.
void idle();

// ---- interrupts (pic.cpp) ----------------------------------------------------

bool interrupts_enabled();
bool in_interrupt();
// Runs the IRQ0 chain once for every timer interrupt that has fallen due by
// machine time, unless interrupts are disabled, IRQ0 is masked or still in
// service. The edges that fall meanwhile set IRQ0's one request bit: they
// are one interrupt, taken the moment it can be.
void run_due_interrupts();
// Machine time up to which every timer interrupt due has run, so the sound
// devices hold every port write made before it: now, or the moment of the
// first interrupt due that has not run yet (while interrupts are disabled,
// now: the request held runs later, at its own moment). Back ends render
// sound only up to here.
uint64_t interrupts_settled();
// The PIT calls this just before channel 0 is reprogrammed, so that the
// interrupts that fell due under the old rate are taken by it.
void timer_reprogrammed();
// While a handler runs, now() returns the moment its interrupt fell due
// (pic.cpp sets it around each handler; machine.cpp keeps it).
inline void set_interrupt_time(uint64_t clocks);
inline void clear_interrupt_time();

// The time as the machine keeps it (machine.cpp), read inline: every device
// asks for it at each port access and each interrupt.
struct MachineTime {
    uint64_t clock = 0;      // the one clock, moved by set_now
    uint64_t now = 0;        // what now() returns: the clock, or the interrupt's moment
    bool at_interrupt = false;  // a handler runs at its interrupt's moment
};
extern MachineTime g_time;

inline uint64_t now() { return g_time.now; }
inline void set_interrupt_time(uint64_t clocks) {
    g_time.now = clocks;
    g_time.at_interrupt = true;
}
inline void clear_interrupt_time() {
    g_time.now = g_time.clock;
    g_time.at_interrupt = false;
}

// ---- ports (io.cpp) ----------------------------------------------------------

using PortRead = uint8_t (*)(uint16_t port);
using PortWrite = void (*)(uint16_t port, uint8_t value);
// Connects a device to ports first..last. A null reader or writer leaves
// that direction unconnected. A read is a poll point of the kind given.
void register_ports(uint16_t first, uint16_t last, PortRead read, PortWrite write,
                    Poll read_kind = Poll::Port);
// Tests watch every port write the programs make (null: none). The watch
// sees the write before the device does.
void watch_port_writes(PortWrite watch);

// ---- conventional memory (memory.cpp) ---------------------------------------

constexpr uint32_t kMemorySize = 0x100000;
uint8_t* memory();  // kMemorySize bytes plus a guard

// ---- devices: each sets itself up at boot -----------------------------------

void memory_init();
void video_init();     // video.cpp: INT 10h, ports 3C4h-3DAh, mode 02h
void timer_init();     // pit.cpp: ports 40h-43h, 61h
void pic_init();       // pic.cpp: ports 20h-21h, vector table, BIOS tick handler
void bios_init();      // bios.cpp: INT 1Ah, INT 16h, BIOS data area, tick count
void mouse_init(bool present);  // mouse.cpp: INT 33h when present
void gameport_init();  // gameport.cpp: port 201h
void tandy_sound_init();   // tandy_sound.cpp: port C0h
void sound_source_init();  // sound_source.cpp: ports 378h-37Ah
void fm_chip_init();       // fm_chip.cpp: ports 388h-38Bh, 220h-223h, 228h-229h
void mpu401_init();        // mpu401.cpp: ports 330h-331h
void dos_init();       // dos_file.cpp: current directory, drives
// At the end of a run: files still open are closed as the C library's exit
// closes them.
void dos_shutdown();

// The devices in boot order, as at power-on: memory, interrupt controller,
// timer, BIOS, video (mode 02h), mouse driver (when present), game port,
// sound chip, printer port, FM chip, MIDI port, DOS. Boot calls it; the tests call it to start a machine of their own.
void power_on(bool mouse);

// ---- the back end --------------------------------------------------------------

class Backend {
public:
    virtual ~Backend() = default;
    // After the settings are read and before the program starts. A back end
    // that cannot run ends with machine_stop(2, reason).
    virtual void boot() = 0;
    // Moves machine time for one poll point (set_now), takes host events.
    virtual void advance(Poll kind) = 0;
    // The program's own work costs `clocks` of machine time (spend_cycles):
    // time moves on by exactly that much.
    virtual void pass(uint64_t clocks) { set_now(now() + clocks); }
    // The program waits for input (see idle()).
    virtual void idle() = 0;
    // The BIOS set a video mode.
    virtual void mode_set(uint8_t mode) = 0;
    // The run ends with this status; flush and close everything.
    virtual void shutdown(int status) = 0;
};

Backend* make_headless_backend();
Backend* make_window_backend();
Backend* backend();  // null in unit tests, which drive the devices directly
// Unit tests that need machine time to pass at poll points put a back end of
// their own in place; null takes it out again.
void set_backend(Backend* b);
// The user closed the window: the program's close handler, then exit 1.
[[noreturn]] void host_close_requested();

// ---- the transcript (transcript.cpp) ------------------------------------------

void transcript_open(const std::string& path);  // empty: no transcript
void transcript_close();

}  // namespace pc
