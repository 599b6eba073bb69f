/*
 * Holds the party's records with the class, race and experience tables behind them, and the
 * services that work on them. Records move between memory and a fixed byte layout through
 * decode_member and encode_member, which must agree on every offset. Members are known by slot
 * number, so reordering goes through copy_member_slot, which makes running spells and the song
 * follow the member. The party lines are built as text first and then drawn, with slots beyond
 * party_size shown blank.
 */
#include "engine/members.h"

#include <cstdio>
#include <cstring>

#include "engine/rolls.h"
#include "engine/running_spells.h"
#include "engine/songs.h"
#include "screen/events.h"
#include "screen/general.h"
#include "screen/text.h"
#include "screen/view.h"
#include "screen/windows.h"

const char* const status_names[STATUS_NAME_COUNT] = {"Dead\n",      "Poisoned\n",        "Insane\n",
                                                     "Aged\n",      "Possessed\n",       "Turned to stone\n",
                                                     "Paralyzed\n"};

// ---- classes ----------------------------------------------------------------------

const char* const class_names[CLASS_COUNT] = {" Warrior",  " Paladin",  " Rogue",    " Torv",    " Hunter",
                                              " Monk",     " Conjurer", " Magician", " Sorcerer", " Wizard",
                                              " Archmage", " Monster",  " Illusion"};
const char* const class_abbreviations[CLASS_COUNT] = {"Wa", "Pa", "Ro", "Tv", "Hu", "Mo", "Co",
                                                      "Ma", "So", "Wi", "Am", "Mn", "Il"};
// This table and the class tables around it share one index, the member's class, in the order of
// class_names. A new class needs an entry at the same place in each of them.
const int16_t to_hit_targets[CLASS_COUNT] = {20, 20, 22, 20, 21, 21, 24, 24, 24, 24, 24, 20, 20};
const int16_t levels_per_hit[CLASS_COUNT] = {1, 1, 3, 1, 2, 2, 4, 4, 4, 4, 4, 1, 2};
const int16_t save_targets[CLASS_COUNT] = {17, 13, 15, 17, 15, 15, 12, 12, 12, 12, 12, 17, 17};
const int16_t levels_per_save[CLASS_COUNT] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3};
const int16_t hp_dice_by_class[CLASS_COUNT] = {16, 16, 8, 16, 16, 8, 4, 4, 8, 8, 8, 10, 10};
// Monster and Illusion members show their own picture; their entries are
// never read.
const int16_t class_pictures[CLASS_COUNT] = {30, 31, 32, 33, 34, 35, 36, 36, 36, 36, 37, 0, 0};

// A value as the experience table stores it: the mantissa in bits 3-7 and
// the largest power of ten that leaves it whole in bits 0-2.
static constexpr uint8_t exp_byte(uint32_t value)
{
    // 15000 loses three zeros and is stored as 15 * 8 + 3 = 123. The part left over must be at
    // most 31 to fit its five bits: 32000 would leave 32, whose top bit the cast to a byte cuts
    // off. Zero skips the loop, as it could be divided for ever, and is stored as 0.
    uint32_t power = 0;
    while (value != 0 && value % 10 == 0 && power < 7) {
        value /= 10;
        power++;
    }
    return (uint8_t)((value << 3) | power);
}

// Shared by the rows below that have the same thresholds, so a change here reaches seven classes
// at once.
#define EXP_FIGHTERS                                                                                          \
    {exp_byte(0),     exp_byte(2000),  exp_byte(4000),   exp_byte(7000),   exp_byte(10000),                   \
     exp_byte(15000), exp_byte(20000), exp_byte(30000),  exp_byte(50000),  exp_byte(80000),                   \
     exp_byte(110000), exp_byte(150000), exp_byte(200000)}
#define EXP_MONKS_AND_MAGES                                                                                   \
    {exp_byte(0),     exp_byte(1800),  exp_byte(4000),   exp_byte(6000),   exp_byte(10000),                   \
     exp_byte(14000), exp_byte(19000), exp_byte(29000),  exp_byte(50000),  exp_byte(90000),                   \
     exp_byte(120000), exp_byte(170000), exp_byte(230000)}

