// The fight's menus in the message window: the party's action, each
// member's battle option and the target group. A click on a printed line
// stands for its key.
#include <cstdio>

#include "engine/combat.h"
#include "engine/explore.h"
#include "engine/items.h"
#include "engine/maps.h"
#include "engine/menu_input.h"
#include "engine/songs.h"
#include "engine/spells.h"
#include "engine/tables.h"
#include "screen/events.h"
#include "screen/general.h"
#include "screen/text.h"
#include "screen/windows.h"

// The common commands; after a member view the fight's picture comes back.
// True when the menu is to be shown again.
static bool common_command(EVENT e)
{
    // do_common_command writes its outcome back into the variable it is given, so it works on a
    // copy of the event and the result is read from there.
    int16_t code = e;
    do_common_command(&code);
    if (code == CODE_VIEW_TAKEN) {
        if (group_count > 0)
            show_group_picture();
        else
            redraw_view();
    }
    return code != CODE_NOTHING;
}

// ---- the party's action ------------------------------------------------------------------

int16_t choose_party_action(BATTLE_CHOICE* choices)
{
    // A fight among members has nowhere to advance or run to: it is Melee
    // at once, each member choosing what he does.
    if (group_count == 0) {
        // Esc in a member's menu makes choose_member_options return -1, which here starts the
        // questions again from the first member, as there is no party menu to go back to.
        while (choose_member_options(choices) == -1)
            ;
        return ACTION_MELEE;
    }
    // The menu is printed again after a refusal, a cancelled choice or a common command, but not
    // after an event that did nothing; otherwise stray events would fill the window with copies.
    bool reprint = true;
    for (;;) {
        if (reprint) {
            print_text("Will the party\n");
            print_text("   (A)dvance\n");
            print_text("   (R)un away\n");
            print_text("   (M)elee\n");
            print_text(">");
        }
        reprint = true;
        const EVENT e = menu_event();
        // line_click counts upward from the prompt line, so the last option is 1 and the first is
        // 3. Adding or removing a menu line shifts these numbers.
        if (is_key(e, 'A') || e == line_click(3)) {
            if (random_melee_group() != -1) {
                refuse("You cannot advance with foes already upon you!\n");
                continue;
            }
            print_text("You are attempting to advance on your foes.\n");
            return ACTION_ADVANCE;
        }
        if (is_key(e, 'R') || e == line_click(2)) {
            print_text("You are attempting to run away.\n");
            return ACTION_RUN_AWAY;
        }
        if (is_key(e, 'M') || e == line_click(1)) {
            // Esc while the members choose comes back to this menu, and the party can still pick
            // another action.
            if (choose_member_options(choices) == -1)
                continue;
            return ACTION_MELEE;
        }
        reprint = common_command(e);
    }
}

// ---- each member's option ----------------------------------------------------------------

int16_t choose_member_options(BATTLE_CHOICE* choices)
{
    // One Esc abandons the whole round of questions. Choices already stored stay in the array, but
    // the next pass starts at member 0 and goes through everyone again.
    for (int16_t m = 0; m < party_size; m++)
        if (choose_member_option(m, &choices[m]) == -1)
            return -1;
    // The callers only compare the result with -1, so any other value means that all members have
    // chosen.
    return 3;
}

// The lines, the keys below and BATTLE_OPTION must stay in the same order, because the option's
// number is worked out as the index plus one.
static const char* const battle_option_lines[7] = {
    "   (A)ttack foes\n", "   (P)arty attack\n", "   (D)efend\n",         "   (U)se an item\n",
    "   (T)orv song\n",   "   (C)ast a spell\n", "   (H)ide in shadows\n"};
static const char battle_option_keys[7] = {'A', 'P', 'D', 'U', 'T', 'C', 'H'};

static bool is_caster_class(uint8_t member_class)
{
    // This relies on the caster classes having consecutive values from CLASS_CONJURER to
    // CLASS_ARCHMAGE.
    return member_class >= CLASS_CONJURER && member_class <= CLASS_ARCHMAGE;
}

