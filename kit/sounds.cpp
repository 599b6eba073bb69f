#include "kit/sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

#include "kit/songs.h"

namespace kit {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNote60 = 523.2511306011972;  // 440 x 2^(3/12)
// A loop of whole periods of note 60 at 18,643 samples a second: eight
// periods are 285.03 samples, so 285 keeps the pitch within a cent.
constexpr int kLoopLength = 285;
// What the digitized driver's pool can always hold of one effect: the part
// it keeps beside a music card is 22,495 bytes.
constexpr size_t kEffectLimit = 22495;

// Excursion 0 is the rest level, 1 the loudest byte. The bytes are
// one-shot counts of the speaker's timer on the direct path, where 0 would
// count 65,536 clocks and sound as the rest level: the loudest byte is 1.
uint8_t level_of(double excursion) {
    const double x = std::clamp(excursion, 0.0, 1.0);
    return uint8_t(std::lround(kRestLevel - (kRestLevel - kLoudestLevel) * x));
}

// ---- instruments -------------------------------------------------------------

struct Instrument {
    const char* name;
    std::vector<double> harmonics;  // amplitudes of partials 1, 2, 3, ...
    double attack, decay, sustain, release;  // seconds, and the held level 0-1
    double peak;                    // loudness 0-1
};

const Instrument kInstruments[] = {
    {"flute", {1, 0.25, 0.08}, 0.04, 0.06, 0.85, 0.08, 1.0},
    {"organ", {1, 0.5, 0.2, 0.3}, 0.02, 0.0, 1.0, 0.06, 0.8},
    {"horn", {1, 0.7, 0.5, 0.35, 0.2, 0.1}, 0.05, 0.08, 0.8, 0.1, 0.95},
    {"fiddle", {1, 0.5, 0.33, 0.25, 0.2, 0.16, 0.14, 0.12}, 0.03, 0.05, 0.9, 0.08, 0.9},
    {"lute", {1, 0.6, 0.35, 0.2, 0.1}, 0.005, 0.25, 0.35, 0.15, 0.75},
    {"harp", {1, 0.3, 0.1}, 0.004, 0.25, 0.3, 0.15, 0.7},
    {"bass", {1, 0.5, 0.25}, 0.006, 0.12, 0.55, 0.08, 0.9},
};

const Instrument& instrument(const std::string& name) {
    for (const Instrument& i : kInstruments)
        if (name == i.name) return i;
    throw std::invalid_argument("no instrument '" + name + "'");
}

// The partials' sum, scaled to a peak of 1 over a period.
std::function<double(double)> periodic_wave(const std::vector<double>& harmonics) {
    auto raw = [harmonics](double phase) {
        double v = 0;
        for (size_t k = 0; k < harmonics.size(); ++k) v += harmonics[k] * std::sin(double(k + 1) * phase);
        return v;
    };
    double peak = 0;
    for (int i = 0; i < 4096; ++i) peak = std::max(peak, std::fabs(raw(2 * kPi * i / 4096)));
    return [raw, peak](double phase) { return raw(phase) / peak; };
}

// ---- effects ---------------------------------------------------------------------

// One voice of an effect: a waveform (peak 1) and its envelope (0-1), both by
// time in seconds.
struct Part {
    std::function<double(double)> wave;
    std::function<double(double)> envelope;
};

// A sweep in frequency: its phase, by time, for a frequency that moves from
// f0 to f1 over `seconds` (exponentially), with an optional vibrato.
class Glide {
public:
    Glide(double f0, double f1, double seconds, double vibrato_hz = 0, double vibrato_depth = 0)
        : f0_(f0), f1_(f1), seconds_(seconds), vib_hz_(vibrato_hz), vib_depth_(vibrato_depth) {}
    double frequency(double t) const {
        const double a = std::clamp(t / seconds_, 0.0, 1.0);
        const double f = f0_ * std::pow(f1_ / f0_, a);
        return f * (1 + vib_depth_ * std::sin(2 * kPi * vib_hz_ * t));
    }

private:
    double f0_, f1_, seconds_, vib_hz_, vib_depth_;
};

// Renders an oscillator of a glide (sampled at `rate`) into a table of phases.
std::vector<double> phases(const Glide& g, double seconds, int rate) {
    const size_t n = size_t(seconds * rate);
    std::vector<double> out(n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        out[i] = phase;
        phase += 2 * kPi * g.frequency(double(i) / rate) / rate;
    }
    return out;
}

// Deterministic noise, shaped by a resonant filter whose centre moves, and
// scaled to a peak of 1.
std::vector<double> noise(double seconds, int rate, uint32_t seed, std::function<double(double)> centre_hz,
                          double sharpness) {
    const size_t n = size_t(seconds * rate);
    std::vector<double> out(n);
    uint32_t s = seed;
    double y1 = 0, y2 = 0, peak = 1e-9;
    for (size_t i = 0; i < n; ++i) {
        s = s * 1664525u + 1013904223u;
        const double x = double(s >> 8) / double(1u << 24) * 2 - 1;
        const double theta = 2 * kPi * centre_hz(double(i) / rate) / rate;
        const double y = 2 * sharpness * std::cos(theta) * y1 - sharpness * sharpness * y2 + (1 - sharpness) * x;
        y2 = y1;
        y1 = y;
        out[i] = y;
        peak = std::max(peak, std::fabs(y));
    }
    for (double& v : out) v /= peak;
    return out;
}

std::function<double(double)> table_wave(std::vector<double> table, int rate) {
    return [table = std::move(table), rate](double t) {
        const size_t i = size_t(t * rate);
        return i < table.size() ? table[i] : 0.0;
    };
}

// Envelopes: a rise of `attack` seconds, then an exponential fall with
// time constant `tau`, from `start` on.
std::function<double(double)> strike(double start, double attack, double tau) {
    return [=](double t) {
        if (t < start) return 0.0;
        const double u = t - start;
        if (u < attack) return u / attack;
        return std::exp(-(u - attack) / tau);
    };
}
// A swell: up and down as half a sine over [start, start + length].
std::function<double(double)> swell(double start, double length) {
    return [=](double t) {
        if (t < start || t > start + length) return 0.0;
        return std::sin(kPi * (t - start) / length);
    };
}
// Whole for the length, with short ramps at both ends.
std::function<double(double)> held(double start, double length, double ramp) {
    return [=](double t) {
        if (t < start || t > start + length) return 0.0;
        const double u = t - start, v = start + length - t;
        return std::min({1.0, u / ramp, v / ramp});
    };
}

std::function<double(double)> glide_wave(const Glide& g, double seconds, const std::vector<double>& harmonics) {
    const auto wave = periodic_wave(harmonics);
    auto phase = std::make_shared<std::vector<double>>(phases(g, seconds, kDirectRate));
    return [wave, phase](double t) {
        const size_t i = size_t(t * kDirectRate);
        return i < phase->size() ? wave((*phase)[i]) : 0.0;
    };
}

std::function<double(double)> tone(double hz, const std::vector<double>& harmonics) {
    const auto wave = periodic_wave(harmonics);
    return [wave, hz](double t) { return wave(2 * kPi * hz * t); };
}

// The parts mixed: rest where every envelope is 0, each part swinging down
// from rest as far as its envelope allows, scaled so that the loudest
// moment reaches the bottom of the range.
Sample render_effect(double seconds, const std::vector<Part>& parts) {
    const size_t n = size_t(seconds * kDirectRate);
    std::vector<double> swing(n);
    double top = 1e-9;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kDirectRate;
        double bound = 0, signal = 0;
        for (const Part& p : parts) {
            const double e = std::max(0.0, p.envelope(t));
            bound += e;
            signal += e * std::clamp(p.wave(t), -1.0, 1.0);
        }
        swing[i] = (bound + signal) / 2;  // 0 at rest, never below
        top = std::max(top, swing[i]);
    }
    Sample s;
    s.pitch = 72;  // two samples an interrupt at 18,643 interrupts a second
    for (size_t i = 0; i < n; ++i) s.samples.push_back(level_of(swing[i] / top));
    // It begins and ends at rest, so that a mixing output does not click.
    if (!s.samples.empty()) s.samples.front() = s.samples.back() = kRestLevel;
    return s;
}

