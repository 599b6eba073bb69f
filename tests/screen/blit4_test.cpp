// The raster blitter on worked cases, and against a pixel-by-pixel model of
// the same rules for every mode and alignment.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "screen/blit4.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Checks the blitter for pictures of two pixels a byte, the left one in the high half. Requests go
// through the global blit_request, which raster_blit reads, and the whole destination buffer is
// compared afterwards, so stray writes show up too. Hand-worked cases fix the rules for masks,
// shifts, skips and modes. A slow model then states the same rules one pixel at a time, and random
// requests must give the same bytes from both.
TEST(TransparencyMasks, FWherePixelsAreZero) {
    // Each half of the mask answers for its own pixel: 0Ah has a zero on the left and Ah on the
    // right, hence F0h.
    const struct {
        uint8_t byte, mask;
    } cases[] = {{0x00, 0xFF}, {0x01, 0xF0}, {0x0F, 0xF0}, {0x10, 0x0F}, {0xF0, 0x0F},
                 {0x11, 0x00}, {0xA5, 0x00}, {0x0A, 0xF0}, {0xFF, 0x00}};
    for (const auto& c : cases) EXPECT_EQ(transparency_masks[c.byte], c.mask) << int(c.byte);
}

// One request with its buffers. The length of `before` is all the room the blit has, so a case
// shifted by a pixel needs a byte more than its row for the pixel carried out.
struct Worked {
    const char* name;
    uint16_t alignment, mode, width, rows;
    int16_t source_skip, destination_skip;
    uint16_t first_mask, last_mask;
    Bytes source, before, after;
};

// Works on a copy of `before`, because the cases are const. The request holds bare pointers into
// the copy and into the case, and both outlive the call.
void run(const Worked& w) {
    Bytes dest = w.before;
    blit_request.alignment = w.alignment;
    blit_request.mode = w.mode;
    blit_request.width = w.width;
    blit_request.rows = w.rows;
    blit_request.source_skip = w.source_skip;
    blit_request.destination_skip = w.destination_skip;
    blit_request.first_mask = w.first_mask;
    blit_request.last_mask = w.last_mask;
    blit_request.destination = dest.data();
    blit_request.source = w.source.data();
    raster_blit();
    EXPECT_EQ(dest, w.after) << w.name;
}

