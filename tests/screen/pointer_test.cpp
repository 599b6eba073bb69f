// The pointer: its show count, the four back ends at the screen's edges,
// and the pointing devices.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pc/ega.h"
#include "pc/gameport.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "screen/blit4.h"
#include "screen/pointer.h"
#include "screen/video.h"
#include "screen_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Adapter {
    const char* name;
    uint8_t type, mode;
    int outline;  // the colour of the arrow's tip
};
const Adapter adapters[] = {
    {"VGA", VIDEO_VGA, 0x13, 14},
    {"EGA", VIDEO_EGA, 0x0D, 4},
    {"Tandy", VIDEO_TANDY, 0x09, 4},
    {"CGA", VIDEO_CGA, 0x04, 1},
};

class Pointer : public screen_test::Machine {
protected:
    void start(const Adapter& a) {
        boot(a.type);
        pc::REGS r{};
        r.x.ax = a.mode;
        pc::int86(0x10, r);
        fill();
    }
    // A screen of known bytes (a different one in every EGA plane).
    void fill() {
        if (video_type == VIDEO_EGA) {
            for (int p = 0; p < 4; ++p)
                for (int i = 0; i < 0x10000; ++i) pc::ega_set_plane_byte(p, uint32_t(i), uint8_t(i * (p + 3) + p));
        } else {
            uint8_t* m = video_type == VIDEO_VGA ? screen_test::vga_screen() : screen_test::cga_screen();
            const int n = video_type == VIDEO_VGA ? 0x10000 : 0x8000;
            for (int i = 0; i < n; ++i) m[i] = uint8_t(i * 7 + (i >> 8));
        }
    }
    Bytes memory() const {
        if (video_type == VIDEO_EGA) {
            Bytes all;
            for (int p = 0; p < 4; ++p)
                for (uint32_t i = 0; i < 0x10000; ++i) all.push_back(pc::ega_plane_byte(p, i));
            return all;
        }
        if (video_type == VIDEO_VGA) return screen_test::snapshot(screen_test::vga_screen(), 0x10000);
        return screen_test::snapshot(screen_test::cga_screen(), 0x8000);
    }
    int pixel(int x, int y) const {
        switch (video_type) {
        case VIDEO_VGA:
            return screen_test::vga_pixel(x, y);
        case VIDEO_CGA:
            return screen_test::cga_pixel(x, y);
        case VIDEO_TANDY:
            return screen_test::tandy_pixel(x, y);
        default: {
            int v = 0;
            for (int p = 0; p < 4; ++p) v |= ((pc::ega_plane_byte(p, y * 40 + x / 8) >> (7 - (x & 7))) & 1) << p;
            return v;
        }
        }
    }
    // The pixels of the screen, row by row, that differ between two images.
    std::vector<std::pair<int, int>> changed(const std::vector<int>& before) const {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (pixel(x, y) != before[size_t(y) * 320 + size_t(x)]) out.push_back({x, y});
        return out;
    }
    std::vector<int> pixels() const {
        std::vector<int> v;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) v.push_back(pixel(x, y));
        return v;
    }
};

TEST_F(Pointer, ShowCountPutsItOnAndTakesItOff) {
    start(adapters[0]);
    const Bytes clean = memory();
    pointer_x = 40;
    pointer_y = 30;
    show_pointer();
    EXPECT_EQ(pixel(40, 30), 14);
    show_pointer();
    hide_pointer();
    EXPECT_EQ(pixel(40, 30), 14) << "two shows and one hide leave it on";
    hide_pointer();
    EXPECT_EQ(memory(), clean);
    // At a count of 0 a redraw draws nothing.
    redraw_pointer();
    EXPECT_EQ(memory(), clean);
    // A redraw while shown moves it.
    show_pointer();
    pointer_x = 100;
    redraw_pointer();
    EXPECT_EQ(pixel(100, 30), 14);
    EXPECT_NE(pixel(40, 30), 14);
    hide_pointer();
    EXPECT_EQ(memory(), clean);
}

