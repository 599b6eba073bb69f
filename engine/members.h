// The party and its members: the character record, the condition bits, the
// class and race tables with the constants of the rules, dice, and the small
// party services the rest of the engine calls (picking a member, a random
// other member, moving a member, a monster's worth, the party lines).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/records.h"

// ---- the character record ------------------------------------------------------

// Attribute indexes in attributes and base_attributes.
enum ATTRIBUTE { ATTR_ST = 0, ATTR_IQ = 1, ATTR_DX = 2, ATTR_CN = 3, ATTR_LK = 4 };
constexpr int ATTRIBUTE_COUNT = 5;

// An inventory word: bits 0-7 the item number, 0x4000 an empty slot (the
// whole word), 0x8000 an equipped item. Uses left live in charges.
typedef uint16_t INVENTORY_SLOT;
constexpr INVENTORY_SLOT SLOT_EMPTY = 0x4000;
constexpr INVENTORY_SLOT SLOT_EQUIPPED = 0x8000;
constexpr INVENTORY_SLOT SLOT_ITEM_MASK = 0x00FF;
constexpr int INVENTORY_SLOTS = 8;
constexpr uint8_t CHARGES_UNLIMITED = 255;

// The condition bits of members and monsters.
typedef uint16_t STATUS;
constexpr STATUS STATUS_DEAD = 0x01;
constexpr STATUS STATUS_POISONED = 0x02;
constexpr STATUS STATUS_INSANE = 0x04;  // a Monster member: turned hostile
constexpr STATUS STATUS_AGED = 0x08;    // base_attributes hold the unaged values
constexpr STATUS STATUS_POSSESSED = 0x10;
constexpr STATUS STATUS_STONED = 0x20;
constexpr STATUS STATUS_PARALYZED = 0x40;
constexpr int STATUS_NAME_COUNT = 7;
// "Dead\n" ... "Paralyzed\n", by bit number.
extern const char* const status_names[STATUS_NAME_COUNT];

// One party member or saved character. In memory the fields lie at their
// offsets in the 94-byte record (the struct itself may be longer by its
// alignment); files go through encode_member and decode_member.
struct MEMBER {
    char name[14];
    int16_t hit_bonus;
    uint16_t status;  // STATUS bits
    uint8_t race;     // RACE
    uint8_t member_class;  // CLASS
    uint8_t attributes[ATTRIBUTE_COUNT];
    uint8_t base_attributes[ATTRIBUTE_COUNT];  // before the first aging
    int16_t armor_class;
    int16_t max_hp;
    int16_t hp;  // below 0 the member dies
    int16_t sp;
    int16_t max_sp;
    INVENTORY_SLOT inventory[INVENTORY_SLOTS];
    uint8_t charges[INVENTORY_SLOTS];
    uint32_t experience;
    uint32_t gold;
    uint8_t level;
    uint8_t max_level;
    uint8_t sorcerer_level;
    uint8_t conjurer_level;
    uint8_t magician_level;
    uint8_t wizard_level;
    uint8_t archmage_level;
    uint8_t trap_skill;
    uint8_t hide_skill;
    uint8_t critical_skill;
    uint8_t songs_left;
    uint8_t attacks;
    uint8_t times_raised;
    uint8_t pad_85;
    int16_t battles_won;
    uint8_t picture;  // a Monster or Illusion member's picture
    uint8_t pad_89;
    int16_t bare_extra_damage;  // DAMAGE_TYPE of a Monster or Illusion member's blow
    DICE bare_damage_dice;
    uint8_t pad_93;
};

constexpr int MEMBER_SIZE = 94;

static_assert(offsetof(MEMBER, hit_bonus) == 14 && offsetof(MEMBER, status) == 16 &&
                  offsetof(MEMBER, race) == 18 && offsetof(MEMBER, member_class) == 19 &&
                  offsetof(MEMBER, attributes) == 20 && offsetof(MEMBER, base_attributes) == 25 &&
                  offsetof(MEMBER, armor_class) == 30 && offsetof(MEMBER, max_hp) == 32 &&
                  offsetof(MEMBER, hp) == 34 && offsetof(MEMBER, sp) == 36 && offsetof(MEMBER, max_sp) == 38 &&
                  offsetof(MEMBER, inventory) == 40 && offsetof(MEMBER, charges) == 56 &&
                  offsetof(MEMBER, experience) == 64 && offsetof(MEMBER, gold) == 68 &&
                  offsetof(MEMBER, level) == 72 && offsetof(MEMBER, max_level) == 73 &&
                  offsetof(MEMBER, sorcerer_level) == 74 && offsetof(MEMBER, archmage_level) == 78 &&
                  offsetof(MEMBER, trap_skill) == 79 && offsetof(MEMBER, songs_left) == 82 &&
                  offsetof(MEMBER, attacks) == 83 && offsetof(MEMBER, times_raised) == 84 &&
                  offsetof(MEMBER, battles_won) == 86 && offsetof(MEMBER, picture) == 88 &&
                  offsetof(MEMBER, bare_extra_damage) == 90 && offsetof(MEMBER, bare_damage_dice) == 92 &&
                  offsetof(MEMBER, pad_93) == MEMBER_SIZE - 1,
              "MEMBER offsets");

