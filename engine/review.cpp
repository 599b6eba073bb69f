/*
 * Runs the party's visit to the Review Board, where a chosen member can gain a level, buy a spell
 * level or change to another casting class. The visit loops over picking a member and handing that
 * index to a menu, which calls one handler per request; the handlers work directly on the shared
 * party array and print their own answers. By day or by night, the visit ends by turning the party
 * round and stepping it out of the building.
 */
#include "engine/review.h"

#include <cstdint>
#include <cstdio>

#include "engine/clock.h"
#include "engine/explore.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "engine/menu_input.h"
#include "engine/rolls.h"
#include "engine/tables.h"
#include "screen/boxes.h"
#include "screen/general.h"
#include "screen/text.h"
#include "screen/view.h"
#include "screen/windows.h"

namespace {

constexpr int16_t REVIEW_PICTURE = 44;
// A caster knows at most this many levels of his school.
constexpr uint8_t SCHOOL_LEVELS = 7;
// A skill the board raises goes no higher.
constexpr int16_t SKILL_LIMIT = 99;
// Reached at level 28, since blows come from the level divided by four.
constexpr int16_t MOST_BLOWS = 7;

void show_board() {
    show_picture(REVIEW_PICTURE);
    show_view_label("Review Board");
}

void print_name_and(const char* name, const char* text) {
    print_text(name);
    print_text(text);
}

// A class number outside the table falls back to the monster entry, so the lookup stays within
// class_names.
const char* class_name(const MEMBER* p) {
    return class_names[p->member_class < CLASS_COUNT ? p->member_class : uint8_t(CLASS_MONSTER)];
}

// Relies on the five casting classes being consecutive in CLASS, from 6 to 10.
bool is_caster(const MEMBER* p) {
    return p->member_class >= CLASS_CONJURER && p->member_class <= CLASS_ARCHMAGE;
}

// Callers add in 32 bits and clamp here, so 32760 + 20 becomes 32767 instead of wrapping to a
// negative number.
int16_t capped(int32_t v) { return v > INT16_MAX ? int16_t(INT16_MAX) : v < INT16_MIN ? int16_t(INT16_MIN) : int16_t(v); }

// A skill rises by the gain up to 99; one above 99 already stays.
void raise_skill(uint8_t* skill, int16_t gain) {
    // With 97 and a gain of 4 the result is 99. With 120 the limit gives 99, which is lower, so
    // nothing is written; a gain of zero or less changes nothing either.
    int16_t v = int16_t(*skill + gain);
    if (v > SKILL_LIMIT) v = SKILL_LIMIT;
    if (v > *skill) *skill = uint8_t(v);
}

// What a new highest level brings.
void gain_level(int16_t m) {
    MEMBER* p = &party[m];
    // Recorded first, so that regaining this level after a drain will not bring the gains a second
    // time.
    p->max_level = p->level;
    const uint8_t c = p->member_class < CLASS_COUNT ? p->member_class : uint8_t(CLASS_MONSTER);
    const int16_t hp = int16_t(random_between(1, hp_dice_by_class[c]) + attribute_bonus(p->attributes[ATTR_CN]));
    // One roll raises both maximum and current points, so a wounded member stays as many points
    // short as before.
    p->max_hp = capped(int32_t(p->max_hp) + hp);
    p->hp = capped(int32_t(p->hp) + hp);
    switch (c) {
    case CLASS_CONJURER:
    case CLASS_MAGICIAN:
    case CLASS_SORCERER:
    case CLASS_WIZARD:
    case CLASS_ARCHMAGE: {
        const int16_t sp = int16_t(random_between(1, 4) + attribute_bonus(p->attributes[ATTR_IQ]));
        p->sp = capped(int32_t(p->sp) + sp);
        p->max_sp = capped(int32_t(p->max_sp) + sp);
        break;
    }
    case CLASS_ROGUE:
        raise_skill(&p->trap_skill, int16_t(random_between(1, 3) + attribute_bonus(p->attributes[ATTR_DX])));
        raise_skill(&p->hide_skill, int16_t(random_between(1, 3) + attribute_bonus(p->attributes[ATTR_DX])));
        break;
    case CLASS_HUNTER:
        raise_skill(&p->critical_skill, int16_t(random_between(1, 3) + attribute_bonus(p->attributes[ATTR_DX])));
        break;
    case CLASS_WARRIOR:
    case CLASS_PALADIN:
    case CLASS_MONK: {
        // A blow for every four levels, up to seven; the level-ups before
        // the fourth take no blow away from the one a member starts with.
        int16_t blows = int16_t(p->level / 4);
        if (blows > MOST_BLOWS) blows = MOST_BLOWS;
        if (blows < 1) blows = 1;
        // Only ever raises the count, so a member who already has more blows keeps them. Level 10
        // gives 10 / 4 = 2.
        if (blows > p->attacks) p->attacks = uint8_t(blows);
        if (c == CLASS_MONK) p->armor_class = capped(int32_t(p->armor_class) - 1);
        break;
    }
    default: break;
    }
    // Comes after the rolls above, so an attribute raised now first counts at the next level. The
    // redraw is last, to show the finished values.
    raise_random_attribute(m);
    draw_member_line(m);
}

void advancement(int16_t m) {
    MEMBER* p = &party[m];
    print_name_and("The guild leaders deem that ", p->name);
    // No experience is enough beyond the highest level the record holds.
    const uint32_t needed = p->level < UINT8_MAX ? exp_for_level(p->member_class, int16_t(p->level + 1)) : UINT32_MAX;
    if (p->experience < needed) {
        char text[48];
        print_text(" still needth ");
        // The subtraction cannot wrap, because this branch is reached only when experience is
        // below needed.
        std::snprintf(text, sizeof text, "%lu experience points ", (unsigned long)(needed - p->experience));
        print_text(text);
        print_text("prior to advancement...\n");
        return;
    }
    print_text(" hath earned a level of advancement...");
    // One level per request, and the experience is not spent: a member with enough for two levels
    // asks twice. Someone drained from 8 to 5 gets 6, 7 and 8 back without gains, and level 9
    // brings them again.
    p->level++;
    // A level regained after a drain brings nothing more.
    if (p->level > p->max_level) gain_level(m);
}

void spell_acquiring(int16_t m) {
    MEMBER* p = &party[m];
    if (!is_caster(p)) {
        print_name_and(p->name, " is not a spell caster!\n");
        return;
    }
    // The pointer is kept so that the increment after payment changes the same count that was
    // tested.
    uint8_t* school = class_school_level(p, p->member_class);
    const uint8_t k = *school;
    if (k >= SCHOOL_LEVELS) {
        print_text("Thou art at the highest level of spell ability!\n");
        return;
    }
    // One school level for every two character levels, rounded up.
    if ((p->level + 1) / 2 <= k) {
        // At level 5 the limit is (5 + 1) / 2 = 3, so a member with three school levels waits
        // until level 7.
        print_text("Thou cannot acquire new spells yet.\n");
        return;
    }
    // k is the number of levels already known, so it indexes the price of the next one; the check
    // above keeps it at 6 or less.
    const uint16_t price = spell_level_prices[k];
    char text[48];
    print_name_and(class_name(p), " spell level ");
    std::snprintf(text, sizeof text, " %u will cost thee %u", unsigned(k + 1), unsigned(price));
    print_text(text);
    print_text(" in gold. ");
    // Checked before the question, so the subtraction below cannot take more gold than the member
    // has.
    if (p->gold < price) {
        print_text("The spell Sages refuse to teach you until you can pay!\n");
        return;
    }
    print_text("Wilt thou pay?");
    if (!ask_yes_no()) return;
    p->gold -= price;
    (*school)++;
    print_text("The Spell Sages have taught you the lore.\n");
}

// Ties a class to its menu line and its key. The rows must keep their order, because the Wizard
// and Archmage rules count what earlier rows offered.
struct Choice {
    int16_t member_class;
    const char* line;
    char key;
};
const Choice class_choices[5] = {{CLASS_CONJURER, "   Conjurer\n", 'C'},
                                 {CLASS_MAGICIAN, "   Magician\n", 'M'},
                                 {CLASS_SORCERER, "   Sorcerer\n", 'S'},
                                 {CLASS_WIZARD, "   Wizard\n", 'W'},
                                 {CLASS_ARCHMAGE, "   Archmage\n", 'A'}};

// The reverse of the keys in class_choices; a key added there needs a case here, or the choice
// ends in the "Bad review input!" box.
int16_t class_of_key(char key) {
    switch (key) {
    case 'C': return CLASS_CONJURER;
    case 'M': return CLASS_MAGICIAN;
    case 'S': return CLASS_SORCERER;
    case 'W': return CLASS_WIZARD;
    case 'A': return CLASS_ARCHMAGE;
    default: return -1;
    }
}

void class_change(int16_t m) {
    MEMBER* p = &party[m];
    if (!is_caster(p)) {
        print_name_and(p->name, " is not a spell caster!\n");
        return;
    }
    // This also keeps the present class off the list below, since a school with levels in it is
    // skipped.
    if (*class_school_level(p, p->member_class) < 3) {
        print_text("Thou must know at least 3 spell levels in your present art first.\n");
        return;
    }
    print_name_and(p->name, " can become:\n");
    // Schools not learnt yet; the Wizard only after fewer than two others,
    // the Archmage only after none.
    char keys[3];
    // A member with only the Conjurer's school sees Magician and Sorcerer. With two of the first
    // three schools he sees the third and Wizard, with all three only Wizard, and with Wizard
    // learnt too, Archmage.
    int16_t offered = 0;
    for (int16_t i = 0; i < 5 && offered < 3; i++) {
        const Choice& c = class_choices[i];
        if (*class_school_level(p, c.member_class) != 0) continue;
        if (c.member_class == CLASS_WIZARD && offered >= 2) continue;
        if (c.member_class == CLASS_ARCHMAGE && offered > 0) continue;
        print_text(c.line);
        keys[offered++] = c.key;
    }
    if (offered == 0) {
        print_text("   No choices!\nThou cannot change to an old class!\n");
        return;
    }
    // Choice i stands offered - i rows above the prompt.
    const int16_t prompt = int16_t(CLICK_TEXT_ROW + text_row);
    print_text("Change to? ");
    char key = 0;
    while (!key) {
        // Waits until a key or click matches an offered choice. Esc leaves before anything is
        // changed.
        const EVENT e = pick_event();
        if (e == EVENT_ESC) return;
        for (int16_t i = 0; i < offered; i++)
            if (is_key(e, keys[i]) || clicked_line(e, prompt, int16_t(offered - i))) key = keys[i];
    }
    const int16_t new_class = class_of_key(key);
    if (new_class < 0) {
        message_box("Bad review input!");
        return;
    }
    // Level, highest level and experience restart, so each new level brings gains again. Hit
    // points, spell points and school levels are left alone, which is why an old class is not
    // offered again.
    p->member_class = uint8_t(new_class);
    print_text(class_name(p));
    p->level = 1;
    p->max_level = 1;
    p->experience = 0;
    draw_member_line(m);
    print_text("\nDone!\n");
}

// One member before the board until he is done.
void review(int16_t m) {
    int16_t code = 0;
    int16_t prompt = 0;
    // Tested again on every pass, since a command run from this menu may leave the member unable
    // to act.
    while (!member_cannot_act(m)) {
        if (party[m].member_class == CLASS_ILLUSION) {
            print_name_and("The Review Board scoffs at ", party[m].name);
            print_text(".\n");
            return;
        }
        // The menu text is printed again after each handled event, but not after CODE_NOTHING,
        // which would otherwise fill the window while waiting.
        if (code != CODE_NOTHING) {
            print_name_and("The Review Board recognizes ", party[m].name);
            print_text(" the");
            print_text(class_name(&party[m]));
            print_text(".\nWouldst thou like to be reviewed for:\n");
            print_text("Advancement.\n");
            print_text("Spell Acquiring.\n");
            print_text("Class Change.\n");
            print_text("Done.\n\n");
            prompt = int16_t(CLICK_TEXT_ROW + text_row);
            print_text(">");
        }
        code = menu_event();
        if (is_key(code, 'A') || clicked_line(code, prompt, 4)) {
            advancement(m);
        } else if (is_key(code, 'S') || clicked_line(code, prompt, 3)) {
            spell_acquiring(m);
        } else if (is_key(code, 'C') || clicked_line(code, prompt, 2)) {
            class_change(m);
        } else if (is_key(code, 'D') || code == EVENT_ESC || clicked_line(code, prompt, 1)) {
            return;
        } else {
            // Gets the code by address and may change it; if it comes back as CODE_VIEW_TAKEN, the
            // board's picture has to be drawn again.
            do_common_command(&code);
            if (code == CODE_VIEW_TAKEN) show_board();
        }
    }
}

}  // namespace

void visit_review_board() {
    if (!is_daytime()) {
        clear_and_print("The Review Board is closed for the evening. The guild ");
        print_text("leaders will meet with you in the morning.\n\n");
    } else {
        show_board();
        for (;;) {
            clear_and_print("You are in the Halls of Review.\nA clerk asks which ");
            print_text("of you is interested in going before the board?\n");
            const int16_t m = pick_member();
            // A negative index means nobody was picked and is the only way out of the loop; review
            // returns here for the next member.
            if (m < 0) break;
            review(m);
        }
    }
    // Out of the door the party came in by.
    turn_around();
    // The turn must come first, or the party would step further in; enter_square then deals with
    // the square it has moved to.
    step_forward();
    enter_square();
}
