// The interval timer through its ports: latched and unlatched reads, access
// modes, and channel 2 with port 61h driving the speaker line.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/pit.h"

namespace {

class Pit : public ::testing::Test {
protected:
    void SetUp() override {
        pc::memory_init();
        pc::pic_init();
        pc::setvect(0x08, nullptr);  // no tick handler: only the timer itself is looked at
        pc::timer_init();
        t0 = pc::now();
    }
    void at(uint64_t dt) { pc::set_now(t0 + dt); }
    static void program(uint8_t control, uint16_t count, uint16_t port = 0x40) {
        pc::outp(0x43, control);
        pc::outp(port, uint8_t(count));
        pc::outp(port, uint8_t(count >> 8));
    }
    static uint16_t read16(uint16_t port = 0x40) {
        const uint8_t lo = pc::inp(port);
        return uint16_t(lo | pc::inp(port) << 8);
    }
    static uint16_t latched(uint8_t channel = 0) {
        pc::outp(0x43, uint8_t(channel << 6));  // counter latch command
        return read16(uint16_t(0x40 + channel));
    }
    uint64_t t0 = 0;
};

TEST_F(Pit, CountsFollowMachineTimeInEachMode) {
    const struct {
        uint8_t control;
        uint16_t count;
        uint64_t dt;
        uint16_t want;
    } cases[] = {
        {0x34, 1000, 0, 1000},  {0x34, 1000, 300, 700},   {0x34, 1000, 999, 1},   {0x34, 1000, 1000, 1000},
        {0x34, 1000, 2300, 700},
        // the square wave counts down by two through each half
        {0x36, 1000, 100, 800}, {0x36, 1000, 499, 2},     {0x36, 1000, 600, 800}, {0x36, 1000, 1000, 1000},
        // 0 divides by 65536 and reads as 0 at the reload
        {0x34, 0, 0, 0},        {0x34, 0, 1, 65535},      {0x36, 0, 1, 65534},
        // interrupt on terminal count runs on past 0 and wraps
        {0x30, 100, 40, 60},    {0x30, 100, 101, 65535},
    };
    for (const auto& c : cases) {
        SetUp();
        program(c.control, c.count);
        at(c.dt);
        EXPECT_EQ(latched(), c.want) << "control " << int(c.control) << " count " << c.count << " +" << c.dt;
    }
}

TEST_F(Pit, LatchHoldsTheCountUntilBothBytesAreRead) {
    program(0x34, 1000);
    at(300);
    pc::outp(0x43, 0x00);
    at(500);
    pc::outp(0x43, 0x00);  // a second latch before the read is ignored
    const uint8_t lo = pc::inp(0x40);
    at(650);
    const uint8_t hi = pc::inp(0x40);
    EXPECT_EQ(lo | hi << 8, 700);
    // Once read, the next reads follow the counter again.
    EXPECT_EQ(read16(), 350);
}

TEST_F(Pit, UnlatchedReadsTakeEachByteAtItsOwnMoment) {
    program(0x34, 0);
    at(0x1FF);  // counter FE01h
    const uint8_t lo = pc::inp(0x40);
    at(0x201);  // counter FDFFh
    const uint8_t hi = pc::inp(0x40);
    EXPECT_EQ(lo, 0x01);
    EXPECT_EQ(hi, 0xFD);
}

TEST_F(Pit, LowOnlyAndHighOnlyAccess) {
    pc::outp(0x43, 0x16);  // channel 0, low byte only, square wave
    pc::outp(0x40, 64);
    EXPECT_EQ(pc::pit_irq_period(), 64u);
    at(10);
    EXPECT_EQ(pc::inp(0x40), 64 - 20);
    EXPECT_EQ(pc::inp(0x40), 64 - 20) << "no flip-flop with one byte";
    pc::outp(0x43, 0x24);  // high byte only, rate generator
    pc::outp(0x40, 0x12);
    EXPECT_EQ(pc::pit_irq_period(), 0x1200u);
    at(10 + 0x100);
    EXPECT_EQ(pc::inp(0x40), 0x11);
}

TEST_F(Pit, NextInterruptFollowsTheProgrammedRate) {
    EXPECT_EQ(pc::pit_next_irq(t0), t0 + 65536) << "as the BIOS left it";
    program(0x34, 1193);
    const uint64_t w = pc::now();
    EXPECT_EQ(pc::pit_next_irq(w), w + 1193);
    EXPECT_EQ(pc::pit_next_irq(w + 1193), w + 2 * 1193);
    EXPECT_EQ(pc::pit_next_irq(w + 5000), w + 5 * 1193);
    program(0x30, 500);  // one edge only at terminal count
    const uint64_t v = pc::now();
    EXPECT_EQ(pc::pit_next_irq(v), v + 500);
    EXPECT_EQ(pc::pit_next_irq(v + 500), pc::PitCounter::kNever);
}

// The speaker line as (moment from t0, level) pairs.
std::vector<std::pair<int64_t, bool>> line(uint64_t t0, uint64_t from, uint64_t until) {
    std::vector<std::pair<int64_t, bool>> out;
    for (const pc::SpeakerEdge& e : pc::speaker_edges(t0 + from, t0 + until))
        out.push_back({int64_t(e.at - t0), e.high});
    return out;
}

using Line = std::vector<std::pair<int64_t, bool>>;

TEST_F(Pit, SquareWaveOnTheSpeakerWhileGateAndDataAreOn) {
    program(0xB6, 100, 0x42);  // channel 2 square wave, 100 clocks
    at(1000);
    pc::outp(0x61, pc::inp(0x61) | 3);
    at(1300);
    pc::outp(0x61, pc::inp(0x61) & ~3);
    const Line want = {{0, false},    {1000, true}, {1050, false}, {1100, true},
                       {1150, false}, {1200, true}, {1250, false}};
    EXPECT_EQ(line(t0, 0, 1400), want);
    // Asked from the middle: the level there first.
    const Line mid = {{1120, true}, {1150, false}, {1200, true}};
    EXPECT_EQ(line(t0, 1120, 1200), mid);
}

TEST_F(Pit, OneShotPulsesOnEachGateEdge) {
    pc::outp(0x43, 0x92);  // channel 2, low byte only, hardware one-shot
    pc::outp(0x42, 40);
    at(1000);
    pc::outp(0x61, 3);  // gate edge: the output drops for 40 clocks
    at(1020);
    EXPECT_EQ(pc::inp(0x61) & 0x20, 0) << "timer 2 output, low during the pulse";
    pc::outp(0x61, 2);  // gate low again: no effect on a running one-shot
    at(1050);
    EXPECT_EQ(pc::inp(0x61) & 0x20, 0x20);
    at(1100);
    pc::outp(0x42, 10);  // the next pulse's width
    pc::outp(0x61, 3);
    at(1200);
    const Line want = {{0, false}, {1040, true}, {1100, false}, {1110, true}};
    EXPECT_EQ(line(t0, 0, 1200), want);
    EXPECT_EQ(pc::inp(0x61) & 3, 3) << "gate and data read back as written";
    EXPECT_EQ(pc::ppi_port61(), 3);
}

TEST_F(Pit, APulseWidthPlayersStretchesRunFromTriggerToTrigger) {
    // Each pulse as a pulse-width player sends it: the count for the next
    // trigger, the gate's rising edge with the speaker on, the gate low.
    pc::outp(0x43, 0x92);
    const auto pulse = [&](uint64_t dt, uint8_t width) {
        at(dt);
        pc::outp(0x42, width);
        pc::outp(0x61, 3);
        at(dt + 5);
        pc::outp(0x61, 2);
    };
    pulse(1000, 30);
    pulse(1064, 50);
    pulse(1128, 20);
    pulse(1300, 9);  // the stretch from 1128 closes here
    at(1400);
    std::vector<std::tuple<int64_t, bool, bool>> got;
    for (const pc::SpeakerPoint& p : pc::speaker_line(t0 + 900, t0 + 1310))
        got.push_back({int64_t(p.at - t0), p.high, p.write});
    // Only the triggers are marked: the counts and the gate falling joined
    // the stretch in force, and each pulse ends where its count says.
    const std::vector<std::tuple<int64_t, bool, bool>> want = {
        {900, false, false}, {1000, false, true}, {1030, true, false}, {1064, false, true},
        {1114, true, false}, {1128, false, true}, {1148, true, false}, {1300, false, true}, {1309, true, false}};
    EXPECT_EQ(got, want);
}

TEST_F(Pit, RunningCountBitSixTogglesEvery32ClocksAtTheStandardRate) {
    // A sample player paces itself on bit 6 of channel 0's low byte, read
    // without latching, low byte then high byte.
    int toggles = 0;
    bool last = false;
    for (uint64_t dt = 0; dt < 256; ++dt) {
        at(dt);
        const bool bit = pc::inp(0x40) & 0x40;
        pc::inp(0x40);
        if (dt && bit != last) ++toggles;
        last = bit;
    }
    EXPECT_EQ(toggles, 8);
}

TEST_F(Pit, ForgettingHistoryKeepsTheStateInForce) {
    program(0xB6, 100, 0x42);
    pc::outp(0x61, 3);
    at(100);
    pc::outp(0x61, 3);  // a write that changes nothing
    at(6000);
    pc::speaker_forget(t0 + 5500);
    EXPECT_EQ(line(t0, 5600, 5700), (Line{{5600, true}, {5650, false}, {5700, true}}));
}

}  // namespace
