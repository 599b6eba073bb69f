// Animated pictures: the script's channels and waits, the frame deltas in
// both directions, and what bad scripts and deltas do.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "screen/animation.h"
#include "screen/buffers.h"
#include "screen/video.h"
#include "screen/view.h"
#include "view_pictures.h"
#include "world_fixture.h"

namespace {

using screen_test::vga_pixel;

using namespace view_pictures;

// Plays small made-up pictures through the animation code and judges them mostly by the pixels
// that reach the screen. A test writes a packed palette, frame records and a text script, loads
// them and then lets time pass a tick at a time. Loading fills global tables of channels and
// deltas, start_animation puts up the first frame, and animation_tick moves the channels on, so
// the calls have to come in that order. A few tests skip the files and fill the global delta
// buffer or palette themselves.
constexpr int LAST = LAST_PIXEL;

class Animation : public world_test::World {
protected:
    // The picture's top left corner goes to (16, 15). shown_frame and the blanked-view test count
    // on it: 112 by 88 pixels reach from there to (127, 102).
    void SetUp() override {
        World::SetUp();
        start(VIDEO_VGA);
        main_screen_shown = 1;
        picture_x = 16;
        picture_y = 15;
    }
    // Writes the three files of a picture, loads them and starts the motion, so the first frame is
    // up on return. When the load fails, ASSERT_EQ leaves only this function and the calling test
    // goes on.
    void load(const std::string& script, const std::vector<uint8_t>& deltas = frame_records()) {
        std::vector<uint8_t> palette(1298);
        // Keeps the values in 0 to 63, the range of a VGA DAC component.
        for (size_t i = 0; i < palette.size(); i++) palette[i] = uint8_t(i % 64);
        put_packed("pics/test.pac", palette);
        put_packed("pics/test.pic", deltas);
        put_text("pics/test.scr", script);
        ASSERT_EQ(load_animation("pics\\test"), 0);
        start_animation();
    }
    // The frame on the screen: -1 when the two marked pixels disagree.
    static int shown_frame() {
        // Frame n marks its first pixel with n + 1 and its last with twice that, above colour 128.
        // Frame 2 reads 131 and 134, which gives 3 and 6, and 3 - 1 is 2. A change that reached
        // only one of the two pixels breaks the ratio.
        const int first = vga_pixel(16, 15) - 128, last = vga_pixel(127, 102) - 128;
        return first >= 1 && last == 2 * first ? first - 1 : -1;
    }
    // Lets one tick fall due. The 0 means the tick was taken, which holds even when no channel is
    // running; -1 would mean it came too early.
    static void next_tick() {
        pass_ms(ANIMATION_TICK_MS);
        EXPECT_EQ(animation_tick(0), 0);
    }
};

TEST_F(Animation, ChannelAlternatesFramesByItsWaits) {
    load("#1d5#2d5\n");
    // The start already shows frame 1; each wait of five ticks holds a frame.
    const int frames[15] = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1};
    EXPECT_EQ(shown_frame(), frames[0]);
    // Tick 5 is the first to show frame 2, and tick 10 wraps round to the start of the line.
    for (int tick = 1; tick < 15; tick++) {
        next_tick();
        EXPECT_EQ(shown_frame(), frames[tick]) << "tick " << tick;
    }
}

TEST_F(Animation, TicksAreAtLeastATenthOfASecondApart) {
    load("#1d1#2d1\n");
    pass_ms(99);
    EXPECT_EQ(animation_tick(0), -1);
    EXPECT_EQ(shown_frame(), 1);
    pass_ms(1);
    EXPECT_EQ(animation_tick(0), 0);
    EXPECT_EQ(shown_frame(), 2);
    // The tick just taken restarts the interval, so a second call at the same moment is refused.
    EXPECT_EQ(animation_tick(0), -1);
    EXPECT_EQ(animation_tick(1), 0);  // forced
    EXPECT_EQ(shown_frame(), 1);
}

