// The machine's one sound output: every sound device renders into it, the
// window back end plays it, the headless back end writes it to PC_AUDIO_OUT.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

constexpr int kAudioRate = 44100;  // mono, signed 16-bit

// Sample n of the output begins at this machine time (PIT clocks, rounded
// down), and the sample that begins at machine time t is sample n.
uint64_t audio_sample_time(uint64_t n);
uint64_t audio_sample_index(uint64_t t);

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Adds (mixes) this device's output for `frames` samples starting at
    // machine time `start` (PIT clocks) into `out`.
    virtual void render(int32_t* out, size_t frames, uint64_t start) = 0;
};

// A device joins the output; the first one opens the host's audio device.
void audio_attach(AudioDevice* device);
// A device that goes away leaves the output.
void audio_detach(AudioDevice* device);
bool audio_active();
// Renders everything up to machine time `until` that was not rendered yet
// into `out` (at most `max` samples); returns the count. A sample is due
// once its whole period lies before `until`; the devices' sum is clipped to
// 16 bits. Back ends only.
size_t audio_render_until(uint64_t until, int16_t* out, size_t max);
// Nothing is heard before `until` (no device is attached, no file is
// written): the output moves on without rendering it.
void audio_skip_until(uint64_t until);

}  // namespace pc
