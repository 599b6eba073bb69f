// The general routines: the random generator, names, waits, line input,
// yes-or-no questions, and files with the disk-error box behind them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/dos_file.h"
#include "pc/machine.h"
#include "screen/general.h"
#include "windows_fixture.h"

namespace {

// ---- random numbers ----------------------------------------------------------

TEST(Random, GeneratorGivesTheKnownSequence) {
    random_state = 1;
    // Each call moves random_state on, so these values hold only in this order and from this seed.
    const int16_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int16_t v : expected) EXPECT_EQ(next_random(), v);
    random_state = 0;
    EXPECT_EQ(next_random(), 38);  // 2531011 >> 16
}

TEST(Random, BetweenTakesTheValueModuloTheRange) {
    struct Case {
        int16_t lo, hi, first;  // the first value after seeding with 1 (41)
    };
    // The first draw is 41 and the result is the lower end plus 41 modulo the number of values.
    // For 1 to 6 that is 1 + 41 % 6 = 6; for -3 to 3 it is -3 + 41 % 7 = 3; for 10 to 20 it is 10
    // + 41 % 11 = 18. The pair 0 to 40 has 41 values and so wraps to 0, while 0 to 41 has 42 and
    // does not. The ends may come in either order.
    const Case cases[] = {{1, 1, 1}, {1, 6, 6}, {6, 1, 6}, {-3, 3, 3}, {0, 40, 0}, {0, 41, 41}, {10, 20, 18}};
    for (const auto& c : cases) {
        // Seeded anew for each case, or the draw behind the result would no longer be 41.
        random_state = 1;
        EXPECT_EQ(random_between(c.lo, c.hi), c.first) << c.lo << ".." << c.hi;
    }
}

TEST(Random, BetweenStaysInTheRangeAndReachesEveryValue) {
    random_state = 12345;
    for (int i = 0; i < 200; i++) EXPECT_EQ(random_between(1, 1), 1);
    // Indexed by the value itself, so element 0 stays unused. The two ASSERTs in the loop stop the
    // test before a value out of range could index past the array.
    bool seen[7] = {};
    for (int i = 0; i < 600; i++) {
        const int16_t v = random_between(6, 1);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        seen[v] = true;
    }
    for (int v = 1; v <= 6; v++) EXPECT_TRUE(seen[v]) << v;
    // The whole 16-bit range: the value is the generator's own, from -32768.
    random_state = 1;
    // This range holds 65536 values, a count that does not fit in 16 bits. Nothing is seeded
    // between the two calls, so the second one uses the second draw, 18467, with the ends given
    // the other way round.
    EXPECT_EQ(random_between(-32768, 32767), -32768 + 41);
    EXPECT_EQ(random_between(32767, -32768), -32768 + 18467);
}

TEST(Random, SwapWords) {
    int16_t a = -5, b = 300;
    swap_words(a, b);
    EXPECT_EQ(a, 300);
    EXPECT_EQ(b, -5);
    uint16_t c = 1, d = 65535;
    swap_words(c, d);
    EXPECT_EQ(c, 65535);
    EXPECT_EQ(d, 1);
}

// ---- names -------------------------------------------------------------------

int sign(int v) { return (v > 0) - (v < 0); }

TEST(Names, CompareWithoutRegardToCase) {
    struct Case {
        const char *a, *b;
        int sign;
    };
    // Letters are folded to lower case, which decides the order of the signs between 'Z' and 'a':
    // '[' is 0x5B and '_' is 0x5F, both below 'a' at 0x61. A name that is the start of another
    // comes first, and a trailing blank counts as a character.
    const Case cases[] = {
        {"Gandolin", "gANDOLIN", 0}, {"", "", 0},      {"abc", "abd", -1}, {"b", "A", 1},
        {"ab", "abc", -1},           {"Zed", "zed ", -1}, {"_", "A", -1},  // '_' < 'a', though > 'A'
        {"[", "a", -1},              {"AZ", "az", 0},  {"a\xE9", "A\xC9", 1},  // only A-Z fold
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(compare_names(c.a, c.b)), c.sign) << c.a << " / " << c.b;
        // Swapping the names must turn the sign round. Only signs are compared, so the size of the
        // result is left open.
        EXPECT_EQ(sign(compare_names(c.b, c.a)), -c.sign) << c.b << " / " << c.a;
    }
}

