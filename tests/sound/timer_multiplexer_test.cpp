// The timer multiplexer on the machine's timer: channel 0 at the shortest
// period asked for, callbacks served by their accounts, the BIOS clock kept
// at 18.2 a second, one acknowledgement an interrupt, the vector and the
// standard rate given back, and the private stack's guard.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "multiplexer_fixture.h"
#include "pc/native.h"
#include "run_headless.h"

namespace {

using namespace multiplexer_test;

int calls = 0;
void counting_callback() { calls++; }

// The interrupt count at each call of the BIOS clock.
std::vector<int> bios_at;
// Notes the interrupt count, then hands on to counting_bios so the call is still counted.
void noting_bios(pc::REGS& r) {
    bios_at.push_back(interrupts);
    counting_bios(r);
}

// The base SetUp runs first. noting_bios goes into vector 8 before a test registers a slot, so it
// is the handler the multiplexer finds there, chains to and must give back on the last release.
class Slots : public Multiplexer {
protected:
    void SetUp() override {
        Multiplexer::SetUp();
        calls = 0;
        bios_at.clear();
        pc::setvect(0x08, noting_bios);
    }
};

// 120 Hz is 8,333 microseconds, and 1,193,182 counts a second times 0.008333 gives 9,942. The BIOS
// clock is due every 65,536 counts, and 65,536 / 9,942 is about 6.59, so the gaps between its
// calls must be 6 or 7 interrupts.
TEST_F(Slots, A120HzSlotRunsChannel0At9942AndTheBiosOnEverySixthOrSeventhInterrupt) {
    const int16_t slot = register_timer(counting_callback);
    ASSERT_EQ(slot, 0);
    set_timer_frequency(slot, 120);
    start_timer(slot);
    ASSERT_FALSE(channel0_counts.empty());
    EXPECT_EQ(channel0_counts.back(), 9942) << "8,333 microseconds";
    count_interrupts();
    run_for(10);
    EXPECT_NEAR(calls, 1200, 1);
    EXPECT_NEAR(bios_calls, 10 * 18.2065, 1.5) << "18.2 a second on average";
    ASSERT_GT(bios_at.size(), 2u);
    for (size_t i = 1; i < bios_at.size(); ++i) {
        const int gap = bios_at[i] - bios_at[i - 1];
        EXPECT_TRUE(gap == 6 || gap == 7) << "gap " << gap << " at call " << i;
    }
    EXPECT_EQ(acknowledgements, interrupts) << "one acknowledgement an interrupt";
}

// 100,000 microseconds would need about 119,318 counts, more than the 65,536 that channel 0 can
// hold, so the slot is called only on those interrupts where its account has filled up.
TEST_F(Slots, ASlotOf100000MicrosecondsLeavesTheStandardRateAndIsCalledByItsAccount) {
    const int16_t slot = register_timer(counting_callback);
    set_timer_period(slot, 100000);
    start_timer(slot);
    EXPECT_EQ(channel0_counts.back(), 0) << "65,536: the standard count";
    count_interrupts();
    // 18 x 54,925 = 988,650 microseconds holds 9 whole periods of 100,000; 180 x 54,925 =
    // 9,886,500 holds 98.
    const struct {
        int interrupts, calls;
    } marks[] = {{18, 9}, {180, 98}};  // an account of 54,925 microseconds an interrupt
    for (const auto& m : marks) {
        while (interrupts < m.interrupts) run_for(0.001);
        EXPECT_EQ(calls, m.calls) << m.interrupts << " interrupts";
    }
    EXPECT_EQ(bios_calls, interrupts);
    EXPECT_EQ(acknowledgements, interrupts);
}

TEST_F(Slots, ReleasingTheLastSlotPutsTheVectorAndTheStandardRateBack) {
    const int16_t a = register_timer(counting_callback), b = register_timer(counting_callback);
    EXPECT_EQ(pc::getvect(0x08), timer_multiplexer_isr);
    set_timer_frequency(a, 120);
    start_timer(a);
    release_timer(a);
    EXPECT_EQ(pc::getvect(0x08), timer_multiplexer_isr) << "one slot is still held";
    // Forgets the earlier counts, so that the one left must come from the last release.
    channel0_counts.clear();
    release_timer(b);
    EXPECT_EQ(pc::getvect(0x08), noting_bios);
    ASSERT_EQ(channel0_counts.size(), 1u);
    EXPECT_EQ(channel0_counts[0], 0);
    run_for(1);
    EXPECT_NEAR(bios_calls, 18, 1) << "the BIOS clock alone, at its own rate";
    EXPECT_EQ(calls, 0);
}

TEST_F(Slots, AStoppedSlotStillCountsForTheShortestPeriod) {
    const int16_t fast = register_timer(counting_callback);
    set_timer_frequency(fast, 120);  // registered, never started
    // Static, because a lambda without captures is needed for a plain function pointer; it is set
    // to 0 separately for a repeated run.
    static int slow_calls;
    slow_calls = 0;
    const int16_t slow = register_timer([] { slow_calls++; });
    set_timer_frequency(slow, 50);
    start_timer(slow);
    EXPECT_EQ(channel0_counts.back(), 9942);
    run_for(2);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(slow_calls, 100, 1);
}

TEST_F(Slots, SixteenSlotsAreHandedOutAndNoMore) {
    for (int16_t i = 0; i < 16; ++i) EXPECT_EQ(register_timer(counting_callback), i);
    EXPECT_EQ(register_timer(counting_callback), -1);
    release_timer(5);
    EXPECT_EQ(register_timer(counting_callback), 5) << "the first free slot";
}

// A callback that lets a second timer interrupt in: the second is only
// acknowledged, and calls nothing.
int nested_entries = 0;
// Calls the handler directly from inside a callback. Only the first entry does so, which keeps a
// failing multiplexer from recursing without end.
void letting_a_tick_in() {
    nested_entries++;
    if (nested_entries == 1) {
        const int before = acknowledgements;
        pc::REGS r = {};
        timer_multiplexer_isr(r);
        EXPECT_EQ(acknowledgements, before + 1);
    }
}

TEST_F(Slots, ATickThatComesWhileTheCallbacksRunIsDroppedWithItsAcknowledgement) {
    nested_entries = 0;
    const int16_t slot = register_timer(letting_a_tick_in);
    set_timer_frequency(slot, 100);
    start_timer(slot);
    // At 100 Hz the ticks come 10 ms apart, so 15 ms holds just one.
    run_for(0.015);
    EXPECT_EQ(nested_entries, 1) << "not entered again from the dropped tick";
    EXPECT_EQ(timer_busy, 0);
}

// A callback that changes its own period on every call: the walk starts
// again, but no slot is called twice in one interrupt, so it ends.
int16_t restless_slot = -1;
// Odd calls set 1,000 microseconds and even calls 2,000, so the period differs after every call.
void restless() {
    calls++;
    set_timer_period(restless_slot, calls % 2 ? 1000 : 2000);
}

TEST_F(Slots, APeriodChangedInACallbackRestartsTheWalkButCallsNoSlotTwice) {
    restless_slot = register_timer(restless);
    set_timer_period(restless_slot, 2000);
    start_timer(restless_slot);
    count_interrupts();
    run_for(0.1);
    EXPECT_GT(calls, 0);
    // With one slot registered, more calls than interrupts would mean it was served twice in one
    // of them.
    EXPECT_LE(calls, interrupts);
}

// ---- the private stack -------------------------------------------------------------

void deep_callback() { pc::StackFrame frame(600); }
void callback_of_512() { pc::StackFrame frame(512); }

TEST_F(Slots, ACallbackMayTakeTheWholePrivateStack) {
    const int16_t slot = register_timer(callback_of_512);
    set_timer_frequency(slot, 120);
    start_timer(slot);
    run_for(0.1);
    // The guard text at the low end of the stack area must survive a frame of exactly 512 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(timer_stack_area), 4), "Test");
}

// EXPECT_EXIT runs the block in a child process and matches only its stderr, so stdout goes to a
// file that the parent reads afterwards. Exit code 9 means the redirection failed and 8 that the
// overrun went unnoticed; both differ from the expected 1.
TEST_F(Slots, AnOverrunOfTheGuardIsReportedAndEndsTheProgramThroughTheShutDown) {
    const std::filesystem::path out = make_run_folder() / "stdout.txt";
    EXPECT_EXIT(
        {
            if (!std::freopen(out.c_str(), "w", stdout)) std::_Exit(9);
            const int16_t slot = register_timer(deep_callback);
            set_timer_frequency(slot, 120);
            start_timer(slot);
            run_for(0.1);
            std::_Exit(8);  // not reached
        },
        ::testing::ExitedWithCode(1), "");
    std::ifstream in(out);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(said, "Timer interrupt stack overflow.\n");
}

}  // namespace
