#include "tandy_chip.h"

#include <algorithm>
#include <cmath>

namespace pc {

namespace {
// Attenuation n: 2n dB down from the loudest, 15 silent.
struct VolumeTable {
    int32_t v[16];
    VolumeTable() {
        for (int n = 0; n < 15; ++n) v[n] = int32_t(std::lround(TandyChip::kLoudest * std::pow(10.0, -2.0 * n / 20)));
        v[15] = 0;
    }
};
const VolumeTable kVolume;
}  // namespace

TandyChip::TandyChip() = default;

void TandyChip::write(uint8_t byte) {
    if (byte & 0x80) latched_ = uint8_t((byte >> 4) & 7);
    const int channel = latched_ >> 1;
    if (latched_ & 1) {
        attenuation_[channel] = byte & 0x0F;
        return;
    }
    if (channel == 3) {
        noise_ = byte & 0x07;
        shift_ = 0x4000;  // a write to the noise control restarts the register
        return;
    }
    if (byte & 0x80)
        divisor_[channel] = uint16_t((divisor_[channel] & 0x3F0) | (byte & 0x0F));
    else
        divisor_[channel] = uint16_t((divisor_[channel] & 0x00F) | (byte & 0x3F) << 4);
}

// The generators count down once every 16 clocks and flip their output at
// zero, reloading the divisor: half a period is 16 x divisor clocks. The
// noise generator's own counter reloads 16, 32 or 64, or tone 2's divisor.
uint32_t TandyChip::half_period(int channel) const {
    uint32_t d;
    if (channel < 3)
        d = divisor_[channel];
    else
        d = (noise_ & 3) == 3 ? divisor_[2] : 16u << (noise_ & 3);
    return 16 * (d ? d : 1024);
}

int32_t TandyChip::volume(int channel) const { return kVolume.v[attenuation_[channel]]; }

int64_t TandyChip::run(uint32_t clocks) {
    int64_t sum = 0;
    for (int c = 0; c < kChannels; ++c) {
        Generator& g = gen_[c];
        const int32_t v = volume(c);
        if (v == 0) {
            // Silent: the counter runs on unheard (the noise register rests).
            if (clocks < g.left) {
                g.left -= clocks;
            } else {
                const uint32_t hp = half_period(c), rest = clocks - g.left;
                if ((rest / hp + 1) & 1) g.high = !g.high;
                g.left = hp - rest % hp;
            }
            continue;
        }
        uint32_t t = 0;
        while (t < clocks) {
            const uint32_t step = std::min(g.left, clocks - t);
            // A tone sounds its square wave; the noise sounds the shift
            // register's lowest bit.
            const bool high = c < 3 ? g.high : (shift_ & 1);
            sum += int64_t(high ? v : -v) * step;
            t += step;
            g.left -= step;
            if (g.left == 0) {
                g.left = half_period(c);
                g.high = !g.high;
                // The noise register shifts once a period of its counter,
                // taking in its bit 0 (periodic) or bits 0 XOR 1 (white).
                if (c == 3 && g.high) {
                    const uint16_t in = (noise_ & 4) ? ((shift_ ^ (shift_ >> 1)) & 1) : (shift_ & 1);
                    shift_ = uint16_t((shift_ >> 1) | (in << 14));
                }
            }
        }
    }
    return sum;
}

}  // namespace pc