// The arrow's own shape on the screen: which pixels it covers, drawn at
// (x, y), clipped by the screen's edges.
TEST_F(Pointer, EveryBackEndDrawsInsideItsBoxAndErasesWhole) {
    const struct {
        int x, y;
        int columns, rows;  // of the arrow that show
    } places[] = {// At 310 and 312 nothing may reach into the next row.
                  {0, 0, 16, 16}, {100, 50, 16, 16}, {310, 20, 10, 16},
                  {312, 60, 8, 16}, {304, 194, 16, 6}, {40, 199, 16, 1}};
    for (const Adapter& a : adapters) {
        for (const auto& p : places) {
            start(a);
            const Bytes clean = memory();
            const std::vector<int> before = pixels();
            pointer_x = int16_t(p.x);
            pointer_y = int16_t(p.y);
            show_pointer();
            const auto diff = changed(before);
            ASSERT_FALSE(diff.empty()) << a.name << " at " << p.x << "," << p.y;
            for (const auto& [x, y] : diff) {
                EXPECT_GE(x, p.x) << a.name;
                EXPECT_LT(x, p.x + p.columns) << a.name << " at " << p.x << "," << p.y;
                EXPECT_GE(y, p.y) << a.name;
                EXPECT_LT(y, p.y + p.rows) << a.name << " at " << p.x << "," << p.y;
            }
            EXPECT_EQ(pixel(p.x, p.y), a.outline) << a.name << " tip at " << p.x << "," << p.y;
            // The bottom row of the arrow shows only when the screen has room.
            if (p.rows == 16) {
                EXPECT_EQ(pixel(p.x + 7, p.y + 15), a.outline) << a.name;
            }
            // The tip's row holds nothing else, up to the screen's edge.
            if (p.columns < 16) {
                EXPECT_EQ(pixel(319, p.y), before[size_t(p.y) * 320 + 319]) << a.name;
            }
            hide_pointer();
            EXPECT_EQ(memory(), clean) << a.name << " erased at " << p.x << "," << p.y;
        }
    }
}

TEST_F(Pointer, VgaRightEdgeShowsTenColumnsAndSavesSixteen) {
    start(adapters[0]);
    const Bytes clean = memory();
    pointer_x = 310;
    pointer_y = 0;
    show_pointer();
    // Row 9 of the arrow reaches column 9: 310 + 9 = 319 is drawn.
    EXPECT_EQ(screen_test::vga_pixel(319, 9), 14);
    // The six columns beyond lie at the start of the next row, untouched.
    for (int c = 0; c < 6; ++c) EXPECT_EQ(screen_test::vga_pixel(c, 10), clean[10 * 320 + c]);
    // Erasing puts back all 16 saved bytes of every row.
    hide_pointer();
    EXPECT_EQ(memory(), clean);
}

TEST_F(Pointer, TandyDrawsFromTheEvenPixel) {
    start(adapters[2]);
    pointer_x = 51;
    pointer_y = 5;
    show_pointer();
    EXPECT_EQ(screen_test::tandy_pixel(50, 5), 4);
    hide_pointer();
}

TEST_F(Pointer, DrawingRoutinesTakeItOffAndPutItBack) {
    start(adapters[0]);
    pointer_x = 20;
    pointer_y = 20;
    pointer_visible = 1;
    show_pointer();
    // A 4-bit rectangle and a picture over the pointer: afterwards the
    // pointer is on top, and taking it off shows what was drawn, not what
    // lay there before.
    uint8_t four[16 * 16 / 2];
    std::memset(four, 0x33, sizeof four);
    show_buffer_rect(8, 16, 16, 16, four, 0x40);
    EXPECT_EQ(pointer_show_count, 1);
    EXPECT_EQ(pointer_visible, 1);
    EXPECT_EQ(screen_test::vga_pixel(20, 20), 14);
    uint8_t pic[8][8];
    std::memset(pic, 0x55, sizeof pic);
    blit_picture_rect(&pic[0][0], 24, 24, 31, 31, 8, 0);
    EXPECT_EQ(pointer_show_count, 1);
    hide_pointer();
    EXPECT_EQ(screen_test::vga_pixel(20, 20), 0x43);
    EXPECT_EQ(screen_test::vga_pixel(24, 24), 0x55);
    EXPECT_EQ(screen_test::vga_pixel(31, 31), 0x55);
}

