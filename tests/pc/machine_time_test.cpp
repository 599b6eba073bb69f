// Machine time read inline: now() against the clock kept beside the moment
// of the interrupt a handler runs at, over long runs of mixed steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "pc/machine.h"

namespace {

// Time as the machine kept it first: the clock, and the interrupt's moment
// with a flag, now() choosing between them at every call.
struct TwoClocks {
    uint64_t clock = 0;
    uint64_t irq_time = 0;
    bool irq_time_set = false;
    uint64_t now() const { return irq_time_set ? irq_time : clock; }
    void set_now(uint64_t c) {
        if (c > clock) clock = c;
    }
};

TEST(MachineTime, NowIsTheClockOrTheInterruptsMomentAfterEveryStep) {
    const pc::MachineTime saved = pc::g_time;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        pc::g_time = pc::MachineTime{};
        TwoClocks old;
        const auto set_now = [&old](uint64_t c) {
            pc::set_now(c);
            old.set_now(c);
        };
        std::mt19937 rng(seed);
        for (int i = 0; i < 5000; ++i) {
            const uint64_t base = old.clock;
            switch (rng() % 6) {
            case 0:
            case 1: set_now(base + rng() % 300); break;  // forward, by nothing or by a few clocks
            case 2: set_now(base - std::min<uint64_t>(base, rng() % 300)); break;  // backward: time stands
            case 3: {  // a handler starts, at an edge before or at the clock
                const uint64_t t = base - std::min<uint64_t>(base, rng() % 100);
                pc::set_interrupt_time(t);
                old.irq_time = t;
                old.irq_time_set = true;
                break;
            }
            case 4:
                pc::clear_interrupt_time();
                old.irq_time_set = false;
                break;
            default: set_now(base + pc::kClocksPerMs * (1 + rng() % 50)); break;  // a back end waiting for input
            }
            ASSERT_EQ(pc::now(), old.now()) << "seed " << seed << ", step " << i;
        }
    }
    pc::g_time = saved;
}

}  // namespace
