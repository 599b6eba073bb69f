// Each record against bytes laid out by hand at the offsets of its file
// format: decoding reads every field from its place, encoding gives the
// same bytes back, pad bytes go out as 0 and text fields stay inside their
// bounds.
#include "engine/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A record's bytes, filled in by offset.
struct Bytes {
    // Starts as all zeros, so an offset that a test never sets is expected to come out of the
    // encoder as 0.
    std::vector<uint8_t> b;
    explicit Bytes(size_t n) : b(n, 0) {}
    // The checked at() throws for an offset beyond the record, so a wrong offset or size stops the
    // test instead of writing outside the vector. Returning the object lets one record be written
    // as a chain.
    Bytes& u8(size_t at, uint8_t v) {
        b.at(at) = v;
        return *this;
    }
    // Low byte first, high byte after it: -2 becomes FE FF and 0x8001 becomes 01 80. The int
    // parameter takes signed fields and full 16-bit masks alike.
    Bytes& i16(size_t at, int v) {
        b.at(at) = uint8_t(v & 0xFF);
        b.at(at + 1) = uint8_t((v >> 8) & 0xFF);
        return *this;
    }
    // Writes the characters without a terminator. The zeros from the constructor end the text, so
    // the text must be shorter than its field and the field must not have been written before.
    Bytes& text(size_t at, const char* s) {
        for (size_t i = 0; s[i]; ++i) b.at(at + i) = uint8_t(s[i]);
        return *this;
    }
    const uint8_t* data() const { return b.data(); }
};

TEST(Records, ItemFieldsAtTheirOffsets) {
    Bytes f(ITEM_SIZE);
    // Offsets 29 and 43 are set by nobody: they are the pad bytes after the one-byte dice and
    // class mask, which put the next 16-bit field on an even offset.
    f.text(0, "Ember Blade").i16(26, 255).u8(28, 0x47).i16(30, 3).i16(32, -2).i16(34, 8).i16(36, 75)
        .i16(38, 1).i16(40, -1).u8(42, 0xC1).i16(44, 32000).text(46, "slashes at").text(70, "burns for");
    ITEM item;
    decode_item(f.data(), &item);
    EXPECT_STREQ(item.name, "Ember Blade");
    EXPECT_EQ(item.uses, 255);
    EXPECT_EQ(item.damage_dice, 0x47);
    EXPECT_EQ(item.armor_bonus, 3);
    EXPECT_EQ(item.hit_bonus, -2);
    // The file holds the bare number 8 here, so this line also pins the value of the constant;
    // renumbering the damage types would break existing item records.
    EXPECT_EQ(item.extra_damage, DAMAGE_CRITICAL_HIT);
    EXPECT_EQ(item.extra_chance, 75);
    EXPECT_EQ(item.item_type, ITEM_HAND_WEAPON);
    EXPECT_EQ(item.spell, -1);
    EXPECT_EQ(item.class_mask, 0xC1);
    EXPECT_EQ(item.price, 32000);
    EXPECT_STREQ(item.attack_verb, "slashes at");
    EXPECT_STREQ(item.hit_verb, "burns for");

    // Filled with 0xAA so that a byte the encoder forgets to write differs from the laid-out
    // record, whose gaps are 0. The comparison after it thus covers every byte, pads included.
    std::vector<uint8_t> out(ITEM_SIZE, 0xAA);
    encode_item(&item, out.data());
    EXPECT_EQ(out, f.b);
}