const std::vector<double> kPure = {1};
const std::vector<double> kWarm = {1, 0.4, 0.15};
const std::vector<double> kBuzz = {1, 0.6, 0.45, 0.35, 0.3, 0.25, 0.2, 0.18, 0.16};

Sample make_effect(const std::string& name) {
    const int r = kDirectRate;
    if (name == "hurt") {
        // A blow and a grunt: a falling thud, a burst of dull noise, a short
        // throaty tone.
        const double d = 0.3;
        return render_effect(d, {
            {glide_wave(Glide(150, 60, 0.2), d, kWarm), strike(0, 0.003, 0.07)},
            {table_wave(noise(d, r, 7, [](double) { return 300.0; }, 0.97), r), strike(0, 0.002, 0.03)},
            {glide_wave(Glide(210, 140, 0.2, 25, 0.04), d, kBuzz), [](double t) { return 0.6 * swell(0.03, 0.22)(t); }},
        });
    }
    if (name == "dead") {
        // A long sinking moan with a shudder, over a low rumble.
        const double d = 0.58;
        return render_effect(d, {
            {glide_wave(Glide(392, 131, 0.5, 5.5, 0.03), d, kWarm), held(0.0, 0.57, 0.06)},
            {table_wave(noise(d, r, 11, [](double) { return 90.0; }, 0.99), r), [](double t) { return 0.5 * strike(0, 0.01, 0.15)(t); }},
        });
    }
    if (name == "mhurt") {
        // A slash that bites: a bright hiss and a ringing clang.
        const double d = 0.22;
        return render_effect(d, {
            {table_wave(noise(d, r, 23, [](double t) { return 3500.0 - 8000.0 * t; }, 0.9), r), strike(0, 0.001, 0.025)},
            {tone(880, {1, 0, 0.5}), [](double t) { return 0.7 * strike(0.005, 0.002, 0.05)(t); }},
            {tone(1318, kPure), [](double t) { return 0.4 * strike(0.005, 0.002, 0.04)(t); }},
        });
    }
    if (name == "mdead") {
        // A beast's dying growl: a rough low voice sinking, shaking.
        const double d = 0.55;
        return render_effect(d, {
            {glide_wave(Glide(130, 55, 0.45, 18, 0.08), d, kBuzz), held(0.0, 0.54, 0.03)},
            {table_wave(noise(d, r, 31, [](double t) { return 220.0 - 240.0 * t; }, 0.985), r),
             [](double t) { return 0.35 * held(0, 0.5, 0.05)(t); }},
        });
    }
    if (name == "miss") {
        // A swing through the air: a breath of noise sweeping up and back.
        const double d = 0.26;
        return render_effect(d, {
            {table_wave(noise(d, r, 41, [](double t) { return 600.0 + 2600.0 * std::sin(kPi * t / 0.26); }, 0.97), r),
             swell(0.0, 0.26)},
        });
    }
    if (name == "heal") {
        // Gentle bells climbing a major chord, C E G C.
        const double d = 0.55;
        std::vector<Part> parts;
        const double notes[4] = {523.25, 659.26, 783.99, 1046.5};
        for (int k = 0; k < 4; ++k) parts.push_back({tone(notes[k], {1, 0.2}), strike(0.1 * k, 0.004, 0.12)});
        return render_effect(d, parts);
    }
    if (name == "sucess1") {
        // A spell takes hold: a bright rush upwards and a sparkling chord.
        const double d = 0.48;
        return render_effect(d, {
            {glide_wave(Glide(500, 1800, 0.2), d, {1, 0.3}), held(0.0, 0.22, 0.02)},
            {tone(1046.5, kPure), strike(0.2, 0.003, 0.1)},
            {tone(1318.5, kPure), strike(0.22, 0.003, 0.1)},
            {tone(1568.0, kPure), strike(0.24, 0.003, 0.1)},
        });
    }
    if (name == "failure") {
        // A spell fizzles: two buzzing notes that sag, the second lower.
        const double d = 0.48;
        return render_effect(d, {
            {glide_wave(Glide(392, 370, 0.2), d, kBuzz), held(0.0, 0.2, 0.02)},
            {glide_wave(Glide(294, 262, 0.26), d, kBuzz), [](double t) { return held(0.22, 0.25, 0.02)(t) * std::exp(-(t - 0.22) / 0.3); }},
        });
    }
    if (name == "raised") {
        // Back from death: a warm chord built from below, G B D G, each note
        // stronger than the one before, the top one ringing out.
        const double d = 0.58;
        std::vector<Part> parts;
        const double notes[4] = {392.0, 493.88, 587.33, 783.99};
        for (int k = 0; k < 4; ++k) {
            const auto env = held(0.09 * k, 0.57 - 0.09 * k, 0.03);
            const double loud = 0.45 + 0.18 * k;
            parts.push_back({tone(notes[k], kWarm), [env, loud](double t) { return loud * env(t); }});
        }
        return render_effect(d, parts);
    }
    throw std::invalid_argument("no effect '" + name + "'");
}

}  // namespace

