/*
 * Programs timer channel 0 and records the count and access mode it was given.
 */
#include "sound/timer_rate.h"

#include "pc/pc.h"

constexpr uint16_t PIT_CHANNEL0 = 0x40;
constexpr uint16_t PIT_CONTROL = 0x43;
constexpr uint8_t LOW_BYTE_ONLY = 0x10;  // access bits 4-5: 01 low byte only, 11 low then high

uint16_t channel0_count;
bool channel0_low_byte_only;

void program_channel0(uint8_t control, uint16_t count)
{
    pc::outp(PIT_CONTROL, control);
    pc::outp(PIT_CHANNEL0, (uint8_t)count);
    channel0_low_byte_only = (control & 0x30) == LOW_BYTE_ONLY;
    // With control 16h the high byte is dropped from the record too: 0x1234 is kept as 0x34.
    if (channel0_low_byte_only)
        count = (uint8_t)count;
    else
        pc::outp(PIT_CHANNEL0, (uint8_t)(count >> 8));
    channel0_count = count;
}
