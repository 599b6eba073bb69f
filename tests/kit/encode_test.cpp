// The kit's encoders against the screen layer's decoders.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "kit/encode.h"
#include "screen/packed.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes decode(const Bytes& packed, size_t room) {
    // The 16 extra bytes and the fill value reveal writes beyond the count that the decoder
    // returns, even those past the room it was given. The count has 16 bits, so 65535 is the most
    // a test can ask for.
    Bytes out(room + 16, 0xEE);
    const uint16_t n = unpack_lzss(packed.data(), uint32_t(packed.size()), out.data(), uint32_t(room));
    for (size_t i = n; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << "written past the count at " << i;
    out.resize(n);
    return out;
}

// The fixed seed makes the data the same on every run. values limits the variety: 3 gives only the
// bytes 0, 1 and 2, which repeat often and produce many matches.
Bytes random_bytes(size_t n, unsigned seed, int values) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& v : b) v = uint8_t(rng() % unsigned(values));
    return b;
}

// A 320 x 200 picture of the kind the kit draws: bands of shaded colour,
// a disc, a dithered sky and a little noise.
Bytes picture_like(unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(320 * 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            uint8_t v;
            if (y < 60)
                v = uint8_t(128 + ((x + y) & 1) + y / 8);
            else if ((x - 160) * (x - 160) + (y - 110) * (y - 110) < 40 * 40)
                v = uint8_t(140 + (x - 120) / 10);
            else
                v = uint8_t(160 + y / 20);
            // About one pixel in 97 becomes a random byte, which breaks up long matches as fine
            // detail would.
            if (rng() % 97 == 0) v = uint8_t(rng());
            b[size_t(y) * 320 + size_t(x)] = v;
        }
    }
    return b;
}

TEST(LzssEncoder, RoundTrips) {
    // The lengths sit on the edges: nothing at all, one byte on either side of the 4096-byte ring,
    // and the largest size a 16-bit count can report.
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0x41}},
        {"spaces, as the ring starts", Bytes(5000, ' ')},
        {"random, 17 bytes", random_bytes(17, 1, 256)},
        {"random, one ring less a byte", random_bytes(4095, 2, 256)},
        {"random, one ring", random_bytes(4096, 3, 256)},
        {"random, one ring and a byte", random_bytes(4097, 4, 256)},
        {"few values", random_bytes(30000, 5, 3)},
        {"random, the largest", random_bytes(65535, 6, 256)},
        {"picture", picture_like(7)},
    };
    for (const auto& c : cases) {
        const Bytes packed = kit::lzss_encode(c.data);
        EXPECT_EQ(decode(packed, 65535), c.data) << c.name;
    }
}

TEST(LzssEncoder, RepeatsAtTheRingsReach) {
    // Data that repeats with periods around the ring's size: the encoder may
    // only reach back as far as the ring still holds.
    for (size_t period : {4094u, 4095u, 4096u, 4097u}) {
        // Random bytes offer hardly any matches within a block, so the useful ones lie one whole
        // period back, right at the edge of the ring. A match reaching one byte too far would read
        // a place already overwritten and fail the round trip.
        Bytes block = random_bytes(period, unsigned(period), 256);
        Bytes data;
        for (int k = 0; k < 4; ++k) data.insert(data.end(), block.begin(), block.end());
        EXPECT_EQ(decode(kit::lzss_encode(data), 65535), data) << "period " << period;
    }
}

TEST(LzssEncoder, UsesTheStartingSpacesAndOverlappingMatches) {
    // 18 spaces are one match from the starting ring.
    EXPECT_EQ(kit::lzss_encode(Bytes(18, ' ')).size(), 3u);
    // A letter and then a match of 18 that overlaps its own output, from
    // the first write position 4078.
    const Bytes a19(19, 'a');
    // In the flag byte 0x01 the lowest bit announces the letter and the clear bit after it a
    // match. Position 4078 is 0xFEE: EE is its low byte and the upper F of FF its high part. The
    // lower F is the length less 3, so 15 + 3 = 18.
    EXPECT_EQ(kit::lzss_encode(a19), (Bytes{0x01, 'a', 0xEE, 0xFF}));
}

TEST(LzssEncoder, PicturesShrink) {
    const Bytes pic = picture_like(8);
    const Bytes packed = kit::lzss_encode(pic);
    // A full-screen picture must fit the loader's 27,000-byte input.
    EXPECT_LT(packed.size(), 27000u);
    // A quarter of 64,000 is 16,000, so this is the tighter of the two limits.
    EXPECT_LT(packed.size() * 4, pic.size());
}

TEST(BodyEncoder, RunRecords) {
    // A control byte up to 0x7F is followed by that many literals plus one. A run of k pixels is
    // written as 257 - k and the pixel: 3 gives 0xFE, 4 gives 0xFD. The longest run, 129, gives
    // 0x80, a value that common PackBits readers skip as empty, so the decoder must treat it as a
    // run.
    const struct {
        const char* name;
        Bytes pixels;
        Bytes runs;
    } cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {7}, {0x00, 7}},
        {"two equal pixels stay literal", {3, 3}, {0x01, 3, 3}},
        {"three equal pixels are a run", {3, 3, 3}, {0xFE, 3}},
        {"the longest run", Bytes(129, 5), {0x80, 5}},
        {"a run and one more", Bytes(130, 5), {0x80, 5, 0x00, 5}},
        {"literals then a run", {1, 2, 9, 9, 9, 9}, {0x01, 1, 2, 0xFD, 9}},
    };
    for (const auto& c : cases) EXPECT_EQ(kit::body_encode(c.pixels.data(), c.pixels.size()), c.runs) << c.name;
}

TEST(BodyEncoder, RoundTripsThroughTheBorderDecoder) {
    // The sizes lie around 128 and 129, where a record is full and the encoder has to begin
    // another, and include odd counts that leave half a byte over.
    for (size_t n : {0u, 1u, 2u, 127u, 128u, 129u, 257u, 4000u}) {
        std::mt19937 rng{unsigned(n)};
        Bytes pixels(n);
        // Stretches of 50 equal pixels with a random one about every fourth mix runs and literals.
        // All values stay below 16 because the decoder packs them into half bytes.
        for (size_t i = 0; i < n; ++i) pixels[i] = uint8_t(rng() % 4 == 0 ? rng() % 16 : (i / 50) % 16);
        const Bytes picture = kit::body_picture({'F', 'O', 'R', 'M'}, pixels.data(), pixels.size());
        const uint32_t data = find_body_chunk(picture.data(), uint32_t(picture.size()));
        // The four bytes of the head and the eight of the chunk's own head come before the data.
        EXPECT_EQ(data, 12u);
        // Two pixels share a byte, rounded up for an odd count: 127 pixels take 64 bytes. The
        // decoder's result is compared with n, so it counts pixels and not bytes.
        Bytes four((n + 1) / 2, 0);
        const uint32_t got = unpack_body_runs(picture.data() + data, uint32_t(picture.size() - data),
                                              four.data(), uint32_t(four.size()));
        EXPECT_EQ(got, n);
        for (size_t i = 0; i < n; ++i) {
            // The even pixel is in the high half of the byte and the odd one in the low half.
            const int v = (i & 1) ? (four[i / 2] & 0x0F) : (four[i / 2] >> 4);
            ASSERT_EQ(v, pixels[i]) << n << " pixels, pixel " << i;
        }
    }
}

}  // namespace