const uint8_t experience_table[CLASS_COUNT][EXPERIENCE_LEVELS] = {
    EXP_FIGHTERS,         // Warrior
    EXP_FIGHTERS,         // Paladin
    EXP_FIGHTERS,         // Rogue
    EXP_FIGHTERS,         // Torv
    EXP_FIGHTERS,         // Hunter
    EXP_MONKS_AND_MAGES,  // Monk
    EXP_MONKS_AND_MAGES,  // Conjurer
    EXP_MONKS_AND_MAGES,  // Magician
    {exp_byte(0), exp_byte(7000), exp_byte(15000), exp_byte(25000), exp_byte(40000), exp_byte(60000),
     exp_byte(80000), exp_byte(100000), exp_byte(130000), exp_byte(170000), exp_byte(220000), exp_byte(300000),
     exp_byte(400000)},  // Sorcerer
    {exp_byte(0), exp_byte(20000), exp_byte(50000), exp_byte(80000), exp_byte(120000), exp_byte(160000),
     exp_byte(200000), exp_byte(250000), exp_byte(300000), exp_byte(400000), exp_byte(600000), exp_byte(900000),
     exp_byte(1300000)},  // Wizard
    {exp_byte(0), exp_byte(100000), exp_byte(220000), exp_byte(400000), exp_byte(600000), exp_byte(800000),
     exp_byte(1100000), exp_byte(1400000), exp_byte(1800000), exp_byte(2200000), exp_byte(2600000),
     exp_byte(3000000), exp_byte(4000000)},  // Archmage
    EXP_FIGHTERS,  // Monster
    EXP_FIGHTERS,  // Illusion
};

#undef EXP_FIGHTERS
#undef EXP_MONKS_AND_MAGES

// Entry 0 is for level 1, so the index is the level less one, and the last entry serves everything
// from 32 up. Level 8 is entry 7: five dice of four sides, 5 to 20 points.
const DICE monk_damage_dice[MONK_DICE_LEVELS] = {
    make_dice(1, 2),  make_dice(2, 2),  make_dice(3, 2), make_dice(4, 2), make_dice(5, 2),  // 1-5
    make_dice(4, 4),  make_dice(4, 4),                                                      // 6-7
    make_dice(5, 4),  make_dice(5, 4),                                                      // 8-9
    make_dice(6, 4),  make_dice(6, 4),  make_dice(6, 4), make_dice(6, 4),                   // 10-13
    make_dice(7, 4),  make_dice(7, 4),  make_dice(7, 4),                                    // 14-16
    make_dice(5, 8),  make_dice(5, 8),  make_dice(5, 8), make_dice(5, 8),                   // 17-20
    make_dice(6, 8),  make_dice(6, 8),  make_dice(6, 8), make_dice(6, 8),                   // 21-24
    make_dice(7, 8),  make_dice(7, 8),  make_dice(7, 8),                                    // 25-27
    make_dice(9, 8),  make_dice(9, 8),  make_dice(9, 8),                                    // 28-30
    make_dice(11, 8),                                                                       // 31
    make_dice(13, 8),                                                                       // 32 and above
};

// ---- races -------------------------------------------------------------------------

const char* const race_names[RACE_COUNT] = {"Human",    "Elf",      "Dwarf", "Hobbit",
                                            "Half-Elf", "Half-Orc", "Gnome", "---"};
// Rows follow race_names, without its last entry "---", which is no race for a player.
const uint8_t race_base_attributes[PLAYER_RACES][ATTRIBUTE_COUNT] = {
    {10, 6, 8, 8, 5},   // Human
    {8, 9, 9, 6, 6},    // Elf
    {12, 6, 7, 10, 3},  // Dwarf
    {4, 6, 12, 5, 10},  // Hobbit
    {9, 8, 9, 7, 6},    // Half-Elf
    {11, 3, 8, 11, 4},  // Half-Orc
    {9, 10, 7, 3, 4},   // Gnome
};
const uint8_t race_class_masks[PLAYER_RACES] = {0xFF, 0xEF, 0x3F, 0xED, 0xED, 0xD5, 0xF5};

// ---- the party ---------------------------------------------------------------------

