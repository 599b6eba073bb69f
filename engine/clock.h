// The game clock: steps of game time, 600 an hour, 14400 a day, step 0 at
// 6 a.m. Every exploration command and every combat round is one step; with
// no command a step passes whenever more than 6 seconds have gone by.
#pragma once

#include <cstdint>

constexpr uint16_t STEPS_PER_DAY = 14400;
constexpr uint16_t STEPS_PER_HOUR = 600;
constexpr uint16_t NIGHT_STARTS = 7200;  // 6 p.m.
// An idle step falls due once more than this many seconds have passed.
constexpr uint16_t IDLE_STEP_SECONDS = 6;

extern uint16_t time_of_day;
// The low 16 bits of the time in seconds at the last step or refresh.
extern uint16_t game_clock_mark;

void set_time_of_day(uint16_t value);
void mark_clock();
// One step of game time.
void advance_game_time();
// The idle step: one step when more than 6 seconds passed since the mark.
void tick_game_clock();
bool is_daytime();
// Prints the time of day, rounded to the quarter hour.
void tell_time();
// Waits for Home; no idle step falls due meanwhile.
void pause_game();
