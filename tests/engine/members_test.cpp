// The character record, the class and race tables, dice, the party's order
// and the party-line texts.
#include "engine/members.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/rolls.h"
#include "engine/tables.h"
#include "ega_state.h"
#include "party_fixture.h"
#include "screen/general.h"
#include "screen/view.h"

namespace {

using party_test::Party;

// ---- the record ----------------------------------------------------------------------

struct Bytes {
    // The image starts as MEMBER_SIZE zeros, so bytes a test does not set, the pad bytes among
    // them, are zero. The setters return the object so that writes chain, and at() throws on an
    // offset past the record instead of writing beyond it.
    std::vector<uint8_t> b = std::vector<uint8_t>(MEMBER_SIZE, 0);
    Bytes& u8(size_t at, uint8_t v) {
        b.at(at) = v;
        return *this;
    }
    // Low byte first. Taking an int lets one setter serve signed and unsigned fields: -3 goes in
    // as FD FF, 0x8005 as 05 80.
    Bytes& i16(size_t at, int v) {
        b.at(at) = uint8_t(v & 0xFF);
        b.at(at + 1) = uint8_t((v >> 8) & 0xFF);
        return *this;
    }
    // Low byte first as well: 3999999999 is 0xEE6B27FF and goes in as FF 27 6B EE.
    Bytes& u32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++) b.at(at + i) = uint8_t(v >> (8 * i));
        return *this;
    }
    // No terminator is written; a shorter name ends at the zeros already there, and a name of 14
    // letters leaves its field without one.
    Bytes& text(size_t at, const char* s) {
        for (size_t i = 0; s[i]; ++i) b.at(at + i) = uint8_t(s[i]);
        return *this;
    }
};

// Decodes a hand-built image, checks the fields, then encodes the result and compares it with the
// image. A field moved in the same way in both directions would pass the round trip, so the single
// checks are needed too.
TEST(Member, FieldsAtTheirOffsets) {
    Bytes f;
    f.text(0, "Aldreth").i16(14, -3).i16(16, 0x0042).u8(18, RACE_GNOME).u8(19, CLASS_ARCHMAGE);
    // Current attributes take bytes 20 to 24 (11 to 15) and base attributes 25 to 29 (21 to 25),
    // so reading one group for the other shows at once.
    for (int i = 0; i < 5; i++) f.u8(20 + i, uint8_t(11 + i)).u8(25 + i, uint8_t(21 + i));
    // The pairs run in opposite orders: maximum hit points come before the current ones (32, then
    // 34), but current spell points before their maximum (36, then 38).
    f.i16(30, -7).i16(32, 300).i16(34, -2).i16(36, 45).i16(38, 60);
    // Inventory words lie at 40 to 55 and the charges at 56 to 63. Slot 3 alone differs: its word
    // has the top bit set and its charge is 255, so a signed read of either would fail the checks
    // below.
    for (int i = 0; i < 8; i++) f.i16(40 + 2 * i, i == 3 ? 0x8005 : 0x4000).u8(56 + i, uint8_t(i == 3 ? 255 : 0));
    // The experience is above 2^31, so a signed read would come out negative.
    f.u32(64, 3999999999u).u32(68, 123456789u);
    const uint8_t bytes72[] = {9, 12, 1, 2, 3, 4, 5, 30, 40, 50, 6, 7, 8};
    for (int i = 0; i < 13; i++) f.u8(72 + i, bytes72[i]);
    // Offsets 85, 89 and 93 are passed over: they are pad bytes and stay zero, which the
    // comparison of the whole record at the end relies on.
    f.i16(86, 1234).u8(88, 26).i16(90, DAMAGE_POINT_PHAZE).u8(92, 0x23);

    MEMBER m;
    // The fill makes a field that the decoder leaves unset show up as 0xAA bytes instead of a zero
    // that might pass by chance.
    std::memset(&m, 0xAA, sizeof m);
    decode_member(f.b.data(), &m);
    EXPECT_STREQ(m.name, "Aldreth");
    EXPECT_EQ(m.hit_bonus, -3);
    EXPECT_EQ(m.status, STATUS_PARALYZED | STATUS_POISONED);
    EXPECT_EQ(m.race, RACE_GNOME);
    EXPECT_EQ(m.member_class, CLASS_ARCHMAGE);
    EXPECT_EQ(m.attributes[ATTR_ST], 11);
    EXPECT_EQ(m.attributes[ATTR_LK], 15);
    EXPECT_EQ(m.base_attributes[ATTR_ST], 21);
    EXPECT_EQ(m.base_attributes[ATTR_LK], 25);
    EXPECT_EQ(m.armor_class, -7);
    EXPECT_EQ(m.max_hp, 300);
    EXPECT_EQ(m.hp, -2);
    EXPECT_EQ(m.sp, 45);
    EXPECT_EQ(m.max_sp, 60);
    EXPECT_EQ(m.inventory[3], 0x8005);
    EXPECT_EQ(m.inventory[7], SLOT_EMPTY);
    EXPECT_EQ(m.charges[3], 255);
    EXPECT_EQ(m.experience, 3999999999u);
    EXPECT_EQ(m.gold, 123456789u);
    EXPECT_EQ(m.level, 9);
    EXPECT_EQ(m.max_level, 12);
    EXPECT_EQ(m.sorcerer_level, 1);
    EXPECT_EQ(m.conjurer_level, 2);
    EXPECT_EQ(m.magician_level, 3);
    EXPECT_EQ(m.wizard_level, 4);
    EXPECT_EQ(m.archmage_level, 5);
    EXPECT_EQ(m.trap_skill, 30);
    EXPECT_EQ(m.hide_skill, 40);
    EXPECT_EQ(m.critical_skill, 50);
    EXPECT_EQ(m.songs_left, 6);
    EXPECT_EQ(m.attacks, 7);
    EXPECT_EQ(m.times_raised, 8);
    EXPECT_EQ(m.battles_won, 1234);
    EXPECT_EQ(m.picture, 26);
    EXPECT_EQ(m.bare_extra_damage, DAMAGE_POINT_PHAZE);
    EXPECT_EQ(m.bare_damage_dice, 0x23);

    // The output starts as 0xEE, so the encoder has to write every byte, padding included, to
    // match the image.
    std::vector<uint8_t> out(MEMBER_SIZE, 0xEE);
    encode_member(&m, out.data());
    EXPECT_EQ(out, f.b);
}

