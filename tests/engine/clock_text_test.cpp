// What the clock says and how a pause holds it: tell_time's texts at the
// quarter-hour roundings, pause_game's wait for Home, and sound on and off
// from the silent module.
#include "engine/clock.h"
#include "engine/members.h"
#include "engine/sound.h"

#include "machine_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine_test::Machine;

class ClockText : public Machine {};

TEST_F(ClockText, TellTimeRoundsToTheQuarterHour) {
    struct Case {
        uint16_t t;
        const char* text;
    };
    const Case cases[] = {
        {0, "The time is  6 a.m.\n"},
        {74, "The time is  6 a.m.\n"},  // 7.4 minutes past
        {75, "The time is quarter after 6 a.m.\n"},
        {225, "The time is half past 6 a.m.\n"},
        {374, "The time is half past 6 a.m.\n"},
        {375, "The time is quarter til 7 a.m.\n"},  // from 37.5 minutes the next hour
        {3000, "The time is  11 a.m.\n"},
        {3524, "The time is quarter til noon.\n"},  // 11:52
        {3525, "The time is  noon.\n"},
        {3600, "The time is  noon.\n"},
        {4000, "The time is quarter til 1 p.m.\n"},  // 12:40 p.m.
        {7200, "The time is  6 p.m.\n"},
        {10800, "The time is  midnight.\n"},
        {10875, "The time is quarter after midnight.\n"},
        {11400, "The time is  1 a.m\n"},  // after midnight the text has no full stop
        {14000, "The time is quarter after 5 a.m\n"},  // 5:20 a.m.
        {14399, "The time is  6 a.m\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const size_t before = transcript().size();
        set_time_of_day(c.t);
        tell_time();
        EXPECT_EQ(transcript().substr(before), c.text);
    }
}

TEST_F(ClockText, PauseWaitsForHomeAndHoldsTheIdleStep) {
    set_time_of_day(100);
    mark_clock();
    // Ten minutes of other keys and waiting: none of it counts.
    press({"a", "Space", "Enter", "Esc"});
    pc::set_now(pc::now() + 600 * pc::kPitHz);
    press({"Home", "x"});
    pause_game();
    EXPECT_EQ(transcript(), "\n[paused]\n");
    EXPECT_EQ(time_of_day, 100);
    EXPECT_TRUE(keys_left());  // the key after Home is not taken
    // The mark was refreshed: no idle step falls due as the pause ends.
    tick_game_clock();
    EXPECT_EQ(time_of_day, 100);
    pc::set_now(pc::now() + 7 * pc::kPitHz);
    tick_game_clock();
    EXPECT_EQ(time_of_day, 101);
}

TEST_F(ClockText, SoundOffThenOn) {
    toggle_sound();
    toggle_sound();
    EXPECT_EQ(transcript(), "Sound off.\nSound on.\n");
    EXPECT_EQ(sound_on, 1);
    // The rest make no sound and wait for nothing.
    init_sound();
    play_effect(3);
    start_song_music(0);
    stop_song_music();
    play_short_song(5);
    shutdown_sound();
    EXPECT_EQ(transcript(), "Sound off.\nSound on.\n");
}

// A step of game time acts on the party: poison bites the living poisoned
// members, and the dead go behind the living.
TEST_F(ClockText, StepPoisonsAndTidiesTheParty) {
    party_size = 3;
    party[0] = builtin_party[0];
    party[1] = builtin_party[1];
    party[2] = builtin_party[2];
    party[0].status = STATUS_DEAD;
    party[1].status = STATUS_POISONED;
    party[1].hp = 10;
    party[2].hp = 10;
    advance_game_time();
    EXPECT_EQ(party_size, 3);
    EXPECT_STREQ(party[0].name, builtin_party[1].name);  // the dead went last
    EXPECT_EQ(party[0].hp, 9);
    EXPECT_EQ(party[1].hp, 10);
    EXPECT_STREQ(party[2].name, builtin_party[0].name);
    EXPECT_EQ(transcript(), std::string(builtin_party[1].name) + " takes poison damage!\n");
    party_size = 0;
}

}  // namespace