int16_t choose_member_option(int16_t m, BATTLE_CHOICE* choice)
{
    const MEMBER* p = &party[m];
    // A member who cannot act, or is not in control of himself, is not asked. Defend is stored so
    // that no choice from an earlier round remains in force.
    if (p->status & (STATUS_DEAD | STATUS_STONED | STATUS_PARALYZED)) {
        choice->option = OPTION_DEFEND;
        return 0;
    }
    if (p->status & (STATUS_INSANE | STATUS_POSSESSED)) {
        choice->option = OPTION_DEFEND;
        return 2;
    }
    if (p->member_class == CLASS_MONSTER || p->member_class == CLASS_ILLUSION) {
        // Monsters and illusions in the party choose for themselves: they attack bare-handed,
        // hence the -1, when they stand in front and a foe is in reach, and otherwise defend.
        if (m < FRONT_POSITIONS && random_melee_group() != -1) {
            choice->option = OPTION_ATTACK;
            choice->value = -1;
            return OPTION_ATTACK;
        }
        choice->option = OPTION_DEFEND;
        return OPTION_DEFEND;
    }
    bool reprint = true;
    for (;;) {
        if (reprint) {
            clear_text_window();
            print_text("Select battle option for ");
            print_text(p->name);
            print_text(":\n");
            for (const char* line : battle_option_lines)
                print_text(line);
            print_text(">");
        }
        reprint = true;
        const EVENT e = menu_event();
        // Only Esc at this level leaves the member's menu. Cancelling a later question, such as
        // the song or the target, breaks out of the switch and shows the options again.
        if (e == EVENT_ESC)
            return -1;
        int16_t option = -1;
        for (int16_t i = 0; i < 7; i++)
            if (is_key(e, battle_option_keys[i]) || e == line_click((int16_t)(7 - i)))
                option = (int16_t)(i + 1);
        switch (option) {
        case OPTION_ATTACK:
            if (random_melee_group() == -1) {
                refuse("There are no foes within melee range of 10 feet.\n");
                break;
            }
            if (m >= FRONT_POSITIONS) {
                refuse("Only members in the first 4 positions may attack physically.\n");
                break;
            }
            choice->option = OPTION_ATTACK;
            choice->value = find_equipped_type(m, ITEM_HAND_WEAPON);
            return OPTION_ATTACK;
        case OPTION_PARTY_ATTACK:
            // The choice is filled in before the target is known. If the pick is cancelled, the
            // half-filled choice is harmless, since the loop goes on until another option
            // overwrites it or Esc abandons the round.
            choice->option = OPTION_PARTY_ATTACK;
            choice->value = find_equipped_type(m, ITEM_HAND_WEAPON);
            choice->target_group = PARTY_GROUP;
            choice->target_index = pick_member();
            if (choice->target_index == -1)
                break;
            return OPTION_PARTY_ATTACK;
        case OPTION_DEFEND:
            print_text("Defending.\n");
            choice->option = OPTION_DEFEND;
            return OPTION_DEFEND;
        case OPTION_USE_ITEM:
            choice->option = OPTION_USE_ITEM;
            print_text("\n");
            // An item whose spell needs no target leaves no target.
            choice->target_group = -1;
            choice->target_index = -1;
            if (choose_item(m, &choice->value, &choice->target_group, &choice->target_index) == -1)
                break;
            return OPTION_USE_ITEM;
        case OPTION_TORV_SONG:
            if (p->member_class != CLASS_TORV) {
                refuse("Not a torv!\n");
                break;
            }
            choice->option = OPTION_TORV_SONG;
            choice->value = pick_song();
            if (choice->value == -1)
                break;
            return OPTION_TORV_SONG;
        case OPTION_CAST_SPELL:
            if (!is_caster_class(p->member_class)) {
                refuse("Not a spell user!\n");
                break;
            }
            choice->option = OPTION_CAST_SPELL;
            // The targets are cleared first, as for items, so that a target from an earlier round
            // cannot pass for this spell's.
            choice->target_group = -1;
            choice->target_index = -1;
            if (choose_spell(m, &choice->value, &choice->target_group, &choice->target_index) == -1)
                break;
            return OPTION_CAST_SPELL;
        case OPTION_HIDE:
            if (p->member_class != CLASS_ROGUE) {
                refuse("Not a rogue!\n");
                break;
            }
            choice->option = OPTION_HIDE;
            // The roll is made once, when the option is chosen, and its result is what later
            // attacks look up. A skill of 40 succeeds on 1 to 40; a failed roll still uses up the
            // member's choice.
            choice->value = p->hide_skill >= random_between(1, 100) ? 1 : 0;
            return OPTION_HIDE;
        default:
            // Events that match no option arrive here with option still -1.
            reprint = common_command(e);
            break;
        }
    }
}

// ---- the target group ----------------------------------------------------------------------

int16_t pick_group()
{
    // Empty groups are skipped, so the printed numbers differ from the group indexes. With living
    // monsters only in groups 0 and 2, the menu shows 1 and 2, and listed turns the answer 2 back
    // into group 2.
    int16_t listed[MAX_GROUPS];
    int16_t n = 0;
    for (int16_t g = 0; g < group_count; g++)
        if (group_size(g) > 0)
            listed[n++] = g;
    // With no group to offer, the party is the answer without a question.
    if (n == 0)
        return PARTY_GROUP;
    for (int16_t i = 0; i < n; i++) {
        char line[32];
        std::snprintf(line, sizeof line, "   (%d) %s(s)\n", i + 1, group_monster(listed[i])->name);
        print_text(line);
    }
    print_text("   (P) Party\n");
    print_text("Pick a group: ");
    for (;;) {
        const EVENT e = pick_event();
        if (e == EVENT_ESC)
            return -1;
        if (is_key(e, 'P') || e == line_click(1)) {
            print_text("Party\n");
            return PARTY_GROUP;
        }
        for (int16_t i = 0; i < n; i++) {
            if (e == EVENT_KEY + '1' + i || e == line_click((int16_t)(n + 1 - i))) {
                print_text(group_monster(listed[i])->name);
                print_text("\n");
                return listed[i];
            }
        }
    }
}
