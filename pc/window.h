// The window back end's own switches, for the benchmarks that measure it.
// The programs never touch these.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// The idle wait (on by default): a program that finds the keyboard empty
// sleeps until the next host event, frame or timer interrupt (a couple of
// milliseconds at most while the screen moves; while sound plays, as long
// as the host's audio buffer holds out).
void window_set_idle_wait(bool on);
// Converts the screen and presents it now, whether or not a frame is due.
// False when no window is open.
bool window_present_frame();
// Only the first half of that: the screen into the window's texture.
bool window_convert_frame();
// The name of the host renderer the window draws with ("" before it opens).
std::string window_renderer_name();

// The window's sound output since it opened: how often the host's audio
// device asked for samples, how often the machine had not made enough
// (underruns: the device played silence in their place), samples thrown
// away because the device played slower than the host's clock, samples of
// silence put in because it played faster (or the machine was held up),
// how often the machine came back to feed the ring later than the device
// could have run dry (the host held its thread up: only then can there be
// an underrun), and how many samples waited in the ring at each request
// (the latency from the machine making a sample to the device taking it)
// on average and at most. The device's own buffer (device_samples) adds to
// that. All 0 before a sound device has made the window open its output.
struct WindowAudioStats {
    uint64_t callbacks = 0, underruns = 0, skipped = 0, padded = 0, late = 0;
    double queued_mean = 0;
    uint64_t queued_max = 0;
    uint32_t device_samples = 0;
};
WindowAudioStats window_audio_stats();

}  // namespace pc
