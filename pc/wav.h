// WAV files of the machine's sound output: mono, signed 16-bit, 44,100 Hz.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace pc {

// The 44-byte header of a PCM WAV file holding `samples` mono 16-bit samples.
std::array<uint8_t, 44> wav_header(uint32_t samples, uint32_t rate);

// Streams samples to a file; close() writes the header with the final size.
class WavWriter {
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();

    bool open(const std::string& path, std::string& error);
    bool is_open() const { return file_ != nullptr; }
    void write(const int16_t* samples, size_t count);
    // False when anything could not be written.
    bool close();

private:
    std::FILE* file_ = nullptr;
    uint32_t samples_ = 0;
    bool failed_ = false;
};

}  // namespace pc
