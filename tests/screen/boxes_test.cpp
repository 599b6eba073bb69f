// The message box and the disk-error box: what they show, the keys and
// clicks that answer them, the palette, and the end through "(exit game)".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pc/ega.h"
#include "pc/vga.h"
#include "screen/boxes.h"
#include "windows_fixture.h"

namespace {

using screen_test::vga_pixel;

// Runs the message box and the disk-error box on scripted input and checks the text on the screen,
// the answer returned and the window state left behind. Both calls hold control until something
// answers them, so a test queues its keys, moves and clicks first and reads the results after the
// call returns. The text can still be read then, because with no window beneath it the closed box
// stays in screen memory. pending() at 0 shows that the box took the whole script and did not
// close early.
class Boxes : public screen_test::Screen {
protected:
    // The two text lines of a box, as the screen shows them.
    static std::string line(int n) { return screen_text(28, 153 + 8 * n, 34, 0xC); }
    // line() always reads 34 columns, so a 5-letter message comes back with trailing blanks that
    // have to go before the comparison.
    static std::string trimmed(std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    std::vector<uint8_t> screen() const { return screen_test::snapshot(screen_test::vga_screen(), 64000); }
};

TEST_F(Boxes, MessageShowsOnTwoLinesOf34) {
    // 74 characters, six more than the two lines of 34 can hold.
    const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.,;:!?-+*/()";
    struct Case {
        size_t length;
        std::string first, second;
    };
    // The lengths sit on either side of each break: 34 fills the first line, 35 puts one
    // character, the 8, on the second, 68 fills both, and 74 loses its last six.
    const Case cases[] = {
        {5, "abcde", ""},
        {34, letters.substr(0, 34), ""},
        {35, letters.substr(0, 34), letters.substr(34, 1)},
        {68, letters.substr(0, 34), letters.substr(34, 34)},
        {74, letters.substr(0, 34), letters.substr(34, 34)},
    };
    for (const auto& c : cases) {
        const std::string text = letters.substr(0, c.length);
        key("Enter");
        EXPECT_EQ(message_box(text.c_str()), 0);
        EXPECT_EQ(trimmed(line(0)), c.first) << c.length;
        EXPECT_EQ(trimmed(line(1)), c.second) << c.length;
        EXPECT_EQ(screen_text(28, 173, 10, 0xF), "(continue)");
        // The same total after each case shows that a box gives back the memory it took, and the
        // end mark in entry 0 that none of its elements stay in the tree.
        EXPECT_EQ(window_memory_used, 65536);
        EXPECT_EQ(the_tree[0].kind, ELEMENT_END);
    }
}

TEST_F(Boxes, MessageClosesOnItsKeysOnly) {
    const char* closers[] = {"Enter", "Esc", "Space", "C", "c", "F1"};
    for (const char* k : closers) {
        // None of these may close the box, not even Ctrl+C, although plain C does. If one did, the
        // call would return early and the keys behind it would still be pending.
        keys({"x", "Up", "1", "Tab", "Backspace", "Home", "F2", "Ctrl+C"});
        key(k);
        message_box("Press on.");
        EXPECT_EQ(pending(), 0u) << k;
    }
}

// The later() checks take their turn between the moves, while the box is still open and entry 3 of
// the tree is its "(continue)". If the right button closed the box, the last click would be left
// pending.
TEST_F(Boxes, MessageClosesOnAClickOnContinueAndLightsIt) {
    move_to(60, 156);  // the text: a click there does nothing
    click();
    move_to(40, 176);  // "(continue)"
    later([] { EXPECT_EQ(the_tree[3].colour, COLOUR_HIGHLIGHT); });
    move_to(150, 176);  // off it: it stays lit
    later([] { EXPECT_EQ(the_tree[3].colour, COLOUR_HIGHLIGHT); });
    move_to(100, 176);
    click(1);  // the right button does nothing
    click();
    message_box("Click to go on.");
    EXPECT_EQ(pending(), 0u);
}

TEST_F(Boxes, BoxOverAWindowRedrawsItWhenClosed) {
    pointer_show_count = -100;  // the pointer stays off the screen here
    // A window of two elements, with the zeroed third entry ending the list.
    ELEMENT form[3] = {{ELEMENT_SHAPE, 0, 0, 320, 200, nullptr, 0x11, 0, 0},
                       {ELEMENT_LABEL, 24, 150, 0, 0, "the form beneath", COLOUR_TITLE, 0, 0},
                       {}};
    // An arbitrary total, so that the last check shows the count returning to what it was and not
    // to a fixed start value.
    window_memory_used = 5000;
    RECT rect;
    ELEMENT* w = open_window(0, 0, form, &rect);
    draw_tree(the_tree, &rect);
    // Taken after the form is drawn and before the box opens, so the comparison covers all 64000
    // pixels that the box may have touched.
    const auto before = screen();
    key("Enter");
    message_box("Over the form.");
    EXPECT_EQ(screen(), before);
    // The form's two elements are still in place, and the box's elements behind them are gone.
    EXPECT_EQ(the_tree[2].kind, ELEMENT_END);
    close_window(w, &rect);
    EXPECT_EQ(window_memory_used, 5000);
}

TEST_F(Boxes, NoRoomForTheBoxReturnsAtOnce) {
    // Leaves 100 bytes, too few for either box. No input is queued, so a call that waited for an
    // answer would not get one here.
    window_memory_used = WINDOW_MEMORY_SIZE - 100;
    testing::internal::CaptureStdout();
    EXPECT_EQ(message_box("Nowhere to go."), 0);
    EXPECT_EQ(disk_error_box("a.dat", "rb"), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Window memory full - overflowed"), std::string::npos);
    // A refused window must not change the count.
    EXPECT_EQ(window_memory_used, WINDOW_MEMORY_SIZE - 100);
}

TEST_F(Boxes, ValueOutOfRange) {
    key("Enter");
    EXPECT_EQ(report_value_out_of_range(), 0);
    EXPECT_EQ(trimmed(line(0)), "Value out of range!");
}

// 0 stands for ignore and -1 for retry. In the row of keys that do nothing, the final r gives the
// -1, and an earlier key that answered would leave input pending.
TEST_F(Boxes, DiskErrorAnswersByItsButtonsAndLetters) {
    struct Case {
        const char* what;
        // The fixture comes in as a parameter because the table's lambdas capture nothing; each
        // one only queues input, before the box opens.
        std::function<void(Boxes*)> input;
        int16_t answer;
    };
    const Case cases[] = {
        {"i", [](Boxes* b) { b->key("i"); }, 0},
        {"I", [](Boxes* b) { b->key("I"); }, 0},
        {"r", [](Boxes* b) { b->key("r"); }, -1},
        {"R", [](Boxes* b) { b->key("R"); }, -1},
        {"Esc, Enter, Space and C do nothing",
         [](Boxes* b) { b->keys({"Esc", "Enter", "Space", "C", "F1", "x", "r"}); }, -1},
        {"click (ignore)", [](Boxes* b) { b->move_to(40, 176); b->click(); }, 0},
        {"click (retry)", [](Boxes* b) { b->move_to(140, 176); b->click(); }, -1},
        {"a click beside the buttons does nothing",
         [](Boxes* b) { b->move_to(100, 176); b->click(); b->move_to(60, 160); b->click(); b->key("i"); }, 0},
    };
    for (const auto& c : cases) {
        c.input(this);
        EXPECT_EQ(disk_error_box("pics\\orc.pic", "rb"), c.answer) << c.what;
        EXPECT_EQ(pending(), 0u) << c.what;
        EXPECT_EQ(window_memory_used, 65536) << c.what;
    }
}

TEST_F(Boxes, DiskErrorSaysWhatFailed) {
    struct Case {
        const char *name, *mode, *first, *second;
    };
    // The modes that start with w give "Cannot create file", while r+b counts as reading although
    // it can also write. The last name is cut after 25 characters, at "file1".
    const Case cases[] = {
        {"pics\\orc.pic", "rb", "Please insert disk with file", "pics\\orc.pic"},
        {"roster.chr", "wb", "Cannot create file", "roster.chr"},
        {"spells.txt", "wt", "Cannot create file", "spells.txt"},
        {"roster.par", "r+b", "Please insert disk with file", "roster.par"},
        {"newdpics\\longername\\file12.pic", "rb", "Please insert disk with file", "newdpics\\longername\\file1"},
    };
    for (const auto& c : cases) {
        key("i");
        disk_error_box(c.name, c.mode);
        EXPECT_EQ(trimmed(line(0)), c.first) << c.name;
        EXPECT_EQ(trimmed(line(1)), c.second) << c.name;
        EXPECT_EQ(screen_text(28, 173, 8, 0xF), "(ignore)");
        EXPECT_EQ(screen_text(132, 173, 7, 0xF), "(retry)");
        EXPECT_EQ(screen_text(200, 173, 11, 0xF), "(exit game)");
    }
}

TEST_F(Boxes, DiskErrorSetsTheCurrentPaletteOnVga) {
    // The remainder by 64 keeps each value within the 6 bits of a DAC entry, and the step of 5
    // makes neighbouring entries differ, so a shifted copy would be noticed.
    for (int i = 0; i < 768; i++) current_palette.vga_dac[i] = uint8_t((i * 5) % 64);
    key("i");
    disk_error_box("x.dat", "rb");
    EXPECT_EQ(std::memcmp(pc::vga_dac(), current_palette.vga_dac, 768), 0);
}

class BoxesOnEga : public Boxes {
protected:
    // Replaces the usual start, so the inherited helpers work on an EGA machine.
    void SetUp() override { start(VIDEO_EGA, true); }
};

// Each plane holds one bit of a pixel's colour, and plane p adds 1 << p: a pixel set in planes 0,
// 1 and 2 reads as 1 + 2 + 4 = 7.
int ega_pixel(int x, int y) {
    int v = 0;
    for (int p = 0; p < 4; p++)
        if (pc::ega_plane_byte(p, pc::ega_offset(x, y)) & pc::ega_bit(x)) v |= 1 << p;
    return v;
}

TEST_F(BoxesOnEga, DiskErrorSetsThePaletteBeforeItDraws) {
    // Maps each colour to the next one, with 15 going to 0, so 6 is drawn as 7 and 5 as 6. Had the
    // box been drawn before the map was set, its pixels would not show these values.
    for (int v = 0; v < 256; v++) current_palette.ega_colour_map[v] = uint8_t((v + 1) & 15);
    key("i");
    disk_error_box("x.dat", "rb");
    EXPECT_EQ(std::memcmp(colour_map, current_palette.ega_colour_map, 256), 0);
    EXPECT_EQ(ega_pixel(24, 150), 7);  // the box's fill 6, mapped
    EXPECT_EQ(ega_pixel(20, 145), 6);  // its border 5, mapped
}

// EXPECT_EXIT runs its block in a child process, so the exit does not end the test run. The input
// is queued inside the block, next to the call that uses it.
TEST_F(Boxes, ExitGameEndsTheProgram) {
    EXPECT_EXIT(
        {
            key("e");
            disk_error_box("gone.dat", "rb");
        },
        testing::ExitedWithCode(1), "");
    // x 210 falls on "(exit game)", whose text starts at x 200.
    EXPECT_EXIT(
        {
            move_to(210, 176);
            click();
            disk_error_box("gone.dat", "rb");
        },
        testing::ExitedWithCode(1), "");
}

}  // namespace
