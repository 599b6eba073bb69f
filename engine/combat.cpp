/*
 * Runs a battle from its first round to its last. In each round show_foes resets the per-round
 * state, choose_party_action fills the choices, build_turn_order rolls and sorts the initiatives,
 * and take_turn sends each entry to member_turn or monster_turn. end_of_round then applies poison,
 * removes the dead and advances the clock. Turn entries name monsters by their slot in a group, so
 * end_of_round closes the gaps left by the dead only after the last entry has been used.
 */
#include "engine/combat.h"

#include <cstdio>

#include "engine/clock.h"
#include "engine/combat_actions.h"
#include "engine/damage.h"
#include "engine/items.h"
#include "engine/maps.h"
#include "engine/rolls.h"
#include "engine/running_spells.h"
#include "engine/songs.h"
#include "engine/spells.h"
#include "engine/tables.h"
#include "screen/animation.h"
#include "screen/general.h"
#include "screen/text.h"
#include "screen/view.h"

// Set from begin_combat to end_combat. advance_game_time reads it, so the step at the end of a
// round starts no random encounter.
uint8_t in_combat;
// Set when a fight starts without monster groups or when a member chooses to attack another. While
// it is set, the player is asked before each round whether to go on.
uint8_t intra_party_fight;
// Set at the start of each round and cleared by the first member who gets to act, so the party
// advances or tries to run at most once a round.
uint8_t party_may_move;
uint8_t party_escaped;
// Runs 0, 1, 2, 3 and back to 0, and selects the monsters' option for the round.
int16_t round_number;

// Conditions in which a member strikes at random.
constexpr uint16_t OUT_OF_MIND = STATUS_INSANE | STATUS_POSSESSED;
// A monster with any of these cannot stop the party from running.
constexpr uint16_t CANNOT_CHASE = STATUS_DEAD | STATUS_INSANE | STATUS_POSSESSED | STATUS_STONED | STATUS_PARALYZED;
// Stands for no threshold at all: a roll made of non-negative values is above it.
constexpr int16_t EVERYONE_CAN_ESCAPE = -99;

// ---- the fight ------------------------------------------------------------------------

int16_t fight_combat()
{
    // The choices last the whole fight; before the first Melee nobody
    // defends or hides.
    BATTLE_CHOICE choices[MAX_PARTY] = {};
    static TURN_ENTRY turns[MAX_TURNS];
    round_number = 0;
    begin_combat();
    while (!party_dead_from(0)) {
        if (party_escaped)
            break;
        // The question comes first, so it is asked even while foes remain. A yes continues the
        // fight without foes; a no ends it only when none are left.
        if (!ask_intra_party_round() && no_foes_left())
            break;
        show_foes();
        const int16_t action = choose_party_action(choices);
        const int16_t n = build_turn_order(turns);
        // A successful escape cancels the turns that remain in this round.
        for (int16_t t = 0; t < n && !party_escaped; t++)
            take_turn(round_number, action, &turns[t], choices);
        end_of_round();
        round_number = (int16_t)((round_number + 1) % 4);
    }
    return end_combat();
}

void show_group_picture()
{
    const MONSTER* type = group_monster(0);
    show_picture(type->picture);
    show_view_label(type->name);
}

void begin_combat()
{
    party_escaped = 0;
    in_combat = 1;
    // show_group_picture reads group 0, so it may run only when there is a group.
    if (group_count == 0)
        intra_party_fight = 1;
    else
        show_group_picture();
    suspend_song();
}

int16_t end_combat()
{
    end_combat_spells();
    stop_animation();
    clear_view();
    for (int16_t g = 0; g < group_count; g++)
        end_group_spells(g);
    // 2 stands for an escape, a dead party or a fight without monster groups, 1 for a victory.
    // group_count is still above zero after a victory, because remove_dead_monsters shrinks the
    // groups but does not drop them.
    int16_t result = 2;
    if (!party_escaped && !party_dead_from(0) && group_count != 0) {
        award_treasure();
        result = 1;
    }
    // Cleared only now, since the loop over the groups and the test for victory above still need
    // the count.
    group_count = 0;
    intra_party_fight = 0;
    in_combat = 0;
    print_text("Combat ended.\n");
    resume_song();
    return result;
}

