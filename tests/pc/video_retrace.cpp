// Input status 3DAh over machine time: 70 frames a second, each with a
// vertical blank at its end during which the retrace bit is set.
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/vga.h"
#include "pc/video.h"

#include <gtest/gtest.h>

namespace {

using namespace pc;

constexpr uint8_t kRetrace = 0x08;
constexpr uint8_t kBlank = 0x01;

// The first machine time of frame k: k / 70 of a second, rounded up to a
// whole PIT clock.
uint64_t frame_start(uint64_t k) { return (k * kPitHz + 69) / 70; }

TEST(Retrace, WithinOneFrame) {
    // A frame is 17045.46 clocks; its blank starts 400/449 of the way in,
    // at 15185.26 clocks.
    struct Case {
        uint64_t t;
        uint8_t want;
    };
    const Case cases[] = {
        {0, 0},                           // first line, first dot: picture
        {30, 0},                          // line 0, still in the picture
        {31, kBlank},                     // line 0's horizontal blank (last fifth)
        {38, 0},                          // line 1
        {15185, kBlank},                  // end of line 399
        {15186, kRetrace | kBlank},       // line 400: the vertical blank
        {16000, kRetrace | kBlank},
        {17045, kRetrace | kBlank},       // last clock of the frame
        {17046, 0},                       // frame 1, line 0
        {frame_start(69) + 15186, kRetrace | kBlank},  // frame 69 keeps the same timing
        {frame_start(70), 0},             // one second: a new frame starts exactly
        {frame_start(70) - 1, kRetrace | kBlank},
    };
    for (const Case& c : cases) EXPECT_EQ(vga_input_status(c.t), c.want) << c.t;
}

TEST(Retrace, SeventyRetracesEveryMachineSecond) {
    // Sampled every 10 microseconds, as a program polling the port sees it.
    const uint64_t step = 12;
    const uint64_t base = frame_start(7000);  // 100 s in: the clock has no drift
    int starts = 0;
    uint64_t longest = 0, shortest = ~uint64_t(0), run = 0;
    bool was = false;
    for (uint64_t t = base; t < base + kPitHz; t += step) {
        const bool on = vga_input_status(t) & kRetrace;
        if (on && !was) ++starts;
        if (on) run += step;
        if (!on && was) {
            longest = std::max(longest, run);
            shortest = std::min(shortest, run);
            run = 0;
        }
        was = on;
    }
    EXPECT_EQ(starts, 70);
    // 49 of 449 lines: about 1.86 thousand clocks (1.6 ms).
    EXPECT_GE(shortest, 1848u);
    EXPECT_LE(longest, 1872u);
}

TEST(Retrace, PortFollowsMachineTime) {
    video_init();
    // Go to the start of the next frame after whatever time earlier tests left.
    const uint64_t k = now() * 70 / kPitHz + 1;
    set_now(frame_start(k));
    EXPECT_EQ(inp(0x3DA) & kRetrace, 0);
    set_now(frame_start(k) + 15186);
    EXPECT_EQ(inp(0x3DA) & kRetrace, kRetrace);
    // A program waiting for the retrace to end and the next one to begin.
    int reads = 0;
    while (inp(0x3DA) & kRetrace) {
        set_now(now() + 100);
        ++reads;
    }
    EXPECT_GE(now(), frame_start(k + 1));
    EXPECT_LT(now(), frame_start(k + 1) + 100);
    while (!(inp(0x3DA) & kRetrace)) set_now(now() + 100);
    EXPECT_GE(now(), frame_start(k + 1) + 15186);
    EXPECT_LT(now(), frame_start(k + 1) + 15186 + 100);
    EXPECT_GT(reads, 0);
}

}  // namespace
