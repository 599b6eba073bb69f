// The speed measurement: rounds of a fixed busy loop over 16 clock ticks,
// and the table that turns the score into an output and a voice count.
#include "sound/driver.h"
#include "sound/work.h"

const SPEED_ROW speed_table[SPEED_ROWS] = {
    {78, OUTPUT_SPEAKER_HIFI, 4}, {74, OUTPUT_SPEAKER_HIFI, 3}, {70, OUTPUT_SPEAKER_HIFI, 2},
    {34, OUTPUT_SPEAKER_LOFI, 4}, {32, OUTPUT_SPEAKER_LOFI, 3}, {30, OUTPUT_SPEAKER_LOFI, 2},
    {0, OUTPUT_XT_BEEP, 4},
};

constexpr uint16_t BIOS_DATA = 0x40;
constexpr uint16_t TICK_COUNT = 0x6C;
// One round: 512 turns of four register pushes and pops and a LOOP.
constexpr uint32_t ROUND_CYCLES = 512 * (4 * (pc::kCyclesPush + pc::kCyclesPop) + pc::kCyclesLoop);
constexpr uint16_t TICKS_MEASURED = 16;

const SPEED_ROW& speed_row(int16_t score)
{
    for (const SPEED_ROW& row : speed_table)
        if (row.threshold < score)
            return row;
    return speed_table[SPEED_ROWS - 1];
}

static uint16_t ticks()
{
    return pc::peekw(BIOS_DATA, TICK_COUNT);
}

int16_t detect_sound_speed(int16_t* device, int16_t* voices)
{
    // 16 ticks must not wrap the low word; then start on a tick's edge.
    while (ticks() > 65535 - 23)
        ;
    const uint16_t before = ticks();
    while (ticks() == before)
        ;
    // The rounds read the count as the loop does, straight from memory:
    // all the time they take is the loop's own.
    const uint8_t* tick = pc::far_ptr(BIOS_DATA, TICK_COUNT);
    const uint16_t first = (uint16_t)(tick[0] | (tick[1] << 8));
    uint32_t rounds = 0;
    while ((uint16_t)((tick[0] | (tick[1] << 8)) - first) < TICKS_MEASURED) {
        pc::spend_cycles(ROUND_CYCLES);
        rounds++;
    }
    const uint32_t score32 = rounds >> 4;
    const int16_t score = score32 > 32767 ? 32767 : (int16_t)score32;
    const SPEED_ROW& row = speed_row(score);
    *device = row.device;
    *voices = row.voices;
    return score;
}

void measured_output(int16_t* device, int16_t* voices)
{
    SOUND_WORK& w = sound_work;
    if (!w.measured) {
        detect_sound_speed(&w.measured_device, &w.measured_voices);
        w.measured = 1;
    }
    *device = w.measured_device;
    *voices = w.measured_voices;
}