const std::vector<std::string> kEffectNames = {"hurt",  "dead",    "mhurt",   "mdead",  "miss",
                                               "heal",  "sucess1", "failure", "raised"};

Sample effect_sample(const std::string& name) {
    Sample s = make_effect(name);
    if (encode_sample(s).size() > kEffectLimit) throw std::logic_error(name + ": effect too long for the pool");
    return s;
}

std::vector<std::string> instrument_names() {
    std::vector<std::string> names;
    for (const Instrument& i : kInstruments) names.push_back(i.name);
    return names;
}

std::string instrument_path(const std::string& name) { return "sound\\" + name + ".pcs"; }

Sample instrument_sample(const std::string& name) {
    const Instrument& in = instrument(name);
    const auto wave = periodic_wave(in.harmonics);
    const double step = 2 * kPi * kNote60 / kNoteRate;  // phase per sample
    const int onset = int(std::lround((in.attack + in.decay) * kNoteRate));
    const int release = int(std::lround(in.release * kNoteRate));
    Sample s;
    s.pitch = 60;
    s.loop_start = uint16_t(onset);
    s.loop_end = uint16_t(onset + kLoopLength);
    const int total = onset + kLoopLength + release;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kNoteRate;
        double env;
        if (i < onset)
            env = t < in.attack ? t / in.attack : 1 - (1 - in.sustain) * (t - in.attack) / std::max(in.decay, 1e-9);
        else if (i < onset + kLoopLength)
            env = in.sustain;
        else
            env = in.sustain * (1 - double(i - onset - kLoopLength) / release);
        // Each period of the loop is the same wave: the phase runs on from the onset.
        s.samples.push_back(level_of(in.peak * env * (1 + wave(step * i)) / 2));
    }
    return s;
}

