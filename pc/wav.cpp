/*
 * Writes 16-bit mono PCM samples to a WAV file whose length is known only at the end. Opening puts
 * down a header for zero samples, each write appends and counts, and closing goes back to fill in
 * the real sizes. Failed writes are remembered in failed_ and reported by close().
 */
#include "wav.h"

#include "audio.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pc {

namespace {
void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}
// The data size field is 32 bits: a run longer than about 13 hours keeps
// its first 13 hours.
constexpr uint32_t kMaxSamples = (0xFFFFFFFFu - 36) / 2;
}  // namespace

// For 1000 samples the data size is 2000 and the RIFF size 2036, the whole 2044 bytes less the
// first 8. More than kMaxSamples would overflow these fields.
std::array<uint8_t, 44> wav_header(uint32_t samples, uint32_t rate) {
    std::array<uint8_t, 44> h{};
    const uint32_t data = samples * 2;
    std::memcpy(&h[0], "RIFF", 4);
    put32(&h[4], 36 + data);
    std::memcpy(&h[8], "WAVE", 4);
    std::memcpy(&h[12], "fmt ", 4);
    put32(&h[16], 16);        // format chunk size
    put16(&h[20], 1);         // PCM
    put16(&h[22], 1);         // mono
    put32(&h[24], rate);
    put32(&h[28], rate * 2);  // bytes a second
    put16(&h[32], 2);         // bytes a sample frame
    put16(&h[34], 16);        // bits a sample
    std::memcpy(&h[36], "data", 4);
    put32(&h[40], data);
    return h;
}

WavWriter::~WavWriter() { close(); }

bool WavWriter::open(const std::string& path, std::string& error) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = std::strerror(errno);
        return false;
    }
    samples_ = 0;
    failed_ = false;
    const auto h = wav_header(0, kAudioRate);
    failed_ = std::fwrite(h.data(), 1, h.size(), file_) != h.size();
    return true;
}

void WavWriter::write(const int16_t* samples, size_t count) {
    if (!file_ || count == 0) return;
    // samples_ never passes kMaxSamples, so the subtraction cannot wrap; samples beyond the limit
    // are dropped.
    if (count > kMaxSamples - samples_) count = kMaxSamples - samples_;
    uint8_t buf[4096];
    size_t done = 0;
    while (done < count) {
        const size_t n = std::min(count - done, sizeof buf / 2);
        for (size_t i = 0; i < n; ++i) put16(&buf[i * 2], uint16_t(samples[done + i]));
        if (std::fwrite(buf, 2, n, file_) != n) failed_ = true;
        done += n;
    }
    samples_ += uint32_t(count);
}

bool WavWriter::close() {
    // A repeated close, as from the destructor, just gives the earlier result again.
    if (!file_) return !failed_;
    const auto h = wav_header(samples_, kAudioRate);
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), file_) != h.size())
        failed_ = true;
    // Closing flushes buffered bytes, so a full disk may show up only here.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace pc
