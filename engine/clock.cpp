#include "engine/clock.h"

#include "pc/pc.h"

uint16_t time_of_day;
uint16_t game_clock_mark;

void set_time_of_day(uint16_t value)
{
    time_of_day = value;
}

static uint16_t seconds_now()
{
    return (uint16_t)pc::time_seconds();
}

void mark_clock()
{
    game_clock_mark = seconds_now();
}

// Poison, running spells, the playing song, tidying the party, spell points
// every 50 steps, the party lines and the random-encounter roll join the step
// as the members, spells, songs and encounters arrive.
void advance_game_time()
{
    time_of_day = (uint16_t)((time_of_day + 1) % STEPS_PER_DAY);
    mark_clock();
}

void tick_game_clock()
{
    // The seconds since the mark, modulo 2^16: right across the wrap of the
    // 16-bit seconds as well.
    const uint16_t elapsed = (uint16_t)(seconds_now() - game_clock_mark);
    if (elapsed > IDLE_STEP_SECONDS)
        advance_game_time();
}

bool is_daytime()
{
    return time_of_day < NIGHT_STARTS;
}
