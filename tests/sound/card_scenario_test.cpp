// End to end with a music card: the real torvgame headless in a game
// folder with the kit's drivers, bank and songs. Each music code 0 to 4
// plays a torv's song on its card into PC_AUDIO_OUT, its notes at their
// pitch, and silence once the song finishes or the sound is turned off;
// every song's melody on the FM and the General MIDI card; a driver that
// cannot be used ends the start on the console.
#include <cmath>
#include <tuple>

#include "engine/game_fixture.h"
#include "kit/midi_songs.h"
#include "kit/songs.h"
#include "wav_analysis.h"

namespace {

using namespace game_test;
using wav_analysis::describe;
using wav_analysis::kRate;
using wav_analysis::Segment;

const std::string kAfterTitle = "wait 7s\n";
// Past the title, the party is Tor the torv, who picks song `n` (1-7).
std::string torv_plays(int n) { return kAfterTitle + "key a\nkey 1\nkey e\nwait 2s\nkey t\nkey 1\nkey " + std::to_string(n) + "\n"; }
// The party turns on the spot, a step of game time each, until long after
// a song's 50 to 100 steps.
std::string turns_past_the_song() {
    std::string script;
    for (int i = 0; i < 110; ++i) script += "key Left\nwait 100ms\n";
    return script;
}

// The real game with a music code and an effect code, Tor the torv alone
// with the built-in mandolin and songs to play; what it played.
struct CardRun {
    HeadlessRun run;
    std::vector<double> wav;
};
CardRun run_card(int code, int effects, const std::string& script) {
    GameFolder game;
    game.settings(Bytes{VIDEO_VGA, 0, uint8_t(code), 0, uint8_t(effects), 0});
    MEMBER m = builtin_party[0];
    set_text_field(m.name, sizeof m.name, "Tor");
    m.member_class = CLASS_TORV;
    m.inventory[2] = 4 | SLOT_EQUIPPED;  // the built-in mandolin
    m.songs_left = 5;
    game.characters({m});
    HeadlessOptions opt;
    opt.env = {{"PC_AUDIO_OUT", (game.dir() / "out.wav").string()}};
    CardRun r{game.run(script, opt), {}};
    if (r.run.status == 3) r.wav = wav_analysis::read_wav((game.dir() / "out.wav").string());
    return r;
}

class CardScenario : public ::testing::TestWithParam<int> {};

TEST_P(CardScenario, ATorvsSongPlaysOnTheCardUntilItFinishes) {
    const int code = GetParam();
    const CardRun r = run_card(code, 9, torv_plays(1) + turns_past_the_song() + "wait 3s\nend\n");  // effects on the XT beep
    const HeadlessRun& run = r.run;
    ASSERT_EQ(run.status, 3) << run.err;
    const std::string& t = run.transcript;
    ASSERT_NE(t.find("Tor begins to play Safety Song.\n"), std::string::npos) << t;
    ASSERT_NE(t.find("Tor finishes playing Safety Song.\n"), std::string::npos) << t;
    EXPECT_EQ(t.find("[message]"), std::string::npos) << t;
    const auto& s = r.wav;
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

// Every torv song on the FM card (the Sound Blaster with the kit's bank)
// and on the General MIDI card (the Roland), with effects on the speaker's
// timed output, which shares the timer with the card's service: the
// melody's notes at their pitch and in their time, and silence from the
// moment the song finishes.
class CardSong : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(CardSong, TheMelodyPlaysAtItsPitchAndNothingHangsAfterTheEnd) {
    const auto [code, n] = GetParam();
    // Ten seconds of the song, then the turns until it has finished.
    const CardRun r = run_card(code, 7, torv_plays(n + 1) + "wait 10s\n" + turns_past_the_song() + "wait 3s\nend\n");
    const HeadlessRun& run = r.run;
    ASSERT_EQ(run.status, 3) << run.err;
    const std::string& t = run.transcript;
    ASSERT_NE(t.find("Tor begins to play "), std::string::npos) << t;
    ASSERT_NE(t.find("Tor finishes playing "), std::string::npos) << t;
    EXPECT_EQ(t.find("[message]"), std::string::npos) << t;

    const auto& s = r.wav;
    const auto g = wav_analysis::sounding(s);
    ASSERT_FALSE(g.empty());
    const double t0 = g.front().from, end = double(s.size()) / kRate;
    EXPECT_GT(t0, 7.0) << "nothing before the song";
    EXPECT_GT(g.back().to - t0, 10 + 50 * 0.1) << describe(g);
    EXPECT_GT(end - g.back().to, 3.0) << "silence once it finished " << describe(g);
    EXPECT_LT(spectrum::ac_rms(spectrum::slice(s, kRate, g.back().to + 0.5, end)), 3);

    // The melody's held notes from 1.5 s on (a song's effect may sound at
    // its start), each where the score puts it. The General MIDI font's
    // samples are tuned within a few cents, a few notes to 12.
    const kit::SongMusic music = kit::song_music(n, false);
    const double sixteenth = kit::midi_tempo(music.ticks_per_sixteenth) / 4e6;
    int at = 0, heard_notes = 0;
    for (const kit::SongNote& note : music.voices[0].notes) {
        const double from = at * sixteenth, to = (at + note.length) * sixteenth;
        at += note.length;
        if (note.note == kit::kRest || note.length < 3 || from < 1.5 || to > 9.5) continue;
        const double f = 440 * std::pow(2.0, (note.note - 57) / 12.0);
        const double len = to - from;
        const auto part = spectrum::slice(s, kRate, t0 + from + 0.25 * len, t0 + from + 0.85 * len);
        const double heard = spectrum::peak_frequency(part, kRate, f * 0.96, f * 1.04);
        EXPECT_NEAR(spectrum::cents(heard, f), 0, code == 3 ? 15 : 5) << "note " << note.note << " at " << from;
        EXPECT_GT(spectrum::amplitude(part, kRate, heard), 150) << "note " << note.note << " at " << from;
        heard_notes++;
    }
    EXPECT_GE(heard_notes, 4) << "notes enough to hear the tune";
}

INSTANTIATE_TEST_SUITE_P(FmAndGeneralMidi, CardSong,
                         ::testing::Combine(::testing::Values(0, 3), ::testing::Range(0, kit::kSongs)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == 0 ? "Fm" : "Gm") + "Song" +
                                    std::to_string(std::get<1>(info.param) + 1);
                         });

// Sound off stops the card's music at once (the notes die away as the
// instrument does), and sound on starts the running song again from its
// beginning.
class CardSoundOff : public ::testing::TestWithParam<int> {};

TEST_P(CardSoundOff, SoundOffSilencesTheCardAndSoundOnStartsTheSongAgain) {
    const CardRun r = run_card(GetParam(), 7, torv_plays(1) + "wait 3s\nkey v\nwait 3s\nkey v\nwait 3s\nend\n");
    const HeadlessRun& run = r.run;
    ASSERT_EQ(run.status, 3) << run.err;
    const size_t off = run.transcript.find("Sound off.\n");
    ASSERT_NE(off, std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("Sound on.\n", off), std::string::npos) << run.transcript;
    const auto& s = r.wav;
    const auto g = wav_analysis::sounding(s);
    ASSERT_EQ(g.size(), 2u) << describe(g);
    EXPECT_GT(g[0].length(), 3 - 0.1) << describe(g);
    EXPECT_LT(g[0].length(), 3 + 1.0) << describe(g);
    EXPECT_GT(g[1].from - g[0].from, 6 - 0.1) << describe(g);
    EXPECT_LT(g[1].from - g[0].from, 6 + 0.1) << describe(g);
    EXPECT_NEAR(double(s.size()) / kRate, g[1].to, 0.1) << describe(g);
    // Both times the song's first note, A4.
    for (const auto& seg : g) {
        const auto first = spectrum::slice(s, kRate, seg.from + 0.15, seg.from + 0.95);
        EXPECT_NEAR(spectrum::cents(spectrum::peak_frequency(first, kRate, 420, 460), 440), 0, 15) << describe(g);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCard, CardSoundOff, ::testing::Range(0, 5));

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
