// Files served from memory: read as disk files are, saved by the same rules,
// and never touching the disk.
#include "dos_fixture.h"

namespace {

using DosServedTest = DosTest;

// Checks files that dos_serve_file holds in memory, using the same pc:: calls as for disk files.
// read_all drains an open stream, while read_run plays a fixed script of calls and writes every
// result into one string, so a disk file and a served one can be compared as text. Saves are
// checked through dos_served_file, which gives the bytes now held under a name, and names() and
// get() show that the disk was left alone. Served bytes stay until a save or another
// dos_serve_file replaces them, or dos_init drops them.
std::string read_all(pc::File* f) {
    std::string out;
    for (int c; (c = pc::fgetc(f)) != EOF;) out += char(c);
    return out;
}

TEST_F(DosServedTest, ReadsTheServedBytesInsteadOfTheDisk) {
    put("table.itm", "on the disk");
    // The length is passed because the data holds a zero byte; without it the string would end
    // after "two".
    pc::dos_serve_file("table.itm", std::string("one\r\ntwo\0\x1A tail", 14));
    struct Case {
        const char* name;
        const char* mode;
        std::string read;
    } cases[] = {
        {"table.itm", "rb", std::string("one\r\ntwo\0\x1A tail", 14)},
        {"TABLE.ITM", "rb", std::string("one\r\ntwo\0\x1A tail", 14)},  // DOS has no case
        {"Table.Itm", "rt", std::string("one\ntwo\0", 8)},              // CR LF, and Ctrl-Z ends the text
    };
    for (const Case& c : cases) {
        pc::File* f = pc::fopen(c.name, c.mode);
        ASSERT_NE(f, nullptr) << c.name;
        // The text case gives 8 characters: the CR is dropped, the zero byte counts as data, and
        // reading stops at the Ctrl-Z.
        EXPECT_EQ(read_all(f), c.read) << c.name << " " << c.mode;
        EXPECT_TRUE(pc::feof(f));
        EXPECT_FALSE(pc::ferror(f));
        // This comes after the ferror check, since a refused write sets the error flag.
        EXPECT_EQ(pc::fputc('x', f), EOF);  // not open for writing
        EXPECT_EQ(pc::fclose(f), 0);
    }
    EXPECT_EQ(get("table.itm"), "on the disk");
    EXPECT_EQ(names(), std::vector<std::string>{"table.itm"});
}

TEST_F(DosServedTest, SeeksAndCountsRecordsAsOnDisk) {
    pc::dos_serve_file("rec.dat", "0123456789");
    pc::File* f = pc::fopen("rec.dat", "rb");
    ASSERT_NE(f, nullptr);
    char buf[16] = {};
    EXPECT_EQ(pc::fread(buf, 4, 3, f), 2u);  // 8 of 10 bytes make two records
    EXPECT_TRUE(pc::feof(f));
    EXPECT_EQ(pc::fseek(f, -3, SEEK_END), 0);
    EXPECT_FALSE(pc::feof(f));
    // Three back from the end of 10 bytes is 7.
    EXPECT_EQ(pc::ftell(f), 7);
    EXPECT_EQ(pc::fgetc(f), '7');
    EXPECT_NE(pc::fseek(f, -1, SEEK_SET), 0);  // before the start
    // Moving past the end is allowed and clears the end mark; only the read that follows sets it
    // again.
    EXPECT_EQ(pc::fseek(f, 20, SEEK_SET), 0);  // past the end reads nothing
    EXPECT_EQ(pc::fgetc(f), EOF);
    EXPECT_TRUE(pc::feof(f));
    pc::fclose(f);
}

// One run of reads, seeks and tells, written down call by call.
std::string read_run(pc::File* f) {
    std::string log;
    // The bar keeps neighbouring results apart, so that "1" then "2" can't look like "12".
    auto note = [&log](const std::string& what) { log += what + "|"; };
    auto state = [&] { note("eof " + std::to_string(pc::feof(f)) + " err " + std::to_string(pc::ferror(f))); };
    char buf[64];
    // fgets keeps one place for the final zero: a size of 2 reads just "o", and 5 reads the rest
    // of the first line. The large size then takes the whole next line.
    for (int n : {2, 5, 64}) {
        note(pc::fgets(buf, n, f) ? buf : "null");
        note("at " + std::to_string(pc::ftell(f)));
    }
    for (size_t size : {1, 3, 7}) {
        const size_t got = pc::fread(buf, size, 2, f);
        // Only whole records go into the log. Bytes of a broken record may be left in buf, and
        // their content is not part of the comparison.
        note(std::to_string(got) + ":" + std::string(buf, got * size));
        note("at " + std::to_string(pc::ftell(f)));
    }
    // Forty reads are more than the file has left, so the log also shows what reading on after the
    // end gives.
    for (int i = 0; i < 40; i++) note(std::to_string(pc::fgetc(f)));
    state();
    const struct {
        long offset;
        int whence;
    } seeks[] = {{-1, SEEK_SET}, {-3, SEEK_END}, {-2, SEEK_CUR}, {100, SEEK_SET}, {-100, SEEK_CUR}, {4, SEEK_SET}};
    // The seeks go before the start, near the end and far past it. The flags are noted before and
    // after the reads to show when each one changes.
    for (const auto& s : seeks) {
        note("seek " + std::to_string(pc::fseek(f, s.offset, s.whence)) + " at " + std::to_string(pc::ftell(f)));
        state();
        note(std::to_string(pc::fgetc(f)));
        note(std::to_string(pc::fread(buf, 4, 3, f)));
        state();
    }
    // The refused writes come last because the error flag they raise would colour every state
    // noted after them.
    note(std::to_string(pc::fputc('x', f)));
    note(std::to_string(pc::fwrite("xy", 1, 2, f)));
    state();
    return log;
}

TEST_F(DosServedTest, ReadsSeeksAndTellsGoAsOnTheDisk) {
    const std::string bytes = std::string("one\r\ntwo\rthree\n\r\nlast\r") + "\x1A" + "after\r\n\0\xff" + "\r";
    put("disk.txt", bytes);
    pc::dos_serve_file("served.txt", bytes);
    for (const char* mode : {"rt", "rb", "r"}) {
        pc::File* disk = pc::fopen("disk.txt", mode);
        pc::File* served = pc::fopen("served.txt", mode);
        ASSERT_NE(disk, nullptr);
        ASSERT_NE(served, nullptr);
        // The disk run supplies the expected log, so no result is written out by hand. The check
        // for "two\rthree" below makes sure that the two logs do not agree merely because nothing
        // was read.
        const std::string want = read_run(disk);
        EXPECT_EQ(read_run(served), want) << mode;
        EXPECT_NE(want.find("two\rthree"), std::string::npos) << want;
        EXPECT_EQ(pc::fclose(served), 0);
        EXPECT_EQ(pc::fclose(served), EOF);  // closed already
        pc::fclose(disk);
    }
}

TEST_F(DosServedTest, ASaveReplacesTheServedBytesOnlyWhenItSucceeds) {
    enum How { Closed, Abandoned, DiskFull };
    struct Case {
        const char* mode;
        How how;
        std::string served;  // afterwards
    } cases[] = {
        {"wb", Closed, "new"},
        {"wt", Closed, "new\r\n"},
        {"r+b", Closed, "newords"},  // overwrites in place
        {"ab", Closed, "recordsnew"},
        {"a+b", Closed, "recordsnew"},
        {"w+b", Abandoned, "records"},
        {"r+b", Abandoned, "records"},
        {"ab", DiskFull, "records"},
    };
    for (const Case& c : cases) {
        // Served anew for each case, as a successful save leaves other bytes under the name.
        pc::dos_serve_file("roster.chr", "records");
        pc::dos_limit_free_space(c.how == DiskFull ? 2 : -1);
        pc::File* f = pc::fopen("roster.chr", c.mode);
        // In the DiskFull case the append opens with 2 bytes free although the file holds 7,
        // whereas a disk file would need room for its working copy. The failure comes only when
        // the 3 bytes of "new" are written.
        ASSERT_NE(f, nullptr) << c.mode;
        pc::fputs(c.mode[1] == 't' ? "new\n" : "new", f);
        // Until the close, readers see the old bytes.
        EXPECT_EQ(*pc::dos_served_file("ROSTER.CHR"), "records") << c.mode;
        if (c.how == Abandoned)
            pc::fabandon(f);
        else
            EXPECT_EQ(pc::fclose(f), c.how == Closed ? 0 : EOF) << c.mode;
        // A failed or abandoned save must not drop the name either; the pointer is checked before
        // it is followed.
        ASSERT_NE(pc::dos_served_file("roster.chr"), nullptr);
        EXPECT_EQ(*pc::dos_served_file("roster.chr"), c.served) << c.mode;
    }
    pc::dos_limit_free_space(-1);
    EXPECT_TRUE(names().empty());
}

TEST_F(DosServedTest, AnUpdateReadsWhatItWrote) {
    pc::dos_serve_file("roster.par", "abcdef");
    pc::File* f = pc::fopen("roster.par", "r+b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(pc::fgetc(f), 'a');
    // A seek that goes nowhere, as standard C asks between a read and a write. The position stays
    // 1, so 'B' lands on 'b'.
    EXPECT_EQ(pc::fseek(f, 0, SEEK_CUR), 0);
    EXPECT_EQ(pc::fputc('B', f), 'B');
    EXPECT_EQ(pc::fseek(f, 0, SEEK_SET), 0);
    EXPECT_EQ(read_all(f), "aBcdef");
    EXPECT_EQ(pc::fclose(f), 0);
    EXPECT_EQ(*pc::dos_served_file("roster.par"), "aBcdef");
}

TEST_F(DosServedTest, AReaderKeepsTheBytesItOpenedWhileTheNameIsServedAgain) {
    pc::dos_serve_file("a.map", "first");
    pc::File* f = pc::fopen("a.map", "rb");
    ASSERT_NE(f, nullptr);
    // Changes what the name finds from now on. The open stream must hold on to its own bytes, or
    // it would read "second" or memory already given up.
    pc::dos_serve_file("a.map", "second");
    EXPECT_EQ(read_all(f), "first");
    pc::fclose(f);
    f = pc::fopen("a.map", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_all(f), "second");
    pc::fclose(f);
}

TEST_F(DosServedTest, OnlyItsOwnNameFindsAServedFileUntilTheMachineRestarts) {
    put("town.map", "disk");
    pc::dos_serve_file("cistern.map", "memory");
    EXPECT_EQ(pc::dos_served_file("town.map"), nullptr);
    pc::File* f = pc::fopen("town.map", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_all(f), "disk");
    pc::fclose(f);
    // A search for the name finds it; one with wildcards sees the disk.
    pc::ffblk found;
    ASSERT_EQ(pc::findfirst("Cistern.Map", &found, 0), 0);
    EXPECT_STREQ(found.ff_name, "CISTERN.MAP");
    // The size is that of the served bytes, "memory", as no such file is on the disk.
    EXPECT_EQ(found.ff_fsize, 6);
    EXPECT_NE(pc::findnext(&found), 0);
    ASSERT_EQ(pc::findfirst("*.map", &found, 0), 0);
    EXPECT_STREQ(found.ff_name, "TOWN.MAP");
    EXPECT_NE(pc::findnext(&found), 0);

    // The fixture calls this before every test as well, so served files do not carry over from one
    // test to the next.
    pc::dos_init();
    EXPECT_EQ(pc::dos_served_file("cistern.map"), nullptr);
    EXPECT_EQ(pc::fopen("cistern.map", "rb"), nullptr);
    EXPECT_NE(pc::findfirst("cistern.map", &found, 0), 0);
}

}  // namespace
