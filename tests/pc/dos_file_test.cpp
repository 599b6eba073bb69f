// DOS files: text and binary modes, saves that never destroy the old file,
// in-place updates and appends, and the end of a run.
#include "dos_fixture.h"

#include <sys/wait.h>

#include <cstring>

namespace {

using DosFileTest = DosTest;

// Drives the pc:: stdio-style calls in a fresh scratch folder and checks both what they return and
// what reaches the host. put() plants files and get() and names() look at the host directly, so a
// result does not rest on the calls being tested. Writes are expected to stay out of the named
// file until fclose or dos_shutdown puts them there, which is why some tests look before the close
// as well as after it. The free-space limit belongs to the whole machine, so each test that lowers
// it sets it back to -1 before it goes on.
TEST_F(DosFileTest, TextWritesStoreNewlinesAsCrLf) {
    struct Case {
        const char* mode;
        const char* stored;
    } cases[] = {
        {"wt", "a\r\nb=7\r\nc\r\nd\r\n\r\n"},
        {"w", "a\r\nb=7\r\nc\r\nd\r\n\r\n"},  // neither letter: text
        {"wb", "a\nb=7\nc\nd\n\n"},
        {"w+t", "a\r\nb=7\r\nc\r\nd\r\n\r\n"},
    };
    for (const Case& c : cases) {
        pc::File* f = pc::fopen("out.txt", c.mode);
        ASSERT_NE(f, nullptr) << c.mode;
        EXPECT_EQ(pc::fputs("a\n", f), 0);
        // Counts are of the caller's characters, before newlines are translated: "b=7\n" gives 4
        // in every mode, though a text file stores 5 bytes for it.
        EXPECT_EQ(pc::fprintf(f, "b=%d\n", 7), 4);
        EXPECT_EQ(pc::fputc('c', f), 'c');
        EXPECT_EQ(pc::fputc('\n', f), '\n');
        EXPECT_EQ(pc::fwrite("d\n\n", 1, 3, f), 3u);
        ASSERT_EQ(pc::fclose(f), 0);
        EXPECT_EQ(get("out.txt"), c.stored) << c.mode;
    }
}

TEST_F(DosFileTest, TextReadsTakeCrLfAsNewlineAndStopAtCtrlZ) {
    // The mark stands in a literal of its own because a hex escape takes in every hex digit after
    // it: written together, the "af" of "after" would join "\x1A".
    put("in.txt", std::string("one\r\ntwo\rthree\n\r\nlast\r") + "\x1A" + "after the mark\r\n");
    pc::File* f = pc::fopen("IN.TXT", "rt");
    ASSERT_NE(f, nullptr);
    char line[64];
    // Only a CR directly before an LF is dropped. The lone CR in "two\rthree" stays, the bare LF
    // after it still ends a line, and the last CR stays because the mark follows it, not an LF.
    const char* expected[] = {"one\n", "two\rthree\n", "\n", "last\r"};
    for (const char* want : expected) {
        ASSERT_NE(pc::fgets(line, sizeof line, f), nullptr) << want;
        EXPECT_STREQ(line, want);
    }
    // The previous call already met the mark but had "last\r" to hand over. fgets gives null only
    // when the end comes before any character.
    EXPECT_EQ(pc::fgets(line, sizeof line, f), nullptr);
    EXPECT_TRUE(pc::feof(f));
    EXPECT_EQ(pc::fgetc(f), EOF);  // the mark stays the end
    EXPECT_FALSE(pc::ferror(f));
    // Positions are the file's own bytes: "one\r\n" is five.
    ASSERT_EQ(pc::fseek(f, 0, SEEK_SET), 0);
    EXPECT_FALSE(pc::feof(f));
    ASSERT_NE(pc::fgets(line, sizeof line, f), nullptr);
    EXPECT_EQ(pc::ftell(f), 5);
    char buf[32] = {};
    // From position 5 there are 17 bytes before the mark: 10 for "two\rthree\n", 2 for the empty
    // line and 5 for "last\r". Dropping the CR of the empty line leaves 16.
    EXPECT_EQ(pc::fread(buf, 1, sizeof buf, f), 16u);
    EXPECT_EQ(std::string(buf, 16), "two\rthree\n\nlast\r");
    pc::fclose(f);

    // Binary reads see every byte.
    f = pc::fopen("in.txt", "rb");
    ASSERT_NE(f, nullptr);
    char all[64];
    const size_t n = pc::fread(all, 1, sizeof all, f);
    EXPECT_EQ(std::string(all, n), get("in.txt"));
    EXPECT_TRUE(pc::feof(f));
    pc::fclose(f);
}

TEST_F(DosFileTest, ReadsCountWholeRecordsAndStopAtTheEnd) {
    put("rec.dat", std::string(10, 'r'));
    pc::File* f = pc::fopen("rec.dat", "rb");
    ASSERT_NE(f, nullptr);
    char buf[94];
    EXPECT_EQ(pc::fread(buf, 4, 3, f), 2u);  // 8 of 10 bytes make two records
    EXPECT_TRUE(pc::feof(f));
    // The two bytes that made no whole record are not handed out by a later read.
    EXPECT_EQ(pc::fgetc(f), EOF);
    EXPECT_EQ(pc::fputc('x', f), EOF);  // not open for writing
    EXPECT_TRUE(pc::ferror(f));
    // A refused write sets the error flag, but there is no save to lose on a file open for
    // reading, so the close still succeeds.
    EXPECT_EQ(pc::fclose(f), 0);
    EXPECT_EQ(get("rec.dat"), std::string(10, 'r'));
}

TEST_F(DosFileTest, ASaveTakesThePlaceOfTheOldFileOnlyAtItsClose) {
    put("roster.chr", "old roster");
    pc::File* f = pc::fopen("ROSTER.CHR", "wb");
    ASSERT_NE(f, nullptr);
    pc::fputs("new roster, longer", f);
    // A flush succeeds without publishing anything, so callers can't use it to make a save visible
    // early.
    ASSERT_EQ(pc::fflush(f), 0);
    EXPECT_EQ(get("roster.chr"), "old roster");  // nothing seen before the close
    ASSERT_EQ(pc::fclose(f), 0);
    EXPECT_EQ(get("roster.chr"), "new roster, longer");
    EXPECT_EQ(names(), std::vector<std::string>{"roster.chr"});  // no temporary left
}

TEST_F(DosFileTest, AFailedOrAbandonedSaveKeepsTheOldFileWhole) {
    enum How { DiskFullBinary, DiskFullText, DiskFullAtPutc, Abandoned, DiskFullAppend, DiskFullUpdate };
    struct Case {
        How how;
        const char* mode;
    } cases[] = {
        {DiskFullBinary, "wb"}, {DiskFullText, "wt"},   {DiskFullAtPutc, "wb"},
        {Abandoned, "wb"},      {DiskFullAppend, "ab"}, {DiskFullUpdate, "r+b"},
    };
    for (const Case& c : cases) {
        // Prints the case as its enum number: 0 is DiskFullBinary, 5 is DiskFullUpdate.
        SCOPED_TRACE(c.how);
        put("game.map", "the old map");
        pc::File* f = pc::fopen("game.map", c.mode);
        ASSERT_NE(f, nullptr);
        // The limit comes after the open because "ab" and "r+b" need room for a working copy of
        // the old file. "the old map" is 11 bytes, so with 4 free the open itself would fail and
        // the write would not be reached.
        pc::dos_limit_free_space(c.how == Abandoned ? -1 : 4);
        switch (c.how) {
        case DiskFullBinary:
        case DiskFullAppend:
        case DiskFullUpdate:
            EXPECT_EQ(pc::fwrite("0123456789", 2, 5, f), 2u);  // 4 bytes fit: two items
            break;
        case DiskFullText:
            // As text the string takes 8 bytes, CRs included. Room for the first 4 is not enough:
            // fputs reports the whole string as failed.
            EXPECT_EQ(pc::fputs("ab\ncd\n", f), EOF);
            break;
        case DiskFullAtPutc:
            // The limit is exact: the fourth byte still fits and the fifth is the first to fail.
            for (int i = 0; i < 4; ++i) EXPECT_EQ(pc::fputc('x', f), 'x');
            EXPECT_EQ(pc::fputc('y', f), EOF);
            break;
        case Abandoned:
            EXPECT_EQ(pc::fputs("a half-written map", f), 0);
            break;
        }
        pc::dos_limit_free_space(-1);
        if (c.how == Abandoned) {
            EXPECT_FALSE(pc::ferror(f));
            // There is no error here, so fclose would have put the half-written map in place;
            // fabandon is the way to drop a save that is going well.
            pc::fabandon(f);
        } else {
            EXPECT_TRUE(pc::ferror(f));
            EXPECT_EQ(pc::fputc('z', f), 'z');  // the disk has room again, yet the save stays failed
            // A later fputc that works does not undo the failure, so the result of fclose is what
            // tells a caller whether the save was kept.
            EXPECT_EQ(pc::fclose(f), EOF);
        }
        EXPECT_EQ(get("game.map"), "the old map");
        EXPECT_EQ(names(), std::vector<std::string>{"game.map"});
    }
}

TEST_F(DosFileTest, AFullDiskFailsAnUpdateOrAppendAtItsOpen) {
    put("big.dat", std::string(100, 'b'));
    pc::dos_limit_free_space(50);  // no room for the working copy
    EXPECT_EQ(pc::fopen("big.dat", "r+b"), nullptr);
    EXPECT_EQ(pc::fopen("big.dat", "ab"), nullptr);
    pc::dos_limit_free_space(-1);
    EXPECT_EQ(get("big.dat"), std::string(100, 'b'));
    EXPECT_EQ(names(), std::vector<std::string>{"big.dat"});
}

TEST_F(DosFileTest, AFailedOpenForReadingCreatesAndTruncatesNothing) {
    put("keep.dat", "kept");
    EXPECT_EQ(pc::fopen("missing.dat", "rb"), nullptr);
    EXPECT_EQ(pc::fopen("missing.dat", "r+b"), nullptr);
    EXPECT_EQ(pc::fopen("missing.dat", "r"), nullptr);
    // The mode is checked before the file is touched: a bad one must leave keep.dat as it was.
    // "rw" is refused too, since reading and writing together is asked for with "+".
    EXPECT_EQ(pc::fopen("keep.dat", "x"), nullptr);    // no such mode
    EXPECT_EQ(pc::fopen("keep.dat", "rbt"), nullptr);  // both modes at once
    EXPECT_EQ(pc::fopen("keep.dat", "rw"), nullptr);
    EXPECT_EQ(names(), std::vector<std::string>{"keep.dat"});
    EXPECT_EQ(get("keep.dat"), "kept");
}

TEST_F(DosFileTest, ReadOnlyFilesAreNotWritten) {
    put("locked.dat", "locked");
    ASSERT_EQ(::chmod(host("locked.dat").c_str(), 0444), 0);
    // The write bits of the file itself have to be looked at. Root may run the tests, and the host
    // would let root write regardless of them.
    for (const char* mode : {"wb", "r+b", "ab", "w+"}) EXPECT_EQ(pc::fopen("locked.dat", mode), nullptr) << mode;
    // On the host, deleting needs write permission on the folder, not on the file, so this refusal
    // has to be made by remove() itself.
    EXPECT_EQ(pc::remove("locked.dat"), -1);
    pc::File* f = pc::fopen("locked.dat", "rb");
    ASSERT_NE(f, nullptr);
    pc::fclose(f);
    EXPECT_EQ(get("locked.dat"), "locked");
    EXPECT_EQ(names(), std::vector<std::string>{"locked.dat"});
}

// A folder the user may not write to: run as another user when the tests
// run as root, whom the host lets write anywhere.
TEST_F(DosFileTest, AReadOnlyFolderGivesAFailedOpenForWritingAndNoPartialFile) {
    put("ro/old.dat", "old");
    // mkdtemp makes the folder for its owner alone; without this the other user could not even
    // reach "ro" and the reading check would fail.
    ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(host("ro").c_str(), 0555), 0);
    // A child process does the work because the change of user can't be taken back, and the rest
    // of the run needs its own rights.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user is changed, the process may no longer change its
        // group. Exit code 10 can't be mistaken for a test result, as the bits below add up to 7
        // at most.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        // Expectations failing in the child would not reach the parent, so failures travel as bits
        // of the exit code: 1 for the new file, 2 for the old one, 4 for reading. A status of 3
        // means both kinds of open for writing got through.
        int failures = 0;
        for (const char* mode : {"wb", "wt", "ab", "r+b", "w+b"}) {
            if (pc::fopen("ro\\new.dat", mode)) failures |= 1;
            if (pc::fopen("RO\\OLD.DAT", mode)) failures |= 2;
        }
        if (!pc::fopen("ro\\old.dat", "rb")) failures |= 4;  // reading still works
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(names("ro"), std::vector<std::string>{"old.dat"});
    EXPECT_EQ(get("ro/old.dat"), "old");
}