// ---- waiting -------------------------------------------------------------------

using Waits = screen_test::Screen;

// Machine time to a point within the current second of the clock.
void to_fraction_of_second(double fraction) {
    const uint64_t hz = pc::kPitHz;
    // The next whole second is used so that the clock never goes back. At 3.7 seconds, a fraction
    // of 0.98 sets the clock to 4.98.
    const uint64_t second = pc::now() / hz + 1;
    pc::set_now(second * hz + uint64_t(fraction * double(hz)));
}

TEST_F(Waits, WaitLastsBetweenNMinusOneAndNSeconds) {
    struct Case {
        int16_t n;
        double start;  // where in its second the wait begins
        double low, high;  // seconds it may last
    };
    // A wait ends at the nth change of the clock's second, so its length depends on where it
    // begins. Two seconds from 0.98 last about 0.02 + 1 = 1.02, and from 0.01 about 1.99. Zero and
    // negative counts come back at once.
    const Case cases[] = {{0, 0.5, 0, 0.01}, {1, 0.0, 0.99, 1.01}, {2, 0.98, 1.0, 1.03}, {2, 0.01, 1.98, 2.01},
                          {-3, 0.3, 0, 0.01}};
    for (const auto& c : cases) {
        to_fraction_of_second(c.start);
        const uint64_t from = pc::now();
        wait_seconds(c.n);
        const double took = double(pc::now() - from) / double(pc::kPitHz);
        EXPECT_GE(took, c.low) << c.n << " from " << c.start;
        EXPECT_LE(took, c.high) << c.n << " from " << c.start;
    }
}

TEST_F(Waits, PointerFollowsTheMouseAndKeysAreDropped) {
    // The input is queued before the wait begins, since wait_seconds() does not return until it is
    // over. A wait of 2 lasts at least a second, which leaves time for all of it to be taken.
    keys({"a", "Enter", "Esc"});
    move_to(100, 50);
    click();
    wait_seconds(2);
    EXPECT_EQ(pending(), 0u);
    EXPECT_TRUE(pc::keyboard_empty());
    EXPECT_EQ(pointer_last_x, 100);
    EXPECT_EQ(pointer_last_y, 50);
    EXPECT_EQ(pointer_visible, 1);
    EXPECT_GT(pointer_show_count, 0);
}

// ---- line input ------------------------------------------------------------------

using LineInput = screen_test::Screen;

