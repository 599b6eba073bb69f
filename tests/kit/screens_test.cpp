// The full-screen pictures: values in their colour blocks, the play
// screen's live areas where the programs draw into them, the sheet of
// pieces, the editor's menu and its list, and the two editor frames.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "kit/colours.h"
#include "kit/unpack.h"

namespace kit_test {
namespace {

constexpr int kHead = 778;

struct Screen {
    int w, h;
    std::vector<uint8_t> px;
    int at(int x, int y) const { return px[size_t(y) * w + x]; }
};

Screen full(const std::string& file, int rows = 200) {
    const auto d = unpack_file(file);
    Screen s{320, rows, {}};
    if (d.size() >= size_t(kHead + 320 * rows)) s.px.assign(d.begin() + kHead, d.begin() + kHead + 320 * rows);
    else s.px.assign(size_t(320) * rows, 0);
    return s;
}

// The set on the screen while the game plays: the logo's base set with the
// play screen's colours merged.
Pal play_palette() {
    Pal p = palette("logo.pac");
    merge(p, palette("kvscreen.pac"), 192, 192, 64);
    return p;
}

double luma_gap(const Pal& p, Adapter a, int u, int v) { return std::abs(shown(p, a, u).luma() - shown(p, a, v).luma()); }

TEST(KitPlayScreen, ValuesLieInThePlayScreenBlock) {
    for (const auto& [file, rows] : std::vector<std::pair<std::string, int>>{{"kvscreen.pic", 200}, {"extra.pic", 80}}) {
        const Screen s = full(file, rows);
        std::set<int> bad;
        for (uint8_t v : s.px)
            if (v < 192) bad.insert(v);
        EXPECT_TRUE(bad.empty()) << file << " uses " << bad.size() << " values below 192, first " << (bad.empty() ? 0 : *bad.begin());
    }
}

TEST(KitTitles, LogoKeepsToTheColoursTheGameLeavesAlone) {
    // logo.pac stays the game's base set: the window frame (16-33), the
    // walls (64-79), the view pictures (128-191) and the play screen
    // (192-255) are merged over it later, so the logo draws only with the
    // window colours and the rest.
    const Screen s = full("logo.pic");
    int bad = 0;
    for (uint8_t v : s.px) bad += (v >= 16 && v <= 33) || (v >= 64 && v <= 79) || v >= 128;
    EXPECT_EQ(bad, 0);
    std::set<int> values(s.px.begin(), s.px.end());
    EXPECT_GE(values.size(), 24u) << "the logo looks empty";
}

TEST(KitPlayScreen, PartyLinesLieOnTheirBand) {
    const Screen s = full("kvscreen.pic");
    for (int y = 144; y < 200; ++y)
        for (int x = 10; x < 10 + 38 * 8; ++x) ASSERT_EQ(s.at(x, y), 229) << x << "," << y;
    // Glyph colour 0 stands out on it on every adapter.
    const Pal p = play_palette();
    for (Adapter a : kAllAdapters) EXPECT_GE(luma_gap(p, a, 0, 229), 120) << a;
}

TEST(KitPlayScreen, MessageTextIsLegibleOnThePaper) {
    // Text colour 0 over every pixel of the text cells, on every adapter.
    const Screen s = full("kvscreen.pic");
    const Pal p = play_palette();
    for (Adapter a : kAllAdapters)
        for (int y = 8; y <= 102; ++y)
            for (int x = 168; x <= 303; ++x) ASSERT_GE(luma_gap(p, a, 0, s.at(x, y)), 100) << a << " at " << x << "," << y;
}

TEST(KitPlayScreen, PaperRowsRepeatWithoutASeam) {
    // Scrolling feeds rows 8 to 102 in again; row 8 follows row 102 as
    // smoothly as any row follows the one above it.
    const Screen s = full("kvscreen.pic");
    const Pal p = play_palette();
    auto row_gap = [&](int a, int b) {
        double sum = 0;
        for (int x = 160; x <= 310; ++x) sum += luma_gap(p, kVga, s.at(x, a), s.at(x, b));
        return sum / 151;
    };
    double typical = 0;
    for (int y = 8; y < 102; ++y) typical += row_gap(y, y + 1);
    typical /= 94;
    EXPECT_LE(row_gap(102, 8), typical * 1.6 + 1.0);
}

TEST(KitPlayScreen, LabelTextIsLegibleOnItsStrip) {
    const Screen s = full("kvscreen.pic");
    const Pal p = play_palette();
    for (Adapter a : kAllAdapters)
        for (int y = 105; y <= 112; ++y)
            for (int x = 16; x <= 127; ++x) ASSERT_GE(luma_gap(p, a, 15, s.at(x, y)), 100) << a << " at " << x << "," << y;
}

TEST(KitPlayScreen, SheetHoldsTheBlankLabelStrip) {
    const Screen screen = full("kvscreen.pic");
    const Screen sheet = full("extra.pic", 80);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 112; ++x) ASSERT_EQ(sheet.at(202 + x, 42 + y), screen.at(16 + x, 103 + y)) << x << "," << y;
}

TEST(KitPlayScreen, SheetHoldsFourFramesOfEachScrollPiece) {
    const Screen screen = full("kvscreen.pic");
    const Screen sheet = full("extra.pic", 80);
    struct Piece {
        int w, h, sx, sy;
        std::array<std::pair<int, int>, 4> at;
    };
    const Piece pieces[] = {{10, 11, 149, 3, {{{10, 10}, {10, 26}, {10, 42}, {10, 58}}}},
                            {157, 11, 160, 103, {{{56, 7}, {56, 28}, {40, 43}, {40, 60}}}}};
    for (const auto& pc : pieces) {
        std::vector<std::vector<uint8_t>> frames;
        for (auto [fx, fy] : pc.at) {
            std::vector<uint8_t> f;
            for (int y = 0; y < pc.h; ++y)
                for (int x = 0; x < pc.w; ++x) f.push_back(uint8_t(sheet.at(fx + x, fy + y)));
            frames.push_back(f);
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_NE(frames[i], frames[(i + 1) % 4]) << "piece at " << pc.sx << ": frames " << i << " and next are alike";
        std::vector<uint8_t> on_screen;
        for (int y = 0; y < pc.h; ++y)
            for (int x = 0; x < pc.w; ++x) on_screen.push_back(uint8_t(screen.at(pc.sx + x, pc.sy + y)));
        bool matches = false;
        for (const auto& f : frames) matches = matches || f == on_screen;
        EXPECT_TRUE(matches) << "the play screen's piece at " << pc.sx << " is none of the frames";
    }
}

TEST(KitEditorMenu, ButtonsLightUpFromTheStrip) {
    const Screen menu = full("editor.pic");
    const auto lit = unpack_file("lilecut.pic");
    ASSERT_EQ(lit.size() % 124, 0u);
    const int rows = int(lit.size() / 124);
    const int buttons[5][4] = {{96, 24, 185, 39}, {88, 40, 191, 53}, {80, 56, 199, 68}, {96, 70, 183, 83}, {104, 91, 183, 106}};
    for (const auto& b : buttons) {
        ASSERT_LT(b[3] - 22, rows);
        ASSERT_LT(b[2] - 77, 124);
        int differ = 0, total = 0;
        for (int y = b[1]; y <= b[3]; ++y)
            for (int x = b[0]; x <= b[2]; ++x, ++total) differ += lit[size_t(y - 22) * 124 + (x - 77)] != menu.at(x, y);
        EXPECT_GT(differ * 3, total) << "button at " << b[0] << "," << b[1] << " hardly changes when lit";
    }
}

TEST(KitEditorMenu, ListBackgroundUsesTheMenuColours) {
    const Screen m = full("menu.pic");
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 240; ++x) ASSERT_LE(m.at(x, y), 12) << x << "," << y;
    // The list picker takes menu.pac's first colours into the editor's set:
    // edit.pac must already hold them.
    const Pal edit = palette("edit.pac"), menu = palette("menu.pac");
    for (int v = 0; v < 13; ++v)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(edit.dac(v, k), menu.dac(v, k)) << v;
    for (int v = 0; v < 16; ++v) {
        EXPECT_EQ(edit.ega_map(v), menu.ega_map(v)) << v;
        EXPECT_EQ(edit.cga_map(v), menu.cga_map(v)) << v;
    }
}

TEST(KitEditorMenu, ListTextIsLegible) {
    // Titles (13), lines (15) and the highlight (14) on every pixel behind
    // the list's text rows.
    const Screen m = full("menu.pic");
    Pal p = palette("edit.pac");
    for (Adapter a : kAllAdapters)
        for (int text : {13, 14, 15})
            for (int y : {8, 32, 40, 48, 56, 64, 72, 80, 88, 100})
                for (int dy = 0; dy < 8; ++dy)
                    for (int x = 8; x < 200; ++x)
                        ASSERT_GE(luma_gap(p, a, text, m.at(x, y + dy)), 40) << a << " text " << text << " at " << x << "," << y + dy;
}

// Window memory: each window's background takes (w + 8) x (h + 8) / 2 + 1.
constexpr int window_bytes(int w, int h) { return (w + 8) * (h + 8) / 2 + 1; }

TEST(KitEditorFrames, BorderPictureLeavesRoomForTheDeepestWindows) {
    bool found = false;
    const auto brdr = unpack_file("brdr.pic");
    const auto px = body_runs(brdr, &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(px.size(), 64000u);
    for (uint8_t v : px) ASSERT_LE(v, 15);
    // A full-screen form, the special line dialog, a 264-wide list over it
    // and a message box over that.
    const int deepest = window_bytes(320, 200) + window_bytes(264, 64) + window_bytes(264, 112) + window_bytes(280, 40);
    EXPECT_LT(int(brdr.size()) + deepest, 76000);
}

TEST(KitEditorFrames, FormTextIsLegibleOnTheBorder) {
    const auto px = body_runs(unpack_file("brdr.pic"));
    ASSERT_EQ(px.size(), 64000u);
    const Pal p = palette("brdr.pac");
    for (Adapter a : kAllAdapters)
        for (int y = 16; y < 184; ++y)
            for (int x = 16; x < 304; ++x)
                for (int text : {14, 15}) ASSERT_GE(luma_gap(p, a, text, px[size_t(y) * 320 + x]), 60) << a << " " << x << "," << y;
}

TEST(KitEditorFrames, FrameSurroundsThePreviewAndFitsAboveTheWindows) {
    bool found = false;
    const auto pic = unpack_file("window.pic");
    const auto px = body_runs(pic, &found);
    ASSERT_TRUE(found);
    ASSERT_LE(px.size(), 64000u);
    for (uint8_t v : px) ASSERT_LE(v, 17);
    std::vector<uint8_t> full_px(px);
    full_px.resize(64000, 0);
    // The picture itself (112 x 88 at 103, 31) is left to the picture.
    for (int y = 31; y < 31 + 88; ++y)
        for (int x = 103; x < 103 + 112; ++x) ASSERT_EQ(full_px[size_t(y) * 320 + x], 0) << x << "," << y;
    // A frame all round it.
    for (int x = 100; x < 218; ++x) {
        EXPECT_NE(full_px[size_t(28) * 320 + x], 0) << x;
        EXPECT_NE(full_px[size_t(121) * 320 + x], 0) << x;
    }
    for (int y = 28; y < 122; ++y) {
        EXPECT_NE(full_px[size_t(y) * 320 + 100], 0) << y;
        EXPECT_NE(full_px[size_t(y) * 320 + 217], 0) << y;
    }
    const int used = int(unpack_file("brdr.pic").size()) + window_bytes(320, 200) + window_bytes(280, 32);
    EXPECT_LT(used + int(pic.size()), 76000);
}

}  // namespace
}  // namespace kit_test
