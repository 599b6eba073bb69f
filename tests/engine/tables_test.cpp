// The built-in tables both programs start with: counts and the values that
// the rules and the files depend on.
#include "engine/tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the tables as the program finds them at start-up, so it makes no fill call of its own.
// The tables are globals shared by all tests in this file: only the refill test below writes to
// them, and it ends on a fresh fill, while the others just read. A test that changes an entry and
// leaves it so can fail this one when both run in one process.
TEST(Tables, CountsAtStart) {
    EXPECT_EQ(item_count, 11);
    EXPECT_EQ(spell_count, 10);
    EXPECT_EQ(monster_count, 10);
    EXPECT_EQ(special_count, 5);
    // The counts are one past the last used index: 11 items occupy 0 to 10, so Arrows is the last
    // name and slot 11 exists but has an empty one.
    EXPECT_STREQ(item_table[10].name, "Arrows");
    EXPECT_STREQ(item_table[11].name, "");
    EXPECT_STREQ(monster_table[9].name, "City Guard");
    // A square without a special holds -1, because 0 is a real index, that of the pit. A map that
    // was merely zeroed would put a pit on every square. The two squares are opposite corners of
    // the 22 by 22 grid.
    EXPECT_EQ(current_map.squares[0][0].special, -1);
    EXPECT_EQ(current_map.squares[21][21].special, -1);
}

// Damages one thing of each sort, then expects a single fill to mend them all: a count, a built-in
// entry, entries beyond the counts and a map square.
TEST(Tables, RefillingPutsTheBuiltInsBack) {
    item_count = 0;
    // The replacement needs 8 bytes with its terminator, one less than "Trap Zap", so it fits the
    // name field.
    std::strcpy(spell_table[3].name, "changed");
    // Monster 50 and special 30 lie past the 10 and 5 built-in entries. The refill therefore has
    // to clear the unused slots too, not just write the built-in ones over the front of each
    // table.
    monster_table[50].level = 9;
    special_table[30].name[0] = 'x';
    current_map.squares[4][5].special = 3;
    fill_builtin_tables();
    EXPECT_EQ(item_count, 11);
    EXPECT_STREQ(spell_table[3].name, "Trap Zap");
    EXPECT_EQ(monster_table[50].level, 0);
    EXPECT_EQ(special_table[30].name[0], 0);
    EXPECT_EQ(current_map.squares[4][5].special, -1);
}

// Compares each built-in item field by field. Each row carries its own index, so the rows could be
// reordered here without changing what is tested.
TEST(Tables, BuiltInItems) {
    struct Case {
        int index;
        const char* name;
        int type, uses;
        uint8_t dice;
        int armor, spell;
        // Bits as in CLASS_MASK, tested at the end of the file. The Mandolin's 0x08 matches class
        // 3 alone, and 0xBF has every bit but 0x40, which leaves out the three classes sharing
        // that bit.
        uint8_t classes;
        int price, chance;
        const char *attack, *hit;
    };
    const Case cases[] = {
        {0, "Torch", ITEM_MISCELLANEOUS, 5, 0x43, 0, 0, 0xFF, 4, 0, "swings at", "and hits for"},
        {1, "Broadsword", ITEM_HAND_WEAPON, 0, 0x21, 0, -1, 0x8F, 10, 100, "swings at", "hits for"},
        {2, "Short Sword", ITEM_HAND_WEAPON, 0, 0x60, 0, -1, 0xBF, 8, 100, "swings at", "hits for"},
        {3, "Staff", ITEM_HAND_WEAPON, 12, 0x40, 0, -1, 0xFF, 8, 100, "swings at", "hits for"},
        {4, "Mandolin", ITEM_INSTRUMENT, 0, 0xA0, 0, -1, 0x08, 12, 100, "plays the mandolin", "makes music for"},
        {5, "Small Shield", ITEM_SHIELD, 0, 0x00, 1, -1, 0xBF, 6, 100, "", ""},
        {6, "Leather Armor", ITEM_ARMOR, 0, 0x00, 2, -1, 0xBF, 20, 100, "", ""},
        {7, "Chain Mail", ITEM_ARMOR, 0, 0x00, 3, -1, 0x8F, 30, 100, "", ""},
        {8, "Robes", ITEM_ARMOR, 0, 0x00, 1, -1, 0xFF, 10, 100, "", ""},
        {9, "Bow", ITEM_BOW, 0, 0x00, 0, -1, 0xFF, 8, 100, "pulls bow", "lets arrow fly for"},
        {10, "Arrows", ITEM_ARROW, 10, 0x40, 0, 0, 0xFF, 5, 100, "shoots at", "hits for"},
    };
    for (const Case& c : cases) {
        const ITEM& it = item_table[c.index];
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(it.name, c.name);
        EXPECT_EQ(it.item_type, c.type);
        EXPECT_EQ(it.uses, c.uses);
        EXPECT_EQ(it.damage_dice, c.dice);
        EXPECT_EQ(it.armor_bonus, c.armor);
        // The hit bonus and the extra damage are the same for all eleven items, so they are
        // compared with constants and have no column in Case.
        EXPECT_EQ(it.hit_bonus, 0);
        EXPECT_EQ(it.extra_damage, DAMAGE_NOTHING);
        EXPECT_EQ(it.extra_chance, c.chance);
        EXPECT_EQ(it.spell, c.spell);
        EXPECT_EQ(it.class_mask, c.classes);
        EXPECT_EQ(it.price, c.price);
        EXPECT_STREQ(it.attack_verb, c.attack);
        EXPECT_STREQ(it.hit_verb, c.hit);
    }
}

