// The mixer: every attached sound device adds its output into one mono
// 16-bit stream at 44,100 Hz, drained by the back end.
#include "audio.h"

#include "machine.h"

#include <algorithm>
#include <vector>

namespace pc {

namespace {
std::vector<AudioDevice*> g_devices;
uint64_t g_rendered = 0;  // samples rendered since boot
}  // namespace

uint64_t audio_sample_time(uint64_t n) { return n * kPitHz / kAudioRate; }
// The smallest n whose moment is not before t: floor(n * P / R) >= t.
uint64_t audio_sample_index(uint64_t t) { return (t * kAudioRate + kPitHz - 1) / kPitHz; }

void audio_attach(AudioDevice* device) {
    if (device && std::find(g_devices.begin(), g_devices.end(), device) == g_devices.end())
        g_devices.push_back(device);
}

void audio_detach(AudioDevice* device) {
    g_devices.erase(std::remove(g_devices.begin(), g_devices.end(), device), g_devices.end());
}

bool audio_active() { return !g_devices.empty(); }

void audio_skip_until(uint64_t until) {
    const uint64_t due = until * kAudioRate / kPitHz;
    if (due > g_rendered) g_rendered = due;
}

size_t audio_render_until(uint64_t until, int16_t* out, size_t max) {
    // A sample is rendered once its whole period lies before `until`.
    const uint64_t due = until * kAudioRate / kPitHz;
    if (due <= g_rendered || max == 0) return 0;
    const size_t frames = size_t(std::min<uint64_t>(due - g_rendered, max));
    std::vector<int32_t> mix(frames, 0);
    for (AudioDevice* d : g_devices) d->render(mix.data(), frames, audio_sample_time(g_rendered));
    for (size_t i = 0; i < frames; ++i) out[i] = int16_t(std::clamp<int32_t>(mix[i], -32768, 32767));
    g_rendered += frames;
    return frames;
}

}  // namespace pc
