// End to end: the real torvgame and a small program on the sound layer run
// headless in game folders with the kit's sound folder, on every speaker,
// Tandy and Sound Source code, and what they played is read from the WAV
// file of PC_AUDIO_OUT: sound where the program calls for it, silence
// elsewhere, and notes at their pitch.
#include <cmath>

#include "kit/sound_files.h"
#include "kit/songs.h"
#include "sound/front_end.h"
#include "sound_game.h"

namespace {

using namespace game_test;
using namespace sound_game;
using wav_analysis::describe;
using wav_analysis::Segment;

const std::string kScenario = TORV_BUILD_DIR "/tests/sound_scenario";
const std::string kAfterTitle = "wait 7s\n";

MEMBER poisoned(const char* name) {
    MEMBER m = builtin_party[0];
    set_text_field(m.name, sizeof m.name, name);
    m.status = STATUS_POISONED;
    m.hp = m.max_hp = 100;
    return m;
}

class SoundScenario : public SoundGame {
protected:
    HeadlessRun run_plan(const std::string& plan) {
        write(game_.dir() / "plan.txt", Bytes(plan.begin(), plan.end()));
        HeadlessOptions opt;
        opt.cwd = game_.dir();
        opt.no_script = true;
        opt.env = {{"PC_AUDIO_OUT", wav_path()}};
        return run_headless(kScenario, "", opt);
    }
};

// A poisoned member takes damage at every step of game time: each hurts
// him, and each hurt plays its effect, except while the sound is off.
TEST_P(SoundScenario, TheGamePlaysAnEffectForEveryHurtAndNothingElse) {
    game_.characters({poisoned("Vex")});
    const HeadlessRun run = run_game(kAfterTitle + "key a\nkey 1\nkey e\nwait 15s\nkey v\nwait 15s\nkey v\nwait 15s\nend\n");
    ASSERT_EQ(run.status, 3) << run.err;
    const std::string& t = run.transcript;
    const size_t off = t.find("Sound off.\n"), on = t.find("Sound on.\n");
    ASSERT_NE(off, std::string::npos) << t;
    ASSERT_NE(on, std::string::npos) << t;
    const std::string hurt = "Vex takes poison damage!\n";
    const int heard = count(t.substr(0, off), hurt) + count(t.substr(on), hurt);
    const int unheard = count(t.substr(off, on - off), hurt);
    EXPECT_GE(heard, 3) << t;
    EXPECT_GE(unheard, 1) << t;
    const auto s = played();
    ASSERT_FALSE(s.empty());
    const auto segments = wav_analysis::sounding(s);
    EXPECT_EQ(int(segments.size()), heard) << describe(segments);
    for (const Segment& g : segments) {
        EXPECT_GT(g.from, 7.0) << describe(segments);  // nothing during the title
        EXPECT_GT(g.length(), 0.1) << describe(segments);
        EXPECT_LT(g.length(), 0.6) << describe(segments);
    }
}

// A torv's song in the game: its music from the song command on, none while
// the sound is off, and from its start again when the sound comes back on.
TEST_P(SoundScenario, ATorvsSongPlaysUntilTheSoundGoesOff) {
    MEMBER m = builtin_party[0];
    set_text_field(m.name, sizeof m.name, "Tor");
    m.member_class = CLASS_TORV;
    m.inventory[2] = 4 | SLOT_EQUIPPED;  // the built-in mandolin
    m.songs_left = 5;
    game_.characters({m});
    const HeadlessRun run = run_game(kAfterTitle + "key a\nkey 1\nkey e\nwait 3s\nkey t\nkey 1\nkey 6\nwait 8s\n"
                                                   "key v\nwait 4s\nkey v\nwait 4s\nend\n");
    ASSERT_EQ(run.status, 3) << run.err;
    ASSERT_NE(run.transcript.find("Tor begins to play Tosk's Overture.\n"), std::string::npos) << run.transcript;
    EXPECT_EQ(count(run.transcript, "[disk]"), 0) << run.transcript;
    const auto s = played();
    const auto g = wav_analysis::sounding(s);
    ASSERT_EQ(g.size(), 2u) << describe(g);
    EXPECT_NEAR(g[0].length(), 8, 0.5) << describe(g);
    EXPECT_NEAR(g[1].from - g[0].to, 4, 0.5) << describe(g);
    EXPECT_NEAR(double(s.size()) / wav_analysis::kRate - g[1].to, 0, 0.2) << describe(g);
}

// Songs and effects where the program calls them, silence between them and
// after the end.
TEST_P(SoundScenario, SongsAndEffectsPlayWhereCalled) {
    const HeadlessRun run = run_plan("wait 2\nsong 0\nwait 4\nstop\nwait 3\nshort 5\nwait 3\neffect 9\nwait 2\n");
    ASSERT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(count(run.transcript, "[disk]"), 0) << run.transcript;
    const auto s = played();
    const auto g = wav_analysis::sounding(s);
    ASSERT_EQ(g.size(), 3u) << describe(g);
    // The song: about 3 to 4 seconds of the clock.
    EXPECT_GT(g[0].length(), 2.5) << describe(g);
    EXPECT_LT(g[0].length(), 4.5) << describe(g);
    // The short song of Tosk's Overture: 11 seconds.
    EXPECT_NEAR(g[1].length(), short_song_seconds[5], 1.0) << describe(g);
    // The effect of a spell that works.
    EXPECT_GT(g[2].length(), 0.3) << describe(g);
    EXPECT_LT(g[2].length(), 0.6) << describe(g);
    // Silence between them: at least the waits, and after the last.
    EXPECT_GT(g[1].from - g[0].to, 2.0) << describe(g);
    EXPECT_GT(g[2].from - g[1].to, 2.0) << describe(g);
    EXPECT_GT(double(s.size()) / wav_analysis::kRate - g[2].to, 1.0) << describe(g);
}

// A note of a score at its pitch: on the tone outputs the table's pitch of
// its note, on the mixing outputs the instrument's recorded pitch at note 60.
TEST_P(SoundScenario, ANotePlaysAtItsPitch) {
    const int16_t code = GetParam();
    const bool tone = code == 9 || code == 10;
    const int note = tone ? 57 : 60;
    kit::Score score;
    score.voices = 1;
    score.instruments = {"sound\\flute.pcs"};
    score.events = {kit::note_on(0, 0, 0, note), kit::note_off(250, 0), kit::score_end(251)};
    game_.put("sound/one.zzz", kit::encode_score(score));
    const HeadlessRun run = run_plan("wait 1\nscore sound\\one.zzz\nwait 5\n");
    ASSERT_EQ(run.status, 1) << run.err;
    const auto s = played();
    const auto g = wav_analysis::sounding(s);
    ASSERT_EQ(g.size(), 1u) << describe(g);
    EXPECT_NEAR(g[0].length(), 250 / 72.8, 0.3);
    const double f = 440.0 * std::pow(2.0, (note - 57) / 12.0);
    const auto steady = spectrum::slice(s, wav_analysis::kRate, g[0].from + 0.4, g[0].to - 0.4);
    const double heard = spectrum::peak_frequency(steady, wav_analysis::kRate, f * 0.97, f * 1.03);
    EXPECT_NEAR(spectrum::cents(heard, f), 0.0, 3.0) << "code " << code;
}

// A music card's start-up loads its driver first, while the screen is still
// in text mode; without the file the game ends there on the console.
TEST(SoundCard, AMissingDriverEndsTheStartOnTheConsole) {
    GameFolder game;
    game.settings(Bytes{VIDEO_VGA, 0, 0, 0, 9, 0});  // Sound Blaster, effects on the XT beep
    game.remove("sound/sbfm.adv");
    const HeadlessRun run = game.run("key i\n");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.transcript, "[disk] sound\\sbfm.adv rb\n");
    EXPECT_EQ(run.out, "Sound driver not found.\n");
}

INSTANTIATE_TEST_SUITE_P(EveryCode, SoundScenario, ::testing::Range(kFirstCode, int16_t(kLastCode + 1)));

}  // namespace
