#include "window_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "audio.h"

namespace pc {

namespace {
// The device asks for this many samples at a time: 2.9 ms.
constexpr int kDeviceSamples = 128;
// What the ring holds ahead of the device: 24 ms, topped up with silence
// when it falls below 12 ms, so that the machine may be held up for that
// long without the device running dry. Above 36 ms the device has fallen
// behind the machine and the oldest samples go: a sample waits at most that
// long in the ring, under 40 ms with the device's own buffer.
constexpr uint64_t kLead = kAudioRate * 24 / 1000;
constexpr uint64_t kLow = kAudioRate * 12 / 1000;
constexpr uint64_t kHigh = kAudioRate * 36 / 1000;
}  // namespace

bool HostAudio::open(std::string& error) {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, got{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kDeviceSamples;
    want.callback = callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (!device_) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_samples_ = got.samples;
    keep_fed();
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void HostAudio::close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

void HostAudio::put(const int16_t* samples, size_t count) {
    uint64_t w = written_.load(std::memory_order_relaxed);
    const uint64_t room = kRing - (w - read_.load(std::memory_order_acquire));
    count = std::min<uint64_t>(count, room);  // the device has stopped taking: the newest go
    for (size_t i = 0; i < count; ++i, ++w) ring_[w % kRing] = samples ? samples[i] : 0;
    written_.store(w, std::memory_order_release);
}

void HostAudio::keep_fed() {
    const uint64_t queued = written_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire);
    if (queued < kLow) put(nullptr, kLead - queued);
}

void HostAudio::play(const int16_t* samples, size_t count) {
    keep_fed();
    put(samples, count);
}

void HostAudio::take(int16_t* out, size_t count) {
    uint64_t r = read_.load(std::memory_order_relaxed);
    uint64_t queued = written_.load(std::memory_order_acquire) - r;
    // The device's first request, however long it took to start, finds the
    // lead: what piled up meanwhile, silence first, goes uncounted.
    if (queued > (started_ ? kHigh : kLead)) {
        const uint64_t drop = queued - kLead;
        r += drop;
        queued -= drop;
        if (started_) skipped_.fetch_add(drop, std::memory_order_relaxed);
    }
    started_ = true;
    callbacks_.fetch_add(1, std::memory_order_relaxed);
    queued_sum_.fetch_add(queued, std::memory_order_relaxed);
    if (queued > queued_max_.load(std::memory_order_relaxed)) queued_max_.store(queued, std::memory_order_relaxed);
    const size_t n = size_t(std::min<uint64_t>(queued, count));
    for (size_t i = 0; i < n; ++i, ++r) out[i] = ring_[r % kRing];
    if (n < count) {
        std::memset(out + n, 0, (count - n) * sizeof *out);
        underruns_.fetch_add(1, std::memory_order_relaxed);
    }
    read_.store(r, std::memory_order_release);
}

void HostAudio::callback(void* self, uint8_t* stream, int len) {
    static_cast<HostAudio*>(self)->take(reinterpret_cast<int16_t*>(stream), size_t(len) / sizeof(int16_t));
}

WindowAudioStats HostAudio::stats() const {
    WindowAudioStats s;
    s.callbacks = callbacks_.load();
    s.underruns = underruns_.load();
    s.skipped = skipped_.load();
    s.queued_mean = s.callbacks ? double(queued_sum_.load()) / double(s.callbacks) : 0;
    s.queued_max = queued_max_.load();
    s.device_samples = device_samples_;
    return s;
}

}  // namespace pc
