// The note tables, for notes 0-119 with f(n) = 440 x 2^((n - 57) / 12) Hz:
// the mixing step at output 0's rate, the speaker's timer divisor and the
// sound chip's two divisor bytes.
#include <cmath>

#include "sound/work.h"

uint16_t mixer_step[NOTES];
uint16_t speaker_divisor[NOTES];
uint16_t tandy_divisor[NOTES];

static double note_hz(int n)
{
    return 440.0 * std::exp2((n - 57) / 12.0);
}

void build_note_tables()
{
    for (int n = 0; n < NOTES; n++) {
        // 256 plays a sample at its recorded pitch: one sample an interrupt at 18,643 a second.
        mixer_step[n] = (uint16_t)std::floor(256.0 * std::exp2((n - 60) / 12.0));
        // Timer channel 2 runs from 1,193,180 Hz; notes 0 and 1 need more than 16 bits.
        const double speaker = std::floor(1193180.0 / note_hz(n));
        speaker_divisor[n] = speaker > 65535.0 ? 65535 : (uint16_t)speaker;
        // The chip divides 3,579,545 Hz by 32 and by a 10-bit divisor, sent
        // as its low 4 bits with the latch byte and the high 6 in a second
        // byte; notes 0-32 need more than 10 bits.
        const uint32_t d = (uint32_t)std::floor(3579545.0 / (32.0 * note_hz(n)));
        const uint8_t second = d > 1023 ? 63 : (uint8_t)(d >> 4);
        tandy_divisor[n] = (uint16_t)((d & 0x0F) | (second << 8));
    }
}
