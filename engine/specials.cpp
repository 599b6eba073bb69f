/*
 * Runs the small programs attached to map squares. run_special goes through a special's lines; a
 * line may test a condition to choose between two actions, and the action's result code tells
 * whether the next line follows and what the caller gets back. Lines pass facts to each other
 * through the flags, the counter, the last input and the outcome of the last fight, all kept here
 * as shared variables. Helpers check table indexes and raise negative amounts to 0. The silence
 * zone and the trap guard also serve the songs.
 */
#include "engine/specials.h"

#include <cstdint>
#include <cstdio>

#include "engine/chest.h"
#include "engine/clock.h"
#include "engine/combat.h"
#include "engine/damage.h"
#include "engine/encounters.h"
#include "engine/guild.h"
#include "engine/items.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "engine/menu_input.h"
#include "engine/review.h"
#include "engine/rolls.h"
#include "engine/running_spells.h"
#include "engine/shop.h"
#include "engine/songs.h"
#include "engine/sound.h"
#include "engine/spells.h"
#include "engine/tables.h"
#include "screen/boxes.h"
#include "screen/events.h"
#include "screen/general.h"
#include "screen/text.h"
#include "screen/view.h"
#include "screen/windows.h"

// Sixteen flags, one to a bit. clear_special_state leaves these alone, while it clears
// local_flags.
uint16_t global_flags;
uint16_t local_flags;
uint16_t special_counter;
char last_input[14];
// A count of the guards in force rather than a flag, so that one may end while another still
// holds.
int16_t trap_guard;
uint8_t darkness_zone;
uint8_t silence_zone;
uint8_t antimagic_zone;
uint8_t won_last_combat;

