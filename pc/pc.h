// The stand-in PC: everything the programs reach of the machine they were
// written for. The system's code talks to this header the way it would talk
// to a real-mode DOS PC: ports, conventional memory, interrupt vectors and
// the BIOS and mouse services through int86, DOS files by their DOS names,
// the C library's clock and console. Nothing here names the host.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "pc/ega_access.h"

namespace pc {

// ---- conventional memory (1 MB; video memory lives at its real segments) --

// Raw access to conventional memory. Video memory at A000h (64 KB) and
// B800h (32 KB) lies here too, except in EGA mode 0Dh, where A000h is
// planar and must go through peekb / pokeb so that the latches work.
// Reading the BIOS tick count (0040:006Ch-0070h) with peekb or peekw reads
// the time and is a poll point; through far_ptr it is the bytes as they stand.
uint8_t* far_ptr(uint16_t seg, uint16_t off);
inline uint8_t peekb(uint16_t seg, uint16_t off);
inline void pokeb(uint16_t seg, uint16_t off, uint8_t v);
uint16_t peekw(uint16_t seg, uint16_t off);
void pokew(uint16_t seg, uint16_t off, uint16_t v);

// ---- I/O ports -------------------------------------------------------------

uint8_t inp(uint16_t port);  // unconnected ports read FFh
inline void outp(uint16_t port, uint8_t value);
inline void outpw(uint16_t port, uint16_t value);  // low byte to port, high to port + 1

// ---- interrupts ------------------------------------------------------------

struct WORDREGS {
    uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
    uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
// Registers passed to and from a software interrupt. `ptr` stands for the
// far pointer a service takes in ES:DX (INT 10h AX=1002h, for example).
struct REGS {
    union {
        WORDREGS x;
        BYTEREGS h;
    };
    void* ptr;
};

// Every vector holds a native handler. Hardware interrupts (08h) are
// entered with zeroed registers; software interrupts with the caller's.
using Handler = void (*)(REGS& r);

void int86(uint8_t n, REGS& r);  // calls the handler in vector n (nothing if none)
Handler getvect(uint8_t n);
void setvect(uint8_t n, Handler h);

void disable();  // CLI
void enable();   // STI
// PUSHF / POPF of the interrupt flag: save_flags() returns the state (1 when
// interrupts are enabled), restore_flags() puts a saved state back.
unsigned save_flags();
void restore_flags(unsigned saved);

// ---- code in loaded files and the stack ------------------------------------

// Calls the routine at `code`, which lies in a block of memory of `reach`
// bytes from there on, with the caller's arguments, and returns its result:
// the far call through a pointer that a program makes into code it loaded.
// The machine runs such code natively (pc/native.h); code it does not know
// returns 0 at once. `function` is the number of the driver function the
// call enters (-1 for none); a routine that serves another function does
// nothing either, so that a damaged function table cannot hand one routine
// another's arguments.
intptr_t call_routine(const void* code, size_t reach, const intptr_t* args, int count, int function = -1);

// A handler that switches to a stack of its own (SS:SP) hands the machine
// its area; the stack pointer starts at the area's end and native routines
// take their frames below it. stack_restore goes back to the stack in use
// before the switch.
void stack_switch(uint8_t* area, size_t size);
void stack_restore();

// ---- the processor's speed -------------------------------------------------

// The machine's processor runs at a fixed speed, so a loop that a program
// times by the clock gives the same count on every run. Code that stands for
// a busy loop says what the loop costs: spend_cycles(n) lets n processor
// cycles pass. Machine time moves on by them (in a window it cannot run ahead
// of the host's clock for long), and it is a poll point: timer interrupts
// that fall due meanwhile run, unless interrupts are disabled. Inside an
// interrupt handler time stands at the interrupt's moment and it does nothing.
//
// A loop that counts its own turns until a timer interrupt changes something
// reads what the handler changes without a poll point of its own (the BIOS
// tick count through far_ptr, not peekb or peekw), so that all of its time
// is what it spends and none comes from polls, which cost time of their own
// headless and follow the host's clock in a window. So does the wait for
// the moment it starts from:
//
//   const uint8_t* tick = pc::far_ptr(0x40, 0x6C);  // low byte of the count
//   const uint8_t first = *tick;
//   while (*tick == first) pc::spend_cycles(pc::kCyclesLoop);  // a fresh tick
//   uint32_t rounds = 0;
//   do {  // 512 turns of four push and pop pairs
//       pc::spend_cycles(512 * (4 * (pc::kCyclesPush + pc::kCyclesPop) + pc::kCyclesLoop));
//       ++rounds;
//   } while (uint8_t(*tick - first) < 17);
//
// counts 1,619 rounds, in either back end, on every run.
void spend_cycles(uint32_t cycles);
// The processor's clock, and what a few instructions cost on it in cycles.
constexpr uint32_t kCpuHz = 33'000'000;
constexpr uint32_t kCyclesPush = 2;   // PUSH of a register
constexpr uint32_t kCyclesPop = 4;    // POP of a register
constexpr uint32_t kCyclesLoop = 11;  // LOOP, taken

// ---- the C library's clock -------------------------------------------------

int32_t time_seconds();  // time(): machine seconds since 1970-01-01, local time
uint32_t clock_ms();     // milliseconds since the machine started

// The local date and time as the C library's localtime() would give them.
struct DateTime {
    int year, month, day, hour, minute, second;
};
DateTime local_time();

// ---- DOS files ---------------------------------------------------------------

// A file opened by its DOS name. Names use backslashes (or slashes) and any
// case; they are found on the host without regard to case, and a new name is
// created in lower case. A new file must have a DOS 8.3 name, one that a
// directory search shows: any other name fails at the open. C: is the host's root; A: and B: are empty floppy
// drives, whose every use raises the critical error (vector 24h) and fails.
// TORVGAME.EXE and SETUP.EXE are the host programs `torvgame` and `setup`.
// Modes are the C library's ("rb", "wt", "r+b", ...; neither 'b' nor 't' is
// text); text mode writes "\n" as CR LF, reads CR LF as "\n" and ends at a
// Ctrl-Z. A file opened for writing ("w", "a" or "+") is written beside the
// original and takes its place only when fclose finds every write good, so a
// failed or abandoned save leaves the old file whole. A read-only file (no
// write permission) is never opened for writing. Files still open when the
// machine stops are closed as fclose does; a program that wants its old file
// kept after an interrupted save calls fabandon first.
struct File;

File* fopen(const char* dos_name, const char* mode);
int fclose(File* f);       // 0, or EOF when anything written could not be saved
void fabandon(File* f);    // close a file opened for writing, keeping the old one
int fgetc(File* f);
int fputc(int c, File* f);
size_t fread(void* buf, size_t size, size_t count, File* f);
size_t fwrite(const void* buf, size_t size, size_t count, File* f);
char* fgets(char* buf, int n, File* f);
int fputs(const char* s, File* f);
int fprintf(File* f, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
int vfprintf(File* f, const char* fmt, va_list ap);
int fseek(File* f, long offset, int whence);  // SEEK_SET, SEEK_CUR, SEEK_END
long ftell(File* f);
int feof(File* f);
int ferror(File* f);
int fflush(File* f);

// All 0 on success, -1 on failure.
int remove(const char* dos_name);              // plain files; not a read-only one
int rename(const char* from, const char* to);  // a plain file; fails when `to` exists
int mkdir(const char* dos_name);               // fails when the name exists
int chdir(const char* dos_name);               // the machine's own; the host's stays
char* getcwd(char* buf, int size);  // "C:\GAMES\TORV" style, upper case; null if size is short
// 1 when both names lead to the one file or folder on the disk, however
// they are spelt (case, ".", "..", a trailing backslash, a link: the same
// device and file number); 0 when they differ or either is not there.
int same_file(const char* dos_a, const char* dos_b);

// DOS find first / find next (INT 21h 4Eh / 4Fh): plain files only, names
// sorted, wildcards matched without regard to case by the 8.3 rules ("*.*"
// matches names with or without a dot, "*" those without). Host names that
// are no 8.3 name are not seen. The attribute argument is not used.
struct ffblk {
    char ff_name[13];   // 8.3 name, upper case as DOS shows it, NUL-terminated
    uint32_t ff_fsize;  // size in bytes
    uint8_t ff_attrib;  // 20h archive, plus 01h when read-only
    // the machine's own search state
    int ff_index;
    int ff_handle;
};
int findfirst(const char* pattern, ffblk* blk, int attrib);  // 0 found, -1 none
int findnext(ffblk* blk);

// ---- console (DOS standard output) -----------------------------------------

int console_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int console_puts(const char* s);  // writes s as it stands, no newline added

// ---- the transcript of what the player was shown ---------------------------

void transcript_text(const char* text);                    // a print_text call
void transcript_message(const char* text);                 // "[message] TEXT"
void transcript_disk(const char* name, const char* mode);  // "[disk] NAME MODE"

// ---- ending ------------------------------------------------------------------

[[noreturn]] void exit(int status);
// What closing the window does: the program's own orderly shut-down.
void set_close_handler(void (*handler)());

// ---- how the calls above reach the machine ----------------------------------

// The EGA's planar window and its registers inline (pc/ega_access.h): a
// pixel of the planar paths is several of these calls. Everything else
// through the machine's memory and its devices' port handlers.
namespace bus {
uint8_t peekb(uint16_t seg, uint16_t off);
void pokeb(uint16_t seg, uint16_t off, uint8_t v);
void outp(uint16_t port, uint8_t value);
}  // namespace bus

inline uint8_t peekb(uint16_t seg, uint16_t off) {
    const int32_t w = ega_access::window_offset(seg, off);
    return w >= 0 ? ega_access::read(uint16_t(w)) : bus::peekb(seg, off);
}

inline void pokeb(uint16_t seg, uint16_t off, uint8_t v) {
    const int32_t w = ega_access::window_offset(seg, off);
    if (w >= 0)
        ega_access::write(uint16_t(w), v);
    else
        bus::pokeb(seg, off, v);
}

inline void outp(uint16_t port, uint8_t value) {
    if (ega_access::state.direct_ports && ega_access::port_write(port, value)) return;
    bus::outp(port, value);
}

inline void outpw(uint16_t port, uint16_t value) {
    outp(port, uint8_t(value));
    outp(uint16_t(port + 1), uint8_t(value >> 8));
}

}  // namespace pc

// Each program defines this in place of main; the machine boots, reads its
// settings and then calls it. It never reads a command line.
int program_main();
