// The equipment shop: the wares, buying, selling for half the price,
// identifying, the member view inside the shop, the closed shop at night,
// and the party stepping out of the door.
#include "engine/shop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/members.h"
#include "engine/tables.h"
#include "special_fixture.h"

namespace {

using world_test::MapFixture;

const std::string kWelcome =
    "Welcome to Halbo's Equipment Shoppe, oh wealthy travellers!\nWhich of you is interested in my fine wares?\n"
    "\nPick a party member: ";
const std::string kGreeting = "Greetings, Ann. Would you like to:\nBuy an item.\nSell an item.\nIdentify item.\nDone.\n\n>";
const std::string kWares =
    "1) Torch\n2) Broadsword\n3) Short Sword\n4) Staff\n5) Mandolin\n6) Small Shield\n7) Leather Armor\n"
    "8) Chain Mail\n9) Robes\nBuy which item? ";
const std::string kYesNo = "   Yes, or\n   No\n";
// Leaving: Esc at the member pick.
const std::string kLeave = kWelcome + "\n";

class Shop : public special_test::Specials {
protected:
    void SetUp() override {
        Specials::SetUp();
        write_scene_pictures();
        // The shop's square at (5, 6), entered from the south.
        enter(MapFixture("town", MAP_CITY), 5, 6, FACING_NORTH);
        ann = &add("Ann");
        ann->gold = 100;
    }
    // The party turned about and stepped out of the door.
    void expect_outside() const {
        EXPECT_EQ(party_x, 5);
        EXPECT_EQ(party_y(), 5);
        EXPECT_EQ(party_facing, FACING_SOUTH);
    }
    MEMBER* ann = nullptr;
};

TEST_F(Shop, BuyingOneOfTheNineWares) {
    keys({"1", "b", "2", "y", "d", "Esc"});
    visit_shop();
    EXPECT_EQ(printed(), kWelcome + "Ann\n" + kGreeting + kWares + "Broadsword\nBroadsword costs 10 gold coins.\n" +
                             "Wilt thou pay?" + kYesNo + "Ann gets Broadsword.\n" + kGreeting + kLeave);
    EXPECT_EQ(carried(*ann, 1), 1);
    EXPECT_EQ(ann->gold, 90u);
    expect_outside();
}

TEST_F(Shop, BuyingByClicksAndTheRefusals) {
    const struct {
        const char* name;
        std::function<void()> input;
        uint32_t gold;
        int16_t item;  // bought, or -1
        const char* says;
    } cases[] = {
        {"a click on the ware's line", [this] {
             click_line(8);
             key("y");
         }, 90, 1, "Broadsword\n"},
        {"the ninth ware", [this] { keys({"9", "y"}); }, 90, 8, "Robes\n"},
        {"no tenth", [this] { keys({"0", "a", "Esc"}); }, 100, -1, "Buy which item? Greetings, Ann."},
        {"not paid", [this] { keys({"4", "n"}); }, 100, -1, "Staff\n"},
        {"too dear", [this] { keys({"8", "y"}); }, 100, -1, "does not have enough gold!\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ann->inventory[0] = SLOT_EMPTY;
        ann->gold = c.name == std::string("too dear") ? 20 : 100;
        keys({"1", "B"});
        c.input();
        keys({"D", "Esc"});
        visit_shop();
        const std::string text = printed();
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        if (c.name != std::string("too dear")) {
            EXPECT_EQ(ann->gold, c.gold);
        }
        EXPECT_EQ(ann->inventory[0], c.item < 0 ? SLOT_EMPTY : INVENTORY_SLOT(c.item));
        EXPECT_EQ(pending(), 0u);
        party_facing = FACING_NORTH;
        party_x = 5;
        party_row = 21 - 6;
    }
}

TEST_F(Shop, OnlyTheFirstNineAndAnEmptyTable) {
    // With three items, three are offered; "4" is ignored.
    item_count = 3;
    keys({"1", "b", "4", "Esc", "d", "Esc"});
    visit_shop();
    EXPECT_EQ(printed(), kWelcome + "Ann\n" + kGreeting + "1) Torch\n2) Broadsword\n3) Short Sword\nBuy which item? " +
                             kGreeting + kLeave);
    party_facing = FACING_NORTH;
    item_count = 0;
    keys({"1", "b", "1", "Esc", "d", "Esc"});
    visit_shop();
    EXPECT_EQ(printed(), kWelcome + "Ann\n" + kGreeting + "Buy which item? " + kGreeting + kLeave);
}

// Half the price, the fraction dropped; an item of price 1 brings nothing
// and is taken all the same.
TEST_F(Shop, SellingForHalfThePrice) {
    item_table[1].price = 10;
    item_table[2].price = 1;
    const struct {
        int16_t item;
        const char* answer;
        uint32_t gold;
        bool sold;
        std::string text;
    } cases[] = {
        {1, "y", 105, true,
         "Halbo offers you 5 for it. Do you accept?\n" + kYesNo + "Halbo hands over the coins and takes Broadsword\n"},
        {2, "y", 100, true,
         "Halbo offers you 0 for it. Do you accept?\n" + kYesNo + "Halbo hands over the coins and takes Short Sword\n"},
        {1, "n", 100, false, "Halbo offers you 5 for it. Do you accept?\n" + kYesNo + "Halbo shrugs.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ann->gold = 100;
        for (auto& s : ann->inventory) s = SLOT_EMPTY;
        carry(*ann, c.item);
        keys({"1", "s", "1", c.answer, "d", "Esc"});
        visit_shop();
        const std::string list = std::string("1) ") + item_table[c.item].name + "\n2)\n3)\n4)\n5)\n6)\n7)\n8)\nPick an item: " +
                                 item_table[c.item].name + "\n";
        EXPECT_EQ(printed(), kWelcome + "Ann\n" + kGreeting + list + c.text + kGreeting + kLeave);
        EXPECT_EQ(ann->gold, c.gold);
        EXPECT_EQ(carried(*ann, c.item), c.sold ? 0 : 1);
        party_facing = FACING_NORTH;
        party_row = 21 - 6;
    }
}

// A price below 0 from a file is no price: selling such an item brings
// nothing, not a fortune.
TEST_F(Shop, NegativePriceSellsForNothing) {
    item_table[1].price = -2;
    carry(*ann, 1);
    keys({"1", "s", "1", "y", "d", "Esc"});
    visit_shop();
    EXPECT_NE(printed().find("Halbo offers you 0 for it."), std::string::npos);
    EXPECT_EQ(ann->gold, 100u);
}

TEST_F(Shop, IdentifyingEveryLine) {
    ITEM& wand = item_table[5];  // a Small Shield no more
    wand = ITEM{};
    set_text_field(wand.name, sizeof wand.name, "Ice Wand");
    wand.item_type = ITEM_WAND;
    wand.spell = 1;
    wand.uses = 255;
    wand.hit_bonus = -1;
    wand.armor_bonus = 2;
    wand.price = 31;
    ITEM& axe = item_table[6];
    axe = ITEM{};
    set_text_field(axe.name, sizeof axe.name, "Axe");
    axe.item_type = ITEM_THROWN_WEAPON;
    axe.damage_dice = make_dice(3, 6);
    axe.extra_damage = DAMAGE_PARALYSIS;
    axe.hit_bonus = 2;
    axe.spell = 0;  // a thrown weapon casts nothing
    axe.uses = 4;
    axe.price = 10;
    const struct {
        int16_t item;
        uint32_t fee;
        const char* lines;
    } cases[] = {
        {0, 2,
         "Torch is a type of miscellaneous item.\nIt can cast Mage Flame and has 5 charges.\n"
         "It has no bonus to hit and no bonus to armor class.\n"},
        {3, 4, "Staff is a type of hand weapon.\nIt has no bonus to hit and no bonus to armor class.\nIt does 1d6 damage"
               " and does Nothing special.\n"},
        {1, 5, "Broadsword is a type of hand weapon.\nIt has no bonus to hit and no bonus to armor class.\n"
               "It does 2d4 damage and does Nothing special.\n"},
        {5, 15, "Ice Wand is a type of wand.\nIt can cast Arc Fire with no limit.\nIt has a -1 bonus to hit and a 2 "
                "bonus to armor class.\n"},
        {6, 5, "Axe is a type of thrown weapon.\nIt has a 2 bonus to hit and no bonus to armor class.\n"
               "It does 3d6 damage and does Paralysis.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ann->gold = 100;
        for (auto& s : ann->inventory) s = SLOT_EMPTY;
        carry(*ann, c.item, 1);  // the member's own charges are not shown
        keys({"1", "i", "1", "y", "d", "Esc"});
        visit_shop();
        const std::string text = printed();
        char ask[80];
        std::snprintf(ask, sizeof ask, "Halbo asks for %u coins to identify it. Do you pay?\n", unsigned(c.fee));
        const std::string expected = std::string(ask) + kYesNo + c.lines + kGreeting;
        EXPECT_NE(text.find(expected), std::string::npos) << text;
        EXPECT_EQ(ann->gold, 100 - c.fee);
        EXPECT_EQ(carried(*ann, c.item), 1);
        party_facing = FACING_NORTH;
        party_row = 21 - 6;
    }
}

// The spell line needs charges in the table; a spell beyond the table is
// reported in its place.
TEST_F(Shop, IdentifyingWithoutChargesOrWithASpellBeyondTheTable) {
    ITEM& ring = item_table[5];
    ring = ITEM{};
    set_text_field(ring.name, sizeof ring.name, "Ring");
    ring.item_type = ITEM_RING;
    ring.price = 10;
    const std::string plain = "Ring is a type of ring.\nIt has no bonus to hit and no bonus to armor class.\n";
    const std::string reported = "Ring is a type of ring.\n[message] Attempt to access non-existant spell!\n"
                                 "It has no bonus to hit and no bonus to armor class.\n";
    const struct {
        int16_t uses, spell;
        const std::string& lines;
    } cases[] = {{0, 2, plain}, {3, -1, plain}, {3, 10, reported}, {3, -2, reported}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spell);
        ring.uses = c.uses;
        ring.spell = c.spell;
        ann->gold = 100;
        for (auto& slot : ann->inventory) slot = SLOT_EMPTY;
        carry(*ann, 5, 3);
        keys({"1", "i", "1", "y"});
        if (&c.lines == &reported) key("Enter");
        keys({"d", "Esc"});
        visit_shop();
        const std::string text = printed();
        EXPECT_NE(text.find("Do you pay?\n" + kYesNo + c.lines + kGreeting), std::string::npos) << text;
        EXPECT_EQ(ann->gold, 95u);
        EXPECT_EQ(pending(), 0u);
        party_facing = FACING_NORTH;
        party_row = 21 - 6;
    }
}

TEST_F(Shop, IdentifyingRefusedOrNotPaid) {
    carry(*ann, 7);  // Chain Mail, 30: the fee is 15
    ann->gold = 14;
    keys({"1", "i", "1", "y", "i", "1", "n", "i", "Esc", "d", "Esc"});
    visit_shop();
    const std::string list = "1) Chain Mail\n2)\n3)\n4)\n5)\n6)\n7)\n8)\nPick an item: ";
    EXPECT_EQ(printed(), kWelcome + "Ann\n" + kGreeting + list + "Chain Mail\n" +
                             "Halbo asks for 15 coins to identify it. Do you pay?\n" + kYesNo +
                             "Ann does not have enough gold!\n" + kGreeting + list + "Chain Mail\n" +
                             "Halbo asks for 15 coins to identify it. Do you pay?\n" + kYesNo + "Halbo shrugs.\n" +
                             kGreeting + list + "\n" + kGreeting + kLeave);
    EXPECT_EQ(ann->gold, 14u);
}

TEST_F(Shop, ClosedAtNight) {
    set_time_of_day(7200);
    visit_shop();
    EXPECT_EQ(printed(), "The shoppe is closed at night.\n");
    expect_outside();
}

// A member view is a common command in the shop: the shop's picture comes
// back after it, and the menu too. Clicks on the menu lines stand for keys.
TEST_F(Shop, MemberViewAndClicksInsideTheShop) {
    add("Bo");
    keys({"1", "2"});
    keys({"M", "M", "Esc"});  // the sheet's pages, then out of the view
    click_line(1);            // Done
    key("Esc");
    visit_shop();
    const std::string text = printed();
    EXPECT_NE(text.find("viewmode>"), std::string::npos);
    EXPECT_NE(text.find("Name: Bo\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - (kGreeting.size() + kLeave.size())), kGreeting + kLeave);
    EXPECT_EQ(pending(), 0u);
    expect_outside();
}

// The buy, sell and identify lines by a click.
TEST_F(Shop, CommandLinesByAClick) {
    carry(*ann, 1);  // a Broadsword: 10 gold, half of it 5
    const std::string list = "1) Broadsword\n2)\n3)\n4)\n5)\n6)\n7)\n8)\nPick an item: Broadsword\n";
    const struct {
        int line;
        std::vector<const char*> keys;
        std::string text;
    } cases[] = {
        {4, {"Esc"}, kWares},
        {3, {"1", "n"}, list + "Halbo offers you 5 for it. Do you accept?\n" + kYesNo + "Halbo shrugs.\n"},
        {2, {"1", "n"}, list + "Halbo asks for 5 coins to identify it. Do you pay?\n" + kYesNo + "Halbo shrugs.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        key("1");
        click_line(c.line);
        for (const char* k : c.keys) key(k);
        keys({"d", "Esc"});
        visit_shop();
        EXPECT_EQ(printed(), kWelcome + "Ann\n" + kGreeting + c.text + kGreeting + kLeave);
        EXPECT_EQ(pending(), 0u);
        party_facing = FACING_NORTH;
        party_row = 21 - 6;
    }
}

// After a member view the shop's picture is in the view again.
TEST_F(Shop, MemberViewGivesTheViewBackToTheShop) {
    add("Bo");
    const std::vector<uint8_t> seen = pixels_round_member_view("2", visit_shop);
    // The shop's picture, the member's, then the shop's again.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
}

// A member who cannot act is turned away with the reason.
TEST_F(Shop, MemberWhoCannotAct) {
    ann->status = STATUS_STONED;
    keys({"1", "Esc"});
    visit_shop();
    EXPECT_EQ(printed(), kWelcome + "Ann\nAnn has been turned to stone and cannot move!\n" + kLeave);
}

// Stepping out of the door runs the special of the square outside, after
// the shop's own program has ended.
TEST_F(Shop, SteppingOutRunsTheSquareOutside) {
    MapFixture town("town", MAP_CITY);
    town.special(5, 6, {ACT_SHOP, ACT_PRINT});
    town.special(5, 5, {ACT_PRINT, ACT_STOP});
    town.specials[0].lines[1].then_text[0] = 'A';
    town.specials[1].lines[0].then_text[0] = 'B';
    enter(town, 5, 5, FACING_NORTH);
    keys({"Esc"});
    step_forward();
    enter_square();
    EXPECT_EQ(printed(), kLeave + "B\n");
    expect_outside();
}

}  // namespace
