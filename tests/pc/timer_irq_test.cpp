// Timer interrupts: IRQ0 at channel 0's rate, the handler chain ending in the
// BIOS tick, the interrupt flag, the mask and the end of interrupt.
#include <gtest/gtest.h>

#include <vector>

#include "pc/bios.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/pic.h"
#include "pc/pit.h"

namespace {

constexpr uint64_t kStandard = 65536;
using pc::kPitHz;

// What the test's own handler saw.
struct Seen {
    std::vector<uint64_t> at;
    bool always_in_interrupt = true;
    bool never_enabled = true;
    bool eoi = true;
    bool time_stood_still = true;
    pc::Handler chain = nullptr;  // the BIOS handler, called as a multiplexer calls it
    uint64_t account = 0;
    uint32_t period = 0;
};
Seen g_seen;

void recording_handler(pc::REGS&) {
    g_seen.at.push_back(pc::now());
    g_seen.always_in_interrupt &= pc::in_interrupt();
    g_seen.never_enabled &= !pc::interrupts_enabled();
    if (g_seen.chain) {
        // Pass on one call per standard period, as a faster handler must for
        // the BIOS clock to keep its rate.
        g_seen.account += g_seen.period;
        if (g_seen.account >= kStandard) {
            g_seen.account -= kStandard;
            pc::REGS r{};
            g_seen.chain(r);  // the BIOS acknowledges this interrupt itself
            return;
        }
    }
    if (g_seen.eoi) pc::outp(0x20, 0x20);
}

class TimerIrq : public ::testing::Test {
protected:
    void SetUp() override {
        // Noon: far from the tick count's midnight roll-over.
        pc::set_boot_time(12 * 3600 - int64_t(pc::now() / pc::kPitHz));
        pc::memory_init();
        pc::pic_init();
        pc::timer_init();
        pc::bios_init();
        g_seen = Seen{};
        t0 = pc::now();
        ticks0 = pc::bios_ticks();
    }
    void TearDown() override { pc::enable(); }

    // Machine time moves to t0 + dt and a poll point comes.
    void at(uint64_t dt) {
        pc::set_now(t0 + dt);
        pc::poll(pc::Poll::Time);
    }
    void hook() { pc::setvect(0x08, recording_handler); }
    static void program(uint8_t control, uint16_t count) {
        pc::outp(0x43, control);
        pc::outp(0x40, uint8_t(count));
        pc::outp(0x40, uint8_t(count >> 8));
    }
    uint32_t ticks() const { return pc::bios_ticks() - ticks0; }