namespace {

// The light a darkness zone puts out: every source there is.
constexpr uint8_t ALL_LIGHT = 1 | LIGHT_SPELL | LIGHT_SONG;

// ---- values from the file ---------------------------------------------------------

// An index from a line is used only inside its table; a bad one is reported
// and the action does nothing else.
bool index_in(int16_t index, int16_t count, const char* refusal) {
    if (index >= 0 && index < count) return true;
    message_box(refusal);
    return false;
}
bool item_index(int16_t item) { return index_in(item, item_count, "Attempt to access non-existant item!"); }
bool spell_index(int16_t spell) { return index_in(spell, spell_count, "Attempt to access non-existant spell!"); }
bool monster_index(int16_t monster) {
    return index_in(monster, monster_count, "Attempt to access non-existant monster!");
}
bool special_index(int16_t special) {
    return index_in(special, special_count, "Attempt to access non-existant special!");
}

// Amounts of points, gold and experience are 0 or more; a negative one
// from a file counts as 0.
int16_t amount(int16_t value) { return value < 0 ? int16_t(0) : value; }

// A flag number outside 0-15 names no flag: it is never set nor clear, and
// setting or clearing it does nothing.
bool flag_number(int16_t flag) { return flag >= 0 && flag < SPECIAL_FLAGS; }
// Flag 3 gives 8. A shift by a negative or too large number is undefined, so callers test
// flag_number first.
uint16_t flag_bit(int16_t flag) { return uint16_t(1u << flag); }
bool flag_set(uint16_t flags, int16_t flag) { return flag_number(flag) && (flags & flag_bit(flag)) != 0; }
// Not the opposite of flag_set: for flag 16 both are false, so a line testing either one takes its
// else action.
bool flag_clear(uint16_t flags, int16_t flag) { return flag_number(flag) && (flags & flag_bit(flag)) == 0; }
void change_flag(uint16_t* flags, int16_t flag, bool set) {
    if (!flag_number(flag)) return;
    *flags = set ? uint16_t(*flags | flag_bit(flag)) : uint16_t(*flags & ~flag_bit(flag));
}

// ---- the party --------------------------------------------------------------------------

bool is_monster_named(int16_t m, const char* name) {
    return party[m].member_class == CLASS_MONSTER && compare_names(party[m].name, name) == 0;
}

// The first Monster member of that name, or -1.
int16_t monster_named(const char* name) {
    for (int16_t m = 0; m < party_size; m++)
        if (is_monster_named(m, name)) return m;
    return -1;
}

// Dead members count as well, since no status is looked at.
bool class_in_party(int16_t member_class) {
    for (int16_t m = 0; m < party_size; m++)
        if (party[m].member_class == member_class) return true;
    return false;
}

bool race_in_party(int16_t race) {
    for (int16_t m = 0; m < party_size; m++)
        if (party[m].race == race) return true;
    return false;
}

void print_name_and(const char* name, const char* text) {
    print_text(name);
    print_text(text);
}

bool says_yes(const char* question) {
    print_text(question);
    print_text("\n");
    // Room for "yes" and the terminator. A read_line result other than 0 counts as no, whatever
    // was typed.
    char answer[4];
    if (read_line(answer, sizeof answer) != 0) return false;
    return compare_names(answer, "y") == 0 || compare_names(answer, "yes") == 0;
}

// ---- the longer actions ------------------------------------------------------------

// Members in slot order are offered the item until one takes it.
void give_item_to_party(int16_t item) {
    // The item is handed over with the table's full charges. If nobody takes it, it is lost
    // without a message from here.
    for (int16_t m = 0; m < party_size; m++)
        if (give_item(m, item, item_table[item].uses)) return;
}

void cast_for_gold(int16_t spell, int16_t price) {
    if (!spell_index(spell)) return;
    // A free spell is cast at once on slot 0, without asking who wants it; the size test keeps an
    // empty party out.
    if (price == 0) {
        if (party_size > 0) release_spell(spell, PARTY_GROUP, 0, 0);
        return;
    }
    print_text("Who desires ");
    print_name_and(spell_table[spell].name, "?\n");
    const int16_t m = pick_member();
    if (m < 0) return;
    char text[48];
    std::snprintf(text, sizeof text, "It shall cost thee %d gold coins.\n", price);
    print_text(text);
    print_text("Wilt thou pay?");
    if (!ask_yes_no()) return;
    // The caller has already raised a negative price to 0; converted to unsigned, it would be a
    // huge sum that nobody could pay.
    if (party[m].gold < uint32_t(price)) {
        print_name_and(party[m].name, " does not have enough gold!\n");
        return;
    }
    party[m].gold -= uint32_t(price);
    release_spell(spell, PARTY_GROUP, m, 0);
}

// The first member who finds the trap disarms it; the lines after a trap
// that nobody found are its effect.
int16_t spring_trap() {
    // The guard is not used up, so it disables further traps while the count stays above 0.
    // FLOW_STOP skips the lines that hold the trap's harm.
    if (trap_guard > 0) {
        print_text("A trap is magically disabled!\n");
        return FLOW_STOP;
    }
    return disarm_trap() >= 0 ? FLOW_STOP : FLOW_GO_ON;
}

void monster_asks_to_join(int16_t monster) {
    if (!monster_index(monster)) return;
    const MONSTER* type = &monster_table[monster];
    // The monster's picture and name take over the view for the question; redraw_view follows
    // either answer.
    show_picture(type->picture);
    show_view_label(type->name);
    print_name_and(type->name, " asks to join the party! Do you say\n");
    if (ask_yes_no()) join_monster(monster);
    redraw_view();
}

// Exactly p1 monsters of kind p2 (none for 0, at most a group's 99) in a
// group of their own; with four groups set up already the fourth is filled
// again, and no fifth is ever made.
void set_encounter_of_size(int16_t count, int16_t monster) {
    if (!monster_index(monster)) return;
    // The last group is refilled with the exact number after make_encounter has done its own
    // filling. A count of -4 becomes 0, and 250 becomes 99.
    make_encounter(monster);
    const int16_t g = int16_t(group_count - 1);
    if (g < 0 || g >= MAX_GROUPS) return;
    const int16_t n = count < 0 ? int16_t(0) : count > GROUP_SIZE ? int16_t(GROUP_SIZE) : count;
    fill_monster_group(g, n, monster);
}

void begin_combat_action() {
    // With no groups set nothing is fought and won_last_combat keeps its old value. Of the results
    // of fight_combat, 1 alone counts as won.
    if (group_count == 0)
        message_box("Attempt to begin combat with no monsters set!");
    else
        won_last_combat = fight_combat() == 1 ? 1 : 0;
    redraw_view();
    print_text(">");
}

// Every member, dead or alive, gets an equal share; the rest is lost.
void share_among_party(int16_t total, bool gold) {
    // Keeps the division below from dividing by zero. 100 coins among 3 members give 33 each, and
    // 2 coins among 3 give nothing.
    if (party_size <= 0) return;
    const uint32_t share = uint32_t(amount(total)) / uint32_t(party_size);
    for (int16_t m = 0; m < party_size; m++) {
        if (gold)
            add_gold(m, share);
        else
            add_experience(m, share);
    }
}

void press_any_key() {
    print_text("(Press any key)");
    wait_any_event();
    print_text("\n");
}

// Esc ends the answer as Enter does: what was typed stays.
void get_input() { read_line(last_input, sizeof last_input); }

void random_encounter_action() {
    // Any other result leaves won_last_combat alone, so a later line may still see the outcome of
    // an earlier fight.
    const int16_t result = random_encounter();
    if (result == 1)
        won_last_combat = 1;
    else if (result == 0)
        won_last_combat = 0;
}

}  // namespace