TEST_F(LineInput, ReadsAtMostSizeLessOneCharacters) {
    struct Case {
        const char* name;
        // Counts the terminator, so 5 leaves room for four characters. Zero and negative sizes
        // leave no room even for the terminator.
        int16_t size;
        const char* before;  // printed first
        std::vector<const char*> keys;
        // 0 when the line was ended with Enter, -1 when it was left with Esc.
        int16_t result;
        const char* text;  // nullptr: the buffer must not be touched at all
        std::vector<std::string> rows;
    };
    // In "backspace makes room" the e is refused because four characters are in, Backspace takes
    // the d, and x fills its place. In the wrap cases the row is 17 columns wide. A blank typed
    // with the row full is stored but takes no cell, so Backspace over it removes a character and
    // leaves the screen alone: in "a blank lost at the wrap" the three presses take x, the blank
    // and l, and y then lands where l was.
    const Case cases[] = {
        {"full after four", 5, "", {"a", "b", "c", "d", "e", "f", "Enter"}, 0, "abcd", {"abcd"}},
        {"backspace makes room", 5, "", {"a", "b", "c", "d", "e", "Backspace", "x", "Enter"}, 0, "abcx", {"abcx"}},
        {"Esc keeps what was typed", 5, "", {"a", "b", "c", "Esc"}, -1, "abc", {"abc"}},
        {"size 1 takes nothing", 1, "", {"a", "b", "Enter"}, 0, "", {}},
        {"size 0 writes nothing", 0, "", {"a", "Backspace", "Enter"}, 0, nullptr, {}},
        {"negative size writes nothing", -4, "", {"a", "Esc"}, -1, nullptr, {}},
        {"other keys are ignored", 10, "", {"Backspace", "a", "Space", "Up", "F1", "Tab", "b", "Enter"}, 0, "a b",
         {"a b"}},
        {"prompt and echo share the line", 10, "Name:", {"B", "o", "b", "Enter"}, 0, "Bob", {"Name:Bob"}},
        {"a blank at column 0 is stored, not shown", 20, "ppppppppppppppppp", {"Space", "x", "Enter"}, 0, " x",
         {"ppppppppppppppppp", "x"}},
        // "Name:" and twelve letters fill the row; m and n wrap onto the next.
        {"backspace goes back over the wrap", 24, "Name:",
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "Backspace", "Backspace", "Backspace",
          "z", "Enter"},
         0, "abcdefghijkz", {"Name:abcdefghijkz"}},
        {"a blank lost at the wrap takes nothing back", 24, "Name:",
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "Space", "x", "Backspace", "Backspace",
          "Backspace", "y", "Enter"},
         0, "abcdefghijky", {"Name:abcdefghijky"}},
        {"the blank kept when the letter after it goes", 24, "Name:",
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "Space", "x", "Backspace", "y", "Enter"}, 0,
         "abcdefghijkl y", {"Name:abcdefghijkl", "y"}},
    };
    for (const auto& c : cases) {
        clear_text_window();
        print_text(c.before);
        char buffer[24];
        // The filler shows which bytes read_line() has written. The buffer is as large as the
        // largest size in the table.
        std::memset(buffer, '#', sizeof buffer);
        for (const char* k : c.keys) key(k);
        EXPECT_EQ(read_line(buffer, c.size), c.result) << c.name;
        EXPECT_EQ(pending(), 0u) << c.name;
        if (c.text) {
            EXPECT_STREQ(buffer, c.text) << c.name;
            // Nothing past the longest the text can have been, and its
            // terminator (Backspace leaves a 0 where it took a character).
            size_t typed = 0;
            // Counts the keys that could have put a character in the buffer: those with a
            // one-character name, and Space. Names such as Enter, Up and F1 are longer and are
            // left out.
            for (const char* k : c.keys) typed += std::strlen(k) == 1 || std::string(k) == "Space";
            // For "full after four" six characters are typed and four fit, so reach is 5 and bytes
            // 5 to 23 must still hold the filler. This branch is reached only with a size of 1 or
            // more, so size - 1 is not negative before it becomes a size_t.
            const size_t reach = std::min(typed, size_t(c.size - 1)) + 1;
            for (size_t i = std::max(reach, std::strlen(c.text) + 1); i < sizeof buffer; i++)
                ASSERT_EQ(buffer[i], '#') << c.name << ": byte " << i;
        } else {
            for (size_t i = 0; i < sizeof buffer; i++) ASSERT_EQ(buffer[i], '#') << c.name << ": byte " << i;
        }
        std::vector<std::string> rows;
        // One row more than expected is read and must be empty, which catches text that ran on
        // below.
        for (int r = 0; r < int(c.rows.size()) + 1; r++) rows.push_back(text_line(r));
        std::vector<std::string> expected = c.rows;
        expected.push_back("");
        EXPECT_EQ(rows, expected) << c.name;
        // The newline at the end puts the cursor on the next line.
        EXPECT_EQ(text_column, 0) << c.name;
        // Where nothing was shown, the newline still moves the cursor from row 0 to row 1.
        EXPECT_EQ(text_row, int16_t(c.rows.empty() ? 1 : c.rows.size())) << c.name;
    }
}

