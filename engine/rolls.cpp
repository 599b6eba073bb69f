/*
 * Applies the game's rules to the shared party array, which is changed in place by member index.
 * Hit rolls, saves, the character sheet and experience thresholds turn a class into a table row
 * through rules_class before they read the tables. Points, songs, gold and experience are held at
 * a limit when they are added to. A monster becomes a member through join_monster, which has
 * member_from_monster fill the slot before the party grows. Apart from show_character,
 * target_saves and member_from_monster, the functions that take a member index use it unchecked,
 * so it must be valid.
 */
#include "engine/rolls.h"

#include <cstdio>

#include "engine/combat_actions.h"
#include "engine/damage.h"
#include "engine/items.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "engine/songs.h"
#include "engine/tables.h"
#include "screen/boxes.h"
#include "screen/events.h"
#include "screen/general.h"
#include "screen/text.h"
#include "screen/view.h"
#include "screen/windows.h"

// The rules' tables are indexed by class; a class from outside the tables
// plays by the Monster row.
static int16_t rules_class(int16_t member_class)
{
    return member_class >= 0 && member_class < CLASS_COUNT ? member_class : (int16_t)CLASS_MONSTER;
}

uint8_t attribute_bonus(int16_t v)
{
    return v < 15 ? 0 : (uint8_t)(v - 14);
}

// A higher target_ac lowers the number needed, so a low armor class protects better. If the class
// gains a point every 2 levels and its target is 20, a level 7 attacker adds 3 and needs 15
// against armor class 5, which a roll of 12 just reaches. No roll hits or misses by itself.
bool roll_to_hit(int16_t member_class, int16_t level, int16_t bonus, int16_t target_ac)
{
    const int16_t c = rules_class(member_class);
    const int32_t roll = random_between(1, 20) + level / levels_per_hit[c] + bonus;
    return roll >= to_hit_targets[c] - target_ac;
}

// Works like roll_to_hit, but the target depends on the class alone; what makes a save harder or
// easier has to come in through bonus.
bool roll_save(int16_t member_class, int16_t level, int16_t bonus)
{
    const int16_t c = rules_class(member_class);
    const int32_t roll = random_between(1, 20) + level / levels_per_save[c] + bonus;
    return roll >= save_targets[c];
}

bool target_saves(int16_t group, int16_t index)
{
    // A monster's saving throw prints nothing.
    if (group != PARTY_GROUP)
        return monster_saving_roll(group, index);
    if (index < 0 || index >= MAX_PARTY)
        return false;
    const MEMBER* m = &party[index];
    if (m->status & STATUS_DEAD)
        return false;
    // Luck counts as a third, rounded down, less 3. With save_modifier at 0, a luck of 9 to 11
    // changes nothing and 18 adds 3.
    if (!roll_save(m->member_class, m->level, (int16_t)(m->attributes[ATTR_LK] / 3 + save_modifier - 3)))
        return false;
    print_text(m->name);
    print_text(" saves!\n");
    return true;
}

void drain_spell_points(int16_t m, int16_t n)
{
    MEMBER* p = &party[m];
    p->sp = p->sp < n ? 0 : (int16_t)(p->sp - n);
}

static bool is_caster(const MEMBER* m)
{
    // This is a range test on the class numbers, so the casting classes must stay together between
    // Conjurer and Archmage, with no other class among them.
    return m->member_class >= CLASS_CONJURER && m->member_class <= CLASS_ARCHMAGE;
}

void regenerate_spell_points(int16_t n, bool daylight)
{
    if (daylight && !is_daylight_outdoors())
        return;
    for (int16_t i = 0; i < party_size; i++) {
        MEMBER* p = &party[i];
        if (!is_caster(p) || (p->status & STATUS_DEAD))
            continue;
        // The sum is taken in 32 bits so that it cannot overflow before it is brought into 0 to
        // max_sp; a negative n takes points away.
        const int32_t sp = p->sp + n;
        if (sp > p->max_sp)
            p->sp = p->max_sp;
        else if (sp < 0)
            p->sp = 0;
        else
            p->sp = (int16_t)sp;
    }
}