// Decoding keeps the name inside its field (the last byte is always a
// terminator); encoding writes the name with zeros after it and the pad
// bytes as 0.
void decode_member(const uint8_t* bytes, MEMBER* member);
void encode_member(const MEMBER* member, uint8_t* bytes);

// ---- the party ---------------------------------------------------------------------

constexpr int PARTY_SLOTS = 8;
constexpr int MAX_PARTY = 7;
constexpr int16_t SCRATCH_SLOT = 7;  // used while members change places
constexpr int FRONT_POSITIONS = 4;   // slots 0-3 fight in melee
// The target group that names the party.
constexpr int16_t PARTY_GROUP = 99;

// Slots 0 to party_size - 1 hold the members in marching order. The slots
// start with the seven built-in characters (velk plays with them); torvgame
// starts with party_size 0.
extern MEMBER party[PARTY_SLOTS];
extern int16_t party_size;
extern const MEMBER builtin_party[MAX_PARTY];

// ---- classes and races ---------------------------------------------------------

// Names begin with a blank, as stored.
extern const char* const class_names[CLASS_COUNT];
extern const char* const class_abbreviations[CLASS_COUNT];
extern const int16_t to_hit_targets[CLASS_COUNT];
extern const int16_t levels_per_hit[CLASS_COUNT];
extern const int16_t save_targets[CLASS_COUNT];
extern const int16_t levels_per_save[CLASS_COUNT];
// The sides of the hit-point die of an advancement.
extern const int16_t hp_dice_by_class[CLASS_COUNT];
// The character sheet's picture; Monster and Illusion members show their own.
extern const int16_t class_pictures[CLASS_COUNT];
// Classes a new character may take.
constexpr int CREATION_CLASSES = 8;

// Entry [class][L - 1]: the experience for level L, packed as mantissa
// (bits 3-7) times ten to the power in bits 0-2.
constexpr int EXPERIENCE_LEVELS = 13;
extern const uint8_t experience_table[CLASS_COUNT][EXPERIENCE_LEVELS];

// A Monk's bare-hand damage, entry L - 1 for level L; level 0 uses 1d2 and
// levels from 32 on the last entry.
constexpr int MONK_DICE_LEVELS = 32;
extern const DICE monk_damage_dice[MONK_DICE_LEVELS];

enum RACE {
    RACE_HUMAN = 0,
    RACE_ELF = 1,
    RACE_DWARF = 2,
    RACE_HOBBIT = 3,
    RACE_HALF_ELF = 4,
    RACE_HALF_ORC = 5,
    RACE_GNOME = 6,
    RACE_NONE = 7  // monsters and illusions that joined
};
constexpr int RACE_COUNT = 8;
constexpr int PLAYER_RACES = 7;
extern const char* const race_names[RACE_COUNT];
extern const uint8_t race_base_attributes[PLAYER_RACES][ATTRIBUTE_COUNT];
// Bit n: class n may be chosen.
extern const uint8_t race_class_masks[PLAYER_RACES];

// ---- party services ------------------------------------------------------------

// The play screen's hot spots 17 to 23 are the party lines.
constexpr int16_t PARTY_LINE_HOTSPOT = 17;

// The sum of the dice of a DICE byte.
int16_t roll_dice(DICE d);
// Asks for a member by digit or a click on a party line; -1 after Esc.
int16_t pick_member();
// A random living member other than m, or m itself when there is none.
int16_t random_other_member(int16_t m);
void copy_member_slot(int16_t to, int16_t from);
// The member at position from goes to position to; those between shift
// towards from's old place.
void move_member(int16_t to, int16_t from);
uint32_t monster_worth(const MONSTER* monster);
// The text of party line n (0 to 6): 38 characters for a member, 40
// blanks for an empty line (the buffer has room for any field width).
constexpr int PARTY_LINE_SIZE = 80;
void member_line_text(int16_t n, char* line);
void draw_member_line(int16_t n);
void draw_party();