// The built-in party: all Human, 120 gold, no items, no condition, one
// blow, never raised; attributes 10 but one of 16.
static constexpr MEMBER builtin_character(int slot)
{
    // Holds just what differs between the characters; the rest is filled in below with the same
    // values for all or by class.
    struct Character {
        const char* name;
        uint8_t member_class, level, high_attribute;
        int16_t hp;
    };
    constexpr Character characters[MAX_PARTY] = {
        {"Brannoc", CLASS_WARRIOR, 1, ATTR_ST, 28}, {"Ysolde", CLASS_CONJURER, 3, ATTR_IQ, 25},
        {"Tamsk", CLASS_ROGUE, 2, ATTR_DX, 24},     {"Orrin", CLASS_TORV, 3, ATTR_CN, 41},
        {"Kestrel", CLASS_HUNTER, 3, ATTR_LK, 38},  {"Dunmar", CLASS_MONK, 3, ATTR_ST, 30},
        {"Veyra", CLASS_WIZARD, 5, ATTR_IQ, 78},
    };
    const Character& c = characters[slot];
    MEMBER m{};
    // At most 13 characters are copied into a record that was zeroed, so the name ends in a zero
    // without one being written.
    for (int i = 0; c.name[i] != 0 && i < 13; i++)
        m.name[i] = c.name[i];
    m.race = RACE_HUMAN;
    m.member_class = c.member_class;
    for (int i = 0; i < ATTRIBUTE_COUNT; i++)
        m.attributes[i] = m.base_attributes[i] = 10;
    m.attributes[c.high_attribute] = 16;
    m.armor_class = 10;
    m.max_hp = m.hp = c.hp;
    for (int i = 0; i < INVENTORY_SLOTS; i++)
        m.inventory[i] = SLOT_EMPTY;
    m.gold = 120;
    m.level = m.max_level = c.level;
    m.attacks = 1;
    // Adds what belongs to a single class. Warriors have no case and keep the common values.
    switch (c.member_class) {
    case CLASS_CONJURER:
        m.sp = m.max_sp = 25;
        m.conjurer_level = 2;
        break;
    case CLASS_ROGUE:
        m.base_attributes[ATTR_DX] = 16;
        m.trap_skill = 20;
        m.hide_skill = 15;
        break;
    case CLASS_TORV:
        m.songs_left = 3;
        break;
    case CLASS_HUNTER:
        m.critical_skill = 10;
        break;
    case CLASS_MONK:
        m.armor_class = 7;
        break;
    case CLASS_WIZARD:
        m.sp = m.max_sp = 100;
        m.sorcerer_level = m.conjurer_level = m.magician_level = m.wizard_level = 3;
        break;
    }
    return m;
}

// The unchanging copy. The party array below starts with the same seven characters but is altered
// in play, so the original values can still be found here.
const MEMBER builtin_party[MAX_PARTY] = {builtin_character(0), builtin_character(1), builtin_character(2),
                                         builtin_character(3), builtin_character(4), builtin_character(5),
                                         builtin_character(6)};

// Has one slot more than there are members; the extra one starts zeroed.
MEMBER party[PARTY_SLOTS] = {builtin_character(0), builtin_character(1), builtin_character(2),
                             builtin_character(3), builtin_character(4), builtin_character(5),
                             builtin_character(6), MEMBER{}};
// Starts at 0, so the built-in characters lie in their slots but do not count as the party until
// this is raised. Members fill slots 0 to party_size - 1.
int16_t party_size;

// ---- the record's bytes ------------------------------------------------------------

static int16_t get16(const uint8_t* b, int at)
{
    // Low byte first, whatever the machine's own order. The bytes FE FF make 0xFFFE, which the
    // signed cast turns into -2.
    return (int16_t)(uint16_t)(b[at] | (b[at + 1] << 8));
}

static uint32_t get32(const uint8_t* b, int at)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return (uint32_t)b[at] | ((uint32_t)b[at + 1] << 8) | ((uint32_t)b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}

static void put16(uint8_t* b, int at, int32_t value)
{
    // Takes a 32-bit value so that signed and unsigned fields can both be passed, and keeps the
    // low 16 bits: -2 is written as FE FF, which get16 reads back as -2.
    const uint16_t w = (uint16_t)value;
    b[at] = (uint8_t)(w & 0xFF);
    b[at + 1] = (uint8_t)(w >> 8);
}

static void put32(uint8_t* b, int at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = (uint8_t)(value >> (8 * i));
}

