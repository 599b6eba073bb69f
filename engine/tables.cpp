/*
 * Holds the adventure's working tables and the constant records they start from. A static object
 * at the end runs fill_builtin_tables before main, which copies the constant records into the
 * writable tables, zeroes the remaining slots and sets the counts. Later calls to the same
 * function discard whatever the tables held and return to that state. The constant arrays are
 * never written here, so the reset can be repeated. Some records refer to others by position, so
 * their order matters as much as their contents.
 */
#include "engine/tables.h"

#include <cstring>

#include "engine/specials.h"

ITEM item_table[ITEM_SLOTS];
// Each count belongs to the table declared just above it and must change together with it, since
// nothing in the records marks the end of the used part.
int16_t item_count;
SPELL spell_table[SPELL_SLOTS];
int16_t spell_count;
MONSTER monster_table[MONSTER_SLOTS];
int16_t monster_count;
SPECIAL special_table[SPECIAL_SLOTS];
int16_t special_count;
MAP current_map;

// Warrior, Paladin, Rogue, Torv, Hunter, Monk, Conjurer, Magician, Sorcerer,
// Wizard, Archmage, Monster, Illusion: the three lower mage classes share a
// bit, the two upper ones another.
const uint8_t CLASS_MASK[CLASS_COUNT] = {0x80, 0x04, 0x10, 0x08, 0x02, 0x01, 0x40,
                                         0x40, 0x40, 0x20, 0x20, 0x00, 0x00};

// Indexed by the levels already known: entry 0, 1000 gold, buys the first level and entry 6,
// 40000, the seventh. The last price is above 32767, so it needs the unsigned type and must not
// pass through an int16_t.
const uint16_t spell_level_prices[7] = {1000, 2000, 4000, 7000, 10000, 20000, 40000};

// name, uses, damage, pad, armour, hit, extra damage, extra chance, type,
// spell, classes, pad, price, attack verb, hit verb
const ITEM builtin_items[BUILTIN_ITEMS] = {
    {"Torch", 5, make_dice(4, 6), 0, 0, 0, DAMAGE_NOTHING, 0, ITEM_MISCELLANEOUS, 0, 0xFF, 0, 4,
     "swings at", "and hits for"},
    {"Broadsword", 0, make_dice(2, 4), 0, 0, 0, DAMAGE_NOTHING, 100, ITEM_HAND_WEAPON, -1, 0x8F, 0, 10,
     "swings at", "hits for"},
    {"Short Sword", 0, make_dice(1, 8), 0, 0, 0, DAMAGE_NOTHING, 100, ITEM_HAND_WEAPON, -1, 0xBF, 0, 8,
     "swings at", "hits for"},
    {"Staff", 12, make_dice(1, 6), 0, 0, 0, DAMAGE_NOTHING, 100, ITEM_HAND_WEAPON, -1, 0xFF, 0, 8,
     "swings at", "hits for"},
    {"Mandolin", 0, make_dice(1, 12), 0, 0, 0, DAMAGE_NOTHING, 100, ITEM_INSTRUMENT, -1, 0x08, 0, 12,
     "plays the mandolin", "makes music for"},
    {"Small Shield", 0, make_dice(1, 2), 0, 1, 0, DAMAGE_NOTHING, 100, ITEM_SHIELD, -1, 0xBF, 0, 6, "", ""},
    {"Leather Armor", 0, make_dice(1, 2), 0, 2, 0, DAMAGE_NOTHING, 100, ITEM_ARMOR, -1, 0xBF, 0, 20, "", ""},
    {"Chain Mail", 0, make_dice(1, 2), 0, 3, 0, DAMAGE_NOTHING, 100, ITEM_ARMOR, -1, 0x8F, 0, 30, "", ""},
    {"Robes", 0, make_dice(1, 2), 0, 1, 0, DAMAGE_NOTHING, 100, ITEM_ARMOR, -1, 0xFF, 0, 10, "", ""},
    {"Bow", 0, make_dice(1, 2), 0, 0, 0, DAMAGE_NOTHING, 100, ITEM_BOW, -1, 0xFF, 0, 8, "pulls bow",
     "lets arrow fly for"},
    {"Arrows", 10, make_dice(1, 6), 0, 0, 0, DAMAGE_NOTHING, 100, ITEM_ARROW, 0, 0xFF, 0, 5, "shoots at",
     "hits for"},
};

