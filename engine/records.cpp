/*
 * Turns the adventure's records into structs and back into file bytes, and holds the tables that
 * give stored numbers their names. A caller passes a buffer for one whole record; each codec walks
 * it by fixed offsets, using the small helpers for words and text, and the map and special codecs
 * lay out their squares and lines one after another. The buffer must be at least the record's
 * size. Numbers pass through as they stand, so a caller must check one before using it as an
 * index. No state is kept between calls.
 */
#include "engine/records.h"

#include <cstring>

// Indexed by the top three bits of a DICE byte, so the order must match the table inside
// make_dice. Example: 0x43 has index 2 and low bits 3, which is 4d6.
const int16_t dice_sides[8] = {2, 4, 6, 8, 10, 12, 20, 100};

// The order follows ITEM_TYPE, as each table below follows its own enum. Raising a count in the
// header without adding a name here still compiles, but leaves a null pointer in the last entry.
const char* const item_type_names[ITEM_TYPE_COUNT] = {
    "miscellaneous item", "hand weapon", "shield", "armor", "helm", "gloves", "instrument",
    "figurine", "ring", "wand", "bow", "arrow", "thrown weapon"};

const char* const damage_type_names[DAMAGE_TYPE_COUNT] = {
    "Nothing special", "Poison", "Level drain", "Insanity", "Aging", "Possession",
    "Stoned", "Paralysis", "Critical hit", "Item-zot", "Point Phaze"};

const char* const range_kind_names[RANGE_KIND_COUNT] = {"Normal", "Double"};

const char* const target_names[TARGET_COUNT] = {"N/A", "Single Target", "Group Target",
                                                "All Monster Groups"};

const char* const duration_names[DURATION_COUNT] = {"One Turn", "Short",     "Medium",     "Long",
                                                    "Combat",   "Permanent", "Continuous", "Indefinite"};

// Files store the effect as a position in this list, so inserting a name in the middle would
// relabel existing spells. Effect 21 reads "Scry Sight".
const char* const spell_effect_names[SPELL_EFFECT_COUNT] = {
    "Heal",           "Resurrect",        "Cure Poison",   "Cure Insanity",
    "Youth",          "Dispossess",       "Stone to Flesh", "Cure Paralysis",
    "Restore Lost Levels", "Damage",      "Kill",          "Poison",
    "Cause Insanity", "Age",              "Possess",       "Flesh to Stone",
    "Paralyze",       "Drain Level",      "Summon Monster", "Summon Illusion",
    "Dispel Illusion", "Scry Sight",      "Light",         "Armor Class Bonus",
    "Hit Bonus",      "Trap Destruction", "Secret Door Detection", "Phase Door",
    "Dispel Magic",   "Regenerate Torv Songs"};

const char* const combat_option_names[COMBAT_OPTION_COUNT] = {
    "Attack", "Move and Attack", "Dependent attack", "Special attack", "Random", "Nothing"};

// A monster's ranged_kind can exceed this table: 7 means spell 4 and must use entry 3, not entry
// 7.
const char* const ranged_kind_names[RANGED_KIND_NAME_COUNT] = {"None", "Physical: 1 Foe",
                                                               "Physical: Group", "Magic: ____"};

const char* const map_type_names[MAP_TYPE_COUNT] = {"Dungeon 1", "Dungeon 2", "City", "Wilderness"};

// A wall kind has only two bits, so Wilderness maps add 4 to reach their names: kind 2 is "door"
// in a dungeon and entry 6, "ruins", in the wild.
const char* const wall_kind_names[WALL_KIND_NAME_COUNT] = {"clear", "wall",  "door",  "secret door",
                                                           "clear", "trees", "ruins", "hidden path"};

// Clockwise order, with the same numbers that select a side in wall_kind.
const char* const direction_names[4] = {"north", "east", "south", "west"};

// ---- little-endian fields -----------------------------------------------------

// One two-byte load: the host stores words low byte first, as the files do.
static int16_t get16(const uint8_t* bytes, int offset)
{
    // Copying through memcpy lets the buffer start at any address; reading through an int16_t
    // pointer would need an aligned one.
    uint16_t word;
    std::memcpy(&word, bytes + offset, 2);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    // The bytes 34 12 load as 0x3412 on such a host and are swapped to 0x1234.
    word = (uint16_t)((word >> 8) | (word << 8));
#endif
    // The cast restores the sign: FF FF becomes -1, which the records use for "none".
    return (int16_t)word;
}