// Reads offsets 0 to 93, so b must hold 94 bytes. Numbers are taken as they come, without a range
// check, so code that uses a class or race as an index has to test it first, as member_line_text
// does.
void decode_member(const uint8_t* b, MEMBER* m)
{
    std::memcpy(m->name, b, sizeof m->name);
    // A name that fills its field without a zero would run on into the next field when printed, so
    // the last byte is forced.
    m->name[sizeof m->name - 1] = 0;
    m->hit_bonus = get16(b, 14);
    m->status = (uint16_t)get16(b, 16);
    m->race = b[18];
    m->member_class = b[19];
    for (int i = 0; i < ATTRIBUTE_COUNT; i++) {
        m->attributes[i] = b[20 + i];
        m->base_attributes[i] = b[25 + i];
    }
    m->armor_class = get16(b, 30);
    m->max_hp = get16(b, 32);
    m->hp = get16(b, 34);
    m->sp = get16(b, 36);
    m->max_sp = get16(b, 38);
    for (int i = 0; i < INVENTORY_SLOTS; i++) {
        // Item words and charges lie in separate runs: slot 3 has its word at 40 + 6 = 46 and its
        // charge at 56 + 3 = 59.
        m->inventory[i] = (uint16_t)get16(b, 40 + 2 * i);
        m->charges[i] = b[56 + i];
    }
    m->experience = get32(b, 64);
    m->gold = get32(b, 68);
    m->level = b[72];
    m->max_level = b[73];
    m->sorcerer_level = b[74];
    m->conjurer_level = b[75];
    m->magician_level = b[76];
    m->wizard_level = b[77];
    m->archmage_level = b[78];
    m->trap_skill = b[79];
    m->hide_skill = b[80];
    m->critical_skill = b[81];
    m->songs_left = b[82];
    m->attacks = b[83];
    m->times_raised = b[84];
    // Padding is set to 0 instead of being read, so stray bytes in a record do not reach memory.
    m->pad_85 = 0;
    m->battles_won = get16(b, 86);
    m->picture = b[88];
    m->pad_89 = 0;
    m->bare_extra_damage = get16(b, 90);
    m->bare_damage_dice = b[92];
    m->pad_93 = 0;
}

// The mirror of decode_member: a field moved or added in one has to change in the other. All 94
// bytes are written, so the buffer needs no clearing first.
void encode_member(const MEMBER* m, uint8_t* b)
{
    int i = 0;
    for (; i < (int)sizeof m->name - 1 && m->name[i] != 0; i++)
        b[i] = (uint8_t)m->name[i];
    // Fills the rest of the field, including its last byte, so leftovers of a longer earlier name
    // behind the terminator are not written out.
    for (; i < (int)sizeof m->name; i++)
        b[i] = 0;
    put16(b, 14, m->hit_bonus);
    put16(b, 16, m->status);
    b[18] = m->race;
    b[19] = m->member_class;
    for (i = 0; i < ATTRIBUTE_COUNT; i++) {
        b[20 + i] = m->attributes[i];
        b[25 + i] = m->base_attributes[i];
    }
    put16(b, 30, m->armor_class);
    put16(b, 32, m->max_hp);
    put16(b, 34, m->hp);
    put16(b, 36, m->sp);
    put16(b, 38, m->max_sp);
    for (i = 0; i < INVENTORY_SLOTS; i++) {
        put16(b, 40 + 2 * i, m->inventory[i]);
        b[56 + i] = m->charges[i];
    }
    put32(b, 64, m->experience);
    put32(b, 68, m->gold);
    b[72] = m->level;
    b[73] = m->max_level;
    b[74] = m->sorcerer_level;
    b[75] = m->conjurer_level;
    b[76] = m->magician_level;
    b[77] = m->wizard_level;
    b[78] = m->archmage_level;
    b[79] = m->trap_skill;
    b[80] = m->hide_skill;
    b[81] = m->critical_skill;
    b[82] = m->songs_left;
    b[83] = m->attacks;
    b[84] = m->times_raised;
    b[85] = 0;
    put16(b, 86, m->battles_won);
    b[88] = m->picture;
    b[89] = 0;
    put16(b, 90, m->bare_extra_damage);
    b[92] = m->bare_damage_dice;
    b[93] = 0;
}

