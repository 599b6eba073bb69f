// The rule that picks what EGA, Tandy and CGA show for each colour: the
// nearest colour they have, hues kept where a picture needs them.
#include <gtest/gtest.h>

#include "kit/palette.h"

namespace {

kit::PaletteSet one_colour(uint32_t hex) {
    kit::PaletteSet s;
    kit::set_adapter_choice(s);
    s.dac[0] = kit::dac_from_hex(hex);
    kit::fill_maps(s, 0, 1);
    return s;
}

TEST(KitNearest, ColoursFindTheirKin) {
    // RGBI colours 0-15; CGA pixels 0 black, 1 cyan, 2 magenta, 3 white.
    struct Case {
        const char* what;
        uint32_t colour;
        int ega, cga;
    };
    const Case cases[] = {
        {"black", 0x000000, 0, 0},
        {"white", 0xffffff, 15, 3},
        {"a muted green skin", 0x3c6222, 2, 2},
        {"a dull grey", 0x606060, 8, 2},
        {"a dark stone", 0x2c2932, 8, 0},
        {"a light stone grey", 0xa0a0a0, 7, 3},
        {"fair skin", 0xd89a74, 12, 3},
        {"a sky blue", 0x4a7ad8, 9, 1},
        {"parchment", 0xe8d8b0, 14, 3},
        {"a deep red", 0x901018, 4, 2},
        {"a gold", 0xe0c060, 14, 3},
    };
    for (const auto& c : cases) {
        const kit::PaletteSet s = one_colour(c.colour);
        EXPECT_EQ(s.ega_map[0], c.ega) << c.what;
        EXPECT_EQ(s.cga_map[0], c.cga) << c.what;
    }
}

TEST(KitNearest, AdapterChoiceShowsEveryRgbiColourOnEga) {
    kit::PaletteSet s;
    kit::set_adapter_choice(s);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(kit::ega_register_colour(s.ega_registers[i]), kit::rgbi_colour(i)) << i;
    // Black behind the bright cyan, magenta and white.
    EXPECT_EQ(kit::cga_colour(s.cga_background, s.cga_palette, 0), kit::rgbi_colour(0));
    EXPECT_EQ(kit::cga_colour(s.cga_background, s.cga_palette, 1), kit::rgbi_colour(11));
    EXPECT_EQ(kit::cga_colour(s.cga_background, s.cga_palette, 2), kit::rgbi_colour(13));
    EXPECT_EQ(kit::cga_colour(s.cga_background, s.cga_palette, 3), kit::rgbi_colour(15));
}

}  // namespace
