/*
 * Leads the player through the making of a level 1 member: race, rolled attributes, class, name.
 * create_character fills one local record, and the choosers report Esc or a reroll to it through
 * negative results, a reroll going back to the race prompt. The record reaches save_character only
 * after a legal name, so Esc at the race, class or name prompt drops it without saving.
 */
#include "engine/create_character.h"

#include <cstdio>
#include <cstring>

#include "engine/members.h"
#include "engine/menu_input.h"
#include "engine/roster.h"
#include "engine/rolls.h"
#include "screen/events.h"
#include "screen/general.h"
#include "screen/text.h"
#include "screen/view.h"
#include "screen/windows.h"

// The bottom line of the message window, where "(More)" stands.
constexpr EVENT BOTTOM_LINE_CLICK = CLICK_TEXT_ROW + TEXT_ROWS - 1;

// The roll is added in 16 bits and capped before it is narrowed: a base of 14 and a roll of 6 give
// 20, stored as 18. An index outside the table yields 0 instead of reading past it.
uint8_t roll_attribute(int16_t race, int16_t attribute)
{
    if (race < 0 || race >= PLAYER_RACES || attribute < 0 || attribute >= ATTRIBUTE_COUNT)
        return 0;
    const int16_t value = (int16_t)(race_base_attributes[race][attribute] + random_between(0, 6));
    return (uint8_t)(value > 18 ? 18 : value);
}

// The race by digit or a click on its line; -1 after Esc.
static int16_t choose_race()
{
    clear_text_window();
    print_text("Select a race for your new character:\n");
    for (int16_t r = 0; r < PLAYER_RACES; r++) {
        char line[24];
        std::snprintf(line, sizeof line, "%d) %s\n", r + 1, race_names[r]);
        print_text(line);
    }
    print_text(">");
    for (;;) {
        const EVENT e = pick_event();
        if (e == EVENT_ESC)
            return -1;
        int16_t race = -1;
        if (e >= EVENT_KEY + '1' && e < EVENT_KEY + '1' + PLAYER_RACES)
            race = (int16_t)(e - (EVENT_KEY + '1'));
        for (int16_t r = 0; r < PLAYER_RACES && race < 0; r++)
            if (e == line_click((int16_t)(PLAYER_RACES - r)))
                race = r;
        if (race >= 0) {
            print_text(race_names[race]);
            print_text("\n");
            return race;
        }
    }
}

// Each call overwrites all attributes, their base copies and max_hp, so nothing of an earlier roll
// survives a reroll.
static void roll_attributes(MEMBER* m, int16_t race)
{
    for (int16_t a = 0; a < ATTRIBUTE_COUNT; a++)
        m->attributes[a] = m->base_attributes[a] = roll_attribute(race, a);
    // A roll of 7 and a Constitution bonus of 2 give 7 + 2 + 14 = 23 hit points.
    m->max_hp = (int16_t)(random_between(0, 15) + attribute_bonus(m->attributes[ATTR_CN]) + 14);
    // Indexed by attribute number, so the order must match the ATTR_ constants.
    static const char* const formats[ATTRIBUTE_COUNT] = {"Strength: %u\n", "IQ: %u\n", "Dexterity: %u\n",
                                                         "Constitution: %u\n", "Luck: %u\n"};
    for (int16_t a = 0; a < ATTRIBUTE_COUNT; a++) {
        char line[24];
        std::snprintf(line, sizeof line, formats[a], (unsigned)m->attributes[a]);
        print_text(line);
    }
    print_text("\n(More)");
    for (;;) {
        const EVENT e = menu_event();
        if (e == EVENT_KEY + 'M' || e == EVENT_KEY + 'm' || e == EVENT_SPACE || e == BOTTOM_LINE_CLICK)
            break;
        if (e == EVENT_MOVED)
            track_pointer(main_screen_hotspots, 0);
    }
    print_text("\n");
}

// Must differ from -1, which means Esc, and from the class indices, which start at 0.
constexpr int16_t CHOOSE_REROLL = -2;

