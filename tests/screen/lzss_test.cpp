// The LZSS decoder on hand-made streams.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "screen/packed.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A match item: 12-bit ring position and a length of 3 to 18.
Bytes match(int position, int length) {
    // The first byte is the low eight bits of the position; the second has its top four bits in
    // the high half and the length less 3 in the low half. Position 4078 (0xFEE) with length 18
    // becomes EE FF.
    return {uint8_t(position & 0xFF), uint8_t(((position >> 4) & 0xF0) | (length - 3))};
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes text(const char* s) { return Bytes(s, s + std::strlen(s)); }

std::string decode(const Bytes& in, uint32_t limit = 0xFFFF) {
    // Room for one byte more than the default limit of 65535. It is static and keeps old output
    // between calls, so the string is built from the returned count alone.
    static uint8_t out[0x10000];
    const uint16_t n = unpack_lzss(in.data(), uint32_t(in.size()), out, limit);
    return std::string(reinterpret_cast<char*>(out), n);
}

struct Case {
    const char* name;
    // A flag byte comes before each group of up to eight items; a set bit stands for a literal
    // byte and a clear one for a two-byte match.
    Bytes input;
    std::string output;
};

TEST(Lzss, KnownAnswers) {
    // Output enters the ring at 4078, with spaces before it. In "xy  xy  " the literals go to 4078
    // and 4079, and the match from 4076 reads two spaces, then x and y, then the two spaces it has
    // itself just written at 4080 and 4081. Flag 0x05 is literal, match, literal: a, three more
    // copies of it, then b. An item cut off by the end of the input gives nothing.
    const Case cases[] = {
        {"nothing", {}, ""},
        {"a flag byte alone", {0xFF}, ""},
        {"eight literals and two more", cat({{0xFF}, text("ABCDEFGH"), {0x03}, text("IJ")}), "ABCDEFGHIJ"},
        {"literals cut short by the end", cat({{0xFF}, text("abc")}), "abc"},
        {"a match from the starting spaces", cat({{0x00}, match(0, 4)}), "    "},
        {"a match at 4077 reads what it has just written", cat({{0x00}, match(4077, 5)}), "     "},
        {"a match reaching from the spaces into the output",
         cat({{0x03}, text("xy"), match(4076, 6)}), "xy  xy  "},
        {"a match overlapping its own output", cat({{0x01}, text("q"), match(4078, 7)}), "qqqqqqqq"},
        {"a two-byte pattern repeated", cat({{0x03}, text("ab"), match(4078, 18)}),
         "ab" + std::string("abababababababababab").substr(0, 18)},
        {"the longest match", cat({{0x00}, match(0, 18)}), std::string(18, ' ')},
        {"a match missing its second byte", {0x00, 0x12}, ""},
        {"a literal, then a lone match byte", {0x01, 'z', 0x40}, "z"},
        {"flag bits from bit 0 upwards", cat({{0x05}, text("a"), match(4078, 3), text("b")}), "aaaab"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.input), c.output) << c.name;
}

TEST(Lzss, MatchFarBackAfterTheRingWraps) {
    // 4104 literals, then a match at ring position 4078: output byte 0 was
    // written there first, output byte 4096 last.
    Bytes in;
    std::string expect;
    for (int i = 0; i < 4100; i += 8) {
        in.push_back(0xFF);
        for (int k = 0; k < 8; ++k) {
            // Small letters and capitals take turns, a period of 52, so bytes 0 and 4096 differ:
            // 'a' and 'O'. A decoder that still saw the oldest bytes would end in "abc" and not in
            // "OPQ".
            const char c = char('a' + (i + k) % 26 + ((i + k) / 26) % 2 * ('A' - 'a'));
            in.push_back(uint8_t(c));
            expect += c;
        }
    }
    in.push_back(0x00);
    const Bytes m = match(4078, 3);
    in.insert(in.end(), m.begin(), m.end());
    // Taken before the expected tail is added, so that it counts the literals alone: 513 groups of
    // eight.
    const size_t n = expect.size();
    // Position 4078 last held output byte 4096.
    expect += expect.substr(4096, 3);
    EXPECT_EQ(n, 4104u);
    EXPECT_EQ(decode(in), expect);
}

TEST(Lzss, LimitCutsInsideAMatchAndNothingIsWrittenPastIt) {
    const Bytes in = cat({{0x01}, text("a"), match(0, 18)});
    uint8_t out[32];
    std::memset(out, 0xEE, sizeof out);
    const struct {
        uint32_t limit;
        // The stream yields 1 + 18 = 19 bytes. Limit 3 stops two bytes into the match, 19 is met
        // exactly, and at 25 the input runs out first.
        std::string output;
    } cases[] = {{0, ""}, {1, "a"}, {3, "a  "}, {19, "a" + std::string(18, ' ')}, {25, "a" + std::string(18, ' ')}};
    for (const auto& c : cases) {
        std::memset(out, 0xEE, sizeof out);
        const uint16_t n = unpack_lzss(in.data(), uint32_t(in.size()), out, c.limit);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), c.output) << "limit " << c.limit;
        for (size_t i = n; i < sizeof out; ++i) ASSERT_EQ(out[i], 0xEE) << "limit " << c.limit << " byte " << i;
    }
}