TEST(Records, SpellFieldsAtTheirOffsets) {
    Bytes f(SPELL_SIZE);
    // The code follows the name directly at the odd offset 29 and takes 5 bytes, 29 to 33, so the
    // school starts at 34 without a pad. The only pad is byte 49, behind the dice.
    f.text(0, "Frost Lance").text(29, "FRLA").i16(34, SCHOOL_SORCERER).i16(36, 4).i16(38, 12).i16(40, 9)
        .i16(42, RANGE_DOUBLE).i16(44, EFFECT_DAMAGE).i16(46, TARGET_ALL_GROUPS).u8(48, 0xE3)
        .i16(50, DURATION_INDEFINITE).i16(52, -10).text(54, "Ice shards pierce");
    SPELL spell;
    decode_spell(f.data(), &spell);
    EXPECT_STREQ(spell.name, "Frost Lance");
    EXPECT_STREQ(spell.code, "FRLA");
    EXPECT_EQ(spell.school, SCHOOL_SORCERER);
    EXPECT_EQ(spell.level, 4);
    EXPECT_EQ(spell.cost, 12);
    EXPECT_EQ(spell.range, 9);
    EXPECT_EQ(spell.range_kind, RANGE_DOUBLE);
    EXPECT_EQ(spell.effect, EFFECT_DAMAGE);
    EXPECT_EQ(spell.target, TARGET_ALL_GROUPS);
    EXPECT_EQ(spell.dice, 0xE3);
    // Constants stand on both sides for the enumerated fields of the spell, so these lines check
    // the places of the fields but not the numbers behind the names.
    EXPECT_EQ(spell.duration, DURATION_INDEFINITE);
    EXPECT_EQ(spell.parameter, -10);
    EXPECT_STREQ(spell.message, "Ice shards pierce");

    std::vector<uint8_t> out(SPELL_SIZE, 0xAA);
    encode_spell(&spell, out.data());
    EXPECT_EQ(out, f.b);
}

TEST(Records, MonsterFieldsAtTheirOffsets) {
    Bytes f(MONSTER_SIZE);
    // Offset 15 is written as 0 on purpose: it is a spare byte and not a pad, and the encoder
    // gives back what was decoded. The combat options are four 16-bit numbers at 24, 26, 28 and
    // 30.
    f.text(0, "Bog Troll").u8(14, 0x70).u8(15, 0).i16(16, 3).i16(18, 2).i16(20, 1).i16(22, 74)
        .i16(24, 0).i16(26, 1).i16(28, 2).i16(30, 5).i16(32, DAMAGE_AGING).i16(34, -21).i16(36, 99)
        .u8(38, 0x25).u8(39, 0x61).text(40, "clubs at").i16(54, 100).u8(56, 0x02).i16(58, DAMAGE_STONED)
        .i16(60, 15).text(62, "spits mud at").i16(76, 3 + 7).i16(78, 20).u8(80, 0xC4);
    MONSTER m;
    decode_monster(f.data(), &m);
    EXPECT_STREQ(m.name, "Bog Troll");
    EXPECT_EQ(m.start_distance, 0x70);
    EXPECT_EQ(m.moves, 3);
    EXPECT_EQ(m.attack_rate, 2);
    EXPECT_EQ(m.illusion, 1);
    EXPECT_EQ(m.picture, 74);
    EXPECT_EQ(m.combat_options[0], COMBAT_ATTACK);
    EXPECT_EQ(m.combat_options[1], COMBAT_MOVE_AND_ATTACK);
    EXPECT_EQ(m.combat_options[2], COMBAT_DEPENDENT_ATTACK);
    // The options are laid out as 0, 1, 2 and 5, so the four checks also fix the numbers of these
    // constants.
    EXPECT_EQ(m.combat_options[3], COMBAT_NOTHING);
    EXPECT_EQ(m.extra_damage, DAMAGE_AGING);
    EXPECT_EQ(m.armor_class, -21);
    EXPECT_EQ(m.max_appearing, 99);
    EXPECT_EQ(m.hp_dice, 0x25);
    EXPECT_EQ(m.damage_dice, 0x61);
    EXPECT_STREQ(m.attack_message, "clubs at");
    EXPECT_EQ(m.resistance, 100);
    EXPECT_EQ(m.ranged_dice, 0x02);
    EXPECT_EQ(m.ranged_extra_damage, DAMAGE_STONED);
    EXPECT_EQ(m.ranged_range, 15);
    EXPECT_STREQ(m.ranged_message, "spits mud at");
    // One number holds both the kind and a further value: 3 + 7 in the file has to read as
    // RANGED_SPELL with 7 added, which fixes RANGED_SPELL at 3.
    EXPECT_EQ(m.ranged_kind, RANGED_SPELL + 7);
    EXPECT_EQ(m.level, 20);
    EXPECT_EQ(m.gold_dice, 0xC4);

    std::vector<uint8_t> out(MONSTER_SIZE, 0xAA);
    encode_monster(&m, out.data());
    EXPECT_EQ(out, f.b);
}

