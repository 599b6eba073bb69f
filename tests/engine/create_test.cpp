// Character creation in the machine: the rolls' ranges by race, the menus
// taken by clicks on their lines, rerolling, and the ways out that store
// nothing.
#include "engine/create_character.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/members.h"
#include "engine/roster.h"
#include "party_fixture.h"

namespace {

TEST(Creation, RolledAttributesStayWithinTheRaceAndEighteen) {
    random_state = 99;
    for (int16_t race = 0; race < PLAYER_RACES; race++)
        for (int16_t a = 0; a < ATTRIBUTE_COUNT; a++) {
            int lo = 99, hi = -1;
            for (int i = 0; i < 300; i++) {
                const int v = roll_attribute(race, a);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            const int base = race_base_attributes[race][a];
            EXPECT_EQ(lo, base) << race_names[race] << " " << a;
            EXPECT_EQ(hi, std::min(18, base + 6)) << race_names[race] << " " << a;
        }
    // From seed 1: 41 % 7 = 6 on top of the Hobbit's DX of 12.
    random_state = 1;
    EXPECT_EQ(roll_attribute(RACE_HOBBIT, ATTR_DX), 18);
    random_state = 1;
    EXPECT_EQ(roll_attribute(RACE_HALF_ORC, ATTR_IQ), 9);
}

class Create : public party_test::Party {
protected:
    uint8_t video() const override { return VIDEO_EGA; }
    void SetUp() override {
        Party::SetUp();
        write_world_pictures();
        put_file("roster.chr", "");
        put_file("roster.par", "");
        load_roster_directory();
        printed();
    }
};

TEST_F(Create, MenusTakeClicksOnTheirLines) {
    click_line(5);   // the third race, Dwarf
    click_row(11);   // "(More)" on the bottom line
    click_line(1);   // "(REROLL)"
    click_line(2);   // the sixth race, Half-Orc
    click_row(11);
    click_line(5);   // the third of five classes, Hunter
    type("Rok");
    key("Enter");
    create_character();
    EXPECT_EQ(pending(), 0u);
    const std::string t = printed();
    EXPECT_NE(t.find(">Dwarf\n"), std::string::npos) << t;
    EXPECT_NE(t.find(">Half-Orc\n"), std::string::npos) << t;
    EXPECT_NE(t.find("(REROLL)\n> Hunter\n"), std::string::npos) << t;
    const std::string chr = file("roster.chr");
    ASSERT_EQ(chr.size(), size_t(MEMBER_SIZE));
    MEMBER m;
    decode_member(reinterpret_cast<const uint8_t*>(chr.data()), &m);
    EXPECT_STREQ(m.name, "Rok");
    EXPECT_EQ(m.race, RACE_HALF_ORC);
    EXPECT_EQ(m.member_class, CLASS_HUNTER);
}

TEST_F(Create, WaysOutStoreNothing) {
    struct Case {
        std::initializer_list<const char*> keys;
        const char* ends_with;
    };
    const Case cases[] = {
        {{"9", "Esc"}, ">"},                                // at the races
        {{"1", "Esc", "m", "9", "Esc"}, ">"},               // at the classes (Esc at "(More)" does not end)
        {{"1", "m", "1", "Z", "e", "d", "Esc"}, ">Zed\n"},  // at the name, with letters typed
    };
    for (const Case& c : cases) {
        for (const char* k : c.keys) key(k);
        create_character();
        EXPECT_EQ(pending(), 0u);
        const std::string t = printed();
        EXPECT_EQ(t.substr(t.size() - std::string(c.ends_with).size()), c.ends_with) << t;
        EXPECT_EQ(file("roster.chr"), "");
    }
}

TEST_F(Create, AFullRosterIsRefusedBeforeAnyQuestion) {
    roster_count = 99;
    create_character();
    EXPECT_EQ(printed(), "Roster is full! No save performed.\n");
    EXPECT_EQ(pending(), 0u);
}

}  // namespace
