// velk's start: trevasol.cfg names the adapter by the installer's code, and
// a file that is missing, short or names no adapter ends the program on the
// console before any graphics.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "editor_fixture.h"

namespace {

using namespace editor_test;

TEST(EditorConfig, BadFilesEndOnTheConsole) {
    const struct {
        const char* name;
        std::optional<Bytes> file;
        const char* out;
    } cases[] = {
        {"missing", std::nullopt, "Unable to read config file trevasol.cfg\nPlease run install.exe\n"},
        {"15 bytes", Bytes(15, 0), "Error reading setup file trevasol.cfg\n"},
        {"empty", Bytes{}, "Error reading setup file trevasol.cfg\n"},
        {"code 5", Bytes{5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Bad video type in setup file\n"},
        {"code -1", Bytes(16, 0xFF), "Bad video type in setup file\n"},
        // The whole word is the code: 256 is no adapter, though its low
        // byte would be VGA.
        {"code 256", Bytes{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Bad video type in setup file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace ws;
        if (c.file)
            ws.put("trevasol.cfg", *c.file);
        else
            ws.remove("trevasol.cfg");
        const HeadlessRun run = ws.run(Script().menu().shot("menu.png").end().str());
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.transcript, "");
        EXPECT_FALSE(fs::exists(run.shot("menu.png")));
    }
}

std::set<std::vector<uint8_t>> colours_of(const Shot& shot) {
    std::set<std::vector<uint8_t>> colours;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            const Rgb c = shot.at(x, y);
            colours.insert({c.r, c.g, c.b});
        }
    return colours;
}

bool all_rgbi(const std::set<std::vector<uint8_t>>& colours) {
    for (const auto& c : colours)
        for (uint8_t v : c)
            if (v != 0 && v != 0x55 && v != 0xAA && v != 0xFF) return false;
    return true;
}

// Codes 0 and 1 are VGA, 2 EGA, 3 CGA, 4 Tandy; bytes 2-15 are not read.
TEST(EditorConfig, CodesChooseTheAdapter) {
    const struct {
        int16_t code;
        size_t most_colours;  // that the adapter can show at once
        size_t fewest_colours;
        bool rgbi;
    } cases[] = {{0, 256, 17, false}, {1, 256, 17, false}, {2, 16, 5, true}, {3, 4, 2, true}, {4, 16, 5, true}};
    std::vector<Bytes> vga_shots;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Workspace ws;
        Bytes config(16, 0xA5);
        config[0] = uint8_t(c.code);
        config[1] = 0;
        ws.put("trevasol.cfg", config);
        const HeadlessRun run = ws.run(Script().menu().shot("menu.png").end().str());
        EXPECT_EQ(run.status, 3) << run.err;
        const Shot shot(run.shot("menu.png"));
        const auto colours = colours_of(shot);
        EXPECT_LE(colours.size(), c.most_colours);
        EXPECT_GE(colours.size(), c.fewest_colours);
        if (c.rgbi) {
            EXPECT_TRUE(all_rgbi(colours));
        }
        if (c.code <= 1) vga_shots.push_back(shot.rgb);
    }
    ASSERT_EQ(vga_shots.size(), 2u);
    EXPECT_TRUE(vga_shots[0] == vga_shots[1]);
}

}  // namespace
