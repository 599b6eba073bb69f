/*
 * Keeps game time as a count of steps and turns idle seconds into steps. advance_game_time is the
 * one place where a step happens; it renews the mark through mark_clock, so the idle wait starts
 * over after each step. tick_game_clock compares the mark with the present time and takes a step
 * when it is too old.
 */
#include "engine/clock.h"

#include <cstdio>

#include "engine/combat.h"
#include "engine/damage.h"
#include "engine/encounters.h"
#include "engine/members.h"
#include "engine/rolls.h"
#include "engine/running_spells.h"
#include "engine/songs.h"
#include "pc/pc.h"
#include "screen/events.h"
#include "screen/text.h"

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

// The running spells and the playing song join the step as the spells and
// songs arrive.
void advance_game_time()
{
    time_of_day = (uint16_t)((time_of_day + 1) % STEPS_PER_DAY);
    poison_party();
    run_spells();
    tick_song();
    tidy_party();
    // Casters regain a spell point every 50 steps outdoors by day.
    if (time_of_day % 50 == 0)
        regenerate_spell_points(1, true);
    draw_party();
    mark_clock();
    if (!in_combat)
        check_random_encounter();
}

void tick_game_clock()
{
    // The seconds since the mark, modulo 2^16: right across the wrap of the
    // 16-bit seconds as well.
    const uint16_t elapsed = (uint16_t)(seconds_now() - game_clock_mark);
    // With a mark of 65530 and a present value of 4, the elapsed time is 10, so a step falls due.
    // Exactly 6 is not enough.
    if (elapsed > IDLE_STEP_SECONDS)
        advance_game_time();
}

bool is_daytime()
{
    return time_of_day < NIGHT_STARTS;
}

void tell_time()
{
    const uint16_t t = time_of_day;
    // The 75 steps round to the nearest quarter, and 3825 is six hours plus 225 steps, so the hour
    // changes just when \"quarter til\" begins. Step 100 gives quarter 1 and hour 6, \"quarter
    // after 6 a.m.\"; step 400 gives quarter 3 and hour 7.
    const uint16_t quarter = (uint16_t)(((t + 75u) % STEPS_PER_HOUR) / 150u);
    const uint16_t hour = (uint16_t)((t + 3825u) / STEPS_PER_HOUR);
    print_text("The time is ");
    switch (quarter) {
    case 1:
        print_text("quarter after");
        break;
    case 2:
        print_text("half past");
        break;
    case 3:
        print_text("quarter til");
        break;
    }
    char text[24];
    if (hour <= 11)
        std::snprintf(text, sizeof text, " %d a.m.\n", hour);
    else if (hour == 12)
        std::snprintf(text, sizeof text, " noon.\n");
    else if (hour <= 23)
        std::snprintf(text, sizeof text, " %d p.m.\n", hour - 12);
    else if (hour == 24)
        std::snprintf(text, sizeof text, " midnight.\n");
    else
        std::snprintf(text, sizeof text, " %d a.m\n", hour - 24);
    print_text(text);
}

void pause_game()
{
    print_text("\n[paused]\n");
    while (get_event() != EVENT_HOME)
        mark_clock();
}
