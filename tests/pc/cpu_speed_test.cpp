// The processor's speed model: spent cycles become machine time at a fixed
// rate, so a busy loop timed by the BIOS clock counts the same on every run.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pc/bios.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "step_clock.h"
#include "timed_loop.h"

namespace {

using pc::kPitHz;

// Time moves only by what the program spends.
class Frozen : public StepClock {
public:
    void advance(pc::Poll) override {}
};

class CpuSpeed : public ::testing::Test {
protected:
    void SetUp() override {
        pc::set_boot_time(12 * 3600 - int64_t(pc::now() / kPitHz));  // noon: no midnight roll-over
        pc::memory_init();
        pc::pic_init();
        pc::timer_init();
        pc::bios_init();
    }
    void TearDown() override { pc::set_backend(nullptr); }
};

TEST_F(CpuSpeed, CyclesBecomeMachineTimeWithNothingLostInSmallSpends) {
    const struct {
        uint32_t each;
        uint32_t times;
    } cases[] = {{pc::kCpuHz, 1}, {1, pc::kCpuHz / 1000}, {27, 100000}, {17920, 1842}, {7, 3}};
    for (const auto& c : cases) {
        const uint64_t t0 = pc::now();
        for (uint32_t i = 0; i < c.times; ++i) pc::spend_cycles(c.each);
        const uint64_t spent = uint64_t(c.each) * c.times;
        const uint64_t clocks = pc::now() - t0;
        // Within one clock of the exact figure, however the cycles were split.
        EXPECT_NEAR(double(clocks), double(spent) * kPitHz / pc::kCpuHz, 1.0) << c.each << " x " << c.times;
    }
}

TEST_F(CpuSpeed, SpendingIsAPollPointForTheTimer) {
    const uint32_t ticks = pc::bios_ticks();
    pc::spend_cycles(pc::kCpuHz);  // one machine second
    EXPECT_EQ(pc::bios_ticks() - ticks, 18u);
    pc::disable();
    pc::spend_cycles(pc::kCpuHz);
    EXPECT_EQ(pc::bios_ticks() - ticks, 18u) << "held while interrupts are disabled";
    pc::enable();
    EXPECT_EQ(pc::bios_ticks() - ticks, 19u) << "the 18 ticks held are one request";
}

void spending_handler(pc::REGS&) {
    const uint64_t t = pc::now();
    pc::spend_cycles(1000000);
    EXPECT_EQ(pc::now(), t) << "a handler's time stands at its interrupt";
    pc::REGS r{};
    pc::bios_timer_tick(r);
}

TEST_F(CpuSpeed, InsideAHandlerSpendingCostsNothing) {
    pc::setvect(0x08, spending_handler);
    const uint32_t ticks = pc::bios_ticks();
    pc::spend_cycles(pc::kCpuHz / 4);
    EXPECT_EQ(pc::bios_ticks() - ticks, 4u);
}

TEST_F(CpuSpeed, ATimedBusyLoopCountsTheSameOnEveryRunAndEveryBackEnd) {
    // Polls that cost time of their own, or none: the loop has none.
    StepClock stepping;
    Frozen frozen;
    const struct {
        const char* what;
        pc::Backend* backend;
    } backends[] = {{"polls cost time", &stepping}, {"polls cost nothing", &frozen}};
    std::vector<uint32_t> counts;
    for (const auto& b : backends) {
        // Started at different moments within a tick, and with the carried
        // fraction of a clock different each time.
        for (uint32_t lead : {0u, 999u, 12345u, 777777u}) {
            SetUp();
            pc::set_backend(b.backend);
            pc::spend_cycles(lead);
            counts.push_back(timed_rounds());
            SCOPED_TRACE(b.what);
            EXPECT_EQ(counts.back(), counts.front()) << "lead " << lead;
        }
        pc::set_backend(nullptr);
    }
    // 16 ticks of 65,536 clocks over 17,920 cycles a round at 33 MHz: a
    // score (rounds / 16) well inside the band above 78.
    EXPECT_EQ(counts.front(), 1619u);
    EXPECT_EQ(counts.front() / 16, 101u);
}

}  // namespace