namespace {

// Ticks that the events about a song's end may come late (those of one time
// take a tick each), and one more.
constexpr int kLoopSlack = 4;

// Score ticks that `samples` of an instrument last at a note's speed. A
// score tick is 256 interrupts of output 0, each of which moves a voice on
// by a 256th of its step.
int sample_ticks(int samples, int note) {
    const int step = int(std::floor(256 * std::exp2((note - 60) / 12.0)));
    return (samples + step - 1) / step;
}
// How long a note let go may still sound at the most: from the loop's
// start through the release.
int release_ticks(const Sample& s, int note) { return sample_ticks(int(s.samples.size()) - s.loop_start, note); }
// A note let go before its loop plays the whole sample.
int whole_ticks(const Sample& s, int note) { return sample_ticks(int(s.samples.size()), note); }

// The jump back to a looping song's start silences every voice, on the
// mixing outputs in the middle of a note's sound if one still rings. A
// voice's last notes that could not ring out before the jump rest instead.
std::vector<SongNote> ringing_out_by(const std::vector<SongNote>& notes, const Sample& s, int ticks_per_sixteenth,
                                     int end) {
    std::vector<SongNote> out = notes;
    std::vector<int> at(out.size());
    int t = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        at[i] = t;
        t += out[i].length * ticks_per_sixteenth;
    }
    for (size_t i = out.size(); i-- > 0;) {
        if (out[i].note == kRest) continue;
        if (at[i] + whole_ticks(s, out[i].note) <= end - kLoopSlack) break;
        out[i].note = kRest;
    }
    return out;
}

}  // namespace

