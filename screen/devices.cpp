// Device layer: the critical-error handler and the mouse motion position.
#include "screen/devices.h"

uint8_t mouse_present = 0;
int16_t motion_x = 220;
int16_t motion_y = 0;

// Meaningful only while critical_error_installed is 1; null before the first install.
static pc::Handler saved_critical_error_vector = nullptr;
static uint8_t critical_error_installed = 0;

enum { CRITICAL_ERROR_VECTOR = 0x24, MOUSE_VECTOR = 0x33 };
enum { CRITICAL_ERROR_FAIL = 3 };
enum { MOUSE_RESET = 0x00, MOUSE_MOTION = 0x0B };
enum { MOTION_MAX_X = 304, MOTION_MAX_Y = 194 };

void critical_error_handler(pc::REGS& r) {
    // Every other register stays as DOS passed it.
    r.h.al = CRITICAL_ERROR_FAIL;
}

void install_interrupt_handlers() {
    const unsigned flags = pc::save_flags();
    // Interrupts stay off while the vector is read and replaced. Restoring the saved flags, rather
    // than simply enabling interrupts, keeps the state the caller had.
    pc::disable();
    // Installing twice must not lose the vector found first.
    if (pc::getvect(CRITICAL_ERROR_VECTOR) != critical_error_handler) {
        saved_critical_error_vector = pc::getvect(CRITICAL_ERROR_VECTOR);
        pc::setvect(CRITICAL_ERROR_VECTOR, critical_error_handler);
        critical_error_installed = 1;
    }
    pc::restore_flags(flags);

    // With no handler behind the vector there is nothing to call, and mouse_present stays 0. The
    // reset itself answers with AX 0 when no mouse is found.
    if (pc::getvect(MOUSE_VECTOR) != nullptr) {
        pc::REGS r = {};
        r.x.ax = MOUSE_RESET;
        pc::int86(MOUSE_VECTOR, r);
        if (r.x.ax != 0) mouse_present = 1;
    }
}

void restore_interrupt_handlers() {
    const unsigned flags = pc::save_flags();
    pc::disable();
    // Without this test, a call with nothing installed would write the null saved vector; it also
    // makes a second call harmless.
    if (critical_error_installed) {
        pc::setvect(CRITICAL_ERROR_VECTOR, saved_critical_error_vector);
        critical_error_installed = 0;
    }
    pc::restore_flags(flags);
}

// The sum is 32-bit so that a large motion count cannot wrap before the test. From x = 220, a
// motion of +100 gives 320 and stops at 304; -230 gives -10 and becomes 1.
static int16_t clamp_motion(int32_t sum, int32_t max) {
    // Only a negative sum becomes 1; exactly 0 stays 0.
    if (sum < 0) return 1;
    if (sum > max) return (int16_t)max;
    return (int16_t)sum;
}

void poll_pointer() {
    if (mouse_present == 0) return;
    pc::REGS r = {};
    r.x.ax = MOUSE_MOTION;
    pc::int86(MOUSE_VECTOR, r);
    // The counts are signed: FFFFh in CX means one step to the left.
    const int16_t dx = (int16_t)r.x.cx;
    const int16_t dy = (int16_t)r.x.dx;
    if (dx == 0 && dy == 0) return;
    motion_x = clamp_motion((int32_t)motion_x + dx, MOTION_MAX_X);
    motion_y = clamp_motion((int32_t)motion_y + dy, MOTION_MAX_Y);
}
