// The timer multiplexer's slots, its tuning of channel 0 and its interrupt
// handler. Every operation that changes the slots, the vector or the timer
// runs with interrupts disabled and puts back the interrupt state it found.
#include "sound/timer_multiplexer.h"

#include <cstring>

#include "screen/shutdown.h"
#include "sound/timer_rate.h"

constexpr uint8_t TIMER_VECTOR = 0x08;
constexpr uint16_t PIC_COMMAND = 0x20;
constexpr uint8_t END_OF_INTERRUPT = 0x20;
constexpr uint8_t CH0_SQUARE = 0x36;  // channel 0, square wave, low then high byte
constexpr uint32_t ALL_BITS = 0xFFFFFFFF;
static const char STACK_GUARD[4] = {'T', 'e', 's', 't'};

TIMER_SLOT timer_slots[TIMER_SLOTS];
int16_t timer_count;
uint32_t current_period = ALL_BITS;
volatile int16_t timer_busy;
pc::Handler previous_timer_vector;
const void* data_context_in_force;
uint8_t timer_stack_area[4 + TIMER_STACK_SIZE] = {'T', 'e', 's', 't'};

// Set when the slots' walk of a handler run under way must begin again at
// slot 0: the accounts were cleared, or the vector was put back.
static volatile bool restart_walk;
// Set when the previous handler was called in this interrupt: it has
// acknowledged the interrupt itself.
static bool previous_acknowledged;

// Interrupts off for the rest of an operation, and the state it found back.
struct InterruptsOff {
    unsigned saved = pc::save_flags();
    InterruptsOff() { pc::disable(); }
    ~InterruptsOff() { pc::restore_flags(saved); }
};

void reset_timers()
{
    for (TIMER_SLOT& s : timer_slots) {
        s.state = TIMER_FREE;
        s.account = 0;
        s.period = 0;
    }
    current_period = ALL_BITS;
}

void hook_timer_interrupt()
{
    previous_timer_vector = pc::getvect(TIMER_VECTOR);
    timer_slots[BIOS_SLOT].callback = chain_bios_timer;
    timer_slots[BIOS_SLOT].data_context = data_context_in_force;
    timer_slots[BIOS_SLOT].state = TIMER_REGISTERED;
    pc::setvect(TIMER_VECTOR, timer_multiplexer_isr);
}

void unhook_timer_interrupt()
{
    pc::setvect(TIMER_VECTOR, previous_timer_vector);
    restart_walk = true;
}

int16_t register_timer(TIMER_CALLBACK callback)
{
    InterruptsOff off;
    int16_t slot = 0;
    while (slot < BIOS_SLOT && timer_slots[slot].state != TIMER_FREE)
        slot++;
    if (slot == BIOS_SLOT)
        return -1;
    TIMER_SLOT& s = timer_slots[slot];
    s.state = TIMER_REGISTERED;
    s.data_context = data_context_in_force;
    s.callback = callback;
    timer_count++;
    if (timer_count == 1) {
        reset_timers();
        hook_timer_interrupt();
        set_timer_period(BIOS_SLOT, BIOS_PERIOD_US);
        start_timer(BIOS_SLOT);
        s.state = TIMER_REGISTERED;  // the reset cleared it
    }
    return slot;
}

void release_timer(int16_t slot)
{
    InterruptsOff off;
    if (slot < 0 || slot >= BIOS_SLOT || timer_slots[slot].state == TIMER_FREE)
        return;
    timer_slots[slot].state = TIMER_FREE;
    timer_count--;
    if (timer_count == 0) {
        program_timer_divisor(0);  // 65,536: the standard rate
        unhook_timer_interrupt();
    }
}

void release_all_timers()
{
    for (int16_t slot = BIOS_SLOT - 1; slot >= 0; slot--)
        release_timer(slot);
}

void start_timer(int16_t slot)
{
    InterruptsOff off;
    if (slot >= 0 && slot < TIMER_SLOTS && timer_slots[slot].state == TIMER_REGISTERED)
        timer_slots[slot].state = TIMER_RUNNING;
}

void start_all_timers()
{
    for (int16_t slot = BIOS_SLOT - 1; slot >= 0; slot--)
        start_timer(slot);
}

