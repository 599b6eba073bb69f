// Special programs made in a test line by line: DO lines, IF lines with
// their THEN and ELSE parts, and a program of 20 lines from a few.
#pragma once

#include <initializer_list>

#include "engine/records.h"
#include "engine/specials.h"

namespace special_test {

// A DO line.
inline SPECIAL_LINE do_line(int16_t action, const char* text = "", int16_t p1 = 0, int16_t p2 = 0, int16_t p3 = 0) {
    SPECIAL_LINE l{};
    l.condition = CONDITION_DO;
    l.then_action = action;
    set_text_field(l.then_text, sizeof l.then_text, text);
    l.then_values[0] = p1;
    l.then_values[1] = p2;
    l.then_values[2] = p3;
    return l;
}

// An IF line whose THEN and ELSE parts are those of two DO lines.
inline SPECIAL_LINE if_line(int16_t condition, const char* text, int16_t value, const SPECIAL_LINE& then_part,
                            const SPECIAL_LINE& else_part) {
    SPECIAL_LINE l = then_part;
    l.condition = condition;
    set_text_field(l.condition_text, sizeof l.condition_text, text);
    l.condition_value = value;
    l.else_action = else_part.then_action;
    set_text_field(l.else_text, sizeof l.else_text, else_part.then_text);
    for (int i = 0; i < 3; i++) l.else_values[i] = else_part.then_values[i];
    return l;
}

// A program of these lines, the rest empty DO lines.
inline SPECIAL program(std::initializer_list<SPECIAL_LINE> lines) {
    SPECIAL s{};
    set_text_field(s.name, sizeof s.name, "test");
    for (SPECIAL_LINE& l : s.lines) l = do_line(ACT_NOTHING);
    int i = 0;
    for (const SPECIAL_LINE& l : lines) s.lines[i++] = l;
    return s;
}

}  // namespace special_test
