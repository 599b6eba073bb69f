// The real torvgame in a game folder set up for one sound code, for music
// and effects alike, run headless with what it plays written to a WAV file
// (PC_AUDIO_OUT) and read back.
#pragma once

#include <string>
#include <vector>

#include "engine/game_fixture.h"
#include "wav_analysis.h"

namespace sound_game {

// The codes of setup.zvd: 5 and 6 the measured output (0 here), 7 to 11
// the outputs 0 to 4.
constexpr int16_t kFirstCode = 5, kLastCode = 11;

inline int16_t output_of(int16_t code) { return code >= 7 ? int16_t(code - 7) : int16_t(0); }

// Run with the code as the test's parameter.
class SoundGame : public ::testing::TestWithParam<int16_t> {
protected:
    explicit SoundGame(uint8_t video = VIDEO_VGA) : game_(video), video_(video) {}
    void SetUp() override {
        const uint8_t code = uint8_t(GetParam());
        game_.settings(game_test::Bytes{video_, 0, code, 0, code, 0});
    }
    std::string wav_path() const { return (game_.dir() / "out.wav").string(); }
    HeadlessRun run_game(const std::string& script) const {
        HeadlessOptions opt;
        opt.env = {{"PC_AUDIO_OUT", wav_path()}};
        return game_.run(script, opt);
    }
    std::vector<double> played() const { return wav_analysis::read_wav(wav_path()); }

    game_test::GameFolder game_;
    uint8_t video_;
};

}  // namespace sound_game
