// The editor's workspace laid out and laid out again: the kit's files come
// and are brought up to date, the author's own files and the kit files the
// author changed stay as they are, an interrupted layout is finished.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/workspace.h"
#include "run_headless.h"

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// A small kit folder of our own and two programs, in a temporary folder.
class WorkspaceLayout : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = make_run_folder();
        write(kit() / "brdr.pic", "border 1");
        write(kit() / "default.itm", "items 1");
        write(kit() / "town.map", "town 1");
        write(kit() / "start.zvd", "start");
        write(kit() / "trevasol.cfg", std::string(16, '\0'));
        write(kit() / "pics/orc.pic", "orc 1");
        write(kit() / "newdpics/dun0.pac", "walls 1");
        write(root_ / "bin/torvgame", "game program 1");
        write(root_ / "bin/setup", "setup program 1");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path kit() const { return root_ / "kit"; }
    fs::path ws() const { return root_ / "workspace"; }
    kit::WorkspaceLayout lay_out() const {
        return kit::write_workspace(kit().string(), ws().string(), (root_ / "bin/torvgame").string(),
                                    (root_ / "bin/setup").string());
    }
    fs::path root_;
};

TEST_F(WorkspaceLayout, TheFirstLayoutHoldsTheKitAndThePrograms) {
    const kit::WorkspaceLayout layout = lay_out();
    EXPECT_TRUE(layout.kept.empty());
    EXPECT_EQ(read(ws() / "brdr.pic"), "border 1");
    EXPECT_EQ(read(ws() / "pics/orc.pic"), "orc 1");
    EXPECT_EQ(read(ws() / "newdpics/dun0.pac"), "walls 1");
    EXPECT_EQ(read(ws() / "torvgame"), "game program 1");
    EXPECT_EQ(read(ws() / "setup"), "setup program 1");
    EXPECT_FALSE(fs::exists(ws() / "start.zvd"));  // the game's, not the editor's
    EXPECT_TRUE(fs::is_directory(ws() / "sound"));
    EXPECT_EQ(read(ws() / "roster.chr"), "");
    EXPECT_EQ(read(ws() / "roster.par"), "");
    for (const char* program : {"torvgame", "setup"})
        EXPECT_NE(fs::status(ws() / program).permissions() & fs::perms::owner_exec, fs::perms::none) << program;
    EXPECT_EQ(fs::status(ws() / "town.map").permissions() & fs::perms::owner_exec, fs::perms::none);
    // The manifest names every kit file, and no file is left half written.
    const std::string manifest = read(ws() / kit::kWorkspaceManifest);
    for (const char* name : {"brdr.pic", "default.itm", "pics/orc.pic", "torvgame", "setup"})
        EXPECT_NE(manifest.find(std::string(" ") + name + "\n"), std::string::npos) << name;
    EXPECT_EQ(manifest.find("roster"), std::string::npos);
    for (const auto& e : fs::recursive_directory_iterator(ws()))
        EXPECT_EQ(e.path().filename().string().find(".kit-new"), std::string::npos) << e.path();
}

// Laid out again with a newer kit: what still holds the kit's old content
// is brought up to date; what the author changed or made is kept.
TEST_F(WorkspaceLayout, AgainKeepsTheAuthorsFiles) {
    lay_out();
    write(ws() / "default.itm", "my items");   // the author saved over it
    write(ws() / "mine.map", "my map");         // the author's own
    write(ws() / "pics/orc.pic", "my orc");     // a picture redrawn
    write(ws() / "roster.chr", "characters");  // played in Test Map
    fs::remove(ws() / "town.map");             // taken away: the kit's again

    write(kit() / "brdr.pic", "border 2");
    write(kit() / "default.itm", "items 2");
    write(kit() / "pics/orc.pic", "orc 2");
    write(kit() / "town.map", "town 2");
    write(kit() / "cave.map", "cave 2");  // new in the kit
    write(root_ / "bin/torvgame", "game program 2");
    const kit::WorkspaceLayout layout = lay_out();

    EXPECT_EQ(read(ws() / "brdr.pic"), "border 2");
    EXPECT_EQ(read(ws() / "town.map"), "town 2");
    EXPECT_EQ(read(ws() / "cave.map"), "cave 2");
    EXPECT_EQ(read(ws() / "torvgame"), "game program 2");
    EXPECT_EQ(read(ws() / "setup"), "setup program 1");
    EXPECT_EQ(read(ws() / "default.itm"), "my items");
    EXPECT_EQ(read(ws() / "pics/orc.pic"), "my orc");
    EXPECT_EQ(read(ws() / "mine.map"), "my map");
    EXPECT_EQ(read(ws() / "roster.chr"), "characters");
    EXPECT_EQ(layout.kept, (std::vector<std::string>{"default.itm", "pics/orc.pic"}));

    // A kept file stays the author's: a third layout keeps it too, even
    // when the kit goes back to what was there first.
    write(kit() / "default.itm", "items 1");
    const kit::WorkspaceLayout third = lay_out();
    EXPECT_EQ(read(ws() / "default.itm"), "my items");
    EXPECT_EQ(third.kept, (std::vector<std::string>{"default.itm", "pics/orc.pic"}));
}

