// How the special editor shows a line of a special square: each condition
// and action as an English phrase whose $-placeholders stand for the
// line's values and text, composed into one of the four rows IF, THEN,
// ELSE and DO, and asked for one by one when a phrase is chosen.
#pragma once

#include <cstdint>

#include "engine/records.h"

constexpr int16_t CONDITION_COUNT = 17;
constexpr int16_t ACTION_COUNT = 52;
extern const char* const condition_phrases[CONDITION_COUNT];
extern const char* const action_phrases[ACTION_COUNT];

// Row kinds.
constexpr int16_t ROW_IF = 0;
constexpr int16_t ROW_THEN = 1;
constexpr int16_t ROW_ELSE = 2;
constexpr int16_t ROW_DO = 3;
// A row: a head of 5 characters and 26 slots.
constexpr int16_t ROW_LENGTH = 31;
constexpr int ROW_TEXT_SIZE = ROW_LENGTH + 1;
// 31 blanks: the second and third rows of a DO line.
extern const char BLANK_ROW[ROW_TEXT_SIZE];

// Composes the row of `kind` from its phrase and the line's values into
// `output` (ROW_TEXT_SIZE bytes), the composed text placed in the slots
// from character `offset` on; with `ask` set, every placeholder is first
// asked for in the phrase's order and the answer stored in the line.
// A code outside its table shows "<error>" and asks nothing.
char* format_special_clause(int16_t kind, SPECIAL_LINE* line, char* output, int16_t ask, int16_t offset);

// The lists of $C and $R.
int16_t pick_class(int16_t mode);
int16_t pick_race(int16_t mode);
