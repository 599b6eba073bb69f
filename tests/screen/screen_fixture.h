// A machine for the screen layer's tests: the devices set up as at boot,
// and a clock that moves a little at every poll point as the headless back
// end's does, so that waits on the timer and the retrace come to an end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pc/machine.h"
#include "pc/pc.h"
#include "screen/pointer.h"
#include "screen/video.h"

namespace screen_test {

// A test that waits for input nobody gives ends after a minute of machine
// time instead of hanging.
class StepClock : public pc::Backend {
public:
    void boot() override {}
    void advance(pc::Poll) override { pc::set_now(pc::now() + 12); }  // about 10 microseconds
    void idle() override {
        pc::set_now(pc::now() + pc::kClocksPerMs);
        if (++idles > 60000) pc::machine_stop(99, "test: waited for input that never came");
    }
    void mode_set(uint8_t) override {}
    void shutdown(int) override {}
    int idles = 0;
};

inline StepClock step_clock;

// The machine freshly booted, video_type chosen, the pointer off the screen.
class Machine : public ::testing::Test {
protected:
    void boot(uint8_t type) {
        pc::power_on(false);
        pc::set_backend(&step_clock);
        step_clock.idles = 0;
        video_type = type;
        if (type == VIDEO_CGA) build_cga_rows();
        if (type == VIDEO_TANDY) build_tandy_rows();
        pointer_show_count = 0;
        pointer_visible = 0;
        pointer_x = pointer_y = 0;
        pointer_buttons = 0;
        pointer_reader = POINTER_READER_NONE;
        joystick_present = 0;
        for (int i = 0; i < 256; ++i) colour_map[i] = uint8_t(i);
    }
    void TearDown() override { pc::set_backend(nullptr); }
};

// Screen memory as the program sees it.
inline uint8_t* vga_screen() { return pc::far_ptr(0xA000, 0); }
inline uint8_t* cga_screen() { return pc::far_ptr(0xB800, 0); }
inline uint8_t& vga_pixel(int x, int y) { return vga_screen()[y * 320 + x]; }

// A pixel of the CGA and Tandy layouts.
inline int cga_pixel(int x, int y) {
    const uint8_t b = cga_screen()[(y & 1) * 0x2000 + (y >> 1) * 80 + x / 4];
    return (b >> (6 - 2 * (x & 3))) & 3;
}
inline int tandy_pixel(int x, int y) {
    const uint8_t b = cga_screen()[(y & 3) * 0x2000 + (y >> 2) * 160 + x / 2];
    return (x & 1) ? (b & 0x0F) : (b >> 4);
}

inline std::vector<uint8_t> snapshot(const uint8_t* p, size_t n) { return std::vector<uint8_t>(p, p + n); }

}  // namespace screen_test
