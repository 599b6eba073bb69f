// The transcript file: texts exactly as printed, box lines on lines of
// their own, everything on disk as soon as it is shown.
#include "pc/machine.h"
#include "pc/pc.h"
#include "run_headless.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One sequence of transcript calls and the whole file it must leave, byte for byte. The calls take
// no handle, so they reach whichever transcript is open when they run.
struct Case {
    const char* what;
    std::function<void()> calls;
    const char* expected;
};

TEST(Transcript, RecordsWhatWasShownInOrder) {
    using namespace pc;
    // Text is written as it comes, while a box or disk line first ends an unfinished line: ">" and
    // then a message gives ">\n[message] ...". An empty message still writes its prefix and
    // newline, unlike an empty or null text.
    const Case cases[] = {
        {"texts run together as printed", [] { transcript_text("Ouch!"); transcript_text(" Again.\n\n"); },
         "Ouch! Again.\n\n"},
        {"a box after text without a newline starts a line",
         [] { transcript_text(">"); transcript_message("Value out of range!"); }, ">\n[message] Value out of range!\n"},
        {"a box after a newline adds none", [] { transcript_text("done\n"); transcript_message("Saved."); },
         "done\n[message] Saved.\n"},
        {"disk lines carry the name and the mode",
         [] { transcript_disk("pics\\orc.pac", "rb"); transcript_disk("roster.chr", "wb"); },
         "[disk] pics\\orc.pac rb\n[disk] roster.chr wb\n"},
        {"text goes on after a box on the next line",
         [] { transcript_message("Sound on."); transcript_text("Who"); transcript_disk("start.zvd", "rb"); transcript_text("x\n"); },
         "[message] Sound on.\nWho\n[disk] start.zvd rb\nx\n"},
        {"empty and missing texts add nothing",
         [] { transcript_text(""); transcript_text(nullptr); transcript_message(""); },
         "[message] \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps one case's output out of the next one's comparison.
        const auto dir = make_run_folder();
        const auto path = dir / "t.txt";
        transcript_open(path.string());
        c.calls();
        // Read before closing: everything is written through at once.
        EXPECT_EQ(read_whole_file(path), c.expected);
        // Closing must add nothing, not even a final newline to an unfinished line, so the same
        // text is expected again below.
        transcript_close();
        EXPECT_EQ(read_whole_file(path), c.expected);
        std::filesystem::remove_all(dir);
    }
}

TEST(Transcript, NothingIsWrittenWithoutAFile) {
    const auto dir = make_run_folder();
    // An empty path means no transcript; the calls that follow, the close included, must still
    // return normally.
    pc::transcript_open("");
    pc::transcript_text("lost\n");
    pc::transcript_message("lost");
    pc::transcript_close();
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    std::filesystem::remove_all(dir);
}

}  // namespace
