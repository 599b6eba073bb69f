// Deterministic noise for the painters: the same picture on every run.
#pragma once

#include <cmath>
#include <cstdint>

namespace kit {

// Hashes integers into repeatable values. Lattice hashes are blended into smooth noise and summed
// in octaves, while Rng steps through the same mixer; nothing is shared, so equal inputs give
// equal results.
inline uint32_t hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352d;
    x ^= x >> 15;
    x *= 0x846ca68b;
    x ^= x >> 16;
    return x;
}

inline uint32_t hash2(int x, int y, uint32_t seed = 0) {
    return hash32(uint32_t(x) * 0x9E3779B1u ^ hash32(uint32_t(y) + 0x632BE5ABu + seed * 0x85EBCA77u));
}

// 0..1 from a lattice point.
inline float hash01(int x, int y, uint32_t seed = 0) { return float(hash2(x, y, seed) & 0xFFFFFF) / float(0xFFFFFF); }

// Smooth value noise, 0..1.
inline float value_noise(float x, float y, uint32_t seed = 0) {
    // Floor, not truncation, keeps tx and ty in 0..1 for negative coordinates.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // Flattens the slope at lattice points so cells join without creases; 0.25 becomes 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Sum of octaves, 0..1.
inline float fbm(float x, float y, int octaves = 4, uint32_t seed = 0) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * value_noise(x, y, seed + uint32_t(i) * 131);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    // Four octaves weigh 0.9375 together, so dividing restores 0..1; octaves must be at least 1.
    return sum / norm;
}

// A small generator for placing things.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 1) {}
    // The added constant matters because hash32 maps 0 to 0.
    uint32_t next() { return s = hash32(s + 0x9E3779B9u); }
    float uniform() { return float(next() & 0xFFFFFF) / float(0x1000000); }
    float range(float a, float b) { return a + (b - a) * uniform(); }
    // An empty range returns 0 without advancing the state.
    int below(int n) { return n <= 0 ? 0 : int(next() % uint32_t(n)); }
};

}  // namespace kit