int16_t run_special(int16_t special) {
    // A negative number stands for no special. This return and the next leave group_count as it
    // is.
    if (special < 0) return FLOW_GO_ON;
    if (special >= special_count) {
        message_box("Attempt to access non-existant special!");
        return FLOW_GO_ON;
    }
    int16_t code = FLOW_GO_ON;
    for (int16_t i = 0; i < SPECIAL_LINES; i++) {
        // A copy: an action may load another map, and with it other specials.
        const SPECIAL_LINE line = special_table[special].lines[i];
        // CONDITION_DO has no case in test_special_condition, which would report it as illegal, so
        // it is sorted out here.
        if (line.condition == CONDITION_DO)
            code = do_special_action(line.then_action, line.then_text, line.then_values[0], line.then_values[1],
                                     line.then_values[2]);
        else
            code = do_special_line(&line);
        // A negative code skips the lines left. It goes back to the caller, since a step back or
        // forward is not taken here.
        if (code < 0) break;
    }
    // Groups set up and not fought are dropped.
    group_count = 0;
    return code;
}

int16_t do_special_line(const SPECIAL_LINE* line) {
    if (test_special_condition(line->condition, line->condition_text, line->condition_value))
        return do_special_action(line->then_action, line->then_text, line->then_values[0], line->then_values[1],
                                 line->then_values[2]);
    return do_special_action(line->else_action, line->else_text, line->else_values[0], line->else_values[1],
                             line->else_values[2]);
}

bool test_special_condition(int16_t condition, const char* text, int16_t value) {
    switch (condition) {
    case CONDITION_ANYONE_CARRIES: return count_holders(value) > 0;
    case CONDITION_EVERYONE_CARRIES: return count_holders(value) == party_size;
    case CONDITION_LAST_INPUT: return compare_names(last_input, text) == 0;
    // Asks while testing: the question is printed and an answer awaited. The answer does not go
    // into last_input.
    case CONDITION_SAYS_YES: return says_yes(text);
    case CONDITION_LOCAL_SET: return flag_set(local_flags, value);
    case CONDITION_LOCAL_CLEAR: return flag_clear(local_flags, value);
    case CONDITION_FACING: return get_facing() == value;
    case CONDITION_MONSTER_IN_PARTY: return monster_named(text) >= 0;
    case CONDITION_CLASS_IN_PARTY: return class_in_party(value);
    case CONDITION_DAYTIME: return is_daytime();
    // Compared as unsigned, so a limit above 32767 stands in the line as a negative number: 40000
    // as -25536.
    case CONDITION_COUNTER_ABOVE: return special_counter > uint16_t(value);
    case CONDITION_COUNTER_EQUALS: return special_counter == uint16_t(value);
    case CONDITION_WON_LAST_COMBAT: return won_last_combat != 0;
    case CONDITION_GLOBAL_SET: return flag_set(global_flags, value);
    case CONDITION_GLOBAL_CLEAR: return flag_clear(global_flags, value);
    // A value of 30 holds for rolls of 1 to 30; 0 never holds and 100 always does.
    case CONDITION_RANDOM_PERCENT: return random_between(1, 100) <= value;
    case CONDITION_RACE_IN_PARTY: return race_in_party(value);
    // An unknown condition counts as not met, so the else action runs after the message.
    default: message_box("Illegal special square condition"); return false;
    }
}