// A file that was there before the first layout is the author's, unless it
// already holds what the kit brings.
TEST_F(WorkspaceLayout, FilesFoundAtTheFirstLayout) {
    write(ws() / "default.itm", "someone's items");
    write(ws() / "town.map", "town 1");
    const kit::WorkspaceLayout layout = lay_out();
    EXPECT_EQ(read(ws() / "default.itm"), "someone's items");
    EXPECT_EQ(layout.kept, std::vector<std::string>{"default.itm"});
    // town.map held the kit's content: it is the kit's and follows the kit.
    write(kit() / "town.map", "town 2");
    lay_out();
    EXPECT_EQ(read(ws() / "town.map"), "town 2");
}

// A layout that stops half way has left its manifest with the old and the
// new content of each file it meant to write: the next layout, with a kit
// newer still, recognises either as the kit's.
TEST_F(WorkspaceLayout, AnInterruptedLayoutIsFinished) {
    lay_out();
    auto line = [](const std::string& content, const char* name) {
        char hash[24];
        std::snprintf(hash, sizeof hash, "%016llx", kit::content_hash({content.begin(), content.end()}));
        return std::string(hash) + " " + name + "\n";
    };
    // Stopped after town.map: brdr.pic still holds the old picture.
    write(ws() / kit::kWorkspaceManifest,
          read(ws() / kit::kWorkspaceManifest) + line("town 2", "town.map") + line("border 2", "brdr.pic"));
    write(ws() / "town.map", "town 2");
    write(kit() / "town.map", "town 3");
    write(kit() / "brdr.pic", "border 3");
    const kit::WorkspaceLayout layout = lay_out();
    EXPECT_TRUE(layout.kept.empty());
    EXPECT_EQ(read(ws() / "town.map"), "town 3");
    EXPECT_EQ(read(ws() / "brdr.pic"), "border 3");
    // Done, the manifest knows the new contents alone.
    const std::string manifest = read(ws() / kit::kWorkspaceManifest);
    EXPECT_EQ(manifest.find(line("town 2", "town.map")), std::string::npos);
    EXPECT_NE(manifest.find(line("town 3", "town.map")), std::string::npos);
}

// A damaged manifest names no kit file: whatever differs is kept.
TEST_F(WorkspaceLayout, ADamagedManifestKeepsWhatDiffers) {
    lay_out();
    write(ws() / kit::kWorkspaceManifest, "zz not a hash\n\nffff\n12 \n");
    write(kit() / "town.map", "town 2");
    const kit::WorkspaceLayout layout = lay_out();
    EXPECT_EQ(read(ws() / "town.map"), "town 1");
    EXPECT_EQ(read(ws() / "brdr.pic"), "border 1");
    EXPECT_EQ(layout.kept, std::vector<std::string>{"town.map"});
}

TEST(ContentHash, TellsContentsApart) {
    using B = std::vector<unsigned char>;
    EXPECT_EQ(kit::content_hash(B{1, 2, 3}), kit::content_hash(B{1, 2, 3}));
    EXPECT_NE(kit::content_hash(B{1, 2, 3}), kit::content_hash(B{1, 2, 4}));
    EXPECT_NE(kit::content_hash(B{}), kit::content_hash(B{0}));
    EXPECT_NE(kit::content_hash(B{0}), kit::content_hash(B{0, 0}));
}

}  // namespace