TEST(Member, PadBytesGoOutAsZeroAndNamesStayInTheirField) {
    Bytes f;
    // The 14 letters fill bytes 0 to 13. The decoder keeps 13 and puts the terminator in the last
    // place, so N is lost and byte 13 is encoded as zero.
    f.text(0, "ABCDEFGHIJKLMN");  // 14 letters, no terminator
    f.u8(85, 0x77).u8(89, 0x88).u8(93, 0x99);
    MEMBER m;
    decode_member(f.b.data(), &m);
    EXPECT_STREQ(m.name, "ABCDEFGHIJKLM");
    std::vector<uint8_t> out(MEMBER_SIZE, 0xEE);
    encode_member(&m, out.data());
    EXPECT_EQ(out[13], 0);
    EXPECT_EQ(out[85], 0);
    EXPECT_EQ(out[89], 0);
    EXPECT_EQ(out[93], 0);

    // Bytes behind a shorter name's terminator are written as zeros.
    std::memset(m.name, 'x', sizeof m.name);
    // Copies "Bo" with its terminator and leaves the x fill from byte 3 on. The encoder must stop
    // at the terminator, or the x bytes would reach the record.
    std::memcpy(m.name, "Bo", 3);
    encode_member(&m, out.data());
    for (int i = 2; i < 14; i++) EXPECT_EQ(out[i], 0) << i;
}

// ---- the built-in party and the tables -----------------------------------------------

