// The mouse driver through INT 33h: reset, buttons and position, ranges,
// motion counters, and the click rule of the input script.
#include <gtest/gtest.h>

#include "pc/bios.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/pc.h"

namespace {

class Mouse : public ::testing::Test {
protected:
    void SetUp() override {
        pc::pic_init();
        pc::mouse_init(true);
    }
    static pc::REGS call(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
        pc::REGS r{};
        r.x.ax = ax;
        r.x.cx = cx;
        r.x.dx = dx;
        pc::int86(0x33, r);
        return r;
    }
    static uint16_t buttons() { return call(3).x.bx; }
};

TEST_F(Mouse, PresentOnlyWhenInstalled) {
    EXPECT_NE(pc::getvect(0x33), nullptr);
    pc::mouse_init(false);
    EXPECT_EQ(pc::getvect(0x33), nullptr);
    const pc::REGS r = call(0);
    EXPECT_EQ(r.x.ax, 0) << "no driver answers the reset";
}

TEST_F(Mouse, ResetAnswersInstalledWithTwoButtons) {
    pc::mouse_move(-50, 30);
    const pc::REGS r = call(0);
    EXPECT_EQ(r.x.ax, 0xFFFF);
    EXPECT_EQ(r.x.bx, 2);
    const pc::REGS m = call(0x0B);
    EXPECT_EQ(m.x.cx, 0) << "counters cleared";
    EXPECT_EQ(m.x.dx, 0);
}

TEST_F(Mouse, PositionStaysInsideTheRanges) {
    call(0);
    call(7, 0, 319);
    call(8, 0, 199);
    const struct {
        int dx, dy;
        uint16_t x, y;
    } steps[] = {{-1000, 0, 0, 100}, {5, 3, 5, 103}, {10000, 10000, 319, 199}, {-19, -99, 300, 100}};
    for (const auto& s : steps) {
        pc::mouse_move(s.dx, s.dy);
        const pc::REGS r = call(3);
        EXPECT_EQ(r.x.cx, s.x) << s.dx << "," << s.dy;
        EXPECT_EQ(r.x.dx, s.y) << s.dx << "," << s.dy;
    }
    // A new range pulls the position in; a reversed one is taken in order.
    call(7, 200, 100);
    call(8, 150, 150);
    const pc::REGS r = call(3);
    EXPECT_EQ(r.x.cx, 200);
    EXPECT_EQ(r.x.dx, 150);
    pc::mouse_move(-500, 0);
    EXPECT_EQ(call(3).x.cx, 100);
}

TEST_F(Mouse, MotionCountersAreSignedAndClearedByReading) {
    call(0);
    pc::mouse_move(-7, 4);
    pc::mouse_move(-3, -9);
    pc::REGS r = call(0x0B);
    EXPECT_EQ(int16_t(r.x.cx), -10);
    EXPECT_EQ(int16_t(r.x.dx), -5);
    r = call(0x0B);
    EXPECT_EQ(r.x.cx, 0);
    EXPECT_EQ(r.x.dx, 0);
    // Counted even where the position is held at the edge of its range.
    call(7, 0, 10);
    pc::mouse_move(100, 0);
    EXPECT_EQ(int16_t(call(0x0B).x.cx), 100);
    // A sum beyond 16 bits is held at the limit rather than wrapped round.
    for (int i = 0; i < 5; ++i) pc::mouse_move(-10000, 10000);
    r = call(0x0B);
    EXPECT_EQ(int16_t(r.x.cx), -32768);
    EXPECT_EQ(int16_t(r.x.dx), 32767);
}

TEST_F(Mouse, ButtonsAndTheClickRule) {
    pc::mouse_set_button(0, true);
    EXPECT_EQ(buttons(), 1);
    EXPECT_EQ(buttons(), 1) << "a press stays until released";
    pc::mouse_set_button(1, true);
    EXPECT_EQ(buttons(), 3);
    pc::mouse_set_button(0, false);
    pc::mouse_set_button(1, false);
    EXPECT_EQ(buttons(), 0);

    // A click is down now and released right after the first read that saw it.
    pc::mouse_click(1);
    EXPECT_EQ(call(0x0B).x.cx, 0) << "other functions do not count as reads of the buttons";
    EXPECT_EQ(buttons(), 2);
    EXPECT_EQ(buttons(), 0);

    // A press that follows a click before it was read keeps the button down.
    pc::mouse_click(0);
    pc::mouse_set_button(0, true);
    EXPECT_EQ(buttons(), 1);
    EXPECT_EQ(buttons(), 1);
    pc::mouse_set_button(0, false);

    // Out of range buttons change nothing.
    pc::mouse_click(2);
    pc::mouse_set_button(-1, true);
    EXPECT_EQ(buttons(), 0);
}

TEST_F(Mouse, EveryCallIsAPollPoint) {
    pc::set_boot_time(12 * 3600 - int64_t(pc::now() / pc::kPitHz));  // far from midnight
    pc::memory_init();
    pc::timer_init();
    pc::bios_init();
    const uint32_t ticks = pc::bios_ticks();
    pc::set_now(pc::now() + 3 * 65536);
    EXPECT_EQ(pc::bios_ticks(), ticks) << "nothing polled yet";
    call(0x0B);
    EXPECT_EQ(pc::bios_ticks(), ticks + 3) << "the due timer interrupts ran";
}

}  // namespace