// name, code, school, level, cost, range, range kind, effect, target, dice,
// pad, duration, parameter, message
const SPELL builtin_spells[BUILTIN_SPELLS] = {
    {"Mage Flame", "MAFL", SCHOOL_CONJURER, 1, 2, 3, RANGE_NORMAL, EFFECT_LIGHT, TARGET_NONE,
     make_dice(1, 4), 0, DURATION_LONG, 0, "A glow surrounds you."},
    {"Arc Fire", "ARFI", SCHOOL_CONJURER, 1, 2, 4, RANGE_NORMAL, EFFECT_DAMAGE, TARGET_SINGLE,
     make_dice(1, 6), 0, DURATION_ONE_TURN, 0, "Flame surrounds"},
    {"Cure", "CURE", SCHOOL_CONJURER, 2, 4, 0, RANGE_NORMAL, EFFECT_HEAL, TARGET_SINGLE, make_dice(1, 8), 0,
     DURATION_ONE_TURN, 0, "White light envelops"},
    {"Trap Zap", "TRZP", SCHOOL_MAGICIAN, 1, 1, 3, RANGE_NORMAL, EFFECT_TRAP_DESTRUCTION, TARGET_NONE,
     make_dice(1, 2), 0, DURATION_ONE_TURN, 0, "A magic field forms."},
    {"Scry Sight", "SCSI", SCHOOL_MAGICIAN, 2, 4, 4, RANGE_NORMAL, EFFECT_SCRY_SIGHT, TARGET_NONE,
     make_dice(1, 2), 0, DURATION_ONE_TURN, 0, ""},
    {"War Strike", "WAST", SCHOOL_CONJURER, 2, 5, 3, RANGE_DOUBLE, EFFECT_DAMAGE, TARGET_GROUP,
     make_dice(5, 4), 0, DURATION_ONE_TURN, 0, "Lightning strikes"},
    {"Instant Wolf", "INWO", SCHOOL_CONJURER, 3, 6, 1, RANGE_NORMAL, EFFECT_SUMMON_MONSTER, TARGET_NONE,
     make_dice(1, 2), 0, DURATION_PERMANENT, 6, "A wolf appears!"},
    {"Mystic Shield", "MYSH", SCHOOL_MAGICIAN, 2, 4, 1, RANGE_NORMAL, EFFECT_ARMOR_CLASS_BONUS, TARGET_GROUP,
     make_dice(1, 2), 0, DURATION_MEDIUM, 4, "A blue glow surrounds"},
    {"Accuracy Aid", "ACAI", SCHOOL_MAGICIAN, 1, 4, 1, RANGE_NORMAL, EFFECT_HIT_BONUS, TARGET_GROUP,
     make_dice(1, 2), 0, DURATION_COMBAT, 2, "Inspiration fills"},
    {"Dispel Magic", "DIMA", SCHOOL_MAGICIAN, 3, 6, 1, RANGE_NORMAL, EFFECT_DISPEL_MAGIC, TARGET_GROUP,
     make_dice(1, 2), 0, DURATION_ONE_TURN, 0, "Magic is dispelled on"},
};

