// The review board: advancement with its gains by class and the regained
// level, buying spell levels, class change and its choices, the illusion
// scoffed at, the board closed at night, and the party stepping out.
#include "engine/review.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/members.h"
#include "engine/rolls.h"
#include "engine/tables.h"
#include "special_fixture.h"

namespace {

using world_test::MapFixture;

// Printed before each choice of a member, so a visit shows it again after every member who is
// finished with.
const std::string kWelcome =
    "You are in the Halls of Review.\nA clerk asks which of you is interested in going before the board?\n"
    "\nPick a party member: ";
// The end of a visit: the question comes once more and Esc answers it, which prints only the line
// end. It is built from kWelcome and must stay below it, as the two are initialised in order.
const std::string kLeave = kWelcome + "\n";

// The class name brings its own leading blank, as in " Warrior", so there is none after "the"
// here. Callers that pass a name without it would expect the wrong text.
std::string menu(const char* name, const char* class_name) {
    return std::string("The Review Board recognizes ") + name + " the" + class_name +
           ".\nWouldst thou like to be reviewed for:\nAdvancement.\nSpell Acquiring.\nClass Change.\nDone.\n\n>";
}

// Tests here work in one order: queue all keys and clicks, run visit_review_board, which takes
// them as it waits for input, then compare the transcript and the member. Input must be queued
// first, since the visit does not return in between.
class Review : public special_test::Specials {
protected:
    void SetUp() override {
        Specials::SetUp();
        write_scene_pictures();
        // The board is entered from a city square with a known place and facing, because leaving
        // it moves and turns the party.
        enter(MapFixture("town", MAP_CITY), 8, 8, FACING_EAST);
    }
    // One review: the member picked, the keys, then done and out.
    std::string review(std::initializer_list<const char*> ks) {
        // Picks the first member, so the member under test has to be in slot 1. The given keys
        // then go to the board's menu.
        key("1");
        for (const char* k : ks) key(k);
        // Two steps out: "d" ends the member's menu and Esc the question for a member that follows
        // it.
        keys({"d", "Esc"});
        visit_review_board();
        // The visit leaves the party one square away and facing west. Putting it back lets a test
        // call this again from the same start; the row is 21 less the 8 given to enter.
        party_x = 8;
        party_row = 21 - 8;
        party_facing = FACING_EAST;
        return printed();
    }
};

TEST_F(Review, AdvancementNeedsTheExperience) {
    MEMBER& a = add("Ann");
    // 2000 - 1500 gives the 500 in the message. The menu is expected twice because it is printed
    // anew after each answer.
    a.experience = 1500;  // a Warrior needs 2000 for level 2
    EXPECT_EQ(review({"a"}), kWelcome + "Ann\n" + menu("Ann", " Warrior") +
                                 "The guild leaders deem that Ann still needth 500 experience points prior to "
                                 "advancement...\n" +
                                 menu("Ann", " Warrior") + kLeave);
    EXPECT_EQ(a.level, 1);
    // A refusal must change neither level nor experience.
    EXPECT_EQ(a.experience, 1500u);
}

// Every gain of a new highest level, by class.
TEST_F(Review, GainsOfANewLevelByClass) {
    const struct {
        const char* name;
        uint8_t member_class;
        uint8_t level;
        uint32_t experience;
        // Changes the plain member before the review; the copy that the checks call "before" is
        // taken after it, so it holds these changes.
        std::function<void(MEMBER&)> before;
        std::function<void(const MEMBER&, const MEMBER&)> check;  // before, after
    } cases[] = {
        {"a Warrior keeps his one blow at level 2", CLASS_WARRIOR, 1, 2000, [](MEMBER&) {},
         [](const MEMBER& b, const MEMBER& a) {
             EXPECT_EQ(a.attacks, 1);
             // A roll of 1 to 16 for a Warrior. The plain member's CN of 10 adds nothing, so both
             // ends of the range are those of the roll.
             EXPECT_GE(a.max_hp - b.max_hp, 1);
             EXPECT_LE(a.max_hp - b.max_hp, 16);
             // Current and highest hit points rise by the same amount, so a wounded member gains
             // but is not healed in full.
             EXPECT_EQ(a.hp - b.hp, a.max_hp - b.max_hp);
             EXPECT_EQ(a.armor_class, b.armor_class);
         }},
        {"a Paladin with three blows keeps them at level 4", CLASS_PALADIN, 3, 7000,
         [](MEMBER& m) { m.attacks = 3; }, [](const MEMBER&, const MEMBER& a) { EXPECT_EQ(a.attacks, 3); }},
        {"a Warrior of level 8 has two", CLASS_WARRIOR, 7, 30000, [](MEMBER&) {},
         [](const MEMBER&, const MEMBER& a) { EXPECT_EQ(a.attacks, 2); }},
        {"no more than seven", CLASS_WARRIOR, 40, 200000u * 29, [](MEMBER&) {},
         [](const MEMBER&, const MEMBER& a) { EXPECT_EQ(a.attacks, 7); }},
        {"a Monk's armour class goes down", CLASS_MONK, 1, 1800, [](MEMBER&) {},
         [](const MEMBER& b, const MEMBER& a) {
             // Lower is better by this count: the new level takes one off the armour class, where
             // the Warrior's above stayed the same.
             EXPECT_EQ(a.armor_class, b.armor_class - 1);
             EXPECT_EQ(a.attacks, 1);
             EXPECT_LE(a.max_hp - b.max_hp, 8);
         }},
        {"a caster's spell points with his IQ", CLASS_CONJURER, 1, 1800,
         [](MEMBER& m) {
             m.attributes[ATTR_IQ] = 18;
             // Current points lie below the highest, so the check can tell adding the gain from
             // filling up to the new maximum.
             m.sp = 2;
             m.max_sp = 5;
         },
         [](const MEMBER& b, const MEMBER& a) {
             const int gain = a.max_sp - b.max_sp;
             EXPECT_GE(gain, 5);  // 1 to 4 and the bonus of 4
             EXPECT_LE(gain, 8);
             EXPECT_EQ(a.sp - b.sp, gain);
             EXPECT_LE(a.max_hp - b.max_hp, 4);
         }},
        {"a Rogue's two skills, capped at 99", CLASS_ROGUE, 1, 2000,
         [](MEMBER& m) {
             // DX 16 adds 2 to a roll of 1 to 3. From 98 the least result would be 101, so the cap
             // always applies; from 10 the skill ends between 13 and 15.
             m.trap_skill = 98;
             m.hide_skill = 10;
             m.attributes[ATTR_DX] = 16;
         },
         [](const MEMBER&, const MEMBER& a) {
             EXPECT_EQ(a.trap_skill, 99);
             EXPECT_GE(a.hide_skill, 13);
             EXPECT_LE(a.hide_skill, 15);
         }},
        {"a Hunter's critical skill", CLASS_HUNTER, 1, 2000, [](MEMBER& m) { m.critical_skill = 4; },
         [](const MEMBER&, const MEMBER& a) {
             // A roll of 1 to 3 on top of 4, with no bonus at attributes of 10.
             EXPECT_GE(a.critical_skill, 5);
             EXPECT_LE(a.critical_skill, 7);
         }},
        {"the hit points with the bonus of CN", CLASS_TORV, 1, 2000,
         [](MEMBER& m) { m.attributes[ATTR_CN] = 17; },
         [](const MEMBER& b, const MEMBER& a) {
             // CN 17 adds 3 to a roll of 1 to 16, hence 4 to 19.
             EXPECT_GE(a.max_hp - b.max_hp, 4);
             EXPECT_LE(a.max_hp - b.max_hp, 19);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty party, since the review picks slot 1 and add puts its member
        // behind those already there.
        new_party();
        MEMBER& m = add("Ann", c.member_class);
        // Both are set alike so that the next level is a new highest one; with max_level above
        // level the gains would be left out.
        m.level = m.max_level = c.level;
        m.experience = c.experience;
        c.before(m);
        const MEMBER before = m;
        const std::string text = review({"a"});
        EXPECT_NE(text.find("The guild leaders deem that Ann hath earned a level of advancement..."),
                  std::string::npos);
        EXPECT_EQ(m.level, c.level + 1);
        EXPECT_EQ(m.max_level, c.level + 1);
        EXPECT_EQ(m.experience, c.experience);  // never taken away
        // One attribute rose by one.
        int raised = 0;
        // Only the sum is checked, as the attribute is drawn at random. Which one it is gets
        // checked in the test of the draws.
        for (int i = 0; i < ATTRIBUTE_COUNT; i++) raised += m.base_attributes[i] - before.base_attributes[i];
        EXPECT_EQ(raised, 1);
        c.check(before, m);
    }
}

// Drained from 6 to 4, with the experience for 5 again: level 5 without any
// gain, since level 6 was held before.
TEST_F(Review, RegainedLevelBringsNothing) {
    MEMBER& a = add("Ann", CLASS_ROGUE);
    a.level = 4;
    a.max_level = 6;
    // Enough for level 5 here. Only level may move: max_level stays 6, and hit points, trap skill
    // and attributes keep their values although a Rogue would gain in all of them at a new highest
    // level.
    a.experience = 10000;
    a.trap_skill = 30;
    const MEMBER before = a;
    const std::string text = review({"a"});
    EXPECT_NE(text.find("hath earned a level of advancement..."), std::string::npos);
    EXPECT_EQ(a.level, 5);
    EXPECT_EQ(a.max_level, 6);
    EXPECT_EQ(a.max_hp, before.max_hp);
    EXPECT_EQ(a.trap_skill, 30);
    EXPECT_EQ(std::memcmp(a.base_attributes, before.base_attributes, ATTRIBUTE_COUNT), 0);
}

TEST_F(Review, SpellAcquiring) {
    const struct {
        const char* name;
        // "known" is the spell level held in the class's own school. The cases show the fourth
        // granted at level 7 but not at 6, the second at 3 and the seventh at 13.
        uint8_t member_class, level, known;
        // Amounts at the edges: 40000 pays the price exactly and leaves 0, while 1999 is one short
        // of 2000 and is refused without a question.
        uint32_t gold;
        const char* answer;  // nullptr: not asked
        const char* text;
        uint8_t known_after;
        uint32_t gold_after;
    } cases[] = {
        {"level 4 for 7000", CLASS_CONJURER, 7, 3, 8000, "y",
         " Conjurer spell level  4 will cost thee 7000 in gold. Wilt thou pay?   Yes, or\n   No\n"
         "The Spell Sages have taught you the lore.\n",
         4, 1000},
        {"not paid", CLASS_CONJURER, 7, 3, 8000, "n",
         " Conjurer spell level  4 will cost thee 7000 in gold. Wilt thou pay?   Yes, or\n   No\n", 3, 8000},
        {"too soon", CLASS_CONJURER, 6, 3, 8000, nullptr, "Thou cannot acquire new spells yet.\n", 3, 8000},
        {"the seventh for 40000", CLASS_SORCERER, 13, 6, 40000, "y",
         " Sorcerer spell level  7 will cost thee 40000 in gold. Wilt thou pay?   Yes, or\n   No\n"
         "The Spell Sages have taught you the lore.\n",
         7, 0},
        {"no eighth", CLASS_SORCERER, 20, 7, 90000, nullptr, "Thou art at the highest level of spell ability!\n", 7,
         90000},
        {"too poor", CLASS_WIZARD, 3, 1, 1999, nullptr,
         " Wizard spell level  2 will cost thee 2000 in gold. The spell Sages refuse to teach you until you can pay!\n",
         1, 1999},
        {"a first level", CLASS_ARCHMAGE, 1, 0, 1000, "y",
         " Archmage spell level  1 will cost thee 1000 in gold. Wilt thou pay?   Yes, or\n   No\n"
         "The Spell Sages have taught you the lore.\n",
         1, 0},
        {"no caster", CLASS_WARRIOR, 9, 0, 5000, nullptr, "Ann is not a spell caster!\n", 0, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        new_party();
        MEMBER& m = add("Ann", c.member_class);
        m.level = m.max_level = c.level;
        m.gold = c.gold;
        // Gives a pointer into the member, or null for a class without a school, as the Warrior's
        // case needs. Writing through it sets up the member without naming the school's field.
        uint8_t* school = class_school_level(&m, c.member_class);
        if (school) *school = c.known;
        const std::string name_line = menu("Ann", class_names[c.member_class]);
        // An answer is queued only where the question comes. A spare key would be taken by the
        // menu that is printed next and spoil the rest of the visit.
        const std::string text = c.answer ? review({"s", c.answer}) : review({"s"});
        EXPECT_EQ(text, kWelcome + "Ann\n" + name_line + c.text + name_line + kLeave);
        if (school) {
            EXPECT_EQ(*school, c.known_after);
        }
        EXPECT_EQ(m.gold, c.gold_after);
    }
}

TEST_F(Review, ClassChangeChoicesInTheirOrder) {
    const struct {
        const char* name;
        uint8_t member_class;
        // A school counts as learnt when its level is above 0, and learnt schools are not offered.
        // The Wizard appears with two lower schools learnt but not with one, and the Archmage with
        // all four.
        uint8_t conjurer, magician, sorcerer, wizard, archmage;
        const char* offered;
    } cases[] = {
        {"a Wizard who learnt nothing else", CLASS_WIZARD, 0, 0, 0, 3, 0,
         "   Conjurer\n   Magician\n   Sorcerer\n"},
        {"Conjurer and Magician learnt", CLASS_MAGICIAN, 2, 3, 0, 0, 0, "   Sorcerer\n   Wizard\n"},
        {"all four lower schools", CLASS_SORCERER, 1, 1, 4, 1, 0, "   Archmage\n"},
        {"only the Conjurer learnt: no Wizard after two", CLASS_CONJURER, 3, 0, 0, 0, 0, "   Magician\n   Sorcerer\n"},
        {"none left", CLASS_ARCHMAGE, 1, 1, 1, 1, 3, "   No choices!\nThou cannot change to an old class!\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        new_party();
        MEMBER& m = add("Ann", c.member_class);
        m.conjurer_level = c.conjurer;
        m.magician_level = c.magician;
        m.sorcerer_level = c.sorcerer;
        m.wizard_level = c.wizard;
        m.archmage_level = c.archmage;
        // Without a choice the board returns to its menu by itself, so Esc is queued only when it
        // asks "Change to?".
        const bool choices = std::string(c.offered).find("No choices") == std::string::npos;
        const std::string text = choices ? review({"c", "Esc"}) : review({"c"});
        const std::string name_line = menu("Ann", class_names[c.member_class]);
        EXPECT_EQ(text, kWelcome + "Ann\n" + name_line + "Ann can become:\n" + c.offered +
                            (choices ? "Change to? " : "") + name_line + kLeave);
        // Esc at the question gives up the change and leaves the class as it was.
        EXPECT_EQ(m.member_class, c.member_class);
    }
}

TEST_F(Review, ClassChangeByKeyOrClick) {
    const struct {
        const char* name;
        // Queues the answer to "Change to?" when called, not when the table is made, so it falls
        // between the keys for member and menu and those for leaving.
        std::function<void()> pick;
        uint8_t new_class;
        const char* shown;
    } cases[] = {
        {"M in lower case", [this] { key("m"); }, CLASS_MAGICIAN, " Magician"},
        {"a click on the Sorcerer line", [this] { click_line(1); }, CLASS_SORCERER, " Sorcerer"},
        {"a key not offered, then C", [this] { keys({"w", "a", "x", "C"}); }, CLASS_CONJURER, " Conjurer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        new_party();
        MEMBER& m = add("Ann", CLASS_WIZARD);
        // At least 3 spell levels in the present school are needed for a change, so 4 opens the
        // list with Conjurer, Magician and Sorcerer. Sorcerer is the last line and thus one row
        // above the question.
        m.wizard_level = 4;
        m.sorcerer_level = 0;
        m.level = m.max_level = 9;
        m.experience = 300000;
        m.sp = m.max_sp = 40;
        key("1");
        key("c");
        c.pick();
        keys({"d", "Esc"});
        visit_review_board();
        const std::string text = printed();
        // The chosen class follows the question at once, so the keys w, a and x, which stand for
        // nothing on offer, must leave no trace in the transcript.
        EXPECT_NE(text.find(std::string("Change to? ") + c.shown + "\nDone!\n"), std::string::npos) << text;
        EXPECT_EQ(m.member_class, c.new_class);
        // A changed member starts over at level 1 with no experience, and max_level falls too, so
        // the levels earned in the new class bring their gains.
        EXPECT_EQ(m.level, 1);
        EXPECT_EQ(m.max_level, 1);
        EXPECT_EQ(m.experience, 0u);
        EXPECT_EQ(m.wizard_level, 4);  // the old school stays
        EXPECT_EQ(*class_school_level(&m, c.new_class), 0);
        // The spell points are not reset with the level.
        EXPECT_EQ(m.sp, 40);
        // Nothing may be left in the queue: a remaining key would mean that a prompt did not come
        // or that one took more input than it should.
        EXPECT_EQ(pending(), 0u);
        party_x = 8;
        party_facing = FACING_EAST;
    }
}

// The draws of a new highest level in their order: the hit points, the
// class's rolls, then the attribute.
TEST_F(Review, DrawsOfANewLevelInTheirOrder) {
    const struct {
        uint8_t member_class;
        int hp_die;
    } cases[] = {{CLASS_ROGUE, 8}, {CLASS_CONJURER, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.member_class));
        new_party();
        MEMBER& m = add("Ann", c.member_class);
        m.experience = 2000;
        // The bonuses go up by one a point from 15, and the three attributes get different ones,
        // so a gain computed from the wrong attribute gives a wrong sum.
        m.attributes[ATTR_CN] = 15;  // a bonus of 1
        m.attributes[ATTR_DX] = 16;  // 2
        m.attributes[ATTR_IQ] = 17;  // 3
        m.trap_skill = 10;
        m.hide_skill = 20;
        m.sp = m.max_sp = 5;
        const MEMBER before = m;
        // The test makes the draws itself from this seed, then sets the seed again for the review.
        // That holds only while nothing in the visit draws a number before the advancement does.
        random_state = 4321;
        const int hp = random_between(1, int16_t(c.hp_die));
        // For a Rogue the trap skill is rolled before the hide skill; a Conjurer rolls his spell
        // points instead.
        const int first = c.member_class == CLASS_ROGUE ? random_between(1, 3) : random_between(1, 4);
        // The Conjurer's 0 is no draw, so his attribute comes from the third number and the
        // Rogue's from the fourth.
        const int second = c.member_class == CLASS_ROGUE ? random_between(1, 3) : 0;
        // Drawn from 1 to ATTRIBUTE_COUNT and reduced by one to an index.
        const int attribute = random_between(1, ATTRIBUTE_COUNT) - 1;
        random_state = 4321;
        review({"a"});
        EXPECT_EQ(m.max_hp, before.max_hp + hp + 1);
        if (c.member_class == CLASS_ROGUE) {
            EXPECT_EQ(m.trap_skill, 10 + first + 2);
            EXPECT_EQ(m.hide_skill, 20 + second + 2);
        } else {
            EXPECT_EQ(m.max_sp, 5 + first + 3);
        }
        // Exactly the drawn attribute goes up by one and all others stay.
        for (int i = 0; i < ATTRIBUTE_COUNT; i++)
            EXPECT_EQ(m.base_attributes[i], before.base_attributes[i] + (i == attribute ? 1 : 0)) << i;
    }
}

TEST_F(Review, ClassChangeRefusals) {
    MEMBER& a = add("Ann", CLASS_CONJURER);
    // One below the 3 spell levels needed, so the refusal is tested right at its limit.
    a.conjurer_level = 2;
    MEMBER& b = add("Bo", CLASS_HUNTER);
    EXPECT_EQ(review({"c"}), kWelcome + "Ann\n" + menu("Ann", " Conjurer") +
                                 "Thou must know at least 3 spell levels in your present art first.\n" +
                                 menu("Ann", " Conjurer") + kLeave);
    // The second member is queued by hand because review() picks the first. A Hunter has no school
    // at all and gets a different refusal.
    key("2");
    keys({"c", "d", "Esc"});
    visit_review_board();
    EXPECT_EQ(printed(), kWelcome + "Bo\n" + menu("Bo", " Hunter") + "Bo is not a spell caster!\n" +
                             menu("Bo", " Hunter") + kLeave);
    EXPECT_EQ(a.member_class, CLASS_CONJURER);
    EXPECT_EQ(b.member_class, CLASS_HUNTER);
}

TEST_F(Review, IllusionScoffedAtAndTheBoardAtNight) {
    add("Ghost", CLASS_ILLUSION);
    // No "d" is queued: an illusion gets no menu, and the board goes straight back to asking for a
    // member.
    keys({"1", "Esc"});
    visit_review_board();
    EXPECT_EQ(printed(), kWelcome + "Ghost\nThe Review Board scoffs at Ghost.\n" + kLeave);
    // Leaving turns the party about and takes it one step: from 8 facing east to 7 facing west.
    EXPECT_EQ(party_x, 7);  // out of the door, to the west
    EXPECT_EQ(party_facing, FACING_WEST);
    set_time_of_day(7300);
    // No input is queued, as a closed board asks nothing. The party was not put back after the
    // first visit, so turning about and stepping takes it from 7 to 8, facing east again.
    visit_review_board();
    EXPECT_EQ(printed(),
              "The Review Board is closed for the evening. The guild leaders will meet with you in the morning.\n\n");
    EXPECT_EQ(party_x, 8);
    EXPECT_EQ(party_facing, FACING_EAST);
}

// The spell-acquiring and class-change lines by a click.
TEST_F(Review, SpellAndClassLinesByAClick) {
    MEMBER& a = add("Ann", CLASS_CONJURER);
    // One spell level at character level 1 is too little both for new spells and for a class
    // change, so each click brings a refusal of its own and shows which line was taken.
    a.conjurer_level = 1;
    const struct {
        int line;
        const char* says;
    } cases[] = {{3, "Thou cannot acquire new spells yet.\n"},
                 {2, "Thou must know at least 3 spell levels in your present art first.\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        key("1");
        // Rows count upwards from the prompt when the program waits there: 1 is Done, 2 Class
        // Change, 3 Spell Acquiring and 4 Advancement.
        click_line(c.line);
        keys({"d", "Esc"});
        visit_review_board();
        EXPECT_EQ(printed(), kWelcome + "Ann\n" + menu("Ann", " Conjurer") + c.says + menu("Ann", " Conjurer") + kLeave);
        EXPECT_EQ(pending(), 0u);
        party_x = 8;
        party_facing = FACING_EAST;
    }
}

// After a member view the board's picture is in the view again.
TEST_F(Review, MemberViewGivesTheViewBackToTheBoard) {
    add("Ann");
    const std::vector<uint8_t> seen = pixels_round_member_view("1", visit_review_board);
    // The board's picture, the member's, then the board's again.
    ASSERT_EQ(seen.size(), 3u);
    // Without this check the next one would also pass if the member view had never drawn its
    // picture.
    EXPECT_NE(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
}

// A click on a menu line stands for its key; a member view brings the
// board's menu back.
TEST_F(Review, ClicksAndTheMemberView) {
    MEMBER& a = add("Ann");
    a.experience = 0;
    key("1");
    click_line(4);  // Advancement
    // At the board's menu a digit opens that member's view, while the same key at the first
    // question picked who is reviewed.
    key("1");       // the member view of Ann
    keys({"M", "M", "Esc"});
    // Works only if the menu was printed again after the member view, since the click is aimed at
    // a row above the current prompt.
    click_line(1);  // Done
    key("Esc");
    visit_review_board();
    const std::string text = printed();
    // With no experience the whole 2000 is missing, which shows that the first click was taken as
    // Advancement.
    EXPECT_NE(text.find(menu("Ann", " Warrior") + "The guild leaders deem that Ann still needth 2000"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("viewmode>"), std::string::npos);
    EXPECT_EQ(pending(), 0u);
}

}  // namespace
