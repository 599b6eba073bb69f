// The Tandy 1000's sound chip as logic: three square-wave tone generators
// and a noise generator, each with a 4-bit attenuator, programmed by bytes
// written to one port. No ports and no machine time here: the chip runs on
// its own clock, 3,579,545 Hz, three times the timer's (both come from the
// 14.318 MHz crystal), and tandy_sound.cpp feeds it its writes.
#pragma once

#include <cstdint>

namespace pc {

class TandyChip {
public:
    static constexpr uint32_t kClockHz = 3579545;
    static constexpr int kChannels = 4;  // tones 0-2, noise 3

    // Silent, as the BIOS leaves it: every attenuator at 15 (off).
    TandyChip();

    // A byte to the chip. With bit 7 set it is a latch byte: bits 6-5 the
    // channel, bit 4 attenuation (1) or tone/noise (0), bits 3-0 the
    // attenuation, the low 4 bits of a tone's divisor, or the noise control.
    // With bit 7 clear it is a data byte: bits 5-0 are the high 6 bits of
    // the latched tone's 10-bit divisor (for a latched attenuation or noise
    // register, its 4 bits).
    void write(uint8_t byte);

    uint16_t divisor(int tone) const { return divisor_[tone]; }  // 0-1023; 0 counts as 1024
    uint8_t attenuation(int channel) const { return attenuation_[channel]; }  // 2 dB a step, 15 off
    // Noise control: bit 2 white (1) or periodic (0) noise, bits 1-0 the
    // shift rate: clock / 512, / 1024, / 2048, or tone 2's rate.
    uint8_t noise_control() const { return noise_; }

    // Runs the chip for `clocks` of its clock; returns the sum over that
    // time of its output (each channel +volume or -volume, 0 when off, at
    // most kLoudest) times the clocks it lasted.
    int64_t run(uint32_t clocks);

    static constexpr int32_t kLoudest = 4096;  // one channel at attenuation 0

private:
    struct Generator {
        uint32_t left = 16;  // clocks until the output flips
        bool high = true;
    };
    uint32_t half_period(int channel) const;
    int32_t volume(int channel) const;

    uint16_t divisor_[3] = {0, 0, 0};
    uint8_t attenuation_[kChannels] = {15, 15, 15, 15};
    uint8_t noise_ = 0;
    uint8_t latched_ = 0;  // channel x 2 + attenuation bit
    Generator gen_[kChannels];
    uint16_t shift_ = 0x4000;  // the noise generator's 15-bit shift register
};

}  // namespace pc