// name, distance (bits 4-7), spare, moves, blows, illusion, picture, options
// by round, extra damage, armour class, most in a group, hit dice, damage
// dice, attack, resistance, ranged dice, pad, ranged extra damage, range,
// ranged message, ranged kind, level, gold
const MONSTER builtin_monsters[BUILTIN_MONSTERS] = {
    {"Orc", 4 << 4, 0, 1, 1, 0, 0, {1, 1, 1, 1}, DAMAGE_NOTHING, 9, 10, make_dice(4, 6), make_dice(1, 6),
     "swings at", 0, 0, 0, DAMAGE_NOTHING, 0, "", RANGED_NONE, 0, make_dice(4, 8), 0},
    {"Magician", 8 << 4, 0, 1, 1, 0, 15, {3, 2, 3, 2}, DAMAGE_NOTHING, 9, 5, make_dice(4, 6), make_dice(1, 4),
     "punches at", 0, make_dice(4, 6), 0, DAMAGE_NOTHING, 8, "gestures", RANGED_SPELL + 1, 0, make_dice(3, 4),
     0},
    {"Lizard", 8 << 4, 0, 4, 1, 0, 2, {4, 4, 4, 4}, DAMAGE_NOTHING, 6, 2, make_dice(4, 8), make_dice(2, 6),
     "bites at", 5, make_dice(1, 8), 0, DAMAGE_NOTHING, 3, "breathes fire", RANGED_GROUP, 4, make_dice(3, 8),
     0},
    {"Skeleton", 5 << 4, 0, 2, 2, 1, 24, {1, 1, 1, 1}, DAMAGE_NOTHING, 7, 12, make_dice(2, 6), make_dice(1, 8),
     "reaches for", 0, 0, 0, DAMAGE_NOTHING, 0, "", RANGED_NONE, 0, make_dice(4, 6), 0},
    {"Goblin", 4 << 4, 0, 1, 1, 0, 20, {0, 5, 0, 1}, DAMAGE_NOTHING, 10, 5, make_dice(1, 8), make_dice(1, 2),
     "cuts at", 0, 0, 0, DAMAGE_NOTHING, 0, "", RANGED_NONE, 0, make_dice(4, 2), 0},
    {"Giant Rat", 1 << 4, 0, 1, 1, 0, 16, {4, 4, 4, 4}, DAMAGE_NOTHING, 10, 10, make_dice(6, 4),
     make_dice(1, 8), "hacks at", 0, 0, 0, DAMAGE_NOTHING, 0, "", RANGED_NONE, 1, make_dice(4, 6), 0},
    {"Wolf", 3 << 4, 0, 2, 1, 0, 5, {4, 4, 4, 4}, DAMAGE_NOTHING, 8, 8, make_dice(3, 8), make_dice(1, 6),
     "bites at", 0, 0, 0, DAMAGE_NOTHING, 0, "", RANGED_NONE, 1, make_dice(1, 2), 0},
    {"Mercenary", 1 << 4, 0, 1, 1, 0, 19, {4, 4, 4, 4}, DAMAGE_NOTHING, 6, 1, make_dice(4, 8), make_dice(1, 10),
     "swings at", 0, 0, 0, DAMAGE_NOTHING, 0, "", RANGED_NONE, 0, make_dice(6, 6), 0},
    {"Giant Spider", 4 << 4, 0, 1, 1, 0, 26, {4, 4, 4, 4}, DAMAGE_POISON, 7, 1, make_dice(4, 8),
     make_dice(2, 4), "bites at", 0, make_dice(1, 8), 0, DAMAGE_NOTHING, 3, "shoots web at", RANGED_ONE_FOE, 1,
     make_dice(1, 2), 0},
    {"City Guard", 3 << 4, 0, 1, 1, 0, 6, {4, 4, 4, 4}, DAMAGE_NOTHING, 5, 1, make_dice(4, 10),
     make_dice(1, 12), "hacks at", 0, 0, 0, DAMAGE_NOTHING, 0, "", RANGED_NONE, 0, make_dice(2, 20), 0},
};

// One script line that uses CONDITION_DO and has no second action: the first half takes the
// action, its text and three parameters, and the second half is filled with ACT_NOTHING. A line
// that needs a real condition or a second action has to be written out in full, as the answer line
// of the breath riddle is.
#define DO(action, text, p1, p2, p3) \
    {CONDITION_DO, "", 0, 0, action, text, 0, {p1, p2, p3}, ACT_NOTHING, "", 0, {0, 0, 0}}
#define EMPTY DO(ACT_NOTHING, "", 0, 0, 0)
// Expands to four separate initialisers, not one, so it counts as four lines of a script.
#define EMPTY_4 EMPTY, EMPTY, EMPTY, EMPTY
#define EMPTY_8 EMPTY_4, EMPTY_4

