// Building special-square programs: conditions and actions by name (the
// engine's codes), lines made of them, and prose broken into rows of the
// message window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/records.h"
#include "engine/specials.h"

namespace kit {

// The width of the message window: prose is broken into rows of this many
// characters, each printed by a line of its own.
constexpr int kTextColumns = 17;
// The longest text a line holds.
constexpr int kLineText = 24;

// A square of a map, as the specials name it: the column, y counted from
// the south edge, and a facing.
struct Place {
    int16_t x, y, facing;
};

struct Action {
    int16_t code = ACT_NOTHING;
    std::string text;
    int16_t p1 = 0, p2 = 0, p3 = 0;
};

struct Condition {
    int16_t code;
    std::string text;
    int16_t value = 0;
};

// Actions by name.
Action nothing();
Action stop();
Action print(const std::string& text);
Action action(int16_t code, int16_t p1 = 0, int16_t p2 = 0, int16_t p3 = 0);
Action action(int16_t code, const std::string& text, int16_t p1 = 0, int16_t p2 = 0, int16_t p3 = 0);
Action teleport(const std::string& map, Place to);

// Conditions by name.
Condition carries(int16_t item);
Condition everyone_carries(int16_t item);
Condition input_is(const std::string& answer);
Condition says_yes(const std::string& question);
Condition local_set(int16_t flag);
Condition local_clear(int16_t flag);
Condition facing(int16_t direction);
Condition monster_in_party(const std::string& name);
Condition class_in_party(int16_t member_class);
Condition daytime();
Condition counter_above(int16_t value);
Condition counter_is(int16_t value);
Condition won_last_fight();
Condition global_set(int16_t flag);
Condition global_clear(int16_t flag);
Condition chance(int16_t percent);
Condition race_in_party(int16_t race);

// Prose broken as the message window breaks it: words to rows of at most
// 17 characters. A word longer than a row is a mistake in the adventure.
std::vector<std::string> rows_of(const std::string& prose);

// A special square's program, line by line, with a note for the authors'
// guide on what it shows. Every text is checked against its field; more
// than 20 lines is a mistake in the adventure.
class Program {
public:
    Program(std::string name, std::string note);

    Program& then(const Action& a);
    Program& when(const Condition& c, const Action& yes, const Action& no = nothing());
    // Each row of the prose printed by a DO line; with a condition, by IF
    // lines that print only when it holds.
    Program& say(const std::string& prose);
    Program& say_when(const Condition& c, const std::string& prose);

    const std::string& name() const { return name_; }
    const std::string& note() const { return note_; }
    size_t size() const { return lines_.size(); }
    SPECIAL build() const;

private:
    std::string name_, note_;
    std::vector<SPECIAL_LINE> lines_;
};

}  // namespace kit