TEST(Member, BuiltInParty) {
    struct Expect {
        uint8_t member_class, level;
        int high;  // the attribute of 16
        int16_t hp, sp, ac;
    };
    const Expect expect[7] = {
        {CLASS_WARRIOR, 1, ATTR_ST, 28, 0, 10},  {CLASS_CONJURER, 3, ATTR_IQ, 25, 25, 10},
        {CLASS_ROGUE, 2, ATTR_DX, 24, 0, 10},    {CLASS_TORV, 3, ATTR_CN, 41, 0, 10},
        {CLASS_HUNTER, 3, ATTR_LK, 38, 0, 10},   {CLASS_MONK, 3, ATTR_ST, 30, 0, 7},
        {CLASS_WIZARD, 5, ATTR_IQ, 78, 100, 10},
    };
    std::set<std::string> names;
    for (int i = 0; i < 7; i++) {
        const MEMBER& m = builtin_party[i];
        SCOPED_TRACE(i);
        EXPECT_GT(std::strlen(m.name), 0u);
        EXPECT_NE(m.name[0], '*');
        names.insert(m.name);
        EXPECT_EQ(m.race, RACE_HUMAN);
        EXPECT_EQ(m.member_class, expect[i].member_class);
        EXPECT_EQ(m.level, expect[i].level);
        EXPECT_EQ(m.max_level, expect[i].level);
        for (int a = 0; a < 5; a++) {
            EXPECT_EQ(m.attributes[a], a == expect[i].high ? 16 : 10) << a;
            // The rogue alone has the 16 in the base attributes too; the other six have a base of
            // 10 beneath a current 16.
            EXPECT_EQ(m.base_attributes[a], i == 2 && a == ATTR_DX ? 16 : 10) << a;
        }
        EXPECT_EQ(m.hp, expect[i].hp);
        EXPECT_EQ(m.max_hp, expect[i].hp);
        EXPECT_EQ(m.sp, expect[i].sp);
        EXPECT_EQ(m.max_sp, expect[i].sp);
        EXPECT_EQ(m.armor_class, expect[i].ac);
        EXPECT_EQ(m.gold, 120u);
        EXPECT_EQ(m.experience, 0u);
        EXPECT_EQ(m.status, 0);
        EXPECT_EQ(m.attacks, 1);
        EXPECT_EQ(m.times_raised, 0);
        for (int s = 0; s < 8; s++) {
            EXPECT_EQ(m.inventory[s], SLOT_EMPTY);
            EXPECT_EQ(m.charges[s], 0);
        }
    }
    // Seven names in the set mean that no two members share one.
    EXPECT_EQ(names.size(), 7u);
    EXPECT_EQ(builtin_party[1].conjurer_level, 2);
    EXPECT_EQ(builtin_party[2].trap_skill, 20);
    EXPECT_EQ(builtin_party[2].hide_skill, 15);
    EXPECT_EQ(builtin_party[3].songs_left, 3);
    EXPECT_EQ(builtin_party[4].critical_skill, 10);
    const MEMBER& wizard = builtin_party[6];
    EXPECT_EQ(wizard.sorcerer_level, 3);
    EXPECT_EQ(wizard.conjurer_level, 3);
    EXPECT_EQ(wizard.magician_level, 3);
    EXPECT_EQ(wizard.wizard_level, 3);
    EXPECT_EQ(wizard.archmage_level, 0);
}