// A class the race allows, by its running number or a click; -2 for a
// reroll, -1 after Esc.
static int16_t choose_class(int16_t race)
{
    // Maps the running number on screen back to the class index. If the mask allows classes 0, 1
    // and 3, key 3 gives pick 2 and offered[2] is 3.
    int16_t offered[CREATION_CLASSES];
    int16_t count = 0;
    for (int16_t c = 0; c < CREATION_CLASSES; c++) {
        if (!(race_class_masks[race] & (1 << c)))
            continue;
        offered[count++] = c;
        char line[24];
        std::snprintf(line, sizeof line, "%d)%s\n", count, class_names[c]);
        print_text(line);
    }
    print_text("\n    (REROLL)\n");
    print_text(">");
    for (;;) {
        const EVENT e = pick_event();
        if (e == EVENT_ESC)
            return -1;
        if (e == EVENT_KEY + 'R' || e == EVENT_KEY + 'r' || e == line_click(1))
            return CHOOSE_REROLL;
        int16_t pick = -1;
        if (e >= EVENT_KEY + '1' && e < EVENT_KEY + '1' + count)
            pick = (int16_t)(e - (EVENT_KEY + '1'));
        // Class line i stands above the blank line and "(REROLL)".
        for (int16_t i = 0; i < count && pick < 0; i++)
            if (e == line_click((int16_t)(count - i + 2)))
                pick = i;
        if (pick >= 0) {
            print_text(class_names[offered[pick]]);
            print_text("\n");
            return offered[pick];
        }
    }
}

// The name, typed until it is legal and free; false after Esc.
static bool read_new_name(char* name)
{
    for (;;) {
        clear_text_window();
        print_text("Enter the new member's name.\n");
        print_text(">");
        if (read_line(name, ROSTER_NAME_SIZE) != 0)
            return false;
        // Only a leading star is refused; one further on in the name passes this test.
        if (name[0] == 0 || name[0] == '*')
            print_text("Illegal name!\n");
        else if (roster_name_in_use(name))
            print_text("That name is already in use!\n");
        else
            return true;
    }
}

void create_character()
{
    if (roster_count >= ROSTER_LIMIT) {
        print_text("Roster is full! No save performed.\n");
        return;
    }
    MEMBER m;
    // Fields not set below rely on this: the skills and spell points of classes without them stay
    // 0.
    std::memset(&m, 0, sizeof m);
    int16_t race, member_class;
    for (;;) {
        race = choose_race();
        if (race < 0)
            return;
        roll_attributes(&m, race);
        member_class = choose_class(race);
        if (member_class == -1)
            return;
        if (member_class != CHOOSE_REROLL)
            break;
    }
    clear_text_window();
    show_picture(class_pictures[member_class]);
    show_view_label(class_names[member_class]);
    char name[ROSTER_NAME_SIZE];
    if (!read_new_name(name))
        return;

    set_text_field(m.name, sizeof m.name, name);
    m.race = (uint8_t)race;
    m.member_class = (uint8_t)member_class;
    m.armor_class = member_class == CLASS_MONK ? 9 : 10;
    m.hp = m.max_hp;
    // A roll of 3 with an IQ bonus of 1 gives 14 spell points.
    if (member_class == CLASS_CONJURER || member_class == CLASS_MAGICIAN)
        m.sp = m.max_sp = (int16_t)(10 + random_between(0, 7) + attribute_bonus(m.attributes[ATTR_IQ]));
    for (int i = 0; i < INVENTORY_SLOTS; i++)
        m.inventory[i] = SLOT_EMPTY;
    // Starting gold lies between 110 and 170.
    m.gold = (uint32_t)(110 + random_between(0, 60));
    m.level = m.max_level = 1;
    m.conjurer_level = member_class == CLASS_CONJURER ? 1 : 0;
    m.magician_level = member_class == CLASS_MAGICIAN ? 1 : 0;
    const uint8_t dx_bonus = attribute_bonus(m.attributes[ATTR_DX]);
    if (member_class == CLASS_ROGUE) {
        m.trap_skill = (uint8_t)(15 + dx_bonus);
        m.hide_skill = (uint8_t)(10 + dx_bonus);
    }
    if (member_class == CLASS_HUNTER)
        m.critical_skill = (uint8_t)(5 + dx_bonus);
    m.songs_left = member_class == CLASS_TORV ? 1 : 0;
    m.attacks = 1;
    save_character(-1, &m);
}
