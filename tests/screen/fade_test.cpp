// The VGA fades: their steps, their pace, and a key that cuts them short.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/vga.h"
#include "screen/video.h"
#include "screen_fixture.h"

namespace {

// Every time the program starts loading the DAC from colour 0 is a step.
struct Step {
    // Taken from pc::now(), so the gap between two steps is a count of machine clocks and can be
    // held against pc::kClocksPerMs.
    uint64_t when;
};
std::vector<Step> steps;
// Counted from 1, since it is compared with the size of steps after the new step is added; -1
// matches no size and presses nothing.
int press_key_at_step = -1;

// Takes the place of the plain handler on port 0x3C8, the DAC write index. The write is still
// passed on, because dac_black() and the palette checks read the DAC that results from it.
void watch_dac_index(uint16_t port, uint8_t value) {
    if (value == 0) {
        steps.push_back({pc::now()});
        if (int(steps.size()) == press_key_at_step) pc::keyboard_push({30, 'a'});
    }
    pc::vga_dac_port_write(port, value);
}

class Fades : public screen_test::Machine {
protected:
    void SetUp() override {
        boot(VIDEO_VGA);
        pc::REGS r{};
        r.x.ax = 0x13;
        pc::int86(0x10, r);
        steps.clear();
        press_key_at_step = -1;
        pc::register_ports(0x3C8, 0x3C8, nullptr, watch_dac_index);
        slow_fade = 1;
        // The values run from 1 to 63 (i = 62 gives 63, i = 63 gives 1 again). None is 0, so
        // dac_black() can't hold for this palette until the fade has darkened it.
        for (int i = 0; i < 768; ++i) colours[i] = uint8_t(1 + i % 63);
    }
    void TearDown() override {
        pc::register_ports(0x3C8, 0x3C8, nullptr, pc::vga_dac_port_write);
        Machine::TearDown();
    }
    bool dac_black() const {
        for (int i = 0; i < 768; ++i)
            if (pc::vga_dac()[i] != 0) return false;
        return true;
    }
    uint8_t colours[768];
};

TEST_F(Fades, FirstIsSlowAndLaterOnesQuick) {
    fade_out_palette(colours);
    EXPECT_EQ(steps.size(), 43u);
    EXPECT_EQ(slow_fade, 0);
    EXPECT_TRUE(dac_black());
    steps.clear();
    fade_out_palette(colours);
    EXPECT_EQ(steps.size(), 15u);
    EXPECT_TRUE(dac_black());
}

TEST_F(Fades, StepsAreAtLeastSevenMillisecondsApart) {
    fade_out_palette(colours);
    ASSERT_GT(steps.size(), 1u);
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_GE(steps[i].when - steps[i - 1].when, 7 * pc::kClocksPerMs) << "step " << i;
}

TEST_F(Fades, BlackPaletteTakesOneStep) {
    std::memset(colours, 0, sizeof colours);
    slow_fade = 0;
    fade_out_palette(colours);
    EXPECT_EQ(steps.size(), 1u);
}

TEST_F(Fades, KeyMakesTheNextStepBlackAndIsDropped) {
    const struct {
        int press_at;
        size_t steps;
    } cases[] = {{1, 2}, {3, 4}, {20, 21}};
    for (const auto& c : cases) {
        steps.clear();
        // A slow fade clears slow_fade, so it is set again for each case. Left at 0, the fade
        // would be over in 15 steps and the key at step 20 would never be pressed.
        slow_fade = 1;
        press_key_at_step = c.press_at;
        fade_out_palette(colours);
        EXPECT_EQ(steps.size(), c.steps) << "key at step " << c.press_at;
        EXPECT_TRUE(dac_black());
        EXPECT_TRUE(pc::keyboard_empty());
    }
}

TEST_F(Fades, OtherAdaptersDoNotFade) {
    for (uint8_t type : {VIDEO_CGA, VIDEO_EGA, VIDEO_TANDY}) {
        video_type = type;
        slow_fade = 1;
        fade_out_palette(colours);
        fade_out_picture_colours();
        EXPECT_TRUE(steps.empty()) << int(type);
        EXPECT_EQ(slow_fade, 1) << int(type);
    }
}

TEST_F(Fades, PictureColoursFadeAloneAtTheQuickPace) {
    std::memcpy(current_palette.vga_dac, colours, 768);
    fade_out_picture_colours();
    EXPECT_EQ(steps.size(), 15u);
    EXPECT_EQ(slow_fade, 1);  // the picture fade leaves the first fade slow
    for (int i = 0; i < 768; ++i) {
        // Three bytes to a colour: 384 to 575 are colours 128 to 191. SetUp does not load colours
        // into the DAC, so the other entries match only because the fade sends them too, undimmed.
        if (i >= 384 && i < 576)
            ASSERT_EQ(pc::vga_dac()[i], 0) << i;
        else
            ASSERT_EQ(pc::vga_dac()[i], colours[i]) << i;
    }
    // The set itself is not changed.
    EXPECT_EQ(std::memcmp(current_palette.vga_dac, colours, 768), 0);
}

TEST_F(Fades, LoadDacFromBufferSendsTheFadeBuffer) {
    // The remainder keeps each value within the six bits of a DAC entry, and the step of 5 makes
    // neighbouring bytes differ, so a shifted load would show.
    for (int i = 0; i < 768; ++i) fade_buffer[i] = uint8_t((i * 5) % 64);
    load_dac_from_buffer();
    EXPECT_EQ(std::memcmp(pc::vga_dac(), fade_buffer, 768), 0);
    EXPECT_EQ(steps.size(), 1u);
}

}  // namespace