// The rows carry no index: their order is the expected order of the table. Inserting or moving a
// spell shifts every row after it, and the refill test also counts on Trap Zap being number 3.
TEST(Tables, BuiltInSpells) {
    struct Case {
        const char *code, *name;
        int school, level, cost, range, kind, effect, target;
        uint8_t dice;
        // For Instant Wolf the parameter 6 equals the Wolf's position in the monster table,
        // counted from 0, so the two tables have to change together.
        int duration, parameter;
        const char* message;
    };
    const Case cases[] = {
        {"MAFL", "Mage Flame", 0, 1, 2, 3, 0, EFFECT_LIGHT, 0, 0x20, DURATION_LONG, 0, "A glow surrounds you."},
        {"ARFI", "Arc Fire", 0, 1, 2, 4, 0, EFFECT_DAMAGE, 1, 0x40, 0, 0, "Flame surrounds"},
        {"CURE", "Cure", 0, 2, 4, 0, 0, EFFECT_HEAL, 1, 0x60, 0, 0, "White light envelops"},
        {"TRZP", "Trap Zap", 1, 1, 1, 3, 0, EFFECT_TRAP_DESTRUCTION, 0, 0x00, 0, 0, "A magic field forms."},
        {"SCSI", "Scry Sight", 1, 2, 4, 4, 0, EFFECT_SCRY_SIGHT, 0, 0x00, 0, 0, ""},
        {"WAST", "War Strike", 0, 2, 5, 3, 1, EFFECT_DAMAGE, 2, 0x24, 0, 0, "Lightning strikes"},
        {"INWO", "Instant Wolf", 0, 3, 6, 1, 0, EFFECT_SUMMON_MONSTER, 0, 0x00, DURATION_PERMANENT, 6, "A wolf appears!"},
        {"MYSH", "Mystic Shield", 1, 2, 4, 1, 0, EFFECT_ARMOR_CLASS_BONUS, 2, 0x00, DURATION_MEDIUM, 4, "A blue glow surrounds"},
        {"ACAI", "Accuracy Aid", 1, 1, 4, 1, 0, EFFECT_HIT_BONUS, 2, 0x00, DURATION_COMBAT, 2, "Inspiration fills"},
        {"DIMA", "Dispel Magic", 1, 3, 6, 1, 0, EFFECT_DISPEL_MAGIC, 2, 0x00, 0, 0, "Magic is dispelled on"},
    };
    int index = 0;
    for (const Case& c : cases) {
        const SPELL& s = spell_table[index++];
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(s.code, c.code);
        EXPECT_STREQ(s.name, c.name);
        EXPECT_EQ(s.school, c.school);
        EXPECT_EQ(s.level, c.level);
        EXPECT_EQ(s.cost, c.cost);
        EXPECT_EQ(s.range, c.range);
        EXPECT_EQ(s.range_kind, c.kind);
        EXPECT_EQ(s.effect, c.effect);
        EXPECT_EQ(s.target, c.target);
        EXPECT_EQ(s.dice, c.dice);
        EXPECT_EQ(s.duration, c.duration);
        EXPECT_EQ(s.parameter, c.parameter);
        EXPECT_STREQ(s.message, c.message);
    }
}

