// The adventure's records: items, spells, monsters, maps with their squares
// and special squares, and locations. In memory each record has the layout
// it has in its file (little-endian, no header); the codecs below read and
// write them field by field at their offsets, so the files never depend on
// the host's struct layout.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- dice and classes ---------------------------------------------------------

// One byte: bits 0-4 the number of dice less one, bits 5-7 the index of the
// sides in dice_sides. The byte 0 is 1d2.
typedef uint8_t DICE;
extern const int16_t dice_sides[8];
// The byte for count dice of the given sides (count 1 to 32; sides one of
// dice_sides, else 2).
constexpr DICE make_dice(int count, int sides) {
    int index = 0;
    const int table[8] = {2, 4, 6, 8, 10, 12, 20, 100};
    for (int i = 0; i < 8; i++)
        if (table[i] == sides) index = i;
    return (DICE)((index << 5) | ((count - 1) & 31));
}

enum CLASS {
    CLASS_WARRIOR = 0,
    CLASS_PALADIN = 1,
    CLASS_ROGUE = 2,
    CLASS_TORV = 3,
    CLASS_HUNTER = 4,
    CLASS_MONK = 5,
    CLASS_CONJURER = 6,
    CLASS_MAGICIAN = 7,
    CLASS_SORCERER = 8,
    CLASS_WIZARD = 9,
    CLASS_ARCHMAGE = 10,
    CLASS_MONSTER = 11,
    CLASS_ILLUSION = 12
};
constexpr int CLASS_COUNT = 13;

// ---- enumerations and their names ------------------------------------------

enum ITEM_TYPE {
    ITEM_MISCELLANEOUS = 0,
    ITEM_HAND_WEAPON = 1,
    ITEM_SHIELD = 2,
    ITEM_ARMOR = 3,
    ITEM_HELM = 4,
    ITEM_GLOVES = 5,
    ITEM_INSTRUMENT = 6,
    ITEM_FIGURINE = 7,
    ITEM_RING = 8,
    ITEM_WAND = 9,
    ITEM_BOW = 10,
    ITEM_ARROW = 11,
    ITEM_THROWN_WEAPON = 12
};
constexpr int ITEM_TYPE_COUNT = 13;
extern const char* const item_type_names[ITEM_TYPE_COUNT];

enum DAMAGE_TYPE {
    DAMAGE_NOTHING = 0,
    DAMAGE_POISON = 1,
    DAMAGE_LEVEL_DRAIN = 2,
    DAMAGE_INSANITY = 3,
    DAMAGE_AGING = 4,
    DAMAGE_POSSESSION = 5,
    DAMAGE_STONED = 6,
    DAMAGE_PARALYSIS = 7,
    DAMAGE_CRITICAL_HIT = 8,
    DAMAGE_ITEM_ZOT = 9,
    DAMAGE_POINT_PHAZE = 10
};
constexpr int DAMAGE_TYPE_COUNT = 11;
extern const char* const damage_type_names[DAMAGE_TYPE_COUNT];

// The school of a spell; shown through the names of the casting classes.
enum SCHOOL {
    SCHOOL_CONJURER = 0,
    SCHOOL_MAGICIAN = 1,
    SCHOOL_SORCERER = 2,
    SCHOOL_WIZARD = 3,
    SCHOOL_ARCHMAGE = 4
};
constexpr int SCHOOL_COUNT = 5;

enum RANGE_KIND { RANGE_NORMAL = 0, RANGE_DOUBLE = 1 };
constexpr int RANGE_KIND_COUNT = 2;
extern const char* const range_kind_names[RANGE_KIND_COUNT];

enum TARGET { TARGET_NONE = 0, TARGET_SINGLE = 1, TARGET_GROUP = 2, TARGET_ALL_GROUPS = 3 };
constexpr int TARGET_COUNT = 4;
extern const char* const target_names[TARGET_COUNT];

enum DURATION {
    DURATION_ONE_TURN = 0,
    DURATION_SHORT = 1,
    DURATION_MEDIUM = 2,
    DURATION_LONG = 3,
    DURATION_COMBAT = 4,
    DURATION_PERMANENT = 5,
    DURATION_CONTINUOUS = 6,
    DURATION_INDEFINITE = 7
};
constexpr int DURATION_COUNT = 8;
extern const char* const duration_names[DURATION_COUNT];

