// DOS names reaching host files: case, separators, drives, "." and "..",
// and the two executables.
#include "dos_fixture.h"
#include "pc/dos_path.h"

namespace {

// Checks how DOS names find host files. read_all turns a name into the file's contents, or into
// "<no file>" when the open fails, so tables can compare a name with one string and an empty file
// is not taken for a missing one. SetUp plants three files with mixed-case names, so spellings in
// another case succeed only through a lookup that ignores case. Tests that move the drive root or
// the current directory change machine state, and each test starts from the fixture's setup again.
std::string read_all(const char* dos_name) {
    pc::File* f = pc::fopen(dos_name, "rb");
    if (!f) return "<no file>";
    std::string s;
    // c is an int so that a byte of 0xFF stays different from EOF.
    for (int c; (c = pc::fgetc(f)) != EOF;) s += static_cast<char>(c);
    pc::fclose(f);
    return s;
}

class DosPathTest : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        put("Pics/Orc.PAC", "orc");
        put("readme.TXT", "readme");
        put("Sub/Deep/File.dat", "deep");
    }
};

TEST_F(DosPathTest, NamesAreFoundWithoutRegardToCase) {
    const std::string abs = dos_root() + "\\PICS\\ORC.PAC";
    // Cuts off "C:", leaving a path that starts at the root of the current drive.
    const std::string abs_no_drive = abs.substr(2);
    const std::string abs_lower = "c:" + pc::dos_current_dir() + "/pics/orc.pac";  // forward slashes too
    struct Case {
        std::string dos;
        const char* content;
    } cases[] = {
        {"pics\\orc.pac", "orc"},
        {"PICS\\ORC.PAC", "orc"},
        {"pics/Orc.pac", "orc"},
        {".\\pics\\..\\README.txt", "readme"},
        {"sub\\deep\\file.DAT", "deep"},
        {"SUB\\.\\DEEP\\..\\DEEP\\FILE.DAT", "deep"},
        {"C:readme.txt", "readme"},
        {"pics\\\\orc.pac", "orc"},
        {abs, "orc"},
        {abs_no_drive, "orc"},
        {abs_lower, "orc"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_all(c.dos.c_str()), c.content) << c.dos;
}

TEST_F(DosPathTest, NamesThatLeadNowhereOpenNothing) {
    const char* cases[] = {
        "pics\\goblin.pac",      // no such file
        "nodir\\orc.pac",        // no such folder
        "readme.txt\\orc.pac",   // a file is no folder
        "pics",                  // a folder is no file
        "D:\\readme.txt",        // no such drive
        "pics\\orc*.pac",        // wildcards name no file
        "pics\\or?.pac",
        "read<me.txt",           // characters DOS refuses
        "readme.txt:",
        "",
    };
    for (const char* name : cases) EXPECT_EQ(read_all(name), "<no file>") << name;

    // ".." above the root leads nowhere, however far the current folder is down.
    std::string up;
    // Forty steps up are far more than the scratch folder lies deep, so the path climbs past the
    // root. It must fail there, not stop at the root and go on.
    for (int i = 0; i < 40; ++i) up += "..\\";
    EXPECT_EQ(read_all((up + "readme.txt").c_str()), "<no file>");
    EXPECT_EQ(read_all("\\..\\readme.txt"), "<no file>");
}

TEST_F(DosPathTest, OfSeveralMatchingHostNamesTheFirstInSortedOrderIsTaken) {
    put("abc.txt", "lower");
    put("Abc.txt", "mixed");
    put("ABC.txt", "upper");  // 'A' 'B' sorts before 'A' 'b' and 'a'
    EXPECT_EQ(read_all("abc.txt"), "upper");
    EXPECT_EQ(read_all("aBc.TXT"), "upper");
    // With "ABC.txt" gone, "Abc.txt" comes next, as capitals sort before small letters. Sorting is
    // what makes the choice steady: the host lists a folder in no fixed order.
    std::filesystem::remove(host("ABC.txt"));
    EXPECT_EQ(read_all("abc.txt"), "mixed");
}

TEST_F(DosPathTest, NewNamesAreCreatedInLowerCaseAndExistingOnesKeepTheirs) {
    ASSERT_EQ(pc::mkdir("NewDir"), 0);
    pc::File* f = pc::fopen("NEWDIR\\MyFile.DAT", "wb");
    ASSERT_NE(f, nullptr);
    pc::fputs("new", f);
    ASSERT_EQ(pc::fclose(f), 0);
    f = pc::fopen("PICS\\ORC.PAC", "wb");  // replaces Pics/Orc.PAC under its own name
    ASSERT_NE(f, nullptr);
    pc::fputs("ogre", f);
    ASSERT_EQ(pc::fclose(f), 0);
    EXPECT_EQ(get("newdir/myfile.dat"), "new");
    EXPECT_EQ(get("Pics/Orc.PAC"), "ogre");
    // A save that lowered the name would leave a second file, "orc.pac", beside the old one.
    EXPECT_EQ(names("Pics"), std::vector<std::string>{"Orc.PAC"});
}

TEST_F(DosPathTest, TheMachineKeepsItsOwnCurrentDirectory) {
    ASSERT_EQ(pc::chdir("sub\\DEEP"), 0);
    EXPECT_EQ(read_all("file.dat"), "deep");
    EXPECT_EQ(read_all("..\\..\\pics\\orc.pac"), "orc");
    EXPECT_EQ(read_all((dos_root() + "\\README.TXT").c_str()), "readme");
    EXPECT_EQ(std::filesystem::current_path(), root_);  // the host's stays where it was
    // The name is now looked up in Sub/Deep, where there is no readme, although the host's own
    // directory still holds one.
    EXPECT_EQ(read_all("readme.txt"), "<no file>");
}

TEST_F(DosPathTest, ADriveRootKeepsEveryNameInsideIt) {
    put("Sub/Top.txt", "top");
    // The root is given with a slash at its end, and names must join onto it correctly all the
    // same.
    pc::dos_set_drive_root(host("Sub") + "/");
    ASSERT_EQ(pc::chdir("\\deep"), 0);
    char cwd[260];
    ASSERT_NE(pc::getcwd(cwd, sizeof cwd), nullptr);
    // The path counts from the drive root, so the host folder "Sub" does not show in it.
    EXPECT_STREQ(cwd, "C:\\DEEP");
    const struct {
        const char* dos;
        const char* content;
    } cases[] = {
        {"file.dat", "deep"},
        {"\\TOP.TXT", "top"},
        {"C:\\deep\\file.dat", "deep"},
        {"..\\top.txt", "top"},
        {"..\\..\\readme.txt", "<no file>"},
        {"\\..\\README.TXT", "<no file>"},
        {"\\SUB\\TOP.TXT", "<no file>"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_all(c.dos), c.content) << c.dos;
    ASSERT_EQ(pc::chdir("\\"), 0);
    ASSERT_NE(pc::getcwd(cwd, sizeof cwd), nullptr);
    // At the root the backslash stays, where "C:\\DEEP" has none at its end.
    EXPECT_STREQ(cwd, "C:\\");
    pc::dos_set_drive_root("/");
    // With the root back at "/", the full host path is a valid DOS path again.
    EXPECT_EQ(read_all((dos_root() + "\\README.TXT").c_str()), "readme");
}

TEST_F(DosPathTest, TheExecutablesDosNamesStandForTheHostPrograms) {
    put("torvgame", "game program");
    put("setup", "setup program");
    // The DOS name setup.exe stands for the host file "setup", so a host file really called
    // "setup.exe" is hidden behind it.
    put("setup.exe", "never reached");
    EXPECT_EQ(read_all("TORVGAME.EXE"), "game program");
    EXPECT_EQ(read_all("setup.exe"), "setup program");

    // Copying one in as a program under its DOS name: the host file gets
    // the program's name and its run bit.
    ASSERT_EQ(pc::mkdir("game"), 0);
    // The two program names lose their ".exe" on the host, while plain.dat goes through the
    // ordinary rule and shows that the run bit is not given to everything.
    for (const char* dos : {"game\\TORVGAME.EXE", "game\\setup.exe", "game\\plain.dat"}) {
        pc::File* f = pc::fopen(dos, "wb");
        ASSERT_NE(f, nullptr) << dos;
        pc::fputs("x", f);
        ASSERT_EQ(pc::fclose(f), 0) << dos;
    }
    EXPECT_EQ(names("game"), (std::vector<std::string>{"plain.dat", "setup", "torvgame"}));
    struct stat st;
    ASSERT_EQ(::stat(host("game/torvgame").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    ASSERT_EQ(::stat(host("game/setup").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    ASSERT_EQ(::stat(host("game/plain.dat").c_str(), &st), 0);
    // Only the run bits are checked; the rest of a plain file's mode is left open.
    EXPECT_EQ(st.st_mode & 0111, 0u);

    // A search lists them under their DOS names, and nothing else for them.
    pc::ffblk blk;
    std::vector<std::string> found;
    // The host holds both "setup" and "setup.exe", yet SETUP.EXE must be listed once. The results
    // come in sorted order, which the comparison depends on.
    for (int r = pc::findfirst("*.EXE", &blk, 0); r == 0; r = pc::findnext(&blk)) found.push_back(blk.ff_name);
    EXPECT_EQ(found, (std::vector<std::string>{"SETUP.EXE", "TORVGAME.EXE"}));
    ASSERT_EQ(pc::findfirst("setup.exe", &blk, 0), 0);
    EXPECT_EQ(blk.ff_fsize, std::string("setup program").size());
}

}  // namespace
