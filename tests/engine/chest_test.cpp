// The chest: its menu by keys and clicks, the search once a scene, the
// trap's guard, the live trap, the item handed over and the scene's end.
#include "engine/chest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/members.h"
#include "engine/specials.h"
#include "engine/tables.h"
#include "special_fixture.h"

namespace {

const std::string kMenu = "Will you:\n   Find traps\n   Open chest\n   Cast spell\n   Use item\n   Torv song\n>";

class Chest : public special_test::Specials {
protected:
    void SetUp() override {
        Specials::SetUp();
        write_scene_pictures();
    }
};

TEST_F(Chest, SearchedAndOpened) {
    const struct {
        const char* name;
        int16_t type, damage;
        uint8_t skill;
        int16_t guard;
        std::vector<const char*> keys;
        std::string text;  // after "You see a chest!\n"
        int16_t hp;
        bool poisoned;
    } cases[] = {
        {"no trap at all", DAMAGE_NOTHING, 0, 100, 0, {"f", "o"},
         kMenu + "No one finds any traps on the chest...\n" + kMenu + "Ann gets Staff.\n", 20, false},
        {"disarmed", DAMAGE_POISON, 10, 100, 0, {"F", "O"},
         kMenu + "Ann finds and disarms a trap!\n" + kMenu + "Ann gets Staff.\n", 20, false},
        {"not found: it goes off", DAMAGE_POISON, 10, 0, 0, {"f", "o"},
         kMenu + "No one finds any traps on the chest...\n" + kMenu +
             "A trap on the chest is triggered!\nNeedles!\n and poisons Ann\nAnn gets Staff.\n",
         10, true},
        {"opened without a search", DAMAGE_NOTHING, 7, 100, 0, {"o"},
         kMenu + "A trap on the chest is triggered!\nNeedles!\nAnn gets Staff.\n", 13, false},
        {"searched twice", DAMAGE_POISON, 10, 0, 0, {"f", "f", "o"},
         kMenu + "No one finds any traps on the chest...\n" + kMenu + "You already looked for traps!\n" + kMenu +
             "A trap on the chest is triggered!\nNeedles!\n and poisons Ann\nAnn gets Staff.\n",
         10, true},
        {"the guard puts the trap out", DAMAGE_POISON, 10, 0, 1, {"f", "o"},
         "The chest's trap is magically disabled!\n" + kMenu + "No one finds any traps on the chest...\n" + kMenu +
             "Ann gets Staff.\n",
         20, false},
        {"left with Esc", DAMAGE_POISON, 10, 0, 0, {"Esc"}, kMenu, 20, false},
        {"other keys bring no new menu", DAMAGE_NOTHING, 0, 0, 0, {"x", "Enter", "o"}, kMenu + "Ann gets Staff.\n",
         20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        new_party();
        MEMBER& a = add("Ann");
        a.trap_skill = c.skill;
        trap_guard = c.guard;
        for (const char* k : c.keys) key(k);
        open_chest(3, c.type, c.damage, "Needles!");
        EXPECT_EQ(printed(), "You see a chest!\n" + c.text);
        EXPECT_EQ(a.hp, c.hp);
        EXPECT_EQ((a.status & STATUS_POISONED) != 0, c.poisoned);
        EXPECT_EQ(carried(a, 3), c.keys.back() != std::string("Esc") ? 1 : 0);
        EXPECT_EQ(pending(), 0u);
    }
}

// A search disarms the trap for this scene only.
TEST_F(Chest, TrappedAgainTheNextTime) {
    MEMBER& a = add("Ann");
    a.trap_skill = 100;
    keys({"f", "Esc"});
    open_chest(3, DAMAGE_NOTHING, 5, "Zap!");
    a.trap_skill = 0;
    key("o");
    open_chest(3, DAMAGE_NOTHING, 5, "Zap!");
    EXPECT_EQ(a.hp, 15);
    const std::string text = printed();
    EXPECT_NE(text.find("Ann finds and disarms a trap!\n"), std::string::npos);
    EXPECT_NE(text.find("A trap on the chest is triggered!\nZap!\n"), std::string::npos);
}

// The item goes to the first member with room; with no room anywhere it is
// lost.
TEST_F(Chest, ItemToTheFirstWithRoom) {
    MEMBER& a = add("Ann");
    MEMBER& b = add("Bo");
    for (int i = 0; i < INVENTORY_SLOTS; i++) carry(a, 1);
    key("o");
    open_chest(0, DAMAGE_NOTHING, 0, "");
    EXPECT_EQ(printed(), "You see a chest!\n" + kMenu + "Ann has no room for Torch!\nBo gets Torch.\n");
    EXPECT_EQ(b.charges[0], 5);  // the table's uses
    for (int i = 1; i < INVENTORY_SLOTS; i++) carry(b, 1);
    key("o");
    open_chest(0, DAMAGE_NOTHING, 0, "");
    EXPECT_EQ(printed(), "You see a chest!\n" + kMenu + "Ann has no room for Torch!\nBo has no room for Torch!\n");
}

// A bad item is reported after the trap; a party that the trap kills gets
// nothing.
TEST_F(Chest, BadItemAndAPartyKilledByTheTrap) {
    MEMBER& a = add("Ann");
    keys({"o", "Enter"});
    open_chest(11, DAMAGE_NOTHING, 3, "Ow!");
    EXPECT_EQ(printed(), "You see a chest!\n" + kMenu +
                             "A trap on the chest is triggered!\nOw!\n[message] Attempt to access non-existant item!\n");
    EXPECT_EQ(a.hp, 17);
    key("o");
    open_chest(3, DAMAGE_NOTHING, 100, "Boom!");
    EXPECT_EQ(printed(), "You see a chest!\n" + kMenu + "A trap on the chest is triggered!\nBoom!\nAnn dies!\n");
    EXPECT_EQ(carried(a, 3), 0);
    // A dead party sees the chest and nothing more.
    open_chest(3, DAMAGE_NOTHING, 0, "");
    EXPECT_EQ(printed(), "You see a chest!\n");
}

// A negative damage from a file is no damage: such a chest is untrapped.
TEST_F(Chest, NegativeDamageHealsNobody) {
    MEMBER& a = add("Ann");
    a.hp = 5;
    key("o");
    open_chest(3, DAMAGE_NOTHING, -40, "Heal?");
    EXPECT_EQ(a.hp, 5);
    EXPECT_EQ(printed(), "You see a chest!\n" + kMenu + "Ann gets Staff.\n");
}

// A click on a printed line stands for its key.
TEST_F(Chest, ClicksOnTheMenuLines) {
    MEMBER& a = add("Ann");
    a.trap_skill = 100;
    click_line(5);  // Find traps
    click_line(4);  // Open chest
    open_chest(3, DAMAGE_POISON, 10, "Needles!");
    EXPECT_EQ(printed(), "You see a chest!\n" + kMenu + "Ann finds and disarms a trap!\n" + kMenu + "Ann gets Staff.\n");
    EXPECT_EQ(a.hp, 20);
}

// The three lines above the prompt: torv song, use item, cast spell.
TEST_F(Chest, CommandLinesByAClick) {
    const struct {
        int line;
        const char* says;
    } cases[] = {{1, "Ann is not a torv!\n"}, {2, "Ann has no equipped items!\n"}, {3, "Ann is not a spell user!\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        new_party();
        add("Ann");
        click_line(c.line);
        keys({"1", "Esc"});
        open_chest(3, DAMAGE_POISON, 10, "Needles!");
        EXPECT_EQ(printed(), "You see a chest!\n" + kMenu + "\nPick a party member: Ann\n" + c.says + kMenu);
        EXPECT_EQ(pending(), 0u);
    }
}

// A monster ally that turns hostile during the scene is fought at once,
// and the scene goes on after the fight.
TEST_F(Chest, HostileAllyFoughtDuringTheScene) {
    sure_hitter(add("Ann"));
    MEMBER& wolf = add_monster("Wolf");
    wolf.status = STATUS_INSANE;
    wolf.hp = 0;  // the first blow kills it
    key("x");                   // the chest ignores it; the ally is hostile
    keys({"p", "2"});           // Ann strikes the wolf
    key("n");                   // no more fighting among members
    key("Esc");                 // back at the chest: leave it
    open_chest(3, DAMAGE_NOTHING, 0, "");
    const std::string text = printed();
    EXPECT_EQ(text.rfind("You see a chest!\n" + kMenu + "Select battle option for Ann:\n", 0), 0u) << text;
    // The key that started it brought no new menu, nor does the fight.
    const std::string end = "Wolf dies!\nDo you wish to enter a round of intra party combat?\n   Yes, or\n   No\n"
                            "Combat ended.\n";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
    EXPECT_TRUE(wolf.status & STATUS_DEAD);
    EXPECT_EQ(carried(party[0], 3), 0);
    EXPECT_EQ(pending(), 0u);
}

// Casting, items and songs are there before the chest is opened: a cast of
// the trap-guard spell puts the trap out at the next pass.
TEST_F(Chest, TrapZapBeforeOpening) {
    MEMBER& m = add("Mel", CLASS_MAGICIAN);
    m.magician_level = 1;
    m.sp = m.max_sp = 10;
    key("c");
    key("1");
    type("trzp");
    keys({"Enter", "o"});
    open_chest(3, DAMAGE_POISON, 10, "Needles!");
    const std::string text = printed();
    EXPECT_NE(text.find("The chest's trap is magically disabled!\n" + kMenu + "Mel gets Staff.\n"), std::string::npos)
        << text;
    EXPECT_EQ(m.hp, 20);
    EXPECT_EQ(trap_guard, 1);
}

}  // namespace