// ---- party services ----------------------------------------------------------------

int16_t roll_dice(DICE d)
{
    // A DICE value keeps the number of dice less one in bits 0-4 and an index into dice_sides in
    // bits 5-7. The loop below therefore runs once more than the stored number, and even a value
    // of 0 rolls one die.
    const int16_t sides = dice_sides[(d >> 5) & 7];
    int16_t sum = 0;
    for (int i = 0; i <= (d & 31); i++)
        sum = (int16_t)(sum + random_between(1, sides));
    return sum;
}

// Waits until a member is chosen or Esc is pressed, and returns the slot or -1. With an empty
// party Esc is the only way out.
int16_t pick_member()
{
    int16_t picked = -1;
    print_text("\nPick a party member: ");
    for (;;) {
        const EVENT e = get_event();
        if (e == EVENT_ESC)
            break;
        if (e == EVENT_MOVED) {
            // Movement just lets the pointer be followed over the hotspots; it chooses nothing.
            track_pointer(main_screen_hotspots, 0);
            continue;
        }
        // Key '3' gives slot 2. A click gives the element's distance from the first party line,
        // which is negative for elements before it.
        int16_t n = -1;
        if (e >= EVENT_KEY + '1' && e <= EVENT_KEY + '7')
            n = (int16_t)(e - (EVENT_KEY + '1'));
        else if (e == EVENT_LEFT_BUTTON)
            n = (int16_t)(find_element_at_pointer(main_screen_hotspots) - PARTY_LINE_HOTSPOT);
        // Sorts out other keys, clicks elsewhere and lines without a member; the loop then waits
        // for the next event.
        if (n >= 0 && n < party_size) {
            picked = n;
            print_text(party[n].name);
            break;
        }
    }
    print_text("\n");
    return picked;
}

// Counts the living members other than m, rolls a number among them and walks to that one, so the
// dead take no share of the chance. It returns m itself when there is nobody else, which callers
// have to expect.
int16_t random_other_member(int16_t m)
{
    int16_t living = 0;
    for (int16_t i = 0; i < party_size; i++)
        if (i != m && !(party[i].status & STATUS_DEAD))
            living++;
    // No one to choose: no roll, whose range would be empty.
    if (living == 0)
        return m;
    int16_t k = random_between(1, living);
    // With four members, m = 1 and slot 2 dead, slots 0 and 3 remain. A roll of 2 drops to 1 at
    // slot 0 and to 0 at slot 3, which is returned. The countdown stands last in the test, so that
    // slots passed over do not lower it.
    for (int16_t i = 0; i < party_size; i++)
        if (i != m && !(party[i].status & STATUS_DEAD) && --k == 0)
            return i;
    return m;
}

// Copies a record and moves what refers to its slot number along with it. The source slot keeps
// its contents, so afterwards two slots hold the same member until the caller overwrites one.
void copy_member_slot(int16_t to, int16_t from)
{
    if (to < 0 || to >= PARTY_SLOTS || from < 0 || from >= PARTY_SLOTS || to == from)
        return;
    retarget_spells(PARTY_GROUP, from, to);
    // The singer is remembered by slot, so the number has to change with the copy or the song
    // would pass to whoever comes into the old slot.
    if (song_player == from)
        song_player = to;
    party[to] = party[from];
}

// Takes one member out of the order and puts it in at another place, shifting those between by
// one. Moving slot 3 to slot 1 turns A B C D into A D B C.
void move_member(int16_t to, int16_t from)
{
    if (to == from || to < 0 || to >= MAX_PARTY || from < 0 || from >= MAX_PARTY)
        return;
    // Saved first, because the shifting below starts by overwriting this slot. Spells and the song
    // are carried to the scratch slot too, which keeps them apart from those of the members being
    // shifted.
    copy_member_slot(SCRATCH_SLOT, from);
    if (from > to) {
        // Runs from the vacated slot towards the target, so a slot is copied onward before it is
        // overwritten. The other branch does the same upwards.
        for (int16_t k = from; k > to; k--)
            copy_member_slot(k, (int16_t)(k - 1));
    } else {
        for (int16_t k = from; k < to; k++)
            copy_member_slot(k, (int16_t)(k + 1));
    }
    copy_member_slot(to, SCRATCH_SLOT);
    draw_party();
}