TEST(Tables, ClassColumns) {
    struct Row {
        int c;
        const char *name, *abbreviation;
        int to_hit, per_hit, save, per_save, hp_die;
    };
    // Each row carries its own class index, so the order of the rows does not matter. The names
    // begin with a space, which is part of the stored text.
    const Row rows[] = {
        {CLASS_WARRIOR, " Warrior", "Wa", 20, 1, 17, 2, 16}, {CLASS_PALADIN, " Paladin", "Pa", 20, 1, 13, 2, 16},
        {CLASS_ROGUE, " Rogue", "Ro", 22, 3, 15, 2, 8},      {CLASS_TORV, " Torv", "Tv", 20, 1, 17, 2, 16},
        {CLASS_HUNTER, " Hunter", "Hu", 21, 2, 15, 2, 16},   {CLASS_MONK, " Monk", "Mo", 21, 2, 15, 2, 8},
        {CLASS_CONJURER, " Conjurer", "Co", 24, 4, 12, 2, 4}, {CLASS_MAGICIAN, " Magician", "Ma", 24, 4, 12, 2, 4},
        {CLASS_SORCERER, " Sorcerer", "So", 24, 4, 12, 2, 8}, {CLASS_WIZARD, " Wizard", "Wi", 24, 4, 12, 2, 8},
        {CLASS_ARCHMAGE, " Archmage", "Am", 24, 4, 12, 2, 8}, {CLASS_MONSTER, " Monster", "Mn", 20, 1, 17, 2, 10},
        {CLASS_ILLUSION, " Illusion", "Il", 20, 2, 17, 3, 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(class_names[r.c], r.name);
        EXPECT_STREQ(class_abbreviations[r.c], r.abbreviation);
        EXPECT_EQ(to_hit_targets[r.c], r.to_hit);
        EXPECT_EQ(levels_per_hit[r.c], r.per_hit);
        EXPECT_EQ(save_targets[r.c], r.save);
        EXPECT_EQ(levels_per_save[r.c], r.per_save);
        EXPECT_EQ(hp_dice_by_class[r.c], r.hp_die);
    }
    // Entries 6 to 9 share picture 36; entry 10 has 37 to itself.
    const int pictures[11] = {30, 31, 32, 33, 34, 35, 36, 36, 36, 36, 37};
    for (int c = 0; c < 11; c++) EXPECT_EQ(class_pictures[c], pictures[c]) << c;
    EXPECT_STREQ(status_names[0], "Dead\n");
    EXPECT_STREQ(status_names[5], "Turned to stone\n");
    EXPECT_STREQ(status_names[6], "Paralyzed\n");
}

TEST(Tables, RacesAndTheClassesTheyMayTake) {
    struct Row {
        int race;
        const char* name;
        uint8_t st, iq, dx, cn, lk;
        std::vector<int> classes;
    };
    const Row rows[] = {
        {RACE_HUMAN, "Human", 10, 6, 8, 8, 5, {0, 1, 2, 3, 4, 5, 6, 7}},
        {RACE_ELF, "Elf", 8, 9, 9, 6, 6, {0, 1, 2, 3, 5, 6, 7}},
        {RACE_DWARF, "Dwarf", 12, 6, 7, 10, 3, {0, 1, 2, 3, 4, 5}},
        {RACE_HOBBIT, "Hobbit", 4, 6, 12, 5, 10, {0, 2, 3, 5, 6, 7}},
        {RACE_HALF_ELF, "Half-Elf", 9, 8, 9, 7, 6, {0, 2, 3, 5, 6, 7}},
        {RACE_HALF_ORC, "Half-Orc", 11, 3, 8, 11, 4, {0, 2, 4, 6, 7}},
        {RACE_GNOME, "Gnome", 9, 10, 7, 3, 4, {0, 2, 4, 5, 6, 7}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(race_names[r.race], r.name);
        const uint8_t base[5] = {r.st, r.iq, r.dx, r.cn, r.lk};
        for (int a = 0; a < 5; a++) EXPECT_EQ(race_base_attributes[r.race][a], base[a]) << a;
        std::vector<int> allowed;
        // Bit c of the mask admits class c, and the low eight bits are the ones read here. The
        // Half-Orc's list 0, 2, 4, 6, 7 stands for 1 + 4 + 16 + 64 + 128 = 0xD5.
        for (int c = 0; c < 8; c++)
            if (race_class_masks[r.race] & (1 << c)) allowed.push_back(c);
        EXPECT_EQ(allowed, r.classes);
    }
    EXPECT_STREQ(race_names[RACE_NONE], "---");
}

TEST(Tables, ExperienceIsStoredPacked) {
    // The high four bits are half the factor and the low four the power of ten: 0x13 gives 1 * 2 x
    // 10^3 = 2000, and 0x92 gives 9 * 2 x 10^2 = 1800.
    EXPECT_EQ(experience_table[CLASS_WARRIOR][1], 0x13);  // 2 x 10^3
    EXPECT_EQ(experience_table[CLASS_MONK][1], 0x92);     // 18 x 10^2
    EXPECT_EQ(experience_table[CLASS_ARCHMAGE][0], 0);
}

TEST(Tables, MonkDiceByLevel) {
    struct Range {
        int first, last, count, sides;
    };
    // First and last level are both inclusive, and the ranges join without a gap from level 1 to
    // 32.
    const Range ranges[] = {{1, 1, 1, 2},   {2, 2, 2, 2},   {3, 3, 3, 2},   {4, 4, 4, 2},
                            {5, 5, 5, 2},   {6, 7, 4, 4},   {8, 9, 5, 4},   {10, 13, 6, 4},
                            {14, 16, 7, 4}, {17, 20, 5, 8}, {21, 24, 6, 8}, {25, 27, 7, 8},
                            {28, 30, 9, 8}, {31, 31, 11, 8}, {32, 32, 13, 8}};
    for (const Range& r : ranges)
        for (int level = r.first; level <= r.last; level++) {
            // The table starts with level 1, hence the index one lower.
            const DICE d = monk_damage_dice[level - 1];
            // The low five bits hold the count less one and the top three choose an entry of
            // dice_sides. So 0x23 has 3 + 1 = 4 dice and entry 1, which is 4 sides: 4d4.
            EXPECT_EQ((d & 31) + 1, r.count) << level;
            EXPECT_EQ(dice_sides[(d >> 5) & 7], r.sides) << level;
        }
}

// ---- dice -------------------------------------------------------------------------------

TEST(Dice, KnownRollsFromASeed) {
    // The generator from seed 1 gives 41, 18467, 6334, 26500, 19169, ...
    struct Case {
        DICE d;
        int16_t sum;
    };
    const Case cases[] = {
        {0x00, 2},                       // 1d2: 41 % 2 + 1
        {0x23, 2 + 4 + 3 + 1},           // 4d4
        {make_dice(2, 20), 2 + 8},       // 41 % 20 + 1, 18467 % 20 + 1
        {make_dice(1, 100), 42},         // 41 % 100 + 1
    };
    for (const Case& c : cases) {
        // Seeded again for each case, so that each one starts from 41 and does not depend on the
        // rolls before it.
        random_state = 1;
        EXPECT_EQ(roll_dice(c.d), c.sum) << int(c.d);
    }
}

TEST(Dice, RangesOverManyRolls) {
    struct Case {
        DICE d;
        int lo, hi;
    };
    // 0xFF is the largest code: 31 + 1 = 32 dice of 100 sides, hence 32 to 3200.
    const Case cases[] = {{0x00, 1, 2}, {0x23, 4, 16}, {0xFF, 32, 3200}, {make_dice(3, 6), 3, 18}};
    random_state = 777;
    for (const Case& c : cases) {
        // Both start outside the possible sums, so the first roll replaces them.
        int lo = 99999, hi = -1;
        for (int i = 0; i < 4000; i++) {
            const int v = roll_dice(c.d);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_GE(lo, c.lo) << int(c.d);
        EXPECT_LE(hi, c.hi) << int(c.d);
        // With 32 dice of 100 sides an end needs all of them to agree, which 4000 rolls will not
        // show. The rarest end of the others, 3 or 18 on 3d6, comes up about once in 216 rolls.
        if (c.d != 0xFF) {  // the small dice reach both ends
            EXPECT_EQ(lo, c.lo) << int(c.d);
            EXPECT_EQ(hi, c.hi) << int(c.d);
        }
    }
}

TEST(Dice, MonsterWorth) {
    MONSTER m{};
    m.hp_dice = make_dice(1, 8);
    m.damage_dice = make_dice(2, 6);
    m.attack_rate = 3;
    m.armor_class = 4;
    // Highest hit points, plus highest damage times the attack rate, plus 10 less the armor class:
    // 8 + 12 * 3 + (10 - 4) = 50.
    EXPECT_EQ(monster_worth(&m), 50u);
    // The second product passes 16 bits.
    m.hp_dice = 0xFF;
    m.damage_dice = 0xFF;
    m.attack_rate = 15;
    m.armor_class = -21;
    // The product is 48000, more than a signed 16-bit number holds. The armor class of -21 adds 10
    // + 21 = 31.
    EXPECT_EQ(monster_worth(&m), 3200u + 3200u * 15 + 31);
    // A negative blow count from a file is worth nothing, not nearly 2^32.
    m.attack_rate = -15;
    // The plain sum would be 3200 - 48000 + 31 = -44769; the result stops at zero because it is
    // unsigned.
    EXPECT_EQ(monster_worth(&m), 0u);
}

// ---- the party -----------------------------------------------------------------------------

class PartyOrder : public Party {};

TEST_F(PartyOrder, RandomOtherMemberPicksOnlyLivingOthers) {
    add("A");
    add("B").status = STATUS_DEAD;
    add("C");
    add("D");
    std::set<int> seen;
    // Each seed gives one pick, and the set gathers all the outcomes. Comparing it with the exact
    // set proves both that the barred members never come up and that the others do.
    for (uint32_t seed = 1; seed < 200; seed++) {
        random_state = seed;
        seen.insert(random_other_member(0));
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3}));
    seen.clear();
    for (uint32_t seed = 1; seed < 200; seed++) {
        random_state = seed;
        // With -1 no member is left out for being the asker, so member 0 joins the choice; the
        // dead member 1 stays out.
        seen.insert(random_other_member(-1));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 2, 3}));
}

