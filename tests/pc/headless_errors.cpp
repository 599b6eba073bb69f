// A bad setting or a bad script line ends a run before the program starts:
// status 2, one line "pc: ..." on stderr, nothing shown.
#include "run_headless.h"

#include <gtest/gtest.h>

namespace {

// Starts the check program with one wrong setting or script line at a time and compares the exit
// status and the error text word for word. Most cases go through expect_refused, which also
// demands that no transcript exists. A run that gets past these checks and uses up its script ends
// with status 3 instead, which is how the harmless case is told apart.
const std::string kCheck = TORV_BUILD_DIR "/pc/check/pccheck";

using Env = HeadlessEnv;

// Takes the message without its newline. The whole of stderr is compared, so a second line of
// output would fail as well.
void expect_refused(const HeadlessRun& run, const std::string& message) {
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(run.transcript_written);  // the program never ran
}

TEST(HeadlessErrors, BadSettingsAreRefused) {
    struct Case {
        Env env;
        std::string message;
    };
    // Several values sit just outside their range: 0 and 17 for a scale of 1 to 16, 100000001 for
    // the timeout. The dates fail on month 13, on 29 February in a year that is not a leap year,
    // and on a space in place of the T.
    const Case cases[] = {
        {{{"PC_BACKEND", "tty"}}, "pc: PC_BACKEND must be window or headless, not 'tty'"},
        {{{"PC_START", "1991-13-01T09:00:00"}},
         "pc: PC_START must be a date and time YYYY-MM-DDTHH:MM:SS from 1980 to 2099, not '1991-13-01T09:00:00'"},
        {{{"PC_START", "1991-02-29T09:00:00"}},
         "pc: PC_START must be a date and time YYYY-MM-DDTHH:MM:SS from 1980 to 2099, not '1991-02-29T09:00:00'"},
        {{{"PC_START", "1991-06-01 09:00:00"}},
         "pc: PC_START must be a date and time YYYY-MM-DDTHH:MM:SS from 1980 to 2099, not '1991-06-01 09:00:00'"},
        {{{"PC_TIMEOUT", "0"}}, "pc: PC_TIMEOUT must be a whole number of seconds from 1 to 100000000, not '0'"},
        {{{"PC_TIMEOUT", "ten"}}, "pc: PC_TIMEOUT must be a whole number of seconds from 1 to 100000000, not 'ten'"},
        {{{"PC_TIMEOUT", "-5"}}, "pc: PC_TIMEOUT must be a whole number of seconds from 1 to 100000000, not '-5'"},
        {{{"PC_TIMEOUT", "100000001"}},
         "pc: PC_TIMEOUT must be a whole number of seconds from 1 to 100000000, not '100000001'"},
        {{{"PC_MOUSE", "yes"}}, "pc: PC_MOUSE must be 0 or 1, not 'yes'"},
        {{{"PC_SCALE", "0"}}, "pc: PC_SCALE must be a whole number from 1 to 16, not '0'"},
        {{{"PC_SCALE", "17"}}, "pc: PC_SCALE must be a whole number from 1 to 16, not '17'"},
        {{{"PC_FULLSCREEN", "2"}}, "pc: PC_FULLSCREEN must be 0 or 1, not '2'"},
        {{{"PC_SCRIPT", "/nonexistent-torv/script.txt"}},
         "pc: cannot read the script '/nonexistent-torv/script.txt': No such file or directory"},
        {{{"PC_AUDIO_OUT", "/nonexistent-torv/a.wav"}},
         "pc: cannot write PC_AUDIO_OUT '/nonexistent-torv/a.wav': No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The script is valid, so the setting is the sole reason for a refusal.
        expect_refused(run_headless(kCheck, "wait 1ms\n", c.env), c.message);
    }
}

TEST(HeadlessErrors, AnUnwritableTranscriptIsRefused) {
    // Compared by hand rather than through expect_refused, because the transcript itself is what
    // cannot be opened here.
    const HeadlessRun run =
        run_headless(kCheck, "wait 1ms\n", Env{{"PC_TRANSCRIPT", "/nonexistent-torv/t.txt"}});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "pc: cannot write the transcript '/nonexistent-torv/t.txt': No such file or directory\n");
    EXPECT_EQ(run.out, "");
}

TEST(HeadlessErrors, ShotsNeedAnExistingFolder) {
    // The script asks for a shot, and that is what makes the folder matter; the refusal comes
    // before the program starts, not when the shot is due.
    const HeadlessRun run = run_headless(kCheck, "shot a.png\n", Env{{"PC_SHOTS", "/nonexistent-torv"}});
    expect_refused(run, "pc: PC_SHOTS must name an existing folder, not '/nonexistent-torv'");
    // Without a shot in the script the folder is not needed.
    const HeadlessRun fine = run_headless(kCheck, "wait 1ms\n", Env{{"PC_SHOTS", "/nonexistent-torv"}});
    EXPECT_EQ(fine.status, 3);
}

TEST(HeadlessErrors, AScriptErrorNamesTheFileAndLine) {
    struct Case {
        std::string script;
        std::string where_why;
    };
    const Case cases[] = {
        {"wait 1s\n\n# fine so far\njump\n", "4: unknown command 'jump'"},
        {"key NoSuchKey\n", "1: unknown key name 'NoSuchKey'"},
        {"wait 2 hours\n", "1: bad time '2hours' (a number with ms, s or t)"},
        {"mouse 1\n", "1: mouse needs DX and DY"},
        {"click\n", "1: click needs a button, left or right"},
        {"shot ../up.png\n", "1: bad shot name '../up.png' (a plain file name ending in .png)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const HeadlessRun run = run_headless(kCheck, c.script);
        // The run's folder is known only afterwards, so the cases hold just the part from the line
        // number on.
        expect_refused(run, "pc: " + (run.dir / "script.txt").string() + ":" + c.where_why);
    }
}

}  // namespace