// The highest possible roll, not an average: five dice of four sides count as 20.
static int32_t dice_total(DICE d)
{
    return (int32_t)((d & 31) + 1) * dice_sides[(d >> 5) & 7];
}

uint32_t monster_worth(const MONSTER* monster)
{
    // Two dice of eight for hit points, one die of four for damage, two blows and an armour class
    // of 7 give 16 + 4 * 2 + 10 - 7 = 27. A lower armour class raises the worth.
    const int32_t worth = dice_total(monster->hp_dice) + dice_total(monster->damage_dice) * monster->attack_rate +
                          10 - monster->armor_class;
    // A monster file with a negative blow count or a huge armour class is
    // worth nothing rather than nearly everything.
    return worth < 0 ? 0 : (uint32_t)worth;
}

// Needs a buffer of PARTY_LINE_SIZE bytes. Numbers too wide for their three columns become words,
// so the columns stay in line.
void member_line_text(int16_t n, char* line)
{
    if (n < 0 || n >= party_size) {
        // Forty spaces rather than an empty text, so that drawing the line covers what stood there
        // before.
        std::snprintf(line, PARTY_LINE_SIZE, "%-40s", " ");
        return;
    }
    const MEMBER* m = &party[n];
    char ac[12], max_hp[12], hp[12], max_sp[12], sp[12];
    // The dexterity bonus is subtracted, as lower is better: 10 with a bonus of 2 shows as 8. The
    // sum is kept in 32 bits and the stored armour class is not changed.
    const int32_t shown_ac = m->armor_class - attribute_bonus(m->attributes[ATTR_DX]);
    if (shown_ac < -99)
        std::snprintf(ac, sizeof ac, "WOW");
    else if (shown_ac > 999)
        std::snprintf(ac, sizeof ac, "BAD");
    else
        std::snprintf(ac, sizeof ac, "%3d", (int)shown_ac);
    // Spell points are read as unsigned, so a stored value with its top bit set shows as "WOW" and
    // not as a negative number.
    const uint16_t msp = (uint16_t)m->max_sp, csp = (uint16_t)m->sp;
    if (msp > 999)
        std::snprintf(max_sp, sizeof max_sp, "WOW");
    else
        std::snprintf(max_sp, sizeof max_sp, "%3u", (unsigned)msp);
    if (csp > 999)
        std::snprintf(sp, sizeof sp, "WOW");
    else
        std::snprintf(sp, sizeof sp, "%3u", (unsigned)csp);
    // The class may come straight from a decoded record, so it is tested before it is used as an
    // index.
    const char* abbreviation = m->member_class < CLASS_COUNT ? class_abbreviations[m->member_class] : "??";
    // "-DEAD-" with one more space before it takes the seven columns of the two hit point fields,
    // so the spell points and the class stay where they are on other lines.
    if (m->status & STATUS_DEAD) {
        std::snprintf(line, PARTY_LINE_SIZE, "%-13.13s  %3s   -DEAD- %3s %3s %2s", m->name, ac, max_sp, sp,
                      abbreviation);
        return;
    }
    if (m->max_hp > 999)
        std::snprintf(max_hp, sizeof max_hp, "WOW");
    else
        std::snprintf(max_hp, sizeof max_hp, "%3d", (int)m->max_hp);
    if (m->hp > 999)
        std::snprintf(hp, sizeof hp, "WOW");
    else
        std::snprintf(hp, sizeof hp, "%3d", (int)m->hp);
    std::snprintf(line, PARTY_LINE_SIZE, "%-13.13s  %3s  %3s %3s %3s %3s %2s", m->name, ac, max_hp, hp, max_sp, sp,
                  abbreviation);
}

void draw_member_line(int16_t n)
{
    // Looser than the test in member_line_text: slots from party_size up to the last line are let
    // through, to be drawn blank.
    if (n < 0 || n >= MAX_PARTY)
        return;
    char line[PARTY_LINE_SIZE];
    member_line_text(n, line);
    draw_party_line(line, n);
}

void draw_party()
{
    // Goes through all the lines and not just party_size of them, so the line of a member who has
    // left is wiped.
    for (int16_t n = 0; n < MAX_PARTY; n++)
        draw_member_line(n);
}