// ---- yes or no -------------------------------------------------------------------

using YesNo = screen_test::Screen;

TEST_F(YesNo, AnswersByKeys) {
    struct Case {
        std::vector<const char*> keys;
        int16_t answer;
    };
    const Case cases[] = {
        {{"y"}, 1}, {{"Y"}, 1}, {{"n"}, 0}, {{"N"}, 0}, {{"Esc"}, 0},
        {{"x", "Enter", "Space", "Up", "1", "F1", "y"}, 1},
    };
    for (const auto& c : cases) {
        clear_text_window();
        for (const char* k : c.keys) key(k);
        // The last case queues six keys that are no answer before the y. They are passed over
        // without ending the question, and pending() shows that they were taken.
        EXPECT_EQ(ask_yes_no(), c.answer);
        EXPECT_EQ(pending(), 0u);
        EXPECT_EQ(text_line(0), "Yes, or");
        EXPECT_EQ(text_line(1), "No");
    }
}

TEST_F(YesNo, AnswersByClicksOnItsLines) {
    struct Case {
        int lines_before;  // printed before the question
        int click_row;     // the message-window row clicked first
        int16_t answer;
    };
    // At the top the question takes rows 0 and 1; at the bottom it scrolls
    // the window twice and ends on rows 9 and 10.
    const Case cases[] = {{0, 0, 1}, {0, 1, 0}, {11, 9, 1}, {11, 10, 0}};
    for (const auto& c : cases) {
        clear_text_window();
        for (int i = 0; i < c.lines_before; i++) print_text("line\n");
        // Row 0 of the message window starts at y = 8 and rows are 8 pixels high, so row 9 gives 8
        // + 72 + 3 = 83, inside the row and not on its edge. The move comes first because the
        // click falls where the pointer is.
        move_to(200, 8 + 8 * c.click_row + 3);
        click();
        EXPECT_EQ(ask_yes_no(), c.answer) << c.lines_before << " " << c.click_row;
        EXPECT_EQ(text_line(c.lines_before ? 9 : 0), "Yes, or");
        EXPECT_EQ(text_line(c.lines_before ? 10 : 1), "No");
    }
}

TEST_F(YesNo, OtherClicksAreIgnored) {
    // Here y is 8 + 16 + 1 = 25, just below the line with "No", so the answer area must end
    // exactly with its row.
    move_to(200, 8 + 8 * 2 + 1);  // the empty row under "No"
    click();
    move_to(40, 20);  // the view window
    click();
    move_to(200, 150);  // a party line
    click(1);
    // None of the clicks answers the question, so this key is what lets ask_yes_no() return. It
    // gives the same 0 as "No" would, and pending() then shows that the clicks were taken before
    // it and did not end the question early.
    key("n");
    EXPECT_EQ(ask_yes_no(), 0);
    EXPECT_EQ(pending(), 0u);
}

// ---- files -------------------------------------------------------------------------

class Files : public screen_test::Screen {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the final name over the
        // X's.
        char name[] = "/tmp/general-test-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root_ = name;
        old_cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
        Screen::SetUp();  // the machine's current directory starts here
    }
    void TearDown() override {
        // Files a test left open are dropped and the limit on free space is lifted (-1) before the
        // machine goes down, so neither reaches the next test. The process leaves the directory
        // before it is removed.
        pc::dos_abandon_all();
        pc::dos_limit_free_space(-1);
        Screen::TearDown();
        std::filesystem::current_path(old_cwd_);
        std::filesystem::remove_all(root_);
    }
    void put(const std::string& name, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before the machine opens the file.
        std::ofstream(root_ + "/" + name, std::ios::binary) << bytes;
    }
    std::string root_;
    std::filesystem::path old_cwd_;
};

