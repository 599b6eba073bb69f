// A member's items: the list and the pickers, equipping under the class and
// one-per-type rules with the bonuses, using items (casting, bows and
// arrows, thrown weapons), Item-zot, and moving items between members and
// the world.
#include "engine/items.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/damage.h"
#include "engine/members.h"
#include "engine/songs.h"
#include "engine/specials.h"
#include "engine/tables.h"
#include "party_fixture.h"
#include "screen/general.h"
#include "screen/text.h"

namespace {

// These are item numbers, and the array in SetUp must keep the same order. TEST_ITEMS, 12, is the
// table's length and so also the first number that is not an item, which the giving test relies
// on.
enum TestItem : int16_t {
    LUTE,
    IRON_HELM,
    BRONZE_HELM,
    PLATE_MAIL,
    WAND,
    LONGBOW,
    ARROWS,
    DAGGERS,
    RING,
    STONE,
    ROD,
    LONG_SWORD,
    TEST_ITEMS
};

// Spell numbers in the same way. With two spells in the table, the Odd Rod's spell 50 lies beyond
// its end.
enum TestSpell : int16_t { GLOW, BLESS, TEST_SPELLS };

// Unlike a plain record this one takes a class mask, so that the class rule can be tested. The
// defaults give no bonuses and, with -1, no spell.
ITEM item(const char* name, int16_t type, int16_t uses, uint8_t classes, int16_t armor = 0, int16_t hit = 0,
          int16_t spell = -1) {
    ITEM i{};
    set_text_field(i.name, sizeof i.name, name);
    i.item_type = type;
    i.uses = uses;
    i.class_mask = classes;
    i.armor_bonus = armor;
    i.hit_bonus = hit;
    i.spell = spell;
    i.price = 10;
    return i;
}

// Only the name and the target matter to the item code under test; everything else in the record
// is 0.
SPELL spell(const char* name, int16_t target) {
    SPELL s{};
    set_text_field(s.name, sizeof s.name, name);
    s.target = target;
    return s;
}

// Every test here starts with an empty party, the twelve items and two spells of SetUp and no
// song. Keys and clicks are queued before the call that reads them, and printed() hands over the
// text shown since it was last asked.
class Items : public party_test::Party {
protected:
    void SetUp() override {
        Party::SetUp();
        // The order matters: this fills the whole tables, so it has to run before the test's own
        // records are laid over their first entries.
        fill_builtin_tables();
        // The masks differ on purpose: the lute's 0x08 and the mail's 0x80 shut classes out, while
        // 0xFF has every bit set. Uses of 255, as on the ring, stand for no limit.
        const ITEM items[TEST_ITEMS] = {
            item("Lute", ITEM_INSTRUMENT, 0, 0x08),
            item("Iron Helm", ITEM_HELM, 0, 0xFF, 2),
            item("Bronze Helm", ITEM_HELM, 0, 0xFF, 1),
            item("Plate Mail", ITEM_ARMOR, 0, 0x80, 5, 1),
            item("Wand of Glow", ITEM_WAND, 3, 0xFF, 0, 0, GLOW),
            item("Longbow", ITEM_BOW, 0, 0xFF, 0, 2),
            item("Arrows", ITEM_ARROW, 10, 0xFF),
            item("Daggers", ITEM_THROWN_WEAPON, 2, 0xFF),
            item("Ring of Blessing", ITEM_RING, 255, 0xFF, 0, 0, BLESS),
            item("Blank Stone", ITEM_MISCELLANEOUS, 5, 0xFF),
            item("Odd Rod", ITEM_WAND, 5, 0xFF, 0, 0, 50),
            item("Sword of the Long Name", ITEM_HAND_WEAPON, 0, 0xFF, 0, 3),
        };
        for (int i = 0; i < TEST_ITEMS; i++) item_table[i] = items[i];
        // The count sets the table's end. Numbers from 12 up are refused, whatever the built-in
        // tables left behind in those entries.
        item_count = TEST_ITEMS;
        spell_table[GLOW] = spell("Glow", TARGET_NONE);
        spell_table[BLESS] = spell("Bless", TARGET_SINGLE);
        spell_count = TEST_SPELLS;
        song_type = song_player = -1;
        song_suspended = 0;
    }
    void TearDown() override {
        // The tables are globals, so the built-in contents go back before another suite can meet
        // these items.
        fill_builtin_tables();
        Party::TearDown();
    }

