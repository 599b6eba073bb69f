// The window back end's sound: the machine's samples through the host's
// audio device. The machine (the main thread) puts its samples into a ring
// as machine time makes them; the device's own thread takes them from the
// ring in its callback. Nothing else passes between the two threads but the
// host times of the last put and the last take and the device's counts.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "window.h"

namespace pc {

// The host's monotonic clock in nanoseconds, which machine time follows.
uint64_t host_ns();

class HostAudio {
public:
    HostAudio() = default;
    HostAudio(const HostAudio&) = delete;
    HostAudio& operator=(const HostAudio&) = delete;
    ~HostAudio() { close(); }

    // Opens the host's default output and starts it, the ring primed with
    // silence; false with the reason when there is none.
    bool open(std::string& error);
    void close();
    bool is_open() const { return device_ != 0; }

    // Samples the machine made, in order, at host time `t`. Before them the
    // ring is topped up with silence when its lead would still be short
    // with them, so the device never runs dry while the machine keeps up.
    void play(const int16_t* samples, size_t count, uint64_t t);
    // The same top-up alone.
    void keep_fed(uint64_t t) { play(nullptr, 0, t); }
    // How long from host time `t` the machine may go without feeding the
    // ring and the device still find enough in it, however late on a busy
    // host the machine's thread wakes (0 when it must feed it at once).
    uint64_t may_wait_ns(uint64_t t) const;

    WindowAudioStats stats() const;

private:
    static void callback(void* self, uint8_t* stream, int len);
    void take(int16_t* out, size_t count);
    void put(const int16_t* samples, size_t count, uint64_t t);
    // What the machine's thread sees of the device: when it last took
    // samples (0 before its first request), what waits in the ring, how
    // often it asks, and how many requests that was measured over.
    struct Seen {
        uint64_t taken = 0, queued = 0, period = 0, requests = 0;
    };
    Seen seen() const;
    // The ring's lead at host time `t` (see take).
    int64_t lead_at(const Seen& d, uint64_t t) const;
    // The host time at which the device would find the ring short.
    uint64_t dry_at(const Seen& d, uint64_t t) const;

    static constexpr size_t kRing = 1 << 14;  // 371 ms: room for any lead
    int16_t ring_[kRing] = {};
    std::atomic<uint64_t> written_{0};  // samples put, ever (main thread)
    std::atomic<uint64_t> read_{0};     // samples taken, ever (device thread)
    std::atomic<uint64_t> put_ns_{0};   // host time of the last put (main thread)
    std::atomic<uint64_t> taken_ns_{0};  // host time of the last take, 0 before the first
    std::atomic<uint64_t> first_ns_{0};  // host time of the first take
    uint32_t device_ = 0;
    uint32_t device_samples_ = 0;
    int64_t low_ = 0, lead_ = 0, high_ = 0;  // the lead's marks (see open)
    // The device thread's own.
    bool started_ = false;
    // The main thread's own.
    uint64_t opened_ns_ = 0;
    uint64_t dry_ns_ = 0;  // when the device would find the ring short, as of the last feed
    uint64_t skipped_seen_ = 0;  // what it had dropped by then
    uint64_t padded_ = 0, late_ = 0;
    // Counted by the device thread.
    std::atomic<uint64_t> callbacks_{0}, underruns_{0}, skipped_{0};
    std::atomic<uint64_t> queued_sum_{0}, queued_max_{0};
};

}  // namespace pc
