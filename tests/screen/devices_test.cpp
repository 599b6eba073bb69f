// The device layer: the motion position and its clamps, the mouse reset at
// start-up, and the critical-error handler that turns a disk error into a
// failed call.
#include <gtest/gtest.h>

#include <string>

#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/pc.h"
#include "screen/devices.h"

namespace {

class Devices : public ::testing::Test {
protected:
    void SetUp() override { start(true); }
    void TearDown() override { restore_interrupt_handlers(); }
    static void start(bool mouse) {
        pc::pic_init();
        pc::mouse_init(mouse);
        mouse_present = 0;
        motion_x = 220;
        motion_y = 0;
        install_interrupt_handlers();
    }
};

TEST_F(Devices, MotionIsClampedToTheScreen) {
    const struct {
        int16_t x, y;
        int dx, dy;
        int16_t want_x, want_y;
    } cases[] = {
        {220, 0, -1000, 0, 1, 0},       // far left
        {220, 0, 1000, 0, 304, 0},      // far right
        {220, 0, 0, 1000, 220, 194},    // far down
        {220, 50, 0, -51, 220, 1},      // up past the top
        {220, 50, -220, -50, 0, 0},     // exactly 0 stays 0
        {10, 10, 5, -3, 15, 7},
        {304, 194, 1, 1, 304, 194},
        {100, 100, 32767, -32768, 304, 1},
    };
    for (const auto& c : cases) {
        motion_x = c.x;
        motion_y = c.y;
        pc::mouse_move(c.dx, c.dy);
        poll_pointer();
        EXPECT_EQ(motion_x, c.want_x) << c.x << "+" << c.dx;
        EXPECT_EQ(motion_y, c.want_y) << c.y << "+" << c.dy;
    }
}

TEST_F(Devices, NoMotionLeavesThePositionAlone) {
    EXPECT_EQ(mouse_present, 1);
    motion_x = 0;
    motion_y = 0;
    poll_pointer();
    EXPECT_EQ(motion_x, 0) << "0 stays 0 when nothing moved";
    EXPECT_EQ(motion_y, 0);
    // Motion that adds up to nothing between two polls moves nothing either.
    pc::mouse_move(5, 5);
    pc::mouse_move(-5, -5);
    poll_pointer();
    EXPECT_EQ(motion_x, 0);
}

TEST_F(Devices, WithoutAMouseThePositionStaysAtStart) {
    restore_interrupt_handlers();
    start(false);
    EXPECT_EQ(mouse_present, 0);
    pc::mouse_move(-100, 100);
    poll_pointer();
    EXPECT_EQ(motion_x, 220);
    EXPECT_EQ(motion_y, 0);
}

void previous_handler(pc::REGS& r) { r.h.al = 0x55; }

TEST_F(Devices, CriticalErrorAnswersFailAndKeepsTheOtherRegisters) {
    pc::REGS r{};
    r.x.ax = 0x1800;
    r.x.bx = 0x1234;
    r.x.cx = 0x5678;
    r.x.dx = 0x9ABC;
    r.x.di = 0x0002;
    pc::int86(0x24, r);
    EXPECT_EQ(r.h.al, 3);
    EXPECT_EQ(r.h.ah, 0x18);
    EXPECT_EQ(r.x.bx, 0x1234);
    EXPECT_EQ(r.x.cx, 0x5678);
    EXPECT_EQ(r.x.dx, 0x9ABC);
    EXPECT_EQ(r.x.di, 0x0002);
}

TEST_F(Devices, RestorePutsBackTheVectorFoundAtStart) {
    restore_interrupt_handlers();
    pc::setvect(0x24, previous_handler);
    install_interrupt_handlers();
    install_interrupt_handlers();  // a second call must not lose the first vector
    EXPECT_EQ(pc::getvect(0x24), critical_error_handler);
    EXPECT_TRUE(pc::interrupts_enabled()) << "the caller's interrupt flag comes back";
    restore_interrupt_handlers();
    EXPECT_EQ(pc::getvect(0x24), previous_handler);
}

TEST_F(Devices, AnEmptyFloppyDriveGivesAFailedOpenAndNoPrompt) {
    pc::dos_init();
    testing::internal::CaptureStdout();
    pc::File* f = pc::fopen("A:\\GAME.DAT", "rb");
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(shown.find("Abort, Retry, Fail?"), std::string::npos) << shown;

    // Without the handler the system's own prompt would show.
    restore_interrupt_handlers();
    pc::setvect(0x24, nullptr);
    testing::internal::CaptureStdout();
    f = pc::fopen("B:\\GAME.DAT", "rb");
    const std::string prompt = testing::internal::GetCapturedStdout();
    EXPECT_EQ(f, nullptr);
    EXPECT_NE(prompt.find("Abort, Retry, Fail?"), std::string::npos);
}

}  // namespace