TEST_F(PartyOrder, RandomOtherMemberWithNoOneToChoose) {
    struct Case {
        int size;
        uint16_t dead_mask;  // bit i: member i dead
        int16_t m, expect;
    };
    const Case cases[] = {
        {3, 0b110, 0, 0},   // the others all dead: m itself
        {3, 0b111, -1, -1}, // everyone dead
        {0, 0, -1, -1},     // an empty party: no roll, no index into it
        {1, 0, 0, 0},       // alone
    };
    for (const Case& c : cases) {
        party_size = 0;
        // Bit i of the mask decides member i: 0b110 leaves member 0 alive and the other two dead.
        for (int i = 0; i < c.size; i++) add("X").status = (c.dead_mask >> i) & 1 ? STATUS_DEAD : 0;
        random_state = 5;
        EXPECT_EQ(random_other_member(c.m), c.expect) << c.size << " " << c.dead_mask;
        // The generator's state must be as it was: with no one to choose, a roll would shift every
        // later random number.
        EXPECT_EQ(random_state, 5u) << "no roll was made";
    }
}

TEST_F(PartyOrder, MoveMember) {
    struct Case {
        // The destination comes first. It is the member's index once the move is done, and those
        // between the two places shift by one: to 3 from 0 gives P1 P2 P3 P0 P4.
        int16_t to, from;
        const char* order;
    };
    const Case cases[] = {
        {2, 2, "P0 P1 P2 P3 P4"}, {0, 3, "P3 P0 P1 P2 P4"}, {3, 0, "P1 P2 P3 P0 P4"},
        {4, 1, "P0 P2 P3 P4 P1"}, {1, 4, "P0 P4 P1 P2 P3"},
    };
    for (const Case& c : cases) {
        party_size = 0;
        for (int i = 0; i < 5; i++) {
            const char name[3] = {'P', char('0' + i), 0};
            // The hit points repeat the digit in the name, so a name parted from its record is
            // noticed below.
            add(name).hp = int16_t(10 + i);
        }
        move_member(c.to, c.from);
        EXPECT_EQ(order(), c.order) << c.to << " <- " << c.from;
        // Whole records move, not just names.
        for (int i = 0; i < 5; i++) EXPECT_EQ(party[i].hp, 10 + (party[i].name[1] - '0'));
    }
}

