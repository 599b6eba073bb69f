// The speed measurement and the table that picks an output from its score.
#include "driver_fixture.h"

namespace {

using namespace sound_test;

TEST(SpeedTable, TheFirstRowBelowTheScorePicks) {
    struct Case {
        int16_t score, device, voices;
    };
    const Case cases[] = {
        {200, OUTPUT_SPEAKER_HIFI, 4}, {79, OUTPUT_SPEAKER_HIFI, 4}, {78, OUTPUT_SPEAKER_HIFI, 3},
        {71, OUTPUT_SPEAKER_HIFI, 2},  {70, OUTPUT_SPEAKER_LOFI, 4}, {35, OUTPUT_SPEAKER_LOFI, 4},
        {34, OUTPUT_SPEAKER_LOFI, 3},  {31, OUTPUT_SPEAKER_LOFI, 2}, {30, OUTPUT_XT_BEEP, 4},
        {1, OUTPUT_XT_BEEP, 4},        {0, OUTPUT_XT_BEEP, 4},       {-5, OUTPUT_XT_BEEP, 4},
    };
    for (const Case& c : cases) {
        const SPEED_ROW& row = speed_row(c.score);
        EXPECT_EQ(row.device, c.device) << c.score;
        EXPECT_EQ(row.voices, c.voices) << c.score;
    }
}

using Speed = Driver;

// The machine's speed model makes the measurement the same on every run,
// and this machine is fast enough for the best output.
TEST_F(Speed, TheMeasurementIsTheSameEveryTimeAndPicksTheBestOutput) {
    int16_t device = -1, voices = -1;
    const int16_t score = detect_sound_speed(&device, &voices);
    EXPECT_GT(score, 78);
    EXPECT_EQ(device, OUTPUT_SPEAKER_HIFI);
    EXPECT_EQ(voices, 4);
    for (int i = 0; i < 3; ++i) {
        int16_t d, v;
        EXPECT_EQ(detect_sound_speed(&d, &v), score);
    }
}

TEST_F(Speed, CommandsNineAndTenMeasureOnceWhileNothingPlays) {
    sound_work.measured = 0;
    const uint64_t t0 = pc::now();
    EXPECT_EQ(sound_driver(SOUND_ASK_DEVICE), OUTPUT_SPEAKER_HIFI);
    const uint64_t measuring = pc::now() - t0;
    // 16 ticks and the wait for the first one.
    EXPECT_GE(measuring, 16 * 65536u);
    EXPECT_LE(measuring, 18 * 65536u);
    const uint64_t t1 = pc::now();
    EXPECT_EQ(sound_driver(SOUND_ASK_VOICES), 4);
    EXPECT_LT(pc::now() - t1, 1000u);
    // While a handler plays they give its own device and voice count.
    put("s.zzz", kit::encode_score({3, {}, {kit::score_end(500)}}));
    ASSERT_EQ(sound_driver(SOUND_START_SCORE, 4, OUTPUT_XT_BEEP, "s.zzz"), LOAD_OK);
    EXPECT_EQ(sound_driver(SOUND_ASK_DEVICE), OUTPUT_XT_BEEP);
    EXPECT_EQ(sound_driver(SOUND_ASK_VOICES), 3);
    EXPECT_EQ(sound_driver(SOUND_DRIVER_STATE), 1);
    sound_driver(SOUND_STOP);
    EXPECT_EQ(sound_driver(SOUND_DRIVER_STATE), 0);
    EXPECT_EQ(sound_driver(SOUND_ASK_DEVICE), OUTPUT_SPEAKER_HIFI);
    EXPECT_EQ(sound_driver(11), -1);
    EXPECT_EQ(sound_driver(-1), -1);
}

// The measurement costs 16 clock ticks: an effect that starts with nothing
// playing takes the measured voice count without measuring again.
TEST_F(Speed, AnEffectWhileIdleDoesNotMeasureAgain) {
    sound_work.measured = 0;
    put("fx.pcs", flat_sample(1000, 20));
    uint64_t t0 = pc::now();
    ASSERT_EQ(sound_driver(SOUND_START_EFFECT, OUTPUT_SPEAKER_LOFI, 0, "fx.pcs"), LOAD_OK);
    EXPECT_GE(pc::now() - t0, 16 * 65536u);  // the first time
    EXPECT_EQ(sound_work.current_device, OUTPUT_SPEAKER_LOFI);
    EXPECT_EQ(sound_work.current_voices, 4);
    sound_driver(SOUND_STOP);
    for (int16_t device : {OUTPUT_SPEAKER_HIFI, OUTPUT_SOUND_SOURCE, OUTPUT_MEASURE}) {
        t0 = pc::now();
        ASSERT_EQ(sound_driver(SOUND_START_EFFECT, device, 0, "fx.pcs"), LOAD_OK);
        EXPECT_LT(pc::now() - t0, 1000u) << device;
        EXPECT_TRUE(playing());
        sound_driver(SOUND_STOP);
    }
}

}  // namespace
