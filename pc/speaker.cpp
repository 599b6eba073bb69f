// The speaker's renderer. The line comes in stretches from one port write to
// the next. A short stretch is one pulse of a pulse-width player (the
// program rewrote the channel within a fraction of a millisecond): it is
// heard as the line's mean over the stretch, so each pulse becomes the level
// it encodes and the carrier, one pulse a stretch, cancels exactly. A long
// stretch (a square wave, a held level) is heard as the line itself. The
// levels are averaged over each output sample, then pass the coupling
// capacitor and a low-pass, as the speaker and its amplifier shape them.
#include "speaker.h"

#include <vector>

#include "audio.h"
#include "pit.h"
#include "sound_filter.h"

namespace pc {
namespace {

constexpr float kLoudness = 16000;  // the line held high, before the coupling
constexpr double kCutoffHz = 6000;

class Speaker : public AudioDevice {
public:
    void render(int32_t* out, size_t frames, uint64_t start) override {
        const uint64_t first = audio_sample_index(start);
        const uint64_t end = audio_sample_time(first + frames);
        if (!started_) {
            started_ = true;
            pending_ = stretch_ = start > kSpeakerPulseClocks ? start - kSpeakerPulseClocks : 0;
        }
        take(end);
        buf_.resize(frames);
        level_.render(buf_.data(), frames, first, kSpeakerPulseClocks);
        for (size_t i = 0; i < frames; ++i) out[i] += int32_t(low_.run(dc_.run(buf_[i] * kLoudness)));
        speaker_forget(pending_);
    }

private:
    // Judges the line from pending_ up to `until` into levels.
    void take(uint64_t until) {
        if (until <= pending_) return;
        const std::vector<SpeakerPoint> p = speaker_line(pending_, until);
        size_t k = 0;
        while (k < p.size()) {
            size_t j = k + 1;
            while (j < p.size() && !p[j].write) ++j;
            if (p[k].write) stretch_ = p[k].at;
            const bool closed = j < p.size();
            const uint64_t end = closed ? p[j].at : until;
            const bool is_short = end - stretch_ <= kSpeakerPulseClocks;
            if (!closed && is_short && p[k].write) {
                pending_ = stretch_;  // its length is not known yet
                return;
            }
            if (closed && is_short && p[k].write) {
                uint64_t high = 0;
                for (size_t m = k; m < j; ++m)
                    if (p[m].high) high += (m + 1 < j ? p[m + 1].at : end) - p[m].at;
                level_.set(stretch_, float(double(high) / double(end - stretch_)));
            } else {
                for (size_t m = k; m < j; ++m) level_.set(p[m].at, p[m].high ? 1.0f : 0.0f);
            }
            k = j;
        }
        pending_ = until;
    }

    bool started_ = false;
    uint64_t pending_ = 0;  // the line before this is judged
    uint64_t stretch_ = 0;  // where the stretch in force at pending_ began
    LevelSignal level_;
    DcBlock dc_;
    LowPass low_{kCutoffHz};
    std::vector<float> buf_;
};

Speaker* g_speaker = nullptr;

}  // namespace

void speaker_reset() {
    if (!g_speaker) return;
    audio_detach(g_speaker);
    delete g_speaker;
    g_speaker = nullptr;
}

void speaker_wake() {
    if (g_speaker) return;
    g_speaker = new Speaker;
    audio_attach(g_speaker);
}

}  // namespace pc