// ---- party lines ------------------------------------------------------------------------

TEST_F(PartyOrder, PartyLineTexts) {
    struct Case {
        int16_t ac, max_hp, hp, max_sp, sp;
        uint8_t dx;
        uint16_t status;
        const char* line;
    };
    // A number has three characters. Armor class below -99 and points above 999 become WOW, while
    // armor class above 999 becomes BAD. The dexterity bonus is taken off first: -95 - 4 = -99
    // still fits, -96 - 4 = -100 does not. Death replaces both hit point columns.
    const Case cases[] = {
        {10, 20, 17, 0, 0, 10, 0, "Gorm            10   20  17   0   0 Wa"},
        {10, 20, 17, 5, 3, 18, 0, "Gorm             6   20  17   5   3 Wa"},     // DX 18 takes 4 off
        {-96, 20, 17, 0, 0, 18, 0, "Gorm           WOW   20  17   0   0 Wa"},    // -100 after the bonus
        {-95, 20, 17, 0, 0, 18, 0, "Gorm           -99   20  17   0   0 Wa"},
        {1000, 20, 17, 0, 0, 10, 0, "Gorm           BAD   20  17   0   0 Wa"},
        {999, 1000, 999, 0, 0, 10, 0, "Gorm           999  WOW 999   0   0 Wa"},
        {10, 20, -5, 1000, -1, 10, 0, "Gorm            10   20  -5 WOW WOW Wa"},  // sp read unsigned
        {10, 20, 17, 8, 2, 10, STATUS_DEAD, "Gorm            10   -DEAD-   8   2 Wa"},
        {10, 20, 17, 8, 2, 10, STATUS_POISONED, "Gorm            10   20  17   8   2 Wa"},
    };
    for (const Case& c : cases) {
        party_size = 0;
        // The cases set no class, so the "Wa" at the end of each line comes from the fixture's
        // default member.
        MEMBER& m = add("Gorm");
        m.armor_class = c.ac;
        m.max_hp = c.max_hp;
        m.hp = c.hp;
        m.max_sp = c.max_sp;
        m.sp = c.sp;
        m.attributes[ATTR_DX] = c.dx;
        m.status = c.status;
        char line[PARTY_LINE_SIZE];
        member_line_text(0, line);
        EXPECT_EQ(std::string(line), c.line);
    }
}

