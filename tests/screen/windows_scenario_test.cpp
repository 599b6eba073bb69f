// The screen layer run headless as a program: a session driven by a script,
// checked through the transcript, a screenshot and the exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/png.h"
#include "run_headless.h"
#include "screen/text.h"

namespace {

const std::string program = TORV_BUILD_DIR "/tests/windows_scenario";

// The script of a visit: the name typed, "Yes, or" clicked, "(continue)"
// clicked, the missing key retried and then ignored; at the end the
// question of the log file that cannot be created.
std::string visit(const std::string& last_answer) {
    return "mouse -120 120\n"  // the pointer out of the way, to (100, 120)
           "type Bob\n"
           "key Enter\n"
           "mouse 100 -70\n"  // onto the line "Yes, or" (200, 50)
           "click left\n"
           "mouse -160 126\n"  // onto "(continue)" (40, 176)
           "wait 500ms\n"
           "click left\n"
           "key r\n"
           "key i\n"
           "wait 3s\n"
           "shot boxes.png\n" +
           last_answer + "\n";
}

const std::string shown_before_the_log =
    "Welcome, traveller.\n"
    "Name? "
    "Bob"
    "\n"
    "Hello, Bob!\n"
    "Stay a while?\n"
    "   Yes, or\n"
    "   No\n"
    "You stay.\n"
    "[message] The gate is shut.\n"
    "[disk] gate.key rb\n"
    "[disk] gate.key rb\n"
    "No key.\n"
    "The road winds north through the old forest, past the ruined tower and down to the river.\n"
    "[disk] nodir\\road.log wb\n";

TEST(WindowsScenario, ExitGameEndsTheSessionWithStatusOne) {
    const HeadlessRun run = run_headless(program, visit("key e"));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.transcript, shown_before_the_log);
}

TEST(WindowsScenario, IgnoreGoesOnToTheLastMessage) {
    const HeadlessRun run = run_headless(program, visit("key i") + "key Enter\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.transcript, shown_before_the_log + "[message] Still here.\n");
}

TEST(WindowsScenario, NoAnswerLeavesTheProgramWaitingInTheBox) {
    const HeadlessRun run = run_headless(program, visit("wait 1s"));
    EXPECT_EQ(run.status, 3) << run.err;  // the script ran out
    EXPECT_EQ(run.transcript, shown_before_the_log);
}

// The screenshot, read as text: the cells whose set pixels show a colour.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    bool is(int x, int y, const uint8_t colour[3]) const {
        const uint8_t* p = &rgb[size_t(y * w + x) * 3];
        return p[0] == colour[0] && p[1] == colour[1] && p[2] == colour[2];
    }
    std::string text(int x, int y, int cells, const uint8_t colour[3]) const {
        std::string s;
        for (int c = 0; c < cells; c++) {
            char found = '?';
            for (int ch = 0x20; ch < 0x7F && found == '?'; ch++) {
                bool same = true;
                for (int i = 0; i < 8 && same; i++)
                    for (int j = 0; j < 8 && same; j++)
                        same = bool(glyph_font[ch - 0x20][i] & (0x80 >> j)) == is(x + 8 * c + j, y + i, colour);
                if (same) found = char(ch);
            }
            s += found;
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
};

uint8_t dac_to_rgb(int v) { return uint8_t((v * 255 + 31) / 63); }

TEST(WindowsScenario, ScreenShowsTheScrolledTextAndTheBox) {
    const HeadlessRun run = run_headless(program, visit("key e"));
    Shot shot;
    ASSERT_TRUE(pc::png_read(run.shot("boxes.png").string(), shot.w, shot.h, shot.rgb));
    ASSERT_EQ(shot.w, 320);
    ASSERT_EQ(shot.h, 200);
    const uint8_t black[3] = {0, 0, 0};
    const std::vector<std::string> rows = {
        "Stay a while?",  "Yes, or",          "No",          "You stay.", "No key.", "The road winds",
        "north through the", "old forest, past", "the ruined tower", "and down to the", "river.", "",
    };
    for (int r = 0; r < 12; r++) EXPECT_EQ(shot.text(168, 8 + 8 * r, 17, black), rows[size_t(r)]) << "row " << r;
    const uint8_t box_text[3] = {dac_to_rgb(63), dac_to_rgb(60), dac_to_rgb(30)};
    EXPECT_EQ(shot.text(28, 153, 34, box_text), "Cannot create file");
    EXPECT_EQ(shot.text(28, 161, 34, box_text), "nodir\\road.log");
    const uint8_t white[3] = {255, 255, 255};
    EXPECT_EQ(shot.text(132, 173, 7, white), "(retry)");
}

}  // namespace