bool ask_intra_party_round()
{
    if (party_has_hostile_monster())
        return true;
    if (!intra_party_fight)
        return false;
    print_text("Do you wish to enter a round of intra party combat?\n");
    return ask_yes_no() != 0;
}

bool no_foes_left()
{
    int16_t total = 0;
    for (int16_t g = 0; g < group_count; g++)
        total = (int16_t)(total + group_size(g));
    return total == 0;
}

void show_foes()
{
    party_may_move = 1;
    combat_song_player = -1;
    // A group that advanced in the last round may act again.
    for (int16_t g = 0; g < group_count; g++)
        groups[g].advanced = 0;
    if (no_foes_left())
        return;
    clear_text_window();
    print_text("You are facing\n");
    for (int16_t g = 0; g < group_count; g++) {
        if (group_size(g) <= 0)
            continue;
        char text[24];
        std::snprintf(text, sizeof text, "   %d ", group_size(g));
        print_text(text);
        print_text(group_monster(g)->name);
        print_text("(s) at");
        // Distances are held in tens of feet, and the format adds the zero: 3 is printed as \"30
        // feet\".
        std::snprintf(text, sizeof text, " %d0 feet\n", groups[g].distance);
        print_text(text);
    }
}

// ---- the turn order -------------------------------------------------------------------