void add_torv_songs(int16_t m, int16_t n)
{
    MEMBER* p = &party[m];
    if (p->member_class != CLASS_TORV || (p->status & STATUS_DEAD))
        return;
    // A Torv holds at most one song per level: at level 5 with 4 songs left, adding 3 makes 7,
    // which is cut to 5.
    const int32_t songs = p->songs_left + n;
    if (songs > p->level)
        p->songs_left = p->level;
    else if (songs < 0)
        p->songs_left = 0;
    else
        p->songs_left = (uint8_t)songs;
}

void add_party_torv_songs(int16_t n)
{
    for (int16_t i = 0; i < party_size; i++)
        add_torv_songs(i, n);
}

bool party_has_hostile_monster()
{
    for (int16_t i = 0; i < party_size; i++) {
        const MEMBER* m = &party[i];
        // A living monster in the party counts as hostile once it is insane; insane members of
        // other classes do not.
        if (m->member_class == CLASS_MONSTER && !(m->status & STATUS_DEAD) && (m->status & STATUS_INSANE))
            return true;
    }
    return false;
}

// The bottom line of the message window, where "(More)" stands.
constexpr EVENT BOTTOM_LINE_CLICK = CLICK_TEXT_ROW + TEXT_ROWS - 1;

// Waits for M, Space or a click on the bottom line.
static void wait_for_more()
{
    for (;;) {
        EVENT e = get_event();
        // A left click is turned into the number of the screen element under the pointer, so that
        // it can be compared with BOTTOM_LINE_CLICK below.
        if (e == EVENT_LEFT_BUTTON)
            e = (EVENT)(CLICK_BASE + find_element_at_pointer(main_screen_hotspots));
        if (e == EVENT_KEY + 'M' || e == EVENT_KEY + 'm' || e == EVENT_SPACE || e == BOTTOM_LINE_CLICK)
            return;
        if (e == EVENT_MOVED)
            track_pointer(main_screen_hotspots, 0);
    }
}

void show_character(int16_t m)
{
    if (m < 0 || m >= MAX_PARTY)
        return;
    const MEMBER* p = &party[m];
    // Only the mapped class is used as an index, which keeps class_pictures and class_names within
    // their rows. Monsters and illusions show the picture stored in the member instead.
    const int16_t c = rules_class(p->member_class);
    const bool own_picture = c == CLASS_MONSTER || c == CLASS_ILLUSION;
    show_picture(own_picture ? p->picture : class_pictures[c]);
    show_view_label(p->name);

    char text[96];
    clear_text_window();
    std::snprintf(text, sizeof text, "Name: %s\nRace: %s\nClass:%s\n", p->name,
                  race_names[p->race < RACE_COUNT ? p->race : (uint8_t)RACE_NONE], class_names[c]);
    print_text(text);
    std::snprintf(text, sizeof text, "St: %u  IQ: %u\nDx: %u  Cn: %u\nLk: %u  HP: %d\n", p->attributes[ATTR_ST],
                  p->attributes[ATTR_IQ], p->attributes[ATTR_DX], p->attributes[ATTR_CN], p->attributes[ATTR_LK],
                  p->hp);
    print_text(text);
    std::snprintf(text, sizeof text, "Lvl: %u  SpPt: %u\nExper: %lu\nGold: %lu\n", p->level, (unsigned)(uint16_t)p->sp,
                  (unsigned long)p->experience, (unsigned long)p->gold);
    print_text(text);
    print_text("   \n");
    print_text("\n(More)");
    wait_for_more();

    clear_text_window();
    std::snprintf(text, sizeof text, "Name: %s\n", p->name);
    print_text(text);
    list_items(m, false);
    std::snprintf(text, sizeof text, "Conj: %u  Sorc: %u\nMagi: %u  Wizd: %u\n", p->conjurer_level,
                  p->sorcerer_level, p->magician_level, p->wizard_level);
    print_text(text);
    print_text("(More)");
    wait_for_more();

    clear_text_window();
    std::snprintf(text, sizeof text, "Name: %s\n", p->name);
    print_text(text);
    print_text("Current status:\n");
    if (p->status == 0)
        print_text("OK\n");
    // Bit n of the status belongs to status_names[n], so the order of the names must follow the
    // order of the flags. Several can be printed.
    for (int bit = 0; bit < STATUS_NAME_COUNT; bit++)
        if (p->status & (1u << bit))
            print_text(status_names[bit]);
    print_text("\n");
}