// Matches rows to monsters by position, as the spell test does. Monsters without a ranged attack
// have zero in the ranged columns and an empty message; the Magician, the Lizard and the Giant
// Spider fill them.
TEST(Tables, BuiltInMonsters) {
    struct Case {
        const char* name;
        int distance, moves, blows, illusion, picture;
        int options[4];
        int ac, most;
        uint8_t hp, damage;
        const char* attack;
        int extra, resistance, ranged_kind;
        uint8_t ranged_dice;
        int range;
        const char* ranged_message;
        int level;
        uint8_t gold;
    };
    const Case cases[] = {
        {"Orc", 4, 1, 1, 0, 0, {1, 1, 1, 1}, 9, 10, 0x43, 0x40, "swings at", 0, 0, 0, 0, 0, "", 0, 0x63},
        {"Magician", 8, 1, 1, 0, 15, {3, 2, 3, 2}, 9, 5, 0x43, 0x20, "punches at", 0, 0, 4, 0x43, 8, "gestures", 0, 0x22},
        {"Lizard", 8, 4, 1, 0, 2, {4, 4, 4, 4}, 6, 2, 0x63, 0x41, "bites at", 0, 5, 2, 0x60, 3, "breathes fire", 4, 0x62},
        {"Skeleton", 5, 2, 2, 1, 24, {1, 1, 1, 1}, 7, 12, 0x41, 0x60, "reaches for", 0, 0, 0, 0, 0, "", 0, 0x43},
        {"Goblin", 4, 1, 1, 0, 20, {0, 5, 0, 1}, 10, 5, 0x60, 0x00, "cuts at", 0, 0, 0, 0, 0, "", 0, 0x03},
        {"Giant Rat", 1, 1, 1, 0, 16, {4, 4, 4, 4}, 10, 10, 0x25, 0x60, "hacks at", 0, 0, 0, 0, 0, "", 1, 0x43},
        {"Wolf", 3, 2, 1, 0, 5, {4, 4, 4, 4}, 8, 8, 0x62, 0x40, "bites at", 0, 0, 0, 0, 0, "", 1, 0x00},
        {"Mercenary", 1, 1, 1, 0, 19, {4, 4, 4, 4}, 6, 1, 0x63, 0x80, "swings at", 0, 0, 0, 0, 0, "", 0, 0x45},
        {"Giant Spider", 4, 1, 1, 0, 26, {4, 4, 4, 4}, 7, 1, 0x63, 0x21, "bites at", DAMAGE_POISON, 0, 1, 0x60, 3, "shoots web at", 1, 0x00},
        {"City Guard", 3, 1, 1, 0, 6, {4, 4, 4, 4}, 5, 1, 0x83, 0xA0, "hacks at", 0, 0, 0, 0, 0, "", 0, 0xC1},
    };
    int index = 0;
    for (const Case& c : cases) {
        const MONSTER& m = monster_table[index++];
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(m.name, c.name);
        // The table keeps the distance in the upper bits, sixteen times the number in the row: the
        // Orc's 4 is stored as 64 and the Lizard's 8 as 128.
        EXPECT_EQ(m.start_distance, c.distance << 4);
        EXPECT_EQ(m.moves, c.moves);
        EXPECT_EQ(m.attack_rate, c.blows);
        EXPECT_EQ(m.illusion, c.illusion);
        EXPECT_EQ(m.picture, c.picture);
        // The four options are compared in order, since the Magician's 3, 2, 3, 2 and the Goblin's
        // 0, 5, 0, 1 differ by place. The index is printed on failure.
        for (int r = 0; r < 4; ++r) EXPECT_EQ(m.combat_options[r], c.options[r]) << r;
        EXPECT_EQ(m.armor_class, c.ac);
        EXPECT_EQ(m.max_appearing, c.most);
        EXPECT_EQ(m.hp_dice, c.hp);
        EXPECT_EQ(m.damage_dice, c.damage);
        EXPECT_STREQ(m.attack_message, c.attack);
        EXPECT_EQ(m.extra_damage, c.extra);
        EXPECT_EQ(m.resistance, c.resistance);
        EXPECT_EQ(m.ranged_kind, c.ranged_kind);
        EXPECT_EQ(m.ranged_dice, c.ranged_dice);
        EXPECT_EQ(m.ranged_range, c.range);
        EXPECT_STREQ(m.ranged_message, c.ranged_message);
        EXPECT_EQ(m.ranged_extra_damage, DAMAGE_NOTHING);
        EXPECT_EQ(m.level, c.level);
        EXPECT_EQ(m.gold_dice, c.gold);
    }
}

