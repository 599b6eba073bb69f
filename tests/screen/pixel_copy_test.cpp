// Runs of pixels moved in wide moves: the bytes of a forward byte-by-byte
// copy for every length and alignment, runs that overlap included, and a
// run copied to two places at once; and the glyph rows' byte masks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "screen/pixel_copy.h"

namespace {

std::vector<uint8_t> numbered(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; i++) bytes[i] = uint8_t(i * 7 + 3);
    return bytes;
}

TEST(PixelRuns, SameBytesAsAForwardCopyAtEveryLengthAndAlignment) {
    for (int n = 0; n <= 70; n++)
        for (int from = 0; from < 17; from++)
            for (int to = 0; to < 17; to++) {
                // Apart: the source in one buffer, the target in another.
                std::vector<uint8_t> source = numbered(128), wide(128, 0xEE), bytewise(128, 0xEE);
                copy_pixel_run(wide.data() + to, source.data() + from, n);
                for (int i = 0; i < n; i++) bytewise[to + i] = source[from + i];
                ASSERT_EQ(wide, bytewise) << n << " from " << from << " to " << to;
            }
}

TEST(PixelRuns, OverlappingRunsCopyForwardByteByByte) {
    // Within one buffer the target may lie a little behind or ahead of the
    // source: a forward copy then repeats the bytes it has just written.
    for (int n = 0; n <= 40; n++)
        for (int shift = -20; shift <= 20; shift++) {
            std::vector<uint8_t> wide = numbered(96), bytewise = numbered(96);
            const int from = 30, to = 30 + shift;
            copy_pixel_run(wide.data() + to, wide.data() + from, n);
            for (int i = 0; i < n; i++) bytewise[to + i] = bytewise[from + i];
            ASSERT_EQ(wide, bytewise) << n << " shift " << shift;
        }
}

TEST(PixelRuns, ARunCopiedTwiceIsTwoForwardCopies) {
    for (int n = 16; n <= 170; n++)
        for (int from = 0; from < 17; from += 3)
            for (int to = 0; to < 17; to += 5) {
                std::vector<uint8_t> source = numbered(200), a(200, 0xEE), b(200, 0xDD);
                std::vector<uint8_t> a_bytewise = a, b_bytewise = b;
                copy_pixel_run_twice(a.data() + to, b.data() + 16 - to, source.data() + from, n);
                for (int i = 0; i < n; i++) {
                    a_bytewise[to + i] = source[from + i];
                    b_bytewise[16 - to + i] = source[from + i];
                }
                ASSERT_EQ(a, a_bytewise) << n << " from " << from << " to " << to;
                ASSERT_EQ(b, b_bytewise) << n << " from " << from << " to " << to;
            }
}

TEST(GlyphMasks, EachSetBitIsAByteOfOnesLeftmostFirst) {
    const struct {
        uint8_t bits;
        uint8_t bytes[8];
    } cases[] = {
        {0x00, {0, 0, 0, 0, 0, 0, 0, 0}},
        {0x80, {0xFF, 0, 0, 0, 0, 0, 0, 0}},
        {0x01, {0, 0, 0, 0, 0, 0, 0, 0xFF}},
        {0xA5, {0xFF, 0, 0xFF, 0, 0, 0xFF, 0, 0xFF}},
        {0xFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        const uint64_t mask = glyph_row_mask(c.bits);
        EXPECT_EQ(std::memcmp(&mask, c.bytes, 8), 0) << int(c.bits);
    }
    const uint64_t ink = pixels_of(0x3C);
    const uint8_t expected[8] = {0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C};
    EXPECT_EQ(std::memcmp(&ink, expected, 8), 0);
}

}  // namespace