static void put16(uint8_t* bytes, int offset, int32_t value)
{
    // Keeps the low 16 bits, so signed and unsigned fields share this helper: -1 is written as FF
    // FF, and a flags word of 65535 gives the same bytes. A value of 70000 would be stored as
    // 4464.
    const uint16_t word = (uint16_t)value;
    bytes[offset] = (uint8_t)(word & 0xFF);
    bytes[offset + 1] = (uint8_t)(word >> 8);
}

// Text from a file: the field's bytes, the last one always a terminator.
static void get_text(const uint8_t* bytes, int offset, char* field, int size)
{
    // The whole field is copied, including whatever follows an early terminator. Those leftover
    // bytes stay in memory until put_text writes zeros in their place, so decoding and encoding
    // again can change a file's bytes without changing its text.
    std::memcpy(field, bytes + offset, (size_t)size);
    field[size - 1] = 0;
}

// Text to a file: up to the terminator (and never the last byte), zeros
// after it.
static void put_text(uint8_t* bytes, int offset, const char* field, int size)
{
    // A five-byte field holding "AB" is written as 41 42 00 00 00. Stopping at size - 1 leaves
    // room for the terminator even if the field in memory has none.
    int i = 0;
    for (; i < size - 1 && field[i] != 0; i++)
        bytes[offset + i] = (uint8_t)field[i];
    for (; i < size; i++)
        bytes[offset + i] = 0;
}

void set_text_field(char* field, int size, const char* text)
{
    // Same rule as put_text, but between strings in memory: a field of size 5 given "ABCDEF" ends
    // up as "ABCD" and a NUL. Clearing the tail removes the remains of a longer earlier text.
    int i = 0;
    for (; i < size - 1 && text[i] != 0; i++)
        field[i] = text[i];
    for (; i < size; i++)
        field[i] = 0;
}

// ---- ITEM -------------------------------------------------------------------------

void decode_item(const uint8_t* b, ITEM* item)
{
    get_text(b, 0, item->name, 26);
    item->uses = get16(b, 26);
    item->damage_dice = b[28];
    // The pad byte is cleared rather than copied, so equal items compare equal here whatever the
    // file held.
    item->pad_29 = 0;
    item->armor_bonus = get16(b, 30);
    item->hit_bonus = get16(b, 32);
    item->extra_damage = get16(b, 34);
    item->extra_chance = get16(b, 36);
    item->item_type = get16(b, 38);
    item->spell = get16(b, 40);
    item->class_mask = b[42];
    item->pad_43 = 0;
    item->price = get16(b, 44);
    get_text(b, 46, item->attack_verb, 24);
    get_text(b, 70, item->hit_verb, 24);
}

void encode_item(const ITEM* item, uint8_t* b)
{
    // The offsets must mirror decode_item exactly; a field moved in one and not the other would
    // corrupt records on the next save.
    put_text(b, 0, item->name, 26);
    put16(b, 26, item->uses);
    b[28] = item->damage_dice;
    b[29] = 0;
    put16(b, 30, item->armor_bonus);
    put16(b, 32, item->hit_bonus);
    put16(b, 34, item->extra_damage);
    put16(b, 36, item->extra_chance);
    put16(b, 38, item->item_type);
    put16(b, 40, item->spell);
    b[42] = item->class_mask;
    b[43] = 0;
    put16(b, 44, item->price);
    put_text(b, 46, item->attack_verb, 24);
    put_text(b, 70, item->hit_verb, 24);
}

// ---- SPELL ------------------------------------------------------------------------

void decode_spell(const uint8_t* b, SPELL* spell)
{
    get_text(b, 0, spell->name, 29);
    // Name and code take 29 + 5 = 34 bytes together, so the words after them start at an even
    // offset without a pad byte. The code holds at most four characters.
    get_text(b, 29, spell->code, 5);
    spell->school = get16(b, 34);
    spell->level = get16(b, 36);
    spell->cost = get16(b, 38);
    spell->range = get16(b, 40);
    spell->range_kind = get16(b, 42);
    spell->effect = get16(b, 44);
    spell->target = get16(b, 46);
    spell->dice = b[48];
    spell->pad_49 = 0;
    spell->duration = get16(b, 50);
    spell->parameter = get16(b, 52);
    get_text(b, 54, spell->message, 22);
}

void encode_spell(const SPELL* spell, uint8_t* b)
{
    put_text(b, 0, spell->name, 29);
    put_text(b, 29, spell->code, 5);
    put16(b, 34, spell->school);
    put16(b, 36, spell->level);
    put16(b, 38, spell->cost);
    put16(b, 40, spell->range);
    put16(b, 42, spell->range_kind);
    put16(b, 44, spell->effect);
    put16(b, 46, spell->target);
    b[48] = spell->dice;
    b[49] = 0;
    put16(b, 50, spell->duration);
    put16(b, 52, spell->parameter);
    put_text(b, 54, spell->message, 22);
}

