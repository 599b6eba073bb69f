// What a turn does: members' and monsters' blows with their messages and
// criticals, ranged attacks and monster spells, damage to monsters with its
// extra effects, the operations on monsters and groups, the treasure and
// the songs' round effects.
#include "engine/combat_actions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/damage.h"
#include "engine/members.h"
#include "engine/rolls.h"
#include "fight_fixture.h"

namespace {

using fight_test::ALWAYS_SAVES;
using fight_test::NEVER_SAVES;

// How often a text stands in another.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes after the end of each match, so matches never overlap. The sought text
    // must not be empty: the position would then advance by zero and the loop would not end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The tests work on the engine's global tables (party, groups, item_table, random_state), so a
// test that runs many cases sets party_size and group_count back to 0 in its loop. The next add()
// and group() then fill index 0 again, and the calls can name member 0 and group 0 throughout.
class Actions : public fight_test::Fight {
protected:
    // An equipped item in slot 0 of member m; its type's verbs.
    static int16_t arm(int16_t m, int16_t item, const char* attack, const char* hit, DICE dice) {
        ITEM& it = item_table[item];
        // The whole record is cleared first, so hit_bonus, extra_chance and extra_damage are zero
        // after this call. A test that wants them must set them after arm(), not before.
        it = ITEM{};
        set_text_field(it.name, sizeof it.name, "Blade");
        set_text_field(it.attack_verb, sizeof it.attack_verb, attack);
        set_text_field(it.hit_verb, sizeof it.hit_verb, hit);
        it.damage_dice = dice;
        it.item_type = ITEM_HAND_WEAPON;
        // Raising the count makes the index a known item for the engine; a slot that names an item
        // the table does not have only brings up an error message, as
        // AWeaponOfAnItemThatIsNotThere shows. It is never lowered here.
        if (item_count <= item) item_count = int16_t(item + 1);
        party[m].inventory[0] = uint16_t(SLOT_EQUIPPED | item);
        party[m].charges[0] = 0;
        // The result is the inventory slot, ready to be passed as the weapon argument of the blow
        // functions, where -1 stands for bare hands.
        return 0;
    }
};

// ---- members' blows ---------------------------------------------------------------------------

TEST_F(Actions, BareHandDice) {
    // The rows stand on both sides of each change: a monk goes from 5d2 at level 5 to 4d4 at level
    // 6, and from 11d8 at level 31 to 13d8 at level 32, where it stays up to 255, the most the
    // byte holds. The rogue's 0xFF shows that the member's own dice field is ignored for classes
    // that are not monsters.
    struct Case {
        uint8_t member_class, level;
        DICE bare;
        DICE dice;
    } cases[] = {
        {CLASS_WARRIOR, 9, 0, make_dice(1, 2)},
        {CLASS_ROGUE, 40, 0xFF, make_dice(1, 2)},
        {CLASS_MONK, 0, 0, make_dice(1, 2)},
        {CLASS_MONK, 1, 0, make_dice(1, 2)},
        {CLASS_MONK, 5, 0, make_dice(5, 2)},
        {CLASS_MONK, 6, 0, make_dice(4, 4)},
        {CLASS_MONK, 31, 0, make_dice(11, 8)},
        {CLASS_MONK, 32, 0, make_dice(13, 8)},
        {CLASS_MONK, 40, 0, make_dice(13, 8)},
        {CLASS_MONK, 255, 0, make_dice(13, 8)},
        // A monster's own dice give only their count, in four-sided dice.
        {CLASS_MONSTER, 3, make_dice(6, 20), make_dice(6, 4)},
        {CLASS_ILLUSION, 3, make_dice(1, 100), make_dice(1, 4)},
        {CLASS_MONSTER, 3, make_dice(32, 2), make_dice(32, 4)},
    };
    for (const Case& c : cases) {
        MEMBER m = plain_member("Ada", c.member_class);
        m.level = c.level;
        m.bare_damage_dice = c.bare;
        // Dice are compared in their packed form, so both the number and the sides must agree: 4d4
        // and 2d8 have the same maximum but would not pass for each other.
        EXPECT_EQ(bare_hand_dice(&m), c.dice) << int(c.member_class) << " " << int(c.level);
    }
}

// The bonuses of 100 and -100 take the chance out of the roll to hit, and a critical skill of 0 or
// 100 does the same for the critical. Only the points still vary with the seed, so they are
// checked against a range and the rest of the text exactly.
TEST_F(Actions, EachBlowOnAMonster) {
    monster(0, "Orc");
    struct Case {
        const char* what;
        bool armed;
        int16_t hit_bonus;
        uint8_t critical, strength;
        int16_t extra_chance;
        std::string before_points;  // the text up to the number
        std::string after_points;   // and after it
        // Both are -1 in the rows whose text has no number; the loop uses that to tell them apart.
        // Otherwise they are the ends of the dice plus strength: 1d2 gives 1 to 2, and with
        // strength 18, which adds 4, 5 to 6.
        int lowest, highest;        // the points
    } cases[] = {
        {"bare hands", false, 100, 0, 10, 0, "Ada punches at Orc\n and strikes for ", " points\n", 1, 2},
        {"bare hands and strength", false, 100, 0, 18, 0, "Ada punches at Orc\n and strikes for ", " points\n", 5, 6},
        {"armed", true, 100, 0, 10, 0, "Ada swings at Orc\n hits for ", " points\n", 2, 8},
        {"armed with its extra damage", true, 100, 0, 10, 100, "Ada swings at Orc\n hits for ",
         " points\n and poisons Orc.\n", 2, 8},
        {"a miss", false, -100, 100, 10, 0, "Ada punches at Orc\nAda misses!\n", "", -1, -1},
        {"a critical", true, 100, 100, 10, 0, "Ada swings at Orc\nAda critically hits and slays Orc\n", "", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int seed = 1; seed <= 10; seed++) {
            party_size = 0;
            MEMBER& a = add("Ada");
            a.hit_bonus = c.hit_bonus;
            a.critical_skill = c.critical;
            a.attributes[ATTR_ST] = c.strength;
            int16_t weapon = -1;
            if (c.armed) {
                weapon = arm(0, 3, "swings at", "hits for", make_dice(2, 4));
                // This has to follow arm(), which clears the item. A chance of 100 makes the
                // poison certain, so its line can stand in the expected text.
                item_table[3].extra_chance = c.extra_chance;
                item_table[3].extra_damage = DAMAGE_POISON;
            }
            group_count = 0;
            GROUP& g = group(0, 0, 1, 1, 100);
            random_state = uint32_t(seed);
            // Reading the output also empties it, so this throws away whatever the setup left and
            // the next reading holds the blow alone.
            printed();
            const int16_t next = member_hits_monster(0, 0, 0, weapon);
            const std::string text = printed();
            if (c.lowest < 0) {
                EXPECT_EQ(text, c.before_points);
                // The miss row has a critical skill of 100 as well, so a positive to-hit bonus is
                // what separates the two rows. It also shows that a critical needs a hit first:
                // the missed orc keeps its 100 points, while the slain one is marked with -1.
                EXPECT_EQ(g.hp[0], c.critical && c.hit_bonus > 0 ? -1 : 100);
                // After a slaying critical the blows move on: no group is left.
                EXPECT_EQ(next, c.critical && c.hit_bonus > 0 ? -1 : 0);
                continue;
            }
            const int points = points_in(text);
            EXPECT_GE(points, c.lowest);
            EXPECT_LE(points, c.highest);
            // The number is read out of the text and put back into the expected one, then checked
            // against the loss of hit points. Message and damage must therefore come from the same
            // roll.
            EXPECT_EQ(text, c.before_points + std::to_string(points) + c.after_points);
            EXPECT_EQ(g.hp[0], 100 - points);
            EXPECT_EQ(next, 0);
        }
    }
}

TEST_F(Actions, TheDrawsOfABlowComeInTheirOrder) {
    // To hit, then the critical, then the damage dice, then the weapon's
    // chance of its extra damage.
    monster(0, "Orc");
    // Each seed is played twice. First the test makes the bare rolls itself and builds the text
    // they should lead to, then it rewinds the generator and lets the engine strike. Sixty seeds
    // bring up the different branches.
    for (uint32_t seed = 1; seed <= 60; seed++) {
        SCOPED_TRACE(seed);
        party_size = 0;
        MEMBER& a = add("Ada");
        a.critical_skill = 50;
        a.attributes[ATTR_ST] = 17;
        const int16_t weapon = arm(0, 3, "swings at", "hits for", make_dice(2, 8));
        item_table[3].extra_chance = 50;
        item_table[3].extra_damage = DAMAGE_POISON;
        group_count = 0;
        // A fresh orc for every seed: one that is already poisoned would print no second poison
        // line. With 1000 points it also outlives the strongest blow, 2d8 + 3 = 19, so no death
        // message can slip in.
        group(0, 0, 1, 1, 1000);
        random_state = seed;
        std::string expected = "Ada swings at Orc\n";
        // These rolls must stay in the engine's order and be made only in the branch that needs
        // them. A miss costs one draw, so neither the critical nor the damage may be rolled ahead
        // of it.
        if (!roll_to_hit(CLASS_WARRIOR, a.level, 0, 10)) {
            expected += "Ada misses!\n";
        } else if (50 >= random_between(1, 100)) {
            expected += "Ada critically hits and slays Orc\n";
        } else {
            // The 3 is what strength 17 adds to the dice. It is added after the roll and costs no
            // draw of its own.
            expected += " hits for " + std::to_string(roll_dice(make_dice(2, 8)) + 3) + " points\n";
            // A chance of 50 succeeds on 1 to 50 of a roll from 1 to 100. Nothing more is drawn
            // for the poison, because a monster gets neither resistance nor a saving throw against
            // it.
            if (50 >= random_between(1, 100)) expected += " and poisons Orc.\n";
        }
        const uint32_t after = random_state;
        random_state = seed;
        printed();
        member_hits_monster(0, 0, 0, weapon);
        EXPECT_EQ(printed(), expected);
        // Equal text is not enough: an extra or missing draw at the end would leave the message
        // alone and shift every later roll of the fight. Comparing the generator's state catches
        // that.
        EXPECT_EQ(random_state, after);
    }
}

TEST_F(Actions, TheWeaponsToHitBonusCountsTwice) {
    monster(0, "Orc");
    // The member's own bonus already holds the weapon's: -20 + 28 hits armour
    // class 10 on any roll, -20 alone never.
    for (bool armed : {true, false}) {
        int hits = 0;
        for (int seed = 1; seed <= 30; seed++) {
            party_size = 0;
            MEMBER& a = add("Ada");
            a.hit_bonus = -20;
            int16_t weapon = -1;
            if (armed) {
                weapon = arm(0, 3, "swings at", "hits for", make_dice(1, 2));
                // Only the item's bonus is set, and the member's own stays at -20. So the 28 that
                // turns thirty certain misses into thirty certain hits can only have been added
                // from the weapon during the blow.
                item_table[3].hit_bonus = 28;
            }
            group_count = 0;
            group(0, 0, 1, 1, 100);
            random_state = uint32_t(seed);
            member_hits_monster(0, 0, 0, weapon);
            // The comparison counts as 1 when no miss was reported, so hits ends as the number of
            // seeds on which the blow landed.
            hits += printed().find("misses!") == std::string::npos;
        }
        EXPECT_EQ(hits, armed ? 30 : 0);
    }
}

TEST_F(Actions, AWeaponOfAnItemThatIsNotThere) {
    monster(0, "Orc");
    add("Ada").hit_bonus = 100;
    add("Bo");
    // The slot is marked as equipped but names item 200, which the table does not have. The blow
    // functions are given the slot, 2, and have to look the item up themselves.
    party[0].inventory[2] = uint16_t(SLOT_EQUIPPED | 200);
    group(0, 0, 1, 1, 100);
    // Each of the two error messages below waits for a key, one for the blow at the monster and
    // one for the blow at the member.
    keys({"Enter", "Enter"});
    // The 0 is the group to go on striking, the same answer as after an ordinary miss. The attack
    // is spent without damage and the turn goes on.
    EXPECT_EQ(member_hits_monster(0, 0, 0, 2), 0);
    EXPECT_EQ(member_hits_member(0, 1, 2, false), HIT_MISSED);
    EXPECT_EQ(printed(), "[message] Attempt to access non-existant item!\n[message] Attempt to access non-existant item!\n");
    EXPECT_EQ(groups[0].hp[0], 100);
    EXPECT_EQ(party[1].hp, 20);
    // An empty slot is bare hands.
    party[0].inventory[2] = SLOT_EMPTY;
    member_hits_monster(0, 0, 0, 2);
    // rfind with position 0 asks whether the text starts with this line. What follows depends on
    // the rolls and is left open.
    EXPECT_EQ(printed().rfind("Ada punches at Orc\n", 0), 0u);
}

// Four blows against two groups of one monster within reach: the first kills the orc, the second
// moves on to the rat and kills it, and the last two find nobody. The five orcs at distance 2 keep
// their 10 points each.
TEST_F(Actions, BlowsStayOnAGroupAndMoveOnAfterAKill) {
    monster(0, "Orc");
    monster(1, "Rat");
    MEMBER& a = sure_hitter(add("Ada"));
    a.critical_skill = 100;
    a.attacks = 4;
    group(0, 0, 1, 1);
    group(1, 1, 1, 1);
    group(2, 0, 5, 2);  // out of reach
    BATTLE_CHOICE choice{OPTION_ATTACK, -1, 0, 0};
    member_attacks_monsters(0, &choice);
    // Two kills, then nothing within reach: the other blows are lost.
    const std::string text = printed();
    // points_in gives -1 for a text without a number. A slaying critical reports no points, so
    // this shows that neither kill came from ordinary damage.
    EXPECT_EQ(points_in(text), -1);
    EXPECT_EQ(count(text, "critically hits and slays"), 2);
    EXPECT_EQ(groups[0].hp[0], -1);
    EXPECT_EQ(groups[1].hp[0], -1);
    EXPECT_EQ(groups[2].hp[0], 10);
    // Without criticals the blows stay on the group: a song's extra blow too.
    a.critical_skill = 0;
    // Two attacks and the song's one make the three blows counted below. The orcs have 1000 points
    // each, so none dies and the attack has no reason to leave the group.
    a.attacks = 2;
    song_extra_attack = 1;
    group_count = 0;
    group(0, 0, 3, 1, 1000);
    member_attacks_monsters(0, &choice);
    EXPECT_EQ(count(printed(), "Ada punches at Orc\n"), 3);
    // The loss is summed over the whole group because the test does not assume which orc is
    // struck. Three hits of at least one point each give at least 3.
    int taken = 0;
    for (int k = 0; k < 3; k++) taken += 1000 - groups[0].hp[k];
    EXPECT_GE(taken, 3);
}

TEST_F(Actions, EachBlowOnAMember) {
    struct Case {
        const char* what;
        int16_t hit_bonus;
        uint8_t critical;
        int16_t target_hp;
        // 0 is a hit the target survives and 1 a hit that kills; the miss and the slaying critical
        // have constants of their own, so a caller can tell all four outcomes apart.
        int16_t result;
        std::string text;  // "#" for the points
    } cases[] = {
        {"a miss", -100, 0, 20, HIT_MISSED, "Ada punches at Bo\nAda misses!\n"},
        {"a critical", 100, 100, 20, HIT_SLAYING_CRITICAL, "Ada punches at Bo\nAda critically hits Bo.\nBo dies!\n"},
        {"a hit", 100, 0, 20, 0, "Ada punches at Bo\n and strikes for # points\n"},
        {"a killing hit", 100, 0, 0, 1, "Ada punches at Bo\n and strikes for # points\nBo dies!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        party_size = 0;
        MEMBER& a = add("Ada");
        a.hit_bonus = c.hit_bonus;
        a.critical_skill = c.critical;
        // The killing row starts Bo at 0 points without the dead status. He is still a valid
        // target there, and any hit, even for one point, is enough to kill him.
        add("Bo").hp = c.target_hp;
        EXPECT_EQ(member_hits_member(0, 1, -1, false), c.result);
        std::string text = printed(), expected = c.text;
        const size_t hash = expected.find('#');
        if (hash != std::string::npos) expected.replace(hash, 1, std::to_string(points_in(text)));
        EXPECT_EQ(text, expected);
    }
}

TEST_F(Actions, StrikingAnAllyMonsterMakesItHostile) {
    // Hostility is kept as STATUS_INSANE on the party's monster. It is set only when a member who
    // is neither monster nor illusion strikes a CLASS_MONSTER; an illusion as the target stays as
    // it was.
    struct Case {
        uint8_t attacker, target;
        bool hostile;
    } cases[] = {
        {CLASS_WARRIOR, CLASS_MONSTER, true},
        {CLASS_MONK, CLASS_MONSTER, true},
        {CLASS_MONSTER, CLASS_MONSTER, false},
        {CLASS_ILLUSION, CLASS_MONSTER, false},
        {CLASS_WARRIOR, CLASS_ILLUSION, false},
        {CLASS_WARRIOR, CLASS_WARRIOR, false},
    };
    for (const Case& c : cases) {
        party_size = 0;
        never_hits(add("Ada", c.attacker));  // even a miss
        add("Wolf", c.target);
        member_hits_member(0, 1, -1, false);
        EXPECT_EQ((party[1].status & STATUS_INSANE) != 0, c.hostile);
    }
}

TEST_F(Actions, DefendingAndDexterityMakeMembersHarderToHit) {
    // d20 + 1 + 19 always reaches 10; four less misses on a roll below 5.
    struct Case {
        bool defends;
        uint8_t dexterity;
        bool ever_misses;
    } cases[] = {{false, 10, false}, {true, 10, true}, {false, 18, true}, {false, 14, false}};
    for (const Case& c : cases) {
        int misses = 0;
        // A row that may miss needs one miss in a hundred seeds, the others must have none at all.
        // The member's bonus is chosen at the edge where an unprotected target is hit on every
        // roll, so any protection shows as misses: dexterity 18 gives some, 14 does not.
        for (int seed = 1; seed <= 100; seed++) {
            party_size = 0;
            add("Ada").hit_bonus = 19 - 10;
            MEMBER& b = add("Bo");
            b.attributes[ATTR_DX] = c.dexterity;
            b.hp = 1000;
            random_state = uint32_t(seed);
            misses += member_hits_member(0, 1, -1, c.defends) == HIT_MISSED;
        }
        EXPECT_EQ(misses > 0, c.ever_misses) << c.defends << " " << int(c.dexterity);
    }
}

TEST_F(Actions, PartyAttacks) {
    // Ada has five blows and Bo 0 points, so the first blow that lands ends the attack. Counting a
    // single swing below proves that the other four are dropped.
    sure_hitter(add("Ada")).attacks = 5;
    add("Bo").hp = 0;
    // choices is indexed by party member: entry 0 says whom Ada attacks, entry 1 what Bo does this
    // round. The whole array is passed because the attack must also look at the target's entry,
    // where the second value tells whether hiding worked.
    choices[0] = {OPTION_PARTY_ATTACK, -1, PARTY_GROUP, 1};
    // Hidden in the shadows: passed over.
    choices[1] = {OPTION_HIDE, 1, -1, -1};
    member_attacks_member(0, choices);
    EXPECT_EQ(printed(), "");
    // A failed hiding roll hides nobody; the blows stop when he dies.
    choices[1] = {OPTION_HIDE, 0, -1, -1};
    member_attacks_member(0, choices);
    const std::string text = printed();
    EXPECT_EQ(count(text, "Ada punches at Bo\n"), 1) << text;
    EXPECT_NE(text.find("Bo dies!\n"), std::string::npos);
    // A target outside the party is nobody.
    choices[0].target_index = 5;
    member_attacks_member(0, choices);
    EXPECT_EQ(printed(), "");
}

// ---- monsters' blows -------------------------------------------------------------------------

TEST_F(Actions, MonstersStrikeTheFrontFour) {
    monster(0, "Orc");
    GROUP& g = group(0, 0, 1, 1, 10, 0);
    // The blows always land, so the victims need 30000 points each to live through all 200
    // attacks. A death would add lines and could take a member out of the choice.
    g.hit_modifier[0] = 100;
    const char* names[7] = {"Ada", "Bo", "Cy", "Di", "Ed", "Flo", "Gus"};
    for (const char* n : names) add(n).hp = 30000;
    std::set<std::string> struck;
    // Each attack picks one of four members, so after 200 of them it is practically certain that
    // every one in reach has turned up. The set must then match exactly: Ed, Flo and Gus may not
    // appear once.
    for (int i = 0; i < 200; i++) {
        monster_hits_member(0, 0, choices);
        const std::string text = printed();
        const std::string prefix = "Orc swings at ";
        ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
        struck.insert(text.substr(prefix.size(), text.find('\n') - prefix.size()));
    }
    EXPECT_EQ(struck, (std::set<std::string>{"Ada", "Bo", "Cy", "Di"}));
    // With two members only those two.
    party_size = 2;
    struck.clear();
    for (int i = 0; i < 100; i++) {
        monster_hits_member(0, 0, choices);
        const std::string text = printed();
        // 14 is the length of "Orc swings at ", so the part up to the line end is the victim's
        // name.
        struck.insert(text.substr(14, text.find('\n') - 14));
    }
    EXPECT_EQ(struck, (std::set<std::string>{"Ada", "Bo"}));
}

TEST_F(Actions, AMonstersBlowsOnAMember) {
    struct Case {
        const char* what;
        // rate is the number of blows in one attack, and the modifier of 100 or -100 decides
        // whether they land. The row with rate 6 still shows one swing because a member at 0
        // points dies of the first hit.
        int16_t rate, modifier, member_hp;
        uint16_t member_status;
        BATTLE_CHOICE choice;
        int16_t extra;
        std::string text;  // "#" for the points
    } cases[] = {
        {"a hit", 1, 100, 20, 0, {}, 0, "Orc swings at Ada\n and hits, for # points\n"},
        {"a miss", 1, -100, 20, 0, {}, 0, "Orc swings at Ada\nOrc misses!\n"},
        {"no blows", 0, 100, 20, 0, {}, 0, ""},
        {"poison with the hit", 1, 100, 20, 0, {}, DAMAGE_POISON,
         "Orc swings at Ada\n and hits, for # points\n and poisons Ada\n"},
        {"the blows stop at a death", 6, 100, 0, 0, {}, 0, "Orc swings at Ada\n and hits, for # points\nAda dies!\n"},
        {"a dead target: the attack is lost", 3, 100, 20, STATUS_DEAD, {}, 0, ""},
        {"hidden", 3, 100, 20, 0, {OPTION_HIDE, 1, 0, 0}, 0, ""},
        {"hiding failed", 1, 100, 20, 0, {OPTION_HIDE, 0, 0, 0}, 0, "Orc swings at Ada\n and hits, for # points\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        party_size = 0;
        MEMBER& a = add("Ada");
        a.hp = c.member_hp;
        a.status = c.member_status;
        MONSTER& t = monster(0, "Orc");
        t.attack_rate = c.rate;
        t.extra_damage = c.extra;
        group_count = 0;
        group(0, 0, 1, 1, 10, 0).hit_modifier[0] = c.modifier;
        choices[0] = c.choice;
        monster_hits_member(0, 0, choices);
        const std::string text = printed();
        std::string expected = c.text;
        const size_t hash = expected.find('#');
        if (hash != std::string::npos) {
            const int points = points_in(text);
            expected.replace(hash, 1, std::to_string(points));
            // A member's points are not cut off at death: one who starts at 0 and takes 2 ends at
            // -2. Monsters differ in this, as their points are set to -1 however hard the blow
            // was.
            EXPECT_EQ(a.hp, c.member_hp - points);
        }
        EXPECT_EQ(text, expected);
    }
}

TEST_F(Actions, TheDrawsOfAMonstersAttackComeInTheirOrder) {
    // The victim among the front four once, then for each blow the roll to
    // hit and the damage dice of a hit; against a monster the victim is any
    // of its group.
    MONSTER& t = monster(0, "Orc");
    t.attack_rate = 3;
    t.damage_dice = make_dice(2, 6);
    monster(1, "Rat");
    const char* names[6] = {"Ada", "Bo", "Cy", "Di", "Ed", "Flo"};
    for (const char* n : names) add(n).hp = 30000;
    // The test makes the rolls itself, notes the generator's state, rewinds to the seed and lets
    // the engine do the same two attacks. The text shows that the rolls mean the same, the final
    // state that there are equally many of them.
    for (uint32_t seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE(seed);
        group_count = 0;
        // The orc's level, 6, is the one given to roll_to_hit below. The two must be changed
        // together, or the rehearsed rolls no longer match the engine's.
        group(0, 0, 1, 1, 10, 6);
        GROUP& rats = group(1, 1, 5, 1, 30000);
        rats.armor_class[3] = -20;  // the fourth is hard to hit
        random_state = seed;
        // Six members stand in the party but only indexes 0 to 3 are drawn. The victim is drawn
        // before the loop, so all three blows go to the same member.
        const int16_t member = random_between(0, 3);
        std::string expected;
        for (int blow = 0; blow < 3; blow++) {
            expected += std::string("Orc swings at ") + names[member] + "\n";
            if (roll_to_hit(CLASS_MONSTER, 6, 0, 10))
                expected += " and hits, for " + std::to_string(roll_dice(t.damage_dice)) + " points\n";
            else
                expected += "Orc misses!\n";
        }
        // The rats are drawn as 1 to 5 and brought down to an index. Only if it is 3 does the
        // armour class of -20 count in the rolls that follow.
        const int16_t victim = int16_t(random_between(1, 5) - 1);
        for (int blow = 0; blow < 3; blow++) {
            expected += "Orc swings at Rat\n";
            if (roll_to_hit(CLASS_MONSTER, 6, 0, victim == 3 ? -20 : 10))
                expected += " and hits, for " + std::to_string(roll_dice(t.damage_dice)) + " points\n";
            else
                expected += "Orc misses!\n";
        }
        const uint32_t after = random_state;
        random_state = seed;
        printed();
        // The attack on the party must come before the one on the rats, as in the rehearsal above;
        // swapped, every roll would be used for something else.
        monster_hits_member(0, 0, choices);
        monster_hits_monster(0, 0, 1);
        EXPECT_EQ(printed(), expected);
        EXPECT_EQ(random_state, after);
    }
}

TEST_F(Actions, AMonsterWithNobodyToStrike) {
    monster(0, "Orc");
    monster(1, "Rat");
    group(0, 0, 1, 1, 10, 0).hit_modifier[0] = 100;
    group(1, 1, 0, 1);
    random_state = 5;
    monster_hits_member(0, 0, choices);  // no party
    monster_hits_monster(0, 0, 1);       // a group that has just emptied
    monster_hits_monster(0, 0, 3);       // no such group
    EXPECT_EQ(printed(), "");
    // The generator has not moved: with nobody to strike, not even a victim is drawn. Later rolls
    // therefore do not depend on how many empty attacks came before.
    EXPECT_EQ(random_state, 5u);
}

TEST_F(Actions, AMonsterStrikesAnotherMonster) {
    MONSTER& orc = monster(0, "Orc");
    orc.attack_rate = 5;
    orc.damage_dice = make_dice(1, 2);
    monster(1, "Rat");
    group(0, 0, 1, 1, 10, 0).hit_modifier[0] = 100;
    // The victim is chosen once; the blows stop when it dies.
    GROUP& rats = group(1, 1, 2, 1, 1);
    monster_hits_monster(0, 0, 1);
    std::string text = printed();
    EXPECT_EQ(text, "Orc swings at Rat\n and hits, for " + std::to_string(points_in(text)) + " points\nRat dies!\n");
    EXPECT_EQ((rats.hp[0] == -1) + (rats.hp[1] == -1), 1);
    // A dead victim takes every blow, and nothing comes of them.
    rats.count = 1;
    // With a count of 1 the dead rat is the only one that can be chosen. The choice does not skip
    // the dead, and since the blow kills nobody, nothing ends the attack before its fifth swing.
    rats.hp[0] = -1;
    monster_hits_monster(0, 0, 1);
    text = printed();
    EXPECT_EQ(count(text, "Orc swings at Rat\n and hits, for "), 5) << text;
    EXPECT_EQ(count(text, "dies!"), 0);
    EXPECT_EQ(rats.hp[0], -1);
}

// ---- ranged attacks --------------------------------------------------------------------------------

TEST_F(Actions, RangedAttacks) {
    struct Case {
        const char* what;
        // The range includes its end: 3 reaches a group at distance 3, 2 does not. A kind below 0
        // is treated like no ranged attack, even with range 9 at distance 1.
        int16_t kind, range, distance;
        std::string text;  // "#" for the points
        bool everyone_hurt;
    } cases[] = {
        {"none", RANGED_NONE, 9, 1, "", false},
        {"a file's kind below 0", -5, 9, 1, "", false},
        {"one foe", RANGED_ONE_FOE, 3, 3, "Orc spits at Ada\n and hits, for # points\n", false},
        {"one foe out of range", RANGED_ONE_FOE, 2, 3, "", false},
        {"the group", RANGED_GROUP, 4, 1, "Orc spits at\n for # points\n", true},
        {"the group out of range", RANGED_GROUP, 0, 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        party_size = 0;
        add("Ada").hp = 100;
        add("Bo").hp = 100;
        party[1].status = STATUS_DEAD;  // never the victim, but hit with the group
        MONSTER& t = monster(0, "Orc");
        t.ranged_kind = c.kind;
        t.ranged_range = c.range;
        t.ranged_dice = make_dice(2, 6);
        group_count = 0;
        group(0, 0, 1, c.distance);
        monster_ranged_attack(0);
        const std::string text = printed();
        std::string expected = c.text;
        const size_t hash = expected.find('#');
        int points = 0;
        if (hash != std::string::npos) {
            points = points_in(text);
            expected.replace(hash, 1, std::to_string(points));
        }
        EXPECT_EQ(text, expected);
        EXPECT_EQ(party[0].hp, 100 - points);
        // Bo is dead in every row. A shot at one foe never picks him, but the group attack takes
        // the points from him too.
        EXPECT_EQ(party[1].hp, c.everyone_hurt ? 100 - points : 100);
    }
}

TEST_F(Actions, AGroupAttackHalvesForThoseWhoSave) {
    MEMBER& a = add("Ada");
    a.hp = 100;
    never_saves(a);
    MEMBER& b = add("Bo");
    b.hp = 100;
    always_saves(b);
    choices[1] = {OPTION_HIDE, 1, 0, 0};  // the hidden are hit too
    MONSTER& t = monster(0, "Orc");
    t.ranged_kind = RANGED_GROUP;
    t.ranged_range = 5;
    t.ranged_dice = make_dice(4, 6);
    group(0, 0, 1, 2);
    monster_ranged_attack(0);
    const std::string text = printed();
    const int points = points_in(text);
    EXPECT_EQ(text, "Orc spits at\n for " + std::to_string(points) + " points\nBo saves!\n");
    EXPECT_EQ(a.hp, 100 - points);
    // The shift rounds down: when 4d6 comes to 15, Ada ends at 85 and Bo, who loses 7, at 93. The
    // message names the full points, and only the line about Bo's save hints at the half.
    EXPECT_EQ(b.hp, 100 - (points >> 1));
}

TEST_F(Actions, ARangedAttackDrawsItsVictimFirst) {
    // Whatever then comes of it: no ranged attack, out of range, a group
    // attack that names nobody, or a spell out of reach.
    add("Ada");
    add("Bo").status = STATUS_DEAD;
    add("Cy");
    struct Case {
        int16_t kind, range;
    } cases[] = {{RANGED_NONE, 9}, {RANGED_ONE_FOE, 2}, {RANGED_GROUP, 2}, {RANGED_SPELL + 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MONSTER& t = monster(0, "Orc");
        t.ranged_kind = c.kind;
        t.ranged_range = c.range;
        group_count = 0;
        group(0, 0, 1, 3);
        random_state = 21;
        // Bo is dead, so the draw is over the two living members and not over the party of three.
        // One such draw is all that any of the four rows may use.
        random_between(1, 2);  // one of the two living members
        const uint32_t after = random_state;
        random_state = 21;
        monster_ranged_attack(0);
        EXPECT_EQ(random_state, after);
        // The text need not be empty, because a spell out of reach still reports that it
        // dissipates. What must not appear is damage.
        EXPECT_EQ(count(printed(), " points"), 0);
    }
}

TEST_F(Actions, ARangedAttackWithNobodyAlive) {
    add("Ada").status = STATUS_DEAD;
    MONSTER& t = monster(0, "Orc");
    t.ranged_kind = RANGED_ONE_FOE;
    t.ranged_range = 9;
    group(0, 0, 1, 1);
    monster_ranged_attack(0);
    t.ranged_kind = RANGED_SPELL + 1;
    monster_ranged_attack(0);
    // After the dead member comes the empty party. Neither the shot nor the spell may print even
    // its opening line when there is no one to aim at.
    party_size = 0;
    monster_ranged_attack(0);
    EXPECT_EQ(printed(), "");
}

TEST_F(Actions, MonsterSpells) {
    // Spell 5 of the built-in table has a Double range, spell 1 a Normal one.
    struct Case {
        const char* what;
        int16_t spell, range, distance;
        uint8_t shield;
        const char* text;
    } cases[] = {
        {"shattered", 1, 9, 1, 1, "Orc spits at\nOrc's spell shatters against Mirl's Carrack!\n"},
        {"normal range, out of it", 1, 2, 3, 0, "Orc spits at\nOrc's spell reaches its range and dissipates!\n"},
        // Within reach the spell goes off on its victim: Arc Fire on Ada,
        // War Strike on the whole party.
        {"normal range, within it", 1, 3, 3, 0, "Orc spits at\nFlame surrounds Ada.\n"},
        {"double range, within twice", 5, 2, 4, 0, "Orc spits at\nLightning strikes the whole party!\n"},
        {"double range, beyond twice", 5, 2, 5, 0, "Orc spits at\nOrc's spell reaches its range and dissipates!\n"},
        {"a spell the table does not have", 10, 9, 1, 0, "[message] Attempt to access non-existant spell!\n"},
        {"far beyond the table", 32000, 9, 1, 0, "[message] Attempt to access non-existant spell!\n"},
    };
    // The rows below rely on these properties of the built-in table. If it changes, the test stops
    // here with a clear reason instead of failing on messages further down.
    ASSERT_EQ(spell_table[5].range_kind, RANGE_DOUBLE);
    ASSERT_EQ(spell_table[1].range_kind, RANGE_NORMAL);
    ASSERT_EQ(spell_count, 10);
    add("Ada");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MONSTER& t = monster(0, "Orc");
        // A spell is stored as RANGED_SPELL plus its number. For spell 32000 the sum could pass
        // what an int16_t holds, so it is held at 32767, still far beyond the ten spells. Spell 10
        // is the first number outside the table, as they run from 0 to 9.
        t.ranged_kind = int16_t(RANGED_SPELL + c.spell > 32767 ? 32767 : RANGED_SPELL + c.spell);
        t.ranged_range = c.range;
        group_count = 0;
        group(0, 0, 1, c.distance);
        spell_shield = c.shield;
        // Only the rows with an error message need a key to dismiss it. The check on pending()
        // below shows that the key was really taken and that the other rows left none behind.
        if (c.text[0] == '[') key("Enter");
        monster_ranged_attack(0);
        EXPECT_EQ(printed(), c.text);
        EXPECT_EQ(pending(), 0u);
    }
}

// ---- damage to monsters ------------------------------------------------------------------------------

TEST_F(Actions, DamageToAMonsterByExtraType) {
    // The two defences are set apart: FAILS has neither, RESISTS has resistance 100 with a level
    // that never saves, SAVES has no resistance with a level that always does. A row thus shows
    // which of the two an effect respects; poison ignores both.
    enum Roll { FAILS, RESISTS, SAVES };
    struct Case {
        int16_t type;
        Roll roll;
        int16_t amount;
        uint16_t status_before;
        int16_t result;
        uint16_t status_after;
        // The level is also what decides the saving throw, so it is expected as NEVER_SAVES or
        // ALWAYS_SAVES, with one less after a level drain or aging. The points start at 10: damage
        // of 1 leaves 9, -5 raises them to 15, and 500 gives -1, the mark of the dead.
        int16_t hp_after, level_after;
        const char* text;
    } cases[] = {
        {DAMAGE_NOTHING, FAILS, 3, 0, MONSTER_LIVES, 0, 7, NEVER_SAVES, ""},
        {DAMAGE_NOTHING, FAILS, 0, 0, MONSTER_LIVES, 0, 10, NEVER_SAVES, ""},
        {DAMAGE_POISON, RESISTS, 1, 0, MONSTER_LIVES, STATUS_POISONED, 9, NEVER_SAVES, " and poisons Orc.\n"},
        {DAMAGE_POISON, SAVES, 1, 0, MONSTER_LIVES, STATUS_POISONED, 9, ALWAYS_SAVES, " and poisons Orc.\n"},
        {DAMAGE_POISON, FAILS, 1, STATUS_POISONED, MONSTER_LIVES, STATUS_POISONED, 9, NEVER_SAVES, ""},
        {DAMAGE_LEVEL_DRAIN, FAILS, 1, 0, MONSTER_LIVES, 0, 9, NEVER_SAVES - 1, " and drains a level from Orc.\n"},
        {DAMAGE_LEVEL_DRAIN, RESISTS, 1, 0, MONSTER_LIVES, 0, 9, NEVER_SAVES, ""},
        {DAMAGE_LEVEL_DRAIN, SAVES, 1, 0, MONSTER_LIVES, 0, 9, ALWAYS_SAVES, ""},
        {DAMAGE_AGING, FAILS, 1, 0, MONSTER_LIVES, 0, 9, NEVER_SAVES - 1, " and withers Orc.\n"},
        {DAMAGE_AGING, SAVES, 1, 0, MONSTER_LIVES, 0, 9, ALWAYS_SAVES, ""},
        {DAMAGE_INSANITY, FAILS, 1, 0, MONSTER_LIVES, STATUS_INSANE, 9, NEVER_SAVES,
         " and inflicts insanity on Orc.\n"},
        {DAMAGE_INSANITY, RESISTS, 1, 0, MONSTER_LIVES, 0, 9, NEVER_SAVES, ""},
        {DAMAGE_INSANITY, SAVES, 1, 0, MONSTER_LIVES, 0, 9, ALWAYS_SAVES, ""},
        {DAMAGE_INSANITY, FAILS, 1, STATUS_INSANE, MONSTER_LIVES, STATUS_INSANE, 9, NEVER_SAVES, ""},
        {DAMAGE_POSSESSION, FAILS, 1, 0, MONSTER_LIVES, STATUS_POSSESSED, 9, NEVER_SAVES, " and possesses Orc.\n"},
        {DAMAGE_POSSESSION, RESISTS, 1, 0, MONSTER_LIVES, 0, 9, NEVER_SAVES, ""},
        {DAMAGE_STONED, FAILS, 1, 0, MONSTER_LIVES, STATUS_STONED, 9, NEVER_SAVES, " and stones Orc.\n"},
        {DAMAGE_STONED, SAVES, 1, 0, MONSTER_LIVES, 0, 9, ALWAYS_SAVES, ""},
        {DAMAGE_PARALYSIS, FAILS, 1, 0, MONSTER_LIVES, STATUS_PARALYZED, 9, NEVER_SAVES, " and paralyzes Orc.\n"},
        {DAMAGE_PARALYSIS, RESISTS, 1, 0, MONSTER_LIVES, 0, 9, NEVER_SAVES, ""},
        // No resistance against a critical hit: only the saving throw.
        {DAMAGE_CRITICAL_HIT, RESISTS, 2, 0, MONSTER_KILLED, 0, -1, NEVER_SAVES,
         " and critically hits Orc.\nOrc dies!\n"},
        {DAMAGE_CRITICAL_HIT, SAVES, 2, 0, MONSTER_LIVES, 0, 8, ALWAYS_SAVES, ""},
        {DAMAGE_ITEM_ZOT, FAILS, 1, 0, MONSTER_LIVES, 0, 9, NEVER_SAVES, ""},
        {DAMAGE_POINT_PHAZE, FAILS, 1, 0, MONSTER_LIVES, 0, 9, NEVER_SAVES, ""},
        {11, FAILS, 1, 0, MONSTER_LIVES, 0, 9, NEVER_SAVES, ""},
        {-1, FAILS, 1, 0, MONSTER_LIVES, 0, 9, NEVER_SAVES, ""},
        {DAMAGE_NOTHING, FAILS, 10, 0, MONSTER_KILLED, 0, -1, NEVER_SAVES, "Orc dies!\n"},
        {DAMAGE_NOTHING, FAILS, 500, 0, MONSTER_KILLED, 0, -1, NEVER_SAVES, "Orc dies!\n"},
        {DAMAGE_NOTHING, FAILS, -5, 0, MONSTER_LIVES, 0, 15, NEVER_SAVES, ""},  // not capped
    };
    for (const Case& c : cases) {
        // The table has a row with type -1 and one with type 11, so the name is looked up only for
        // a number inside the name table. The trace text must not read beyond it.
        SCOPED_TRACE(std::string(c.type >= 0 && c.type < DAMAGE_TYPE_COUNT ? damage_type_names[c.type] : "bad") +
                     (c.roll == RESISTS ? " resisted" : c.roll == SAVES ? " saved" : " failed"));
        monster(0, "Orc").resistance = c.roll == RESISTS ? 100 : 0;
        group_count = 0;
        GROUP& g = group(0, 0, 1, 1, 10, c.roll == SAVES ? ALWAYS_SAVES : NEVER_SAVES);
        g.status[0] = c.status_before;
        EXPECT_EQ(damage_monster(0, 0, c.amount, c.type), c.result);
        EXPECT_EQ(g.status[0], c.status_after);
        EXPECT_EQ(g.hp[0], c.hp_after);
        EXPECT_EQ(g.level[0], c.level_after);
        EXPECT_EQ(printed(), c.text);
    }
}

TEST_F(Actions, AConditionIsResistedFirstThenSaved) {
    // The resistance roll, and only when it fails the saving throw; the
    // critical hit has the saving throw alone.
    monster(0, "Orc").resistance = 50;
    for (int16_t type : {int16_t(DAMAGE_PARALYSIS), int16_t(DAMAGE_LEVEL_DRAIN), int16_t(DAMAGE_CRITICAL_HIT)}) {
        for (uint32_t seed = 1; seed <= 40; seed++) {
            SCOPED_TRACE(std::to_string(type) + " " + std::to_string(seed));
            group_count = 0;
            GROUP& g = group(0, 0, 1, 1, 10, 14);  // saves on a d20 of 10 or more
            random_state = seed;
            // The order of the conditions matters here: for the critical hit the && skips the
            // resistance roll altogether, and on the next line a resisted effect skips the saving
            // throw. Computing both values first would use up too many draws and fail the state
            // check.
            const bool resists = type != DAMAGE_CRITICAL_HIT && 50 >= random_between(1, 100);
            const bool takes = !resists && !roll_save(CLASS_MONSTER, 14, 0);
            const uint32_t after = random_state;
            random_state = seed;
            damage_monster(0, 0, 1, type);
            EXPECT_EQ(random_state, after);
            EXPECT_EQ(printed().empty(), !takes);
            if (type == DAMAGE_PARALYSIS) {
                EXPECT_EQ(g.status[0] == STATUS_PARALYZED, takes);
            } else if (type == DAMAGE_LEVEL_DRAIN) {
                EXPECT_EQ(g.level[0], takes ? 13 : 14);
            } else {
                // A critical that takes hold slays outright. One that is saved against still does
                // its one point of ordinary damage, 10 to 9.
                EXPECT_EQ(g.hp[0], takes ? -1 : 9);
            }
        }
    }
}

TEST_F(Actions, DamageToADeadMonsterChangesNothing) {
    monster(0, "Orc");
    // A monster at 0 points counts as dead here just like one below. Its points are not brought to
    // -1 either: -30 stays -30.
    for (int16_t hp : {0, -1, -30}) {
        group_count = 0;
        GROUP& g = group(0, 0, 1, 1, hp);
        EXPECT_EQ(damage_monster(0, 0, 5, DAMAGE_POISON), MONSTER_ALREADY_DEAD);
        EXPECT_EQ(g.hp[0], hp);
        EXPECT_EQ(g.status[0], 0);
    }
    EXPECT_EQ(damage_monster(0, 1, 5, 0), MONSTER_ALREADY_DEAD);  // beyond the group
    EXPECT_EQ(damage_monster(2, 0, 5, 0), MONSTER_ALREADY_DEAD);  // no such group
    EXPECT_EQ(printed(), "");
}

TEST_F(Actions, DrainedOfItsLastLevelAMonsterDiesOnce) {
    monster(0, "Orc");
    // A monster of level 1 saves on a d20 of 17 or more: the first seed on
    // which the drain takes hold.
    bool drained = false;
    // A level-1 monster often fails its save but not on every seed, so the test looks for one
    // where it does. The check after the loop keeps the test from passing if none of the 99 seeds
    // had drained the orc.
    for (uint32_t seed = 1; seed < 100 && !drained; seed++) {
        group_count = 0;
        GROUP& g = group(0, 0, 1, 1, 10, 1);
        random_state = seed;
        const int16_t result = damage_monster(0, 0, 3, DAMAGE_LEVEL_DRAIN);
        const std::string text = printed();
        if (text.empty()) continue;  // it saved
        drained = true;
        EXPECT_EQ(text, " and drains a level from Orc.\nOrc is totally drained of life!\nOrc dies!\n");
        // The 3 points of damage alone would leave it alive with 7; it is the loss of the last
        // level that kills. The text must hold "Orc dies!" once, though both the damage and the
        // drain have a say in its death.
        EXPECT_EQ(result, MONSTER_KILLED);
        EXPECT_EQ(g.hp[0], -1);
        EXPECT_EQ(g.level[0], 0);
    }
    EXPECT_TRUE(drained);
}

// ---- monster and group operations ------------------------------------------------------------------------

TEST_F(Actions, OneMonsterOperations) {
    MONSTER& orc = monster(0, "Orc");
    orc.hp_dice = make_dice(3, 6);  // 18 at most
    orc.level = 6;
    orc.illusion = 0;
    MONSTER& ghost = monster(1, "Ghost");
    ghost.illusion = 1;
    GROUP& g = group(0, 0, 2, 1, 10, 2);
    GROUP& h = group(1, 1, 1, 1, 10, 2);
    heal_monster(0, 0, 5);
    EXPECT_EQ(g.hp[0], 15);
    // Healing stops at the highest roll of the type's dice, 3d6 or 18, and not at the points the
    // monster started with, which were 10.
    heal_monster(0, 0, 50);
    EXPECT_EQ(g.hp[0], 18);
    g.hp[1] = -1;
    heal_monster(0, 1, 4);  // the dead rise too
    EXPECT_EQ(g.hp[1], 3);
    set_monster_status(STATUS_POISONED | STATUS_STONED, 0, 0);
    EXPECT_EQ(g.status[0], STATUS_POISONED | STATUS_STONED);
    clear_monster_status(STATUS_STONED, 0, 0);
    EXPECT_EQ(g.status[0], STATUS_POISONED);
    drain_monster_level(0, 0);
    EXPECT_EQ(g.level[0], 1);
    restore_monster_level(0, 0);
    // The level comes back from the monster's type, 6, and not from the value before the drain,
    // which was 2. Restoring can therefore leave a monster stronger than it was placed.
    EXPECT_EQ(g.level[0], 6);
    lower_monster_ac(0, 0, 3);
    EXPECT_EQ(g.armor_class[0], 7);
    adjust_monster_to_hit(0, 0, -2);
    EXPECT_EQ(g.hit_modifier[0], -2);
    EXPECT_EQ(printed(), "");
    dispel_illusion(0, 0);  // a real orc
    EXPECT_EQ(g.hp[0], 18);
    dispel_illusion(1, 0);
    EXPECT_EQ(h.hp[0], -1);
    kill_monster(0, 0);
    kill_monster(0, 0);  // once
    EXPECT_EQ(g.hp[0], -1);
    // Death follows when the level arrives at exactly 0. A monster already at 0 passes to -1 and
    // lives, while the drain from 1 to 0 a few lines below kills it.
    g.level[1] = 0;
    drain_monster_level(0, 1);  // a level-0 monster lives at level -1
    EXPECT_EQ(g.level[1], -1);
    EXPECT_EQ(g.hp[1], 3);
    g.level[1] = 1;
    drain_monster_level(0, 1);
    // Nothing was read since before the illusions were dispelled, so this covers all of it in
    // order: the ghost, one death for the two kill_monster calls, then the drained orc with its
    // two lines. Neither the real orc nor the drain to -1 left a message.
    EXPECT_EQ(printed(), "An illusionary Ghost disappears!\nOrc dies!\nOrc is totally drained of life!\nOrc dies!\n");
    // Out of the groups nothing happens.
    for (int16_t k : {-1, 2}) {
        heal_monster(0, k, 5);
        kill_monster(0, k);
        set_monster_status(1, 0, k);
        lower_monster_ac(0, k, 1);
    }
    kill_monster(2, 0);
    EXPECT_EQ(printed(), "");
}

TEST_F(Actions, GroupOperationsActOnEveryMonster) {
    MONSTER& t = monster(0, "Orc");
    t.hp_dice = make_dice(2, 10);
    t.level = 4;
    t.illusion = 1;
    // Monsters 0 and 2 save, 1 and 3 never do.
    auto setup = [&] {
        group_count = 0;
        GROUP& g = group(0, 0, 4, 1, 10);
        g.level[0] = g.level[2] = ALWAYS_SAVES;
        // A plain return of g would hand back a copy, because the lambda's result type drops the
        // reference; std::ref keeps it. Every setup fills group 0 again, so g below stays good
        // after the later calls that ignore the result.
        return std::ref(g);
    };
    GROUP& g = setup();
    slay_group(0);
    EXPECT_EQ(printed(), "Orc dies!\nOrc dies!\n");
    EXPECT_EQ(g.hp[0], 10);
    EXPECT_EQ(g.hp[1], -1);
    EXPECT_EQ(g.hp[3], -1);
    setup();
    damage_group(0, 9, DAMAGE_NOTHING);
    // The save halves the damage and rounds down: 9 becomes 4 and leaves 6, while monster 1 takes
    // all 9 and keeps 1.
    EXPECT_EQ(g.hp[0], 10 - 4);
    EXPECT_EQ(g.hp[1], 1);
    setup();
    set_group_status(STATUS_PARALYZED, 0);
    EXPECT_EQ(g.status[0], 0);
    EXPECT_EQ(g.status[1], STATUS_PARALYZED);
    clear_group_status(STATUS_PARALYZED, 0);
    EXPECT_EQ(g.status[1], 0);
    drain_group_level(0);
    EXPECT_EQ(g.level[0], ALWAYS_SAVES);
    EXPECT_EQ(g.level[1], NEVER_SAVES - 1);
    restore_group_level(0);
    // This also ends the split into those who save and those who do not, since the levels that
    // fixed it are now 4 for all. The operations after it must not depend on a saving throw.
    for (int k = 0; k < 4; k++) EXPECT_EQ(g.level[k], 4);
    heal_group(0, 100);
    for (int k = 0; k < 4; k++) EXPECT_EQ(g.hp[k], 20);
    lower_group_ac(0, 2);
    adjust_group_to_hit(0, 3);
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(g.armor_class[k], 8);
        EXPECT_EQ(g.hit_modifier[k], 3);
    }
    printed();
    dispel_group_illusions(0);
    EXPECT_EQ(count(printed(), "An illusionary Orc disappears!\n"), 4);
    // A group that is not set up is left alone.
    GROUP& other = groups[2];
    other = g;
    // The third entry holds real monsters but lies beyond group_count. If an operation forgot that
    // limit, it would find two of them to work on, and the checks at the end would show it.
    other.count = 2;
    for (int16_t bad : {int16_t(-1), int16_t(2), int16_t(4), PARTY_GROUP}) {
        slay_group(bad);
        damage_group(bad, 5, 0);
        heal_group(bad, 5);
        set_group_status(1, bad);
        drain_group_level(bad);
        dispel_group_illusions(bad);
        lower_group_ac(bad, 1);
    }
    EXPECT_EQ(printed(), "");
    // Copied after the dispelling, these monsters are at -1. Healing raises the dead, so a heal
    // that got through would change the value, just as lower_group_ac would bring the armour class
    // from 8 to 7.
    EXPECT_EQ(other.hp[0], -1);
    EXPECT_EQ(other.armor_class[0], 8);
}

TEST_F(Actions, SavingThrowsAndResistance) {
    MONSTER& orc = monster(0, "Orc");
    orc.resistance = 100;
    MONSTER& rat = monster(1, "Rat");
    rat.resistance = 0;
    GROUP& g = group(0, 0, 2, 1, 10, ALWAYS_SAVES);
    group(1, 1, 1, 1, 10, ALWAYS_SAVES);
    EXPECT_TRUE(monster_saving_roll(0, 0));
    EXPECT_TRUE(target_saves(0, 0));
    g.hp[0] = -1;  // killed: never saves
    EXPECT_FALSE(monster_saving_roll(0, 0));
    // The saving roll refuses only points below zero: at 0 a monster still saves, though
    // damage_monster already takes it for dead. The two limits differ and are both fixed by these
    // tests.
    g.hp[0] = 0;
    EXPECT_TRUE(monster_saving_roll(0, 0));
    g.level[1] = NEVER_SAVES;
    EXPECT_FALSE(target_saves(0, 1));
    EXPECT_FALSE(monster_saving_roll(0, 5));
    EXPECT_FALSE(monster_saving_roll(3, 0));
    EXPECT_EQ(printed(), "");
    // Spell 1 is a Single Target, 0 N/A, 5 a Group Target.
    SPELL& all = spell_table[9];
    // Spell 9 is turned into one that strikes all groups. The row that names the rats, whose
    // resistance is 0, then succeeds through the orcs' 100.
    all.target = TARGET_ALL_GROUPS;
    struct Case {
        int16_t spell, group;
        bool resists;
    } cases[] = {{1, 0, true}, {1, 1, false}, {5, 0, true}, {0, 0, false}, {1, PARTY_GROUP, false},
                 {9, 1, true},  // the highest resistance of all groups
                 {1, 3, false}, {10, 0, false}, {-1, 0, false}};
    for (const Case& c : cases) EXPECT_EQ(group_resists_spell(c.spell, c.group, 0), c.resists) << c.spell << " " << c.group;
    // With -20 for the orcs and 0 for the rats the best resistance is 0, and that stops nothing.
    orc.resistance = -20;
    EXPECT_FALSE(group_resists_spell(9, 0, -1));
}

// ---- treasure ------------------------------------------------------------------------------------------------

TEST_F(Actions, TreasureIsSharedByTheLiving) {
    write_fight_pictures();
    add("Ada");
    add("Bo").status = STATUS_DEAD;
    // Two below the limit of 4000000000: the share of 6 would carry the purse past it, and the
    // gold stays at the limit instead.
    add("Cy").gold = 4000000000u - 2;
    add("Di").battles_won = 7;
    monster(0, "Orc");
    // Both groups are empty, as they are after a won fight. Their gold and experience still count:
    // 10 + 11 gold and 100 + 50 experience, shared among the three living members, with nothing
    // for Bo.
    group(0, 0, 0, 1).gold = 10;
    groups[0].experience = 100;
    group(1, 0, 0, 1).gold = 11;
    groups[1].experience = 50;
    const int64_t before = int64_t(pc::time_seconds());
    award_treasure();
    // The victory takes at least ten seconds on the program's clock. With nobody alive the call
    // returns at once, which the limit of two seconds at the end checks.
    EXPECT_GE(int64_t(pc::time_seconds()) - before, 10);
    EXPECT_EQ(printed(),
              "You have won! Each character receives 49 experience points for valor and battle knowledge, and 6 "
              "pieces of gold.\n");
    EXPECT_EQ(party[0].gold, 6u);
    EXPECT_EQ(party[0].experience, 49u);
    EXPECT_EQ(party[0].battles_won, 1);
    EXPECT_EQ(party[1].gold, 0u);
    EXPECT_EQ(party[1].battles_won, 0);
    EXPECT_EQ(party[2].gold, 4000000000u);
    EXPECT_EQ(party[3].battles_won, 8);
    // Nobody alive: nothing at all.
    for (int i = 0; i < party_size; i++) party[i].status = STATUS_DEAD;
    const int64_t later = int64_t(pc::time_seconds());
    award_treasure();
    EXPECT_EQ(printed(), "");
    EXPECT_LT(int64_t(pc::time_seconds()) - later, 2);
}

// ---- songs in a fight ---------------------------------------------------------------------------------------

TEST_F(Actions, SongsForOneRound) {
    MEMBER& torv = add("Ada", CLASS_TORV);
    torv.level = 40;
    MEMBER& b = add("Bo");
    b.status = STATUS_INSANE | STATUS_POSSESSED | STATUS_POISONED;
    b.hp = 5;
    b.armor_class = 4;
    monster(0, "Orc");
    group(0, 0, 2, 1, 1000);
    group(1, 0, 1, 5, 1000);
    // The first argument is the singing member, the second the song. Song 0 lifts insanity and
    // possession and leaves the poison.
    apply_combat_song(0, 0);
    EXPECT_EQ(b.status, STATUS_POISONED);
    // Level 40: (40 + 1) >> 1 is 20, at most 15.
    apply_combat_song(0, 1);
    EXPECT_EQ(song_armor_bonus, 15);
    EXPECT_EQ(torv.armor_class, 10 - 15);
    EXPECT_EQ(b.armor_class, 4 - 15);
    apply_combat_song(0, 2);
    EXPECT_GT(b.hp, 5);
    // Ada was already at her full 20 points, so the healing song must not carry her above them,
    // while Bo gains from his 5.
    EXPECT_EQ(torv.hp, 20);
    apply_combat_song(0, 3);
    EXPECT_EQ(song_extra_attack, 1);
    apply_combat_song(0, 4);
    // The far group is drawn from distance 5 to 1. The damaging song that follows reaches both
    // groups and each of their monsters.
    EXPECT_EQ(groups[1].distance, 1);
    apply_combat_song(0, 5);
    for (int k = 0; k < 2; k++) EXPECT_LT(groups[0].hp[k], 1000);
    EXPECT_LT(groups[1].hp[0], 1000);
    apply_combat_song(0, 6);
    EXPECT_EQ(spell_shield, 1);
    // -1 stands for no song and passes without a message, unlike -2 further down, which is refused
    // as a bad value.
    apply_combat_song(0, -1);
    EXPECT_EQ(printed(), "");
    end_round_songs();
    // The end of the round gives back what song_armor_bonus recorded, -5 + 15 = 10 for Ada and -11
    // + 15 = 4 for Bo, and then clears the record. That is why a second call changes nothing.
    EXPECT_EQ(torv.armor_class, 10);
    EXPECT_EQ(b.armor_class, 4);
    EXPECT_EQ(song_armor_bonus, 0);
    EXPECT_EQ(song_extra_attack, 0);
    EXPECT_EQ(spell_shield, 0);
    end_round_songs();
    EXPECT_EQ(torv.armor_class, 10);
    // A level-3 torv's armour song: 2.
    torv.level = 3;
    apply_combat_song(0, 1);
    // (3 + 1) >> 1 is 2, well below the limit of 15, and armour class 10 goes down to 8.
    EXPECT_EQ(torv.armor_class, 8);
    end_round_songs();
    // Songs run from 0 to 6, so 7 is the first number past them. Each refused value shows one
    // message and needs its own Enter.
    for (int16_t bad : {7, -2, 300}) {
        key("Enter");
        apply_combat_song(0, bad);
    }
    EXPECT_EQ(printed(), "[message] Bad song value during combat!\n[message] Bad song value during combat!\n[message] Bad "
                         "song value during combat!\n");
}

}  // namespace