TEST(Records, MapHeadAndSquaresAtTheirOffsets) {
    Bytes f(MAP_HEAD_SIZE);
    // The file name takes 10 bytes from 34, so the squares begin at 44, four bytes each, with 22
    // to a row.
    f.text(0, "Old Harbour").i16(26, MAP_CITY).i16(28, 7).i16(30, 3).i16(32, 40).text(34, "harbour");
    // Every square its own walls and special, so a row/column mix-up shows.
    for (int row = 0; row < MAP_SIZE; ++row)
        for (int col = 0; col < MAP_SIZE; ++col) {
            // Row by row: square (10, 13) is number 10 * 22 + 13 = 233 and lies at 44 + 233 * 4 =
            // 976. With rows and columns swapped it would be number 296.
            const size_t at = 44 + size_t(row * 22 + col) * 4;
            // The walls byte is the square's number modulo 256, so square 483 holds 227. Every
            // seventh square has special -1, the others their column, so negative values are read
            // too. The byte between the two stays 0.
            f.u8(at, uint8_t(row * 22 + col)).i16(at + 2, (row * 22 + col) % 7 == 0 ? -1 : col);
        }
    MAP map;
    decode_map(f.data(), &map);
    EXPECT_STREQ(map.name, "Old Harbour");
    EXPECT_EQ(map.map_type, MAP_CITY);
    EXPECT_EQ(map.level, 7);
    EXPECT_EQ(map.difficulty, 3);
    EXPECT_EQ(map.encounter_chance, 40);
    EXPECT_STREQ(map.file_name, "harbour");
    struct Probe {
        int row, col;
    };
    // The four corners, the start of the second row and one square inside. (0, 21) must hold walls
    // 21 and (21, 0) must hold 462 - 256 = 206, so an exchange of the indexes fails.
    for (Probe p : {Probe{0, 0}, Probe{0, 21}, Probe{1, 0}, Probe{21, 0}, Probe{21, 21}, Probe{10, 13}}) {
        const SQUARE& sq = map.squares[p.row][p.col];
        EXPECT_EQ(sq.walls, uint8_t(p.row * 22 + p.col)) << p.row << "," << p.col;
        EXPECT_EQ(sq.special, (p.row * 22 + p.col) % 7 == 0 ? -1 : p.col) << p.row << "," << p.col;
    }

    std::vector<uint8_t> out(MAP_HEAD_SIZE, 0xAA);
    encode_map(&map, out.data());
    // The probes look at six squares only; this comparison covers all 484, since each has to be
    // written back to its own place.
    EXPECT_EQ(out, f.b);
}

TEST(Records, SquareWallsTakeTwoBitsASide) {
    // north 1 wall, east 2 door, south 3 secret door, west 0 clear
    const uint8_t walls = 0x01 | (0x02 << 2) | (0x03 << 4);
    // The byte is 0x39. Each side is two bits, north lowest, then east, south and west, so south
    // is (0x39 >> 4) & 3 = 3.
    EXPECT_EQ(wall_kind(walls, FACING_NORTH), WALL_WALL);
    EXPECT_EQ(wall_kind(walls, FACING_EAST), WALL_DOOR);
    EXPECT_EQ(wall_kind(walls, FACING_SOUTH), WALL_SECRET_DOOR);
    EXPECT_EQ(wall_kind(walls, FACING_WEST), WALL_CLEAR);
    // Setting one side must leave the other three alone: a west door turns 0x39 into 0xB9, and
    // clearing the south turns it into 0x09.
    EXPECT_EQ(with_wall_kind(walls, FACING_WEST, WALL_DOOR), walls | 0x80);
    EXPECT_EQ(with_wall_kind(walls, FACING_SOUTH, WALL_CLEAR), walls & ~0x30);

    // Byte 1 gets a value other than 0, so the round trip shows that it is carried through the
    // SQUARE and not cleared as the pad bytes of other records are.
    const Bytes f = Bytes(4).u8(0, walls).u8(1, 0x5A).i16(2, 29);
    SQUARE sq;
    decode_square(f.data(), &sq);
    EXPECT_EQ(sq.walls, walls);
    EXPECT_EQ(sq.special, 29);
    uint8_t out[4];
    encode_square(&sq, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), f.b);  // the reserved byte is kept
}