TEST(RasterBlit, WorkedCases) {
    // Masks cover a word whose low byte comes first in memory. With 0F00h the first byte is masked
    // by 00h and the second by 0Fh, so 12 34 becomes 00 04. A row of one word takes both masks:
    // FF0Fh and F0FFh together leave 02 30. Shifted by a pixel, 12 34 over AB CD EF becomes 01 23
    // 4F, and the last F is the destination's own.
    const Worked cases[] = {
        {"copy", 0, BLIT_COPY, 4, 1, 0, 0, 0xFFFF, 0xFFFF, {0x12, 0x34}, {0xAB, 0xCD}, {0x12, 0x34}},
        {"copy, first mask 0F00h zeroes three pixels", 0, BLIT_COPY, 4, 1, 0, 0, 0x0F00, 0xFFFF,
         {0x12, 0x34}, {0xAB, 0xCD}, {0x00, 0x04}},
        {"one word takes both masks", 0, BLIT_COPY, 4, 1, 0, 0, 0xFF0F, 0xF0FF, {0x12, 0x34},
         {0xAB, 0xCD}, {0x02, 0x30}},
        {"masks only at their own ends", 0, BLIT_COPY, 12, 1, 0, 0, 0xFF0F, 0x00F0,
         {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, Bytes(6, 0xEE), {0x02, 0x34, 0x56, 0x78, 0x90, 0x00}},
        {"copy shifted a pixel", 1, BLIT_COPY, 4, 1, 0, 0, 0xFFFF, 0xFFFF, {0x12, 0x34},
         {0xAB, 0xCD, 0xEF}, {0x01, 0x23, 0x4F}},
        {"transparent shifted a pixel keeps the first", 1, BLIT_TRANSPARENT, 4, 1, 0, 0, 0xFFFF, 0xFFFF,
         {0x12, 0x34}, {0xAB, 0xCD, 0xEF}, {0xA1, 0x23, 0x4F}},
        {"transparent", 0, BLIT_TRANSPARENT, 4, 1, 0, 0, 0xFFFF, 0xFFFF, {0x10, 0x03}, {0xAB, 0xCD},
         {0x1B, 0xC3}},
        {"shadow", 0, BLIT_SHADOW, 4, 1, 0, 0, 0xFFFF, 0xFFFF, {0x10, 0x03}, {0xAB, 0xCD}, {0x0B, 0xC0}},
        {"transparent zeros leave all", 1, BLIT_TRANSPARENT, 4, 1, 0, 0, 0xFFFF, 0xFFFF, {0, 0},
         {0xAB, 0xCD, 0xEF}, {0xAB, 0xCD, 0xEF}},
        {"shadow of zeros leaves all", 1, BLIT_SHADOW, 4, 1, 0, 0, 0xFFFF, 0xFFFF, {0, 0},
         {0xAB, 0xCD, 0xEF}, {0xAB, 0xCD, 0xEF}},
        {"shadow shifted darkens under the carry", 1, BLIT_SHADOW, 4, 1, 0, 0, 0xFFFF, 0xFFFF, {0x00, 0x05},
         {0xAB, 0xCD, 0xEF}, {0xAB, 0xCD, 0x0F}},
        {"a byte on", 2, BLIT_COPY, 4, 1, 0, 0, 0xFFFF, 0xFFFF, {0x12, 0x34}, {0xAB, 0xCD, 0xEF},
         {0xAB, 0x12, 0x34}},
        {"a byte and a pixel on", 3, BLIT_COPY, 4, 1, 0, 0, 0xFFFF, 0xFFFF, {0x12, 0x34},
         {0xAB, 0xCD, 0xEF, 0x99}, {0xAB, 0x01, 0x23, 0x49}},
        {"copy writes the masked carry as 0", 1, BLIT_COPY, 4, 1, 0, 0, 0xFFFF, 0xF0FF, {0x12, 0x34},
         {0xAB, 0xCD, 0xEF}, {0x01, 0x23, 0x0F}},
        {"two rows with skips", 0, BLIT_COPY, 4, 2, 2, 2, 0xFFFF, 0xFFFF, {0x12, 0x34, 0, 0, 0x56, 0x78},
         Bytes(6, 0xEE), {0x12, 0x34, 0xEE, 0xEE, 0x56, 0x78}},
        {"each row starts its carry at 0", 1, BLIT_TRANSPARENT, 4, 2, 0, 1, 0xFFFF, 0xFFFF,
         {0x12, 0x34, 0x56, 0x78}, Bytes(6, 0xEE), {0xE1, 0x23, 0x4E, 0xE5, 0x67, 0x8E}},
        {"no width draws nothing", 0, BLIT_COPY, 0, 1, 0, 0, 0xFFFF, 0xFFFF, {0x12, 0x34}, {0xAB, 0xCD},
         {0xAB, 0xCD}},
        {"no rows draw nothing", 0, BLIT_COPY, 4, 0, 0, 0, 0xFFFF, 0xFFFF, {0x12, 0x34}, {0xAB, 0xCD},
         {0xAB, 0xCD}},
    };
    for (const Worked& w : cases) run(w);
}

// The rules pixel by pixel: take each row's pixels, zero those the masks
// remove, move them right by the alignment and combine each by the mode;
// one pixel past the row when the alignment carries.
Bytes model(const BLIT_REQUEST& q, const Bytes& before, size_t source_offset) {
    Bytes dest = before;
    // Pixels are numbered through the whole buffer, two a byte, with even numbers in the high
    // half. set leaves the other half of the byte alone.
    auto get = [](const Bytes& b, size_t px) { return (px & 1) ? b[px / 2] & 0x0F : b[px / 2] >> 4; };
    auto set = [](Bytes& b, size_t px, int v) {
        b[px / 2] = uint8_t((px & 1) ? (b[px / 2] & 0xF0) | v : (b[px / 2] & 0x0F) | (v << 4));
    };
    // Steps back to the start of the caller's buffer, so that rows are plain offsets into it. The
    // buffer must hold at least 4096 bytes from there.
    const Bytes src(q.source - source_offset, q.source - source_offset + 4096);
    size_t s_row = source_offset;
    // Bit 1 of the alignment moves the row a whole byte and bit 0 a single pixel, so 3 means three
    // pixels.
    size_t d_row = (q.alignment & 2) ? 1 : 0;
    const int words = q.width / 4;
    for (int r = 0; r < q.rows; ++r) {
        std::vector<int> px;
        const int shift = q.alignment & 1;
        // The pixel shifted in on the left is 0: copying writes it, while the other two modes
        // leave the destination as it was.
        if (shift) px.push_back(0);
        for (int i = 0; i < q.width; ++i) {
            int v = get(src, s_row * 2 + size_t(i));
            const int in_word = i % 4;
            // Finds a pixel's four bits in a mask whose low byte comes first. For 0F00h the shifts
            // 4, 0, 12 and 8 read 0, 0, 0 and F, so only the fourth pixel of the word is kept.
            const int nibble_shift = in_word == 0 ? 4 : in_word == 1 ? 0 : in_word == 2 ? 12 : 8;
            if (i < 4 && ((q.first_mask >> nibble_shift) & 0xF) == 0) v = 0;
            // In a row four pixels wide this and the line above both apply to the same pixels, and
            // either mask can clear one.
            if (i >= q.width - 4 && ((q.last_mask >> nibble_shift) & 0xF) == 0) v = 0;
            px.push_back(v);
        }
        for (size_t i = 0; i < px.size(); ++i) {
            const size_t at = d_row * 2 + i;
            const int v = px[i];
            if (q.mode == BLIT_COPY) set(dest, at, v);
            if (q.mode == BLIT_TRANSPARENT && v != 0) set(dest, at, v);
            // The source serves only as a shape here: where it has a pixel, the destination turns
            // 0, whatever the source colour.
            if (q.mode == BLIT_SHADOW && v != 0) set(dest, at, 0);
        }
        // The skips are bytes added after the row's own bytes. The pixel carried out on the right
        // does not count in the advance.
        s_row += size_t(words * 2 + q.source_skip);
        d_row += size_t(words * 2 + q.destination_skip);
    }
    return dest;
}

TEST(RasterBlit, EveryModeAndAlignmentFollowsThePixelRules) {
    std::mt19937 rng(11);
    const uint16_t first_masks[] = {0xFFFF, 0xFF0F, 0xFF00, 0x0F00};
    const uint16_t last_masks[] = {0x00F0, 0x00FF, 0xF0FF, 0xFFFF};
    for (uint16_t mode : {BLIT_COPY, BLIT_TRANSPARENT, BLIT_SHADOW}) {
        for (uint16_t alignment = 0; alignment < 4; ++alignment) {
            for (int trial = 0; trial < 40; ++trial) {
                // Roomy enough for the largest request: four rows of 40 words with the widest
                // skips and offsets stay below 350 bytes in either buffer.
                Bytes source(4096), dest(512);
                // About a third of the bytes are forced to zero, so the transparent and shadow
                // modes meet plenty of empty pixels.
                for (auto& b : source) b = uint8_t(rng() % 3 == 0 ? 0 : rng());
                for (auto& b : dest) b = uint8_t(rng());
                // Short rows, and long ones whose middle words are copied as a run.
                const int words = 1 + int(rng() % (trial < 20 ? 5 : 40));
                const int rows = 1 + int(rng() % 4);
                BLIT_REQUEST q{};
                q.alignment = alignment;
                q.mode = mode;
                q.width = uint16_t(words * 4);
                q.rows = uint16_t(rows);
                q.source_skip = int16_t(2 * (rng() % 3));
                // At least 2, so the pixel carried out of a shifted row lands in the gap and not
                // in the next row.
                q.destination_skip = int16_t(2 + 2 * (rng() % 3));
                q.first_mask = first_masks[rng() % 4];
                q.last_mask = last_masks[rng() % 4];
                const size_t source_offset = 2 * (rng() % 4);
                q.source = source.data() + source_offset;
                // The model has to run before the blit, while dest still holds the old pixels. It
                // takes them as an argument and does not use q.destination, which is set only
                // afterwards.
                const Bytes expect = model(q, dest, source_offset);
                q.destination = dest.data();
                blit_request = q;
                raster_blit();
                ASSERT_EQ(dest, expect) << "mode " << mode << " alignment " << alignment << " trial " << trial;
            }
        }
    }
}

}  // namespace
