#include "window_audio.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstring>

#include "audio.h"

namespace pc {

namespace {
constexpr uint64_t kNsPerSec = 1'000'000'000;
// The device asks for this many samples at a time: 5.8 ms. Each request
// wakes the device's thread, so it is not smaller.
constexpr int kDeviceSamples = 256;
// How late the machine's thread may wake on a busy host (and its wait
// rounded up to a whole millisecond), and the device still find enough in
// the ring: 13 ms.
constexpr uint64_t kLateWakeNs = 13'000'000;
// The ring's lead: how far the machine's newest sample is ahead of what the
// device plays. It is kept at 29 ms. The device's thread is woken late by a
// few milliseconds at times: up to 34 ms nothing is done; above, the device
// has fallen behind the machine and the oldest samples go. A sample waits
// at most that long in the ring, under 40 ms with the device's own buffer.
// Below 27 ms (the device plays faster than the host's clock, or the
// machine was held up) silence tops the lead up again. (The machine's own
// lateness leaves the lead as it is: the device finds less in the ring, but
// the machine has made more meanwhile.)
constexpr int64_t kLead = kAudioRate * 29 / 1000;
constexpr int64_t kLow = kAudioRate * 27 / 1000;
constexpr int64_t kHigh = kAudioRate * 34 / 1000;

// The device's first requests come as it starts, its pace not yet known;
// until then the machine feeds it every 2 ms.
constexpr uint64_t kPaceRequests = 8;
constexpr uint64_t kStartWaitNs = 2'000'000;

int64_t samples_in(uint64_t ns) { return int64_t(ns * kAudioRate / kNsPerSec); }
}  // namespace

uint64_t host_ns() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * kNsPerSec + uint64_t(ts.tv_nsec);
}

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
    // A device with a larger buffer than asked for needs a longer lead, so
    // that the machine may still wait a little between feeds.
    const int64_t floor = int64_t(device_samples_) + samples_in(kLateWakeNs) + samples_in(2'000'000);
    low_ = std::max(kLow, floor);
    lead_ = low_ + (kLead - kLow);
    high_ = lead_ + (kHigh - kLead);
    started_ = false;
    taken_ns_.store(0);
    dry_ns_ = 0;
    opened_ns_ = host_ns();
    put(nullptr, size_t(lead_), opened_ns_);  // the lead, in silence
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void HostAudio::close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

void HostAudio::put(const int16_t* samples, size_t count, uint64_t t) {
    uint64_t w = written_.load(std::memory_order_relaxed);
    const uint64_t room = kRing - (w - read_.load(std::memory_order_acquire));
    count = std::min<uint64_t>(count, room);  // the device has stopped taking: the newest go
    for (size_t i = 0; i < count; ++i, ++w) ring_[w % kRing] = samples ? samples[i] : 0;
    // The time first: a take that finds these samples finds their time.
    put_ns_.store(t, std::memory_order_relaxed);
    written_.store(w, std::memory_order_release);
}

HostAudio::Seen HostAudio::seen() const {
    Seen d;
    // The time first: with a later time comes its take (and a count of
    // requests as large at least), so what the ring holds is never
    // overstated.
    d.taken = taken_ns_.load(std::memory_order_acquire);
    const uint64_t first = first_ns_.load(std::memory_order_relaxed);
    d.requests = callbacks_.load();
    d.queued = written_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire);
    // The device's requests come this often on the average since its first
    // (a device faster than its rate, as a file writer on the host's sleeps
    // can be, drains the ring sooner).
    d.period = uint64_t(device_samples_) * kNsPerSec / kAudioRate;
    if (d.requests > 1 && d.taken > first) d.period = std::min(d.period, (d.taken - first) / (d.requests - 1));
    return d;
}

// The device's last request took its whole buffer; by `t` it has played
// part of that (all of it at most, however late its next request), and the
// ring's samples follow.
int64_t HostAudio::lead_at(const Seen& d, uint64_t t) const {
    if (d.taken == 0) return int64_t(d.queued);  // the first request finds the lead (see take)
    const int64_t played = std::min<int64_t>(device_samples_, samples_in(t - std::min(t, d.taken)));
    return int64_t(d.queued) + int64_t(device_samples_) - played;
}