// What text, p1, p2 and p3 mean depends on the action. Cases that break let the special go on with
// its next line; those that return hand back a code of their own.
int16_t do_special_action(int16_t action, const char* text, int16_t p1, int16_t p2, int16_t p3) {
    switch (action) {
    case ACT_NOTHING: break;
    case ACT_STOP: return FLOW_STOP;
    case ACT_SPIN:
        spin_party();
        redraw_view();
        break;
    case ACT_DARKNESS_ZONE:
        darkness_zone = 1;
        // The running entries go first, each taking back its own light; remove_light then puts out
        // what has no entry, such as a song's light. Vesmira's Melody is not stopped, and its next
        // step calls add_light again.
        end_light_spells();
        remove_light(ALL_LIGHT);
        break;
    case ACT_SILENCE_ZONE:
        silence_zone = 1;
        // Drops a suspended song too, so that it cannot be resumed later.
        stop_song();
        break;
    case ACT_ANTIMAGIC_ZONE:
        antimagic_zone = 1;
        // Light spells stay in the table, and summoned members are given one last step before they
        // leave.
        dispel_all_spells();
        break;
    case ACT_GET_INPUT: get_input(); break;
    case ACT_SET_LOCAL: change_flag(&local_flags, p1, true); break;
    case ACT_CLEAR_LOCAL: change_flag(&local_flags, p1, false); break;
    case ACT_TAKE_ITEM:
        // Ends at the first member who gives the item up, so the others keep theirs.
        for (int16_t m = 0; m < party_size; m++)
            if (take_item_number(m, p1)) break;
        break;
    case ACT_GIVE_ITEM:
        if (item_index(p1)) give_item_to_party(p1);
        break;
    case ACT_SELL_ITEM:
        if (item_index(p1)) {
            const int16_t m = pick_member();
            if (m >= 0) buy_item(m, p1, uint32_t(amount(p2)));
        }
        break;
    case ACT_CAST_FOR_GOLD: cast_for_gold(p1, amount(p2)); break;
    case ACT_PRINT:
        print_text(text);
        print_text("\n");
        break;
    case ACT_GIVE_SPELL_POINTS: regenerate_spell_points(amount(p1), false); break;
    // amount is applied before the minus sign, so that a negative number in a line cannot turn the
    // loss into a gain: 5 becomes -5, but -5 becomes 0.
    case ACT_TAKE_SPELL_POINTS: regenerate_spell_points(int16_t(-amount(p1)), false); break;
    case ACT_HEAL: heal_party(amount(p1)); break;
    case ACT_DAMAGE: damage_party(amount(p1), p2); break;
    case ACT_GIVE_SONGS: add_party_torv_songs(amount(p1)); break;
    case ACT_TAKE_SONGS: add_party_torv_songs(int16_t(-amount(p1))); break;
    case ACT_MOVE_BACK: return FLOW_STEP_BACK;
    case ACT_MOVE_FORWARD: return FLOW_STEP_FORWARD;
    case ACT_TELEPORT:
        // The special of the square arrived at does not run.
        go_to_map(text, p1, p2, p3);
        return FLOW_STOP;
    case ACT_GUILD: guild_menu(); return FLOW_STOP;
    case ACT_REVIEW_BOARD: visit_review_board(); return FLOW_STOP;
    // visit_shop itself walks the party out of the door, so the lines left in this special are
    // dropped.
    case ACT_SHOP: visit_shop(); return FLOW_STOP;
    case ACT_TRAP: return spring_trap();
    case ACT_PICTURE: show_picture(p1); break;
    // Clearing means storing -1, the kind of number run_special passes over.
    case ACT_CLEAR_SPECIAL_AT: set_special_at(-1, p1, p2); break;
    case ACT_MAKE_SPECIAL_AT:
        if (special_index(p1)) set_special_at(p1, p2, p3);
        break;
    case ACT_CAPTION: show_view_label(text); break;
    case ACT_MONSTER_JOINS: monster_asks_to_join(p1); break;
    case ACT_MONSTERS_LEAVE:
        // Last slot first: when the gap of a leaver closes, the members who move up have been
        // looked at already.
        for (int16_t m = int16_t(party_size - 1); m >= 0; m--)
            if (party[m].member_class == CLASS_MONSTER) member_leaves(m);
        break;
    case ACT_MONSTERS_HOSTILE:
        for (int16_t m = 0; m < party_size; m++)
            if (party[m].member_class == CLASS_MONSTER) party[m].status |= STATUS_INSANE;
        break;
    case ACT_SOUND:
        if (p1 >= 0 && p1 < SOUND_EFFECTS) play_effect(p1);
        break;
    case ACT_SET_COUNTER: special_counter = uint16_t(p1); break;
    // Counts modulo 65536, so a negative p1 subtracts: 5 with -1 gives 4, and 0 with -1 gives
    // 65535.
    case ACT_ADD_COUNTER: special_counter = uint16_t(special_counter + uint16_t(p1)); break;
    case ACT_SET_ENCOUNTER:
        if (monster_index(p1)) make_encounter(p1);
        break;
    case ACT_SET_ENCOUNTER_SIZE: set_encounter_of_size(p1, p2); break;
    case ACT_BEGIN_COMBAT: begin_combat_action(); break;
    case ACT_CHEST: open_chest(p1, p2, p3, text); break;
    case ACT_SET_GLOBAL: change_flag(&global_flags, p1, true); break;
    case ACT_CLEAR_GLOBAL: change_flag(&global_flags, p1, false); break;
    case ACT_GIVE_GOLD: share_among_party(p1, true); break;
    case ACT_GIVE_EXPERIENCE: share_among_party(p1, false); break;
    case ACT_PRESS_ANY_KEY: press_any_key(); break;
    case ACT_MONSTER_LEAVES: {
        const int16_t m = monster_named(text);
        if (m >= 0) member_leaves(m);
        break;
    }
    case ACT_MONSTER_HOSTILE: {
        const int16_t m = monster_named(text);
        if (m >= 0) party[m].status |= STATUS_INSANE;
        break;
    }
    case ACT_FACE: face_direction(p1); break;
    case ACT_CLEAR_THIS_SPECIAL: set_special_at(-1, -1, -1); break;
    case ACT_CHANGE_THIS_SPECIAL:
        // The check refuses -1, so this action cannot be used to clear the square;
        // ACT_CLEAR_THIS_SPECIAL does that.
        if (special_index(p1)) set_special_at(p1, -1, -1);
        break;
    case ACT_RANDOM_ENCOUNTER: random_encounter_action(); break;
    // After the message FLOW_GO_ON is returned, so the lines that follow still run.
    default: message_box("Illegal special square action"); break;
    }
    return FLOW_GO_ON;
}

