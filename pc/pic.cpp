// The 8259 interrupt controller as the programs see it: mask, end of
// interrupt, the interrupt flag, and the vector table. Timer interrupts are
// taken lazily: at each poll point every rising edge of timer channel 0 that
// machine time has passed runs the vector 08h chain, in order, with now()
// set to the moment of the edge. While IRQ0 cannot be taken (interrupts
// off, masked, in service) its edges only set the one request bit, as on
// the chip: any number of them is one interrupt once it can be taken.
#include "pic.h"

#include "bios.h"
#include "machine.h"
#include "pc.h"
#include "pit.h"

namespace pc {
namespace {

Handler g_vectors[256];
bool g_if = true;        // the CPU's interrupt flag
bool g_in_irq = false;   // a hardware interrupt handler is running
uint8_t g_imr = 0xB8;    // as the BIOS leaves it: timer, keyboard, cascade, floppy open
bool g_in_service = false;  // IRQ0's in-service bit
bool g_read_isr = false;    // OCW3: port 20h reads the in-service register

// Every edge up to g_scan has been taken: run, or caught in the request bit.
uint64_t g_scan = 0;
// IRQ0's bit of the request register: an edge came while it could not be
// taken. The 8259 keeps one bit a line, so further edges add nothing.
bool g_request = false;

bool can_run() { return g_if && !(g_imr & 1) && !g_in_service && !g_in_irq; }

// While IRQ0 is blocked, the edges passed since the last look set the
// request bit. Called before anything that unblocks it, so that the edges
// left after g_scan while it can run are those that fell while it could.
void latch_blocked_edges() {
    if (can_run() || g_in_irq) return;  // inside a handler time stands still
    const uint64_t end = now();
    if (pit_next_irq(g_scan) <= end) g_request = true;
    if (end > g_scan) g_scan = end;
}

bool due(uint64_t& t) {
    if (g_request) {
        t = now();  // taken the moment it can be
        return true;
    }
    t = pit_next_irq(g_scan);
    return t <= now();
}

void take(uint64_t t) {
    if (g_request)
        g_request = false;
    else
        g_scan = t;
}

// The CPU takes IRQ0: interrupt flag cleared, the handler entered with zeroed
// registers, the flags put back by its return.
void run_timer_interrupt(uint64_t t) {
    g_in_service = true;
    g_if = false;
    g_in_irq = true;
    set_interrupt_time(t);
    // One interrupt runs at a time: its registers need no frame of their own.
    static REGS r;
    r = REGS{};
    if (Handler h = g_vectors[kTimerVector])
        h(r);
    else
        g_in_service = false;
    clear_interrupt_time();
    g_in_irq = false;
    g_if = true;
}

uint8_t pic_read(uint16_t port) {
    if (port == 0x21) return g_imr;
    if (g_read_isr) return g_in_service ? 1 : 0;
    latch_blocked_edges();
    uint64_t t;
    return due(t) ? 1 : 0;  // the request register: IRQ0 waiting
}

void pic_write(uint16_t port, uint8_t v) {
    if (port == 0x21) {
        // Edges before the write are judged by the mask they met.
        if (v & 1) run_due_interrupts();
        latch_blocked_edges();
        g_imr = v;
        run_due_interrupts();  // an unmasked request is taken at once
        return;
    }
    if ((v & 0x18) == 0x08) {  // OCW3: register read select
        if (v & 2) g_read_isr = v & 1;
        return;
    }
    if ((v & 0x18) == 0 && (v & 0x20)) {  // OCW2: non-specific EOI, or specific EOI of level 0
        latch_blocked_edges();
        if (!(v & 0x40) || (v & 7) == 0) g_in_service = false;
        run_due_interrupts();
    }
    // The initialization words are not modelled: the BIOS set the controller up.
}

}  // namespace

bool interrupts_enabled() { return g_if; }
bool in_interrupt() { return g_in_irq; }

void run_due_interrupts() {
    uint64_t t;
    while (can_run() && due(t)) {
        take(t);
        run_timer_interrupt(t);
    }
}

uint64_t interrupts_settled() {
    uint64_t t;
    if (!can_run() || !due(t)) return now();
    return t < now() ? t : now();
}

void timer_reprogrammed() {
    // The edges already passed under the old rate are taken by it: run at
    // their moments, or caught in the request bit.
    if (g_in_irq) return;  // inside a handler machine time is its own edge
    run_due_interrupts();
    latch_blocked_edges();
}

void pic_init() {
    for (Handler& h : g_vectors) h = nullptr;
    g_if = true;
    g_in_irq = false;
    g_imr = 0xB8;
    g_in_service = false;
    g_read_isr = false;
    g_request = false;
    g_scan = now();
    g_vectors[kTimerVector] = bios_timer_tick;
    register_ports(0x20, 0x21, pic_read, pic_write);
}

bool pic_timer_in_service() { return g_in_service; }

void int86(uint8_t n, REGS& r) {
    if (g_vectors[n]) g_vectors[n](r);
}
Handler getvect(uint8_t n) { return g_vectors[n]; }
void setvect(uint8_t n, Handler h) { g_vectors[n] = h; }

void disable() {
    run_due_interrupts();  // what fell due before the flag was cleared
    g_if = false;
}
void enable() {
    latch_blocked_edges();
    g_if = true;
    run_due_interrupts();  // a request held while disabled is taken at once
}
unsigned save_flags() { return g_if ? 1 : 0; }
void restore_flags(unsigned saved) {
    if (saved)
        enable();
    else
        disable();
}

}  // namespace pc
