// The timer multiplexer: up to 16 periodic callbacks share the timer
// interrupt, each at its own rate, while the handler found in the vector
// (the BIOS clock) keeps being called at the standard 18.2 times a second.
// Channel 0 runs at the shortest period any callback asks for; on every
// interrupt that period is added to each running callback's account, and a
// callback whose account has filled is called.
#pragma once

#include <cstdint>

#include "pc/pc.h"

using TIMER_CALLBACK = void (*)();

constexpr int16_t TIMER_SLOTS = 17;   // 0-15 handed out, 16 the multiplexer's own
constexpr int16_t BIOS_SLOT = 16;
constexpr uint32_t BIOS_PERIOD_US = 54925;  // 65,536 / 1,193,182 seconds
constexpr uint16_t TIMER_STACK_SIZE = 512;

// Slot states.
constexpr int16_t TIMER_FREE = 0;
constexpr int16_t TIMER_REGISTERED = 1;  // counts for the period, not called
constexpr int16_t TIMER_RUNNING = 2;

struct TIMER_SLOT {
    int16_t state;
    TIMER_CALLBACK callback;
    const void* data_context;  // put in force for each call
    uint32_t account;  // microseconds gathered since the last call
    uint32_t period;   // microseconds between calls
};

extern TIMER_SLOT timer_slots[TIMER_SLOTS];
extern int16_t timer_count;       // slots 0-15 registered
extern uint32_t current_period;   // what channel 0 is programmed for; all bits set before the first tuning
extern volatile int16_t timer_busy;
extern pc::Handler previous_timer_vector;
// The data context in force: the registering code's at registration, the
// slot's during its call.
extern const void* data_context_in_force;

// Slot 0-15, -1 when all are taken.
int16_t register_timer(TIMER_CALLBACK callback);
void release_timer(int16_t slot);
void release_all_timers();
void start_timer(int16_t slot);
void start_all_timers();
void stop_timer(int16_t slot);
void stop_all_timers();
void set_timer_period(int16_t slot, uint32_t microseconds);
void set_timer_frequency(int16_t slot, uint32_t hertz);
void set_timer_divisor(int16_t slot, uint16_t divisor);

void reset_timers();
void hook_timer_interrupt();
void unhook_timer_interrupt();
void program_timer_divisor(uint16_t count);
void set_timer_rate_us(uint32_t microseconds);
void retune_timer();
void timer_multiplexer_isr(pc::REGS& r);
void chain_bios_timer();

// The private stack's area: the guard "Test", then the 512 bytes of the
// stack, whose top the handler switches to.
extern uint8_t timer_stack_area[4 + TIMER_STACK_SIZE];