TEST(Lzss, LongOutputStopsAtSixteenBits) {
    // Groups of eight 18-byte matches of spaces: 144 bytes a group.
    Bytes in;
    // 500 groups make 72,000 bytes, which is more than a 16-bit count can hold and less than the
    // 80,000 of room. The stop at 65535 therefore comes from the count alone, 15 bytes into a
    // match.
    for (int g = 0; g < 500; ++g) {
        in.push_back(0x00);
        for (int k = 0; k < 8; ++k) {
            const Bytes m = match(0, 18);
            in.insert(in.end(), m.begin(), m.end());
        }
    }
    static uint8_t out[80000];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(unpack_lzss(in.data(), uint32_t(in.size()), out, sizeof out), 0xFFFF);
    EXPECT_EQ(out[0xFFFE], ' ');
    EXPECT_EQ(out[0xFFFF], 0xEE);
}

// The coding as it is defined: a ring of 4096 bytes, every output byte
// written into it, matches read from it one byte after another.
std::string ring_decode(const Bytes& in, uint32_t limit) {
    uint8_t ring[4096];
    // The 18 bytes from the first write position to the end of the ring start as zeros and not as
    // spaces.
    std::memset(ring, ' ', 4078);
    std::memset(ring + 4078, 0, 18);
    unsigned r = 4078;
    std::string out;
    size_t i = 0;
    while (out.size() < limit && i < in.size()) {
        unsigned flags = in[i++];
        for (int bit = 0; bit < 8 && out.size() < limit; ++bit, flags >>= 1) {
            if (flags & 1) {
                if (i >= in.size()) return out;
                out += char(ring[r] = in[i++]);
                r = (r + 1) & 4095;
            } else {
                if (i + 2 > in.size()) return out;
                // The shift binds tighter than the OR, so EE FF gives 0xEE | 0xF00 = 4078 and a
                // length of 15 + 3 = 18.
                const unsigned pos = in[i] | (in[i + 1] & 0xF0) << 4, len = (in[i + 1] & 0x0F) + 3u;
                i += 2;
                for (unsigned k = 0; k < len && out.size() < limit; ++k) {
                    // Each byte is stored before the next one is read. A match that runs into its
                    // own output repeats it, which copying the whole block at once would not do.
                    out += char(ring[r] = ring[(pos + k) & 4095]);
                    r = (r + 1) & 4095;
                }
            }
        }
    }
    return out;
}

TEST(Lzss, EveryDistanceAndLengthAgreesWithTheRing) {
    // 40 distinct letters, then one match at each distance and length, then
    // a literal, in the middle of long output and close to the limit.
    for (uint32_t distance = 1; distance <= 40; ++distance) {
        for (int length = 3; length <= 18; ++length) {
            Bytes in;
            for (int g = 0; g < 5; ++g) {
                in.push_back(0xFF);
                for (int k = 0; k < 8; ++k) in.push_back(uint8_t('A' + g * 8 + k));
            }
            const uint32_t o = 40;
            // The ring place of the byte that lies distance back from output byte 40. With a first
            // write at 4078, distance 40 gives 4078 and distance 1 gives 4117 - 4096 = 21.
            const uint32_t position = (LZSS_FIRST_WRITE + o - distance) & 4095;
            // Bit 0 is the match and bit 1 the '!'. The six bits above them are clear, so the
            // decoders take the first twelve pad bytes as six more matches.
            in.push_back(0x02);
            const Bytes m = match(int(position), length);
            in.insert(in.end(), m.begin(), m.end());
            in.push_back('!');
            for (int pad = 0; pad < 3; ++pad) {
                in.push_back(0xFF);
                for (int k = 0; k < 8; ++k) in.push_back('.');
            }
            // The second limit drops the last byte of the match and the third ends right after the
            // '!', where a decoder that copies whole blocks is most likely to go too far.
            for (uint32_t limit : {0xFFFFu, o + uint32_t(length) - 1, o + uint32_t(length) + 1}) {
                ASSERT_EQ(decode(in, limit), ring_decode(in, limit))
                    << "distance " << distance << " length " << length << " limit " << limit;
            }
        }
    }
}

TEST(Lzss, UnwrittenRingEndReadsTheSameWhateverCameBefore) {
    // Positions 4078-4095 are written only by output; before that a match
    // there reads zeros, not what an earlier file left in the ring.
    const Bytes probe = cat({{0x00}, match(4090, 4)});
    const std::string first = decode(probe);
    Bytes filler;
    for (int g = 0; g < 40; ++g) {
        filler.push_back(0xFF);
        for (int k = 0; k < 8; ++k) filler.push_back('#');
    }
    // 320 bytes written from 4078 on cover the end of the ring, including the four places that the
    // probe reads.
    decode(filler);
    EXPECT_EQ(decode(probe), first);
    EXPECT_EQ(first, std::string(4, '\0'));
}

}  // namespace