TEST_F(Files, ReadBlockStopsAtTheEndOfTheFile) {
    // One record of 94 bytes and ten more, so the second read comes up short. Steps of 7 make
    // neighbouring bytes differ, and a read from the wrong offset would not compare equal.
    std::string bytes(104, 0);
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = char(i * 7);
    put("party.dat", bytes);
    pc::File* f = pc::fopen("PARTY.DAT", "rb");
    ASSERT_NE(f, nullptr);
    uint8_t record[94];
    EXPECT_EQ(read_block(f, record, 94), 94);
    EXPECT_EQ(std::memcmp(record, bytes.data(), 94), 0);
    // Filled again so that byte 10 can show that the short read stopped after ten bytes.
    std::memset(record, 0xEE, sizeof record);
    EXPECT_EQ(read_block(f, record, 94), 10);
    EXPECT_EQ(std::memcmp(record, bytes.data() + 94, 10), 0);
    EXPECT_EQ(record[10], 0xEE);
    EXPECT_EQ(read_block(f, record, 94), 0);
    EXPECT_EQ(read_block(f, record, 0), 0);
    pc::fclose(f);
}

TEST_F(Files, WriteBlockWritesEveryByte) {
    pc::File* f = pc::fopen("out.dat", "wb");
    ASSERT_NE(f, nullptr);
    // Zero, line feed and carriage return are among the bytes because string handling or text-mode
    // translation would lose or change them.
    const uint8_t data[5] = {1, 0, 0xFF, 10, 13};
    EXPECT_EQ(write_block(f, data, 5), 5);
    EXPECT_EQ(write_block(f, data, 0), 0);
    // Closed before the host reads the file, as bytes may still be buffered until then.
    EXPECT_EQ(pc::fclose(f), 0);
    std::ifstream in(root_ + "/out.dat", std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, std::string(reinterpret_cast<const char*>(data), 5));
}

TEST_F(Files, WriteBlockReportsAFullDiskAsAShortCount) {
    put("save.dat", "old");
    pc::File* f = pc::fopen("save.dat", "wb");
    ASSERT_NE(f, nullptr);
    uint8_t record[94] = {};
    // Room for one record and 56 bytes, so the first write is complete and the second can't be.
    pc::dos_limit_free_space(150);
    EXPECT_EQ(write_block(f, record, 94), 94);
    EXPECT_LT(write_block(f, record, 94), 94);
    EXPECT_LT(write_block(f, record, 94), 94);  // and every block after it
    EXPECT_NE(pc::fclose(f), 0);
    std::ifstream in(root_ + "/save.dat", std::ios::binary);
    // The failed write leaves the earlier contents in place, even though the file was opened with
    // "wb".
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "old");
}

TEST_F(Files, OpenRetryGivesTheFileOrNoneAsTheBoxAnswers) {
    put("here.dat", "x");
    pc::File* f = open_file_retry("HERE.DAT", "rb");
    ASSERT_NE(f, nullptr);
    pc::fclose(f);
    EXPECT_EQ(pending(), 0u);

    // The answer is queued before the call, because the box is opened and closed inside
    // open_file_retry().
    key("i");
    EXPECT_EQ(open_file_retry("gone.dat", "rb"), nullptr);
    EXPECT_EQ(pending(), 0u);

    // Retry twice: the second time the file is there.
    key("r");
    key("R");
    // Queued among the keys, so the file appears between the R and the last r, and the opens
    // before that find nothing. Both cases of the letter are accepted.
    later([this] { put("late.dat", "y"); });
    key("r");
    f = open_file_retry("late.dat", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(pc::fgetc(f), 'y');
    pc::fclose(f);
    EXPECT_EQ(pending(), 0u);
    EXPECT_EQ(window_memory_used, 65536);  // every box closed again
    // The end mark in the first element means that the tree of window elements is empty again.
    EXPECT_EQ(the_tree[0].kind, ELEMENT_END);
}

}  // namespace