// The device takes a whole buffer at each request: the first one the ring
// cannot fill. A device that is late asks at once at the soonest; one that
// has not started takes nothing meanwhile.
uint64_t HostAudio::dry_at(const Seen& d, uint64_t t) const {
    if (d.taken == 0) return t + d.queued * kNsPerSec / kAudioRate;
    const uint64_t last = std::max(d.taken, t - std::min(t, d.period));
    return last + (d.queued / std::max<uint32_t>(device_samples_, 1) + 1) * d.period;
}

void HostAudio::play(const int16_t* samples, size_t count, uint64_t t) {
    const Seen before = seen();
    // Back later than the device could have run dry (sooner by what it
    // dropped meanwhile): the host held the machine's thread up (within a
    // millisecond of it counts).
    if (dry_ns_) {
        const uint64_t dropped = skipped_.load(std::memory_order_relaxed) - skipped_seen_;
        const uint64_t sooner = dropped ? (dropped / std::max<uint32_t>(device_samples_, 1) + 1) * before.period : 0;
        if (t + 1'000'000 + sooner > dry_ns_) ++late_;
    }
    const int64_t lead = lead_at(before, t) + int64_t(count);
    if (lead < low_) {
        put(nullptr, size_t(lead_ - lead), t);
        padded_ += uint64_t(lead_ - lead);
    }
    if (count) put(samples, count, t);
    const Seen d = seen();
    dry_ns_ = d.taken ? dry_at(d, t) : 0;  // none until the device has started
    skipped_seen_ = skipped_.load(std::memory_order_relaxed);
}

uint64_t HostAudio::may_wait_ns(uint64_t t) const {
    const Seen d = seen();
    const uint64_t dry = dry_at(d, t);
    uint64_t wait = dry > t + kLateWakeNs ? dry - t - kLateWakeNs : 0;
    // While the device starts its pace is not known: the machine comes back
    // soon (a device that does not start in a second takes nothing).
    if (d.requests < kPaceRequests && t < opened_ns_ + kNsPerSec) wait = std::min(wait, kStartWaitNs);
    return wait;
}

void HostAudio::take(int16_t* out, size_t count) {
    const uint64_t t = host_ns();
    uint64_t r = read_.load(std::memory_order_relaxed);
    const uint64_t w = written_.load(std::memory_order_acquire);
    const uint64_t put = put_ns_.load(std::memory_order_relaxed);
    uint64_t queued = w - r;
    // The lead: what the ring holds, and what the machine has made since
    // it last put samples there, which it puts there next.
    const int64_t lead = int64_t(queued) + samples_in(t - std::min(t, put));
    // The device's first request, however long it took to start, finds the
    // lead: what piled up meanwhile, silence first, goes uncounted.
    if (lead > (started_ ? high_ : lead_)) {
        const uint64_t drop = std::min<uint64_t>(queued, uint64_t(lead - lead_));
        r += drop;
        queued -= drop;
        if (started_) skipped_.fetch_add(drop, std::memory_order_relaxed);
    }
    if (!started_) first_ns_.store(t, std::memory_order_relaxed);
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
    // The take first: with the time comes its take.
    read_.store(r, std::memory_order_release);
    taken_ns_.store(t, std::memory_order_release);
}

void HostAudio::callback(void* self, uint8_t* stream, int len) {
    static_cast<HostAudio*>(self)->take(reinterpret_cast<int16_t*>(stream), size_t(len) / sizeof(int16_t));
}

WindowAudioStats HostAudio::stats() const {
    WindowAudioStats s;
    s.callbacks = callbacks_.load();
    s.underruns = underruns_.load();
    s.skipped = skipped_.load();
    s.padded = padded_;
    s.late = late_;
    s.queued_mean = s.callbacks ? double(queued_sum_.load()) / double(s.callbacks) : 0;
    s.queued_max = queued_max_.load();
    s.device_samples = device_samples_;
    return s;
}

}  // namespace pc
