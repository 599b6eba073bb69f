// Palette sets: every part of every set is filled, the colour maps show the
// nearest colour each adapter has, and the sets agree where they are merged.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/colours.h"
#include "kit/names.h"
#include "kit/palette.h"

namespace kit_test {
namespace {

TEST(KitPalettes, EveryPartIsInRange) {
    for (const auto& f : palette_files()) {
        const Pal p = palette(f);
        ASSERT_EQ(p.raw.size(), 1298u) << f;
        for (int i = 0; i < 768; ++i) ASSERT_LE(p.raw[i], 63) << f << " DAC byte " << i;
        for (int v = 0; v < 256; ++v) {
            ASSERT_LE(p.ega_map(v), 15) << f << " value " << v;
            ASSERT_LE(p.cga_map(v), 3) << f << " value " << v;
        }
        EXPECT_LE(p.cga_palette(), 1) << f;
        EXPECT_EQ(p.cga_background() & ~0x1F, 0) << f;
    }
}

TEST(KitPalettes, AllSetsShareTheAdapterChoice) {
    // Pictures merge only colour maps, so every set's registers and CGA
    // palette must be the base set's, or merged maps would show other colours.
    const Pal base = palette("logo.pac");
    ASSERT_EQ(base.raw.size(), 1298u);
    for (const auto& f : palette_files()) {
        const Pal p = palette(f);
        ASSERT_EQ(p.raw.size(), 1298u) << f;
        for (int i = 0; i < 16; ++i) EXPECT_EQ(p.ega_register(i), base.ega_register(i)) << f << " register " << i;
        EXPECT_EQ(p.cga_palette(), base.cga_palette()) << f;
        EXPECT_EQ(p.cga_background(), base.cga_background()) << f;
    }
}

TEST(KitPalettes, MapsHoldTheNearestColours) {
    // Every map entry of every written set is what the kit's rule gives for
    // that entry's DAC colour (the rule itself is tested on its own).
    for (const auto& f : palette_files()) {
        const Pal p = palette(f);
        ASSERT_EQ(p.raw.size(), 1298u) << f;
        kit::PaletteSet set = kit::PaletteSet::from_bytes(p.raw.data());
        kit::PaletteSet filled = set;
        kit::fill_maps(filled);
        for (int v = 0; v < 256; ++v) {
            EXPECT_EQ(set.ega_map[v], filled.ega_map[v]) << f << " EGA " << v;
            EXPECT_EQ(set.cga_map[v], filled.cga_map[v]) << f << " CGA " << v;
            // Tandy shows the map's colour directly; the kit's registers make EGA show the same.
            const Colour t = shown(p, kTandy, v), e = shown(p, kEga, v);
            EXPECT_TRUE(t.r == e.r && t.g == e.g && t.b == e.b) << f << " value " << v;
        }
    }
}

TEST(KitPalettes, BaseSetsAgreeOnTheWindowColours) {
    // The game's base set (logo), the editor's (brdr), its picture set (edit)
    // and the list picker's (menu) all give windows the same 16 colours.
    const Pal logo = palette("logo.pac");
    ASSERT_EQ(logo.raw.size(), 1298u);
    for (const char* f : {"brdr.pac", "edit.pac", "menu.pac"}) {
        const Pal p = palette(f);
        ASSERT_EQ(p.raw.size(), 1298u) << f;
        for (int v = 0; v < 16; ++v) {
            for (int k = 0; k < 3; ++k) EXPECT_EQ(p.dac(v, k), logo.dac(v, k)) << f << " colour " << v;
            EXPECT_EQ(p.ega_map(v), logo.ega_map(v)) << f << " colour " << v;
            EXPECT_EQ(p.cga_map(v), logo.cga_map(v)) << f << " colour " << v;
        }
    }
}

TEST(KitPalettes, WindowColoursKeepTextReadable) {
    // Normal (15), highlighted (14) and title (13) text on the dialog fill
    // (12), box messages (12) and buttons (15) on the box fill (6).
    const Pal p = palette("logo.pac");
    ASSERT_EQ(p.raw.size(), 1298u);
    struct Case {
        int text, fill;
        double min_vga;
    };
    const Case cases[] = {{15, 12, 120}, {14, 12, 100}, {13, 12, 50}, {12, 6, 50}, {15, 6, 60}, {14, 13, 40}, {15, 13, 70}};
    for (const auto& c : cases) {
        const double d = std::abs(shown(p, kVga, c.text).luma() - shown(p, kVga, c.fill).luma());
        EXPECT_GE(d, c.min_vga) << "text " << c.text << " on " << c.fill;
        for (Adapter a : {kEga, kCga}) {
            const Colour t = shown(p, a, c.text), b = shown(p, a, c.fill);
            EXPECT_FALSE(t.r == b.r && t.g == b.g && t.b == b.b) << "text " << c.text << " on " << c.fill << " vanishes";
        }
    }
}

TEST(KitPalettes, ViewPicturesKeepTheirColoursInTheirBlock) {
    // A view picture's colours 0-63 are taken into 128-191; the set holds
    // them at both places.
    std::vector<std::string> names = animated_names();
    for (const auto& n : still_names()) names.push_back(n);
    for (const auto& n : names) {
        const Pal p = palette("pics/" + n + ".pac");
        ASSERT_EQ(p.raw.size(), 1298u) << n;
        for (int v = 0; v < 64; ++v) {
            for (int k = 0; k < 3; ++k) EXPECT_EQ(p.dac(v, k), p.dac(128 + v, k)) << n << " colour " << v;
            EXPECT_EQ(p.ega_map(v), p.ega_map(128 + v)) << n;
            EXPECT_EQ(p.cga_map(v), p.cga_map(128 + v)) << n;
        }
    }
}

TEST(KitPalettes, OutdoorWallColoursAreTheDayColours) {
    // Dusk blends colours 65-79 from their day values; the map type's own
    // colours must already be those values, or the first blend would jump.
    // Percentages by day; a percentage p becomes p x 163 / 256.
    struct Case {
        int type, colour, r, g, b;
    };
    const Case cases[] = {
        {2, 65, 100, 89, 70}, {2, 69, 61, 45, 34}, {2, 73, 22, 13, 9}, {2, 74, 72, 72, 72}, {2, 76, 25, 20, 20},
        {2, 77, 19, 41, 70},  {2, 79, 77, 86, 97}, {3, 65, 100, 89, 70}, {3, 74, 38, 53, 31}, {3, 76, 13, 20, 9},
        {3, 78, 19, 41, 70},  {3, 79, 44, 61, 83},
    };
    for (const auto& c : cases) {
        const Pal p = palette("newdpics/dun" + std::to_string(c.type) + ".pac");
        ASSERT_EQ(p.raw.size(), 1298u);
        const int e = c.colour - 64;
        EXPECT_EQ(p.dac(e, 0), c.r * 163 >> 8) << "type " << c.type << " colour " << c.colour;
        EXPECT_EQ(p.dac(e, 1), c.g * 163 >> 8) << "type " << c.type << " colour " << c.colour;
        EXPECT_EQ(p.dac(e, 2), c.b * 163 >> 8) << "type " << c.type << " colour " << c.colour;
    }
}

}  // namespace
}  // namespace kit_test
