// What a headless run leaves besides its transcript: the script's
// screenshots of every mode and the WAV file of its sound.
#include "pc/audio.h"
#include "pc/machine.h"
#include "pc/png.h"
#include "run_headless.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

const std::string kCheck = TORV_BUILD_DIR "/pc/check/pccheck";

using Rgb = std::array<int, 3>;

Rgb rgbi(int n) {
    static const uint32_t colours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                         0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                         0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    const uint32_t c = colours[n];
    return {int(c >> 16), int(c >> 8 & 0xFF), int(c & 0xFF)};
}

int dac8(int v) { return (v * 255 + 31) / 63; }

// The check program's pattern above its status lines, as each mode shows it.
Rgb vga_pattern(int x, int y) {
    const int i = (y / 11) * 16 + x / 20;  // its DAC: red bits 0-2, green 3-5, blue 6-7
    return {dac8((i & 7) * 9), dac8(((i >> 3) & 7) * 9), dac8((i >> 6) * 21)};
}
Rgb sixteen_pattern(int x, int y) { return rgbi((x / 20 + y / 22) % 16); }
Rgb cga_pattern(int x, int y) {
    // Blue background, palette 1 in its bright set: 11, 13, 15.
    static const int colour[4] = {1, 11, 13, 15};
    return rgbi(colour[(x / 20 + y / 22) % 4]);
}

TEST(HeadlessShots, EachModeAsThePlayerSeesIt) {
    const HeadlessRun run = run_headless(
        kCheck, "shot vga.png\nkey a\nshot ega.png\nkey b\nshot tandy.png\nkey c\nshot cga.png\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    struct Case {
        const char* name;
        std::function<Rgb(int, int)> pattern;
        Rgb text;
    };
    const Case cases[] = {
        {"vga.png", vga_pattern, {255, 255, 255}},
        {"ega.png", sixteen_pattern, rgbi(15)},
        {"tandy.png", sixteen_pattern, rgbi(15)},
        {"cga.png", cga_pattern, rgbi(15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(pc::png_read(run.shot(c.name).string(), w, h, rgb));
        ASSERT_EQ(w, 320);
        ASSERT_EQ(h, 200);
        int wrong = 0;
        for (int y = 0; y < 176; ++y)
            for (int x = 0; x < 320; ++x) {
                const uint8_t* p = &rgb[(size_t(y) * 320 + x) * 3];
                const Rgb want = c.pattern(x, y);
                if (Rgb{p[0], p[1], p[2]} != want && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << int(p[0]) << " " << int(p[1]) << " "
                                  << int(p[2]) << ", not " << want[0] << " " << want[1] << " " << want[2];
            }
        EXPECT_EQ(wrong, 0);
        // The status lines below: text in white.
        int text = 0;
        for (int y = 176; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                const uint8_t* p = &rgb[(size_t(y) * 320 + x) * 3];
                text += Rgb{p[0], p[1], p[2]} == c.text;
            }
        EXPECT_GT(text, 100);
    }
}

TEST(HeadlessShots, AShotThatCannotBeWrittenEndsTheRun) {
    const auto shots = make_run_folder();
    std::filesystem::create_directory(shots / "taken.png");  // a folder in the way
    const HeadlessRun run = run_headless(kCheck, "key a\nshot taken.png\nkey Esc\n", HeadlessEnv{{"PC_SHOTS", shots.string()}});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "pc: cannot write the screenshot '" + (shots / "taken.png").string() + "'\n");
    // What was shown up to then is in the transcript.
    EXPECT_NE(run.transcript.find("key scan=30 char=97"), std::string::npos);
    EXPECT_EQ(run.transcript.find("key scan=1 "), std::string::npos);
    std::filesystem::remove_all(shots);
}

uint32_t le32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}

// The sound of a whole run, from boot to its end, as a WAV file whose
// header gives its true length. Nothing plays in the check program, so it
// is silence.
TEST(HeadlessWav, HoldsTheWholeRun) {
    struct Case {
        std::string script;
        HeadlessEnv env;
        int status;
        size_t min_samples, max_samples;
    };
    const Case cases[] = {
        // A second's wait and the first screen's two retrace waits.
        {"wait 1s\n", {}, 3, 44100, 44100 + 2000},
        // A timeout ends at 3 machine seconds exactly.
        {"wait 3600s\n", {{"PC_TIMEOUT", "3"}}, 4, 3 * 44100, 3 * 44100},
        {"key Esc\n", {}, 0, 1, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        HeadlessEnv env = c.env;
        const auto dir = make_run_folder();
        const auto wav = dir / "out.wav";
        env.push_back({"PC_AUDIO_OUT", wav.string()});
        const HeadlessRun run = run_headless(kCheck, c.script, env);
        EXPECT_EQ(run.status, c.status) << run.err;
        const std::string f = read_whole_file(wav);
        ASSERT_GE(f.size(), 44u);
        const size_t samples = (f.size() - 44) / 2;
        EXPECT_EQ(f.size(), 44 + samples * 2);
        EXPECT_GE(samples, c.min_samples);
        EXPECT_LE(samples, c.max_samples);
        EXPECT_EQ(f.substr(0, 4), "RIFF");
        EXPECT_EQ(le32(f, 4), f.size() - 8);
        EXPECT_EQ(f.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le32(f, 16), 16u);
        EXPECT_EQ(le32(f, 20), 1u | 1u << 16);  // PCM, mono
        EXPECT_EQ(le32(f, 24), 44100u);
        EXPECT_EQ(le32(f, 28), 88200u);
        EXPECT_EQ(le32(f, 32), 2u | 16u << 16);  // 2 bytes a sample, 16 bits
        EXPECT_EQ(f.substr(36, 4), "data");
        EXPECT_EQ(le32(f, 40), samples * 2);
        EXPECT_EQ(f.find_first_not_of('\0', 44), std::string::npos);
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