// Each script is padded to 20 lines: the pit has 3 of its own, then 1 + 8 + 8 empty ones. When a
// line is added, take one EMPTY away; too many initialisers for the array do not compile, and
// places left out would be zero-filled instead of holding CONDITION_DO and ACT_NOTHING by name. In
// the riddle, three lines print the question and the fourth takes the input that the fifth
// compares with "breath"; that line carries both the item to give and the "Wrong!" message.
const SPECIAL builtin_specials[BUILTIN_SPECIALS] = {
    {"pit",
     0,
     {DO(ACT_PRINT, "You fall in a pit!", 0, 0, 0), DO(ACT_DAMAGE, "", 30, DAMAGE_NOTHING, 0),
      DO(ACT_STOP, "", 0, 0, 0), EMPTY, EMPTY_8, EMPTY_8}},
    {"spinner", 0, {DO(ACT_SPIN, "", 0, 0, 0), DO(ACT_STOP, "", 0, 0, 0), EMPTY_8, EMPTY_8, EMPTY, EMPTY}},
    {"breath riddle",
     0,
     {DO(ACT_PRINT, "What is light as a", 0, 0, 0),
      DO(ACT_PRINT, "feather, yet cannot", 0, 0, 0),
      DO(ACT_PRINT, "be held for long?", 0, 0, 0),
      DO(ACT_GET_INPUT, "", 0, 0, 0),
      {CONDITION_LAST_INPUT, "breath", 0, 0, ACT_GIVE_ITEM, "", 0, {1, 0, 0}, ACT_PRINT, "Wrong!", 0,
       {0, 0, 0}},
      EMPTY_8, EMPTY_4, EMPTY, EMPTY, EMPTY}},
    {"chest",
     0,
     {DO(ACT_CHEST, "Poison needles!", 0, DAMAGE_POISON, 10), DO(ACT_STOP, "", 0, 0, 0), EMPTY_8, EMPTY_8,
      EMPTY, EMPTY}},
    {"halbos",
     0,
     {DO(ACT_SHOP, "", 0, 0, 0), DO(ACT_STOP, "", 0, 0, 0), EMPTY_8, EMPTY_8, EMPTY, EMPTY}},
};

#undef DO
#undef EMPTY
#undef EMPTY_4
#undef EMPTY_8

// Every table goes through the same three steps: clear all slots, copy the built-in records to the
// front, set the count. The copies are bytewise, so the record types must stay plain data without
// pointers to owned memory.
void fill_builtin_tables()
{
    // Clearing comes first because the copy covers only the front. After an adventure with 40
    // items, slots 11 to 39 would otherwise keep its records.
    std::memset(item_table, 0, sizeof item_table);
    // The size is that of the source, 11 records; using the size of item_table would read 90
    // records past its end. As an example of the class bits copied here, the Broadsword's 0x8F
    // shares a bit with Warrior (0x80) but none with Rogue (0x10), and the 0x00 of Monster and
    // Illusion matches no item, not even one with 0xFF.
    std::memcpy(item_table, builtin_items, sizeof builtin_items);
    item_count = BUILTIN_ITEMS;
    std::memset(spell_table, 0, sizeof spell_table);
    std::memcpy(spell_table, builtin_spells, sizeof builtin_spells);
    spell_count = BUILTIN_SPELLS;
    std::memset(monster_table, 0, sizeof monster_table);
    // Positions matter: Instant Wolf carries the parameter 6, and Wolf is record 6 counting from
    // 0. Inserting or removing a monster ahead of it means changing that parameter too.
    std::memcpy(monster_table, builtin_monsters, sizeof builtin_monsters);
    monster_count = BUILTIN_MONSTERS;
    std::memset(special_table, 0, sizeof special_table);
    std::memcpy(special_table, builtin_specials, sizeof builtin_specials);
    special_count = BUILTIN_SPECIALS;
    std::memset(&current_map, 0, sizeof current_map);
    // The zeros from the memset cannot stand for "no special", because record 0 of special_table
    // is a real one, the pit. Each square therefore gets -1 explicitly, and this loop has to
    // follow the memset.
    for (int row = 0; row < MAP_SIZE; row++)
        for (int column = 0; column < MAP_SIZE; column++)
            current_map.squares[row][column].special = -1;
}

// The tables hold their built-in contents from the start.
static struct TablesAtStart {
    // Objects within one source file are initialised from top to bottom, so this one must stay
    // below the tables and the built-in arrays it copies. The order between source files is not
    // fixed: a static constructor elsewhere may run earlier and find the tables still zero, with
    // counts of 0.
    TablesAtStart() { fill_builtin_tables(); }
} tables_at_start;
