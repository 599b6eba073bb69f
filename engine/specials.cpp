// Stand-in until the interpreter is built: only the program lines that move
// the party, stop it or show a picture. A DO line with action 1 stops (-1),
// 20 steps back (-3), 21 steps forward (-2), 27 shows the picture of its
// first value.
#include "engine/specials.h"

#include "engine/tables.h"
#include "screen/boxes.h"
#include "screen/view.h"

uint16_t global_flags;
uint16_t local_flags;
uint16_t special_counter;
char last_input[14];
int16_t trap_guard;
uint8_t darkness_zone;
uint8_t silence_zone;
uint8_t antimagic_zone;
uint8_t won_last_combat;

int16_t run_special(int16_t special) {
    if (special < 0) return 0;
    if (special >= special_count) {
        message_box("Attempt to access non-existant special!");
        return 0;
    }
    int16_t code = 0;
    for (const SPECIAL_LINE& line : special_table[special].lines) {
        if (line.condition != -1) continue;
        code = do_special_action(line.then_action, line.then_text, line.then_values[0], line.then_values[1],
                                 line.then_values[2]);
        if (code < 0) break;
    }
    return code;
}

int16_t do_special_line(const SPECIAL_LINE*) { return 0; }
bool test_special_condition(int16_t, const char*, int16_t) { return false; }

int16_t do_special_action(int16_t action, const char*, int16_t p1, int16_t, int16_t) {
    switch (action) {
    case 1: return FLOW_STOP;
    case 20: return FLOW_STEP_BACK;
    case 21: return FLOW_STEP_FORWARD;
    case 27: show_picture(p1); return FLOW_GO_ON;
    default: return FLOW_GO_ON;
    }
}

void clear_special_state() {}
void clear_zone_flags() {}
bool in_darkness_zone() { return false; }
bool in_silence_zone() { return false; }
bool in_antimagic_zone() { return false; }
void adjust_trap_guard(int16_t) {}
