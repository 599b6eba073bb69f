// Reading input scripts: every command, the lines skipped, and every error
// with the line it is on.
#include "pc/machine.h"
#include "pc/script.h"
#include "run_headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace pc;
using Kind = ScriptCommand::Kind;

// Parses a text that should be good and returns its commands. The check is EXPECT because gtest's
// ASSERT macros don't compile in a function that returns a value. After a failed parse the test
// runs on, so callers that index the result check its size with ASSERT first.
std::vector<ScriptCommand> parse_ok(const std::string& text) {
    std::vector<ScriptCommand> out;
    int line = 0;
    std::string reason;
    EXPECT_TRUE(parse_script(text, out, line, reason)) << "line " << line << ": " << reason;
    return out;
}

TEST(ScriptParse, ReadsEveryCommandThatNeedsNoKeyTable) {
    const std::string text =
        "# a comment\n"
        "\n"
        "   \t \n"
        "mouse 10 -5\n"
        "  # an indented comment\n"
        "mouse +3 0\n"
        "press left\n"
        "release right\n"
        "click left\n"
        "wait 500ms\n"
        "wait 2s\n"
        "wait 1.5s\n"
        "wait 18t\n"
        "wait 2 s\n"
        "wait 0ms\n"
        "shot title-1_a.png\n"
        "shot UPPER.PNG\n"
        "end\n";
    const auto cmds = parse_ok(text);
    // What one command should hold. Fields its kind has no use for are expected at 0 or empty, so
    // a value carried over from the command before is caught too.
    struct Want {
        Kind kind;
        int line;
        int dx, dy, button;
        uint64_t clocks;
        const char* name;
    };
    // Buttons are 0 for left and 1 for right. Times are in timer clocks at 1,193,182 a second, so
    // 1.5s is 1,789,773; t counts units of 65,536 clocks, so 18t is 1,179,648. The blank in 'wait
    // 2 s' makes no difference.
    const Want want[] = {
        {Kind::Mouse, 4, 10, -5, 0, 0, ""},
        {Kind::Mouse, 6, 3, 0, 0, 0, ""},
        {Kind::Press, 7, 0, 0, 0, 0, ""},
        {Kind::Release, 8, 0, 0, 1, 0, ""},
        {Kind::Click, 9, 0, 0, 0, 0, ""},
        {Kind::Wait, 10, 0, 0, 0, 596591, ""},    // 500 x 1,193.182 clocks
        {Kind::Wait, 11, 0, 0, 0, 2386364, ""},
        {Kind::Wait, 12, 0, 0, 0, 1789773, ""},
        {Kind::Wait, 13, 0, 0, 0, 18 * 65536, ""},  // BIOS ticks
        {Kind::Wait, 14, 0, 0, 0, 2386364, ""},
        {Kind::Wait, 15, 0, 0, 0, 0, ""},
        {Kind::Shot, 16, 0, 0, 0, 0, "title-1_a.png"},
        {Kind::Shot, 17, 0, 0, 0, 0, "UPPER.PNG"},
        {Kind::End, 18, 0, 0, 0, 0, ""},
    };
    ASSERT_EQ(cmds.size(), std::size(want));
    for (size_t i = 0; i < cmds.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cmds[i].kind, want[i].kind);
        EXPECT_EQ(cmds[i].line, want[i].line);
        EXPECT_EQ(cmds[i].dx, want[i].dx);
        EXPECT_EQ(cmds[i].dy, want[i].dy);
        EXPECT_EQ(cmds[i].button, want[i].button);
        EXPECT_EQ(cmds[i].clocks, want[i].clocks);
        EXPECT_EQ(cmds[i].name, want[i].name);
    }
}

// Rewrites a command's keys as pairs of plain ints, so that a whole list compares with the table
// at once and a character prints as its number in a failure.
std::vector<std::pair<int, int>> pairs(const ScriptCommand& c) {
    std::vector<std::pair<int, int>> v;
    for (KeyPair k : c.keys) v.emplace_back(k.scan, k.ch);
    return v;
}

