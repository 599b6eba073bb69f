// Spectrum checks on recorded sound: the samples of a WAV file the machine
// wrote (PC_AUDIO_OUT), the strength of one frequency in them (Goertzel's
// single-bin DFT, Hann-windowed), the strongest frequency in a band found to
// a small fraction of a cent, and a pitch compared in cents.
//
//   const auto x = spectrum::wav_samples(read_whole_file("out.wav"));
//   const auto part = spectrum::slice(x, 44100, 0.5, 1.5);  // seconds 0.5 to 1.5
//   EXPECT_NEAR(spectrum::cents(spectrum::peak_frequency(part, 44100, 200, 2000), 440.0), 0, 5);
//   EXPECT_GT(spectrum::share(part, 44100, 440.0), 0.9);  // the tone holds 90% of the power
//   // a tone heard between others, as a beeper's voices take turns
//   const double f = spectrum::burst_frequency(part, 44100, 400, 480);
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace spectrum {

// The 16-bit mono samples of a PCM WAV file's data chunk (empty when the
// bytes are no such file).
inline std::vector<double> wav_samples(const std::string& wav) {
    std::vector<double> x;
    if (wav.size() < 12 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0) return x;
    const auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(wav[at])) | uint32_t(uint8_t(wav[at + 1])) << 8 |
               uint32_t(uint8_t(wav[at + 2])) << 16 | uint32_t(uint8_t(wav[at + 3])) << 24;
    };
    for (size_t at = 12; at + 8 <= wav.size();) {
        const uint32_t size = u32(at + 4);
        if (wav.compare(at, 4, "data") == 0) {
            const size_t n = std::min<size_t>(size, wav.size() - at - 8) / 2;
            for (size_t i = 0; i < n; ++i)
                x.push_back(int16_t(uint16_t(uint8_t(wav[at + 8 + 2 * i]) | uint8_t(wav[at + 9 + 2 * i]) << 8)));
            return x;
        }
        at += 8 + size + (size & 1);
    }
    return x;
}

// Samples from second `from` to second `to` (clipped to what there is).
inline std::vector<double> slice(const std::vector<double>& x, double rate, double from, double to) {
    const size_t a = std::min(x.size(), size_t(std::max(0.0, from * rate)));
    const size_t b = std::min(x.size(), size_t(std::max(0.0, to * rate)));
    return a < b ? std::vector<double>(x.begin() + long(a), x.begin() + long(b)) : std::vector<double>();
}

// Root mean square, and the same with the mean taken out first.
inline double rms(const std::vector<double>& x) {
    double s = 0;
    for (double v : x) s += v * v;
    return x.empty() ? 0 : std::sqrt(s / double(x.size()));
}
inline double ac_rms(const std::vector<double>& x) {
    double mean = 0;
    for (double v : x) mean += v;
    mean = x.empty() ? 0 : mean / double(x.size());
    double s = 0;
    for (double v : x) s += (v - mean) * (v - mean);
    return x.empty() ? 0 : std::sqrt(s / double(x.size()));
}

// The amplitude (peak) of the sine at `freq` Hz in x, through a Hann window:
// a pure sine of amplitude A gives about A.
inline double amplitude(const std::vector<double>& x, double rate, double freq) {
    const size_t n = x.size();
    if (n < 2) return 0;
    const double w = 2 * M_PI * freq / rate, c = 2 * std::cos(w);
    // The window's cosine turns by a fixed angle a sample.
    const double step = 2 * M_PI / double(n - 1), cs = std::cos(step), sn = std::sin(step);
    double s1 = 0, s2 = 0, gain = 0, wc = 1, ws = 0;
    for (size_t i = 0; i < n; ++i) {
        const double h = 0.5 - 0.5 * wc;
        gain += h;
        const double s = x[i] * h + c * s1 - s2;
        s2 = s1;
        s1 = s;
        const double next = wc * cs - ws * sn;
        ws = ws * cs + wc * sn;
        wc = next;
    }
    const double re = s1 - s2 * std::cos(w), im = s2 * std::sin(w);
    return 2 * std::sqrt(re * re + im * im) / gain;
}

// The share of x's power (its mean taken out) that the sine at `freq` holds,
// 0 to about 1.
inline double share(const std::vector<double>& x, double rate, double freq) {
    const double a = amplitude(x, rate, freq), r = ac_rms(x);
    return r > 0 ? (a * a / 2) / (r * r) : 0;
}

// The frequency between lo and hi Hz at which x is strongest: a scan on a
// grid finer than the window's main lobe, then a golden-section search.
inline double peak_frequency(const std::vector<double>& x, double rate, double lo, double hi) {
    if (x.size() < 2 || hi <= lo) return lo;
    const double lobe = rate / double(x.size());  // a DFT bin
    double best = lo, best_a = -1;
    for (double f = lo; f <= hi; f += lobe / 4) {
        const double a = amplitude(x, rate, f);
        if (a > best_a) best_a = a, best = f;
    }
    double a = std::max(lo, best - lobe / 4), b = std::min(hi, best + lobe / 4);
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 60; ++i) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        if (amplitude(x, rate, c) > amplitude(x, rate, d))
            b = d;
        else
            a = c;
    }
    return (a + b) / 2;
}

// The frequency between lo and hi Hz of a tone heard in short bursts among
// other sounds (a beeper whose voices take turns): the median of the
// strongest frequencies of the stretches of `window` seconds, a quarter
// window apart, in which it holds at least `least_share` of the power; lo
// when there is none.
inline double burst_frequency(const std::vector<double>& x, double rate, double lo, double hi, double window = 0.012,
                              double least_share = 0.7) {
    std::vector<double> found;
    for (double t = 0; t + window <= double(x.size()) / rate; t += window / 4) {
        const std::vector<double> part = slice(x, rate, t, t + window);
        const double f = peak_frequency(part, rate, lo, hi);
        if (share(part, rate, f) >= least_share) found.push_back(f);
    }
    if (found.empty()) return lo;
    std::nth_element(found.begin(), found.begin() + long(found.size() / 2), found.end());
    return found[found.size() / 2];
}

// Where a frequency above half the sample rate shows in the samples.
inline double alias(double f, double rate) {
    f = std::fmod(f, rate);
    return f > rate / 2 ? rate - f : f;
}

// How far f lies from ref, in cents (hundredths of a semitone).
inline double cents(double f, double ref) { return 1200 * std::log2(f / ref); }

}  // namespace spectrum
