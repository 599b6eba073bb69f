// The BIOS clock: the tick count from the boot time, its midnight roll-over,
// INT 1Ah, and the C library's time, millisecond clock and local time.
#include <gtest/gtest.h>

#include <string>

#include "pc/bios.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "step_clock.h"

namespace {

using pc::kPitHz;

// "YYYY-MM-DDTHH:MM:SS" as seconds since 1970, "...+N" N seconds later;
// "-N" for N seconds before 1970.
int64_t seconds(const std::string& when) {
    if (when[0] == '-') return std::stoll(when);
    int64_t s = 0;
    EXPECT_TRUE(pc::parse_datetime(when.substr(0, 19), s)) << when;
    if (when.size() > 20 && when[19] == '+') s += std::stoll(when.substr(20));
    return s;
}

class BiosClock : public ::testing::Test {
protected:
    // Boots as if the machine had started at `when`. The clock of the test
    // program cannot go back, so the boot time is set to put `when` at the
    // next whole machine second.
    void boot(const std::string& when) {
        pc::set_now((pc::now() / kPitHz + 1) * kPitHz);
        pc::set_boot_time(seconds(when) - int64_t(pc::now() / kPitHz));
        pc::memory_init();
        pc::pic_init();
        pc::timer_init();
        pc::bios_init();
        t0 = pc::now();
    }
    void at(uint64_t dt) {
        pc::set_now(t0 + dt);
        pc::poll(pc::Poll::Time);
    }
    static pc::REGS time_of_day() {
        pc::REGS r{};
        r.h.ah = 0;
        pc::int86(0x1A, r);
        return r;
    }
    uint64_t t0 = 0;
};

TEST_F(BiosClock, TickCountAtBoot) {
    // seconds since midnight x 1,193,182 / 65,536, rounded down
    const struct {
        const char* when;
        uint32_t ticks;
    } cases[] = {
        {"1991-06-01T00:00:00", 0},       {"1991-06-01T00:00:01", 18},
        {"1991-06-01T00:01:00", 1092},    {"1991-06-01T09:00:00", 589891},
        {"2024-02-29T12:00:00", 786521},  {"1991-06-01T23:59:59", 1573024},
        {"-1", 1573024},  // a second before 1970: still the time of day
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pc::ticks_at(seconds(c.when)), c.ticks) << c.when;
        boot(c.when);
        EXPECT_EQ(pc::bios_ticks(), c.ticks) << c.when;
        EXPECT_EQ(pc::peekw(0x40, 0x6C) | pc::peekw(0x40, 0x6E) << 16, int(c.ticks));
    }
}

TEST_F(BiosClock, IntOneAhGivesTheCountAndTheMidnightFlagOnce) {
    boot("1991-06-01T23:59:59");
    pc::REGS r = time_of_day();
    EXPECT_EQ(uint32_t(r.x.cx) << 16 | r.x.dx, 1573024u);
    EXPECT_EQ(r.h.al, 0);
    // 16 more ticks reach 1800B0h, a day's worth: the count starts again.
    at(15 * 65536);
    r = time_of_day();
    EXPECT_EQ(uint32_t(r.x.cx) << 16 | r.x.dx, 0x1800AFu);
    EXPECT_EQ(r.h.al, 0);
    at(16 * 65536);
    EXPECT_EQ(pc::bios_ticks(), 0u);
    EXPECT_EQ(pc::peekb(0x40, 0x70), 1);
    r = time_of_day();
    EXPECT_EQ(r.x.cx, 0);
    EXPECT_EQ(r.x.dx, 0);
    EXPECT_EQ(r.h.al, 1) << "passed midnight";
    EXPECT_EQ(time_of_day().h.al, 0) << "reading cleared the flag";
    at(22 * 65536);
    EXPECT_EQ(pc::bios_ticks(), 6u);
}