TEST_F(DosFileTest, UpdateInPlaceRewritesOnlyTheRecordsWritten) {
    put("roster.chr", "AAAABBBBCCCC");
    pc::File* f = pc::fopen("roster.chr", "r+b");
    ASSERT_NE(f, nullptr);
    // As the roster does: read records until the one wanted, step back, write over it.
    char rec[4];
    ASSERT_EQ(pc::fread(rec, 1, 4, f), 4u);
    ASSERT_EQ(pc::fread(rec, 1, 4, f), 4u);
    ASSERT_EQ(std::string(rec, 4), "BBBB");
    // Two reads leave the position at 8; stepping back 4 puts the write on bytes 4 to 7, the
    // "BBBB" record.
    ASSERT_EQ(pc::fseek(f, -4, SEEK_CUR), 0);
    ASSERT_EQ(pc::fwrite("XXXX", 1, 4, f), 4u);
    // Standard C asks for a seek between a write and a read on the same stream. Here the read
    // follows directly and must start at byte 8.
    ASSERT_EQ(pc::fread(rec, 1, 4, f), 4u);  // reading goes on after the record written
    EXPECT_EQ(std::string(rec, 4), "CCCC");
    // A new record at the end.
    ASSERT_EQ(pc::fseek(f, 0, SEEK_END), 0);
    EXPECT_EQ(pc::ftell(f), 12);
    ASSERT_EQ(pc::fwrite("DDDD", 1, 4, f), 4u);
    EXPECT_EQ(get("roster.chr"), "AAAABBBBCCCC");  // not yet
    ASSERT_EQ(pc::fclose(f), 0);
    EXPECT_EQ(get("roster.chr"), "AAAAXXXXCCCCDDDD");
    EXPECT_EQ(names(), std::vector<std::string>{"roster.chr"});
}

