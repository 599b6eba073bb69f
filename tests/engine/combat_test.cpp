// The fight's rounds: the turn order, the members' and monsters' turns,
// advancing and running away, the end of a round, the removal of the dead,
// the random picks, and the menus by keys and clicks.
#include "engine/combat.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/combat_actions.h"
#include "engine/damage.h"
#include "engine/members.h"
#include "engine/running_spells.h"
#include "fight_fixture.h"

namespace {

using fight_test::ALWAYS_SAVES;
using fight_test::NEVER_SAVES;

// Puts small parties and monster groups into the fight's shared tables, queues keys and clicks,
// runs a part of the fight and compares the results, the tables and the printed text. That state
// lasts through a test, so loops over cases set party_size or group_count back to 0 before adding
// again. Input has to be queued before the call that reads it. printed() hands over the text
// gathered since its last call, so a bare call drops old text. Where chance matters, a test either
// sets random_state and repeats the draws in the expected order, or runs many seeds and checks the
// outcomes. The last tests run whole fights through fight_combat.
class Combat : public fight_test::Fight {
protected:
    // Waits out a refusal's two seconds before the next input.
    void after_refusal() { pause_ticks(60); }
};

// ---- the turn order ------------------------------------------------------------------------

TEST_F(Combat, TurnOrderSortKeepsTheSelectionsTies) {
    // Ties are not kept in entry order: the highest remaining entry changes places with the one at
    // the front. For 50, 50, 60 entry 2 swaps with entry 0, giving 2, 1, 0, where a stable sort
    // would give 2, 0, 1. For 5, 9, 5, 9 the swaps give 1, 0, 2, 3 and then 1, 3, 2, 0.
    struct Case {
        std::vector<int16_t> initiatives;
        std::vector<int16_t> order;  // entry numbers, first to act first
    } cases[] = {
        {{50, 50, 60}, {2, 1, 0}},
        {{50, 30, 50}, {0, 2, 1}},
        {{10, 20, 30, 40}, {3, 2, 1, 0}},
        {{7, 7, 7}, {0, 1, 2}},
        {{5, 9, 5, 9}, {1, 3, 2, 0}},
        {{42}, {0}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<TURN_ENTRY> turns;
        for (size_t i = 0; i < c.initiatives.size(); i++)
            turns.push_back({PARTY_GROUP, int16_t(i), c.initiatives[i]});
        // The last case passes a count of 0, and data() of an empty vector may be null, so the
        // sort must not touch the table then.
        sort_turns(turns.data(), int16_t(turns.size()));
        std::vector<int16_t> order;
        for (const TURN_ENTRY& t : turns) order.push_back(t.index);
        EXPECT_EQ(order, c.order);
    }
}

// Checks who is in the table and within which bounds each initiative lies, without fixing the
// seed. Group 1 has no monsters and so adds no entry: 2 members, 3 orcs and 2 rats make 7.
TEST_F(Combat, TurnOrderHoldsEveryMemberAndMonster) {
    MEMBER& a = add("Ada");
    a.level = 10;
    add("Bo").status = STATUS_DEAD;  // the dead have their entry too
    monster(0, "Orc").moves = 3;
    monster(1, "Rat");
    group(0, 0, 3, 4, 10, 5);
    group(1, 1, 0, 4);
    group(2, 1, 2, 4, 10, 0);
    static TURN_ENTRY turns[MAX_TURNS];
    const int16_t n = build_turn_order(turns);
    ASSERT_EQ(n, 2 + 3 + 2);
    // A multiset keeps duplicates, so a monster entered twice shows up as a difference even if the
    // count happens to be right.
    std::multiset<std::pair<int16_t, int16_t>> entries;
    for (int i = 0; i < n; i++) {
        entries.insert({turns[i].group, turns[i].index});
        if (i > 0) {
            EXPECT_GE(turns[i - 1].initiative, turns[i].initiative);
        }
        const TURN_ENTRY& t = turns[i];
        if (t.group == PARTY_GROUP) {
            const MEMBER& m = party[t.index];
            const int base = m.level + m.attributes[ATTR_DX] + m.attributes[ATTR_LK];
            // A member's roll of 1 to 100 is added to level, dexterity and luck before the sum is
            // halved. Halving the roll alone would give other bounds.
            EXPECT_GE(t.initiative, (1 + base) >> 1);
            EXPECT_LE(t.initiative, (100 + base) >> 1);
        } else if (t.group == 0) {
            // A monster's sum is not halved: the roll plus the kind's moves (3) plus the level of
            // that one monster (5), so 9 to 108.
            EXPECT_GE(t.initiative, 1 + 3 + 5);
            EXPECT_LE(t.initiative, 100 + 3 + 5);
        } else {
            // These rats have level 0, so only the kind's moves of 1 are added to the roll.
            EXPECT_GE(t.initiative, 1 + 1);
            EXPECT_LE(t.initiative, 100 + 1);
        }
    }
    EXPECT_EQ(entries, (std::multiset<std::pair<int16_t, int16_t>>{
                           {PARTY_GROUP, 0}, {PARTY_GROUP, 1}, {0, 0}, {0, 1}, {0, 2}, {2, 0}, {2, 1}}));
    // The largest fight fills the table.
    for (int i = party_size; i < MAX_PARTY; i++) add("X");
    // Level 32767 plus moves and a roll of at least 1 no longer fits 16 signed bits. The sum has
    // to stop at 32767; if it wrapped to a negative number, these monsters would act last instead
    // of first.
    for (int16_t g = 0; g < 4; g++) group(g, 0, 99, 5, 10, 32767);
    EXPECT_EQ(build_turn_order(turns), MAX_TURNS);
    EXPECT_EQ(turns[0].initiative, 32767);  // 16 bits hold a monster's initiative
}

// Pins the order of the random draws, not only their range: the same seed must give the same
// fight. The test makes the draws itself, members first and then the groups in order, and
// build_turn_order has to arrive at the same numbers.
TEST_F(Combat, TurnOrderDrawsForMembersFirstThenGroupByGroup) {
    MEMBER& a = add("Ada");
    a.level = 7;
    a.attributes[ATTR_DX] = 15;
    MEMBER& b = add("Bo");
    b.attributes[ATTR_LK] = 3;
    monster(0, "Orc").moves = 2;
    monster(1, "Rat").moves = 9;
    GROUP& orcs = group(0, 0, 2, 3);
    orcs.level[0] = 4;
    orcs.level[1] = 40;
    GROUP& rats = group(1, 1, 3, 1);
    // Different levels within one group (0, 11, 22) show that the monster's own level is added,
    // not one level for the whole group.
    for (int k = 0; k < 3; k++) rats.level[k] = int16_t(k * 11);
    static TURN_ENTRY turns[MAX_TURNS];
    for (uint32_t seed = 1; seed <= 30; seed++) {
        SCOPED_TRACE(seed);
        random_state = seed;
        // Keyed by group and index because the table comes back sorted, so its positions no longer
        // tell the order in which the draws were made.
        std::map<std::pair<int16_t, int16_t>, int16_t> expected;
        for (int16_t m = 0; m < party_size; m++) {
            const MEMBER& p = party[m];
            expected[{PARTY_GROUP, m}] =
                int16_t((random_between(1, 100) + p.level + p.attributes[ATTR_DX] + p.attributes[ATTR_LK]) >> 1);
        }
        // monster_table can be indexed with the group number only because group 0 holds kind 0 and
        // group 1 kind 1 here.
        for (int16_t g = 0; g < group_count; g++)
            for (int16_t k = 0; k < groups[g].count; k++)
                expected[{g, k}] = int16_t(random_between(1, 100) + monster_table[g].moves + groups[g].level[k]);
        // Comparing the generator's state afterwards catches an extra or missing draw that leaves
        // the initiatives alone but would shift the rolls that follow.
        const uint32_t after = random_state;
        random_state = seed;
        const int16_t n = build_turn_order(turns);
        ASSERT_EQ(n, int16_t(expected.size()));
        for (int i = 0; i < n; i++) EXPECT_EQ(turns[i].initiative, (expected[{turns[i].group, turns[i].index}]));
        EXPECT_EQ(random_state, after);
    }
}

// ---- running away and advancing -------------------------------------------------------------

TEST_F(Combat, RunAwayThreshold) {
    // The threshold is the level of the nearest group's kind, less its distance, plus 50. With
    // distances 5, 2 and 3 the nearest is group 1, the ogres: 12 - 2 + 50 = 60. If no monster is
    // able to give chase, it is -99 instead. Ability is read from the status bits alone, so a
    // monster with hp -1 and no bit still chases.
    monster(0, "Orc").level = 7;
    monster(1, "Ogre").level = 12;
    struct Case {
        const char* what;
        std::vector<int16_t> distances;
        std::vector<int16_t> counts;
        uint16_t status;  // of every monster
        int16_t hp;
        int16_t threshold;
    } cases[] = {
        {"nearest is the ogre at 20 feet", {5, 2, 3}, {1, 1, 1}, 0, 10, 12 - 2 + 50},
        {"ties go to the first group", {3, 3, 3}, {1, 1, 1}, 0, 10, 7 - 3 + 50},
        {"an empty group is nearest too", {4, 1}, {1, 0}, 0, 10, 12 - 1 + 50},
        {"all paralyzed", {1, 1}, {2, 2}, STATUS_PARALYZED, 10, -99},
        {"all stoned or insane", {1, 1}, {2, 2}, STATUS_STONED | STATUS_POISONED, 10, -99},
        {"possessed", {2}, {3}, STATUS_POSSESSED, 10, -99},
        {"dead by the bit", {2}, {3}, STATUS_DEAD, 10, -99},
        {"killed by damage still counts", {2}, {3}, 0, -1, 7 - 2 + 50},
        {"poison does not stop a chase", {2}, {3}, STATUS_POISONED, 10, 7 - 2 + 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        group_count = 0;
        for (size_t g = 0; g < c.distances.size(); g++) {
            // Group 1 gets the ogre and the others the orc, so the expected level tells which
            // group was taken as the nearest.
            GROUP& gr = group(int16_t(g), int16_t(g % 3 == 1 ? 1 : 0), c.counts[g], c.distances[g], c.hp);
            for (int k = 0; k < gr.count; k++) gr.status[k] = c.status;
        }
        EXPECT_EQ(run_away_threshold(), c.threshold);
    }
    // One able monster is enough to give chase.
    group_count = 0;
    // Two of three monsters are paralyzed, and the third alone keeps the normal threshold of 7 - 2
    // + 50 = 55.
    group(0, 0, 3, 2).status[0] = STATUS_PARALYZED;
    groups[0].status[1] = STATUS_PARALYZED;
    EXPECT_EQ(run_away_threshold(), 7 - 2 + 50);
}

TEST_F(Combat, RunningAwayIsTheFirstAbleMembersRoll) {
    // At distance 1 the threshold becomes 900 - 1 + 50 = 949, far too high for the roll, so the
    // attempt fails with each of the twenty seeds.
    monster(0, "Orc").level = 900;
    struct Case {
        uint16_t monster_status;
        const char* text;
        uint8_t escaped;
    } cases[] = {
        // The roll is at least 1: with -99 it always passes.
        {STATUS_PARALYZED, "You manage to get away!\n", 1},
        {0, "You fail to elude your foes.\n", 0},
    };
    for (const Case& c : cases) {
        for (int seed = 1; seed <= 20; seed++) {
            party_size = 0;
            add("Ada").status = STATUS_STONED;  // position 0's roll, though he cannot act
            add("Bo");
            add("Cy");
            group_count = 0;
            group(0, 0, 2, 1).status[0] = c.monster_status;
            groups[0].status[1] = c.monster_status;
            party_escaped = 0;
            party_may_move = 1;
            random_state = uint32_t(seed);
            // Drops what is left from the previous seed, so the comparison below sees only the
            // three turns.
            printed();
            member_turn(ACTION_RUN_AWAY, 0, choices);  // stoned: his turn does not move the party
            EXPECT_EQ(party_may_move, 1);
            // Bo is the first who can act: his turn makes the one attempt and clears
            // party_may_move, whether it succeeds or not. Cy then finds the flag cleared and
            // prints nothing.
            member_turn(ACTION_RUN_AWAY, 1, choices);
            member_turn(ACTION_RUN_AWAY, 2, choices);  // the party has moved already
            EXPECT_EQ(printed(), std::string("Ada has been turned to stone and cannot move!\n") + c.text);
            EXPECT_EQ(party_escaped, c.escaped);
            EXPECT_EQ(party_may_move, 0);
        }
    }
}

// The party moves as one, once a round: the first member's turn brings the groups one step of 10
// feet closer and clears party_may_move. A group with a monster at distance 1 stops the advance,
// while the empty group 2 at that distance neither stops it nor moves.
TEST_F(Combat, AdvancingBringsEveryFarGroupCloser) {
    monster(0, "Orc");
    add("Ada");
    add("Bo");
    group(0, 0, 1, 3);
    group(1, 0, 1, 2);
    group(2, 0, 0, 1);  // no monster: not a foe upon the party
    party_may_move = 1;
    member_turn(ACTION_ADVANCE, 0, choices);
    EXPECT_EQ(printed(), "The party advances...\n");
    EXPECT_EQ(groups[0].distance, 2);
    EXPECT_EQ(groups[1].distance, 1);
    EXPECT_EQ(groups[2].distance, 1);
    // Bo's turn in the same round does nothing, since Ada's has already spent the party's move.
    member_turn(ACTION_ADVANCE, 1, choices);
    EXPECT_EQ(printed(), "");
    // A group that came close in the round before the party's move.
    party_may_move = 1;
    // Group 1 now stands at distance 1 with a living monster, so even with the flag set again the
    // move is refused as a whole: group 0 stays at 2.
    member_turn(ACTION_ADVANCE, 1, choices);
    EXPECT_EQ(printed(), "Too late! Your foes have already advanced!\n");
    EXPECT_EQ(groups[0].distance, 2);
}

// ---- members' turns ---------------------------------------------------------------------------

TEST_F(Combat, MembersWhoCannotMove) {
    // The dead are passed over in silence, and death is looked at before stone, so both bits
    // together print nothing. The turn must not spend the party's move either: someone able to act
    // later in the round still has to make it.
    struct Case {
        uint16_t status;
        const char* text;
    } cases[] = {
        {STATUS_DEAD, ""},
        {STATUS_DEAD | STATUS_STONED, ""},
        {STATUS_STONED, "Ada has been turned to stone and cannot move!\n"},
        {STATUS_PARALYZED, "Ada has been paralyzed and cannot move!\n"},
    };
    monster(0, "Orc");
    group(0, 0, 1, 3);
    for (const Case& c : cases) {
        party_size = 0;
        add("Ada").status = c.status;
        party_may_move = 1;
        member_turn(ACTION_ADVANCE, 0, choices);
        EXPECT_EQ(printed(), c.text);
        EXPECT_EQ(party_may_move, 1);
        EXPECT_EQ(groups[0].distance, 3);
    }
}

TEST_F(Combat, AnInsaneMemberStrikesAnotherAtOnce) {
    // Insanity and possession lead to the same result in a member's turn.
    for (uint16_t mind : {STATUS_INSANE, STATUS_POSSESSED}) {
        party_size = 0;
        sure_hitter(add("Ada")).status = mind;
        add("Bo").status = STATUS_DEAD;
        add("Cy");
        // The player's choice is set to Defend so that the checks below show it being overwritten
        // with an attack on a member of the party.
        choices[0] = {OPTION_DEFEND, 0, -1, -1};
        party_may_move = 1;
        member_turn(ACTION_MELEE, 0, choices);
        EXPECT_EQ(choices[0].option, OPTION_PARTY_ATTACK);
        EXPECT_EQ(choices[0].target_group, PARTY_GROUP);
        EXPECT_EQ(choices[0].target_index, 2);  // the only other living member
        EXPECT_EQ(choices[0].value, -1);
        // Only the start of the text is compared, because what follows depends on the rolls for
        // hit and damage.
        EXPECT_EQ(printed().rfind("Ada punches at Cy\n", 0), 0u);
        EXPECT_EQ(party_may_move, 1);
        EXPECT_EQ(intra_party_fight, 0);
    }
}

// ---- monsters' turns ----------------------------------------------------------------------------

TEST_F(Combat, MonsterTurnByCombatOption) {
    // Sorts a monster's turn by what it printed. An option may allow more than one outcome, so a
    // case lists the whole set. The distance decides between them: at 0 or 1 the monster can
    // strike, farther away it advances, shoots or does nothing, depending on the option. Numbers
    // that are no known option, such as 17 and -2, lose the turn.
    enum Did { NOTHING, MELEE, RANGED, ADVANCE };
    struct Case {
        int16_t option;
        int16_t distance;
        int16_t ranged_kind;
        std::set<Did> did;
    } cases[] = {
        {COMBAT_ATTACK, 1, 0, {MELEE}},
        {COMBAT_ATTACK, 3, 0, {NOTHING}},
        {COMBAT_MOVE_AND_ATTACK, 1, 0, {MELEE}},
        {COMBAT_MOVE_AND_ATTACK, 3, 0, {ADVANCE}},
        {COMBAT_DEPENDENT_ATTACK, 0, 1, {MELEE}},
        {COMBAT_DEPENDENT_ATTACK, 3, 1, {RANGED}},
        {COMBAT_SPECIAL_ATTACK, 1, 1, {RANGED}},
        {COMBAT_SPECIAL_ATTACK, 3, 1, {RANGED}},
        {COMBAT_RANDOM, 3, 0, {ADVANCE}},
        {COMBAT_RANDOM, 1, 0, {MELEE}},
        {COMBAT_RANDOM, 3, 1, {ADVANCE, RANGED}},
        {COMBAT_RANDOM, 1, 2, {MELEE, RANGED}},
        {COMBAT_RANDOM, 3, -4, {ADVANCE}},  // a kind below 0 from a file is none
        {COMBAT_NOTHING, 1, 1, {NOTHING}},
        {17, 1, 1, {NOTHING}},
        {-2, 1, 1, {NOTHING}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " at " + std::to_string(c.distance));
        std::set<Did> did;
        for (int round = 0; round < 4; round++) {
            for (int seed = 1; seed <= 12; seed++) {
                party_size = 0;
                add("Ada").hp = 500;
                MONSTER& t = monster(0, "Orc");
                t.combat_options[round] = c.option;
                // The following round's option is set to nothing, so reading the wrong one of the
                // four shows up as an unexpected NOTHING in the set.
                t.combat_options[(round + 1) % 4] = COMBAT_NOTHING;
                t.ranged_kind = c.ranged_kind;
                // A range of 9 covers the distances used here, so a missing shot is due to the
                // option or the kind and not to the range.
                t.ranged_range = 9;
                t.ranged_dice = make_dice(1, 2);
                group_count = 0;
                group(0, 0, 1, c.distance);
                random_state = uint32_t(seed);
                printed();
                const TURN_ENTRY entry{0, 0, 50};
                monster_turn(int16_t(round), &entry, choices);
                const std::string text = printed();
                if (text.empty())
                    did.insert(NOTHING);
                else if (text.rfind("Orc swings at Ada\n", 0) == 0)
                    did.insert(MELEE);
                else if (text.rfind("Orc spits at", 0) == 0)
                    did.insert(RANGED);
                else if (text.rfind("Your foes", 0) == 0)
                    did.insert(ADVANCE);
                else
                    ADD_FAILURE() << text;
            }
        }
        // The 48 turns, 4 rounds with 12 seeds each, must show each listed outcome at least once
        // and no other. For the random option this means that both possible actions have to come
        // up.
        EXPECT_EQ(did, c.did);
    }
}

// Three things are looked at before the status: a group that has advanced this round, and a
// monster with 0 or fewer hp, lose the turn without a word. Hence the stoned monster with hp -1
// prints nothing, while the one with hp 10 gets its message.
TEST_F(Combat, MonstersThatLoseTheirTurn) {
    add("Ada").hp = 500;
    monster(0, "Orc");
    monster(1, "Rat");
    struct Case {
        uint8_t advanced;
        int16_t hp;
        uint16_t status;
        const char* text;
    } cases[] = {
        {1, 10, 0, ""},
        {0, 0, 0, ""},
        {0, -1, STATUS_STONED, ""},
        {0, 10, STATUS_STONED, "Orc has been turned to stone and cannot move!\n"},
        {0, 10, STATUS_PARALYZED, "Orc has been paralyzed and cannot move!\n"},
    };
    for (const Case& c : cases) {
        group_count = 0;
        GROUP& g = group(0, 0, 2, 1, c.hp);
        g.advanced = c.advanced;
        g.status[0] = c.status;
        const TURN_ENTRY entry{0, 0, 50};
        monster_turn(0, &entry, choices);
        EXPECT_EQ(printed(), c.text);
    }
    // An entry left over from a monster that is no longer in its group.
    group_count = 0;
    group(0, 0, 1, 1);
    // Turn entries hold plain indexes. Index 5 lies beyond the group's single monster and group 3
    // beyond the one group there is, so both must be passed over before a table is read.
    const TURN_ENTRY gone{0, 5, 50}, no_group{3, 0, 50};
    monster_turn(0, &gone, choices);
    monster_turn(0, &no_group, choices);
    EXPECT_EQ(printed(), "");
}

// The group has a single monster, so the insane orc can only hit itself: it is not left out of the
// choice of targets. Ada's hp must stay as the fixture made it.
TEST_F(Combat, AnInsaneMonsterStrikesItsOwnGroup) {
    add("Ada");
    MONSTER& t = monster(0, "Orc");
    t.attack_rate = 2;
    GROUP& g = group(0, 0, 1, 1, 10, 0);
    g.status[0] = STATUS_INSANE;
    // The large modifier makes the blow land, so the expected text can go as far as the hit.
    g.hit_modifier[0] = 100;
    const TURN_ENTRY entry{0, 0, 50};
    monster_turn(0, &entry, choices);
    const std::string text = printed();
    EXPECT_EQ(text.rfind("Orc is insane!\nOrc swings at Orc\n and hits, for ", 0), 0u) << text;
    EXPECT_EQ(party[0].hp, 20);
}

// From distance 3 a possessed monster reaches neither the party nor another group, but its own
// group is in reach at any distance. A refused choice or Esc brings the question back, so the turn
// cannot be skipped. Esc prints no echo, which is why two questions stand next to each other in
// the expected text.
TEST_F(Combat, APossessedMonsterStrikesWhomThePlayerNames) {
    add("Ada").hp = 500;
    monster(0, "Orc").attack_rate = 1;
    monster(1, "Rat");
    GROUP& g = group(0, 0, 1, 3);
    g.status[0] = STATUS_POSSESSED;
    g.hit_modifier[0] = 100;
    group(1, 1, 1, 1);
    // The party and the rats are too far; Esc asks again; then its own group.
    keys({"p", "2", "Esc", "1"});
    const TURN_ENTRY entry{0, 0, 50};
    monster_turn(0, &entry, choices);
    const std::string ask = "Select the group to be attacked by possessed Orc.\n   (1) Orc(s)\n   (2) Rat(s)\n   (P) Party\nPick a group: ";
    const std::string text = printed();
    EXPECT_EQ(text.rfind(ask + "Party\nParty is out of range!\n" + ask + "Rat\nThat group is out of range!\n" + ask + ask +
                             "Orc\nOrc swings at Orc\n",
                         0),
              0u)
        << text;
    // No key may be left over: it would mean that the question accepted a choice too early.
    EXPECT_EQ(pending(), 0u);
}

// The new distance is the old one less the kind's moves, with the moves held within 0 to 15 and
// the result never below 1. So 2 with 4 moves gives 1, and 40 with 300 moves gives 40 - 15 = 25.
// The text depends on whether the group has arrived at distance 1.
TEST_F(Combat, ClosingIn) {
    struct Case {
        int16_t moves, distance, after;
        const char* text;
    } cases[] = {
        {1, 3, 2, "Your foes advance!\n"},
        {1, 2, 1, "Your foes descend upon you!\n"},
        {4, 2, 1, "Your foes descend upon you!\n"},
        {0, 5, 5, "Your foes advance!\n"},
        {-3, 5, 5, "Your foes advance!\n"},  // a file's moves below 0 move nothing
        {300, 40, 25, "Your foes advance!\n"},  // and above 15 move 15
    };
    for (const Case& c : cases) {
        monster(0, "Orc").moves = c.moves;
        group_count = 0;
        group(0, 0, 2, c.distance);
        monsters_advance(0);
        EXPECT_EQ(groups[0].distance, c.after);
        // The flag is set even when the group did not come closer, as with 0 moves, so the group's
        // turn is spent in any case.
        EXPECT_EQ(groups[0].advanced, 1);
        EXPECT_EQ(printed(), c.text);
        // The other monsters of the group lose their turn this round.
        const TURN_ENTRY second{0, 1, 50};
        monster_turn(0, &second, choices);
        EXPECT_EQ(printed(), "");
    }
}

// ---- the end of a round ---------------------------------------------------------------------------

TEST_F(Combat, RemovingTheDeadMovesTheLastIntoTheirPlace) {
    // A dead monster's slot is filled with the last living one's data, so the order in the group
    // is not kept. A monster is spread over five parallel arrays, and all of them have to move
    // together.
    monster(0, "Orc");
    GROUP& g = group(0, 0, 5, 1);
    const int16_t hp[5] = {5, -1, 3, 0, 7};
    for (int k = 0; k < 5; k++) {
        g.hp[k] = hp[k];
        // The values only mark which slot the data came from. Removal goes by hp: slots 1 and 3,
        // with -1 and 0, are the ones that go.
        g.status[k] = uint16_t(k);
        g.level[k] = int16_t(10 + k);
        g.armor_class[k] = int16_t(20 + k);
        g.hit_modifier[k] = int16_t(30 + k);
    }
    GROUP& empty = group(1, 0, 0, 1);
    // A group whose only monster is dead stays in the table with a count of 0, just like the group
    // that was empty before.
    group(2, 0, 1, 1, -1);
    remove_dead_monsters();
    // From the last down: 3 takes 4, then 1 takes 3's new one (the old 4).
    ASSERT_EQ(g.count, 3);
    const int from[3] = {0, 4, 2};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(g.hp[k], hp[from[k]]);
        EXPECT_EQ(g.status[k], from[k]);
        EXPECT_EQ(g.level[k], 10 + from[k]);
        EXPECT_EQ(g.armor_class[k], 20 + from[k]);
        EXPECT_EQ(g.hit_modifier[k], 30 + from[k]);
    }
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(groups[2].count, 0);
    // Looks at all groups: two are empty now, but group 0 still has three living monsters.
    EXPECT_FALSE(no_foes_left());
}

// Running spells name their target by group and slot, so removal has to keep them in step with the
// monsters. The dead one's spell must end before another monster moves into the slot, and the
// moved monster's spell must be pointed at its new slot.
TEST_F(Combat, RemovingTheDeadEndsTheirSpellsAndMovesTheOthers) {
    monster(0, "Orc");
    // The test's own spell goes behind the last entry of the shared table, and spell_count is
    // lowered again at the end of the test to take it out.
    SPELL& hold = spell_table[spell_count];
    hold = SPELL{};
    set_text_field(hold.name, sizeof hold.name, "Hold");
    hold.effect = EFFECT_PARALYZE;
    hold.target = TARGET_SINGLE;
    const int16_t spell = spell_count++;
    running_spell_count = 0;
    // Monster 0 dies held by a spell; the last one is paralyzed by a blow,
    // and monster 1 is held by a spell too.
    GROUP& g = group(0, 0, 3, 1);
    g.hp[0] = -1;
    g.status[0] = g.status[1] = g.status[2] = STATUS_PARALYZED;
    add_running_spell(spell, 50, 0, 0, 0, -1);
    add_running_spell(spell, 50, 0, 0, 1, -1);
    g.hp[2] = 7;
    // Monster 0 is dead and monster 2, with hp 7, moves into slot 0, while monster 1 stays where
    // it is. One of the two spells is left, and its target must still be 1.
    remove_dead_monsters();
    ASSERT_EQ(g.count, 2);
    EXPECT_EQ(g.hp[0], 7);
    // The dead one's spell ended on the dead one: the monster that took its
    // place keeps what the blow did to it.
    EXPECT_EQ(g.status[0], STATUS_PARALYZED);
    ASSERT_EQ(running_spell_count, 1);
    EXPECT_EQ(running_spells[0].target, 1);
    // Now monster 0 dies and the last (1) takes its place with its spell.
    g.hp[0] = 0;
    remove_dead_monsters();
    ASSERT_EQ(g.count, 1);
    ASSERT_EQ(running_spell_count, 1);
    // The spell followed its monster from slot 1 to slot 0. With the old target it would point
    // past the end of the group and its end would no longer free the monster.
    EXPECT_EQ(running_spells[0].group, 0);
    EXPECT_EQ(running_spells[0].target, 0);
    EXPECT_EQ(g.status[0], STATUS_PARALYZED);
    // The last one dies: its spell ends, and with it the paralysis it holds.
    g.hp[0] = -1;
    remove_dead_monsters();
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(running_spell_count, 0);
    // The count is 0, but the slot can still be read: the end of the spell has cleared the
    // paralysis there.
    EXPECT_EQ(g.status[0], 0);
    spell_count--;
}

// Poison takes one hp from each living poisoned monster. Orc 0 goes from 5 to 4 and orc 1 from 1
// to 0, which kills it. Orc 2 already had 0 hp, so it gets no poison line and is only removed.
// Then the clock moves on by one.
TEST_F(Combat, EndOfRoundPoisonIllusionsAndTheStep) {
    add("Ada");
    add("Image", CLASS_ILLUSION);
    monster(0, "Orc").level = 3;  // 3 >> 2 is 0: never dispels
    GROUP& g = group(0, 0, 3, 1, 5);
    g.status[0] = g.status[1] = STATUS_POISONED;
    g.hp[1] = 1;
    g.status[2] = STATUS_POISONED;
    g.hp[2] = 0;
    time_of_day = 100;
    in_combat = 1;
    end_of_round();
    EXPECT_EQ(printed(), "Orc takes poison damage\nOrc takes poison damage\nOrc dies!\n");
    EXPECT_EQ(g.count, 1);
    EXPECT_EQ(g.hp[0], 4);
    EXPECT_EQ(time_of_day, 101);
    ASSERT_EQ(party_size, 2);  // the illusion stays
    // A monster of level 400 sees through illusions every round; the step
    // then takes the dispelled illusion away.
    monster(0, "Orc").level = 400;
    // Curing the survivor leaves the second round with one line to print, the illusion's. The
    // chance to see through it is now 400 >> 2 = 100, against 0 before.
    g.status[0] = 0;
    end_of_round();
    EXPECT_EQ(printed(), "The illusionary Image disappears!\n");
    EXPECT_EQ(party_size, 1);
}

// ---- random picks ----------------------------------------------------------------------------------

TEST_F(Combat, RandomLiveMonsterAndMeleeGroup) {
    // Slots 0 and 2 are dead, so only 1, 3 and 4 may come up, and 300 draws are enough to see each
    // of them. For melee only group 0 qualifies: group 1 is too far, group 2 has only dead
    // monsters and group 3 is empty.
    monster(0, "Orc");
    GROUP& g = group(0, 0, 5, 1);
    g.hp[0] = 0;
    g.hp[2] = -1;
    group(1, 0, 3, 2);
    GROUP& dead = group(2, 0, 2, 1, -1);
    group(3, 0, 0, 1);
    std::set<int16_t> picked, melee;
    for (int i = 0; i < 300; i++) {
        picked.insert(random_live_monster(0));
        melee.insert(random_melee_group());
    }
    EXPECT_EQ(picked, (std::set<int16_t>{1, 3, 4}));
    EXPECT_EQ(melee, (std::set<int16_t>{0}));
    for (int16_t not_a_group : {-1, 4, 99})
        EXPECT_EQ(random_live_monster(not_a_group), -1);
    EXPECT_EQ(random_live_monster(2), -1);
    EXPECT_EQ(random_live_monster(3), -1);
    // Shortening the table leaves group 2's data in place and even gives it a living monster, so
    // only the check against group_count can return -1.
    group_count = 2;
    dead.hp[0] = 4;
    EXPECT_EQ(random_live_monster(2), -1);  // beyond group_count
    // Group 0 now stands at 3 and group 1 at 2, so no group is within reach although both have
    // living monsters.
    g.distance = 3;
    EXPECT_EQ(random_melee_group(), -1);
    group_count = 0;
    EXPECT_EQ(random_melee_group(), -1);
}

TEST_F(Combat, TheDrawsOfTheRandomPicks) {
    // A living monster is drawn from the list of the living taken from the
    // last down; a melee group by one draw for each group within reach (its
    // living monster), then the pick among them.
    monster(0, "Orc");
    GROUP& near = group(0, 0, 4, 1);
    near.hp[2] = 0;  // living: 3, 1, 0 in the list
    group(1, 0, 2, 2);  // out of reach: no draw
    // Distance 0 counts as within reach just like 1, so this group has its own draw.
    group(2, 0, 2, 0);
    const int16_t listed[3] = {3, 1, 0};
    for (uint32_t seed = 1; seed <= 30; seed++) {
        SCOPED_TRACE(seed);
        random_state = seed;
        // The draw counts from 1 along the list that begins at the last slot: 1 means monster 3, 2
        // monster 1 and 3 monster 0. Slot 2 is dead and takes no number.
        const int16_t monster_pick = listed[random_between(1, 3) - 1];
        random_state = seed;
        EXPECT_EQ(random_live_monster(0), monster_pick);
        random_state = seed;
        // The results are thrown away, but the draws have to be made: they move the generator on
        // to the state in which the group is picked.
        random_between(1, 3);  // group 0's living monster
        random_between(1, 2);  // group 2's
        const int16_t group_pick = random_between(1, 2) == 1 ? 0 : 2;
        const uint32_t after = random_state;
        random_state = seed;
        EXPECT_EQ(random_melee_group(), group_pick);
        EXPECT_EQ(random_state, after);
    }
}

// Showing the foes also starts a new round: the party may move again, the advanced marks are
// cleared and the song's player is reset to -1. The empty group is not listed, but its mark is
// cleared too. A distance of 4 is shown as 40 feet.
TEST_F(Combat, ShowingTheFoes) {
    monster(0, "Orc");
    monster(1, "Giant Rat");
    group(0, 0, 3, 4).advanced = 1;
    group(1, 1, 0, 2).advanced = 1;
    group(2, 1, 1, 1);
    combat_song_player = 2;
    show_foes();
    EXPECT_EQ(printed(), "You are facing\n   3 Orc(s) at 40 feet\n   1 Giant Rat(s) at 10 feet\n");
    EXPECT_EQ(party_may_move, 1);
    EXPECT_EQ(combat_song_player, -1);
    for (int g = 0; g < 3; g++) EXPECT_EQ(groups[g].advanced, 0);
    groups[0].count = groups[2].count = 0;
    show_foes();
    EXPECT_EQ(printed(), "");
}

// ---- the menus --------------------------------------------------------------------------------------

const std::string kPartyMenu = "Will the party\n   (A)dvance\n   (R)un away\n   (M)elee\n>";
// Builds the menu as a member sees it. The comparisons are exact, so a changed option or order has
// to be changed here too, along with the line numbers given to click_line.
std::string member_menu(const std::string& name) {
    return "Select battle option for " + name +
           ":\n   (A)ttack foes\n   (P)arty attack\n   (D)efend\n   (U)se an item\n   (T)orv song\n   (C)ast a "
           "spell\n   (H)ide in shadows\n>";
}

// The party's menu comes back after a refusal but not after an unknown key, so the number of menus
// in the text tells how each input was taken.
TEST_F(Combat, PartyMenuByKeysAndClicks) {
    add("Ada");
    monster(0, "Orc");
    group(0, 0, 1, 1);
    key("a");
    after_refusal();
    key("x");  // ignored: no new menu
    key("r");
    EXPECT_EQ(choose_party_action(choices), ACTION_RUN_AWAY);
    EXPECT_EQ(printed(), kPartyMenu + "You cannot advance with foes already upon you!\n" + kPartyMenu +
                             "You are attempting to run away.\n");
    groups[0].distance = 2;
    click_line(3);
    EXPECT_EQ(choose_party_action(choices), ACTION_ADVANCE);
    EXPECT_EQ(printed(), kPartyMenu + "You are attempting to advance on your foes.\n");
    click_line(2);
    EXPECT_EQ(choose_party_action(choices), ACTION_RUN_AWAY);
    printed();
    // Melee asks every member; Esc in a member's menu asks the party again.
    add("Bo");
    keys({"M", "d", "Esc"});
    click_line(1);
    keys({"D", "d"});
    EXPECT_EQ(choose_party_action(choices), ACTION_MELEE);
    EXPECT_EQ(printed(), kPartyMenu + member_menu("Ada") + "Defending.\n" + member_menu("Bo") + kPartyMenu +
                             member_menu("Ada") + "Defending.\n" + member_menu("Bo") + "Defending.\n");
    EXPECT_EQ(choices[0].option, OPTION_DEFEND);
    EXPECT_EQ(choices[1].option, OPTION_DEFEND);
    // Without groups the party's menu is skipped: Melee, each member
    // choosing; Esc starts again at the first.
    group_count = 0;
    keys({"d", "Esc", "d", "d"});
    EXPECT_EQ(choose_party_action(choices), ACTION_MELEE);
    EXPECT_EQ(printed(), member_menu("Ada") + "Defending.\n" + member_menu("Bo") + member_menu("Ada") +
                             "Defending.\n" + member_menu("Bo") + "Defending.\n");
}

// The dead, stoned and paralyzed get 0, even if insane as well; the insane and possessed get 2.
// Members of the monster and illusion classes choose for themselves: Attack in the first four
// positions with a foe within reach, otherwise Defend. No case may print a menu.
TEST_F(Combat, OptionsChosenWithoutAMenu) {
    monster(0, "Orc");
    group(0, 0, 1, 1);
    struct Case {
        uint8_t member_class;
        uint16_t status;
        int16_t position;
        int16_t result, option, value;
    } cases[] = {
        {CLASS_WARRIOR, STATUS_DEAD, 0, 0, OPTION_DEFEND, 99},
        {CLASS_WARRIOR, STATUS_STONED, 0, 0, OPTION_DEFEND, 99},
        {CLASS_WARRIOR, STATUS_PARALYZED | STATUS_INSANE, 0, 0, OPTION_DEFEND, 99},
        {CLASS_WARRIOR, STATUS_INSANE, 0, 2, OPTION_DEFEND, 99},
        {CLASS_MONSTER, STATUS_POSSESSED, 0, 2, OPTION_DEFEND, 99},
        {CLASS_MONSTER, 0, 3, OPTION_ATTACK, OPTION_ATTACK, -1},
        {CLASS_ILLUSION, 0, 0, OPTION_ATTACK, OPTION_ATTACK, -1},
        {CLASS_MONSTER, 0, 4, OPTION_DEFEND, OPTION_DEFEND, 99},
    };
    for (const Case& c : cases) {
        party_size = 0;
        // Fills the party up to the wanted position, so the member asked is the last one added.
        for (int i = 0; i <= c.position; i++) add("Ada", c.member_class).status = c.status;
        // The 99 is a marker: where the case still expects it, the value must not have been
        // written, while an attack replaces it with -1.
        BATTLE_CHOICE choice{0, 99, 0, 0};
        EXPECT_EQ(choose_member_option(c.position, &choice), c.result);
        EXPECT_EQ(choice.option, c.option);
        EXPECT_EQ(choice.value, c.value);
        EXPECT_EQ(printed(), "");
    }
    // A monster member with no foe near defends.
    groups[0].distance = 2;
    party_size = 0;
    add("Wolf", CLASS_MONSTER);
    BATTLE_CHOICE choice{};
    EXPECT_EQ(choose_member_option(0, &choice), OPTION_DEFEND);
    // Behind the front four the position decides before any foe is looked
    // for: no draw. In front the look for foes draws.
    groups[0].distance = 1;
    for (int i = 1; i < 5; i++) add("Wolf", CLASS_MONSTER);
    for (int16_t position : {int16_t(4), int16_t(0)}) {
        // The generator's state serves as a witness: if it is still 9 afterwards, no random number
        // was drawn.
        random_state = 9;
        choose_member_option(position, &choice);
        EXPECT_EQ(random_state == 9, position == 4);
    }
}

// When two reasons apply, the distance comes first: Eve at position 4 with the foe at distance 2
// is told about the range, and about her position only when the foe is near. After each refusal
// the same menu is shown again, and Defend ends it.
TEST_F(Combat, MemberMenuRefusals) {
    monster(0, "Orc");
    GROUP& g = group(0, 0, 1, 2);
    for (int i = 0; i < 5; i++) add(i == 4 ? "Eve" : "Ada");
    struct Case {
        int16_t member;
        int16_t distance;
        const char* key;
        const char* refusal;
    } cases[] = {
        {0, 2, "a", "There are no foes within melee range of 10 feet.\n"},
        {4, 2, "A", "There are no foes within melee range of 10 feet.\n"},
        {4, 1, "a", "Only members in the first 4 positions may attack physically.\n"},
        {0, 1, "t", "Not a torv!\n"},
        {0, 1, "C", "Not a spell user!\n"},
        {0, 1, "h", "Not a rogue!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        g.distance = c.distance;
        key(c.key);
        after_refusal();
        key("d");
        BATTLE_CHOICE choice{};
        EXPECT_EQ(choose_member_option(c.member, &choice), OPTION_DEFEND);
        const std::string name = party[c.member].name;
        EXPECT_EQ(printed(), member_menu(name) + c.refusal + member_menu(name) + "Defending.\n");
    }
}

TEST_F(Combat, MemberMenuChoices) {
    monster(0, "Orc");
    group(0, 0, 1, 1);
    add("Ada");
    add("Bo");
    MEMBER& rogue = add("Cy", CLASS_ROGUE);
    // Attack foes: bare hands, by key or by a click on its line.
    for (bool click : {false, true}) {
        // Attack stands seven lines above the prompt, so click 7 has to give the same result as
        // the key, with -1 as the value for bare hands.
        if (click)
            click_line(7);
        else
            key("a");
        BATTLE_CHOICE choice{};
        EXPECT_EQ(choose_member_option(0, &choice), OPTION_ATTACK);
        EXPECT_EQ(choice.option, OPTION_ATTACK);
        EXPECT_EQ(choice.value, -1);
    }
    printed();
    // Party attack on a member picked; Esc there asks again.
    keys({"p", "Esc", "P", "2"});
    BATTLE_CHOICE choice{};
    EXPECT_EQ(choose_member_option(0, &choice), OPTION_PARTY_ATTACK);
    EXPECT_EQ(choice.target_group, PARTY_GROUP);
    EXPECT_EQ(choice.target_index, 1);
    EXPECT_EQ(printed(), member_menu("Ada") + "\nPick a party member: \n" + member_menu("Ada") +
                             "\nPick a party member: Bo\n");
    // Hiding: the roll is made at once.
    for (uint8_t skill : {uint8_t(100), uint8_t(0)}) {
        // A skill of 100 succeeds for certain and 0 fails for certain, so the test needs no seed.
        // The option is Hide in both cases, and value tells whether it worked.
        rogue.hide_skill = skill;
        click_line(1);
        EXPECT_EQ(choose_member_option(2, &choice), OPTION_HIDE);
        EXPECT_EQ(choice.option, OPTION_HIDE);
        EXPECT_EQ(choice.value, skill ? 1 : 0);
    }
    // Esc leaves the menu.
    key("Esc");
    // -1 is no option number, so the caller can tell leaving the menu from a choice;
    // choose_party_action then asks the party again.
    EXPECT_EQ(choose_member_option(1, &choice), -1);
    EXPECT_EQ(pending(), 0u);
}

// The numbers count only the groups that are shown. Group 1 is empty, so key 2 means group 2 and
// key 3 means nothing. Clicks go by lines from the prompt up: 1 is the party, 2 the rats and 3 the
// orcs.
TEST_F(Combat, PickingAGroup) {
    monster(0, "Orc");
    monster(1, "Rat");
    group(0, 0, 2, 1);
    group(1, 1, 0, 1);
    group(2, 1, 1, 1);
    const std::string list = "   (1) Orc(s)\n   (2) Rat(s)\n   (P) Party\nPick a group: ";
    struct Case {
        std::vector<const char*> keys;
        int click = -1;
        int16_t picked;
        const char* echo;
    } cases[] = {
        {{"1"}, -1, 0, "Orc\n"},
        {{"x", "3", "2"}, -1, 2, "Rat\n"},  // keys beyond the list are ignored
        {{"p"}, -1, PARTY_GROUP, "Party\n"},
        {{}, 1, PARTY_GROUP, "Party\n"},
        {{}, 3, 0, "Orc\n"},
        {{}, 2, 2, "Rat\n"},
        {{"Esc"}, -1, -1, ""},
    };
    for (const Case& c : cases) {
        for (const char* k : c.keys) key(k);
        if (c.click >= 0) click_line(c.click);
        EXPECT_EQ(pick_group(), c.picked);
        EXPECT_EQ(printed(), list + c.echo);
    }
    // No group with a monster: the party, without a question.
    groups[0].count = groups[2].count = 0;
    EXPECT_EQ(pick_group(), PARTY_GROUP);
    group_count = 0;
    EXPECT_EQ(pick_group(), PARTY_GROUP);
    EXPECT_EQ(printed(), "");
}

// ---- whole fights -------------------------------------------------------------------------------------

TEST_F(Combat, AFightWithoutGroupsIsBetweenMembers) {
    // Without monsters each round needs a yes. One round is fought with both members defending,
    // then the no ends the fight. The result is 2, as for an escape, and no battle is counted as
    // won.
    write_fight_pictures();
    add("Ada");
    add("Bo");
    keys({"y", "d", "d", "n"});
    in_combat = 0;
    EXPECT_EQ(fight_combat(), 2);
    const std::string question = "Do you wish to enter a round of intra party combat?\n   Yes, or\n   No\n";
    EXPECT_EQ(printed(), question + member_menu("Ada") + "Defending.\n" + member_menu("Bo") + "Defending.\n" +
                             question + "Combat ended.\n");
    EXPECT_EQ(in_combat, 0);
    EXPECT_EQ(intra_party_fight, 0);
    EXPECT_EQ(party[0].battles_won, 0);
}

TEST_F(Combat, AFightWonAndAnEscape) {
    write_fight_pictures();
    // The orc has a single hp and an attack rate of 0, so Ada's first blow decides the fight
    // whoever acts first.
    sure_hitter(add("Ada")).attributes[ATTR_ST] = 10;
    monster(0, "Orc").attack_rate = 0;
    GROUP& g = group(0, 0, 1, 1, 1);
    g.gold = 10;
    g.experience = 30;
    keys({"m", "a"});
    EXPECT_EQ(fight_combat(), 1);
    const std::string text = printed();
    // The damage between the two parts depends on a roll, so the text is checked by its start and
    // then by what has to follow the number.
    EXPECT_EQ(text.rfind("You are facing\n   1 Orc(s) at 10 feet\n" + kPartyMenu + member_menu("Ada") +
                             "Ada punches at Orc\n and strikes for ",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find(" points\nOrc dies!\nYou have won! Each character receives 30 experience points for valor "
                        "and battle knowledge, and 10 pieces of gold.\nCombat ended.\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(party[0].gold, 10u);
    EXPECT_EQ(party[0].experience, 30u);
    EXPECT_EQ(party[0].battles_won, 1);
    // The groups are cleared at the end of the fight, so the second fight below starts again with
    // group 0.
    EXPECT_EQ(group_count, 0);
    EXPECT_EQ(in_combat, 0);
    // Every monster paralyzed: running away cannot fail, and wins nothing.
    GROUP& h = group(0, 0, 2, 1);
    h.status[0] = h.status[1] = STATUS_PARALYZED;
    // Gold is given to these orcs only to show that none of it is paid out after an escape: Ada
    // keeps the 10 from the first fight.
    h.gold = 99;
    key("r");
    EXPECT_EQ(fight_combat(), 2);
    const std::string escape = printed();
    EXPECT_EQ(escape.rfind("You are facing\n   2 Orc(s) at 10 feet\n" + kPartyMenu + "You are attempting to run away.\n", 0),
              0u)
        << escape;
    // The orcs' turns before the party's print their paralysis; none after.
    const size_t away = escape.find("You manage to get away!\n");
    // How many paralysis lines come before the escape depends on the turn order, so the text is
    // compared exactly only from this point on. Any orc whose turn would have come later must stay
    // silent.
    ASSERT_NE(away, std::string::npos) << escape;
    EXPECT_EQ(escape.substr(away), "You manage to get away!\nCombat ended.\n");
    EXPECT_EQ(party[0].gold, 10u);
    EXPECT_EQ(party[0].battles_won, 1);
}

}  // namespace