TEST(Records, SpecialLinesAtTheirOffsets) {
    Bytes f(SPECIAL_SIZE);
    f.text(0, "toll bridge");
    // line 0: IF condition 13 "" 4 THEN 43 "" 100 0 0 ELSE 13 "Pay up!" 0 0 0
    f.i16(26, 13).i16(26 + 28, 4).i16(26 + 30, 43).i16(26 + 58, 100).i16(26 + 64, 13).text(26 + 66, "Pay up!");
    // line 19: DO 22 "cellar" 3 18 2, and a text in every text field
    const size_t l19 = 26 + 19 * 98;
    f.i16(l19, -1).text(l19 + 2, "cond text").i16(l19 + 28, -7).i16(l19 + 30, 22).text(l19 + 32, "cellar")
        .i16(l19 + 58, 3).i16(l19 + 60, 18).i16(l19 + 62, 2).i16(l19 + 64, 51).text(l19 + 66, "else text")
        .i16(l19 + 92, -1).i16(l19 + 94, 32767).i16(l19 + 96, -32768);
    SPECIAL sp;
    decode_special(f.data(), &sp);
    EXPECT_STREQ(sp.name, "toll bridge");
    EXPECT_EQ(sp.lines[0].condition, 13);
    EXPECT_EQ(sp.lines[0].condition_value, 4);
    EXPECT_EQ(sp.lines[0].then_action, 43);
    EXPECT_EQ(sp.lines[0].then_values[0], 100);
    EXPECT_EQ(sp.lines[0].else_action, 13);
    EXPECT_STREQ(sp.lines[0].else_text, "Pay up!");
    const SPECIAL_LINE& l = sp.lines[19];
    EXPECT_EQ(l.condition, -1);
    EXPECT_STREQ(l.condition_text, "cond text");
    EXPECT_EQ(l.condition_value, -7);
    EXPECT_EQ(l.then_action, 22);
    EXPECT_STREQ(l.then_text, "cellar");
    EXPECT_EQ(l.then_values[0], 3);
    EXPECT_EQ(l.then_values[1], 18);
    EXPECT_EQ(l.then_values[2], 2);
    EXPECT_EQ(l.else_action, 51);
    EXPECT_STREQ(l.else_text, "else text");
    EXPECT_EQ(l.else_values[0], -1);
    EXPECT_EQ(l.else_values[1], 32767);
    EXPECT_EQ(l.else_values[2], -32768);
    // The lines between the two filled ones must read as 0. The struct was not initialised, so the
    // decoder has to write every line and not just those in use.
    for (int i = 1; i < 19; ++i) EXPECT_EQ(sp.lines[i].condition, 0) << i;

    std::vector<uint8_t> out(SPECIAL_SIZE, 0xAA);
    encode_special(&sp, out.data());
    EXPECT_EQ(out, f.b);

    // One line alone has the same layout.
    SPECIAL_LINE one;
    decode_special_line(f.data() + l19, &one);
    uint8_t line_out[SPECIAL_LINE_SIZE];
    encode_special_line(&one, line_out);
    // Compared against the record's own bytes from offset 1888, which ties the layout of a single
    // line to that inside a special.
    EXPECT_EQ(0, std::memcmp(line_out, f.data() + l19, SPECIAL_LINE_SIZE));
}

// A whole special of any bytes decodes as its lines one by one: every text
// ended at its last byte, every pad byte cleared, nothing else changed.
TEST(Records, ASpecialOfAnyBytesIsItsNameAndLines) {
    std::vector<uint8_t> b(SPECIAL_SIZE);
    // Values run from 1 to 255, and since 37 and 255 have no common factor the pattern repeats
    // only after 255 bytes. Lines are 98 bytes apart, so neighbours differ and a shifted line is
    // noticed.
    for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 37 % 255 + 1);  // no zero byte
    SPECIAL want;
    std::memset(&want, 0, sizeof want);
    // The name field has 25 bytes; 24 are copied and the cleared last one stays as the terminator.
    std::memcpy(want.name, b.data(), 24);
    // The expected special is built with the single-line decoder, so the two decoders are held to
    // the same result, and that one must stay right on its own.
    for (int i = 0; i < SPECIAL_LINES; ++i) decode_special_line(b.data() + 26 + i * SPECIAL_LINE_SIZE, &want.lines[i]);
    SPECIAL got;
    // The opposite fill to that of the expected struct: a pad byte that decode_special leaves
    // alone would stay 0x5A and fail the memcmp, which compares the whole struct.
    std::memset(&got, 0x5A, sizeof got);
    decode_special(b.data(), &got);
    EXPECT_EQ(0, std::memcmp(&got, &want, sizeof got));
    EXPECT_EQ(std::strlen(got.lines[7].then_text), 24u);
    // The last value of the last line fills the last two bytes of the record, low byte first. The
    // cast to int16_t gives the sign that the decoded field has.
    EXPECT_EQ(got.lines[19].else_values[2], int16_t(b[SPECIAL_SIZE - 2] | b[SPECIAL_SIZE - 1] << 8));
}

