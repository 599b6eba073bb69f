// Runs of 8-bit pixels moved sixteen at a time, and the glyph rows of the
// font as byte masks: the pixel loops of the screen move whole runs, which
// cost a few instructions each (and a few checks each under
// AddressSanitizer) where a byte or a library call per run costs more than
// the short rows themselves.
#pragma once

#include <cstdint>
#include <cstring>

// Sixteen pixels at any address, and at an address that is a multiple of
// sixteen (rows of the screen and of window memory from a column that is).
typedef uint8_t PIXEL_RUN16 __attribute__((vector_size(16), aligned(1), may_alias));
typedef uint8_t PIXEL_RUN16_ALIGNED __attribute__((vector_size(16), may_alias));
// Eight pixels at a multiple of eight (a glyph's row in its cell and on the
// screen's character grid).
typedef uint64_t PIXEL_RUN8_ALIGNED __attribute__((may_alias));

// n pixels from `from` to `to`, the same bytes as a byte-by-byte forward
// copy. Runs that overlap are copied byte by byte. Like the pixel loops
// that use it (fuzz/unchecked.txt), it is left unchecked by
// UndefinedBehaviorSanitizer: its steps stay inside the run, which
// AddressSanitizer still checks.
[[gnu::always_inline]] __attribute__((no_sanitize("undefined"))) inline void copy_pixel_run(uint8_t* to, const uint8_t* from, int n) {
    const uintptr_t t = reinterpret_cast<uintptr_t>(to);
    const uintptr_t f = reinterpret_cast<uintptr_t>(from);
    if (n < 8 || (t < f + uintptr_t(n) && f < t + uintptr_t(n))) {
        for (int i = 0; i < n; i++) to[i] = from[i];
        return;
    }
    if (n == 8 && ((t | f) & 7) == 0) {
        *reinterpret_cast<PIXEL_RUN8_ALIGNED*>(to) = *reinterpret_cast<const PIXEL_RUN8_ALIGNED*>(from);
        return;
    }
    if (n < 16) {
        // A move of eight (a glyph's row), and one more ending at the run's
        // end if it is longer.
        uint64_t head;
        std::memcpy(&head, from, 8);
        if (n > 8) {
            uint64_t tail;
            std::memcpy(&tail, from + n - 8, 8);
            std::memcpy(to + n - 8, &tail, 8);
        }
        std::memcpy(to, &head, 8);
        return;
    }
    int i = 0;
    if (((t | f) & 15) == 0) {
        for (; i + 16 <= n; i += 16)
            *reinterpret_cast<PIXEL_RUN16_ALIGNED*>(to + i) = *reinterpret_cast<const PIXEL_RUN16_ALIGNED*>(from + i);
    } else {
        for (; i + 16 <= n; i += 16)
            *reinterpret_cast<PIXEL_RUN16*>(to + i) = *reinterpret_cast<const PIXEL_RUN16*>(from + i);
    }
    // The rest as the run's last sixteen, over bytes already copied.
    if (i < n)
        *reinterpret_cast<PIXEL_RUN16*>(to + n - 16) = *reinterpret_cast<const PIXEL_RUN16*>(from + n - 16);
}

// n pixels from `from` to both `to` and `also`, the same bytes as two
// forward copies, for runs of sixteen or more that overlap neither each
// other nor the source (a row of the working image going to its new place
// and to the screen at once); each sixteen is read once.
[[gnu::always_inline]] __attribute__((no_sanitize("undefined"))) inline void copy_pixel_run_twice(uint8_t* to, uint8_t* also, const uint8_t* from, int n) {
    int i = 0;
    if (((reinterpret_cast<uintptr_t>(to) | reinterpret_cast<uintptr_t>(also) | reinterpret_cast<uintptr_t>(from)) & 15) == 0) {
        for (; i + 16 <= n; i += 16) {
            const PIXEL_RUN16_ALIGNED run = *reinterpret_cast<const PIXEL_RUN16_ALIGNED*>(from + i);
            *reinterpret_cast<PIXEL_RUN16_ALIGNED*>(to + i) = run;
            *reinterpret_cast<PIXEL_RUN16_ALIGNED*>(also + i) = run;
        }
    } else {
        for (; i + 16 <= n; i += 16) {
            const PIXEL_RUN16 run = *reinterpret_cast<const PIXEL_RUN16*>(from + i);
            *reinterpret_cast<PIXEL_RUN16*>(to + i) = run;
            *reinterpret_cast<PIXEL_RUN16*>(also + i) = run;
        }
    }
    if (i < n) {
        const PIXEL_RUN16 run = *reinterpret_cast<const PIXEL_RUN16*>(from + n - 16);
        *reinterpret_cast<PIXEL_RUN16*>(to + n - 16) = run;
        *reinterpret_cast<PIXEL_RUN16*>(also + n - 16) = run;
    }
}

// A glyph row's eight bits as eight bytes: FFh where a bit is set, the
// leftmost pixel (bit 7) first.
struct GLYPH_MASKS {
    uint8_t rows[256][8];
};
constexpr GLYPH_MASKS make_glyph_masks() {
    GLYPH_MASKS m{};
    for (int bits = 0; bits < 256; bits++)
        for (int j = 0; j < 8; j++) m.rows[bits][j] = (bits & (0x80 >> j)) ? 0xFF : 0;
    return m;
}
inline constexpr GLYPH_MASKS glyph_masks = make_glyph_masks();

// The eight bytes of a glyph row's mask, in memory order. Like the glyph
// loops that take them in, these two are left unchecked by
// UndefinedBehaviorSanitizer (the index is a byte of a 256-entry table).
[[gnu::always_inline]] __attribute__((no_sanitize("undefined"))) inline uint64_t glyph_row_mask(uint8_t bits) {
    uint64_t mask;
    std::memcpy(&mask, glyph_masks.rows[bits], 8);
    return mask;
}
// Eight pixels of one colour.
[[gnu::always_inline]] __attribute__((no_sanitize("undefined"))) inline uint64_t pixels_of(uint8_t colour) { return uint64_t(colour) * 0x0101010101010101ull; }