TEST(Tables, BuiltInSpecials) {
    const char* names[] = {"pit", "spinner", "breath riddle", "chest", "halbos"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(special_table[i].name, names[i]);

    struct Line {
        int special, line, condition;
        const char* condition_text;
        int then_action;
        const char* then_text;
        int v0, v1, v2;
        int else_action;
        const char* else_text;
    };
    const Line lines[] = {
        {0, 0, -1, "", 13, "You fall in a pit!", 0, 0, 0, 0, ""},
        {0, 1, -1, "", 17, "", 30, 0, 0, 0, ""},
        {0, 2, -1, "", 1, "", 0, 0, 0, 0, ""},
        {0, 3, -1, "", 0, "", 0, 0, 0, 0, ""},
        {1, 0, -1, "", 2, "", 0, 0, 0, 0, ""},
        {1, 1, -1, "", 1, "", 0, 0, 0, 0, ""},
        {2, 0, -1, "", 13, "What is light as a", 0, 0, 0, 0, ""},
        {2, 1, -1, "", 13, "feather, yet cannot", 0, 0, 0, 0, ""},
        {2, 2, -1, "", 13, "be held for long?", 0, 0, 0, 0, ""},
        {2, 3, -1, "", 6, "", 0, 0, 0, 0, ""},
        {2, 4, 2, "breath", 10, "", 1, 0, 0, 13, "Wrong!"},
        {2, 5, -1, "", 0, "", 0, 0, 0, 0, ""},
        {3, 0, -1, "", 40, "Poison needles!", 0, 1, 10, 0, ""},
        {3, 1, -1, "", 1, "", 0, 0, 0, 0, ""},
        {4, 0, -1, "", 25, "", 0, 0, 0, 0, ""},
        {4, 1, -1, "", 1, "", 0, 0, 0, 0, ""},
        {4, 19, -1, "", 0, "", 0, 0, 0, 0, ""},
    };
    for (const Line& w : lines) {
        const SPECIAL_LINE& l = special_table[w.special].lines[w.line];
        SCOPED_TRACE(std::string(names[w.special]) + " line " + std::to_string(w.line));
        EXPECT_EQ(l.condition, w.condition);
        EXPECT_STREQ(l.condition_text, w.condition_text);
        EXPECT_EQ(l.then_action, w.then_action);
        EXPECT_STREQ(l.then_text, w.then_text);
        EXPECT_EQ(l.then_values[0], w.v0);
        EXPECT_EQ(l.then_values[1], w.v1);
        EXPECT_EQ(l.then_values[2], w.v2);
        EXPECT_EQ(l.else_action, w.else_action);
        EXPECT_STREQ(l.else_text, w.else_text);
    }
    // Every line after the listed ones is an empty DO line.
    for (int s = 0; s < 5; ++s)
        for (int i = 5; i < SPECIAL_LINES; ++i) {
            // Starting at 5 suits all five specials because the longest, the breath riddle, has
            // its own empty line there. A longer built-in program would need a later start.
            EXPECT_EQ(special_table[s].lines[i].condition, -1) << s << " " << i;
            EXPECT_EQ(special_table[s].lines[i].then_action, 0) << s << " " << i;
        }
}

TEST(Tables, ClassMaskAndLevelPrices) {
    // Classes 6 to 8 share 0x40 and 9 and 10 share 0x20, so an item cannot tell the members of
    // such a group apart. The last two classes have no bit, so even an item mask of 0xFF has none
    // in common with them.
    const uint8_t masks[CLASS_COUNT] = {0x80, 0x04, 0x10, 0x08, 0x02, 0x01, 0x40,
                                        0x40, 0x40, 0x20, 0x20, 0x00, 0x00};
    for (int c = 0; c < CLASS_COUNT; ++c) EXPECT_EQ(CLASS_MASK[c], masks[c]) << c;
    // An item for mask 0x40 serves the three lower mage classes alike.
    for (int c = 0; c < CLASS_COUNT; ++c)
        EXPECT_EQ((CLASS_MASK[c] & 0x40) != 0, c >= CLASS_CONJURER && c <= CLASS_SORCERER) << c;
    // The prices need an unsigned word: 40000 is above 32767 and would read as -25536 in a signed
    // one. The steps follow no single rule, with 7000 coming after 4000, so each value is listed.
    const uint16_t prices[7] = {1000, 2000, 4000, 7000, 10000, 20000, 40000};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(spell_level_prices[k], prices[k]) << k;
}

}  // namespace