TEST(Records, LocationFieldsAtTheirOffsets) {
    const Bytes f = Bytes(LOCATION_SIZE).text(0, "town.map").i16(14, 21).i16(16, 0).i16(18, FACING_WEST)
                        .i16(20, 0x8001);
    LOCATION loc;
    decode_location(f.data(), &loc);
    EXPECT_STREQ(loc.map, "town.map");
    EXPECT_EQ(loc.x, 21);
    EXPECT_EQ(loc.y, 0);
    EXPECT_EQ(loc.facing, FACING_WEST);
    // With the top bit set this only matches if the flags are read as unsigned: a signed 16-bit
    // field would give -32767 instead of 32769.
    EXPECT_EQ(loc.global_flags, 0x8001);
    uint8_t out[LOCATION_SIZE];
    encode_location(&loc, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + LOCATION_SIZE), f.b);
}

TEST(Records, PadBytesAreWrittenAsZero) {
    ITEM item{};
    // Each text gets a 0 in its first byte below and is empty; the 0x5A left behind that
    // terminator is the kind of leftover an encoder could copy out by mistake.
    std::memset(&item, 0x5A, sizeof item);  // every pad byte too
    item.name[0] = 0;
    item.attack_verb[0] = 0;
    item.hit_verb[0] = 0;
    uint8_t b[ITEM_SIZE];
    encode_item(&item, b);
    EXPECT_EQ(b[29], 0);
    EXPECT_EQ(b[43], 0);

    SPELL spell{};
    std::memset(&spell, 0x5A, sizeof spell);
    spell.name[0] = spell.code[0] = spell.message[0] = 0;
    uint8_t s[SPELL_SIZE];
    encode_spell(&spell, s);
    EXPECT_EQ(s[49], 0);

    MONSTER m{};
    std::memset(&m, 0x5A, sizeof m);
    m.name[0] = m.attack_message[0] = m.ranged_message[0] = 0;
    uint8_t mb[MONSTER_SIZE];
    encode_monster(&m, mb);
    EXPECT_EQ(mb[57], 0);
    EXPECT_EQ(mb[81], 0);
    EXPECT_EQ(mb[15], 0x5A);  // the spare byte is data: kept

    SPECIAL sp{};
    // Here the texts keep 0x5A in every byte and have no terminator, so the encoder must find the
    // end of each field by its size.
    std::memset(&sp, 0x5A, sizeof sp);
    uint8_t sb[SPECIAL_SIZE];
    encode_special(&sp, sb);
    EXPECT_EQ(sb[25], 0);
    for (int i = 0; i < SPECIAL_LINES; ++i) {
        // A line's three texts are 25 bytes each, at 2, 32 and 66, so the pads follow at 27, 57
        // and 91.
        const uint8_t* l = sb + 26 + i * 98;
        EXPECT_EQ(l[27], 0) << i;
        EXPECT_EQ(l[57], 0) << i;
        EXPECT_EQ(l[91], 0) << i;
    }
}