    // An item in a slot of member m.
    static void carry(int16_t m, int slot, int16_t number, uint8_t charges = 0, bool equipped = false) {
        // The mark is written straight into the slot and toggle_equip is bypassed, so the item's
        // bonuses are not applied. Tests that check armour class or hit bonus equip through
        // toggle_equip instead.
        party[m].inventory[slot] = INVENTORY_SLOT(number | (equipped ? SLOT_EQUIPPED : 0));
        party[m].charges[slot] = charges;
    }
    static bool empty(int16_t m, int slot) { return party[m].inventory[slot] == SLOT_EMPTY; }
    // What was shown since the last call, as far as the expected text goes:
    // the spell that an item releases and the blow of a shot or a throw
    // print their own lines after it.
    std::string printed_first(const std::string& expected) { return printed().substr(0, expected.size()); }
    // Whether a text was shown since the last call.
    bool shown(const std::string& text) { return printed().find(text) != std::string::npos; }
    // Looks at the mark alone and does not ask whether the slot holds an item.
    static bool equipped(int16_t m, int slot) { return (party[m].inventory[slot] & SLOT_EQUIPPED) != 0; }
};

// ---- the list and the pickers ------------------------------------------------------------

TEST_F(Items, TheListNumbersTheCarriedSlotsAndAlwaysHasEightLines) {
    add("Ada");
    // Slots 2, 5, 6 and 7 are listed as 1 to 4: a line's number counts carried items and is not
    // the slot's index. Arrows and thrown weapons also show their charges.
    carry(0, 2, IRON_HELM, 0, true);
    carry(0, 5, ARROWS, 7);
    carry(0, 6, LONG_SWORD);
    carry(0, 7, DAGGERS, 255, true);
    list_items(0, false);
    EXPECT_EQ(printed(),
              "1)*Iron Helm\n"
              "2) 7 Arrows\n"
              "3) Sword of the L\n"  // cut to the window's 17 columns
              "4)*255 Daggers\n"
              "5)\n6)\n7)\n8)\n");
    // With true only equipped items are listed; they are numbered afresh and no blank lines are
    // added.
    list_items(0, true);
    EXPECT_EQ(printed(), "1)*Iron Helm\n2)*255 Daggers\n");
}

TEST_F(Items, PickingByNumberOrEscape) {
    add("Ada");
    carry(0, 2, LUTE);
    carry(0, 5, WAND, 3, true);
    key("3");  // beyond the list: ignored
    key("2");
    // Key 2 stands for the second carried item, and what comes back is its slot, 5, not the number
    // pressed.
    EXPECT_EQ(pick_carried_item(0), 5);
    EXPECT_EQ(printed(), "1) Lute\n2)*Wand of Glow\n3)\n4)\n5)\n6)\n7)\n8)\nPick an item: Wand of Glow\n");
    key("Esc");
    EXPECT_EQ(pick_carried_item(0), -1);
    EXPECT_EQ(printed().substr(std::string("1) Lute\n2)*Wand of Glow\n3)\n4)\n5)\n6)\n7)\n8)\n").size()),
              "Pick an item: \n");
    // Only the equipped one counts: 1 is the wand.
    key("2");
    key("1");
    EXPECT_EQ(pick_equipped_item(0), 5);
    EXPECT_EQ(printed(), "1)*Wand of Glow\nPick an item: Wand of Glow\n");
    EXPECT_EQ(pending(), 0u);
}

TEST_F(Items, AMemberWithNothingToPick) {
    add("Ada");
    // No key is queued: with nothing to choose from, the picker must return before it waits for
    // one.
    EXPECT_EQ(pick_carried_item(0), -1);
    EXPECT_EQ(printed(), "Ada has no items!\n");
    carry(0, 0, LUTE);
    EXPECT_EQ(pick_equipped_item(0), -1);
    EXPECT_EQ(printed(), "Ada has no equipped items!\n");
}

// A click on a listed line picks it, wherever the list stands in the window:
// right after a clear and at the bottom of a full window.
TEST_F(Items, PickingByAClickOnAListedLine) {
    add("Ada");
    carry(0, 1, LUTE);
    carry(0, 4, IRON_HELM, 0, true);
    carry(0, 6, WAND, 3, true);
    // With 0 lines the list starts at the top of the window; with 12 before it, the list and its
    // prompt no longer fit and the text scrolls.
    for (int lines_before : {0, 12}) {
        SCOPED_TRACE(lines_before);
        clear_text_window();
        for (int i = 0; i < lines_before; i++) print_text("x\n");
        click_line(6);  // the third line of the full list
        EXPECT_EQ(pick_carried_item(0), 6);
        click_line(1);  // the last of the two equipped
        EXPECT_EQ(pick_equipped_item(0), 6);
        click_line(3);  // the empty line "6)": nothing, then Esc
        key("Esc");
        EXPECT_EQ(pick_carried_item(0), -1);
        EXPECT_EQ(pending(), 0u);
    }
}

// ---- equipping ----------------------------------------------------------------------------

TEST_F(Items, EquippingUnderTheClassAndOnePerTypeRulesWithTheBonuses) {
    MEMBER& a = add("Ada");  // a Warrior
    MEMBER& m = add("Mo", CLASS_MONK);
    carry(0, 0, PLATE_MAIL);
    carry(0, 1, IRON_HELM);
    carry(0, 2, BRONZE_HELM);
    carry(1, 0, PLATE_MAIL);
    carry(1, 1, LUTE);

    // A lower armour class is better, so the mail's 5 is subtracted: 10 becomes 5. Its hit bonus
    // of 1 is added.
    toggle_equip(0, 0);
    EXPECT_EQ(printed(), "Plate Mail is now equipped.\n");
    EXPECT_TRUE(equipped(0, 0));
    EXPECT_EQ(a.armor_class, 5);
    EXPECT_EQ(a.hit_bonus, 1);

    toggle_equip(0, 1);
    // The refused helm must leave no trace: with the iron helm alone the class is 5 - 2 = 3, and
    // the bronze one would have made it 2.
    toggle_equip(0, 2);
    EXPECT_EQ(printed(), "Iron Helm is now equipped.\nAda already has another helm equipped!\n");
    EXPECT_FALSE(equipped(0, 2));
    EXPECT_EQ(a.armor_class, 3);

    // Off again: the bonuses go back.
    toggle_equip(0, 0);
    EXPECT_EQ(printed(), "Plate Mail is no longer equipped.\n");
    EXPECT_FALSE(equipped(0, 0));
    // The helm stays on, so giving back the mail's 5 leads from 3 to 8 and not to the starting 10.
    EXPECT_EQ(a.armor_class, 8);
    EXPECT_EQ(a.hit_bonus, 0);
    // Comparing the whole slot shows that the mark is gone and the number beneath it is intact.
    EXPECT_EQ(party[0].inventory[0], PLATE_MAIL);

    // A Monk's class byte 0x01 is in neither item's mask.
    toggle_equip(1, 0);
    toggle_equip(1, 1);
    EXPECT_EQ(printed(), "Plate Mail is not usable by Monks.\nLute is not usable by Monks.\n");
    EXPECT_EQ(m.armor_class, 10);
    EXPECT_FALSE(equipped(1, 0));

    // Monsters and illusions can equip nothing.
    MEMBER& rex = add("Rex", CLASS_MONSTER);
    // The helm's mask has every bit set, and a Monster is refused all the same.
    carry(2, 0, IRON_HELM);
    toggle_equip(2, 0);
    EXPECT_EQ(printed(), "Iron Helm is not usable by Monsters.\n");
    EXPECT_EQ(rex.armor_class, 10);
}

TEST_F(Items, FindEquippedTypeTakesTheFirstEquippedOfTheType) {
    add("Ada");
    carry(0, 0, IRON_HELM);
    carry(0, 3, LUTE, 0, true);
    carry(0, 5, BRONZE_HELM, 0, true);
    carry(0, 6, IRON_HELM, 0, true);
    // Slot 0 holds a helm that is not equipped and is passed over; of the equipped ones in 5 and
    // 6, the lower slot is returned.
    EXPECT_EQ(find_equipped_type(0, ITEM_HELM), 5);
    EXPECT_EQ(find_equipped_type(0, ITEM_INSTRUMENT), 3);
    EXPECT_EQ(find_equipped_type(0, ITEM_WAND), -1);
    party[0].inventory[3] = SLOT_EMPTY | SLOT_EQUIPPED | LUTE;  // empty wins over the marks
    EXPECT_EQ(find_equipped_type(0, ITEM_INSTRUMENT), -1);
}

// ---- choosing and using -------------------------------------------------------------------

TEST_F(Items, ChoosingRefusesWhatCannotBeUsed) {
    add("Ada");
    struct Case {
        const char* name;
        int16_t number;
        uint8_t charges;
        const char* refusal;
    };
    // One row for each reason to refuse. The bow's reason lies outside the item itself: it needs
    // equipped arrows in another slot.
    const Case cases[] = {
        {"an empty wand", WAND, 0, "You can't use that!\n"},
        {"an arrow", ARROWS, 5, "You can't use an arrow! You must use a bow.\n"},
        {"a bow without arrows", LONGBOW, 0, "You have no equipped arrows!\n"},
        {"an item without a spell", STONE, 5, "You can't use that!\n"},
        {"a spell beyond the table", ROD, 5, "[message] Attempt to access non-existant spell!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the slots leaves one equipped item, so key 1 means the row's item each time.
        for (auto& s : party[0].inventory) s = SLOT_EMPTY;
        carry(0, 3, c.number, c.charges, true);
        key("1");
        // Texts that begin with "[message]" wait for Enter. Without this key the call would find
        // no input left.
        if (c.refusal[0] == '[') key("Enter");
        int16_t slot = 9, group = 9, index = 9;
        EXPECT_EQ(choose_item(0, &slot, &group, &index), -1);
        const std::string text = printed();
        // The comparison starts at the prompt because the list above it differs from row to row.
        EXPECT_EQ(text.substr(text.find("Pick an item: ")),
                  std::string("Pick an item: ") + item_table[c.number].name + "\n" + c.refusal);
        // Choosing only checks the charges; they are spent later, in use_item.
        EXPECT_EQ(party[0].charges[3], c.charges);
        EXPECT_EQ(pending(), 0u);
    }
}

// An item whose spell aims at nothing holds no target, whatever the choice
// held before; one for a single target asks for the group and the member.
TEST_F(Items, ChoosingSetsTheTarget) {
    add("Ada");
    add("Bo");
    carry(0, 1, WAND, 3, true);
    carry(0, 4, RING, 255, true);
    // Leftover values from an earlier choice, picked so that the test fails if choose_item leaves
    // them alone.
    int16_t slot = 9, group = 2, index = 5;
    key("1");
    EXPECT_EQ(choose_item(0, &slot, &group, &index), CHOSE_USE);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(group, -1);
    EXPECT_EQ(index, -1);
    printed();

    // Out of combat the party is the only group.
    key("2");
    key("2");
    EXPECT_EQ(choose_item(0, &slot, &group, &index), CHOSE_USE);
    EXPECT_EQ(slot, 4);
    EXPECT_EQ(group, PARTY_GROUP);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(printed(), "1)*Wand of Glow\n2)*Ring of Blessi\nPick an item: Ring of Blessing\n"
                         "\nPick a party member: Bo\n");

    // Cancelling the member cancels the choice.
    key("2");
    key("Esc");
    // The ring had already been picked when Esc came, and the whole choice still ends in -1.
    EXPECT_EQ(choose_item(0, &slot, &group, &index), -1);
    EXPECT_EQ(pending(), 0u);
}

TEST_F(Items, AWandFiresItsLastChargeAndThenCannotBeUsed) {
    add("Ada");
    carry(0, 0, WAND, 1, true);
    use_item(0, 0, -1, -1, 0);
    // Only the beginning is compared here, since the released spell adds its own lines.
    EXPECT_EQ(printed_first("Ada's Wand of Glow fires Glow!\n"), "Ada's Wand of Glow fires Glow!\n");
    EXPECT_EQ(party[0].charges[0], 0);
    EXPECT_EQ(party[0].inventory[0], WAND | SLOT_EQUIPPED);  // stays in its slot
    // use_item checks the charges itself and does not lean on choose_item having refused first.
    // The two say it differently, which is why both texts are tested.
    use_item(0, 0, -1, -1, 0);
    EXPECT_EQ(printed(), "Wand of Glow has no charges!\n");
    key("1");
    int16_t slot, group, index;
    EXPECT_EQ(choose_item(0, &slot, &group, &index), -1);
    EXPECT_EQ(printed(), "1)*Wand of Glow\nPick an item: Wand of Glow\nYou can't use that!\n");
}

TEST_F(Items, UsingRefusesAndCountsCharges) {
    add("Ada");
    struct Case {
        const char* name;
        int16_t number;
        uint8_t charges;
        bool equipped;
        const char* text;
        uint8_t charges_after;
        bool fires;  // the spell's own lines follow
    };
    // The rows that fire nothing must keep their charges. Of the two that fire, the wand goes from
    // 3 to 2 and the ring stays at 255.
    const Case cases[] = {
        {"not equipped", WAND, 3, false, "Wand of Glow is not equipped!\n", 3, false},
        {"a ring without limit", RING, 255, true, "Ada's Ring of Blessing fires Bless!\n", 255, true},
        {"a wand", WAND, 3, true, "Ada's Wand of Glow fires Glow!\n", 2, true},
        {"no spell: no charge", STONE, 5, true, "Blank Stone has no spell to cast!\n", 5, false},
        {"a spell beyond the table is never released", ROD, 5, true,
         "[message] Attempt to access non-existant spell!\n", 5, false},
        {"an arrow alone", ARROWS, 5, true, "You can't use an arrow! You must use a bow.\n", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row overwrites slot 2 completely, so nothing carries over from the row before.
        carry(0, 2, c.number, c.charges, c.equipped);
        if (c.text[0] == '[') key("Enter");
        use_item(0, 2, PARTY_GROUP, 0, 0);
        // A row that fires is compared by its beginning; for the others the whole text must match,
        // so that a refusal followed by a spell would fail.
        EXPECT_EQ(c.fires ? printed_first(c.text) : printed(), c.text);
        EXPECT_EQ(party[0].charges[2], c.charges_after);
        EXPECT_EQ(pending(), 0u);
    }
}

// In an anti-magic zone an item's spell sputters out: no charge is used and
// nothing is released.
TEST_F(Items, AnItemSputtersInAnAntiMagicZone) {
    add("Ada");
    // One charge, so that a charge wrongly spent would show as 0.
    carry(0, 0, WAND, 1, true);
    antimagic_zone = 1;
    use_item(0, 0, -1, -1, 0);
    // The zone is a global. It is switched off before the checks so that it does not last beyond
    // this use.
    antimagic_zone = 0;
    EXPECT_EQ(printed(), "Ada's Wand of Glow sputters and does nothing!\n");
    EXPECT_EQ(party[0].charges[0], 1);
}

TEST_F(Items, ABowShootsItsArrowsUntilNoneAreLeft) {
    add("Ada");
    carry(0, 0, LONGBOW, 0, true);
    carry(0, 3, ARROWS, 10, true);
    // Shot n leaves 10 - n arrows. Only the tenth takes the arrows off and empties their slot, and
    // shown() consumes the output of each shot, so the line is looked for in that shot alone.
    for (int shot = 1; shot <= 10; shot++) {
        use_item(0, 0, PARTY_GROUP, 0, 0);
        EXPECT_EQ(party[0].charges[3], 10 - shot);
        EXPECT_EQ(shown("Arrows is no longer equipped.\n"), shot == 10);
    }
    EXPECT_TRUE(empty(0, 3));
    EXPECT_EQ(party[0].charges[0], 0);  // the bow's own charges are never looked at
    key("1");
    int16_t slot, group, index;
    EXPECT_EQ(choose_item(0, &slot, &group, &index), -1);
    EXPECT_EQ(printed(), "1)*Longbow\nPick an item: Longbow\nYou have no equipped arrows!\n");
    // Shooting without choosing first meets the same refusal, so use_item looks for the arrows
    // again by itself.
    use_item(0, 0, PARTY_GROUP, 0, 0);
    EXPECT_EQ(printed(), "You have no equipped arrows!\n");

    // Arrows without limit are never used up; only equipped arrows fly.
    carry(0, 1, ARROWS, 4);
    carry(0, 2, ARROWS, 255, true);
    for (int shot = 0; shot < 20; shot++) use_item(0, 0, PARTY_GROUP, 0, 0);
    EXPECT_EQ(party[0].charges[2], 255);
    EXPECT_EQ(party[0].charges[1], 4);
}

TEST_F(Items, AThrownWeaponIsGoneAfterItsLastThrow) {
    MEMBER& a = add("Ada");
    carry(0, 4, LONG_SWORD, 0, false);
    carry(0, 5, DAGGERS, 2, false);
    // Equipped the regular way, so that the last throw has a properly equipped item to take off.
    toggle_equip(0, 5);
    printed();
    use_item(0, 5, PARTY_GROUP, 0, 0);
    EXPECT_EQ(party[0].charges[5], 1);
    // Besides checking the line, this reads away the first throw's text, so that the check after
    // the second sees only its own.
    EXPECT_FALSE(shown("Daggers is no longer equipped.\n"));
    use_item(0, 5, PARTY_GROUP, 0, 0);
    EXPECT_TRUE(empty(0, 5));
    EXPECT_TRUE(shown("Daggers is no longer equipped.\n"));
    EXPECT_EQ(a.armor_class, 10);
}

TEST_F(Items, UseCommandAsksForTheMemberAndTheItem) {
    MEMBER& a = add("Ada");
    add("Bo");
    carry(0, 0, WAND, 2, true);
    // The first 1 is the member, the second the item in the list of equipped ones.
    keys({"1", "1"});
    use_command();
    const std::string used =
        "\nPick a party member: Ada\n1)*Wand of Glow\nPick an item: Wand of Glow\nAda's Wand of Glow fires Glow!\n";
    EXPECT_EQ(printed_first(used), used);
    EXPECT_EQ(party[0].charges[0], 1);
    // A paralyzed member is refused before the item list appears, so one key is enough for this
    // call.
    a.status = STATUS_PARALYZED;
    key("1");
    use_command();
    EXPECT_EQ(printed(), "\nPick a party member: Ada\nAda has been paralyzed and cannot move!\n");
    key("Esc");
    use_command();
    EXPECT_EQ(printed(), "\nPick a party member: \n");
    EXPECT_EQ(party[0].charges[0], 1);
    EXPECT_EQ(pending(), 0u);
}

// ---- Item-zot ------------------------------------------------------------------------------

TEST_F(Items, ItemZotDrainsChargesButNotUnlimitedOrCountedItems) {
    add("Ada");
    struct Case {
        int16_t number;
        uint8_t charges;
        int16_t drain;
        uint8_t after;
        bool drained;
    };
    // Draining 3 from 2 charges stops at 0 and does not wrap round. Items without limit, bows,
    // arrows and thrown weapons are left alone, as is an item already at 0. The sword has no spell
    // and loses its charge even so.
    const Case cases[] = {
        {WAND, 2, 3, 0, true},     {WAND, 9, 5, 4, true},      {RING, 255, 5, 255, false},
        {WAND, 0, 5, 0, false},    {LONGBOW, 7, 5, 7, false},  {ARROWS, 7, 5, 7, false},
        {DAGGERS, 7, 5, 7, false}, {LONG_SWORD, 1, 5, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(item_table[c.number].name);
        carry(0, 6, c.number, c.charges, true);
        zot_item(0, 6, c.drain);
        EXPECT_EQ(party[0].charges[6], c.after);
        // The line is printed only when charges were really lost. It starts with a space because
        // it continues a line begun elsewhere.
        EXPECT_EQ(printed(), c.drained ? " and drains an item on Ada\n" : "");
    }
}

TEST_F(Items, ARandomItemSlotIsOneOfTheCarried) {
    add("Ada");
    random_state = 1;
    EXPECT_EQ(random_item_slot(0), -1);
    // The generator's state is compared because a needless roll would shift every later random
    // result.
    EXPECT_EQ(random_state, 1u);  // no roll over nothing
    carry(0, 1, LUTE);
    carry(0, 4, WAND, 2);
    carry(0, 7, RING, 1);
    int hits[INVENTORY_SLOTS] = {};
    for (uint32_t seed = 1; seed <= 300; seed++) {
        random_state = seed;
        const int16_t slot = random_item_slot(0);
        // An ASSERT, since -1 would index in front of the hits array in the next line.
        ASSERT_GE(slot, 0);
        hits[slot]++;
    }
    // The three carried slots account for all 300 picks, so an empty slot was never returned.
    EXPECT_EQ(hits[1] + hits[4] + hits[7], 300);
    // An even choice gives about 100 each. The bound of 60 leaves room for chance and still
    // catches a slot that is favoured or neglected.
    for (int slot : {1, 4, 7}) EXPECT_GT(hits[slot], 60) << slot;
}

// The damage of type Item-zot drains five uses of a random carried item
// unless the member saves.
TEST_F(Items, ItemZotDamage) {
    MEMBER& a = add("Ada");
    carry(0, 3, WAND, 7, true);
    never_saves(a);
    random_state = 1;
    EXPECT_EQ(damage_member(0, 2, DAMAGE_ITEM_ZOT), 0);
    // Five uses go, whatever the damage of 2 says: 7 - 5 = 2.
    EXPECT_EQ(party[0].charges[3], 2);
    EXPECT_EQ(a.hp, 18);
    EXPECT_EQ(printed(), " and drains an item on Ada\n");
    always_saves(a);
    // The save spares the wand but not the hit points: the two hits after the first take 2 each,
    // which leads from 18 to the 14 checked at the end.
    EXPECT_EQ(damage_member(0, 2, DAMAGE_ITEM_ZOT), 0);
    EXPECT_EQ(party[0].charges[3], 2);
    EXPECT_EQ(printed(), "Ada saves!\n");
    // Nothing carried: only the hit points.
    party[0].inventory[3] = SLOT_EMPTY;
    never_saves(a);
    EXPECT_EQ(damage_member(0, 2, DAMAGE_ITEM_ZOT), 0);
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(a.hp, 14);
}

// Numbers from files: an item type beyond the table counts as a
// miscellaneous item, a class beyond the table may equip nothing, and a slot
// whose item number has left the table is listed without a name, refused
// where it would be used, and can still be dropped. (A class beyond the
// table plays by the Monster row, as the rolls do.)
TEST_F(Items, ValuesFromFilesStayInsideTheTables) {
    MEMBER& a = add("Ada");
    // The table entry is changed in place, for this test only; TearDown fills the tables again.
    item_table[STONE].item_type = 40;
    item_table[STONE].spell = GLOW;
    carry(0, 0, STONE, 2);
    toggle_equip(0, 0);
    use_item(0, 0, -1, -1, 0);
    EXPECT_EQ(printed_first("Blank Stone is now equipped.\nAda's Blank Stone fires Glow!\n"),
              "Blank Stone is now equipped.\nAda's Blank Stone fires Glow!\n");
    // Type 40 is found under ITEM_MISCELLANEOUS, so equipping and searching treat it alike.
    EXPECT_EQ(find_equipped_type(0, ITEM_MISCELLANEOUS), 0);
    EXPECT_EQ(party[0].charges[0], 1);

    // Number 200 is far past the table's 12 items, as when a saved member meets a shorter item
    // file.
    carry(0, 1, 200, 5);
    list_items(0, false);
    EXPECT_EQ(printed(), "1)*Blank Stone\n2) \n3)\n4)\n5)\n6)\n7)\n8)\n");
    // One Enter for each of the two messages below, the first from equipping and the second from
    // using.
    keys({"Enter", "Enter"});
    toggle_equip(0, 1);
    // Set by hand because toggle_equip has just refused. Without the mark, the use could be turned
    // down as not equipped and the number would go untested.
    party[0].inventory[1] |= SLOT_EQUIPPED;
    use_item(0, 1, -1, -1, 0);
    EXPECT_EQ(printed(), "[message] Attempt to access non-existant item!\n"
                         "[message] Attempt to access non-existant item!\n");
    EXPECT_EQ(party[0].charges[1], 5);
    EXPECT_EQ(a.armor_class, 10);
    // The mark is still on, so dropping goes through taking off. The item has no record, hence the
    // empty name in both lines and an armour class that stays at 10.
    drop_item(0, 1);  // no bonus to give back
    EXPECT_EQ(printed(), " is no longer equipped.\nAda drops .\n");
    EXPECT_TRUE(empty(0, 1));
    EXPECT_EQ(a.armor_class, 10);

    // Class 30 is beyond the class table. The refusal names Monsters, the row that stands in for
    // it, although the helm's mask is 0xFF.
    a.member_class = 30;
    carry(0, 2, IRON_HELM);
    toggle_equip(0, 2);
    EXPECT_EQ(printed(), "Iron Helm is not usable by Monsters.\n");
    EXPECT_FALSE(equipped(0, 2));
    EXPECT_EQ(pending(), 0u);
}

// ---- moving items --------------------------------------------------------------------------

TEST_F(Items, DroppingGivesTheBonusesBackFirst) {
    MEMBER& a = add("Ada");
    carry(0, 2, PLATE_MAIL);
    toggle_equip(0, 2);
    printed();
    drop_item(0, 2);
    // Taking off comes first, while the slot still tells which item's bonuses to return; once it
    // is emptied they could not be looked up.
    EXPECT_EQ(printed(), "Plate Mail is no longer equipped.\nAda drops Plate Mail.\n");
    EXPECT_TRUE(empty(0, 2));
    EXPECT_EQ(a.armor_class, 10);
    EXPECT_EQ(a.hit_bonus, 0);
}

TEST_F(Items, TradingMovesTheItemUnequippedOrKeepsItWhenThereIsNoRoom) {
    MEMBER& a = add("Ada");
    MEMBER& b = add("Bo");
    carry(0, 6, PLATE_MAIL);
    toggle_equip(0, 6);
    for (int slot = 0; slot < 8; slot++) carry(1, slot, LUTE);
    printed();
    // The arguments are the receiver, the giver and the giver's slot. Room is checked before
    // anything is changed, so a failed trade leaves the mail equipped and Ada at 5.
    trade_item(1, 0, 6);
    EXPECT_EQ(printed(), "Bo has no room for Plate Mail!\n");
    EXPECT_EQ(party[0].inventory[6], PLATE_MAIL | SLOT_EQUIPPED);
    EXPECT_EQ(a.armor_class, 5);

    party[1].inventory[3] = SLOT_EMPTY;
    // An arbitrary count, set to show that the charges travel with the item.
    party[0].charges[6] = 42;
    trade_item(1, 0, 6);
    EXPECT_EQ(printed(), "Bo gets Plate Mail.\nPlate Mail is no longer equipped.\n");
    EXPECT_TRUE(empty(0, 6));
    // The item arrives in the freed slot without its mark. Ada gets her 5 points back and Bo gains
    // none until he equips it himself.
    EXPECT_EQ(party[1].inventory[3], PLATE_MAIL);
    EXPECT_EQ(party[1].charges[3], 42);
    EXPECT_EQ(a.armor_class, 10);
    EXPECT_EQ(b.armor_class, 10);
}

TEST_F(Items, GivingTakingAndCounting) {
    add("Ada");
    add("Bo");
    add("Cy");
    EXPECT_EQ(find_empty_slot(0), 0);
    carry(0, 0, LUTE);
    // The search takes the lowest free slot, so with slot 0 filled the answer moves on to 1.
    EXPECT_EQ(find_empty_slot(0), 1);
    EXPECT_TRUE(give_item(0, RING, 255));
    EXPECT_EQ(printed(), "Ada gets Ring of Blessing.\n");
    EXPECT_EQ(party[0].inventory[1], RING);
    EXPECT_EQ(party[0].charges[1], 255);
    EXPECT_TRUE(give_item(2, RING, 3));
    EXPECT_TRUE(give_item(2, RING, 4));
    printed();
    EXPECT_EQ(count_holders(RING), 2);  // Cy's two count once
    EXPECT_EQ(count_holders(LUTE), 1);
    EXPECT_EQ(count_holders(WAND), 0);

    // The first slot holding the number goes, equipped or not.
    party[2].inventory[0] |= SLOT_EQUIPPED;
    // Cy's rings lie in slots 0 and 1. The marked one in slot 0 is taken off and removed, and the
    // one in slot 1 stays where it is.
    EXPECT_TRUE(take_item_number(2, RING));
    EXPECT_EQ(printed(), "Ring of Blessing is no longer equipped.\n");
    EXPECT_TRUE(empty(2, 0));
    EXPECT_EQ(party[2].inventory[1], RING);
    EXPECT_FALSE(take_item_number(1, RING));
    // Ada and Cy still hold one each; the failed call for Bo changed nothing.
    EXPECT_EQ(count_holders(RING), 2);

    for (int slot = 0; slot < 8; slot++) carry(1, slot, LUTE);
    EXPECT_EQ(find_empty_slot(1), -1);
    EXPECT_FALSE(give_item(1, WAND, 3));
    EXPECT_EQ(printed(), "Bo has no room for Wand of Glow!\n");

    key("Enter");
    // 12 is the first number past the table. Ada still has free slots, so the refusal is about the
    // number and not about room.
    EXPECT_FALSE(give_item(0, TEST_ITEMS, 1));
    EXPECT_EQ(printed(), "[message] Attempt to access non-existant item!\n");
}

TEST_F(Items, Buying) {
    struct Case {
        const char* name;
        uint32_t gold;
        bool full;
        const char* answer;
        const char* tail;  // after "Wilt thou pay?   Yes, or\n   No\n"
        uint32_t gold_after;
    };
    // The price of 25 is the caller's and not the 10 in the item's record. In the row without
    // room, giving fails first with its own line, buying adds a second, and the gold stays at 100.
    const Case cases[] = {
        {"exactly the price", 25, false, "y", "Ada gets Wand of Glow.\n", 0},
        {"more than enough", 100, false, "y", "Ada gets Wand of Glow.\n", 75},
        {"not enough", 24, false, "y", "Ada does not have enough gold!\n", 24},
        {"no room", 100, true, "y", "Ada has no room for Wand of Glow!\nAda does not have room to carry it!\n",
         100},
        {"declined", 100, false, "n", "", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarts the party, so that the Ada added next is member 0 again in every row.
        party_size = 0;
        MEMBER& a = add("Ada");
        a.gold = c.gold;
        for (int slot = 0; slot < 8; slot++)
            if (c.full) carry(0, slot, LUTE);
        key(c.answer);
        buy_item(0, WAND, 25);
        EXPECT_EQ(printed(), std::string("Wand of Glow costs 25 gold coins.\nWilt thou pay?   Yes, or\n   No\n") + c.tail);
        EXPECT_EQ(a.gold, c.gold_after);
        // True for the two rows that paid, 25 to 0 and 100 to 75. With 24 gold the unsigned
        // subtraction wraps to a huge number and does not match.
        if (c.gold_after == c.gold - 25 && !c.full) {
            EXPECT_EQ(party[0].inventory[0], WAND);
            EXPECT_EQ(party[0].charges[0], 3);  // the item's uses
        }
        EXPECT_EQ(pending(), 0u);
    }
    party_size = 0;
    MEMBER& d = add("Dead");
    d.status = STATUS_DEAD;
    d.gold = 100;
    // No answer is queued: a dead member is turned away before the price is named or the question
    // asked.
    buy_item(0, WAND, 25);
    EXPECT_EQ(printed(), "Dead is dead!\n");
    EXPECT_EQ(d.gold, 100u);
}

}  // namespace
