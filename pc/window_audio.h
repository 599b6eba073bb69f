// The window back end's sound: the machine's samples through the host's
// audio device. The machine (the main thread) puts its samples into a ring
// as machine time makes them; the device's own thread takes them from the
// ring in its callback. Nothing else passes between the two threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "window.h"

namespace pc {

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

    // Samples the machine made, in order. Before them the ring is topped up
    // with silence when it has run low, so the device never runs dry while
    // the machine keeps up.
    void play(const int16_t* samples, size_t count);
    void keep_fed();

    WindowAudioStats stats() const;

private:
    static void callback(void* self, uint8_t* stream, int len);
    void take(int16_t* out, size_t count);
    void put(const int16_t* samples, size_t count);

    static constexpr size_t kRing = 1 << 14;  // 371 ms: room for any lead
    int16_t ring_[kRing] = {};
    std::atomic<uint64_t> written_{0};  // samples put, ever (main thread)
    std::atomic<uint64_t> read_{0};     // samples taken, ever (device thread)
    uint32_t device_ = 0;
    uint32_t device_samples_ = 0;
    // The device thread's own.
    bool started_ = false;
    // Counted by the device thread.
    std::atomic<uint64_t> callbacks_{0}, underruns_{0}, skipped_{0};
    std::atomic<uint64_t> queued_sum_{0}, queued_max_{0};
};

}  // namespace pc