int16_t join_monster(int16_t mon)
{
    if (mon < 0 || mon >= monster_count) {
        message_box("Attempt to access non-existant monster!");
        return -1;
    }
    if (party_size >= MAX_PARTY) {
        print_text("No room in your party. ");
        print_text(monster_table[mon].name);
        print_text(" cannot join!\n");
        return -1;
    }
    const int16_t slot = party_size;
    member_from_monster(mon, slot);
    // The count goes up only after the slot is filled, so code that walks the party does not meet
    // a half-built member.
    party_size++;
    draw_member_line(slot);
    return slot;
}

static uint8_t byte_range(int32_t v)
{
    return v < 0 ? 0 : v > 255 ? 255 : (uint8_t)v;
}

void member_from_monster(int16_t mon, int16_t slot)
{
    // The slot is not compared with party_size, so a caller may fill one that the party does not
    // count yet, as join_monster does.
    if (mon < 0 || mon >= MONSTER_SLOTS || slot < 0 || slot >= PARTY_SLOTS)
        return;
    const MONSTER* t = &monster_table[mon];
    MEMBER* m = &party[slot];
    set_text_field(m->name, sizeof m->name, t->name);
    m->hit_bonus = 0;
    m->status = 0;
    m->race = RACE_NONE;
    m->member_class = CLASS_MONSTER;
    // A value of 10 is neutral: attribute_bonus gives 0 for it, and as luck in target_saves it
    // adds 10 / 3 - 3 = 0.
    for (int i = 0; i < ATTRIBUTE_COUNT; i++)
        m->attributes[i] = m->base_attributes[i] = 10;
    m->armor_class = t->armor_class;
    m->max_hp = m->hp = roll_dice(t->hp_dice);
    m->sp = m->max_sp = 0;
    for (int i = 0; i < INVENTORY_SLOTS; i++)
        m->inventory[i] = SLOT_EMPTY;
    m->gold = 0;
    // The level is cut to a byte first, and the experience below is worked out from the cut value,
    // so that the two agree.
    m->level = m->max_level = byte_range(t->level);
    m->experience = exp_for_level(CLASS_MONSTER, m->level);
    m->sorcerer_level = m->conjurer_level = m->magician_level = m->wizard_level = m->archmage_level = 0;
    m->trap_skill = m->hide_skill = m->critical_skill = m->songs_left = 0;
    m->attacks = byte_range(t->attack_rate);
    m->times_raised = 0;
    m->battles_won = 0;
    m->picture = byte_range(t->picture);
    m->bare_extra_damage = t->extra_damage;
    m->bare_damage_dice = t->damage_dice;
}

static void add_to_account(uint32_t* account, uint32_t n)
{
    // Comparing n with the room left avoids a sum that could wrap around 32 bits. At 3,999,999,990
    // the room is 10, so adding 50 gives exactly the limit.
    const uint32_t room = *account < ACCOUNT_LIMIT ? ACCOUNT_LIMIT - *account : 0;
    *account = n < room ? *account + n : ACCOUNT_LIMIT;
}

void add_gold(int16_t m, uint32_t n)
{
    add_to_account(&party[m].gold, n);
}

void add_experience(int16_t m, uint32_t n)
{
    add_to_account(&party[m].experience, n);
}

// The low three bits are a power of ten and the high five bits its multiplier. The byte 147 holds
// 3 and 18, which gives 18,000. The largest result, 31 times 10,000,000, fits easily in 32 bits.
uint32_t decode_exp_byte(uint8_t x)
{
    uint32_t value = 1;
    for (int i = 0; i < (x & 7); i++)
        value *= 10;
    return value * (uint32_t)(x >> 3);
}