TEST_F(PartyOrder, PartyLinesPastThePartyAreBlank) {
    add("Solo Adventurer").member_class = CLASS_ILLUSION;  // 15 letters: the field keeps 13
    char line[PARTY_LINE_SIZE];
    member_line_text(0, line);
    EXPECT_EQ(std::string(line), "Solo Adventur   10   20  20   0   0 Il");
    for (int16_t n = 1; n < 7; n++) {
        member_line_text(n, line);
        EXPECT_EQ(std::string(line), std::string(40, ' ')) << n;
    }
}

}  // namespace

namespace {

class PickMember : public party_test::Party {};

TEST_F(PickMember, ByDigitOrPartyLineOnlyWithinTheParty) {
    add("Ann");
    add("Bo");
    add("Cy");
    key("5");             // no fifth member
    move_to(40, 148 + 40);  // party line 5
    click();
    key("0");
    key("2");
    // Digits count from 1 and results from 0, so key 2 gives index 1, Bo.
    EXPECT_EQ(pick_member(), 1);
    EXPECT_EQ(printed(), "\nPick a party member: Bo\n");
    // Nothing is left waiting: the refused keys and the click were used up, not kept for the next
    // prompt.
    EXPECT_EQ(pending(), 0u);

    move_to(40, 148 + 16);  // party line 2
    click();
    EXPECT_EQ(pick_member(), 2);
    EXPECT_EQ(printed(), "\nPick a party member: Cy\n");

    key("a");
    key("Esc");
    // The letter is ignored and Esc gives up: -1 comes back, and the prompt's line is ended
    // without a name.
    EXPECT_EQ(pick_member(), -1);
    EXPECT_EQ(printed(), "\nPick a party member: \n");
}

}  // namespace

namespace {

// The party lines on the play screen of an EGA: a full redraw on the
// machine's fast path leaves the planes, latches and registers that the
// plain model of the EGA leaves, with the pointer over the lines.
class PartyLinesOnEga : public party_test::Party {
protected:
    uint8_t video() const override { return VIDEO_EGA; }
    void SetUp() override {
        Party::SetUp();
        write_world_pictures();
        load_play_screen();
        for (int i = 0; i < MAX_PARTY; i++) party[i] = builtin_party[i];
        party_size = MAX_PARTY;
        // The changes bring out the special texts: -DEAD- for member 2, WOW for an armor class
        // below -99 and for spell points above 999, and a negative number for member 6.
        party[2].status = STATUS_DEAD;
        party[4].armor_class = -120;
        party[5].max_sp = 1200;
        party[6].hp = -3;
    }
    // Static, so that the lambdas below can call it without capturing the test. The pointer is put
    // in place and shown before the drawing, so the lines are drawn with it on top of them.
    static void redraw_with_pointer_at(int16_t x, int16_t y) {
        pointer_x = x;
        pointer_y = y;
        pointer_show_count = 0;
        show_pointer();
        pointer_visible = 1;
        draw_party();
    }
};

TEST_F(PartyLinesOnEga, AFullRedrawLeavesWhatThePlainModelLeaves) {
    const ega_test::EgaState start = ega_test::capture_ega();
    ega_test::expect_same_on_both_paths(start, [] { redraw_with_pointer_at(60, 165); });
}

TEST_F(PartyLinesOnEga, RedrawsAfterChangesAndWithFewerMembers) {
    // Puts a full party on the screen first, so that the redraw under test has old text to replace
    // and two old lines to blank.
    draw_party();
    party[0].hp = 3;
    party[3].sp = 0;
    party_size = 5;  // lines 5 and 6 go blank
    // Taken after the first drawing and the changes, so both paths start from the screen that
    // still shows the old lines.
    const ega_test::EgaState start = ega_test::capture_ega();
    ega_test::expect_same_on_both_paths(start, [] { redraw_with_pointer_at(300, 196); });
}

}  // namespace