enum SPELL_EFFECT {
    EFFECT_HEAL = 0,
    EFFECT_RESURRECT = 1,
    EFFECT_CURE_POISON = 2,
    EFFECT_CURE_INSANITY = 3,
    EFFECT_YOUTH = 4,
    EFFECT_DISPOSSESS = 5,
    EFFECT_STONE_TO_FLESH = 6,
    EFFECT_CURE_PARALYSIS = 7,
    EFFECT_RESTORE_LEVELS = 8,
    EFFECT_DAMAGE = 9,
    EFFECT_KILL = 10,
    EFFECT_POISON = 11,
    EFFECT_CAUSE_INSANITY = 12,
    EFFECT_AGE = 13,
    EFFECT_POSSESS = 14,
    EFFECT_FLESH_TO_STONE = 15,
    EFFECT_PARALYZE = 16,
    EFFECT_DRAIN_LEVEL = 17,
    EFFECT_SUMMON_MONSTER = 18,
    EFFECT_SUMMON_ILLUSION = 19,
    EFFECT_DISPEL_ILLUSION = 20,
    EFFECT_SCRY_SIGHT = 21,
    EFFECT_LIGHT = 22,
    EFFECT_ARMOR_CLASS_BONUS = 23,
    EFFECT_HIT_BONUS = 24,
    EFFECT_TRAP_DESTRUCTION = 25,
    EFFECT_SECRET_DOOR_DETECTION = 26,
    EFFECT_PHASE_DOOR = 27,
    EFFECT_DISPEL_MAGIC = 28,
    EFFECT_REGENERATE_SONGS = 29
};
constexpr int SPELL_EFFECT_COUNT = 30;
extern const char* const spell_effect_names[SPELL_EFFECT_COUNT];

enum COMBAT_OPTION {
    COMBAT_ATTACK = 0,
    COMBAT_MOVE_AND_ATTACK = 1,
    COMBAT_DEPENDENT_ATTACK = 2,
    COMBAT_SPECIAL_ATTACK = 3,
    COMBAT_RANDOM = 4,
    COMBAT_NOTHING = 5
};
constexpr int COMBAT_OPTION_COUNT = 6;
extern const char* const combat_option_names[COMBAT_OPTION_COUNT];

// 3 + s casts spell s; its name is the last entry with the spell's code in
// the blanks.
enum RANGED_KIND { RANGED_NONE = 0, RANGED_ONE_FOE = 1, RANGED_GROUP = 2, RANGED_SPELL = 3 };
constexpr int RANGED_KIND_NAME_COUNT = 4;
extern const char* const ranged_kind_names[RANGED_KIND_NAME_COUNT];

enum MAP_TYPE { MAP_DUNGEON_1 = 0, MAP_DUNGEON_2 = 1, MAP_CITY = 2, MAP_WILDERNESS = 3 };
constexpr int MAP_TYPE_COUNT = 4;
extern const char* const map_type_names[MAP_TYPE_COUNT];

enum WALL_KIND { WALL_CLEAR = 0, WALL_WALL = 1, WALL_DOOR = 2, WALL_SECRET_DOOR = 3 };
// Four names for dungeons and cities, then four for Wilderness maps.
constexpr int WALL_KIND_NAME_COUNT = 8;
extern const char* const wall_kind_names[WALL_KIND_NAME_COUNT];

enum FACING { FACING_NORTH = 0, FACING_EAST = 1, FACING_SOUTH = 2, FACING_WEST = 3 };
extern const char* const direction_names[4];

// ---- the records ----------------------------------------------------------------

struct ITEM {
    char name[26];
    int16_t uses;  // 255: no limit
    DICE damage_dice;
    uint8_t pad_29;
    int16_t armor_bonus;
    int16_t hit_bonus;
    int16_t extra_damage;  // DAMAGE_TYPE
    int16_t extra_chance;  // percent
    int16_t item_type;     // ITEM_TYPE
    int16_t spell;         // -1 none
    uint8_t class_mask;    // CLASS_MASK bits
    uint8_t pad_43;
    int16_t price;
    char attack_verb[24];
    char hit_verb[24];
};