TEST_F(Pointer, NoDeviceFoundLeavesEverythingAlone) {
    start(adapters[0]);
    EXPECT_EQ(detect_pointing_device(), 0);
    EXPECT_EQ(pointer_reader, POINTER_READER_NONE);
    pointer_x = 123;
    pointer_y = 45;
    read_pointing_device();
    EXPECT_EQ(pointer_x, 123);
    EXPECT_EQ(pointer_y, 45);
    EXPECT_EQ(pointer_buttons, 0);
}

TEST_F(Pointer, MouseIsFoundAndReadWithinTheScreen) {
    start(adapters[0]);
    pc::mouse_init(true);
    EXPECT_EQ(detect_pointing_device(), 1);
    EXPECT_EQ(pointer_reader, POINTER_READER_MOUSE);
    pc::mouse_move(1000, 1000);  // far past the ranges the detection set
    pc::mouse_set_button(1, true);
    read_pointing_device();
    EXPECT_EQ(pointer_x, 319);
    EXPECT_EQ(pointer_y, 199);
    EXPECT_EQ(pointer_buttons, 2);
    pc::mouse_move(-2000, -2000);
    pc::mouse_set_button(1, false);
    pc::mouse_set_button(0, true);
    read_pointing_device();
    EXPECT_EQ(pointer_x, 0);
    EXPECT_EQ(pointer_y, 0);
    EXPECT_EQ(pointer_buttons, 1);
}

TEST_F(Pointer, JoystickButtons) {
    start(adapters[0]);
    pc::gameport_attach(128, 128, 0);
    EXPECT_EQ(detect_pointing_device(), 1);
    EXPECT_EQ(pointer_reader, POINTER_READER_JOYSTICK);
    EXPECT_EQ(joystick_present, 1);
    const struct {
        uint8_t pressed;
        int16_t buttons;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {0, 0}};
    for (const auto& c : cases) {
        pc::gameport_attach(128, 128, c.pressed);
        read_pointing_device();
        EXPECT_EQ(pointer_buttons, c.buttons) << "pressed " << int(c.pressed);
    }
    pc::gameport_detach();
}

TEST_F(Pointer, JoystickDeflectionMovesWithinTheScreen) {
    start(adapters[0]);
    pc::gameport_attach(255, 0, 0);
    ASSERT_EQ(detect_pointing_device(), 1);
    const JOYSTICK_AXES far = read_joystick_axes();
    pc::gameport_attach(0, 0, 0);
    const JOYSTICK_AXES near = read_joystick_axes();
    EXPECT_GT(far.x, near.x);
    // Deflection is measured from 0: the pointer only ever moves right and
    // down, and stops at the screen's edge.
    pc::gameport_attach(255, 255, 0);
    pointer_x = 300;
    pointer_y = 190;
    for (int i = 0; i < 200; ++i) read_pointing_device();
    EXPECT_EQ(pointer_x, 319);
    EXPECT_EQ(pointer_y, 199);
    pc::gameport_detach();
}

TEST_F(Pointer, SilentStickEndsTheAxisWait) {
    start(adapters[0]);
    // No stick: the axis bits never fall, and the wait is bounded.
    const JOYSTICK_AXES axes = read_joystick_axes();
    EXPECT_EQ(axes.x, 0);
    EXPECT_EQ(axes.y, 0);
    EXPECT_TRUE(pc::interrupts_enabled());
}

}  // namespace
