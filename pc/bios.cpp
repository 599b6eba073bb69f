// The BIOS clock and data area: the tick count that IRQ0 advances, INT 1Ah,
// and time(), the millisecond clock and localtime() for the C library.
#include "bios.h"

#include "keyboard.h"
#include "machine.h"

namespace pc {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

void write_ticks(uint32_t ticks) {
    pokew(kBiosSeg, kTickCountOff, uint16_t(ticks));
    pokew(kBiosSeg, kTickCountOff + 2, uint16_t(ticks >> 16));
}

// INT 1Ah.
void time_of_day_service(REGS& r) {
    poll(Poll::Time);
    if (r.h.ah != 0) return;
    // Function 0: CX:DX the tick count, AL the midnight flag, which reading clears.
    const uint32_t ticks = bios_ticks();
    r.x.cx = uint16_t(ticks >> 16);
    r.x.dx = uint16_t(ticks);
    uint8_t* midnight = far_ptr(kBiosSeg, kMidnightOff);
    r.h.al = *midnight;
    *midnight = 0;
}

// Seconds since 1970 on the machine's clock (local time, no zone).
int64_t machine_seconds() { return boot_time() + int64_t(now() / kPitHz); }

int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

uint32_t ticks_at(int64_t seconds) {
    const int64_t since_midnight = seconds - floor_div(seconds, kSecondsPerDay) * kSecondsPerDay;
    return uint32_t(since_midnight * int64_t(kPitHz) / 65536);
}

// The count as it stands: the machine's own reads are no poll points.
uint32_t bios_ticks() {
    const uint8_t* p = far_ptr(kBiosSeg, kTickCountOff);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void bios_timer_tick(REGS&) {
    uint32_t ticks = bios_ticks() + 1;
    if (ticks >= kTicksPerDay) {
        ticks = 0;
        pokeb(kBiosSeg, kMidnightOff, 1);
    }
    write_ticks(ticks);
    outp(0x20, 0x20);  // end of interrupt
}

void bios_init() {
    write_ticks(ticks_at(machine_seconds()));
    pokeb(kBiosSeg, kMidnightOff, 0);
    pokeb(kBiosSeg, kShiftStateOff, 0);
    setvect(0x1A, time_of_day_service);
    keyboard_init();
}

int32_t time_seconds() {
    poll(Poll::Time);
    return int32_t(machine_seconds());
}

uint32_t clock_ms() {
    poll(Poll::Time);
    return uint32_t(now() * 1000 / kPitHz);
}

DateTime local_time() {
    poll(Poll::Time);
    const int64_t s = machine_seconds();
    const int64_t days = floor_div(s, kSecondsPerDay);
    const int64_t rest = s - days * kSecondsPerDay;
    // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
    const int64_t z = days + 719468;
    const int64_t era = floor_div(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2);
    return {int(year), int(month), int(day), int(rest / 3600), int(rest / 60 % 60), int(rest % 60)};
}

}  // namespace pc