// Initiatives are 16-bit; a monster file's level cannot push one round.
static int16_t saturate16(int32_t v)
{
    return (int16_t)(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// Fills one entry for each member and each monster and returns their number, so `turns` must have
// room for all of them. Dead members get an entry too; member_turn passes over them.
int16_t build_turn_order(TURN_ENTRY* turns)
{
    int16_t n = 0;
    for (int16_t m = 0; m < party_size; m++) {
        const MEMBER* p = &party[m];
        turns[n].group = PARTY_GROUP;
        turns[n].index = m;
        // The whole sum is halved: a roll of 50 with level 5, dexterity 15 and luck 12 gives 82 >>
        // 1 = 41. The monsters' sum below is not halved.
        turns[n].initiative =
            (int16_t)((random_between(1, 100) + p->level + p->attributes[ATTR_DX] + p->attributes[ATTR_LK]) >> 1);
        n++;
    }
    for (int16_t g = 0; g < group_count; g++) {
        const int16_t moves = monster_moves(group_monster(g));
        const int16_t count = group_size(g);
        for (int16_t k = 0; k < count; k++) {
            turns[n].group = g;
            turns[n].index = k;
            turns[n].initiative = saturate16((int32_t)random_between(1, 100) + moves + groups[g].level[k]);
            n++;
        }
    }
    sort_turns(turns, n);
    return n;
}

// Selection with exchange, highest first; a later entry becomes the
// candidate only when it is strictly greater.
void sort_turns(TURN_ENTRY* turns, int16_t n)
{
    for (int16_t j = 0; j + 1 < n; j++) {
        int16_t best = j;
        for (int16_t i = (int16_t)(j + 1); i < n; i++)
            if (turns[i].initiative > turns[best].initiative)
                best = i;
        // The exchange can turn equal entries round: 5a, 5b, 9 becomes 9, 5b, 5a. Ties therefore
        // do not reliably follow the party's or the groups' order.
        const TURN_ENTRY swap = turns[best];
        turns[best] = turns[j];
        turns[j] = swap;
    }
}

void take_turn(int16_t round, int16_t party_action, const TURN_ENTRY* entry, BATTLE_CHOICE* choices)
{
    if (entry->group == PARTY_GROUP)
        member_turn(party_action, entry->index, choices);
    else
        monster_turn(round, entry, choices);
}

// ---- members' turns ------------------------------------------------------------------

static void say_cannot_move(const char* name, uint16_t status)
{
    print_text(name);
    if (status & STATUS_STONED)
        print_text(" has been turned to stone and cannot move!\n");
    else
        print_text(" has been paralyzed and cannot move!\n");
}

static void party_advances()
{
    // Any result but -1 means that a group with a living monster is already at distance 1 or less.
    if (random_melee_group() != -1) {
        print_text("Too late! Your foes have already advanced!\n");
        return;
    }
    print_text("The party advances...\n");
    for (int16_t g = 0; g < group_count; g++)
        if (groups[g].distance > 1)
            groups[g].distance--;
}

// What the party's roll must pass to get away.
int16_t run_away_threshold()
{
    bool anyone_chases = false;
    for (int16_t g = 0; g < group_count; g++)
        for (int16_t k = 0; k < group_size(g); k++)
            if (!(groups[g].status[k] & CANNOT_CHASE))
                anyone_chases = true;
    if (!anyone_chases)
        return EVERYONE_CAN_ESCAPE;
    int16_t nearest = 0;
    // On equal distances the first group counts, since only a strictly smaller one replaces it.
    for (int16_t g = 1; g < group_count; g++)
        if (groups[g].distance < groups[nearest].distance)
            nearest = g;
    // A strong group makes escape harder and a distant one easier: level 10 at distance 3 gives
    // 57.
    return saturate16((int32_t)group_monster(nearest)->level - groups[nearest].distance + 50);
}

static void party_runs()
{
    const int16_t threshold = run_away_threshold();
    const MEMBER* first = &party[0];
    // Only the first member's values count. With a roll of 60, level 5, dexterity 15 and luck 12
    // the result is 46, which fails against 57.
    const int16_t roll =
        (int16_t)((random_between(1, 100) + first->level + first->attributes[ATTR_DX] + first->attributes[ATTR_LK]) >>
                  1);
    if (roll > threshold) {
        print_text("You manage to get away!\n");
        party_escaped = 1;
    } else {
        print_text("You fail to elude your foes.\n");
    }
}

void member_turn(int16_t party_action, int16_t m, BATTLE_CHOICE* choices)
{
    if (m < 0 || m >= party_size)
        return;
    const MEMBER* p = &party[m];
    if (p->status & STATUS_DEAD)
        return;
    // This return and those around it come before party_may_move is cleared, so a member who is
    // dead, unable to move or out of their mind does not use up the party's move.
    if (p->status & (STATUS_STONED | STATUS_PARALYZED)) {
        say_cannot_move(p->name, p->status);
        return;
    }
    if (p->status & OUT_OF_MIND) {
        // The player's choice is overwritten, because member_attacks_member gets its target
        // through the array.
        BATTLE_CHOICE* c = &choices[m];
        c->option = OPTION_PARTY_ATTACK;
        c->value = find_equipped_type(m, ITEM_HAND_WEAPON);
        c->target_group = PARTY_GROUP;
        c->target_index = random_other_member(m);
        member_attacks_member(m, choices);
        return;
    }
    switch (party_action) {
    case ACTION_ADVANCE:
        if (party_may_move)
            party_advances();
        break;
    case ACTION_RUN_AWAY:
        if (party_may_move)
            party_runs();
        break;
    case ACTION_MELEE:
        do_member_option(m, choices);
        break;
    }
    party_may_move = 0;
}

static int16_t target_distance(int16_t g)
{
    // Targets that are not a monster group, such as the party, count as distance 0.
    return is_group(g) ? groups[g].distance : 0;
}

void do_member_option(int16_t m, BATTLE_CHOICE* choices)
{
    BATTLE_CHOICE* c = &choices[m];
    int16_t target = c->target_index;
    switch (c->option) {
    case OPTION_ATTACK:
        member_attacks_monsters(m, c);
        break;
    case OPTION_PARTY_ATTACK:
        // Makes ask_intra_party_round put its question before the next round.
        intra_party_fight = 1;
        member_attacks_member(m, choices);
        break;
    case OPTION_USE_ITEM:
        // An item aimed at a group strikes one of its living monsters; an
        // item that needs no target passes group and index -1 on.
        if (is_group(c->target_group)) {
            target = random_live_monster(c->target_group);
            if (target == -1)
                return;
        }
        use_item(m, c->value, c->target_group, target, target_distance(c->target_group));
        break;
    case OPTION_TORV_SONG:
        apply_combat_song(m, start_combat_song(m, c->value));
        break;
    case OPTION_CAST_SPELL:
        // The spell number is checked before it indexes the table. Only spells at a single monster
        // or a group need a living target; if none is left, the turn passes without a cast. Other
        // spells keep the index from the choice.
        if (is_group(c->target_group) && c->value >= 0 && c->value < spell_count &&
            (spell_table[c->value].target == TARGET_SINGLE || spell_table[c->value].target == TARGET_GROUP)) {
            target = random_live_monster(c->target_group);
            if (target == -1)
                return;
        }
        cast_spell(m, c->value, c->target_group, target, target_distance(c->target_group));
        break;
    }
}

// ---- monsters' turns -----------------------------------------------------------------

void monsters_advance(int16_t g)
{
    if (!is_group(g))
        return;
    GROUP* group = &groups[g];
    // The whole group moves in one monster's turn. The mark makes monster_turn skip the others for
    // the rest of the round.
    group->advanced = 1;
    group->distance = (int16_t)(group->distance - monster_moves(group_monster(g)));
    // Distance 5 with 2 moves becomes 3; distance 2 with 4 moves would be -2 and is set to 1, the
    // closest a group comes.
    if (group->distance <= 1) {
        group->distance = 1;
        print_text("Your foes descend upon you!\n");
    } else {
        print_text("Your foes advance!\n");
    }
}

// A possessed monster strikes whom the player names, once in range.
static void possessed_monster(int16_t g, int16_t k, BATTLE_CHOICE* choices)
{
    const char* name = group_monster(g)->name;
    // The question is repeated until a target in range is named; there is no way to pass.
    for (;;) {
        print_text("Select the group to be attacked by possessed ");
        print_text(name);
        print_text(".\n");
        const int16_t d = pick_group();
        if (d == PARTY_GROUP) {
            if (groups[g].distance <= 1) {
                monster_hits_member(g, k, choices);
                return;
            }
            print_text("Party is out of range!\n");
        } else if (is_group(d)) {
            // A group at distance 5 reaches one at 4, but not one at 3.
            if (groups[g].distance - groups[d].distance > 1) {
                print_text("That group is out of range!\n");
                continue;
            }
            monster_hits_monster(g, k, d);
            return;
        }
    }
}

void monster_turn(int16_t round, const TURN_ENTRY* entry, BATTLE_CHOICE* choices)
{
    const int16_t g = entry->group, k = entry->index;
    if (!is_group(g) || k < 0 || k >= group_size(g))
        return;
    const GROUP* group = &groups[g];
    // A monster killed earlier in the round still has its slot and its entry, so its hit points
    // decide whether it acts.
    if (group->advanced || group->hp[k] <= 0)
        return;
    const MONSTER* type = group_monster(g);
    const uint16_t status = group->status[k];
    if (status & (STATUS_STONED | STATUS_PARALYZED)) {
        say_cannot_move(type->name, status);
        return;
    }
    if (status & STATUS_INSANE) {
        print_text(type->name);
        print_text(" is insane!\n");
        // The target is its own group, so an insane monster turns on its fellows.
        monster_hits_monster(g, k, g);
        return;
    }
    if (status & STATUS_POSSESSED) {
        possessed_monster(g, k, choices);
        return;
    }
    const bool close = group->distance <= 1;
    const bool has_ranged = type->ranged_kind > RANGED_NONE;
    // The mask keeps the index within the four options whatever round is passed in.
    switch (type->combat_options[round & 3]) {
    case COMBAT_ATTACK:
        if (close)
            monster_hits_member(g, k, choices);
        break;
    case COMBAT_MOVE_AND_ATTACK:
        if (close)
            monster_hits_member(g, k, choices);
        else
            monsters_advance(g);
        break;
    case COMBAT_DEPENDENT_ATTACK:
        if (close)
            monster_hits_member(g, k, choices);
        else
            monster_ranged_attack(g);
        break;
    case COMBAT_SPECIAL_ATTACK:
        // Unlike the dependent attack, this one is made at any distance, close range included.
        monster_ranged_attack(g);
        break;
    case COMBAT_RANDOM:
        if (!close) {
            // Without a ranged attack no die is rolled and the group moves up. With one, either
            // action has an even chance.
            if (!has_ranged || random_between(0, 1) == 0)
                monsters_advance(g);
            else
                monster_ranged_attack(g);
        } else {
            if (!has_ranged || random_between(1, 2) == 2)
                monster_hits_member(g, k, choices);
            else
                monster_ranged_attack(g);
        }
        break;
    default:  // Nothing, and any other value of the file
        break;
    }
}

// ---- the end of a round -----------------------------------------------------------------

void end_of_round()
{
    for (int16_t g = 0; g < group_count; g++) {
        const MONSTER* type = group_monster(g);
        // The chance in percent is a quarter of the level, rounded down, rolled once per group:
        // level 20 gives 5, and levels below 4 never succeed.
        if ((type->level >> 2) >= random_between(1, 100))
            dispel_party_illusions();
        for (int16_t k = 0; k < group_size(g); k++) {
            if ((groups[g].status[k] & STATUS_POISONED) && groups[g].hp[k] > 0) {
                print_text(type->name);
                print_text(" takes poison damage\n");
                damage_monster(g, k, 1, DAMAGE_NOTHING);
            }
        }
    }
    // The dead are removed before the clock step, so that its running spells meet only the living,
    // and again after it, because the step itself can kill.
    remove_dead_monsters();
    advance_game_time();
    remove_dead_monsters();
    end_round_songs();
}

void remove_dead_monsters()
{
    for (int16_t g = 0; g < group_count; g++) {
        GROUP* group = &groups[g];
        group->count = group_size(g);
        // Going from the back means that the monster moved into a gap has already been found
        // alive. With hit points 0, 5, 0 the last is dropped, the middle one is kept and then
        // moves to slot 0, leaving a count of 1.
        for (int16_t n = (int16_t)(group->count - 1); n >= 0; n--) {
            if (group->hp[n] >= 1)
                continue;
            // The dead monster's spells end before the last one takes its
            // place, so that their undoing touches the dead, not the moved.
            end_target_spells(g, n);
            const int16_t last = (int16_t)(group->count - 1);
            if (n != last) {
                group->hp[n] = group->hp[last];
                group->status[n] = group->status[last];
                group->level[n] = group->level[last];
                group->armor_class[n] = group->armor_class[last];
                group->hit_modifier[n] = group->hit_modifier[last];
                // The spells on the moved monster must follow it to its new slot, or they would go
                // on pointing at the one it left.
                retarget_spells(g, last, n);
            }
            group->count--;
        }
    }
}

// ---- random picks -------------------------------------------------------------------------

int16_t random_live_monster(int16_t g)
{
    if (!is_group(g))
        return -1;
    int16_t living[GROUP_SIZE];
    int16_t n = 0;
    // The living are collected first and one is drawn from them, so each has the same chance
    // however many dead lie between.
    for (int16_t k = (int16_t)(group_size(g) - 1); k >= 0; k--)
        if (groups[g].hp[k] > 0)
            living[n++] = k;
    if (n == 0)
        return -1;
    return living[random_between(1, n) - 1];
}

int16_t random_melee_group()
{
    int16_t close[MAX_GROUPS];
    int16_t n = 0;
    for (int16_t g = 0; g < group_count; g++)
        if (groups[g].distance <= 1 && random_live_monster(g) != -1)
            close[n++] = g;
    if (n == 0)
        return -1;
    return close[random_between(1, n) - 1];
}