std::string score_file_name(int n, bool short_version) {
    return short_version ? "sound/t" + std::to_string(n + 1) + "_sh.zzz" : "sound/torv" + std::to_string(n + 1) + ".zzz";
}

Score song_score(int n, bool short_version) {
    const SongMusic m = song_music(n, short_version);
    Score score;
    // The melody, the harmony and the bass: three voices, the melody's
    // sounding most on the XT beep, and the chip's three tone channels.
    score.voices = uint8_t(m.voices.size());
    for (const SongVoice& v : m.voices) {
        const std::string path = instrument_path(v.instrument);
        if (std::find(score.instruments.begin(), score.instruments.end(), path) == score.instruments.end())
            score.instruments.push_back(path);
    }
    struct Timed {
        int time;
        int order;  // note offs before note ons of the same tick
        ScoreEvent event;
    };
    const int end = m.sixteenths * m.ticks_per_sixteenth;
    std::vector<Timed> timed;
    for (size_t v = 0; v < m.voices.size(); ++v) {
        const int instrument = int(std::find(score.instruments.begin(), score.instruments.end(),
                                             instrument_path(m.voices[v].instrument)) -
                                   score.instruments.begin());
        const Sample sample = instrument_sample(m.voices[v].instrument);
        const std::vector<SongNote> notes =
            short_version ? m.voices[v].notes : ringing_out_by(m.voices[v].notes, sample, m.ticks_per_sixteenth, end);
        size_t last = notes.size();
        for (size_t i = 0; i < notes.size(); ++i)
            if (notes[i].note != kRest) last = i;
        int at = 0;
        for (size_t i = 0; i < notes.size(); ++i) {
            const int ticks = notes[i].length * m.ticks_per_sixteenth;
            if (notes[i].note != kRest) {
                timed.push_back({at, 1, note_on(uint16_t(at), int(v), instrument, notes[i].note)});
                // A note that runs into the next one needs no note off: the
                // note on takes the voice over. Before a rest, the end or the
                // same note again it is let go a tick early, so that repeated
                // notes stay apart.
                const bool joined = i + 1 < notes.size() && notes[i + 1].note != kRest && notes[i + 1].note != notes[i].note;
                int off = at + ticks - 1;
                // The jump back to the start silences every voice: the last
                // note is let go early enough for its release to end first.
                if (!short_version && i == last)
                    off = std::max(at + 1, std::min(off, end - kLoopSlack - release_ticks(sample, notes[i].note)));
                if (!joined) timed.push_back({off, 0, note_off(uint16_t(off), int(v))});
            }
            at += ticks;
        }
    }
    std::stable_sort(timed.begin(), timed.end(),
                     [](const Timed& a, const Timed& b) { return a.time != b.time ? a.time < b.time : a.order < b.order; });
    for (const Timed& t : timed) score.events.push_back(t.event);
    if (short_version) {
        score.events.push_back(score_end(uint16_t(end)));
    } else {
        // Back to the first event, the score time set to its time.
        score.events.push_back(jump_to(uint16_t(end), event_offset(score, 0), 0));
    }
    return score;
}

const std::vector<SoundFile>& sound_files() {
    static const std::vector<SoundFile> files = [] {
        std::vector<SoundFile> all;
        for (const std::string& name : kEffectNames)
            all.push_back({"sound/" + name + ".pcs", encode_sample(effect_sample(name))});
        for (const std::string& name : instrument_names())
            all.push_back({"sound/" + name + ".pcs", encode_sample(instrument_sample(name))});
        for (int n = 0; n < kSongs; ++n)
            for (bool short_version : {false, true})
                all.push_back({score_file_name(n, short_version), encode_score(song_score(n, short_version))});
        return all;
    }();
    return files;
}

void write_sounds(Output& out) {
    for (const SoundFile& f : sound_files()) out.raw(f.name, f.bytes);
}

}  // namespace kit
