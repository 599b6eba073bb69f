// The kit's border and frame pictures in the editor's own loaders: the
// border fills a form's background, the frame lands round the previewed
// picture in its own colours.
#include <gtest/gtest.h>

#include <cstring>

#include "kit/unpack.h"
#include "pc/vga.h"
#include "screen/buffers.h"
#include "screen/packed.h"
#include "screen/world_fixture.h"

namespace {

using screen_test::vga_pixel;

class KitFrames : public world_test::World {
protected:
    void SetUp() override {
        World::SetUp();
        start(VIDEO_VGA);
        for (const char* f : {"brdr.pic", "brdr.pac", "window.pic", "window.pac"})
            put(f, kit_test::read_all(kit_test::kit_dir() + "/" + f));
        border_picture_loaded = 0;
        window_memory_used = 0;
    }
};

TEST_F(KitFrames, BorderFillsTheFormAndLeavesWindowMemory) {
    static uint8_t form[32000];
    std::memset(form, 0xAA, sizeof form);
    unpack_border_picture(form, sizeof form);
    EXPECT_EQ(window_memory_used, border_picture_size);
    // The runs as stored, pixel for pixel, two to a byte.
    const auto runs = kit_test::body_runs(kit_test::unpack_file("brdr.pic"));
    ASSERT_EQ(runs.size(), 64000u);
    for (size_t k = 0; k < runs.size(); ++k) {
        const int got = k & 1 ? form[k / 2] & 15 : form[k / 2] >> 4;
        ASSERT_EQ(got, runs[k]) << k;
    }
    // The interior where the labels go is one colour.
    const int inside = form[(40 * 320 + 100) / 2] >> 4;
    for (int y = 16; y < 184; ++y)
        for (int x = 16; x < 304; ++x) {
            const size_t k = size_t(y) * 320 + x;
            ASSERT_EQ(k & 1 ? form[k / 2] & 15 : form[k / 2] >> 4, inside) << x << "," << y;
        }
}

TEST_F(KitFrames, FrameLandsAroundThePreviewInItsColours) {
    load_border_picture();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) vga_pixel(x, y) = 0;
    draw_window_frame();
    // The picture's place is left alone, the ring round it is the frame's.
    for (int y = 31; y < 31 + 88; ++y)
        for (int x = 103; x < 103 + 112; ++x) ASSERT_EQ(vga_pixel(x, y), 0) << x << "," << y;
    for (int x = 100; x < 218; ++x) {
        EXPECT_GE(vga_pixel(x, 27), 17);
        EXPECT_LE(vga_pixel(x, 27), 33);
    }
    // window.pac's colours 1-17 are on the DAC as 17-33.
    const kit_test::Pal frame = kit_test::palette("window.pac");
    const uint8_t* dac = pc::vga_dac();
    for (int c = 1; c <= 17; ++c)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(dac[3 * (16 + c) + k], frame.dac(c, k)) << "colour " << 16 + c;
}

}  // namespace