// A delta is XORed in, so applying it twice undoes it and one record can serve both ways. Its key
// has the higher frame number in the high byte, whichever way the change goes.
TEST_F(Animation, OneRecordServesBothDirections) {
    load("#1d1\n");
    uint16_t length_up = 0, length_down = 0;
    const int32_t up = find_frame_delta(1, 3, &length_up);
    const int32_t down = find_frame_delta(3, 1, &length_down);
    EXPECT_EQ(up, down);
    EXPECT_EQ(length_up, length_down);
    // The fourth record: key 0301h.
    ASSERT_GE(up, 4);
    // The offset returned points past a four-byte header, low bytes first: two of key, then two of
    // length.
    EXPECT_EQ(frame_deltas[up - 4], 0x01);
    EXPECT_EQ(frame_deltas[up - 3], 0x03);
    EXPECT_EQ(find_frame_delta(0, 3, &length_up), -1);
}

TEST_F(Animation, FramesFollowEachOtherThroughTheirDeltas) {
    // 1 -> 3 -> 1 -> 2 and back: each change lands on the frame named.
    load("#1d1#3d1#1d1#2d1#1d1#0d1\n");
    const int frames[] = {1, 3, 1, 2, 1, 0, 1};
    EXPECT_EQ(shown_frame(), frames[0]);
    for (int tick = 1; tick < 7; tick++) {
        next_tick();
        EXPECT_EQ(shown_frame(), frames[tick]) << tick;
    }
}

TEST_F(Animation, SameFrameChangesNothingAndDrawsNothing) {
    load("#0d2\n");
    EXPECT_EQ(shown_frame(), 0);
    // Plants a colour below the picture's own range straight on the screen. The line starts over
    // at ticks 2 and 4 with the frame already shown, and a redraw would wipe the mark.
    screen_test::vga_pixel(16, 15) = 0x11;
    for (int tick = 0; tick < 5; tick++) next_tick();
    EXPECT_EQ(vga_pixel(16, 15), 0x11);
}

TEST_F(Animation, ZeroWaitDoesNotEndTheTick) {
    load("#1d0#2d3\n");
    EXPECT_EQ(shown_frame(), 2);
}

TEST_F(Animation, MissingScriptLeavesFrameZeroStill) {
    put_packed("pics/test.pac", world_test::palette_file(0));
    put_packed("pics/test.pic", frame_records());
    // The key has to be waiting before the load, which asks for it while it runs.
    press('i');  // the disk-error box: "(ignore)"
    EXPECT_EQ(load_animation("pics\\test"), -1);
    EXPECT_EQ(channel_count, 0);
    start_animation();
    EXPECT_EQ(shown_frame(), 0);
    for (int tick = 0; tick < 3; tick++) next_tick();
    EXPECT_EQ(shown_frame(), 0);
}

TEST_F(Animation, ScriptKeepsFourChannelsOfItsHashLines) {
    // A line counts once it begins with #, even with no frame number after it; plain and empty
    // lines use up no channel. The fifth and sixth # lines are dropped.
    load("# the first\nnot a channel\n#1d1\n\n#2d1\r\n#3d1\n#0d1\n#1d9\n");
    EXPECT_EQ(channel_count, 4);
    EXPECT_STREQ(channel_line[0], "# the first");
    EXPECT_STREQ(channel_line[1], "#1d1");
    EXPECT_EQ(channel_line[2][0], '#');
    EXPECT_STREQ(channel_line[3], "#3d1");
}

TEST_F(Animation, ChannelWithoutAWaitEndsItsTurnAtTheEndOfItsLine) {
    // Without the bound this tick would never end.
    load("#1#2\n");
    EXPECT_EQ(shown_frame(), 2);
    next_tick();
    EXPECT_EQ(shown_frame(), 2);
    // Wait-free lines beside a normal channel leave it its timing.
    load("#1d2#0d2\n#\n");
    const int frames[] = {1, 1, 0, 0, 1};
    EXPECT_EQ(shown_frame(), frames[0]);
    for (int tick = 1; tick < 5; tick++) {
        next_tick();
        EXPECT_EQ(shown_frame(), frames[tick]) << tick;
    }
}

