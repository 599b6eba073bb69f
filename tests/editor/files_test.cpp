// Files in the machine: listing by pattern with its limit, picking or
// naming a file, copying one through the 5000-byte buffer with the recopy
// question, copying by pattern, and the remaining maps of a new game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/dialogs.h"
#include "editor/files.h"
#include "editor_fixture.h"
#include "editor_machine.h"
#include "pc/dos_file.h"

namespace {

using editor_test::count;
using Bytes = std::vector<uint8_t>;
using Files = editor_test::EditorMachine;

Bytes pattern_bytes(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; i++) b[i] = uint8_t(i * 7 + i / 251);
    return b;
}

// At most 100 names; at 100 the warning, also when exactly 100 match.
TEST_F(Files, ListFilesStopsAtOneHundred) {
    for (int n : {99, 100, 101}) {
        SCOPED_TRACE(n);
        std::filesystem::create_directory(dir() / std::to_string(n));
        for (int i = 0; i < n; i++) put(std::to_string(n) + "/f" + std::to_string(i) + ".lst", {1});
        ASSERT_EQ(pc::chdir(std::to_string(n).c_str()), 0);
        const size_t before = transcript().size();
        if (n >= 100) keys({"Enter"});
        static FILE_NAMES names;
        EXPECT_EQ(list_files("*.lst", names), n < 100 ? n : 100);
        EXPECT_EQ(count(transcript().substr(before), "[message] WARNING: file limit reached!\n"), n >= 100 ? 1 : 0);
        EXPECT_STREQ(names[0], "F0.LST");
        EXPECT_FALSE(keys_left());
        ASSERT_EQ(pc::chdir(".."), 0);
    }
    static FILE_NAMES none;
    EXPECT_EQ(list_files("*.zzz", none), 0);
}

