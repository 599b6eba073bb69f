// video_changed: a frame is due when what the screen shows may differ.
#include "pc/ega.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/video.h"

#include <gtest/gtest.h>

namespace {

using namespace pc;

class Changed : public ::testing::Test {
protected:
    void SetUp() override { video_init(); }
};

TEST_F(Changed, ScreenMemoryOfTheModeShowing) {
    struct Case {
        uint8_t mode;
        uint16_t seg, off;  // a byte on the screen
    };
    const Case cases[] = {{0x13, 0xA000, 63999}, {0x04, 0xB800, 0x2000 + 7999},
                          {0x09, 0xB800, 0x6000 + 7999}, {0x0D, 0xA000, 7999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        video_set_mode(c.mode);
        EXPECT_TRUE(video_changed());  // a new mode
        EXPECT_FALSE(video_changed());
        pokeb(c.seg, c.off, 0x11);
        EXPECT_TRUE(video_changed());
        EXPECT_FALSE(video_changed());
        pokeb(c.seg, c.off, 0x11);  // the same byte again
        EXPECT_FALSE(video_changed());
    }
}

TEST_F(Changed, EveryEgaPlaneCounts) {
    video_set_mode(0x0D);
    (void)video_changed();
    for (int p = 0; p < 4; ++p) {
        ega_set_plane_byte(p, 4000, ega_plane_byte(p, 4000) ^ 0x10);
        EXPECT_TRUE(video_changed()) << p;
    }
    ega_set_plane_byte(3, 9000, 1);  // past the 200 rows of the screen
    EXPECT_FALSE(video_changed());
}

TEST_F(Changed, MemoryNotOnTheScreen) {
    video_set_mode(0x13);
    (void)video_changed();
    pokeb(0xA000, 64000, 1);  // below the last row
    pokeb(0xB800, 0, 1);      // another mode's memory
    EXPECT_FALSE(video_changed());
    video_set_mode(0x02);
    (void)video_changed();
    pokeb(0xB800, 0, 'A');  // text is never shown
    EXPECT_FALSE(video_changed());
}

TEST_F(Changed, ColourState) {
    video_set_mode(0x13);
    (void)video_changed();
    outp(0x3C8, 9);
    outp(0x3C9, 40);
    EXPECT_TRUE(video_changed());
    REGS r{};
    r.x.ax = 0x1000;
    r.x.bx = 0x3F01;
    int86(0x10, r);
    EXPECT_TRUE(video_changed());
    r.x.ax = 0x0B00;  // the CGA background
    r.x.bx = 0x0002;
    int86(0x10, r);
    EXPECT_TRUE(video_changed());
    EXPECT_FALSE(video_changed());
}

}  // namespace