TEST_F(DosFileTest, AppendWritesAtTheEndWhereverTheFileStands) {
    put("log.txt", "12");
    pc::File* f = pc::fopen("log.txt", "a+b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(pc::fputc('3', f), '3');
    ASSERT_EQ(pc::fseek(f, 0, SEEK_SET), 0);
    EXPECT_EQ(pc::fgetc(f), '1');  // "+": reading from anywhere
    // The read left the position at 1. Writing there would give "143"; appending moves to the end
    // first and gives "1234".
    EXPECT_EQ(pc::fputc('4', f), '4');
    ASSERT_EQ(pc::fclose(f), 0);
    EXPECT_EQ(get("log.txt"), "1234");

    f = pc::fopen("new.txt", "at");  // appending to nothing makes the file
    ASSERT_NE(f, nullptr);
    pc::fputs("x\n", f);
    ASSERT_EQ(pc::fclose(f), 0);
    EXPECT_EQ(get("new.txt"), "x\r\n");
}

TEST_F(DosFileTest, WritePlusReadsBackWhatItWrote) {
    put("w.dat", "old contents");
    pc::File* f = pc::fopen("w.dat", "w+b");
    ASSERT_NE(f, nullptr);
    pc::fputs("fresh", f);
    ASSERT_EQ(pc::fseek(f, 0, SEEK_SET), 0);
    char buf[16] = {};
    // Had the old 12 bytes stayed underneath, this would read 12 and find "freshontents". The
    // zeroed buffer is what ends the string for the next check.
    EXPECT_EQ(pc::fread(buf, 1, sizeof buf, f), 5u);  // the old contents are gone from the start
    EXPECT_STREQ(buf, "fresh");
    ASSERT_EQ(pc::fclose(f), 0);
    EXPECT_EQ(get("w.dat"), "fresh");
}

TEST_F(DosFileTest, TheEndOfARunKeepsGoodWritesAndDropsFailedOnes) {
    put("good.dat", "old good");
    put("bad.dat", "old bad");
    put("read.dat", "read");
    pc::File* good = pc::fopen("good.dat", "wb");
    pc::File* bad = pc::fopen("bad.dat", "wb");
    pc::File* fresh = pc::fopen("fresh.dat", "wt");
    pc::File* read = pc::fopen("read.dat", "rb");
    ASSERT_TRUE(good && bad && fresh && read);
    pc::fputs("new good", good);
    pc::fputs("line\n", fresh);
    // The good saves are written before the limit drops, so only "new bad", 7 bytes against 2
    // free, runs into it.
    pc::dos_limit_free_space(2);
    pc::fputs("new bad", bad);
    pc::dos_limit_free_space(-1);
    // Stands in for the closes the program never made: saves without an error are put in place,
    // failed ones dropped.
    pc::dos_shutdown();
    EXPECT_EQ(get("good.dat"), "new good");
    EXPECT_EQ(get("fresh.dat"), "line\r\n");
    EXPECT_EQ(get("bad.dat"), "old bad");
    EXPECT_EQ(names(), (std::vector<std::string>{"bad.dat", "fresh.dat", "good.dat", "read.dat"}));
    // Everything was closed: closing again is refused.
    EXPECT_EQ(pc::fclose(good), EOF);
}

TEST_F(DosFileTest, CallsOnNoFileFailQuietly) {
    char buf[8];
    EXPECT_EQ(pc::fgetc(nullptr), EOF);
    EXPECT_EQ(pc::fputc('a', nullptr), EOF);
    EXPECT_EQ(pc::fread(buf, 1, 8, nullptr), 0u);
    EXPECT_EQ(pc::fwrite(buf, 1, 8, nullptr), 0u);
    EXPECT_EQ(pc::fgets(buf, 8, nullptr), nullptr);
    EXPECT_EQ(pc::fputs("a", nullptr), EOF);
    EXPECT_EQ(pc::fseek(nullptr, 0, SEEK_SET), -1);
    EXPECT_EQ(pc::ftell(nullptr), -1);
    EXPECT_EQ(pc::fclose(nullptr), EOF);
    // Gives no result to compare; coming back from the call is the check.
    pc::fabandon(nullptr);
}

}  // namespace
