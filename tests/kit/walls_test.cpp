// Wall pictures: each sprite holds a door image at its left and the wall
// image at its door offset, and the three variants of a map type differ.
#include <gtest/gtest.h>

#include "kit/unpack.h"

namespace kit_test {
namespace {

// Front sprites 0-3 then side sprites 0-7: (units, rows), from the first
// piece of each: units = (x2 + door offset + 8) / 8, rows = y2 + 1.
struct Sprite {
    int units, rows, door_offset, x1, x2;
};
const Sprite kSprites[12] = {
    {24, 86, 96, 1, 95}, {15, 54, 56, 5, 59}, {10, 33, 40, 0, 32}, {6, 17, 24, 0, 16}, {4, 88, 16, 0, 8},  {6, 85, 24, 1, 20},
    {4, 52, 16, 5, 15},  {2, 31, 8, 0, 7},    {2, 15, 8, 0, 3},    {6, 32, 24, 0, 21}, {5, 18, 16, 6, 18}, {2, 40, 8, 0, 7},
};

int pixel(const std::vector<uint8_t>& pic, size_t offset, int units, int x, int y) {
    const uint8_t b = pic[offset + size_t(y) * units * 4 + x / 2];
    return x & 1 ? b & 15 : b >> 4;
}

TEST(KitWalls, EverySpriteHasADoorAndAWall) {
    for (int t = 0; t < 4; ++t)
        for (int v = 0; v < 3; ++v) {
            const std::string f = "newdpics/dun" + std::to_string(t) + "f" + std::to_string(v) + ".pic";
            const auto pic = unpack_file(f);
            size_t offset = v == 0 ? 2464 : 0;
            for (int k = 0; k < 12; ++k) {
                const Sprite& s = kSprites[k];
                ASSERT_LE(offset + size_t(s.units) * 4 * s.rows, pic.size()) << f;
                int differ = 0, total = 0;
                for (int y = 0; y < s.rows; ++y)
                    for (int x = s.x1; x <= s.x2; ++x, ++total)
                        differ += pixel(pic, offset, s.units, x, y) != pixel(pic, offset, s.units, x + s.door_offset, y);
                EXPECT_GT(differ * 10, total) << f << " sprite " << k << ": the door looks like the wall";
                offset += size_t(s.units) * 4 * s.rows;
            }
            EXPECT_EQ(offset, pic.size()) << f;
        }
}

TEST(KitWalls, VariantsDifferAndShareTheBackground) {
    for (int t = 0; t < 4; ++t) {
        const std::string stem = "newdpics/dun" + std::to_string(t);
        const auto a = unpack_file(stem + "f0.pic"), b = unpack_file(stem + "f1.pic"), c = unpack_file(stem + "f2.pic");
        ASSERT_EQ(a.size(), 21784u);
        const std::vector<uint8_t> a_sprites(a.begin() + 2464, a.end());
        EXPECT_NE(a_sprites, b) << stem;
        EXPECT_NE(b, c) << stem;
        EXPECT_NE(a_sprites, c) << stem;
        // Side sprite 0 lies against the left edge of the view: its pixels
        // outside the wall (the floor at its bottom right corner) are the
        // view background's.
        const Sprite& s = kSprites[4];
        size_t offset = 2464;
        for (int k = 0; k < 4; ++k) offset += size_t(kSprites[k].units) * 4 * kSprites[k].rows;
        for (int y = 87; y < 88; ++y) {
            const int bg = pixel(a, 0, 7, 8, y);  // the background: 28 bytes a row
            EXPECT_EQ(pixel(a, offset, s.units, 8 + s.door_offset, y), bg) << stem << " row " << y;
        }
    }
}

}  // namespace
}  // namespace kit_test