TEST(ScriptParse, KeyLinesAndTypedText) {
    struct Case {
        std::string line;
        std::vector<std::pair<int, int>> keys;  // scan, character
    };
    // The scan code tells the key and the character what it yields: a and A share scan 30, and KP8
    // has the scan of Up, 72, but carries '8' where Up carries 0. A key line splits at blanks and
    // tabs and looks up names, so 'key Up' is one arrow key, while 'type Up' is the letters U and
    // p.
    const Case cases[] = {
        {"key a", {{30, 'a'}}},
        {"key A 1 !", {{30, 'A'}, {2, '1'}, {2, '!'}}},
        {"key Enter Esc Space Backspace Tab", {{28, 13}, {1, 27}, {57, 32}, {14, 8}, {15, 9}}},
        {"key Up Down Left Right", {{72, 0}, {80, 0}, {75, 0}, {77, 0}}},
        {"key Home End PgUp PgDn Ins Del", {{71, 0}, {79, 0}, {73, 0}, {81, 0}, {82, 0}, {83, 0}}},
        {"key F1 F10 Shift+F1", {{59, 0}, {68, 0}, {84, 0}}},
        {"key KP8 KP2 KP4 KP6 KP7", {{72, '8'}, {80, '2'}, {75, '4'}, {77, '6'}, {71, '7'}}},
        {"key Ctrl+Backspace Alt+x", {{14, 0x7F}, {45, 0}}},
        {"  key   a	b  ", {{30, 'a'}, {48, 'b'}}},
        {"key # #", {{4, '#'}, {4, '#'}}},  // not a comment: the line starts with key
        {"type Hi!", {{35, 'H'}, {23, 'i'}, {2, '!'}}},
        // After the one blank that ends the word, every character counts.
        {"type  x ", {{57, ' '}, {45, 'x'}, {57, ' '}}},
        {"type # no comment", {{4, '#'}, {57, ' '}, {49, 'n'}, {24, 'o'}, {57, ' '}, {46, 'c'}, {24, 'o'},
                               {50, 'm'}, {50, 'm'}, {18, 'e'}, {49, 'n'}, {20, 't'}}},
        {"type Up", {{22, 'U'}, {25, 'p'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto cmds = parse_ok(c.line + "\n");
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].kind, Kind::Keys);
        EXPECT_EQ(pairs(cmds[0]), c.keys);
    }
}

TEST(ScriptParse, TakesWindowsLineEndsAndAMissingLastNewline) {
    // The second of the four lines holds just a carriage return and has to count as blank, not as
    // an unknown command. A carriage return left on the first line would spoil its number 2, and
    // one left on the third the unit t.
    const auto cmds = parse_ok("mouse 1 2\r\n\r\nwait 1t\r\nend");
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].dy, 2);
    EXPECT_EQ(cmds[1].clocks, 65536u);
    EXPECT_EQ(cmds[2].kind, Kind::End);
    EXPECT_EQ(cmds[2].line, 4);
    EXPECT_TRUE(parse_ok("").empty());
    EXPECT_TRUE(parse_ok("# nothing but a comment").empty());
}