// ---- MONSTER ----------------------------------------------------------------------

void decode_monster(const uint8_t* b, MONSTER* m)
{
    get_text(b, 0, m->name, 14);
    m->start_distance = b[14];
    // Unlike the pad bytes, spare is kept and written back, so its value survives a load and save.
    m->spare = b[15];
    m->moves = get16(b, 16);
    m->attack_rate = get16(b, 18);
    m->illusion = get16(b, 20);
    m->picture = get16(b, 22);
    // Four words at 24, 26, 28 and 30, ending where extra_damage starts at 32.
    for (int i = 0; i < 4; i++)
        m->combat_options[i] = get16(b, 24 + 2 * i);
    m->extra_damage = get16(b, 32);
    m->armor_class = get16(b, 34);
    m->max_appearing = get16(b, 36);
    m->hp_dice = b[38];
    m->damage_dice = b[39];
    get_text(b, 40, m->attack_message, 14);
    m->resistance = get16(b, 54);
    m->ranged_dice = b[56];
    m->pad_57 = 0;
    m->ranged_extra_damage = get16(b, 58);
    m->ranged_range = get16(b, 60);
    get_text(b, 62, m->ranged_message, 14);
    m->ranged_kind = get16(b, 76);
    m->level = get16(b, 78);
    m->gold_dice = b[80];
    m->pad_81 = 0;
}

void encode_monster(const MONSTER* m, uint8_t* b)
{
    put_text(b, 0, m->name, 14);
    b[14] = m->start_distance;
    b[15] = m->spare;
    put16(b, 16, m->moves);
    put16(b, 18, m->attack_rate);
    put16(b, 20, m->illusion);
    put16(b, 22, m->picture);
    for (int i = 0; i < 4; i++)
        put16(b, 24 + 2 * i, m->combat_options[i]);
    put16(b, 32, m->extra_damage);
    put16(b, 34, m->armor_class);
    put16(b, 36, m->max_appearing);
    b[38] = m->hp_dice;
    b[39] = m->damage_dice;
    put_text(b, 40, m->attack_message, 14);
    put16(b, 54, m->resistance);
    b[56] = m->ranged_dice;
    b[57] = 0;
    put16(b, 58, m->ranged_extra_damage);
    put16(b, 60, m->ranged_range);
    put_text(b, 62, m->ranged_message, 14);
    put16(b, 76, m->ranged_kind);
    put16(b, 78, m->level);
    b[80] = m->gold_dice;
    b[81] = 0;
}

// ---- SQUARE and MAP -----------------------------------------------------------------

void decode_square(const uint8_t* b, SQUARE* square)
{
    square->walls = b[0];
    // Carried through unchanged in both directions, not cleared like a pad byte.
    square->reserved = b[1];
    square->special = get16(b, 2);
}

void encode_square(const SQUARE* square, uint8_t* b)
{
    b[0] = square->walls;
    b[1] = square->reserved;
    put16(b, 2, square->special);
}

void decode_map(const uint8_t* b, MAP* map)
{
    get_text(b, 0, map->name, 26);
    map->map_type = get16(b, 26);
    map->level = get16(b, 28);
    map->difficulty = get16(b, 30);
    map->encounter_chance = get16(b, 32);
    get_text(b, 34, map->file_name, 10);
    // Squares are stored row by row after the 44-byte head. Row 2, column 3 is square 47, at 44 +
    // 47 * 4 = 232; the last square ends at 1980, the size of the record.
    for (int row = 0; row < MAP_SIZE; row++)
        for (int column = 0; column < MAP_SIZE; column++)
            decode_square(b + 44 + (row * MAP_SIZE + column) * SQUARE_SIZE, &map->squares[row][column]);
}

void encode_map(const MAP* map, uint8_t* b)
{
    put_text(b, 0, map->name, 26);
    put16(b, 26, map->map_type);
    put16(b, 28, map->level);
    put16(b, 30, map->difficulty);
    put16(b, 32, map->encounter_chance);
    put_text(b, 34, map->file_name, 10);
    for (int row = 0; row < MAP_SIZE; row++)
        for (int column = 0; column < MAP_SIZE; column++)
            encode_square(&map->squares[row][column], b + 44 + (row * MAP_SIZE + column) * SQUARE_SIZE);
}

