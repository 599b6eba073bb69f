// End to end with a music card: the real torvgame headless in a game
// folder with the kit's drivers, bank and songs. Each music code 0 to 4
// plays a torv's song on its card into PC_AUDIO_OUT, its notes at their
// pitch, and silence once the song finishes; a driver that cannot be used
// ends the start on the console.
#include <cmath>

#include "engine/game_fixture.h"
#include "kit/songs.h"
#include "wav_analysis.h"

namespace {

using namespace game_test;
using wav_analysis::Segment;

const std::string kAfterTitle = "wait 7s\n";

using wav_analysis::describe;

class CardScenario : public ::testing::TestWithParam<int> {};

// Tor plays the Safety Song (the town has no wandering monsters anyway)
// and the party turns on the spot, a step of game time each, until long
// after the song's 50 to 100 steps.
TEST_P(CardScenario, ATorvsSongPlaysOnTheCardUntilItFinishes) {
    const int code = GetParam();
    GameFolder game;
    game.settings(Bytes{VIDEO_VGA, 0, uint8_t(code), 0, 9, 0});  // effects on the XT beep
    MEMBER m = builtin_party[0];
    set_text_field(m.name, sizeof m.name, "Tor");
    m.member_class = CLASS_TORV;
    m.inventory[2] = 4 | SLOT_EQUIPPED;  // the built-in mandolin
    m.songs_left = 5;
    game.characters({m});
    std::string script = kAfterTitle + "key a\nkey 1\nkey e\nwait 2s\nkey t\nkey 1\nkey 1\n";
    for (int i = 0; i < 110; ++i) script += "key Left\nwait 100ms\n";
    script += "wait 3s\nend\n";
    HeadlessOptions opt;
    opt.env = {{"PC_AUDIO_OUT", (game.dir() / "out.wav").string()}};
    const HeadlessRun run = game.run(script, opt);
    ASSERT_EQ(run.status, 3) << run.err;
    const std::string& t = run.transcript;
    ASSERT_NE(t.find("Tor begins to play Safety Song.\n"), std::string::npos) << t;
    ASSERT_NE(t.find("Tor finishes playing Safety Song.\n"), std::string::npos) << t;
    EXPECT_EQ(t.find("[message]"), std::string::npos) << t;
    const auto s = wav_analysis::read_wav((game.dir() / "out.wav").string());
    const auto g = wav_analysis::sounding(s);
    ASSERT_EQ(g.size(), 1u) << describe(g);
    EXPECT_GT(g[0].from, 7.0) << "nothing before the song";
    EXPECT_GT(g[0].length(), 50 * 0.1) << describe(g);
    // After it finished: silence to the end, more than the last wait.
    const double end = double(s.size()) / wav_analysis::kRate;
    EXPECT_GT(end - g[0].to, 3.0) << describe(g);
    EXPECT_LT(spectrum::ac_rms(spectrum::slice(s, wav_analysis::kRate, g[0].to + 0.5, end)), 3);
    // The melody's first note, A4 for eight sixteenths, over the harp and
    // the bass: 440 Hz. The General MIDI module's flute is its sound font's
    // sample, tuned by the font within a few cents.
    const auto first_note = spectrum::slice(s, wav_analysis::kRate, g[0].from + 0.15, g[0].from + 0.95);
    const double heard = spectrum::peak_frequency(first_note, wav_analysis::kRate, 420, 460);
    EXPECT_NEAR(spectrum::cents(heard, 440), 0, code == 3 ? 5 : 3) << heard;
    EXPECT_GT(spectrum::amplitude(first_note, wav_analysis::kRate, heard), 300);
}

INSTANTIATE_TEST_SUITE_P(EveryCard, CardScenario, ::testing::Range(0, 5));

// A driver that cannot be used ends the start on the console, while the
// screen is still in text mode, with exit status 1.
TEST(CardStart, EachFailureOfTheDriverEndsTheStartWithItsMessage) {
    const auto patched = [](int code, const std::string& routine, size_t field, int value) {
        Bytes b = kit::driver_image(drivers::kCards[code]);
        const std::string marker = std::string(drivers::kCards[code].name) + "." + routine;
        const auto at = std::search(b.begin(), b.end(), marker.begin(), marker.end());
        const size_t data = size_t(at - b.begin()) + marker.size() + 1;
        b[data + field] = uint8_t(value);
        b[data + field + 1] = uint8_t(value >> 8);
        return b;
    };
    const struct {
        const char* what;
        int code;
        bool remove;
        Bytes driver;
        const char* says;
    } cases[] = {
        {"no driver file", 0, true, {}, "Sound driver not found.\n"},
        {"version 103", 1, false, patched(1, "describe", 0, 103), "Sound driver not compatible with linked API version.\n"},
        {"not a MIDI driver", 2, false, patched(2, "describe", 2, 2), "Sound driver not a MIDI driver.\n"},
        {"no FM chip at its port", 4, false, patched(4, "describe", 12, 0x3A8), "Sound hardware not found.\n"},
        {"no MIDI port at its port", 3, false, patched(3, "describe", 12, 0x300), "Sound hardware not found.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder game;
        game.settings(Bytes{VIDEO_VGA, 0, uint8_t(c.code), 0, 9, 0});
        const std::string file = std::string("sound/") + drivers::kCards[c.code].file;
        if (c.remove)
            game.remove(file);
        else
            game.put(file, c.driver);
        const HeadlessRun run = game.run("key i\n");
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out, c.says);
        EXPECT_EQ(run.transcript, c.remove ? "[disk] sound\\" + std::string(drivers::kCards[c.code].file) + " rb\n" : "");
    }
}

}  // namespace
