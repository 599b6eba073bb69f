// The lowest layer of input: the critical-error handler, the mouse-driver
// reset at start-up, and the pointer position built from mouse motion.
#pragma once

#include <cstdint>

#include "pc/pc.h"

extern uint8_t mouse_present;  // 1 once the mouse driver answered its reset
extern int16_t motion_x;       // pointer position from mouse motion: 220, 0 at start
extern int16_t motion_y;

// Start-up, after the video mode is set: the critical-error vector (24h)
// and the mouse reset.
void install_interrupt_handlers();
// Shut-down: the critical-error vector as it was.
void restore_interrupt_handlers();
// Every poll: adds the driver's motion counters to motion_x, motion_y.
void poll_pointer();
// Vector 24h: answers "fail" so that the DOS call returns an error.
void critical_error_handler(pc::REGS& r);
