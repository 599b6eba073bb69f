/*
 * Runs the exploring part of the game, from the guild menu until the player quits or the party is
 * dead. explore reads one event at a time and passes it by pointer to explore_command, which hands
 * what it does not know to do_common_command. Both may overwrite the code, and the loop reads from
 * it whether to print a prompt, how to count time and whether to stop. view_member runs its own
 * inner loop for one member.
 */
#include "engine/explore.h"

#include "engine/clock.h"
#include "engine/combat.h"
#include "engine/damage.h"
#include "engine/guild.h"
#include "engine/items.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "engine/records.h"
#include "engine/rolls.h"
#include "engine/songs.h"
#include "engine/sound.h"
#include "engine/spells.h"
#include "screen/animation.h"
#include "screen/events.h"
#include "screen/general.h"
#include "screen/text.h"
#include "screen/windows.h"

namespace {

constexpr int16_t key(char c) { return int16_t(EVENT_KEY + c); }

// Works for letters only, since it switches the case bit 0x20. Signs such as + and digits are
// compared through key instead.
bool is_key(int16_t code, char letter) {
    const char lower = char(letter | 0x20), upper = char(letter & ~0x20);
    return code == key(lower) || code == key(upper);
}

// Turns redraw the view; with the compass they say the new facing and a
// prompt follows, without it nothing is printed.
void turn(int16_t* code, int16_t quarters) {
    // The mask keeps the facing within 0 to 3. A left turn is three quarters to the right: from 2,
    // 2 + 3 = 5 becomes 1.
    party_facing = int16_t((party_facing + quarters) & 3);
    redraw_view();
    if (compass) {
        print_text("The party is now facing ");
        print_text(direction_names[party_facing & 3]);
        print_text(".\n");
    } else {
        *code = CODE_SILENT;
    }
}

// A command that leaves the code unchanged counts as done: explore lets game time pass.
// CODE_SILENT does so too but suppresses the next prompt.
void explore_command(int16_t* code) {
    const int16_t c = *code;
    if (c == EVENT_UP || c == CLICK_BASE + 1) {
        // The special of the square runs again after a step a wall stopped.
        step_forward();
        enter_square();
        *code = CODE_SILENT;
    } else if (c == EVENT_RIGHT || c == CLICK_BASE + 2) {
        turn(code, 1);
    } else if (c == EVENT_DOWN || c == CLICK_BASE + 3) {
        turn(code, 2);
    } else if (c == EVENT_LEFT || c == CLICK_BASE + 4) {
        turn(code, 3);
    } else if (c == key('+') || c == key('=')) {
        // The speed stays within 0 to 3; at either end the key still prints its newline.
        if (text_scroll_speed != 3) text_scroll_speed++;
        print_text("\n");
    } else if (c == key('-') || c == key('_')) {
        if (text_scroll_speed != 0) text_scroll_speed--;
        print_text("\n");
    } else if (is_key(c, 'T')) {
        song_command();
        redraw_view();
    } else if (is_key(c, 'C')) {
        cast_command();
        redraw_view();
    } else if (is_key(c, 'N')) {
        print_text("Move which member?\n");
        const int16_t from = pick_member();
        // A negative pick cancels the move. Note the order of move_member's arguments: target
        // first, then source.
        if (from >= 0) {
            print_text("Move to?\n");
            const int16_t to = pick_member();
            if (to >= 0) move_member(to, from);
        }
    } else if (is_key(c, 'P')) {
        print_text("Initiating intra-party combat...\n");
        fight_combat();
        redraw_view();
    } else if (is_key(c, 'Q')) {
        clear_and_print("Your game will not be saved. Do you want to quit?\n");
        // A refusal leaves the key code in place, so the turn passes like any other command.
        if (ask_yes_no()) *code = CODE_QUIT;
    } else if (is_key(c, 'U')) {
        use_command();
        redraw_view();
    } else {
        do_common_command(code);
        // The character display has replaced the view, so it is drawn again here; the 0 then makes
        // explore print a prompt and advance time.
        if (*code == CODE_VIEW_TAKEN) {
            redraw_view();
            *code = 0;
        }
    }
}

// Every other member's gold goes to this one, beyond the cap it is lost.
void pool_gold(int16_t index) {
    for (int16_t k = 0; k < party_size; k++) {
        // Without this skip the member's own gold would be added to itself and then set to 0 with
        // the rest. Gold of 100, 50 and 30 pooled on the first gives 180, 0 and 0.
        if (k == index) continue;
        add_gold(index, party[k].gold);
        party[k].gold = 0;
    }
    print_text(party[index].name);
    print_text(" now has all of the party's gold.\n");
}

}  // namespace

