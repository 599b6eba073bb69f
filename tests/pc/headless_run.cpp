// Headless runs of the check program: how the script reaches it, how runs
// end, and that machine time is the script's alone.
#include "pc/machine.h"
#include "run_headless.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

const std::string kCheck = TORV_BUILD_DIR "/pc/check/pccheck";

struct Key {
    int scan, ch;
    long ms;  // machine time when the program took it
};

std::vector<Key> keys_taken(const std::string& transcript) {
    std::vector<Key> keys;
    static const std::regex re(R"(key scan=(\d+) char=(\d+) ms=(\d+))");
    for (const std::string& line : text_lines(transcript)) {
        std::smatch m;
        if (std::regex_match(line, m, re)) keys.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stol(m[3])});
    }
    return keys;
}

// The transcript's lines that start with `prefix`.
std::vector<std::string> lines_with(const std::string& transcript, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : text_lines(transcript))
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

TEST(HeadlessRun, HowARunEnds) {
    struct Case {
        std::string what, script;
        HeadlessEnv env;
        int status;
        std::string err;
        std::vector<int> chars;  // the keys the program took
        std::string first_line, last_line;
    };
    const Case cases[] = {
        {"the program ends by itself", "key a\nkey Esc\nkey b\n", {}, 0, "", {'a', 27}, "mode 13h", "end"},
        {"the script is used up", "key a\n", {}, 3, "pc: script ended\n", {'a'}, "mode 13h", "mode 0Dh"},
        {"an empty script", "# nothing\n", {}, 3, "pc: script ended\n", {}, "mode 13h",
         "mouse x=319 y=100 buttons=0 motion=0,0"},
        {"end stops the script there", "key a\nend\nkey b\n", {}, 3, "pc: script ended\n", {'a'}, "mode 13h",
         "mode 0Dh"},
        {"a wait longer than the run", "key a\nwait 10s\nkey b\n", {{"PC_TIMEOUT", "5"}}, 4, "pc: timeout\n", {'a'},
         "mode 13h", "mode 0Dh"},
        {"no mouse driver", "key Esc\n", {{"PC_MOUSE", "0"}}, 0, "", {27}, "no mouse driver", "end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HeadlessRun run = run_headless(kCheck, c.script, c.env);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        std::vector<int> chars;
        for (const Key& k : keys_taken(run.transcript)) chars.push_back(k.ch);
        EXPECT_EQ(chars, c.chars);
        const auto lines = text_lines(run.transcript);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.last_line);
        EXPECT_EQ(lines.front(), c.first_line);
    }
}

TEST(HeadlessRun, WithoutAScriptTheProgramWaitsUntilTheTimeout) {
    HeadlessOptions opt;
    opt.no_script = true;
    opt.env = {{"PC_TIMEOUT", "30"}};
    const HeadlessRun run = run_headless(kCheck, "", opt);
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.err, "pc: timeout\n");
    EXPECT_EQ(run.transcript, "mode 13h\nmouse x=319 y=100 buttons=0 motion=0,0\n");
}

TEST(HeadlessRun, KeysGoInOnePerEmptyPoll) {
    // More keys than the BIOS buffer holds: none is lost, each is taken on
    // a poll of its own, so machine time moves between any two.
    const std::string text = "The quick brown fox jumps!";
    const HeadlessRun run = run_headless(kCheck, "type " + text + "\nkey Esc\n");
    EXPECT_EQ(run.status, 0);
    const auto keys = keys_taken(run.transcript);
    ASSERT_EQ(keys.size(), text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(keys[i].ch, text[i]);
        if (i > 0) {
            EXPECT_GE(keys[i].ms, keys[i - 1].ms + 1) << i;
        }
    }
}

TEST(HeadlessRun, AWaitHoldsTheNextCommandForItsMachineTime) {
    struct Case {
        std::string wait;
        long ms;  // how long it lasts
    };
    // The modes after a, b and c draw without waiting for the retrace, so
    // a key follows the one before by the wait and a millisecond or so.
    const Case cases[] = {{"2s", 2000}, {"500ms", 500}, {"18t", 988}};
    std::string script = "key a\n";
    for (const Case& c : cases) script += "wait " + c.wait + "\nkey b\n";
    const HeadlessRun run = run_headless(kCheck, script + "key Esc\n");
    EXPECT_EQ(run.status, 0);
    const auto keys = keys_taken(run.transcript);
    ASSERT_EQ(keys.size(), std::size(cases) + 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].wait);
        const long passed = keys[i + 1].ms - keys[i].ms;
        EXPECT_GE(passed, cases[i].ms);
        EXPECT_LE(passed, cases[i].ms + 5);
    }
}

