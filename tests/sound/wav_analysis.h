// Reading what a headless run played: the WAV file of PC_AUDIO_OUT, where
// it sounds and where it is silent, and the strength of a frequency in it.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace wav_analysis {

constexpr int kRate = 44100;

// The samples of a mono 16-bit WAV file; empty when it is not one.
inline std::vector<int16_t> read_wav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF") return {};
    std::vector<int16_t> s((b.size() - 44) / 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(b[44 + 2 * i] | b[45 + 2 * i] << 8);
    return s;
}

// The signal's loudness in windows of 10 ms, with its mean taken out.
inline std::vector<double> loudness(const std::vector<int16_t>& s) {
    const size_t w = kRate / 100;
    std::vector<double> out;
    for (size_t at = 0; at + w <= s.size(); at += w) {
        double mean = 0, sq = 0;
        for (size_t i = at; i < at + w; ++i) mean += s[i];
        mean /= double(w);
        for (size_t i = at; i < at + w; ++i) sq += (s[i] - mean) * (s[i] - mean);
        out.push_back(std::sqrt(sq / double(w)));
    }
    return out;
}

struct Segment {
    double from, to;  // seconds
    double length() const { return to - from; }
};

// Stretches louder than `threshold`, gaps shorter than `bridge` seconds
// closed.
inline std::vector<Segment> sounding(const std::vector<int16_t>& s, double threshold = 60, double bridge = 0.5) {
    const std::vector<double> l = loudness(s);
    std::vector<Segment> out;
    for (size_t i = 0; i < l.size(); ++i) {
        if (l[i] <= threshold) continue;
        const double t = double(i) / 100;
        if (!out.empty() && t - out.back().to <= bridge)
            out.back().to = t + 0.01;
        else
            out.push_back({t, t + 0.01});
    }
    return out;
}

// The strength of frequency f over [from, to) seconds, Hann-windowed.
inline double strength(const std::vector<int16_t>& s, double f, double from, double to) {
    const size_t a = size_t(from * kRate), b = std::min(s.size(), size_t(to * kRate));
    if (b <= a) return 0;
    const double w = 2 * M_PI * f / kRate;
    double re = 0, im = 0;
    for (size_t i = a; i < b; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * double(i - a) / double(b - a));
        re += s[i] * hann * std::cos(w * double(i));
        im += s[i] * hann * std::sin(w * double(i));
    }
    return std::hypot(re, im) / double(b - a);
}

// The frequency within `cents` of f that is strongest, in steps of a
// tenth of a cent, and how far from f it lies, in cents.
inline double strongest_offset_cents(const std::vector<int16_t>& s, double f, double from, double to,
                                     double cents = 50) {
    double best = 0, best_cents = 0;
    for (double c = -cents; c <= cents; c += 1) {
        const double v = strength(s, f * std::pow(2.0, c / 1200), from, to);
        if (v > best) best = v, best_cents = c;
    }
    // Refine around the best whole cent.
    for (double c = best_cents - 1; c <= best_cents + 1; c += 0.1) {
        const double v = strength(s, f * std::pow(2.0, c / 1200), from, to);
        if (v > best) best = v, best_cents = c;
    }
    return best_cents;
}

}  // namespace wav_analysis