TEST_F(Animation, FramePairWithoutARecordStaysOnTheFrameItHas) {
    load("#5d1#1d1\n");
    EXPECT_EQ(shown_frame(), 0);
    // The channel must remember the frame it is really on: the next step then looks up 0 to 1,
    // which has a record, rather than 5 to 1.
    EXPECT_EQ(channel_frame[0], 0);
    next_tick();
    EXPECT_EQ(shown_frame(), 1);
    EXPECT_EQ(channel_frame[0], 1);
}

TEST_F(Animation, DeltaStopsAtTheEndOfTheFrame) {
    // 0 -> 1 XORs 300 runs of 129 pixels, far past the frame, and its
    // length runs past the decoded records.
    std::vector<uint8_t> d;
    add_pair(d, 255, 0);
    std::vector<uint8_t> runs;
    // 300 runs of 129 make 38,700 pixels, while the picture has 112 by 88, or 9,856. The cut below
    // still leaves far more than enough to overrun it.
    for (int i = 0; i < 300; i++) runs.insert(runs.end(), {0xFF, 0x40});
    add_record(d, 1, 0, runs);
    d.resize(d.size() - 10);  // cut: the record claims more than there is
    // A guard byte right behind the frame: it must survive, while the last pixel inside must still
    // change.
    full_picture_buffer[PICTURE_FRAME_OFFSET + PICTURE_FRAME_SIZE] = 0x5A;
    load("#1d1\n", d);
    EXPECT_EQ(full_picture_buffer[PICTURE_FRAME_OFFSET + PICTURE_FRAME_SIZE], 0x5A);
    EXPECT_EQ(picture_frame[0], first_of(0) ^ 0x40);
    EXPECT_EQ(picture_frame[LAST], last_of(0) ^ 0x40);
}

TEST_F(Animation, DeltasLongerThanTheirRoomAreCut) {
    std::vector<uint8_t> d = frame_records();
    // The real records stay in front of the filler, so losing the tail does not hurt frame 1.
    d.resize(40000, 0x33);
    load("#1d1\n", d);
    EXPECT_EQ(frame_deltas_size, FRAME_DELTAS_ROOM);
    EXPECT_EQ(shown_frame(), 1);
}

TEST_F(Animation, ScriptNumbers) {
    const struct {
        const char* text;
        int16_t value;
        int used;
    } numbers[] = {{"12d", 12, 2}, {"007#", 7, 3}, {"x", 0, 0}, {"", 0, 0}, {"99999999999", 32767, 11}};
    for (const auto& n : numbers) {
        const char* p = n.text;
        // The pointer stops at the first character that is no digit. Without digits it stays put
        // and the value is 0; a number too large gives 32767, yet all its digits are used up.
        EXPECT_EQ(parse_script_number(&p), n.value) << n.text;
        EXPECT_EQ(p - n.text, n.used) << n.text;
    }
}

TEST_F(Animation, PictureColoursGoTo128To191OfTheAdapter) {
    for (int i = 0; i < 1298; i++) reinterpret_cast<uint8_t*>(&loaded_palette)[i] = uint8_t(i);
    const struct {
        uint8_t video;
        const uint8_t* block;
        // The VGA block has three bytes a colour, so colour 128 starts at 128 * 3 = 384 and 64
        // colours take 192 bytes. The other maps have one byte a colour.
        int first, count;
    } blocks[] = {{VIDEO_VGA, current_palette.vga_dac, 384, 192},
                 {VIDEO_EGA, current_palette.ega_colour_map, 128, 64},
                 {VIDEO_TANDY, current_palette.ega_colour_map, 128, 64},
                 {VIDEO_CGA, current_palette.cga_colour_map, 128, 64}};
    for (const auto& p : blocks) {
        // The fill shows up a write outside the range, through the neighbours checked at each end.
        std::memset(&current_palette, 0xEE, sizeof current_palette);
        video_type = p.video;
        install_picture_palette();
        const uint8_t* from = p.block == current_palette.vga_dac          ? loaded_palette.vga_dac
                              : p.block == current_palette.ega_colour_map ? loaded_palette.ega_colour_map
                                                                         : loaded_palette.cga_colour_map;
        for (int i = 0; i < p.count; i++) ASSERT_EQ(p.block[p.first + i], from[i]) << int(p.video) << " " << i;
        EXPECT_EQ(p.block[p.first - 1], 0xEE);
        EXPECT_EQ(p.block[p.first + p.count], 0xEE);
    }
}