struct SPELL {
    char name[29];
    char code[5];
    int16_t school;
    int16_t level;
    int16_t cost;
    int16_t range;
    int16_t range_kind;  // RANGE_KIND
    int16_t effect;      // SPELL_EFFECT
    int16_t target;      // TARGET
    DICE dice;
    uint8_t pad_49;
    int16_t duration;  // DURATION
    int16_t parameter;
    char message[22];
};

struct MONSTER {
    char name[14];
    uint8_t start_distance;  // distance in bits 4-7
    uint8_t spare;
    int16_t moves;
    int16_t attack_rate;
    int16_t illusion;
    int16_t picture;
    int16_t combat_options[4];  // COMBAT_OPTION by round
    int16_t extra_damage;       // DAMAGE_TYPE
    int16_t armor_class;
    int16_t max_appearing;
    DICE hp_dice;
    DICE damage_dice;
    char attack_message[14];
    int16_t resistance;
    DICE ranged_dice;
    uint8_t pad_57;
    int16_t ranged_extra_damage;
    int16_t ranged_range;
    char ranged_message[14];
    int16_t ranged_kind;  // RANGED_KIND, or 3 + spell
    int16_t level;
    DICE gold_dice;
    uint8_t pad_81;
};

// The side facing d takes bits 2d and 2d + 1 of walls.
struct SQUARE {
    uint8_t walls;
    uint8_t reserved;
    int16_t special;  // index into special_table, -1 none
};

constexpr int MAP_SIZE = 22;

struct MAP {
    char name[26];
    int16_t map_type;  // MAP_TYPE
    int16_t level;
    int16_t difficulty;
    int16_t encounter_chance;
    char file_name[10];
    SQUARE squares[MAP_SIZE][MAP_SIZE];  // [row][column], row 0 the north edge
};

// condition -1 is a DO line; a DO line keeps its action in the THEN place.
struct SPECIAL_LINE {
    int16_t condition;
    char condition_text[25];
    uint8_t pad_27;
    int16_t condition_value;
    int16_t then_action;
    char then_text[25];
    uint8_t pad_57;
    int16_t then_values[3];
    int16_t else_action;
    char else_text[25];
    uint8_t pad_91;
    int16_t else_values[3];
};

constexpr int SPECIAL_LINES = 20;

struct SPECIAL {
    char name[25];
    uint8_t pad_25;
    SPECIAL_LINE lines[SPECIAL_LINES];
};

// y counts from the south edge: the map row is 21 - y.
struct LOCATION {
    char map[14];
    int16_t x;
    int16_t y;
    int16_t facing;  // FACING
    uint16_t global_flags;
};

constexpr int ITEM_SIZE = 94;
constexpr int SPELL_SIZE = 76;
constexpr int MONSTER_SIZE = 82;
constexpr int SQUARE_SIZE = 4;
constexpr int MAP_HEAD_SIZE = 1980;
constexpr int SPECIAL_LINE_SIZE = 98;
constexpr int SPECIAL_SIZE = 1986;
constexpr int LOCATION_SIZE = 22;

static_assert(sizeof(ITEM) == ITEM_SIZE, "ITEM is 94 bytes");
static_assert(offsetof(ITEM, uses) == 26 && offsetof(ITEM, damage_dice) == 28 &&
                  offsetof(ITEM, armor_bonus) == 30 && offsetof(ITEM, spell) == 40 &&
                  offsetof(ITEM, class_mask) == 42 && offsetof(ITEM, price) == 44 &&
                  offsetof(ITEM, attack_verb) == 46 && offsetof(ITEM, hit_verb) == 70,
              "ITEM offsets");
static_assert(sizeof(SPELL) == SPELL_SIZE, "SPELL is 76 bytes");
static_assert(offsetof(SPELL, code) == 29 && offsetof(SPELL, school) == 34 &&
                  offsetof(SPELL, dice) == 48 && offsetof(SPELL, duration) == 50 &&
                  offsetof(SPELL, message) == 54,
              "SPELL offsets");
