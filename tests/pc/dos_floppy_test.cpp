// The empty floppy drives: every access raises the critical error through
// vector 24h, and the call fails.
#include "dos_fixture.h"

#include <functional>

namespace {

// Checks that touching drive A or B calls the handler in vector 24h and that the DOS call then
// fails. The global g_call joins the two sides: the test sets the replies, recording_handler notes
// the registers it was given, and the test reads them once the pc:: call returns. SetUp clears the
// record for each test; a test that makes several separate attempts clears it again between them,
// or the counts would add up.
struct Call {
    int count = 0;
    uint8_t ah = 0, al = 0;
    uint16_t di = 0;
    std::vector<uint8_t> answers;  // one per call; Fail once they run out
};
Call g_call;

// AL brings the drive number in and takes the answer out, so it is saved before the reply
// overwrites it. With answers {1, 1, 0} the third call, index 2, replies 0 and a fourth would
// reply 3.
void recording_handler(pc::REGS& r) {
    g_call.ah = r.h.ah;
    g_call.al = r.h.al;
    g_call.di = r.x.di;
    const size_t i = static_cast<size_t>(g_call.count++);
    r.h.al = i < g_call.answers.size() ? g_call.answers[i] : 3;
}

class DosFloppyTest : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        g_call = Call{};
        put("here.dat", "here");
    }
};

TEST_F(DosFloppyTest, EveryAccessToAFloppyRaisesTheCriticalErrorAndFails) {
    pc::setvect(0x24, recording_handler);
    struct Case {
        const char* what;
        uint8_t drive;
        std::function<bool()> call;  // true when the call failed
    } cases[] = {
        {"open to read", 0, [] { return pc::fopen("A:\\ORC.PAC", "rb") == nullptr; }},
        {"open to write", 0, [] { return pc::fopen("a:start.zvd", "wb") == nullptr; }},
        {"open to update", 1, [] { return pc::fopen("B:\\ROSTER.CHR", "r+b") == nullptr; }},
        {"search", 0, [] {
             pc::ffblk blk;
             return pc::findfirst("A:*.*", &blk, 0) == -1;
         }},
        {"make a folder", 0, [] { return pc::mkdir("a:\\game") == -1; }},
        {"change folder", 1, [] { return pc::chdir("b:\\") == -1; }},
        {"delete", 0, [] { return pc::remove("A:X.DAT") == -1; }},
        {"rename onto it", 0, [] { return pc::rename("here.dat", "A:\\HERE.DAT") == -1; }},
        {"rename from it", 1, [] { return pc::rename("b:x.dat", "there.dat") == -1; }},
    };
    for (const Case& c : cases) {
        g_call = Call{};
        EXPECT_TRUE(c.call()) << c.what;
        EXPECT_EQ(g_call.count, 1) << c.what;
        // Drives count from 0, so A is 0 and B is 1.
        EXPECT_EQ(g_call.al, c.drive) << c.what;
        // Opening to write, deleting and renaming expect this same value; AH does not tell them
        // apart from a read.
        EXPECT_EQ(g_call.ah, 0x18) << c.what;  // reading the disk; Retry and Fail allowed
        EXPECT_EQ(g_call.di, 0x0002) << c.what;  // drive not ready
    }
    EXPECT_EQ(names(), std::vector<std::string>{"here.dat"});
    EXPECT_EQ(get("here.dat"), "here");
    char cwd[512];
    ASSERT_NE(pc::getcwd(cwd, sizeof cwd), nullptr);
    // The refused change to drive B must leave the current directory where it was.
    EXPECT_EQ(std::string(cwd), dos_root());
}

TEST_F(DosFloppyTest, OtherDrivesAndDrivelessNamesRaiseNothing) {
    pc::setvect(0x24, recording_handler);
    // Drive D fails as a plain missing file does, without calling the handler.
    EXPECT_EQ(pc::fopen("D:\\X.DAT", "rb"), nullptr);
    EXPECT_EQ(pc::fopen("nothere.dat", "rb"), nullptr);
    pc::File* f = pc::fopen("C:here.dat", "rb");
    EXPECT_NE(f, nullptr);
    pc::fclose(f);
    EXPECT_EQ(g_call.count, 0);
}

TEST_F(DosFloppyTest, RetryAsksAgainUntilTheAnswerIsFail) {
    pc::setvect(0x24, recording_handler);
    g_call.answers = {1, 1, 0};  // Retry, Retry, Ignore (not allowed: taken as Fail)
    EXPECT_EQ(pc::fopen("A:\\ORC.PAC", "rb"), nullptr);
    EXPECT_EQ(g_call.count, 3);

    // A handler that never gives up is given up on.
    g_call = Call{};
    // More Retry answers than any sensible limit. If DOS asked without end, they would run out,
    // the 100001st call would get Fail, and the last check would fail instead of the test hanging.
    g_call.answers.assign(100000, 1);
    EXPECT_EQ(pc::fopen("A:\\ORC.PAC", "rb"), nullptr);
    EXPECT_GT(g_call.count, 3);
    EXPECT_LT(g_call.count, 100000);
}

TEST_F(DosFloppyTest, WithoutAHandlerDosAsksOnTheConsoleAndFails) {
    testing::internal::CaptureStdout();
    // The fixture has emptied vector 24h, so the built-in prompt answers. Its text says "reading"
    // even though this open is for writing.
    const bool failed = pc::fopen("b:\\setup.zvd", "wb") == nullptr;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(failed);
    EXPECT_NE(out.find("Not ready reading drive B\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Abort, Retry, Fail?"), std::string::npos) << out;
    EXPECT_LT(out.find("Not ready"), out.find("Abort"));
    EXPECT_EQ(names(), std::vector<std::string>{"here.dat"});
}

void aborting_handler(pc::REGS& r) { r.h.al = 2; }

using DosFloppyDeathTest = DosFloppyTest;

// The block runs in a child process, which the abort ends with code 1. The parent shares the
// scratch folder and so can check that the unclosed save left here.dat alone and no temporary
// behind.
TEST_F(DosFloppyDeathTest, AbortEndsTheProgramAndDropsUnfinishedSaves) {
    EXPECT_EXIT(
        {
            pc::setvect(0x24, aborting_handler);
            pc::File* f = pc::fopen("here.dat", "wb");
            pc::fputs("half a save", f);
            pc::fopen("A:\\ORC.PAC", "rb");
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(get("here.dat"), "here");
    EXPECT_EQ(names(), std::vector<std::string>{"here.dat"});
}

}  // namespace