void stop_timer(int16_t slot)
{
    InterruptsOff off;
    if (slot >= 0 && slot < TIMER_SLOTS && timer_slots[slot].state == TIMER_RUNNING)
        timer_slots[slot].state = TIMER_REGISTERED;
}

void stop_all_timers()
{
    for (int16_t slot = BIOS_SLOT - 1; slot >= 0; slot--)
        stop_timer(slot);
}

void set_timer_period(int16_t slot, uint32_t microseconds)
{
    if (slot < 0 || slot >= TIMER_SLOTS)
        return;
    InterruptsOff off;
    TIMER_SLOT& s = timer_slots[slot];
    const int16_t state = s.state;
    s.state = TIMER_REGISTERED;
    s.period = microseconds;
    s.account = 0;
    retune_timer();
    s.state = state;
}

void set_timer_frequency(int16_t slot, uint32_t hertz)
{
    // A rate of 0 would divide by zero: such a slot is never due.
    set_timer_period(slot, hertz == 0 ? ALL_BITS : 1000000u / hertz);
}

void set_timer_divisor(int16_t slot, uint16_t divisor)
{
    set_timer_period(slot, divisor == 0 ? BIOS_PERIOD_US : (uint32_t)divisor * 10000u / 11932u);
}

void retune_timer()
{
    InterruptsOff off;
    uint32_t shortest = ALL_BITS;
    for (const TIMER_SLOT& s : timer_slots)
        if (s.state != TIMER_FREE && s.period < shortest)
            shortest = s.period;
    if (shortest == current_period)
        return;
    current_period = shortest;
    set_timer_rate_us(shortest);
    for (TIMER_SLOT& s : timer_slots)
        s.account = 0;
    restart_walk = true;
}

// One count of the 1,193,182 Hz timer is 0.8381 microseconds.
void set_timer_rate_us(uint32_t microseconds)
{
    program_timer_divisor(microseconds < BIOS_PERIOD_US ? (uint16_t)(microseconds * 10000u / 8381u) : 0);
}

void program_timer_divisor(uint16_t count)
{
    InterruptsOff off;
    program_channel0(CH0_SQUARE, count);
}

void chain_bios_timer()
{
    pc::REGS r = {};
    if (previous_timer_vector == nullptr)
        return;
    previous_timer_vector(r);
    previous_acknowledged = true;
}

// The guard below the private stack was written over: the callbacks need
// more stack than there is. The program ends through its shut-down.
static void timer_stack_overrun()
{
    pc::console_puts("Timer interrupt stack overflow.\n");
    shutdown_and_exit();
}

// Each running slot gains the current period; one whose account has filled
// is called, once in an interrupt at most, with its data context in force.
static void walk_slots()
{
    bool called[TIMER_SLOTS] = {};
    restart_walk = false;
    for (int16_t i = 0; i < TIMER_SLOTS; i++) {
        TIMER_SLOT& s = timer_slots[i];
        if (s.state != TIMER_RUNNING || called[i])
            continue;
        s.account += current_period;
        if (s.account < s.period)
            continue;
        s.account -= s.period;
        called[i] = true;
        const void* context = data_context_in_force;
        data_context_in_force = s.data_context;
        s.callback();
        data_context_in_force = context;
        if (restart_walk) {
            restart_walk = false;
            i = -1;
        }
    }
}

void timer_multiplexer_isr(pc::REGS&)
{
    const bool outer = previous_acknowledged;  // a run this one came into
    previous_acknowledged = false;
    // A tick that comes while the callbacks run is only acknowledged.
    if (!timer_busy) {
        timer_busy = 1;
        pc::stack_switch(timer_stack_area, sizeof timer_stack_area);
        walk_slots();
        pc::stack_restore();
        timer_busy = 0;
    }
    // Once an interrupt: the previous handler acknowledged those it had.
    if (!previous_acknowledged)
        pc::outp(PIC_COMMAND, END_OF_INTERRUPT);
    previous_acknowledged = outer;
    if (std::memcmp(timer_stack_area, STACK_GUARD, sizeof STACK_GUARD) != 0)
        timer_stack_overrun();
}