void explore() {
    int16_t code = CODE_SILENT;
    mark_clock();
    guild_menu();
    print_text(">");
    for (;;) {
        if (code >= 0) print_text(">");
        code = get_event();
        // Turns a click into CLICK_BASE plus the number of the hotspot, so that the mouse takes
        // the same branches as the keys.
        if (code == EVENT_LEFT_BUTTON) code = int16_t(CLICK_BASE + find_element_at_pointer(main_screen_hotspots));
        explore_command(&code);
        // A monster ally that turned hostile fights at once, idle passes too.
        if (party_has_hostile_monster()) {
            fight_combat();
            redraw_view();
        }
        // Idle passes and mouse movement only tick the clock; a command advances game time, and
        // quitting does neither.
        if (code == CODE_NOTHING)
            tick_game_clock();
        else if (code != CODE_QUIT)
            advance_game_time();
        // Checked after time has moved, so deaths from this pass count. party_dead_from(0) also
        // ends the party's spells when it returns true.
        if (code < CODE_SILENT || party_dead_from(0)) break;
    }
    party_x = -1;
    stop_animation();
}

// Leaves redrawing to the caller and reports through the code what happened. An event it does not
// know becomes CODE_NOTHING and so costs no turn.
void do_common_command(int16_t* code) {
    const int16_t c = *code;
    if (c == EVENT_HOME) {
        pause_game();
    } else if (c == EVENT_MOVED) {
        track_pointer(main_screen_hotspots, 0);
        *code = CODE_NOTHING;
    } else if (c >= key('1') && c <= key('7')) {
        // Keys 1 to 7 give slots 0 to 6. A number beyond the party is ignored by view_member, yet
        // the code still becomes CODE_VIEW_TAKEN.
        view_member(int16_t(c - key('1')));
        *code = CODE_VIEW_TAKEN;
    } else if (c >= CLICK_PARTY_LINE && c <= CLICK_PARTY_LINE + 6) {
        view_member(int16_t(c - CLICK_PARTY_LINE));
        *code = CODE_VIEW_TAKEN;
    } else if (c == key('?')) {
        tell_time();
        show_map(0);
    } else if (is_key(c, 'V')) {
        toggle_sound();
    } else {
        *code = CODE_NOTHING;
    }
}

// Stays with one member until Esc or space. However many commands are given here, explore advances
// time once after the return.
void view_member(int16_t index) {
    if (index < 0 || index >= party_size) return;
    show_character(index);
    print_text("viewmode");
    print_text(">");
    int16_t code = CODE_SILENT;
    for (;;) {
        // Handled commands keep their code and bring the prompt back; CODE_NOTHING keeps mouse
        // movement from filling the window with prompts.
        if (code >= 0) {
            print_text("viewmode");
            print_text(">");
        }
        code = get_event();
        if (code == EVENT_ESC || code == EVENT_SPACE) break;
        if (code == EVENT_MOVED) {
            track_pointer(main_screen_hotspots, 0);
            code = CODE_NOTHING;
        } else if (is_key(code, 'D')) {
            // Dropping and equipping require a member able to act, while reordering, pooling and
            // trading test only for combat.
            if (!member_cannot_act(index)) {
                if (in_combat) {
                    print_text("No dropping items during combat.\n");
                } else {
                    print_text("Dropping item.\n");
                    const int16_t slot = pick_carried_item(index);
                    if (slot >= 0) drop_item(index, slot);
                }
            }
        } else if (is_key(code, 'E')) {
            if (!member_cannot_act(index)) {
                print_text("Equipping item.\n");
                const int16_t slot = pick_carried_item(index);
                if (slot >= 0) toggle_equip(index, slot);
            }
        } else if (is_key(code, 'N')) {
            if (in_combat) {
                print_text("No reordering during combat.\n");
            } else {
                print_text("Move to?\n");
                const int16_t to = pick_member();
                if (to >= 0) {
                    move_member(to, index);
                    index = to;  // the view follows the member
                }
            }
        } else if (is_key(code, 'P')) {
            if (in_combat)
                print_text("No pooling gold during combat.\n");
            else
                pool_gold(index);
        } else if (is_key(code, 'T')) {
            if (in_combat) {
                print_text("No trading items during combat.\n");
            } else {
                print_text("Trading item.\n");
                const int16_t receiver = pick_member();
                // The receiver is chosen before the item, and cancelling either choice leaves both
                // inventories as they were.
                if (receiver >= 0) {
                    const int16_t slot = pick_carried_item(index);
                    if (slot >= 0) trade_item(receiver, index, slot);
                }
            }
        } else {
            code = CODE_NOTHING;
        }
    }
    print_text("\n");
}
