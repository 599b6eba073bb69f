// The sound module's renderer: the MIDI bytes are kept with their machine
// times and fed to FluidSynth at the output sample they fall on; the
// synthesiser renders at the output's own rate, its two sides mixed into
// the machine's mono line.
#include "midi_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

#include "audio.h"
#include "midi_stream.h"

#ifndef TORV_GM_SOUNDFONT
#define TORV_GM_SOUNDFONT "/usr/share/sounds/sf2/TimGM6mb.sf2"
#endif

namespace pc {
namespace {

// Without a renderer nothing is taken from the log: keep it bounded.
constexpr size_t kLogMax = 1 << 16;
constexpr float kGain = 0.5f;       // the synthesiser's own master gain
constexpr float kLoudness = 24000;  // the output for a full-scale side

struct Byte {
    uint64_t at;
    uint8_t value;
};

void quiet(int, const char*, void*) {}

class MidiSynth : public AudioDevice {
public:
    MidiSynth() {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, quiet, nullptr);
        settings_ = new_fluid_settings();
        fluid_settings_setnum(settings_, "synth.sample-rate", kAudioRate);
        fluid_settings_setnum(settings_, "synth.gain", kGain);
        fluid_settings_setint(settings_, "synth.cpu-cores", 1);  // no threads of its own
        synth_ = new_fluid_synth(settings_);
        if (synth_ && fluid_synth_sfload(synth_, TORV_GM_SOUNDFONT, 1) == FLUID_FAILED)
            std::fprintf(stderr, "pc: no General MIDI sound font at %s: the MIDI port plays silence\n",
                         TORV_GM_SOUNDFONT);
    }
    ~MidiSynth() override {
        if (synth_) delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }

    void send_now(uint8_t b) {
        MidiMessage m;
        if (!synth_ || !stream_.feed(b, m)) return;
        const int ch = m.status & 0x0F;
        switch (m.status & 0xF0) {
        case 0x80: fluid_synth_noteoff(synth_, ch, m.data1); break;
        case 0x90: fluid_synth_noteon(synth_, ch, m.data1, m.data2); break;  // velocity 0: off
        case 0xA0: fluid_synth_key_pressure(synth_, ch, m.data1, m.data2); break;
        case 0xB0: fluid_synth_cc(synth_, ch, m.data1, m.data2); break;
        case 0xC0: fluid_synth_program_change(synth_, ch, m.data1); break;
        case 0xD0: fluid_synth_channel_pressure(synth_, ch, m.data1); break;
        case 0xE0: fluid_synth_pitch_bend(synth_, ch, m.data1 | m.data2 << 7); break;
        default:
            if (m.status == 0xF0 && m.sysex && !m.sysex->empty())
                fluid_synth_sysex(synth_, reinterpret_cast<const char*>(m.sysex->data()), int(m.sysex->size()),
                                  nullptr, nullptr, nullptr, 0);
            else if (m.status == 0xFF)
                fluid_synth_system_reset(synth_);
            break;
        }
    }
    void send(uint64_t at, uint8_t b) {
        if (!log_.empty() && at < log_.back().at) at = log_.back().at;  // a held interrupt wrote late
        log_.push_back({at, b});
        while (log_.size() > kLogMax) {
            send_now(log_.front().value);
            log_.pop_front();
        }
    }

    void render(int32_t* out, size_t frames, uint64_t start) override {
        const uint64_t first = audio_sample_index(start);
        size_t done = 0;
        while (done < frames) {
            // Up to the sample the next byte falls on, then the byte.
            size_t until = frames;
            if (!log_.empty()) {
                const uint64_t n = audio_sample_index(log_.front().at);
                until = n <= first + done ? done : size_t(std::min<uint64_t>(n - first, frames));
            }
            if (until == done && !log_.empty()) {
                send_now(log_.front().value);
                log_.pop_front();
                continue;
            }
            synthesise(out + done, until - done);
            done = until;
        }
    }

private:
    void synthesise(int32_t* out, size_t frames) {
        if (!synth_ || frames == 0) return;
        left_.resize(frames);
        right_.resize(frames);
        fluid_synth_write_float(synth_, int(frames), left_.data(), 0, 1, right_.data(), 0, 1);
        for (size_t i = 0; i < frames; ++i) out[i] += int32_t((left_[i] + right_[i]) / 2 * kLoudness);
    }

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    MidiStream stream_;
    std::deque<Byte> log_;
    std::vector<float> left_, right_;
};

MidiSynth* g_synth = nullptr;
bool g_heard = false;

}  // namespace

void midi_synth_reset() {
    if (g_synth && g_heard) audio_detach(g_synth);
    delete g_synth;
    g_synth = nullptr;
    g_heard = false;
}

void midi_synth_open() {
    if (!g_synth) g_synth = new MidiSynth;
}

void midi_synth_byte(uint8_t b, uint64_t at) {
    midi_synth_open();
    // A note-on status: from here on the module is heard.
    if (!g_heard && (b & 0xF0) == 0x90) {
        g_heard = true;
        audio_attach(g_synth);
    }
    if (g_heard)
        g_synth->send(at, b);
    else
        g_synth->send_now(b);
}

}  // namespace pc