TEST_F(Files, SelectFileByEveryResult) {
    for (const char* f : {"cistern.map", "town.map"}) std::filesystem::remove(dir() / f);
    put("beta.itm", {1});
    put("alpha.itm", {2});
    const struct {
        const char* pattern;
        int16_t mode;
        std::vector<std::string> keys;
        int16_t result;
        const char* name;
        const char* shown;
    } cases[] = {
        {"*.itm", -1, {"Down", "Enter"}, 1, "BETA.ITM", ""},
        {"*.itm", -1, {"Esc"}, -1, "", ""},
        {"*.itm", -7, {"c", "m", "i", "n", "e", "Enter"}, -7, "mine.itm", ""},
        {"*.itm", -7, {"c", "Esc"}, -1, "", ""},
        {"*.xyz", -7, {"Enter", "n", "e", "w", "Enter"}, -7, "new.xyz", "[message] No files!\n"},
        {"*.xyz", 0, {"Enter"}, -1, "", "[message] No files!\n"},
        {"*.xyz", -1, {"Enter"}, -1, "", "[message] No files!\n"},
        {"*.map", -4, {"Enter"}, -4, "blank.map", "[message] No map files. Making `blank.map'.\n"},
        // A create mode that makes a record gives no file.
        {"*.itm", -2, {"c", "Enter"}, 11, "", "[message] Bad file select\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.mode));
        const size_t before = transcript().size();
        press(c.keys);
        char name[FILE_NAME_SIZE] = "";
        EXPECT_EQ(select_file(c.pattern, name, c.mode), c.result);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(transcript().substr(before), c.shown);
        EXPECT_FALSE(keys_left());
    }
}

TEST_F(Files, CopyFileMovesEveryByte) {
    std::filesystem::create_directory(dir() / "game");
    for (size_t size : {size_t(0), size_t(1), size_t(4999), size_t(5000), size_t(5001), size_t(10000), size_t(12345)}) {
        SCOPED_TRACE(size);
        put("source.dat", pattern_bytes(size));
        EXPECT_EQ(copy_file("game", "copy.dat", "source.dat", 1), 1);
        EXPECT_EQ(file("game/copy.dat"), pattern_bytes(size));
    }
    EXPECT_EQ(transcript(), "");
}

TEST_F(Files, CopyFileThatCannotOpen) {
    keys({"i", "Enter"});
    EXPECT_EQ(copy_file("game", "x.dat", "nothere.dat", 1), 0);
    put("here.dat", {1, 2});
    keys({"i", "Enter"});
    EXPECT_EQ(copy_file("nodir", "x.dat", "here.dat", 1), 0);
    EXPECT_EQ(transcript(),
              "[disk] nothere.dat rb\n[message] Unable to open nothere.dat!\n"
              "[disk] nodir\\x.dat wb\n[message] Unable to create nodir\\x.dat!\n");
    EXPECT_FALSE(keys_left());
}

// A copy that cannot be written whole is taken away, and the author decides
// whether to copy again; "Y" copies again, anything else gives up.
TEST_F(Files, ShortCopyAsksToCopyAgain) {
    std::filesystem::create_directory(dir() / "game");
    put("big.dat", pattern_bytes(12000));
    put("game/big.dat", {9, 9, 9});
    const std::vector<std::string> answers[] = {
        {"n", "o", "Enter"}, {"Esc"}, {"Y", "Enter", "y", "e", "s", "Enter", "x", "Enter"}};
    for (const auto& keys : answers) {
        const size_t before = transcript().size();
        pc::dos_limit_free_space(6000);
        press(keys);
        EXPECT_EQ(copy_file("game", "big.dat", "big.dat", 1), 0);
        EXPECT_FALSE(exists("game/big.dat"));
        EXPECT_EQ(count(transcript().substr(before), "[message]"), 0);
        EXPECT_FALSE(keys_left());
    }
    // With room again the copy is whole.
    pc::dos_limit_free_space(-1);
    EXPECT_EQ(copy_file("game", "big.dat", "big.dat", 1), 1);
    EXPECT_EQ(file("game/big.dat"), pattern_bytes(12000));
}

// How often the recopy question came: the text dialog asks it, so the test
// looks at the dialog while it is open.
TEST_F(Files, RecopyAnsweredYesCopiesAgain) {
    std::filesystem::create_directory(dir() / "game");
    put("big.dat", pattern_bytes(12000));
    pc::dos_limit_free_space(6000);
    int asked = 0;
    std::string question;
    auto look = [&] {
        question = text_of(2);
        asked++;
    };
    then(look);
    press({"y", "Enter"});
    then([&] {
        look();
        pc::dos_limit_free_space(-1);  // room on the disk for the third try
    });
    press({"Y", "E", "S", "Enter"});
    EXPECT_EQ(copy_file("game", "big.dat", "big.dat", 1), 1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(question, "Error copying big.dat. Recopy?");
    EXPECT_EQ(file("game/big.dat"), pattern_bytes(12000));
}

// Without the flag a recopy makes the directory again first.
TEST_F(Files, RecopyMakesTheDirectoryAgain) {
    put("big.dat", pattern_bytes(8000));
    std::filesystem::create_directory(dir() / "game");
    pc::dos_limit_free_space(3000);
    then([&] {
        std::filesystem::remove_all(dir() / "game");
        pc::dos_limit_free_space(-1);
    });
    press({"y", "Enter"});
    EXPECT_EQ(copy_file("game", "big.dat", "big.dat", 0), 1);
    EXPECT_EQ(file("game/big.dat"), pattern_bytes(8000));
}

TEST_F(Files, CopyMatchingFiles) {
    std::filesystem::create_directory(dir() / "game");
    keys({"Enter"});
    EXPECT_EQ(copy_matching_files("game", "*.xyz", 1), 0);
    EXPECT_EQ(transcript(), "[message] No files match *.xyz!\n\n");

    for (const char* f : {"a.dat", "b.dat", "c.dat"}) put(f, pattern_bytes(4000));
    EXPECT_EQ(copy_matching_files("game", "*.dat", 1), 1);
    for (const char* f : {"a.dat", "b.dat", "c.dat"}) EXPECT_EQ(file(std::string("game/") + f), pattern_bytes(4000));

    // The first copy that fails stops them all.
    std::filesystem::remove_all(dir() / "game");
    std::filesystem::create_directory(dir() / "game");
    pc::dos_limit_free_space(6000);
    press({"n", "Enter"});
    EXPECT_EQ(copy_matching_files("game", "*.dat", 1), 0);
    EXPECT_TRUE(exists("game/a.dat"));
    EXPECT_FALSE(exists("game/b.dat"));
    EXPECT_FALSE(exists("game/c.dat"));
    EXPECT_FALSE(keys_left());
}

// Every map picked is copied at once, the same one again too; F1 ends the
// list with 0, Esc with -1.
TEST_F(Files, RemainingMapsAreCopiedEachTimeTheyArePicked) {
    std::filesystem::create_directory(dir() / "game");
    std::string title;
    then([&] { title = text_of(2); });
    keys({"Enter"});
    then([&] { std::filesystem::remove(dir() / "game/cistern.map"); });
    keys({"Enter"});
    keys({"F1"});
    EXPECT_EQ(copy_remaining_maps("game"), 0);
    EXPECT_EQ(title, "Select remaining maps:");
    EXPECT_EQ(file("game/cistern.map"), file("cistern.map"));
    EXPECT_FALSE(exists("game/town.map"));

    keys({"Down", "Enter", "Esc"});
    EXPECT_EQ(copy_remaining_maps("game"), -1);
    EXPECT_EQ(file("game/town.map"), file("town.map"));
    EXPECT_FALSE(keys_left());
}

}  // namespace