    uint64_t t0 = 0;
    uint32_t ticks0 = 0;
};


TEST_F(TimerIrq, StandardRateAdvancesTheBiosTickCount) {
    at(kPitHz);
    EXPECT_EQ(ticks(), 18u);  // 1,193,182 / 65,536 = 18.2 a second
    at(10 * kPitHz);
    EXPECT_EQ(ticks(), 182u);
    EXPECT_EQ(pc::pit_irq_period(), kStandard);
}

TEST_F(TimerIrq, HandlerRunsOncePerEdgeAtItsOwnMoment) {
    hook();
    at(5 * kStandard + 100);
    ASSERT_EQ(g_seen.at.size(), 5u);
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(g_seen.at[k], t0 + (k + 1) * kStandard) << k;
    EXPECT_TRUE(g_seen.always_in_interrupt);
    EXPECT_TRUE(g_seen.never_enabled) << "the CPU clears the interrupt flag on entry";
    EXPECT_FALSE(pc::in_interrupt());
    EXPECT_TRUE(pc::interrupts_enabled()) << "the return puts the flag back";
    EXPECT_EQ(pc::now(), t0 + 5 * kStandard + 100) << "outside a handler: machine time";
    EXPECT_EQ(ticks(), 0u) << "the BIOS handler was replaced, not chained";
}

void polling_handler(pc::REGS&) {
    // Poll points inside a handler do nothing: no time passes, nothing nests.
    const uint64_t t = pc::now();
    pc::poll(pc::Poll::Port);
    pc::inp(0x40);
    pc::enable();  // a handler that enables interrupts still does not nest
    g_seen.at.push_back(t);
    g_seen.time_stood_still &= pc::now() == t;
    pc::outp(0x20, 0x20);
}

TEST_F(TimerIrq, PollPointsInsideAHandlerDoNothing) {
    pc::setvect(0x08, polling_handler);
    at(3 * kStandard);
    EXPECT_EQ(g_seen.at.size(), 3u);
    EXPECT_TRUE(g_seen.time_stood_still);
}

TEST_F(TimerIrq, ReprogrammedRateWithAndWithoutChaining) {
    // Channel 0 at 1193 clocks: about 1000 interrupts a machine second. The
    // BIOS clock keeps 18.2 a second only when the new handler chains to it.
    const struct {
        uint8_t control;  // square wave or rate generator, low then high byte
        bool chain;
        size_t calls;
        uint32_t ticks;
    } cases[] = {{0x36, true, 1000, 18}, {0x34, true, 1000, 18}, {0x36, false, 1000, 0}, {0x34, false, 1000, 0}};
    for (const auto& c : cases) {
        SetUp();
        g_seen.chain = c.chain ? pc::getvect(0x08) : nullptr;
        g_seen.period = 1193;
        hook();
        program(c.control, 1193);
        at(kPitHz);
        EXPECT_EQ(g_seen.at.size(), c.calls) << int(c.control) << " chain " << c.chain;
        EXPECT_EQ(ticks(), c.ticks) << int(c.control) << " chain " << c.chain;
        EXPECT_EQ(pc::pit_irq_period(), 1193u);
        for (size_t k = 1; k < g_seen.at.size(); ++k) ASSERT_EQ(g_seen.at[k] - g_seen.at[k - 1], 1193u);
    }
}

TEST_F(TimerIrq, EdgesHeldWhileDisabledAreOneRequestTakenOnceEnabled) {
    hook();
    pc::disable();
    at(4 * kStandard + 10);
    EXPECT_TRUE(g_seen.at.empty());
    EXPECT_EQ(pc::inp(0x20) & 1, 1) << "the request waits in the controller";
    pc::enable();
    // The request register holds one bit for the line: four edges, one
    // interrupt, taken the moment the flag is set again.
    std::vector<uint64_t> want = {t0 + 4 * kStandard + 10};
    EXPECT_EQ(g_seen.at, want);
    EXPECT_EQ(pc::inp(0x20) & 1, 0);
    // The timer's own rhythm goes on: the next edge at its moment.
    at(5 * kStandard);
    want.push_back(t0 + 5 * kStandard);
    EXPECT_EQ(g_seen.at, want);

    // restore_flags puts a saved "enabled" back the same way.
    const unsigned saved = pc::save_flags();
    EXPECT_EQ(saved, 1u);
    pc::disable();
    EXPECT_EQ(pc::save_flags(), 0u);
    at(8 * kStandard);
    EXPECT_EQ(g_seen.at.size(), 2u);
    pc::restore_flags(saved);
    want.push_back(t0 + 8 * kStandard);
    EXPECT_EQ(g_seen.at, want);
}

TEST_F(TimerIrq, EdgesDueBeforeTheFlagIsClearedRunAtTheirMoments) {
    // Time moved with no poll while interrupts were on: those edges were
    // taken then, each at its moment; only the ones after the CLI collapse.
    hook();
    pc::set_now(t0 + 2 * kStandard + 10);
    pc::disable();
    at(5 * kStandard + 20);
    pc::enable();
    const std::vector<uint64_t> want = {t0 + kStandard, t0 + 2 * kStandard, t0 + 5 * kStandard + 20};
    EXPECT_EQ(g_seen.at, want);
}

TEST_F(TimerIrq, NoEdgeWhileDisabledNoInterruptAtEnable) {
    hook();
    at(kStandard + 10);
    ASSERT_EQ(g_seen.at.size(), 1u);
    pc::disable();
    at(kStandard + 500);  // the next edge is at 2 * kStandard
    pc::enable();
    EXPECT_EQ(g_seen.at.size(), 1u);
    EXPECT_EQ(pc::inp(0x20) & 1, 0);
}

TEST_F(TimerIrq, MaskedIrq0WaitsForTheMaskToClear) {
    hook();
    EXPECT_EQ(pc::inp(0x21) & 1, 0) << "the BIOS leaves IRQ0 unmasked";
    pc::outp(0x21, pc::inp(0x21) | 1);
    at(3 * kStandard);
    EXPECT_TRUE(g_seen.at.empty());
    pc::outp(0x21, pc::inp(0x21) & ~1);
    const std::vector<uint64_t> want = {t0 + 3 * kStandard};
    EXPECT_EQ(g_seen.at, want) << "three edges under the mask are one request";
}

TEST_F(TimerIrq, NoFurtherInterruptUntilTheEndOfInterrupt) {
    g_seen.eoi = false;
    hook();
    at(3 * kStandard + 7);
    EXPECT_EQ(g_seen.at.size(), 1u) << "IRQ0 stays in service";
    EXPECT_TRUE(pc::pic_timer_in_service());
    pc::outp(0x20, 0x0B);  // read the in-service register
    EXPECT_EQ(pc::inp(0x20) & 1, 1);
    pc::outp(0x20, 0x0A);
    EXPECT_EQ(pc::inp(0x20) & 1, 1) << "the request register holds the edges since";
    g_seen.eoi = true;
    pc::outp(0x20, 0x20);  // the late acknowledgement lets the one request in
    const std::vector<uint64_t> want = {t0 + kStandard, t0 + 3 * kStandard + 7};
    EXPECT_EQ(g_seen.at, want);
    EXPECT_FALSE(pc::pic_timer_in_service());
}

TEST_F(TimerIrq, ReprogrammingWhileHeldLeavesOneRequest) {
    hook();
    pc::disable();
    at(2 * kStandard + 500);
    program(0x34, 1000);
    at(2 * kStandard + 500 + 3000);
    pc::enable();
    // Two edges under the old rate and three under the new: one request.
    std::vector<uint64_t> want = {t0 + 2 * kStandard + 3500};
    EXPECT_EQ(g_seen.at, want);
    at(2 * kStandard + 500 + 4000);
    want.push_back(t0 + 2 * kStandard + 4500);
    EXPECT_EQ(g_seen.at, want) << "the new rate from its programming";
}

TEST_F(TimerIrq, PortWritesAreSettledUpToTheFirstInterruptNotYetRun) {
    // The sound devices render only what every due handler has written.
    hook();
    program(0x34, 1000);
    const uint64_t w = pc::now();
    pc::set_now(w + 3500);  // time moved, no poll yet: three interrupts are due
    EXPECT_EQ(pc::interrupts_settled(), w + 1000);
    pc::poll(pc::Poll::Time);
    EXPECT_EQ(g_seen.at.size(), 3u);
    EXPECT_EQ(pc::interrupts_settled(), w + 3500);
    // Interrupts off: what is due runs later, and nothing waits for it.
    pc::disable();
    pc::set_now(w + 5500);
    EXPECT_EQ(pc::interrupts_settled(), w + 5500);
    pc::enable();
    EXPECT_EQ(g_seen.at.size(), 4u) << "the two edges held are one interrupt";
    EXPECT_EQ(g_seen.at.back(), w + 5500);
}

void reprogramming_handler(pc::REGS&) {
    g_seen.at.push_back(pc::now());
    if (g_seen.at.size() == 2) {
        // Inside the handler the timer is reprogrammed at the handler's moment.
        pc::outp(0x43, 0x36);
        pc::outp(0x40, 0x00);
        pc::outp(0x40, 0x10);  // 4096 clocks
    }
    pc::outp(0x20, 0x20);
}

TEST_F(TimerIrq, AHandlerReprogrammingTheTimerChangesTheRateFromItsMoment) {
    pc::setvect(0x08, reprogramming_handler);
    at(3 * kStandard);  // one poll covers the old edges and the new ones
    const uint64_t second = t0 + 2 * kStandard;
    ASSERT_GE(g_seen.at.size(), 4u);
    EXPECT_EQ(g_seen.at[0], t0 + kStandard);
    EXPECT_EQ(g_seen.at[1], second);
    EXPECT_EQ(g_seen.at[2], second + 4096);
    EXPECT_EQ(g_seen.at.back(), second + 16 * 4096);
    EXPECT_EQ(g_seen.at.size(), 2u + 16u);
}

TEST_F(TimerIrq, NewCountWithoutControlWordWaitsForTheEndOfThePeriod) {
    hook();
    program(0x34, 1000);
    at(300);
    // A rate generator takes a new count at its next reload.
    pc::outp(0x40, uint8_t(400));
    pc::outp(0x40, uint8_t(400 >> 8));
    at(2000);
    const std::vector<uint64_t> want = {t0 + 1000, t0 + 1400, t0 + 1800};
    EXPECT_EQ(g_seen.at, want);
}

TEST_F(TimerIrq, SquareWaveTakesANewCountAtTheEndOfTheHalf) {
    hook();
    program(0x36, 1000);
    at(300);  // in the high half, which ends at 500
    pc::outp(0x40, uint8_t(600));
    pc::outp(0x40, uint8_t(600 >> 8));
    at(2200);
    // From 500 the new count's low half (300 clocks), then full periods.
    const std::vector<uint64_t> want = {t0 + 800, t0 + 1400, t0 + 2000};
    EXPECT_EQ(g_seen.at, want);
}

TEST_F(TimerIrq, NoHandlerAndControlWordWithoutCountRaiseNothing) {
    pc::setvect(0x08, nullptr);
    at(3 * kStandard);
    EXPECT_FALSE(pc::pic_timer_in_service());
    hook();
    pc::outp(0x43, 0x36);  // counting stops until a count is written
    at(10 * kStandard);
    EXPECT_TRUE(g_seen.at.empty());
    pc::outp(0x40, 0x00);
    pc::outp(0x40, 0x01);  // 256 clocks
    const uint64_t w = pc::now();
    at(10 * kStandard + 512);
    const std::vector<uint64_t> want = {w + 256, w + 512};
    EXPECT_EQ(g_seen.at, want);
}

}  // namespace
