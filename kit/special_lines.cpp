/*
 * Builds the fixed-size records of a special square's program from values that are easy to write
 * by hand. Small functions return a condition or an action as a plain value; then and when copy
 * these into a zeroed line and append it, and say and say_when go through them once for each row
 * of prose. Nothing reaches the final record until build, which checks the line count, copies the
 * lines and pads the rest. A text too long for its field throws instead of being cut.
 */
#include "kit/special_lines.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

namespace kit {

namespace {

// The comparison is >= because the field also holds the closing zero: a field of 25 bytes takes 24
// characters at most.
void set_text(char* field, size_t size, const std::string& text) {
    if (text.size() >= size) throw std::logic_error("text too long for its field: " + text);
    set_text_field(field, int(size), text.c_str());
}

// Shared by both halves of a line. The text size is passed because an array handed over as a
// pointer loses its length, and values must have room for three numbers.
void put_action(const Action& a, int16_t& code, char* text, size_t text_size, int16_t* values) {
    code = a.code;
    set_text(text, text_size, a.text);
    values[0] = a.p1;
    values[1] = a.p2;
    values[2] = a.p3;
}

}  // namespace

Action nothing() { return {}; }
Action stop() { return action(ACT_STOP); }
Action print(const std::string& text) { return action(ACT_PRINT, text); }
Action action(int16_t code, int16_t p1, int16_t p2, int16_t p3) { return {code, "", p1, p2, p3}; }
Action action(int16_t code, const std::string& text, int16_t p1, int16_t p2, int16_t p3) {
    return {code, text, p1, p2, p3};
}
// The map's name travels as the action's text, and x, y and facing take the three number slots in
// that order.
Action teleport(const std::string& map, Place to) { return {ACT_TELEPORT, map, to.x, to.y, to.facing}; }

Condition carries(int16_t item) { return {CONDITION_ANYONE_CARRIES, "", item}; }
Condition everyone_carries(int16_t item) { return {CONDITION_EVERYONE_CARRIES, "", item}; }
Condition input_is(const std::string& answer) { return {CONDITION_LAST_INPUT, answer}; }
Condition says_yes(const std::string& question) { return {CONDITION_SAYS_YES, question}; }
Condition local_set(int16_t flag) { return {CONDITION_LOCAL_SET, "", flag}; }
Condition local_clear(int16_t flag) { return {CONDITION_LOCAL_CLEAR, "", flag}; }
Condition facing(int16_t direction) { return {CONDITION_FACING, "", direction}; }
Condition monster_in_party(const std::string& name) { return {CONDITION_MONSTER_IN_PARTY, name}; }
Condition class_in_party(int16_t member_class) { return {CONDITION_CLASS_IN_PARTY, "", member_class}; }
Condition daytime() { return {CONDITION_DAYTIME, ""}; }
Condition counter_above(int16_t value) { return {CONDITION_COUNTER_ABOVE, "", value}; }
Condition counter_is(int16_t value) { return {CONDITION_COUNTER_EQUALS, "", value}; }
Condition won_last_fight() { return {CONDITION_WON_LAST_COMBAT, ""}; }
Condition global_set(int16_t flag) { return {CONDITION_GLOBAL_SET, "", flag}; }
Condition global_clear(int16_t flag) { return {CONDITION_GLOBAL_CLEAR, "", flag}; }
Condition chance(int16_t percent) { return {CONDITION_RANDOM_PERCENT, "", percent}; }
Condition race_in_party(int16_t race) { return {CONDITION_RACE_IN_PARTY, "", race}; }

// Splits at any white space, so line breaks and double blanks in the prose count as one gap, and
// empty prose gives no rows.
std::vector<std::string> rows_of(const std::string& prose) {
    std::vector<std::string> rows;
    std::istringstream words(prose);
    std::string row;
    for (std::string word; words >> word;) {
        if (word.size() > size_t(kTextColumns)) throw std::logic_error("word wider than the window: " + word);
        // The 1 is the joining blank. After "The door is" (11 characters) a word of 5 makes 17 and
        // fits; "locked" makes 18 and starts a new row.
        if (!row.empty() && row.size() + 1 + word.size() > size_t(kTextColumns)) {
            rows.push_back(row);
            row.clear();
        }
        row += (row.empty() ? "" : " ") + word;
    }
    // The loop stores a row when the next word overflows it, so the last one has to be stored
    // here.
    if (!row.empty()) rows.push_back(row);
    return rows;
}

Program::Program(std::string name, std::string note) : name_(std::move(name)), note_(std::move(note)) {}

Program& Program::then(const Action& a) {
    SPECIAL_LINE line{};
    line.condition = CONDITION_DO;
    put_action(a, line.then_action, line.then_text, sizeof line.then_text, line.then_values);
    line.else_action = ACT_NOTHING;
    lines_.push_back(line);
    return *this;
}

// The line is complete before it is appended, so a text that throws leaves the program as it was.
Program& Program::when(const Condition& c, const Action& yes, const Action& no) {
    SPECIAL_LINE line{};
    line.condition = c.code;
    set_text(line.condition_text, sizeof line.condition_text, c.text);
    line.condition_value = c.value;
    put_action(yes, line.then_action, line.then_text, sizeof line.then_text, line.then_values);
    put_action(no, line.else_action, line.else_text, sizeof line.else_text, line.else_values);
    lines_.push_back(line);
    return *this;
}

// Each row spends one of the program's lines: 40 characters of prose need at least three, as two
// rows hold 35 with the blank between them.
Program& Program::say(const std::string& prose) {
    for (const std::string& row : rows_of(prose)) then(print(row));
    return *this;
}

Program& Program::say_when(const Condition& c, const std::string& prose) {
    for (const std::string& row : rows_of(prose)) when(c, print(row));
    return *this;
}

// The count is checked before copying because the record's array is fixed. The program itself is
// unchanged, so build can be called again. The note stays out of the record.
SPECIAL Program::build() const {
    if (lines_.size() > size_t(SPECIAL_LINES)) throw std::logic_error("more than 20 lines in " + name_);
    SPECIAL s{};
    set_text(s.name, sizeof s.name, name_);
    size_t i = 0;
    for (; i < lines_.size(); ++i) s.lines[i] = lines_[i];
    // An empty line is a DO line of action 0.
    for (; i < size_t(SPECIAL_LINES); ++i) s.lines[i].condition = CONDITION_DO;
    return s;
}

}  // namespace kit
