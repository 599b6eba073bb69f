// End to end, every torv song on the FM card (the Sound Blaster with the
// kit's bank) and on the General MIDI card (the Roland), with effects on
// the speaker's timed output, which shares the timer with the card's
// service: the melody's notes at their pitch and in their time, and
// silence from the moment the song finishes.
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

// Tor the torv alone, with the built-in mandolin and songs to play.
void torv_party(const GameFolder& game) {
    MEMBER m = builtin_party[0];
    set_text_field(m.name, sizeof m.name, "Tor");
    m.member_class = CLASS_TORV;
    m.inventory[2] = 4 | SLOT_EQUIPPED;
    m.songs_left = 5;
    game.characters({m});
}

class CardSong : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(CardSong, TheMelodyPlaysAtItsPitchAndNothingHangsAfterTheEnd) {
    const auto [code, n] = GetParam();
    GameFolder game;
    game.settings(Bytes{VIDEO_VGA, 0, uint8_t(code), 0, 7, 0});
    torv_party(game);
    // Ten seconds of the song, then the party turns on the spot, a step a
    // turn, until long after the song's 50 to 100 steps.
    std::string script =
        "wait 7s\nkey a\nkey 1\nkey e\nwait 2s\nkey t\nkey 1\nkey " + std::to_string(n + 1) + "\nwait 10s\n";
    for (int i = 0; i < 110; ++i) script += "key Left\nwait 100ms\n";
    script += "wait 3s\nend\n";
    HeadlessOptions opt;
    opt.env = {{"PC_AUDIO_OUT", (game.dir() / "out.wav").string()}};
    const HeadlessRun run = game.run(script, opt);
    ASSERT_EQ(run.status, 3) << run.err;
    const std::string& t = run.transcript;
    ASSERT_NE(t.find("Tor begins to play "), std::string::npos) << t;
    ASSERT_NE(t.find("Tor finishes playing "), std::string::npos) << t;
    EXPECT_EQ(t.find("[message]"), std::string::npos) << t;

    const auto s = wav_analysis::read_wav((game.dir() / "out.wav").string());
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
    GameFolder game;
    game.settings(Bytes{VIDEO_VGA, 0, uint8_t(GetParam()), 0, 7, 0});
    torv_party(game);
    HeadlessOptions opt;
    opt.env = {{"PC_AUDIO_OUT", (game.dir() / "out.wav").string()}};
    const HeadlessRun run =
        game.run("wait 7s\nkey a\nkey 1\nkey e\nwait 2s\nkey t\nkey 1\nkey 1\nwait 3s\nkey v\nwait 3s\nkey v\nwait 3s\nend\n", opt);
    ASSERT_EQ(run.status, 3) << run.err;
    const size_t off = run.transcript.find("Sound off.\n");
    ASSERT_NE(off, std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("Sound on.\n", off), std::string::npos) << run.transcript;
    const auto s = wav_analysis::read_wav((game.dir() / "out.wav").string());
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

}  // namespace
