/*
 * Packs bytes in two independent ways: ring-buffer matching for general data, and run records for
 * pixels. The matcher lays the decoder's starting spaces and the input in one line, so a position
 * modulo 4096 is the ring position. Hash chains link earlier places with the same three-byte key,
 * and every coded byte must join them before the search moves on.
 */
#include "kit/encode.h"

#include <algorithm>
#include <cstring>

namespace kit {

namespace {
constexpr int kRing = 4096;
constexpr int kStart = 4078;  // first write position; 0-4077 are spaces
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 18;
constexpr int kChainDepth = 512;

// The shift leaves 14 bits, matching the size of head. Keys may collide, since candidates are
// compared byte by byte.
uint32_t key3(const uint8_t* p) { return (uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) * 2654435761u >> 18; }
}  // namespace

std::vector<uint8_t> lzss_encode(const uint8_t* data, size_t size) {
    // The decoder's history as one line: the initial spaces, then the data.
    std::vector<uint8_t> v(kStart, ' ');
    v.insert(v.end(), data, data + size);
    const int n = int(v.size());

    std::vector<int> head(1 << 14, -1), prev(n, -1);
    auto insert = [&](int i) {
        if (i + kMinMatch > n) return;
        const uint32_t k = key3(&v[i]);
        prev[i] = head[k];
        head[k] = i;
    };
    // Indexing the spaces lets the first data bytes match them.
    for (int i = 0; i < kStart; ++i) insert(i);

    std::vector<uint8_t> out;
    size_t flag_at = 0;
    int items = 8;
    // A flag byte is reserved ahead of each eight items; a set bit marks a literal, a clear bit a
    // match.
    auto begin_item = [&]() {
        if (items == 8) {
            flag_at = out.size();
            out.push_back(0);
            items = 0;
        }
    };
    int p = kStart;
    while (p < n) {
        int best_len = 0, best_src = 0;
        if (p + kMinMatch <= n) {
            const int limit = std::min(kMaxMatch, n - p);
            int depth = 0;
            for (int s = head[key3(&v[p])]; s >= 0 && depth < kChainDepth; s = prev[s], ++depth) {
                if (s >= p || p - s > kRing - 1) {
                    // Chains run from newest to oldest, so once one source is too far back the
                    // rest are too.
                    if (p - s > kRing - 1) break;
                    continue;
                }
                int len = 0;
                // Overlapping matches read bytes the match itself produced.
                while (len < limit && v[s + len] == v[p + len]) ++len;
                if (len > best_len) {
                    best_len = len;
                    best_src = s;
                    if (len == limit) break;
                }
            }
        }
        begin_item();
        if (best_len >= kMinMatch) {
            const int pos = best_src % kRing;
            out.push_back(uint8_t(pos));
            // Position 0x123 with length 5 becomes 0x23, 0x12: low byte first, then the top four
            // bits beside length minus 3.
            out.push_back(uint8_t(((pos >> 4) & 0xF0) | (best_len - kMinMatch)));
            for (int i = 0; i < best_len; ++i) insert(p + i);
            p += best_len;
        } else {
            out[flag_at] |= uint8_t(1 << items);
            out.push_back(v[p]);
            insert(p);
            ++p;
        }
        ++items;
    }
    return out;
}

std::vector<uint8_t> body_encode(const uint8_t* px, size_t count) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count && run < 129 && px[i + run] == px[i]) ++run;
        // A run of 3 is stored as 254 and one of 129 as 128; pairs stay literal.
        if (run >= 3) {
            out.push_back(uint8_t(257 - run));
            out.push_back(px[i]);
            i += run;
            continue;
        }
        // Literals up to the next run of three or more.
        size_t j = i;
        // No run of three starts at i, so at least one literal is taken and the outer loop
        // advances.
        while (j < count && j - i < 128) {
            if (j + 2 < count && px[j] == px[j + 1] && px[j] == px[j + 2]) break;
            ++j;
        }
        out.push_back(uint8_t(j - i - 1));
        out.insert(out.end(), px + i, px + j);
        i = j;
    }
    return out;
}

std::vector<uint8_t> body_picture(const std::vector<uint8_t>& head, const uint8_t* pixels, size_t count) {
    std::vector<uint8_t> out = head;
    const std::vector<uint8_t> runs = body_encode(pixels, count);
    const uint32_t len = uint32_t(runs.size());
    // The length is big-endian and counts packed bytes, not pixels.
    out.insert(out.end(), {'B', 'O', 'D', 'Y', uint8_t(len >> 24), uint8_t(len >> 16), uint8_t(len >> 8), uint8_t(len)});
    out.insert(out.end(), runs.begin(), runs.end());
    return out;
}

}  // namespace kit
