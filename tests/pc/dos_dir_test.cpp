// DOS directory services: searches with wildcards, folders and the current
// directory, deleting and renaming.
#include "dos_fixture.h"

namespace {

std::vector<std::string> search(const char* pattern) {
    std::vector<std::string> found;
    pc::ffblk blk;
    for (int r = pc::findfirst(pattern, &blk, 0); r == 0; r = pc::findnext(&blk)) found.push_back(blk.ff_name);
    return found;
}

using Names = std::vector<std::string>;

class DosDirTest : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        for (const char* name : {"cave.map", "TOWN.MAP", "abc.txt", "axc", "ac.doc", "abc", "Readme",
                                 "longername.map",  // base of 9: not a DOS name
                                 "page.html",       // extension of 4
                                 "a.b.c", ".hidden", "name.", "two words.map"})
            put(name, name);
        put("Sub.Map/inner.txt", "inner");  // a folder: never found
    }
};

TEST_F(DosDirTest, WildcardsFollowTheEightThreeRules) {
    struct Case {
        const char* pattern;
        Names found;
    } cases[] = {
        {"*.*", {"ABC", "ABC.TXT", "AC.DOC", "AXC", "CAVE.MAP", "README", "TOWN.MAP"}},
        {"*.MAP", {"CAVE.MAP", "TOWN.MAP"}},
        {"*.map", {"CAVE.MAP", "TOWN.MAP"}},
        {"*.M?P", {"CAVE.MAP", "TOWN.MAP"}},
        {"A?C.*", {"ABC", "ABC.TXT", "AXC"}},
        {"a?c", {"ABC", "AXC"}},
        {"A?", {}},  // '?' also matches the blank after a short name, but "AC" has an extension
        {"A??.*", {"ABC", "ABC.TXT", "AC.DOC", "AXC"}},
        {"*", {"ABC", "AXC", "README"}},  // no extension
        {"*.", {"ABC", "AXC", "README"}},
        {"A*.TXT", {"ABC.TXT"}},
        {"A*C.*", {"ABC", "ABC.TXT", "AC.DOC", "AXC"}},  // what follows '*' in a field is ignored
        {"readme", {"README"}},
        {"cave.mapper", {"CAVE.MAP"}},  // DOS keeps three letters of an extension
        {"sub.map\\*.TXT", {"INNER.TXT"}},
        {".\\SUB.MAP\\..\\t*.*", {"TOWN.MAP"}},
        {"nothing.*", {}},
        {"nodir\\*.*", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(search(c.pattern), c.found) << c.pattern;
}

TEST_F(DosDirTest, ASearchReportsSizeAndAttributes) {
    put("ro.dat", "12345");
    ::chmod(host("ro.dat").c_str(), 0444);
    pc::ffblk blk;
    ASSERT_EQ(pc::findfirst("CAVE.MAP", &blk, 0), 0);
    EXPECT_EQ(blk.ff_fsize, 8u);
    EXPECT_EQ(blk.ff_attrib, 0x20);  // archive
    EXPECT_EQ(pc::findnext(&blk), -1);
    ASSERT_EQ(pc::findfirst("ro.*", &blk, 0), 0);
    EXPECT_EQ(blk.ff_fsize, 5u);
    EXPECT_EQ(blk.ff_attrib, 0x21);  // archive, read-only
}

TEST_F(DosDirTest, NamesEqualButForCaseAreSeenOnceAsTheFirstOfThem) {
    put("dup.txt", "lower case");
    put("DUP.txt", "up");
    pc::ffblk blk;
    ASSERT_EQ(pc::findfirst("dup.*", &blk, 0), 0);
    EXPECT_STREQ(blk.ff_name, "DUP.TXT");
    EXPECT_EQ(blk.ff_fsize, 2u);  // the one a name reaches
    EXPECT_EQ(pc::findnext(&blk), -1);
}

TEST_F(DosDirTest, SearchesRunSideBySideAndRepeat) {
    pc::ffblk maps, all;
    ASSERT_EQ(pc::findfirst("*.map", &maps, 0), 0);
    ASSERT_EQ(pc::findfirst("*.*", &all, 0), 0);
    EXPECT_STREQ(all.ff_name, "ABC");
    ASSERT_EQ(pc::findnext(&maps), 0);
    EXPECT_STREQ(maps.ff_name, "TOWN.MAP");
    ASSERT_EQ(pc::findnext(&all), 0);
    EXPECT_STREQ(all.ff_name, "ABC.TXT");
    EXPECT_EQ(pc::findnext(&maps), -1);
    EXPECT_EQ(pc::findnext(&maps), -1);
    EXPECT_EQ(search("*.*"), search("*.*"));

    pc::ffblk blank{};
    EXPECT_EQ(pc::findnext(&blank), -1);  // no search behind it
}

TEST_F(DosDirTest, MakeChangeAndReadTheCurrentDirectory) {
    char cwd[512];
    ASSERT_NE(pc::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd), dos_root());
    const std::string start = cwd;

    EXPECT_EQ(pc::mkdir("Games"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(host("games")));
    EXPECT_EQ(pc::mkdir("GAMES"), -1);     // there already
    EXPECT_EQ(pc::mkdir("cave.map"), -1);  // a file of that name
    EXPECT_EQ(pc::mkdir("nodir\\new"), -1);
    EXPECT_EQ(pc::mkdir("games\\new"), 0);

    struct Step {
        const char* to;
        int result;
        std::string cwd;  // after the step
    } steps[] = {
        {"GAMES", 0, start + "\\GAMES"},
        {"new", 0, start + "\\GAMES\\NEW"},
        {"..\\..", 0, start},
        {"games\\new\\.", 0, start + "\\GAMES\\NEW"},
        {"\\", 0, "C:\\"},
        {"..", -1, "C:\\"},  // nothing above the root
        {start.c_str(), 0, start},
        {"nosuch", -1, start},
        {"cave.map", -1, start},  // a file is no folder
        {"D:\\", -1, start},
        {"c:games", 0, start + "\\GAMES"},
        {"C:.", 0, start + "\\GAMES"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(pc::chdir(s.to), s.result) << s.to;
        ASSERT_NE(pc::getcwd(cwd, sizeof cwd), nullptr);
        EXPECT_EQ(std::string(cwd), s.cwd) << s.to;
    }
    EXPECT_EQ(std::filesystem::current_path(), root_);  // the host never moved

    EXPECT_EQ(pc::getcwd(cwd, static_cast<int>(start.size() + 6)), nullptr);  // no room for "\GAMES" and its NUL
    EXPECT_NE(pc::getcwd(cwd, static_cast<int>(start.size() + 7)), nullptr);
}

TEST_F(DosDirTest, RemoveDeletesPlainFilesOnly) {
    EXPECT_EQ(pc::remove("CAVE.MAP"), 0);
    EXPECT_FALSE(exists("cave.map"));
    EXPECT_EQ(pc::remove("cave.map"), -1);  // gone
    EXPECT_EQ(pc::remove("sub.map"), -1);   // a folder
    EXPECT_EQ(pc::remove("*.txt"), -1);     // no wildcards
    EXPECT_TRUE(exists("abc.txt"));
    EXPECT_TRUE(exists("Sub.Map/inner.txt"));
}

TEST_F(DosDirTest, RenameNeverReplacesAFile) {
    EXPECT_EQ(pc::rename("ABC.TXT", "New.Txt"), 0);
    EXPECT_FALSE(exists("abc.txt"));
    EXPECT_EQ(get("new.txt"), "abc.txt");

    EXPECT_EQ(pc::rename("new.txt", "town.map"), -1);  // the target is there
    EXPECT_EQ(pc::rename("new.txt", "NEW.TXT"), -1);   // itself, by another case
    EXPECT_EQ(get("new.txt"), "abc.txt");
    EXPECT_EQ(get("TOWN.MAP"), "TOWN.MAP");

    EXPECT_EQ(pc::rename("missing", "other"), -1);
    EXPECT_FALSE(exists("other"));
    EXPECT_EQ(pc::rename("new.txt", "nodir\\new.txt"), -1);
    EXPECT_EQ(pc::rename("new.txt", "sub.map\\moved.txt"), 0);  // into another folder of the drive
    EXPECT_EQ(get("Sub.Map/moved.txt"), "abc.txt");
}

// A file the program makes must be one its own searches find again: a name
// that is no 8.3 name fails at the open (or the rename) and leaves nothing.
TEST_F(DosDirTest, ANewFileNeedsANameASearchShows) {
    const Names before = names();
    for (const char* name : {"my map.map", "toolongname.map", "name.html", "a.b.map", "x+y.map", "sub.map\a;b"}) {
        EXPECT_EQ(pc::fopen(name, "wb"), nullptr) << name;
        EXPECT_EQ(pc::fopen(name, "a"), nullptr) << name;
        EXPECT_EQ(pc::rename("cave.map", name), -1) << name;
    }
    EXPECT_EQ(names(), before);
    EXPECT_EQ(search("*.MAP"), (Names{"CAVE.MAP", "TOWN.MAP"}));
    // Host files with such names are still there to be read and rewritten.
    pc::File* f = pc::fopen("two words.map", "r+b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(pc::fputc('T', f), 'T');
    EXPECT_EQ(pc::fclose(f), 0);
    EXPECT_EQ(get("two words.map"), "Two words.map");
    // A good new name is made and found.
    f = pc::fopen("MyMap.map", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(pc::fclose(f), 0);
    EXPECT_EQ(search("*.MAP"), (Names{"CAVE.MAP", "MYMAP.MAP", "TOWN.MAP"}));
}

// Two names are one file or folder by what they lead to, not by how they
// are spelt; a copy with the same bytes is another file.
TEST_F(DosDirTest, SameFileByWhatTheNamesLeadTo) {
    put("games/cave.map", "CAVE.MAP");  // the same bytes, another file
    std::filesystem::create_symlink(host("games"), host("link"));
    std::filesystem::create_hard_link(host("cave.map"), host("hard.map"));
    ASSERT_EQ(pc::chdir("games"), 0);
    const std::string root = dos_root();
    struct Case {
        std::string a, b;
        int same;
    } cases[] = {
        {".", root + "\\GAMES", 1},
        {".", root + "\\games\\", 1},
        {".", "..\\GAMES", 1},
        {".", "..\\.\\Games\\.", 1},
        {".", root + "\\LINK", 1},
        {".", "..\\link\\", 1},
        {".", "..", 0},
        {".", root, 0},
        {"..\\CAVE.MAP", "..\\cave.map", 1},
        {"..\\CAVE.MAP", "..\\HARD.MAP", 1},
        {"..\\CAVE.MAP", "CAVE.MAP", 0},
        {"CAVE.MAP", "..\\link\\cave.map", 1},
        {"..\\NONE.MAP", "..\\NONE.MAP", 0},  // not there
        {".", "..\\nodir\\games", 0},
        {".", "D:\\", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pc::same_file(c.a.c_str(), c.b.c_str()), c.same) << c.a << " " << c.b;
        EXPECT_EQ(pc::same_file(c.b.c_str(), c.a.c_str()), c.same) << c.b << " " << c.a;
    }
}

}  // namespace