// Text fields full to their last byte with no terminator, as a file may hold.
TEST(Records, UnterminatedTextStaysInsideItsField) {
    struct Case {
        const char* what;
        size_t record_size, at, size;
        // A plain function pointer, so the lambdas in the table may capture nothing. Each decodes
        // a whole record and returns one text, which std::string reads up to the first 0.
        std::string (*read)(const uint8_t*);
    };
    const Case cases[] = {
        {"item name", ITEM_SIZE, 0, 26, [](const uint8_t* b) { ITEM r; decode_item(b, &r); return std::string(r.name); }},
        {"item hit verb", ITEM_SIZE, 70, 24, [](const uint8_t* b) { ITEM r; decode_item(b, &r); return std::string(r.hit_verb); }},
        {"spell code", SPELL_SIZE, 29, 5, [](const uint8_t* b) { SPELL r; decode_spell(b, &r); return std::string(r.code); }},
        {"spell message", SPELL_SIZE, 54, 22, [](const uint8_t* b) { SPELL r; decode_spell(b, &r); return std::string(r.message); }},
        {"monster name", MONSTER_SIZE, 0, 14, [](const uint8_t* b) { MONSTER r; decode_monster(b, &r); return std::string(r.name); }},
        {"monster ranged message", MONSTER_SIZE, 62, 14, [](const uint8_t* b) { MONSTER r; decode_monster(b, &r); return std::string(r.ranged_message); }},
        {"map file name", MAP_HEAD_SIZE, 34, 10, [](const uint8_t* b) { MAP r; decode_map(b, &r); return std::string(r.file_name); }},
        {"special else text", SPECIAL_SIZE, 26 + 66, 25, [](const uint8_t* b) { SPECIAL r; decode_special(b, &r); return std::string(r.lines[0].else_text); }},
        {"location map", LOCATION_SIZE, 0, 14, [](const uint8_t* b) { LOCATION r; decode_location(b, &r); return std::string(r.map); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b(c.record_size, 'x');  // no zero byte anywhere
        const std::string text = c.read(b.data());
        // The last byte of the field gives way to the terminator: an item name of 26 bytes comes
        // back as 25 characters. A decoder that left it out would let the string run into whatever
        // follows in the struct.
        EXPECT_EQ(text, std::string(c.size - 1, 'x')) << c.what;
    }
}

TEST(Records, TextIsWrittenUpToItsTerminatorWithZerosAfter) {
    LOCATION loc{};
    // The literal is exactly 14 bytes with its final 0: four letters, a 0, eight more characters
    // and the end. The copy fills the field without reading beyond the literal.
    std::memcpy(loc.map, "cave\0garbage!", 14);
    loc.x = 1;
    uint8_t b[LOCATION_SIZE];
    encode_location(&loc, b);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 4), "cave");
    for (int i = 4; i < 14; ++i) EXPECT_EQ(b[i], 0) << i;

    // A field without a terminator in memory is cut to leave one.
    std::memset(loc.map, 'y', 14);
    encode_location(&loc, b);
    EXPECT_EQ(b[12], 'y');
    // Of the 14 letters in memory 13 are written, so a file made by the encoder has a terminator
    // in this field.
    EXPECT_EQ(b[13], 0);
}

TEST(Records, DiceBytes) {
    struct Case {
        int count, sides;
        // The upper three bits are the index into dice_sides and the lower five the count less
        // one. 4d6 is index 2 and 3, or 0x43; 32d100 is index 7 and 31, or 0xFF, the largest
        // count.
        uint8_t byte;
    };
    for (Case c : {Case{1, 2, 0x00}, Case{4, 4, 0x23}, Case{4, 6, 0x43}, Case{32, 100, 0xFF}, Case{2, 20, 0xC1},
                   Case{1, 12, 0xA0}}) {
        EXPECT_EQ(make_dice(c.count, c.sides), c.byte) << c.count << "d" << c.sides;
        // Decoded here by hand and not through a function of the program, so an error shared by
        // packing and unpacking cannot hide.
        EXPECT_EQ(dice_sides[c.byte >> 5], c.sides);
        EXPECT_EQ((c.byte & 31) + 1, c.count);
    }
}

TEST(Records, NameTables) {
    struct Case {
        const char* got;
        const char* want;
    };
    // Each table is indexed by a number, so one entry missing or exchanged gives wrong names from
    // there on; entries far into a table are picked to catch that. Wall bits give only 0 to 3, so
    // names 5 and 7 need an index beyond the bare wall kind.
    const Case cases[] = {
        {item_type_names[0], "miscellaneous item"}, {item_type_names[12], "thrown weapon"},
        {damage_type_names[0], "Nothing special"},  {damage_type_names[9], "Item-zot"},
        {damage_type_names[10], "Point Phaze"},     {range_kind_names[1], "Double"},
        {target_names[3], "All Monster Groups"},    {duration_names[7], "Indefinite"},
        {spell_effect_names[8], "Restore Lost Levels"}, {spell_effect_names[29], "Regenerate Torv Songs"},
        {combat_option_names[2], "Dependent attack"}, {ranged_kind_names[2], "Physical: Group"},
        {ranged_kind_names[3], "Magic: ____"},      {map_type_names[3], "Wilderness"},
        {wall_kind_names[3], "secret door"},        {wall_kind_names[5], "trees"},
        {wall_kind_names[7], "hidden path"},        {direction_names[3], "west"},
    };
    // Compares the characters; comparing the pointers would depend on where the strings are
    // stored.
    for (const Case& c : cases) EXPECT_STREQ(c.got, c.want);
}

}  // namespace