static_assert(sizeof(MONSTER) == MONSTER_SIZE, "MONSTER is 82 bytes");
static_assert(offsetof(MONSTER, start_distance) == 14 && offsetof(MONSTER, moves) == 16 &&
                  offsetof(MONSTER, combat_options) == 24 && offsetof(MONSTER, extra_damage) == 32 &&
                  offsetof(MONSTER, hp_dice) == 38 && offsetof(MONSTER, attack_message) == 40 &&
                  offsetof(MONSTER, resistance) == 54 && offsetof(MONSTER, ranged_dice) == 56 &&
                  offsetof(MONSTER, ranged_extra_damage) == 58 && offsetof(MONSTER, ranged_message) == 62 &&
                  offsetof(MONSTER, ranged_kind) == 76 && offsetof(MONSTER, level) == 78 &&
                  offsetof(MONSTER, gold_dice) == 80,
              "MONSTER offsets");
static_assert(sizeof(SQUARE) == SQUARE_SIZE && offsetof(SQUARE, special) == 2, "SQUARE is 4 bytes");
static_assert(sizeof(MAP) == MAP_HEAD_SIZE, "MAP is 1980 bytes");
static_assert(offsetof(MAP, map_type) == 26 && offsetof(MAP, encounter_chance) == 32 &&
                  offsetof(MAP, file_name) == 34 && offsetof(MAP, squares) == 44,
              "MAP offsets");
static_assert(sizeof(SPECIAL_LINE) == SPECIAL_LINE_SIZE, "SPECIAL_LINE is 98 bytes");
static_assert(offsetof(SPECIAL_LINE, condition_text) == 2 && offsetof(SPECIAL_LINE, condition_value) == 28 &&
                  offsetof(SPECIAL_LINE, then_action) == 30 && offsetof(SPECIAL_LINE, then_text) == 32 &&
                  offsetof(SPECIAL_LINE, then_values) == 58 && offsetof(SPECIAL_LINE, else_action) == 64 &&
                  offsetof(SPECIAL_LINE, else_text) == 66 && offsetof(SPECIAL_LINE, else_values) == 92,
              "SPECIAL_LINE offsets");
static_assert(sizeof(SPECIAL) == SPECIAL_SIZE && offsetof(SPECIAL, lines) == 26, "SPECIAL is 1986 bytes");
static_assert(sizeof(LOCATION) == LOCATION_SIZE && offsetof(LOCATION, x) == 14 &&
                  offsetof(LOCATION, facing) == 18 && offsetof(LOCATION, global_flags) == 20,
              "LOCATION is 22 bytes");

// ---- codecs -----------------------------------------------------------------------

// Decoding takes a whole record's bytes. A text field keeps at most its
// size less one characters and always ends in a NUL inside the field, so
// that no use of it runs past the field even when the file's bytes have no
// terminator. Encoding writes every field at its offset, a text field up to
// its terminator with zeros after it, and pad bytes as 0.
void decode_item(const uint8_t* bytes, ITEM* item);
void encode_item(const ITEM* item, uint8_t* bytes);
void decode_spell(const uint8_t* bytes, SPELL* spell);
void encode_spell(const SPELL* spell, uint8_t* bytes);
void decode_monster(const uint8_t* bytes, MONSTER* monster);
void encode_monster(const MONSTER* monster, uint8_t* bytes);
void decode_square(const uint8_t* bytes, SQUARE* square);
void encode_square(const SQUARE* square, uint8_t* bytes);
void decode_map(const uint8_t* bytes, MAP* map);
void encode_map(const MAP* map, uint8_t* bytes);
void decode_special_line(const uint8_t* bytes, SPECIAL_LINE* line);
void encode_special_line(const SPECIAL_LINE* line, uint8_t* bytes);
void decode_special(const uint8_t* bytes, SPECIAL* special);
void encode_special(const SPECIAL* special, uint8_t* bytes);
void decode_location(const uint8_t* bytes, LOCATION* location);
void encode_location(const LOCATION* location, uint8_t* bytes);

// The wall kind on side d (a FACING) of a square, and the walls byte with
// that side set to kind.
int16_t wall_kind(uint8_t walls, int16_t side);
uint8_t with_wall_kind(uint8_t walls, int16_t side, int16_t kind);

// A bounded copy of a text field: at most size - 1 characters, then a NUL,
// the rest of the field zero.
void set_text_field(char* field, int size, const char* text);