TEST(HeadlessRun, TheTimeoutCountsMachineSeconds) {
    // 5 seconds of machine time: a run that waits 4.9 s ends with the
    // script, one that waits 5.1 s is cut off. Ticks are 1/18.2 s.
    struct Case {
        std::string wait;
        int status;
    };
    const Case cases[] = {{"4900ms", 3}, {"5100ms", 4}, {"89t", 3}, {"93t", 4}, {"4.9s", 3}, {"5.1s", 4},
                          {"0.25s\nwait 4.65s", 3}, {"0.25s\nwait 4.85s", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        EXPECT_EQ(run_headless(kCheck, "wait " + c.wait + "\n", HeadlessEnv{{"PC_TIMEOUT", "5"}}).status, c.status);
    }
}

TEST(HeadlessRun, MouseMotionReachesTheDriverInMickeys) {
    // The check program limits the driver to the 320 x 200 screen; after the
    // reset the pointer stands at the right edge, half way down.
    const HeadlessRun run = run_headless(kCheck, "mouse 10 -5\nmouse -400 300\nmouse 7 0\nkey Esc\n");
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> want = {
        "mouse x=319 y=100 buttons=0 motion=0,0",
        "mouse x=319 y=95 buttons=0 motion=10,-5",
        "mouse x=0 y=199 buttons=0 motion=-400,300",
        "mouse x=7 y=199 buttons=0 motion=7,0",
    };
    EXPECT_EQ(lines_with(run.transcript, "mouse"), want);
}

TEST(HeadlessRun, AClickIsReleasedOnceTheProgramHasReadIt) {
    struct Case {
        std::string script;
        std::vector<std::string> lines;  // mouse and key lines, in order
    };
    const Case cases[] = {
        // Read down once, with the key the next intake brings; up at the next read.
        {"click left\nkey a\nkey Esc\n",
         {"mouse x=319 y=100 buttons=0", "mouse x=319 y=100 buttons=1", "key scan=30", "mouse x=319 y=100 buttons=0",
          "key scan=1"}},
        {"click right\nwait 1s\nkey Esc\n",
         {"mouse x=319 y=100 buttons=0", "mouse x=319 y=100 buttons=2", "mouse x=319 y=100 buttons=0", "key scan=1"}},
        // A pressed button stays down until it is released.
        {"press left\nkey a\nwait 1s\nkey b\nrelease left\nkey Esc\n",
         {"mouse x=319 y=100 buttons=0", "mouse x=319 y=100 buttons=1", "key scan=30", "key scan=48",
          "mouse x=319 y=100 buttons=0", "key scan=1"}},
        {"press left\npress right\nrelease left\nrelease right\nkey Esc\n",
         {"mouse x=319 y=100 buttons=0", "mouse x=319 y=100 buttons=1", "mouse x=319 y=100 buttons=3",
          "mouse x=319 y=100 buttons=2", "mouse x=319 y=100 buttons=0", "key scan=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const HeadlessRun run = run_headless(kCheck, c.script);
        EXPECT_EQ(run.status, 0);
        std::vector<std::string> got;
        for (const std::string& line : text_lines(run.transcript)) {
            if (line.rfind("mouse", 0) == 0) got.push_back(line.substr(0, line.find(" motion")));
            if (line.rfind("key", 0) == 0) got.push_back(line.substr(0, line.find(" char")));
        }
        EXPECT_EQ(got, c.lines);
    }
}

TEST(HeadlessRun, TheSameScriptGivesTheSameRun) {
    const std::string script =
        "type abc\nmouse 3 4\nclick left\nwait 1.5s\nshot a.png\nkey Up\nwait 7t\nshot b.png\nkey F1\nshot c.png\n"
        "key Enter\nshot d.png\nkey Esc\n";
    const HeadlessRun one = run_headless(kCheck, script);
    const HeadlessRun two = run_headless(kCheck, script);
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(two.status, one.status);
    EXPECT_FALSE(one.transcript.empty());
    EXPECT_EQ(two.transcript, one.transcript);
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
        SCOPED_TRACE(name);
        const std::string shot = read_whole_file(one.shot(name));
        EXPECT_FALSE(shot.empty());
        EXPECT_EQ(read_whole_file(two.shot(name)), shot);
    }
}

}  // namespace