TEST_F(Animation, StopKeepsTheFrameAndEndsTheMotion) {
    load("#1d1#2d1\n");
    stop_animation();
    EXPECT_EQ(channel_count, 0);
    for (int tick = 0; tick < 3; tick++) next_tick();
    EXPECT_EQ(shown_frame(), 1);
}

// A blanked view window stays blank: the picture that was in it does not
// go on changing a frame that is no longer there.
TEST_F(Animation, BlankedViewEndsTheMotion) {
    load("#1d1#2d1\n");
    clear_view();
    EXPECT_EQ(channel_count, 0);
    for (int tick = 0; tick < 4; tick++) next_tick();
    for (int y = 15; y <= 102; y++)
        for (int x = 16; x <= 127; x++) ASSERT_EQ(vga_pixel(x, y), 0) << x << "," << y;
}

// Started again and again, over record sets that come back, change and
// outnumber what is kept, each picture's first frame is the one its records
// build on a blank frame.
TEST_F(Animation, FirstFrameIsBuiltFromItsRecordsEveryTime) {
    // A fixed seed repeats the same rounds on each run. Results are taken from bit 8 up, because
    // the lowest bits of such a generator repeat quickly.
    uint32_t seed = 9;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    std::vector<std::vector<uint8_t>> sets(12);
    auto make_set = [&next](std::vector<uint8_t>& set) {
        set.clear();
        for (uint32_t r = 0, n = 1 + next(3); r < n; r++) {
            const uint16_t key = next(4) ? uint16_t(EMPTY_FRAME * 256) : uint16_t(next(65536));
            const uint16_t length = uint16_t(next(4) ? 1 + next(600) : next(20));
            set.insert(set.end(), {uint8_t(key), uint8_t(key >> 8), uint8_t(length), uint8_t(length >> 8)});
            for (uint16_t i = 0; i < length; i++) set.push_back(uint8_t(next(256)));
        }
        if (next(8) == 0) set.resize(next(uint32_t(set.size()) + 1));  // cut short
    };
    for (auto& set : sets) make_set(set);
    std::vector<uint8_t> expect(PICTURE_FRAME_SIZE);
    for (int round = 0; round < 300; round++) {
        // The first 100 rounds draw on four sets, so the same records return often; later rounds
        // spread over all twelve.
        std::vector<uint8_t>& set = sets[next(round < 100 ? 4 : 12)];
        if (next(10) == 0) make_set(set);
        // XOR with 1 to 255 makes sure the byte changes. The check for an empty set comes first,
        // since next(0) would divide by zero.
        if (!set.empty() && next(10) == 0) set[next(uint32_t(set.size()))] ^= uint8_t(1 + next(255));
        std::memset(frame_deltas, 0, FRAME_DELTAS_ROOM);
        std::memcpy(frame_deltas, set.data(), set.size());
        frame_deltas_size = uint16_t(set.size());
        std::memset(picture_frame, 0, PICTURE_FRAME_SIZE);
        // Applying the records directly to a zeroed frame gives the result to expect.
        change_frame(EMPTY_FRAME, 0);
        std::memcpy(expect.data(), picture_frame, PICTURE_FRAME_SIZE);
        // Junk in the frame catches a start that builds on what was there before. With no
        // channels, nothing moves on from frame 0 before the comparison.
        std::memset(picture_frame, 0xA5, PICTURE_FRAME_SIZE);
        channel_count = 0;
        start_animation();
        ASSERT_EQ(std::memcmp(picture_frame, expect.data(), PICTURE_FRAME_SIZE), 0) << "round " << round;
    }
}

}  // namespace
