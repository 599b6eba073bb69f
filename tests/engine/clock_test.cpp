// The game clock: steps, day and night, and the idle step by machine time.
#include "engine/clock.h"

#include "pc/machine.h"
#include "pc/pc.h"

#include <gtest/gtest.h>

namespace {

// Moves machine time on to the next moment whose seconds have these low 16
// bits (time only goes forward).
void advance_to_low_seconds(uint16_t low) {
    const uint64_t seconds = pc::now() / pc::kPitHz;
    uint64_t target = (seconds & ~uint64_t(0xFFFF)) | low;
    if (target <= seconds) target += 0x10000;
    pc::set_now(target * pc::kPitHz);
}

void advance_seconds(uint32_t n) { pc::set_now(pc::now() + uint64_t(n) * pc::kPitHz); }

TEST(Clock, StepsWrapAtTheEndOfTheDay) {
    struct Case {
        uint16_t before, after;
        bool day_after;
    };
    for (Case c : {Case{0, 1, true}, Case{7198, 7199, true}, Case{7199, 7200, false}, Case{14398, 14399, false},
                   Case{14399, 0, true}}) {
        set_time_of_day(c.before);
        advance_game_time();
        EXPECT_EQ(time_of_day, c.after) << c.before;
        EXPECT_EQ(is_daytime(), c.day_after) << c.before;
    }
}

TEST(Clock, StepMarksTheClock) {
    advance_to_low_seconds(1234);
    game_clock_mark = 0;
    advance_game_time();
    EXPECT_EQ(game_clock_mark, 1234);
}

// An idle step comes once more than 6 seconds have passed since the mark,
// wherever the 16-bit seconds stand, the wrap included.
TEST(Clock, IdleStepAfterMoreThanSixSeconds) {
    for (uint16_t start : {uint16_t(100), uint16_t(65529), uint16_t(65530), uint16_t(65535), uint16_t(0)}) {
        SCOPED_TRACE(start);
        advance_to_low_seconds(start);
        mark_clock();
        set_time_of_day(500);
        for (int s = 0; s < 6; ++s) {
            advance_seconds(1);
            tick_game_clock();
            EXPECT_EQ(time_of_day, 500) << "after " << s + 1 << " s";
        }
        advance_seconds(1);
        tick_game_clock();
        EXPECT_EQ(time_of_day, 501);
        // The step marked the clock: the next one is again 7 seconds away.
        tick_game_clock();
        EXPECT_EQ(time_of_day, 501);
    }
}

// With polls every few hundred milliseconds, one step per 7 seconds of
// machine time: 10 steps in 70 seconds.
TEST(Clock, OneIdleStepPerSevenSecondsOfPolling) {
    advance_to_low_seconds(65500);  // the run crosses the wrap
    pc::set_now(pc::now() + pc::kPitHz / 3);
    mark_clock();
    set_time_of_day(0);
    const uint64_t start = pc::now();
    int steps = 0;
    uint16_t last = time_of_day;
    while (pc::now() - start < 70 * pc::kPitHz) {
        pc::set_now(pc::now() + pc::kPitHz / 5);
        tick_game_clock();
        if (time_of_day != last) {
            ++steps;
            last = time_of_day;
        }
    }
    EXPECT_EQ(steps, 10);
}

}  // namespace
