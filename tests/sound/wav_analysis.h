// Where a headless run's sound output (the WAV file of PC_AUDIO_OUT) sounds
// and where it is silent; the spectrum checks are sound_spectrum.h's.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "run_headless.h"
#include "sound_spectrum.h"

namespace wav_analysis {

constexpr double kRate = 44100;

inline std::vector<double> read_wav(const std::string& path) { return spectrum::wav_samples(read_whole_file(path)); }

struct Segment {
    double from, to;  // seconds
    double length() const { return to - from; }
};

// Stretches of 10 ms whose loudness (the mean taken out) is above
// `threshold`, gaps shorter than `bridge` seconds closed.
inline std::vector<Segment> sounding(const std::vector<double>& x, double threshold = 60, double bridge = 0.5) {
    std::vector<Segment> out;
    const double window = 0.01;
    for (double t = 0; t + window <= double(x.size()) / kRate; t += window) {
        if (spectrum::ac_rms(spectrum::slice(x, kRate, t, t + window)) <= threshold) continue;
        if (!out.empty() && t - out.back().to <= bridge)
            out.back().to = t + window;
        else
            out.push_back({t, t + window});
    }
    return out;
}

// "[0.50 2.10] [3.00 4.25] " for the segments, in a test's messages.
inline std::string describe(const std::vector<Segment>& segments) {
    std::string s;
    char b[48];
    for (const Segment& g : segments) {
        std::snprintf(b, sizeof b, "[%.2f %.2f] ", g.from, g.to);
        s += b;
    }
    return s;
}

}  // namespace wav_analysis