void clear_special_state() {
    local_flags = 0;
    special_counter = 0;
    last_input[0] = 0;
}

void clear_zone_flags() {
    darkness_zone = 0;
    silence_zone = 0;
    antimagic_zone = 0;
}

bool in_darkness_zone() { return darkness_zone != 0; }
bool in_silence_zone() { return silence_zone != 0; }
bool in_antimagic_zone() { return antimagic_zone != 0; }

int16_t disarm_trap() {
    for (int16_t m = 0; m < party_size; m++) {
        // Members roll in slot order until one succeeds; a skill of 40 succeeds on 1 to 40. The
        // roll comes before the test whether he can act, so a member who cannot act uses up a
        // random number too.
        if (random_between(1, 100) <= party[m].trap_skill && !member_cannot_act(m)) {
            print_name_and(party[m].name, " finds and disarms a trap!\n");
            return m;
        }
    }
    return -1;
}

// Any value but 0 adds a guard, and 0 takes one away. With two in force, the end of one leaves 1
// and traps stay disabled. A call with 0 at a count of 0 does nothing, and the count stops at
// INT16_MAX instead of overflowing.
void adjust_trap_guard(int16_t flag) {
    if (flag) {
        if (trap_guard < INT16_MAX) trap_guard++;
    }
    else if (trap_guard > 0)
        trap_guard--;
}
