// Dusk and dawn outdoors on VGA; nothing on the other adapters or in
// dungeons.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/clock.h"
#include "engine/records.h"
#include "pc/vga.h"
#include "screen/buffers.h"
#include "screen/daylight.h"
#include "screen/render_view.h"
#include "screen/video.h"
#include "world_fixture.h"

namespace {

class Daylight : public world_test::World {
protected:
    void begin(uint8_t type, int16_t map_type) {
        start(type);
        main_screen_shown = 1;
        view_map_type = map_type;
        std::memset(&current_palette, 0x3F, sizeof current_palette);
        palette_time_mark = 0xFFFF;
    }
    // The palette that update_daylight_palette leaves at a clock value.
    std::vector<uint8_t> at(uint16_t t) {
        time_of_day = t;
        update_daylight_palette(0);
        return std::vector<uint8_t>(current_palette.vga_dac, current_palette.vga_dac + 768);
    }
};

// Blended percentages as DAC values: percent x 163 / 256.
struct Byte {
    int index;
    int value;
};
struct Moment {
    int16_t map_type;
    uint16_t t;
    std::vector<Byte> bytes;
};

const Moment moments[] = {
    // City at t 0: the night values; at 299: the day values.
    {MAP_CITY, 0, {{195, 31}, {221, 2}, {222, 22}, {230, 6}, {231, 7}, {239, 42}}},
    {MAP_CITY, 299, {{195, 63}, {221, 5}, {222, 45}, {230, 12}, {231, 12}, {239, 61}}},
    // Half way through the dusk, 150 / 299 of the way from day to night:
    // 100 % becomes 74 %, 72 % becomes 53 %.
    {MAP_CITY, 7050, {{195, 47}, {222, 33}}},
    // Dusk starts at 6901, one step in.
    {MAP_CITY, 6901, {{195, 63}, {197, 43}}},
    // Wilderness: its own sky, and colours 78-79 from a dawn start to the
    // day and from the day to a dusk end of their own.
    {MAP_WILDERNESS, 0, {{222, 12}, {234, 7}, {235, 14}, {236, 26}, {237, 15}, {238, 21}, {239, 30}}},
    {MAP_WILDERNESS, 299, {{222, 24}, {234, 12}, {235, 26}, {236, 44}, {237, 28}, {238, 38}, {239, 52}}},
    {MAP_WILDERNESS, 7199, {{195, 31}, {222, 12}, {234, 8}, {235, 17}, {236, 30}, {237, 17}, {238, 24}, {239, 35}}},
};

TEST_F(Daylight, OutdoorColoursAtTheClockValues) {
    for (const Moment& m : moments) {
        begin(VIDEO_VGA, m.map_type);
        const std::vector<uint8_t> dac = at(m.t);
        for (const Byte& b : m.bytes) {
            EXPECT_EQ(dac[size_t(b.index)], b.value) << "type " << m.map_type << " t " << m.t << " byte " << b.index;
            // And the DAC shows them.
            EXPECT_EQ(pc::vga_dac()[b.index], b.value) << "type " << m.map_type << " t " << m.t;
        }
        // Nothing outside colours 65-79.
        EXPECT_EQ(dac[194], 0x3F);
        EXPECT_EQ(dac[240], 0x3F);
    }
}

TEST_F(Daylight, NothingChangesOutsideTheWindowsOrIndoorsOrOffVga) {
    struct Still {
        uint8_t video;
        int16_t map_type;
        uint16_t t;
    } stills[] = {
        {VIDEO_VGA, MAP_CITY, 300},        {VIDEO_VGA, MAP_CITY, 6900},        {VIDEO_VGA, MAP_CITY, 7200},
        {VIDEO_VGA, MAP_WILDERNESS, 10000}, {VIDEO_VGA, MAP_DUNGEON_1, 100},   {VIDEO_VGA, MAP_DUNGEON_2, 7000},
        {VIDEO_EGA, MAP_CITY, 100},        {VIDEO_CGA, MAP_WILDERNESS, 7000}, {VIDEO_TANDY, MAP_CITY, 0},
    };
    for (const Still& s : stills) {
        begin(s.video, s.map_type);
        const std::vector<uint8_t> before(pc::vga_dac(), pc::vga_dac() + 768);
        time_of_day = s.t;
        EXPECT_EQ(update_daylight_palette(1), 0) << int(s.video) << " " << s.map_type << " " << s.t;
        for (int i = 0; i < 768; i++) ASSERT_EQ(current_palette.vga_dac[i], 0x3F) << i;
        EXPECT_EQ(std::memcmp(before.data(), pc::vga_dac(), 768), 0);
    }
}

TEST_F(Daylight, OnlyOnThePlayScreen) {
    begin(VIDEO_VGA, MAP_CITY);
    main_screen_shown = 0;
    time_of_day = 0;
    EXPECT_EQ(update_daylight_palette(1), 0);
    EXPECT_EQ(current_palette.vga_dac[195], 0x3F);
}

TEST_F(Daylight, OneUpdatePerClockValueUnlessForced) {
    begin(VIDEO_VGA, MAP_CITY);
    time_of_day = 100;
    EXPECT_EQ(update_daylight_palette(0), 1);
    const uint8_t blended = current_palette.vga_dac[195];
    current_palette.vga_dac[195] = 0;  // what a second update would overwrite
    EXPECT_EQ(update_daylight_palette(0), 0);
    EXPECT_EQ(current_palette.vga_dac[195], 0);
    EXPECT_EQ(update_daylight_palette(1), 1);
    EXPECT_EQ(current_palette.vga_dac[195], blended);
    time_of_day = 101;
    EXPECT_EQ(update_daylight_palette(0), 1);
    EXPECT_EQ(palette_time_mark, 101);
}

TEST_F(Daylight, BlendTruncatesThePercentage) {
    const struct {
        float factor;
        int16_t from, to;
        int value;
    } blends[] = {{0.0f, 100, 50, 63}, {1.0f, 100, 50, 31}, {0.5f, 9, 4, 3}, {0.25f, 50, 53, 31}};
    for (const auto& b : blends) {
        daylight_factor = b.factor;
        EXPECT_EQ(blend_colour(b.from, b.to), b.value) << b.factor << " " << b.from << " " << b.to;
    }
}

}  // namespace
