// The message window: the font, the tokenizer, word wrap, backspace, the
// smooth scroll over the paper, and the glyph routines.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "pc/ega.h"
#include "screen/text.h"
#include "windows_fixture.h"

namespace {

using screen_test::paper_pixel;
using screen_test::sheet_pixel;
using screen_test::vga_pixel;

// ---- the font --------------------------------------------------------------

TEST(Font, BottomRowOfEveryGlyphIsEmpty) {
    for (int c = 0; c < 96; c++) EXPECT_EQ(glyph_font[c][7], 0) << "character " << c + 0x20;
}

TEST(Font, PrintableGlyphsAreDistinctAndSpaceAndDeleteAreBlank) {
    const uint8_t blank[8] = {};
    EXPECT_EQ(std::memcmp(glyph_font[0], blank, 8), 0);
    EXPECT_EQ(std::memcmp(glyph_font[0x7F - 0x20], blank, 8), 0);
    for (int a = 0x21; a < 0x7F; a++) {
        EXPECT_NE(std::memcmp(glyph_font[a - 0x20], blank, 8), 0) << char(a) << " is blank";
        for (int b = a + 1; b < 0x7F; b++)
            EXPECT_NE(std::memcmp(glyph_font[a - 0x20], glyph_font[b - 0x20], 8), 0)
                << char(a) << " looks like " << char(b);
    }
}

// Small letters stand on one line and start at one height (row 2); those
// with a tail reach the last drawn row, so that g, p, q and y do not read
// as 9, P or a raised letter.
TEST(Font, SmallLettersKeepToTheirHeight) {
    for (char c : std::string("acegmnopqrsuvwxyz")) {
        const uint8_t* g = glyph_font[c - 0x20];
        EXPECT_EQ(g[0] | g[1], 0) << c << " reaches above the small letters";
        EXPECT_NE(g[2], 0) << c << " starts below the small letters";
    }
    for (char c : std::string("gjpqy")) EXPECT_NE(glyph_font[c - 0x20][6], 0) << c << " has no tail";
}

TEST(Font, CharactersOutsideTheFontAreBlank) {
    const uint8_t blank[8] = {};
    for (int c : {0x00, 0x08, 0x1F, 0x80, 0xC4, 0xFF})
        EXPECT_EQ(std::memcmp(glyph_for(uint8_t(c)), blank, 8), 0) << c;
    EXPECT_EQ(glyph_for('A'), glyph_font['A' - 0x20]);
}

// ---- the tokenizer ---------------------------------------------------------

struct Token {
    int16_t kind;
    std::string text;
    bool operator==(const Token& o) const { return kind == o.kind && text == o.text; }
};

std::vector<Token> tokens_of(const std::string& text) {
    std::vector<Token> out;
    const char* p = text.c_str();
    for (int guard = 0; guard < 100; guard++) {
        const int16_t kind = next_text_token(&p);
        out.push_back({kind, token_buffer});
        if (kind == TOKEN_END) break;
    }
    return out;
}

struct TokenCase {
    const char* name;
    std::string text;
    std::vector<Token> expected;
};

const Token END{TOKEN_END, ""};
const Token BREAK{TOKEN_LINE_BREAK, ""};
Token word(const std::string& s) { return {TOKEN_WORD, s}; }
Token blanks(const std::string& s) { return {TOKEN_BLANKS, s}; }

TEST(Tokenizer, SplitsTextIntoWordsBlankRunsAndLineBreaks) {
    const std::string letters20 = "abcdefghijklmnopqrst";
    const TokenCase cases[] = {
        {"words, blanks, newlines", "ab  cd\n\n\nx", {word("ab"), blanks("  "), word("cd"), BREAK, word("x"), END}},
        {"tabs are blanks", "\t \tz", {blanks("\t \t"), word("z"), END}},
        {"backspaces belong to words", "a\bb!", {word("a\bb!"), END}},
        {"a control byte is a word of its own", "a\x01" "b", {word("a"), word("\x01"), word("b"), END}},
        {"high bytes and 7Fh too", "\x80\x7F", {word("\x80"), word("\x7F"), END}},
        {"a word is cut at the line's width", letters20, {word(letters20.substr(0, 17)), word("rst"), END}},
        {"backspaces do not count to the width", letters20.substr(0, 17) + "\b\bq",
         {word(letters20.substr(0, 17) + "\b\b"), word("q"), END}},
        {"a blank run is cut at the line's width", std::string(20, ' ') + "x",
         {blanks(std::string(17, ' ')), blanks("   "), word("x"), END}},
        {"the buffer holds 39 characters", std::string(45, '\b'),
         {word(std::string(39, '\b')), word(std::string(6, '\b')), END}},
        {"empty", "", {END}},
    };
    for (const auto& c : cases) EXPECT_EQ(tokens_of(c.text), c.expected) << c.name;
}

// ---- printing --------------------------------------------------------------

using MessageWindow = screen_test::Screen;

struct PrintCase {
    const char* name;
    std::string text;
    std::vector<std::string> rows;  // from row 0
    int16_t row, column;            // the cursor afterwards
};

TEST_F(MessageWindow, WrapsWordsAtTheRightEdge) {
    const std::string a17(17, 'a'), a12(12, 'a'), a11(11, 'a');
    const PrintCase cases[] = {
        {"several newlines are one line break", "word\n\n\nother", {"word", "other"}, 1, 5},
        {"blanks never begin a line", "   word", {"word"}, 0, 4},
        {"a 17-letter word fills the row", a17 + " b", {a17, "b"}, 1, 1},
        {"5 letters at column 13 move on", a12 + " bbbbb", {a12, "bbbbb"}, 1, 5},
        {"5 letters at column 12 end at 16", a11 + " bbbbb", {a11 + " bbbbb"}, 0, 17},
        {"backspace after a full row stays on it", a17 + "\b", {std::string(16, 'a')}, 0, 16},
        {"backspace at column 0 does nothing", "\b\bok", {"ok"}, 0, 2},
        {"backspace on a new line stays there", "ab\nc\b\b\bx", {"ab", "x"}, 1, 1},
        {"a long word is broken at the width", "abcd " + std::string(20, 'z'),
         {"abcd", std::string(17, 'z'), "zzz"}, 2, 3},
        {"a long blank run is dropped at the break", "ab" + std::string(30, ' ') + "cd", {"ab", "cd"}, 1, 2},
        {"tabs show as blanks", "a\tb", {"a b"}, 0, 3},
        {"bytes outside the font are blank cells", "a\x01" "b\x80" "c\x7F", {"a b c"}, 0, 6},
    };
    for (const auto& c : cases) {
        clear_text_window();
        print_text(c.text.c_str());
        std::vector<std::string> rows;
        for (int r = 0; r < TEXT_ROWS; r++) rows.push_back(text_line(r));
        std::vector<std::string> expected = c.rows;
        expected.resize(TEXT_ROWS);
        EXPECT_EQ(rows, expected) << c.name;
        EXPECT_EQ(text_row, c.row) << c.name;
        EXPECT_EQ(text_column, c.column) << c.name;
    }
}

// Everything of the window that the cells touched is on the screen too, and
// nothing left of the text area or right of it changed.
TEST_F(MessageWindow, CellsGoStraightToTheScreenInsideTheTextArea) {
    print_text("\b");
    print_text(std::string(17, 'W').c_str());
    print_text("\b\b");
    print_text("xy\n\x81\x82 tail");
    for (int y = 0; y < 120; y++)
        for (int x = 160; x < 320; x++)
            ASSERT_EQ(vga_pixel(x, y), play_screen_back_buffer[y * 320 + x]) << x << "," << y;
    for (int y = 8; y < 104; y++)
        for (int x : {160, 163, 167, 304, 311})
            ASSERT_EQ(play_screen_back_buffer[y * 320 + x], paper_pixel(x - 160, y)) << x << "," << y;
    EXPECT_EQ(text_line(0), std::string(15, 'W') + "xy");
    EXPECT_EQ(text_line(1), "   tail");
}

TEST_F(MessageWindow, EmptyTextStillShowsThePointer) {
    pointer_visible = 0;
    pointer_show_count = 0;
    print_text("");
    EXPECT_EQ(pointer_visible, 1);
    EXPECT_EQ(pointer_show_count, 1);
    print_text("x");  // hides and shows again: the count stays
    EXPECT_EQ(pointer_show_count, 1);
    EXPECT_EQ(text_line(0), "x");
}

// The window's working image rows 8-102 of column 160-310.
std::vector<uint8_t> text_area() {
    std::vector<uint8_t> v;
    for (int y = 8; y <= 102; y++)
        v.insert(v.end(), play_screen_back_buffer + y * 320 + 160, play_screen_back_buffer + y * 320 + 311);
    return v;
}

TEST_F(MessageWindow, NewlineOnTheLastRowScrollsOneLineAtEverySpeed) {
    for (uint8_t speed = 0; speed < 4; speed++) {
        clear_text_window();
        text_scroll_speed = speed;
        for (int r = 0; r < TEXT_ROWS; r++) {
            const std::string line = "line " + std::to_string(r) + (r + 1 < TEXT_ROWS ? "\n" : "");
            print_text(line.c_str());
        }
        ASSERT_EQ(text_row, 11);
        const uint8_t frame = scroll_frame_index;
        const std::vector<uint8_t> before = text_area();
        print_text("\n");
        EXPECT_EQ(text_row, 11) << int(speed);
        EXPECT_EQ(text_column, 0) << int(speed);
        for (int r = 0; r < 11; r++) EXPECT_EQ(text_line(r), "line " + std::to_string(r + 1)) << int(speed);
        EXPECT_EQ(text_line(11), "") << int(speed);
        // Everything moved up exactly 8 rows, and 8 rows of paper came in
        // from the saved rows 8 to 15.
        const std::vector<uint8_t> after = text_area();
        for (int d = 8; d + 8 <= 102; d++)
            ASSERT_EQ(0, std::memcmp(&after[size_t(d - 8) * 151], &before[size_t(d) * 151], 151)) << d;
        for (int i = 0; i < 8; i++)
            for (int x = 0; x < 151; x++)
                ASSERT_EQ(play_screen_back_buffer[(95 + i) * 320 + 160 + x], paper_pixel(x, 8 + i)) << i;
        EXPECT_EQ(text_texture_row, 16);
        EXPECT_EQ(scroll_frame_index, (frame + 1) % 4);
        // The screen shows the working image, and the slanted top edge
        // (left of x 159 the scroll piece lies over it).
        for (int y = 8; y <= 102; y++)
            for (int x = 160; x < 312; x++) ASSERT_EQ(vga_pixel(x, y), play_screen_back_buffer[y * 320 + x]);
        for (int j = 4; j < 160; j++) ASSERT_EQ(vga_pixel(155 + j, 3), play_screen_back_buffer[3 * 320 + 160 + j]);
        for (int j = 1; j < 160; j++) ASSERT_EQ(vga_pixel(158 + j, 5), play_screen_back_buffer[5 * 320 + 160 + j]);
    }
}

TEST_F(MessageWindow, PaperRunsOnEndlesslyAndClearStartsItAgain) {
    text_scroll_speed = 3;
    for (int r = 0; r < 11; r++) print_text("x\n");
    ASSERT_EQ(text_texture_row, 8);  // nothing scrolled yet
    for (int i = 0; i < 12; i++) print_text("\n");
    // 96 rows fed: 8 to 102 and then 8 again.
    EXPECT_EQ(text_texture_row, 9);
    for (int x = 0; x < 151; x++) {
        ASSERT_EQ(play_screen_back_buffer[102 * 320 + 160 + x], paper_pixel(x, 8));
        ASSERT_EQ(play_screen_back_buffer[101 * 320 + 160 + x], paper_pixel(x, 102));
    }
    // The roll's edge under the text shows the next paper rows.
    for (int x = 0; x < 4; x++) EXPECT_EQ(vga_pixel(160 + x, 103), paper_pixel(x, 9));
    EXPECT_EQ(vga_pixel(161, 104), paper_pixel(1, 10));
    EXPECT_EQ(vga_pixel(161, 105), paper_pixel(1, 11));

    clear_and_print("again");
    EXPECT_EQ(text_texture_row, 8);
    EXPECT_EQ(text_line(0), "again");
    EXPECT_EQ(text_row, 0);
    EXPECT_EQ(text_column, 5);
    for (int y = 0; y < 120; y++)
        for (int x = 160; x < 320; x++)
            if (y < 8 || y > 15 || x > 208) {
                ASSERT_EQ(vga_pixel(x, y), paper_pixel(x - 160, y)) << x << "," << y;
            }
}

// Once the paper has scrolled, the rows under the text are no longer the
// saved rows at the same height: a cell shows, and a backspace puts back,
// the paper that lies there now.
TEST_F(MessageWindow, CellsAfterAScrollSitOnTheScrolledPaper) {
    const struct {
        uint8_t speed;
        int lines;  // printed before; 11 and more scroll
    } cases[] = {{0, 11}, {0, 14}, {3, 20}, {2, 120}};
    for (const auto& c : cases) {
        clear_text_window();
        text_scroll_speed = c.speed;
        for (int i = 0; i < c.lines; i++) print_text("line\n");
        const std::vector<uint8_t> before = text_area();
        print_text("Wg x");
        EXPECT_EQ(text_line(11), "Wg x") << c.lines;
        for (int y = 8; y <= 102; y++)
            for (int x = 160; x < 312; x++)
                ASSERT_EQ(vga_pixel(x, y), play_screen_back_buffer[y * 320 + x]) << c.lines << " at " << x << "," << y;
        print_text("\b\b\b\b");
        EXPECT_EQ(text_area(), before) << c.lines;
        EXPECT_EQ(text_column, 0);
    }
}

// Row 103, under the bottom text line, belongs to the roll that the scroll
// draws there; the bottom line's cells stop above it.
TEST_F(MessageWindow, BottomLineLeavesTheRollBeneathIt) {
    for (int i = 0; i < 12; i++) print_text("line\n");
    std::vector<uint8_t> roll;
    for (int x = 160; x < 320; x++) roll.push_back(vga_pixel(x, 103));
    print_text("Wg xy\b\b");
    std::vector<uint8_t> after;
    for (int x = 160; x < 320; x++) after.push_back(vga_pixel(x, 103));
    EXPECT_EQ(after, roll);
    EXPECT_EQ(text_line(11), "Wg");
}

// The same window on every adapter: what the screen shows of the text area
// is the working image through the colour map.
class MessageWindowOnEveryAdapter : public screen_test::Screen, public ::testing::WithParamInterface<uint8_t> {
protected:
    void SetUp() override {
        start(GetParam(), true);
        for (int i = 0; i < 256; i++) colour_map[i] = uint8_t((i * 7 + 3) & 15);
    }
    static int shown(int x, int y) {
        switch (video_type) {
        case VIDEO_CGA:
            return screen_test::cga_pixel(x, y);
        case VIDEO_TANDY:
            return screen_test::tandy_pixel(x, y);
        case VIDEO_EGA: {
            int v = 0;
            for (int p = 0; p < 4; p++)
                if (pc::ega_plane_byte(p, pc::ega_offset(x, y)) & pc::ega_bit(x)) v |= 1 << p;
            return v;
        }
        default:
            return vga_pixel(x, y);
        }
    }
    static int expected(uint8_t value) {
        if (video_type == VIDEO_VGA) return value;
        return colour_map[value] & (video_type == VIDEO_CGA ? 3 : 15);
    }
};

TEST_P(MessageWindowOnEveryAdapter, TextAndScrollShowTheWorkingImage) {
    for (int i = 0; i < 13; i++) print_text("a line of text\n");
    print_text("Wg xyz");
    EXPECT_EQ(text_line(10), "a line of text");
    EXPECT_EQ(text_line(11), "Wg xyz");
    for (int y = 8; y <= 102; y++)
        for (int x = 160; x < 312; x++)
            ASSERT_EQ(shown(x, y), expected(play_screen_back_buffer[y * 320 + x])) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Adapters, MessageWindowOnEveryAdapter,
                         ::testing::Values(VIDEO_CGA, VIDEO_EGA, VIDEO_TANDY, VIDEO_VGA));

// Printing as it once went, each character's cell to the screen as it is
// drawn.
void print_one_cell_at_a_time(const char* text) {
    hide_pointer_to_draw();
    const char* p = text;
    for (;;) {
        const int16_t kind = next_text_token(&p);
        if (kind == TOKEN_END) break;
        if (kind == TOKEN_LINE_BREAK) {
            text_row++;
            text_column = 0;
            scroll_text_window();
            continue;
        }
        int16_t visible = 0;
        for (const char* c = token_buffer; *c; c++) visible += *c != 8;
        if (visible + text_column > TEXT_COLUMNS) {
            text_column = 0;
            text_row++;
            scroll_text_window();
        }
        if (text_column == 0 && kind == TOKEN_BLANKS) continue;
        for (const char* c = token_buffer; *c; c++) put_text_char(*c == '\t' ? ' ' : uint8_t(*c));
    }
    show_pointer_after_drawing();
}

// What printing leaves: the screen's memory and the EGA planes, the
// working image, the glyph cell and the cursor.
struct Printed {
    std::vector<uint8_t> screen, image, cell;
    std::vector<uint32_t> planes;
    int16_t row, column;
    uint16_t texture_row;
    bool operator==(const Printed&) const = default;
};

Printed printed() {
    Printed p;
    p.screen = screen_test::snapshot(screen_test::vga_screen(), 0x20000);  // A000h up to the end of B800h
    p.planes.assign(pc::ega_planes(), pc::ega_planes() + pc::kEgaPlaneBytes);
    p.image = screen_test::snapshot(play_screen_back_buffer, 64000);
    p.cell = screen_test::snapshot(glyph_cell, sizeof glyph_cell);
    p.row = text_row;
    p.column = text_column;
    p.texture_row = text_texture_row;
    return p;
}

// A token's cells go to the screen together: the same screen, image, cell
// and cursor as each cell sent on its own, on every adapter and at every
// scroll speed, for texts that take back, wrap, scroll and reach the
// bottom line.
TEST_P(MessageWindowOnEveryAdapter, PrintedTextIsItsCellsSentOneByOne) {
    std::mt19937 rng(7);
    const std::string pieces[] = {"ab", " ", "\t", "\n", "\b", "xyz\b\bq", "\b\b\bw", "\x01", "\x80",
                                  "\x7F", "Wg", "abcdefghijklmnopqrstu", std::string(41, 'm')};
    std::vector<std::string> texts = {
        "Brannoc is carrying a non-existant item. It has been removed.\n",
        "\b\bat the start\n\n\n\n\n\n\n\n\n\n\n\nlast line\b\b\b\b",
        std::string(30, '\b') + "x\ty\b\tz",
    };
    for (int t = 0; t < 12; t++) {
        std::string text;
        for (int i = 0; i < 40; i++) text += pieces[rng() % std::size(pieces)];
        texts.push_back(text);
    }
    for (uint8_t speed = 0; speed < 4; speed++) {
        for (size_t t = 0; t < texts.size(); t++) {
            const int16_t start_row = int16_t(t % TEXT_ROWS);
            start(GetParam(), true);
            text_scroll_speed = speed;
            text_row = start_row;
            print_text(texts[t].c_str());
            const Printed merged = printed();
            start(GetParam(), true);
            text_scroll_speed = speed;
            text_row = start_row;
            print_one_cell_at_a_time(texts[t].c_str());
            EXPECT_TRUE(merged == printed()) << "speed " << int(speed) << ", text " << t;
        }
    }
}

// The scroll as it once went: each step moves the working image, then
// sends its rows 8-102 to the screen.
void scroll_moving_then_showing() {
    if (text_row != TEXT_ROWS) return;
    const int16_t step = scroll_steps[text_scroll_speed & 3];
    uint8_t* const image = play_screen_back_buffer;
    auto next = [](uint16_t row) { return row >= 102 ? uint16_t(8) : uint16_t(row + 1); };
    if (text_texture_row < 8 || text_texture_row > 102) text_texture_row = 8;
    for (int16_t moved = 0; moved < 8; moved = int16_t(moved + step)) {
        for (int r = 4; r <= 102; r++)
            if (r - step >= 3) std::memmove(image + (r - step) * 320 + 160, image + r * 320 + 160, 151);
        for (int r = 103 - step; r <= 102; r++) {
            std::memmove(image + r * 320 + 160, image + text_texture_row * 320, 151);
            text_texture_row = next(text_texture_row);
        }
        blit_picture_rect_raw(image + 8 * 320 + 160, 160, 8, 311, 102, 320, 0);
        refresh_text_top();
    }
    text_row = TEXT_ROWS - 1;
    step_scroll_frames();
    const uint16_t t1 = next(text_texture_row);
    const uint16_t t2 = next(t1);
    blit_picture_rect_raw(image + text_texture_row * 320, 160, 103, 163, 103, 320, 0);
    blit_picture_rect_raw(image + t1 * 320, 160, 104, 161, 104, 320, 0);
    blit_picture_rect_raw(image + t2 * 320, 160, 105, 161, 105, 320, 0);
}

// The scroll sends each row to the screen as it moves it: the same screen,
// image and paper row as moving first and showing after, on every adapter,
// at every speed, from any row of the paper, over an image of any pixels.
TEST_P(MessageWindowOnEveryAdapter, ScrollShowsWhatMovingThenShowingShowed) {
    for (uint8_t speed = 0; speed < 4; speed++) {
        for (uint16_t texture_row : {0, 8, 9, 57, 101, 102, 103}) {
            Printed scrolled[2];
            for (int way = 0; way < 2; way++) {
                start(GetParam(), true);
                std::mt19937 rng(speed * 1000u + texture_row);
                for (int i = 0; i < 64000; i++) play_screen_back_buffer[i] = uint8_t(rng());
                text_scroll_speed = speed;
                text_texture_row = texture_row;
                text_row = TEXT_ROWS;
                if (way == 0)
                    scroll_text_window();
                else
                    scroll_moving_then_showing();
                scrolled[way] = printed();
            }
            EXPECT_TRUE(scrolled[0] == scrolled[1]) << "speed " << int(speed) << ", paper row " << texture_row;
        }
    }
}

TEST_F(MessageWindow, ScrollFramesComeFromTheSheet) {
    for (int k = 0; k < 5; k++) {
        const int piece_y[4] = {130, 146, 162, 178};
        const int strip_x[4] = {56, 56, 40, 40};
        const int strip_y[4] = {127, 148, 163, 180};
        const int f = k % 4;
        step_scroll_frames();
        EXPECT_EQ(scroll_frame_index, (k + 1) % 4);
        for (int i = 0; i < 11; i++) {
            for (int j = 0; j < 10; j++) ASSERT_EQ(vga_pixel(149 + j, 3 + i), sheet_pixel(10 + j, piece_y[f] + i));
            for (int j = 0; j < 156; j++)
                ASSERT_EQ(vga_pixel(160 + j, 103 + i), sheet_pixel(strip_x[f] + j, strip_y[f] + i));
        }
    }
}

TEST_F(MessageWindow, GlyphsInTwoColoursAndOnTheLabelStrip) {
    draw_glyph_colored('K', 10, 144, 0, 229);
    draw_glyph_colored('K', -4, 300, 0, 229);  // off the screen: nothing, no harm
    for (int i = 0; i < 8; i++)
        for (int j = 0; j < 8; j++)
            ASSERT_EQ(vga_pixel(10 + j, 144 + i), (glyph_font['K' - 0x20][i] & (0x80 >> j)) ? 0 : 229);

    pointer_visible = 1;
    pointer_show_count = 1;
    draw_label_glyph('q', 24, 105, 15);
    EXPECT_EQ(pointer_visible, 1);
    EXPECT_EQ(pointer_show_count, 1);
    for (int i = 0; i < 8; i++)
        for (int j = 0; j < 8; j++)
            ASSERT_EQ(vga_pixel(24 + j, 105 + i),
                      (glyph_font['q' - 0x20][i] & (0x80 >> j)) ? 15 : sheet_pixel(24 + j + 186, 105 + i + 59));
}

}  // namespace