// ---- SPECIAL_LINE and SPECIAL ---------------------------------------------------------

void decode_special_line(const uint8_t* b, SPECIAL_LINE* line)
{
    line->condition = get16(b, 0);
    get_text(b, 2, line->condition_text, 25);
    line->pad_27 = 0;
    line->condition_value = get16(b, 28);
    line->then_action = get16(b, 30);
    get_text(b, 32, line->then_text, 25);
    line->pad_57 = 0;
    // Three words at 58, 60 and 62; the ELSE half repeats the THEN half's layout 34 bytes further
    // on.
    for (int i = 0; i < 3; i++)
        line->then_values[i] = get16(b, 58 + 2 * i);
    line->else_action = get16(b, 64);
    get_text(b, 66, line->else_text, 25);
    line->pad_91 = 0;
    for (int i = 0; i < 3; i++)
        line->else_values[i] = get16(b, 92 + 2 * i);
}

void encode_special_line(const SPECIAL_LINE* line, uint8_t* b)
{
    put16(b, 0, line->condition);
    put_text(b, 2, line->condition_text, 25);
    b[27] = 0;
    put16(b, 28, line->condition_value);
    put16(b, 30, line->then_action);
    put_text(b, 32, line->then_text, 25);
    b[57] = 0;
    for (int i = 0; i < 3; i++)
        put16(b, 58 + 2 * i, line->then_values[i]);
    put16(b, 64, line->else_action);
    put_text(b, 66, line->else_text, 25);
    b[91] = 0;
    for (int i = 0; i < 3; i++)
        put16(b, 92 + 2 * i, line->else_values[i]);
}

void decode_special(const uint8_t* b, SPECIAL* special)
{
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The record lies in memory as in the file: one copy, then every text
    // ended at its last byte and the pad bytes cleared.
    std::memcpy(special, b, SPECIAL_SIZE);
    // The copy brings in raw file bytes, so this branch must repeat by hand what get_text and the
    // pad assignments do in the other one. A new text or pad field has to be added to both.
    special->name[24] = 0;
    special->pad_25 = 0;
    for (SPECIAL_LINE& line : special->lines) {
        line.condition_text[24] = 0;
        line.pad_27 = 0;
        line.then_text[24] = 0;
        line.pad_57 = 0;
        line.else_text[24] = 0;
        line.pad_91 = 0;
    }
#else
    get_text(b, 0, special->name, 25);
    special->pad_25 = 0;
    for (int i = 0; i < SPECIAL_LINES; i++)
        decode_special_line(b + 26 + i * SPECIAL_LINE_SIZE, &special->lines[i]);
#endif
}

void encode_special(const SPECIAL* special, uint8_t* b)
{
    // Written field by field on every host, so stray bytes after a terminator and in the pads
    // reach the file as zeros.
    put_text(b, 0, special->name, 25);
    b[25] = 0;
    for (int i = 0; i < SPECIAL_LINES; i++)
        encode_special_line(&special->lines[i], b + 26 + i * SPECIAL_LINE_SIZE);
}

// ---- LOCATION ---------------------------------------------------------------------------

void decode_location(const uint8_t* b, LOCATION* location)
{
    get_text(b, 0, location->map, 14);
    location->x = get16(b, 14);
    location->y = get16(b, 16);
    location->facing = get16(b, 18);
    // get16 returns a signed word, so a set top bit arrives as -32768; the cast turns it back into
    // 0x8000.
    location->global_flags = (uint16_t)get16(b, 20);
}

void encode_location(const LOCATION* location, uint8_t* b)
{
    put_text(b, 0, location->map, 14);
    put16(b, 14, location->x);
    put16(b, 16, location->y);
    put16(b, 18, location->facing);
    put16(b, 20, location->global_flags);
}

// ---- walls ----------------------------------------------------------------------------

int16_t wall_kind(uint8_t walls, int16_t side)
{
    // Masking the side wraps it, so 4 means north again and -1 means west. With walls 0x24, side 1
    // gives 1 (wall) and side 2 gives 2 (door).
    return (int16_t)((walls >> (2 * (side & 3))) & 3);
}

uint8_t with_wall_kind(uint8_t walls, int16_t side, int16_t kind)
{
    // The side's two bits are cleared before the new kind goes in; without that, old and new bits
    // would mix. Setting side 1 of 0x24 to kind 3 clears it to 0x20 and gives 0x2C. The other
    // three sides keep their kinds.
    const int shift = 2 * (side & 3);
    return (uint8_t)((walls & ~(3 << shift)) | ((kind & 3) << shift));
}
