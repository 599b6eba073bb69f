// The game port: one-shots fired by a write, axis bits that fall after a time
// that grows with the stick's position, buttons low while pressed.
#include <gtest/gtest.h>

#include "pc/gameport.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace {

// Moves the machine clock by hand and watches port 201h. SetUp restarts the interrupt controller,
// timer and game port and keeps the start time in t0. A test then attaches a stick, writes the
// port to fire the one-shots and reads the bits back at chosen moments, taking the expected times
// from gameport_axis_clocks.
class GamePort : public ::testing::Test {
protected:
    void SetUp() override {
        pc::pic_init();
        pc::setvect(0x08, nullptr);
        pc::timer_init();
        pc::gameport_init();
        t0 = pc::now();
    }
    // Counts from t0, not from the current time, so successive calls do not add up.
    void at(uint64_t dt) { pc::set_now(t0 + dt); }
    uint64_t t0 = 0;
};

TEST_F(GamePort, WithoutAStickTheAxisBitsNeverChange) {
    const uint8_t first = pc::inp(0x201);
    pc::outp(0x201, 0);
    for (uint64_t dt = 0; dt < 5000; dt += 7) {
        at(dt);
        ASSERT_EQ(pc::inp(0x201), first) << dt;
    }
    EXPECT_EQ(first, 0xFF);
}

TEST_F(GamePort, AxisBitsFallAfterTheirOneShots) {
    pc::gameport_attach(0, 255, 0);
    EXPECT_EQ(pc::inp(0x201) & 3, 0) << "timed out before any write";
    pc::outp(0x201, 0);
    // Kept before the next port access, because the one-shots run from the write and at() counts
    // from t0.
    const uint64_t fired = pc::now() - t0;
    EXPECT_EQ(pc::inp(0x201) & 3, 3);
    at(fired + pc::gameport_axis_clocks(0) - 1);
    EXPECT_EQ(pc::inp(0x201) & 3, 3);
    at(fired + pc::gameport_axis_clocks(0));
    EXPECT_EQ(pc::inp(0x201) & 3, 2) << "x at the left end falls first";
    at(fired + pc::gameport_axis_clocks(255));
    EXPECT_EQ(pc::inp(0x201) & 3, 0);
    EXPECT_EQ(pc::inp(0x201) & 0x0C, 0x0C) << "stick B is absent";
}

TEST_F(GamePort, OneShotTimeGrowsEvenlyWithThePosition) {
    // About 24 us at one end and 1.1 ms more across the travel.
    EXPECT_GT(pc::gameport_axis_clocks(0), 20u);
    EXPECT_LT(pc::gameport_axis_clocks(0), 40u);
    EXPECT_GT(pc::gameport_axis_clocks(255), 1250u);
    EXPECT_LT(pc::gameport_axis_clocks(255), 1450u);
    // 128 positions lie below the middle and 127 above, hence the scaling: a lower half of 659
    // clocks calls for about 654 in the upper.
    const int64_t step = int64_t(pc::gameport_axis_clocks(128)) - pc::gameport_axis_clocks(0);
    EXPECT_NEAR(int64_t(pc::gameport_axis_clocks(255)) - pc::gameport_axis_clocks(128), step * 127 / 128, 2);
}

TEST_F(GamePort, TimedWithTheTimerAsAProgramTimesIt) {
    // Write the port, latch channel 0 as the start, poll until each axis bit
    // falls and latch again; the standard timer counts down by two a clock.
    const auto timer = [] {
        // The latch freezes the count, so both bytes belong to one moment; the low byte comes
        // first, in a statement of its own to fix the order.
        pc::outp(0x43, 0x00);
        const uint8_t lo = pc::inp(0x40);
        return uint16_t(lo | pc::inp(0x40) << 8);
    };
    const struct {
        uint8_t x, y;
    } sticks[] = {{0, 0}, {128, 64}, {255, 10}, {40, 200}};
    for (const auto& s : sticks) {
        pc::gameport_attach(s.x, s.y, 0);
        pc::outp(0x201, 0);
        const uint16_t start = timer();
        uint16_t fell[2] = {0, 0};
        bool down[2] = {false, false};
        for (int i = 0; i < 65536 && !(down[0] && down[1]); ++i) {
            // Three clocks are six timer counts, which is the tolerance allowed below.
            pc::set_now(pc::now() + 3);
            const uint8_t v = pc::inp(0x201);
            for (int a = 0; a < 2; ++a) {
                if (!down[a] && !(v & (1 << a))) {
                    down[a] = true;
                    fell[a] = timer();
                }
            }
        }
        ASSERT_TRUE(down[0] && down[1]);
        // The 16-bit cast survives a wrap of the counter: from 100 down to 65000 gives 636 counts,
        // or 318 clocks.
        EXPECT_NEAR(uint16_t(start - fell[0]), 2 * int(pc::gameport_axis_clocks(s.x)), 6) << int(s.x);
        EXPECT_NEAR(uint16_t(start - fell[1]), 2 * int(pc::gameport_axis_clocks(s.y)), 6) << int(s.y);
        pc::set_now(pc::now() + 2000);
    }
}

TEST_F(GamePort, ButtonsReadLowWhilePressed) {
    const struct {
        uint8_t pressed;
        uint8_t bits;  // port bits 4-7
    } cases[] = {{0, 0xF0}, {1, 0xE0}, {2, 0xD0}, {3, 0xC0}};
    for (const auto& c : cases) {
        pc::gameport_attach(128, 128, c.pressed);
        EXPECT_EQ(pc::inp(0x201) & 0xF0, c.bits) << int(c.pressed);
    }
    // The last case left both buttons pressed, so FFh shows that detaching lets them go too.
    pc::gameport_detach();
    EXPECT_EQ(pc::inp(0x201), 0xFF);
}

}  // namespace
