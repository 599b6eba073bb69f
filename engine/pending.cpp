// Stand-ins for the modules still to come (see pending.h). They do only what
// the start-up and the explore loop need to run their course; the real ones
// replace them one by one, and this file goes with the last.
#include "engine/pending.h"

#include <cstring>

#include "engine/members.h"
#include "engine/rolls.h"
#include "engine/tables.h"
#include "screen/boxes.h"
#include "screen/view.h"

uint16_t global_flags;
uint8_t in_combat;
int16_t song_type = -1;

// Only the program lines that move the party, stop it or show a picture: a
// DO line with action 1 stops (-1), 20 steps back (-3), 21 steps forward
// (-2), 27 shows the picture of its first value; the rest of the
// vocabulary comes with the interpreter.
int16_t run_special(int16_t special) {
    if (special < 0) return 0;
    if (special >= special_count) {
        message_box("Attempt to access non-existant special!");
        return 0;
    }
    int16_t code = 0;
    for (const SPECIAL_LINE& line : special_table[special].lines) {
        if (line.condition != -1) continue;
        switch (line.then_action) {
        case 1: code = -1; break;
        case 20: code = -3; break;
        case 21: code = -2; break;
        case 27:
            show_picture(line.then_values[0]);
            code = 0;
            break;
        default: code = 0; break;
        }
        if (code < 0) break;
    }
    return code;
}

void clear_special_state() {}
void clear_zone_flags() {}
bool in_darkness_zone() { return false; }

int16_t pick_carried_item(int16_t) { return -1; }
void drop_item(int16_t, int16_t) {}
void toggle_equip(int16_t, int16_t) {}
void trade_item(int16_t, int16_t, int16_t) {}
void use_command() {}

void end_phase_doors() {}
void cast_command() {}
void song_command() {}
int16_t fight_combat() { return 2; }