uint32_t exp_for_level(int16_t member_class, int16_t level)
{
    const int16_t c = rules_class(member_class);
    if (level <= 0)
        return 0;
    if (level <= EXPERIENCE_LEVELS)
        return decode_exp_byte(experience_table[c][level - 1]);
    // Past the end of the table the cost grows in equal steps of the last entry: a level 15 beyond
    // the table needs three times that entry.
    return decode_exp_byte(experience_table[c][EXPERIENCE_LEVELS - 1]) * (uint32_t)(level - 12);
}

void raise_random_attribute(int16_t m)
{
    MEMBER* p = &party[m];
    int16_t candidates = 0;
    for (int i = 0; i < ATTRIBUTE_COUNT; i++)
        if (p->base_attributes[i] < 18)
            candidates++;
    if (candidates == 0)
        return;
    // k picks one of the attributes still below 18 with equal chance. With bases 18, 12, 18, 9, 15
    // there are three candidates, and k = 2 raises the fourth attribute. The test for 18 must stay
    // ahead of --k, or full attributes would be counted too.
    int16_t k = random_between(1, candidates);
    for (int i = 0; i < ATTRIBUTE_COUNT; i++) {
        if (p->base_attributes[i] < 18 && --k == 0) {
            p->base_attributes[i]++;
            if (p->attributes[i] < 255)
                p->attributes[i]++;
            return;
        }
    }
}

// The pointer leads into the member itself, so writing through it changes the school level; check
// for nullptr first.
uint8_t* class_school_level(MEMBER* p, int16_t member_class)
{
    switch (member_class) {
    case CLASS_CONJURER:
        return &p->conjurer_level;
    case CLASS_MAGICIAN:
        return &p->magician_level;
    case CLASS_SORCERER:
        return &p->sorcerer_level;
    case CLASS_WIZARD:
        return &p->wizard_level;
    case CLASS_ARCHMAGE:
        return &p->archmage_level;
    default:
        return nullptr;
    }
}

// The school level that the member's own class learns.
static uint8_t* own_school_level(MEMBER* p)
{
    return class_school_level(p, p->member_class);
}

void drain_level(int16_t m)
{
    MEMBER* p = &party[m];
    if (p->level == 0)
        return;
    p->level--;
    // Experience falls to the threshold of the new level. max_level is left alone, since
    // restore_levels uses it to bring the level back.
    p->experience = exp_for_level(p->member_class, p->level);
    if (p->level == 0) {
        print_text(p->name);
        print_text(" is totally drained of life!\n");
        kill_member(m);
    }
    uint8_t* school = own_school_level(p);
    // A school level may be at most half the member's level, rounded up: a drain from 7 to 6
    // leaves a limit of 3.
    const uint8_t limit = (uint8_t)((p->level + 1) >> 1);
    if (school && *school > limit)
        *school = limit;
    draw_member_line(m);
}

void restore_levels(int16_t m)
{
    MEMBER* p = &party[m];
    print_text(p->name);
    if (p->level < p->max_level) {
        p->level = p->max_level;
        p->experience = exp_for_level(p->member_class, p->max_level);
        print_text(" has been restored.\n");
        draw_member_line(m);
    } else {
        print_text(" has no need for level restoration.\n");
    }
}

// Each condition is tested by itself, so a member who is both dead and stoned gets both messages.
// As it prints, call it once per attempted action.
bool member_cannot_act(int16_t m)
{
    const MEMBER* p = &party[m];
    bool cannot = false;
    if (p->status & STATUS_DEAD) {
        print_text(p->name);
        print_text(" is dead!\n");
        cannot = true;
    }
    if (p->status & STATUS_STONED) {
        print_text(p->name);
        print_text(" has been turned to stone and cannot move!\n");
        cannot = true;
    }
    if (p->status & STATUS_PARALYZED) {
        print_text(p->name);
        print_text(" has been paralyzed and cannot move!\n");
        cannot = true;
    }
    return cannot;
}