TEST(ScriptParse, ReportsTheFirstBadLineAndItsReason) {
    struct Case {
        std::string text;
        int line;
        std::string reason;
    };
    // 'end' followed by 'Key a' shows two rules: lines after end are still checked, and command
    // words must match in case. A character no key types is reported by its byte, so a two-byte
    // UTF-8 letter gives its first, 0xC3. The longest wait would be about 1.19e19 clocks, more
    // than a signed 64-bit number holds.
    const Case cases[] = {
        {"jump 3\n", 1, "unknown command 'jump'"},
        {"end\nKey a\n", 2, "unknown command 'Key'"},
        {"\n# c\nkey\n", 3, "key needs one or more keys"},
        {"key NoSuchKey\n", 1, "unknown key name 'NoSuchKey'"},
        {"key a Shift+Nope\n", 1, "unknown key name 'Shift+Nope'"},
        {"key F11\n", 1, "unknown key name 'F11'"},
        {"key Ctrl+1\n", 1, "unknown key name 'Ctrl+1'"},  // the BIOS gives nothing for it
        {"key ab\n", 1, "unknown key name 'ab'"},
        {"type\n", 1, "type needs a text"},
        {"type a\tb\n", 1, "no key types the character 0x09"},
        {"type \n", 1, "type needs a text"},
        {"type \xC3\xA9t\xC3\xA9\n", 1, "no key types the character 0xC3"},
        {"mouse 1\n", 1, "mouse needs DX and DY"},
        {"mouse\n", 1, "mouse needs DX and DY"},
        {"mouse x 1\n", 1, "bad number 'x'"},
        {"mouse 1 2.5\n", 1, "bad number '2.5'"},
        {"mouse 40000 0\n", 1, "bad number '40000'"},
        {"mouse - 0\n", 1, "bad number '-'"},
        {"mouse 1 2 3\n", 1, "unexpected '3'"},
        {"press\n", 1, "press needs a button, left or right"},
        {"release\n", 1, "release needs a button, left or right"},
        {"click middle\n", 1, "unknown button 'middle' (left or right)"},
        {"press Left\n", 1, "unknown button 'Left' (left or right)"},
        {"click left right\n", 1, "unexpected 'right'"},
        {"wait\n", 1, "wait needs a time such as 500ms, 2s or 18t"},
        {"wait 5\n", 1, "bad time '5' (a number with ms, s or t)"},
        {"wait 5m\n", 1, "bad time '5m' (a number with ms, s or t)"},
        {"wait ms\n", 1, "bad time 'ms' (a number with ms, s or t)"},
        {"wait -1s\n", 1, "bad time '-1s' (a number with ms, s or t)"},
        {"wait 1.s\n", 1, "bad time '1.s' (a number with ms, s or t)"},
        {"wait .5s\n", 1, "bad time '.5s' (a number with ms, s or t)"},
        {"wait 1.2.3s\n", 1, "bad time '1.2.3s' (a number with ms, s or t)"},
        {"wait 10000000000000s\n", 1, "bad time '10000000000000s' (a number with ms, s or t)"},
        {"shot\n", 1, "shot needs a file name such as title.png"},
        {"shot a.bmp\n", 1, "bad shot name 'a.bmp' (a plain file name ending in .png)"},
        {"shot ../a.png\n", 1, "bad shot name '../a.png' (a plain file name ending in .png)"},
        {"shot sub/a.png\n", 1, "bad shot name 'sub/a.png' (a plain file name ending in .png)"},
        {"shot /tmp/a.png\n", 1, "bad shot name '/tmp/a.png' (a plain file name ending in .png)"},
        {"shot .png\n", 1, "bad shot name '.png' (a plain file name ending in .png)"},
        {"shot .hidden.png\n", 1, "bad shot name '.hidden.png' (a plain file name ending in .png)"},
        {"shot a*.png\n", 1, "bad shot name 'a*.png' (a plain file name ending in .png)"},
        {"shot a.png b.png\n", 1, "unexpected 'b.png'"},
        {"end now\n", 1, "unexpected 'now'"},
        {"mouse 1 1\nwait 1s\nfly\nend\n", 3, "unknown command 'fly'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with one command in it, so the check for empty below shows that a failed parse
        // clears the vector. In the last case two good lines come before the bad one, and they
        // must not stay behind either.
        std::vector<ScriptCommand> out(1);
        int line = 0;
        std::string reason;
        EXPECT_FALSE(parse_script(c.text, out, line, reason));
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(reason, c.reason);
        EXPECT_TRUE(out.empty());
    }
}

TEST(ScriptParse, LoadNamesTheFileAndLine) {
    const auto dir = make_run_folder();
    const std::string path = (dir / "s.txt").string();
    // The temporary stream closes at the end of this statement, which writes the file out before
    // load_script opens it. The blank in '1 hour' is gone from the time the message quotes.
    std::ofstream(path) << "wait 1s\n\nwait 1 hour\n";
    std::vector<ScriptCommand> out;
    std::string error;
    EXPECT_FALSE(load_script(path, out, error));
    EXPECT_EQ(error, path + ":3: bad time '1hour' (a number with ms, s or t)");

    EXPECT_FALSE(load_script((dir / "missing.txt").string(), out, error));
    // rfind from position 0 matches at the very start or not at all, so this tests a prefix; the
    // reason after the colon is left open.
    EXPECT_EQ(error.rfind("cannot read the script '" + (dir / "missing.txt").string() + "': ", 0), 0u) << error;

    // Opening the path again truncates the file, so the bad line is gone. The count of 2 also
    // shows that the earlier loads left nothing in out.
    std::ofstream(path) << "wait 1s\nend\n";
    EXPECT_TRUE(load_script(path, out, error));
    EXPECT_EQ(out.size(), 2u);
    // Reached even when a check above fails, because they are all EXPECT.
    std::filesystem::remove_all(dir);
}

}  // namespace