TEST_F(BiosClock, ReadingTheTimeIsAPollPoint) {
    boot("1991-06-01T09:00:00");
    pc::set_now(t0 + 3 * 65536);  // time moved, nothing polled yet
    EXPECT_EQ(pc::bios_ticks(), 589891u);
    const pc::REGS r = time_of_day();
    EXPECT_EQ(r.x.dx, uint16_t(589891 + 3));
}

TEST_F(BiosClock, WatchingTheTickCountInMemoryLetsTimePass) {
    boot("1991-06-01T09:00:00");
    StepClock stepping;
    pc::set_backend(&stepping);
    // A program waiting for the next tick by reading 0040:006Ch, word or byte.
    const struct {
        const char* how;
        uint32_t (*read)();
        uint32_t mask;
    } cases[] = {
        {"peekw", [] { return uint32_t(pc::peekw(0x40, 0x6C)); }, 0xFFFF},
        {"peekb", [] { return uint32_t(pc::peekb(0x40, 0x6C)); }, 0xFF},
    };
    for (const auto& c : cases) {
        const uint32_t first = c.read();
        long reads = 0;
        // A tick is 65,536 clocks: about 5,500 reads at 12 clocks each.
        while (c.read() == first && reads < 100000) ++reads;
        EXPECT_GT(reads, 5000) << c.how;
        EXPECT_LT(reads, 6000) << c.how;
        EXPECT_EQ(c.read(), (first + 1) & c.mask) << c.how;
    }
    // The machine's own look at the count moves nothing.
    const uint64_t before = pc::now();
    (void)pc::bios_ticks();
    EXPECT_EQ(pc::now(), before);
    pc::set_backend(nullptr);
}

TEST_F(BiosClock, CLibraryClock) {
    boot("1991-06-01T09:00:00");
    const int64_t s0 = seconds("1991-06-01T09:00:00");
    EXPECT_EQ(pc::time_seconds(), s0);
    const uint32_t ms0 = pc::clock_ms();
    at(kPitHz * 3 / 2);  // a second and a half
    EXPECT_EQ(pc::time_seconds(), s0 + 1);
    EXPECT_EQ(pc::clock_ms() - ms0, 1500u);
    at(kPitHz * 90);
    EXPECT_EQ(pc::time_seconds(), s0 + 90);
    EXPECT_EQ(pc::clock_ms() - ms0, 90000u);
}

TEST_F(BiosClock, LocalTimeAcrossDaysMonthsAndYears) {
    const struct {
        const char* boot;
        uint64_t later;  // machine seconds after boot
        pc::DateTime want;
    } cases[] = {
        {"1991-06-01T09:00:00", 0, {1991, 6, 1, 9, 0, 0}},
        {"1991-06-01T09:00:00", 3723, {1991, 6, 1, 10, 2, 3}},
        {"1991-06-30T23:59:59", 1, {1991, 7, 1, 0, 0, 0}},
        {"1991-12-31T23:59:30", 31, {1992, 1, 1, 0, 0, 1}},
        {"1992-02-28T23:00:00", 3600, {1992, 2, 29, 0, 0, 0}},
        {"2099-12-31T23:59:59+5097600", 1, {2100, 3, 1, 0, 0, 0}},  // Feb 28th: 2100 is no leap year
        {"2000-02-28T23:59:59", 1, {2000, 2, 29, 0, 0, 0}},
        {"-1", 2, {1970, 1, 1, 0, 0, 1}},
        {"-86401", 0, {1969, 12, 30, 23, 59, 59}},
    };
    for (const auto& c : cases) {
        boot(c.boot);
        at(c.later * kPitHz);
        const pc::DateTime d = pc::local_time();
        const pc::DateTime& w = c.want;
        EXPECT_EQ(std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day) + " " +
                      std::to_string(d.hour) + ":" + std::to_string(d.minute) + ":" + std::to_string(d.second),
                  std::to_string(w.year) + "-" + std::to_string(w.month) + "-" + std::to_string(w.day) + " " +
                      std::to_string(w.hour) + ":" + std::to_string(w.minute) + ":" + std::to_string(w.second))
            << c.boot << " + " << c.later;
    }
}

}  // namespace
