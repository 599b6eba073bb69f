// The sample adventure's maps in the real velk: each one opened in the map
// editor and saved with F1 comes back byte for byte as the kit wrote it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"

namespace {

using namespace editor_test;

TEST(SampleMaps, OpenAndSaveUnchanged) {
    Workspace ws(0, Workspace::kSample);
    // The map list shows the files by name.
    const std::vector<std::string> maps = {"cistern.map", "keep.map", "moor.map", "town.map"};
    std::vector<Bytes> before;
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const std::string& name : maps) {
        before.push_back(ws.get(name));
        ASSERT_GT(before.back().size(), size_t(MAP_HEAD_SIZE)) << name;
        fs::last_write_time(ws.dir() / name, long_ago);
    }
    Script s;
    s.menu();
    for (size_t i = 0; i < maps.size(); ++i) {
        // From the menu into the map list, down to the map, its header form.
        s.key("Down").key("Down").key("Down").key("Down").key("Enter");
        for (size_t d = 0; d < i; ++d) s.key("Down");
        s.key("Enter").settle();
        // F1 saves; then the list, and Esc back to the menu.
        s.key("F1").settle().key("Esc").settle();
    }
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript, "");
    for (size_t i = 0; i < maps.size(); ++i) {
        SCOPED_TRACE(maps[i]);
        // Written again, and the same bytes.
        EXPECT_GT(fs::last_write_time(ws.dir() / maps[i]), long_ago);
        EXPECT_EQ(ws.get(maps[i]), before[i]);
    }
}

}  // namespace
