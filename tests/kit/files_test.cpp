// Every file the programs load is in the kit, decodes to the size its
// loader expects and fits the room its packed input is read into.
#include <gtest/gtest.h>

#include "kit/names.h"
#include "kit/unpack.h"

namespace kit_test {
namespace {

TEST(KitFiles, DecodedSizesAreTheOnesTheLoadersExpect) {
    struct Case {
        std::string file;
        size_t size;
    };
    std::vector<Case> cases = {
        {"logo.pic", 64778},   {"titlescr.pic", 64778}, {"editor.pic", 64778},       {"menu.pic", 64778},
        {"kvscreen.pic", 64778}, {"extra.pic", 26378},  {"lilecut.pic", 124 * 85},
    };
    for (const auto& p : palette_files()) cases.push_back({p, 1298});
    for (const auto& n : still_names()) cases.push_back({"pics/" + n + ".pic", 9856});
    for (int t = 0; t < 4; ++t) {
        cases.push_back({"newdpics/dun" + std::to_string(t) + "f0.pic", 21784});
        cases.push_back({"newdpics/dun" + std::to_string(t) + "f1.pic", 19320});
        cases.push_back({"newdpics/dun" + std::to_string(t) + "f2.pic", 19320});
    }
    for (const auto& c : cases) EXPECT_EQ(unpack_file(c.file).size(), c.size) << c.file;
}

TEST(KitFiles, PackedInputFitsItsRoom) {
    std::vector<std::string> all = palette_files();
    for (const auto& p : picture_files()) all.push_back(p);
    for (const auto& f : all) {
        const auto packed = read_all(kit_dir() + "/" + f);
        ASSERT_FALSE(packed.empty()) << f << " is missing";
        EXPECT_LE(packed.size(), 27000u) << f;
    }
}

TEST(KitFiles, AnimatedPicturesHaveAllThreeFiles) {
    for (const auto& n : animated_names()) {
        const auto deltas = unpack_file("pics/" + n + ".pic");
        EXPECT_GT(deltas.size(), 4u) << n;
        EXPECT_LE(deltas.size(), 32000u) << n << ": the deltas must stay below the frame";
        EXPECT_FALSE(read_all(kit_dir() + "/pics/" + n + ".scr").empty()) << n;
    }
}

TEST(KitFiles, EditorConfigurationChoosesVga) {
    const auto cfg = read_all(kit_dir() + "/trevasol.cfg");
    ASSERT_EQ(cfg.size(), 16u);
    const int code = cfg[0] | cfg[1] << 8;
    EXPECT_TRUE(code == 0 || code == 1) << code;
}

TEST(KitFiles, TheDecoderReadsKnownStreams) {
    // Two literal groups, then a match into the initial spaces and one that
    // overlaps its own output.
    const std::vector<uint8_t> literals = {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x01, 'x'};
    EXPECT_EQ(unpack(literals), (std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'x'}));
    const std::vector<uint8_t> spaces = {0x00, 0xED, 0xF2};  // position 4077, length 5
    EXPECT_EQ(unpack(spaces), std::vector<uint8_t>(5, ' '));
    const std::vector<uint8_t> overlap = {0x01, 'z', 0xEE, 0xF3};  // 'z' at 4078, then 6 from 4078
    EXPECT_EQ(unpack(overlap), std::vector<uint8_t>(7, 'z'));
}

}  // namespace
}  // namespace kit_test
