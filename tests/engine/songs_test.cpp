// Torv songs: who may play, picking a song, each song's start, step and end,
// a song replaced, stopped, suspended for a fight and resumed, the song
// following its torv, and a song begun in a fight.
#include "engine/songs.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/clock.h"
#include "engine/damage.h"
#include "engine/items.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "engine/rolls.h"
#include "engine/tables.h"
#include "party_fixture.h"
#include "screen/general.h"

namespace {

// Item numbers count from 0, so 4 is the fifth built-in item, the one the shop lists as "5)
// Mandolin".
constexpr int16_t MANDOLIN = 4;  // the built-in instrument

// Song state lives in globals, so this fixture resets it on both sides of each test. Text checks
// rely on printed() handing over what was printed since its last call; a bare printed() drops text
// that a later check should not see.
class Songs : public party_test::Party {
protected:
    void SetUp() override {
        Party::SetUp();
        // MANDOLIN is an index into the item table, so the tables must be filled before a torv is
        // handed one.
        fill_builtin_tables();
        no_song();
    }
    void TearDown() override {
        no_song();
        Party::TearDown();
    }
    // No song and nothing that a song sets.
    static void no_song() {
        // -1 means nobody and no song. The combat player is kept apart from the exploration song,
        // so it needs its own reset.
        song_type = song_player = combat_song_player = -1;
        song_suspended = 0;
        song_turns_left = 0;
        // The effects are cleared directly rather than through stop_song(), which would print a
        // line and depend on the state a test left behind.
        save_modifier = 0;
        encounters_suppressed = 0;
        light_mask = 0;
        compass = 0;
    }
    // A torv with an equipped mandolin and songs to play.
    MEMBER& torv(const char* name, uint8_t songs = 5) {
        MEMBER& m = add(name, CLASS_TORV);
        // A slot holds the item number with the equipped flag or'ed in; without the flag the torv
        // would be refused for having no equipped instrument.
        m.inventory[2] = MANDOLIN | SLOT_EQUIPPED;
        m.songs_left = songs;
        m.level = 5;
        return m;
    }
    static std::string begins(const char* who, int song) {
        return std::string(who) + " begins to play " + song_titles[song] + ".\n";
    }
    static std::string finishes(const char* who, int song) {
        return std::string(who) + " finishes playing " + song_titles[song] + ".\n";
    }
};

TEST_F(Songs, WhoMayPlay) {
    struct Case {
        const char* name;
        bool instrument, equipped;
        uint8_t songs;
        bool plays;
        const char* text;
    };
    const Case cases[] = {
        {"no instrument", false, false, 9, false, "Tor has no equipped instrument!\n"},
        {"an instrument not equipped", true, false, 9, false, "Tor has no equipped instrument!\n"},
        {"no songs left", true, true, 0, false, "Tor's throat is too dry to sing.\n"},
        {"one song left", true, true, 1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the party puts the next torv at index 0, the index the check is called with.
        party_size = 0;
        MEMBER& m = torv("Tor", c.songs);
        m.inventory[2] = c.instrument ? INVENTORY_SLOT(MANDOLIN | (c.equipped ? SLOT_EQUIPPED : 0)) : SLOT_EMPTY;
        EXPECT_EQ(check_torv_can_play(0), c.plays);
        EXPECT_EQ(printed(), c.text);
        // The check itself spends the song when it succeeds: one left becomes 0. A refusal leaves
        // the count as it was.
        EXPECT_EQ(m.songs_left, c.plays ? c.songs - 1 : c.songs);
    }
}

TEST_F(Songs, ATorvWithOneSongPlaysOnce) {
    torv("Tor", 1);
    play_song(0, 0);
    EXPECT_EQ(printed(), begins("Tor", 0));
    // The first song is ended here so that the second attempt meets just the empty song count, not
    // a song still playing.
    stop_song();
    printed();
    play_song(0, 0);
    EXPECT_EQ(printed(), "Tor's throat is too dry to sing.\n");
    EXPECT_EQ(song_type, -1);
}

TEST_F(Songs, PickingASong) {
    // Songs are picked with 1 to 7, so 0 and 8 are read and ignored without a new prompt; Esc then
    // gives -1.
    key("0");
    key("8");
    key("Esc");
    EXPECT_EQ(pick_song(), -1);
    EXPECT_EQ(printed(),
              "\n   (1) Safety Son\n   (2) Sanctuary \n   (3) Bringaroun\n   (4) Rhyme of D\n"
              "   (5) Vesmira's \n   (6) Tosk's Ove\n   (7) Mirl's Car\nPick song: ");
    key("7");
    EXPECT_EQ(pick_song(), 6);
    EXPECT_EQ(printed().substr(std::string("\n   (1) Safety Son\n").size() + 6 * 18), "Pick song: Mirl's Carrack\n");
    for (int lines_before : {0, 12}) {
        SCOPED_TRACE(lines_before);
        clear_text_window();
        for (int i = 0; i < lines_before; i++) print_text("x\n");
        click_line(8);  // the blank line above the titles: nothing
        click_line(5);  // the third title
        EXPECT_EQ(pick_song(), 2);
    }
    EXPECT_EQ(pending(), 0u);
}

TEST_F(Songs, TheSongCommand) {
    MEMBER& w = add("Wat");
    torv("Tor");
    key("1");
    song_command();
    EXPECT_EQ(printed(), "\nPick a party member: Wat\nWat is not a torv!\n");
    // Wat is still no torv, yet the next message is about the stone: being unable to act is
    // reported before the wrong class.
    w.status = STATUS_STONED;
    key("1");
    song_command();
    EXPECT_EQ(printed(), "\nPick a party member: Wat\nWat has been turned to stone and cannot move!\n");
    keys({"2", "Esc"});
    song_command();
    EXPECT_EQ(song_type, -1);
    EXPECT_EQ(party[1].songs_left, 5);  // picking no song uses none
    printed();
    keys({"2", "6"});
    song_command();
    EXPECT_EQ(song_type, 5);
    EXPECT_EQ(song_player, 1);
    EXPECT_EQ(party[1].songs_left, 4);
    const std::string text = printed();
    // The song list is skipped by searching for the prompt; key 6 gives song 5, as song numbers
    // count from 0.
    EXPECT_EQ(text.substr(text.find("Pick song: ")), "Pick song: Tosk's Overture\n" + begins("Tor", 5));
    EXPECT_EQ(pending(), 0u);
}

// Each song: what its start does, what every step does, and what its end
// takes back.
TEST_F(Songs, EachSongsStartStepAndEnd) {
    struct State {
        uint8_t suppressed;
        uint8_t light;
        uint8_t compass;
        int16_t modifier;
        int16_t torv_hp;
        int16_t caster_sp;
    };
    // The state expected after play_song(), after one tick and after stop_song(). Song 2 heals at
    // the start and again on the step, 10 to 11 to 12, and the end keeps the gain. Song 3 stops at
    // the caster's maximum of 4. Song 4 adds bit 4 to the light mask, 2 to 6, and its end clears
    // that bit alone, leaving the spell's light.
    struct Case {
        int16_t song;
        State started, stepped, ended;
    };
    // The torv starts at 10 of 20 hit points, the caster at 3 of 4 spell
    // points, the light mask with the spell's bit 2.
    const Case cases[] = {
        {0, {1, 2, 0, 0, 10, 3}, {1, 2, 0, 0, 10, 3}, {0, 2, 0, 0, 10, 3}},
        {1, {0, 2, 0, 0, 10, 3}, {0, 2, 0, 0, 10, 3}, {0, 2, 0, 0, 10, 3}},
        {2, {0, 2, 0, 0, 11, 3}, {0, 2, 0, 0, 12, 3}, {0, 2, 0, 0, 12, 3}},
        {3, {0, 2, 0, 0, 10, 4}, {0, 2, 0, 0, 10, 4}, {0, 2, 0, 0, 10, 4}},
        {4, {0, 6, 0, 0, 10, 3}, {0, 6, 0, 0, 10, 3}, {0, 2, 0, 0, 10, 3}},
        {5, {0, 2, 1, 0, 10, 3}, {0, 2, 1, 0, 10, 3}, {0, 2, 0, 0, 10, 3}},
        {6, {0, 2, 0, 5, 10, 3}, {0, 2, 0, 5, 10, 3}, {0, 2, 0, 0, 10, 3}},
    };
    // Reads the torv from party index 0 and the caster from index 1, so the loop below must add
    // them in that order.
    auto expect_state = [](const State& s, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(encounters_suppressed, s.suppressed);
        EXPECT_EQ(light_mask, s.light);
        EXPECT_EQ(compass, s.compass);
        EXPECT_EQ(save_modifier, s.modifier);
        EXPECT_EQ(party[0].hp, s.torv_hp);
        EXPECT_EQ(party[1].sp, s.caster_sp);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(song_titles[c.song]);
        party_size = 0;
        MEMBER& t = torv("Tor");
        t.hp = 10;
        MEMBER& caster = add("Cas", CLASS_CONJURER);
        caster.sp = 3;
        caster.max_sp = 4;
        MEMBER& dead = add("Ded", CLASS_WIZARD);
        dead.status = STATUS_DEAD;
        // With 0 of 9 spell points there is room to gain, so a count still at 0 after song 3 shows
        // that the dead are passed over.
        dead.max_sp = 9;
        light_mask = LIGHT_SPELL;
        // A fixed seed makes the rolled song length the same on every run; the checks below ask
        // just for the range 50 to 100.
        random_state = 7;
        play_song(0, c.song);
        EXPECT_EQ(printed(), begins("Tor", c.song));
        EXPECT_EQ(song_type, c.song);
        EXPECT_EQ(song_player, 0);
        EXPECT_GE(song_turns_left, 50);
        EXPECT_LE(song_turns_left, 100);
        expect_state(c.started, "started");
        const int16_t turns = song_turns_left;
        tick_song();
        EXPECT_EQ(song_turns_left, turns - 1);
        expect_state(c.stepped, "stepped");
        EXPECT_EQ(party[2].sp, 0);  // the dead caster gains nothing
        EXPECT_EQ(printed(), "");
        stop_song();
        EXPECT_EQ(printed(), finishes("Tor", c.song));
        expect_state(c.ended, "ended");
        EXPECT_EQ(song_type, -1);
        EXPECT_EQ(song_player, -1);
    }
}

TEST_F(Songs, TheStepsRunOutAndTheSongEnds) {
    torv("Tor");
    play_song(0, 5);
    // Replaces the rolled length so the end is near: two ticks leave 1 step and the compass still
    // on, the third reaches 0 and ends the song.
    song_turns_left = 3;
    printed();
    tick_song();
    tick_song();
    EXPECT_EQ(compass, 1);
    EXPECT_EQ(printed(), "");
    tick_song();
    EXPECT_EQ(printed(), finishes("Tor", 5));
    EXPECT_EQ(song_type, -1);
    EXPECT_EQ(compass, 0);
    tick_song();  // no song: nothing
    EXPECT_EQ(printed(), "");
}

// Every step of game time plays the song on.
TEST_F(Songs, TheGameStepTicksTheSong) {
    MEMBER& t = torv("Tor");
    t.hp = 5;
    play_song(0, 2);
    const int16_t turns = song_turns_left;
    advance_game_time();
    advance_game_time();
    EXPECT_EQ(song_turns_left, turns - 2);
    // One point from the song's start and one from each of the two steps: 5 + 1 + 2 = 8.
    EXPECT_EQ(t.hp, 8);
}

TEST_F(Songs, ANewSongFinishesTheOldOneFirst) {
    torv("Tor");
    torv("Ulf");
    play_song(0, 0);
    EXPECT_EQ(encounters_suppressed, 1);
    printed();
    play_song(1, 4);
    // The old song's end must come before the new one's start, or its clean-up could undo what the
    // new song has just set.
    EXPECT_EQ(printed(), finishes("Tor", 0) + begins("Ulf", 4));
    EXPECT_EQ(encounters_suppressed, 0);
    EXPECT_EQ(light_mask, LIGHT_SONG);
    EXPECT_EQ(song_player, 1);
    EXPECT_EQ(party[0].songs_left, 4);
    EXPECT_EQ(party[1].songs_left, 4);
}

// A fight suspends the song: its end is said and undone; afterwards it
// starts again without a word and goes on with the steps it had left.
TEST_F(Songs, SuspendedForAFightAndResumed) {
    torv("Tor");
    play_song(0, 6);
    EXPECT_EQ(save_modifier, 5);
    song_turns_left = 2;
    printed();
    suspend_song();
    EXPECT_EQ(printed(), finishes("Tor", 6));
    EXPECT_EQ(song_suspended, 1);
    EXPECT_EQ(save_modifier, 0);
    // The song number stays set while suspended, since resume_song() needs it to apply the effect
    // again.
    EXPECT_EQ(song_type, 6);
    tick_song();  // steps in the fight do not count
    EXPECT_EQ(song_turns_left, 2);
    resume_song();
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(song_suspended, 0);
    EXPECT_EQ(save_modifier, 5);
    // Two steps were left at the suspension, so the first tick keeps the modifier and the second
    // ends the song.
    tick_song();
    EXPECT_EQ(save_modifier, 5);
    tick_song();
    EXPECT_EQ(printed(), finishes("Tor", 6));
    EXPECT_EQ(save_modifier, 0);
    EXPECT_EQ(song_type, -1);

    // Without a song nothing is suspended, and nothing resumes.
    suspend_song();
    EXPECT_EQ(song_suspended, 0);
    resume_song();
    EXPECT_EQ(song_type, -1);
    EXPECT_EQ(printed(), "");
}

TEST_F(Songs, TheInternalChecksSayWhatWentWrongAndGoOn) {
    torv("Tor");
    play_song(0, 4);
    suspend_song();
    printed();
    // An internal message waits for a key, so Enter is queued before the call that raises it.
    key("Enter");
    suspend_song();
    EXPECT_EQ(printed(), "[message] suspend_song: repeated attempt\n\n");
    EXPECT_EQ(song_suspended, 1);
    key("Enter");
    // Playing over a suspended song is reported, but the new song starts all the same and takes
    // effect.
    play_song(0, 5);
    EXPECT_EQ(printed(), "[message] play_song: already one suspended\n\n" + begins("Tor", 5));
    EXPECT_EQ(song_type, 5);
    EXPECT_EQ(compass, 1);
    key("Enter");
    song_type = 9;
    // Valid songs are 0 to 6, so 9 reaches the branch for a bad number.
    apply_song_effect(0, 9);
    EXPECT_EQ(printed(), "[message] Bad song value during explore!\n");
    EXPECT_EQ(pending(), 0u);
}

TEST_F(Songs, TheTorvsDeathStopsTheSong) {
    torv("Tor");
    play_song(0, 4);
    printed();
    kill_member(0);
    EXPECT_EQ(printed(), "Tor dies!\n" + finishes("Tor", 4));
    EXPECT_EQ(song_type, -1);
    EXPECT_EQ(light_mask, 0);

    // Dying in a fight drops the suspended song without a word.
    party_size = 0;
    torv("Ulf");
    play_song(0, 6);
    suspend_song();
    printed();
    kill_member(0);
    // The end of the song was already announced by suspend_song(), so the death adds no second
    // line, and the later resume must find nothing to restore.
    EXPECT_EQ(printed(), "Ulf dies!\n");
    resume_song();
    EXPECT_EQ(song_type, -1);
    EXPECT_EQ(save_modifier, 0);
    EXPECT_EQ(printed(), "");
}

TEST_F(Songs, TheSongFollowsItsTorvWhenMembersMove) {
    add("A");
    add("B");
    add("C");
    torv("Tor");
    play_song(3, 2);
    // The first argument is the place to move to, the second the place to move from: Tor goes from
    // 3 to 0 and the others shift down by one.
    move_member(0, 3);
    EXPECT_EQ(order(), "Tor A B C");
    EXPECT_EQ(song_player, 0);
    move_member(2, 0);
    EXPECT_EQ(order(), "A B Tor C");
    EXPECT_EQ(song_player, 2);
    // A low value with room to heal shows that the step works on the member at the new index, not
    // just that song_player was renumbered.
    party[2].hp = 1;
    tick_song();
    EXPECT_EQ(party[2].hp, 2);
}

TEST_F(Songs, OneSongARoundInAFight) {
    torv("Tor");
    torv("Ulf", 0);
    torv("Vik");
    EXPECT_EQ(start_combat_song(1, 3), -1);
    EXPECT_EQ(printed(), "Ulf's throat is too dry to sing.\n");
    // A refused torv does not use up the round, so Tor can still start a song next.
    EXPECT_EQ(combat_song_player, -1);
    EXPECT_EQ(start_combat_song(0, 3), 3);
    EXPECT_EQ(printed(), begins("Tor", 3));
    EXPECT_EQ(combat_song_player, 0);
    EXPECT_EQ(party[0].songs_left, 4);
    // The round is already taken, so Vik is refused before a song is spent; the message names Tor,
    // who is playing.
    EXPECT_EQ(start_combat_song(2, 1), -1);
    EXPECT_EQ(printed(), "Tor has already started playing this round!\n");
    EXPECT_EQ(party[2].songs_left, 5);
    // A combat song has no exploration state.
    EXPECT_EQ(song_type, -1);
}

}  // namespace
