// Damage with each extra effect and its saving throw, death, aging and
// youth, healing, raising, conditions, members leaving, poison and the
// tidying of the party.
#include "engine/damage.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/members.h"
#include "engine/rolls.h"
#include "party_fixture.h"
#include "screen/general.h"

namespace {

// The tests lean on three habits of the fixture: add() appends a member with 20 hit points and
// gives back a reference into the party, so what damage_member(0, ...) does shows in m; printed()
// hands over the text since its last call and so also empties it; order() lists the names by slot.
class Damage : public party_test::Party {};

TEST_F(Damage, EachExtraEffect) {
    enum Save { FAILS, SAVES };
    struct Case {
        int16_t type;
        Save save;
        int16_t amount;
        uint16_t status_before;
        // Goes into both sp and max_sp, so the member begins with full spell points.
        int16_t sp_before;
        // afterwards
        int16_t result;
        uint16_t status_after;
        // Hit points start at 20 in each row, so a plain blow of 5 leaves 15. A save in this table
        // stops the extra effect but not the damage: insanity with amount 2 leaves 18 either way.
        int16_t hp_after, sp_after;
        const char* text;
    };
    const Case cases[] = {
        {DAMAGE_NOTHING, FAILS, 5, 0, 0, 0, 0, 15, 0, ""},
        {DAMAGE_POISON, SAVES, 0, 0, 0, 0, STATUS_POISONED, 20, 0, " and poisons Hild\n"},  // no saving throw
        {DAMAGE_POISON, FAILS, 3, STATUS_POISONED, 0, 0, STATUS_POISONED, 17, 0, ""},
        {DAMAGE_INSANITY, FAILS, 2, 0, 0, 0, STATUS_INSANE, 18, 0, " and inflicts insanity on Hild\n"},
        {DAMAGE_INSANITY, SAVES, 2, 0, 0, 0, 0, 18, 0, "Hild saves!\n"},
        {DAMAGE_INSANITY, SAVES, 2, STATUS_INSANE, 0, 0, STATUS_INSANE, 18, 0, ""},  // already: no roll
        {DAMAGE_POSSESSION, FAILS, 1, 0, 0, 0, STATUS_POSSESSED, 19, 0, " and possesses Hild\n"},
        {DAMAGE_POSSESSION, SAVES, 1, STATUS_POSSESSED, 0, 0, STATUS_POSSESSED, 19, 0, ""},
        {DAMAGE_STONED, FAILS, 1, 0, 0, 0, STATUS_STONED, 19, 0, " and stones Hild\n"},
        {DAMAGE_STONED, SAVES, 1, 0, 0, 0, 0, 19, 0, "Hild saves!\n"},
        {DAMAGE_PARALYSIS, FAILS, 1, 0, 0, 0, STATUS_PARALYZED, 19, 0, " and paralyzes Hild\n"},
        {DAMAGE_PARALYSIS, SAVES, 1, STATUS_PARALYZED, 0, 0, STATUS_PARALYZED, 19, 0, ""},
        {DAMAGE_CRITICAL_HIT, FAILS, 4, 0, 0, 1, STATUS_DEAD, -5, 0, " and critically hits Hild\nHild dies!\n"},
        {DAMAGE_CRITICAL_HIT, SAVES, 4, 0, 0, 0, 0, 16, 0, "Hild saves!\n"},
        {DAMAGE_POINT_PHAZE, FAILS, 0, 0, 3, 0, 0, 20, 0, " and absorbs spell points from Hild\n"},
        {DAMAGE_POINT_PHAZE, FAILS, 0, 0, 12, 0, 0, 20, 7, " and absorbs spell points from Hild\n"},
        {DAMAGE_POINT_PHAZE, SAVES, 0, 0, 12, 0, 0, 20, 12, "Hild saves!\n"},
        {DAMAGE_POINT_PHAZE, SAVES, 0, 0, 0, 0, 0, 20, 0, ""},  // nothing to absorb: no roll
        {DAMAGE_NOTHING, FAILS, 20, 0, 0, 0, 0, 0, 0, ""},      // 0 hit points is still alive
        {DAMAGE_NOTHING, FAILS, 21, 0, 0, 1, STATUS_DEAD, -1, 0, "Hild dies!\n"},
        {DAMAGE_NOTHING, FAILS, -5, 0, 0, 0, 0, 25, 0, ""},      // not capped: only healing is
    };
    for (const Case& c : cases) {
        // The rows carry no names of their own, so a failure is labelled with the damage type and
        // the outcome wanted of the save.
        SCOPED_TRACE(std::string(damage_type_names[c.type]) + (c.save == SAVES ? " saved" : " failed"));
        // Emptying the party makes add() fill slot 0 again, the slot that damage_member is given
        // below. Without it the second row would still strike the first Hild.
        party_size = 0;
        MEMBER& m = add("Hild");
        if (c.save == SAVES)
            always_saves(m);
        else
            never_saves(m);
        m.status = c.status_before;
        m.sp = m.max_sp = c.sp_before;
        // The spell points absorbed and the blow of a critical hit are rolled, so the expected 7
        // of 12 spell points and -5 hit points hold for this seed. A change in the number or order
        // of draws in damage_member can shift them.
        random_state = 1;
        printed();
        EXPECT_EQ(damage_member(0, c.amount, c.type), c.result);
        EXPECT_EQ(m.status, c.status_after);
        EXPECT_EQ(m.hp, c.hp_after);
        EXPECT_EQ(m.sp, c.sp_after);
        EXPECT_EQ(printed(), c.text);
    }
}

TEST_F(Damage, LevelDrainAndAging) {
    MEMBER& m = add("Hild", CLASS_CONJURER);
    never_saves(m);
    m.level = m.max_level = 6;
    m.conjurer_level = 3;
    random_state = 1;
    EXPECT_EQ(damage_member(0, 2, DAMAGE_LEVEL_DRAIN), 0);
    EXPECT_EQ(printed(), " and drains a level from Hild\n");
    EXPECT_EQ(m.level, 5);
    // The drain lowers level but keeps max_level, so the height once reached stays on record.
    // Experience is set to what level 5 needs, so it agrees with the new level.
    EXPECT_EQ(m.max_level, 6);
    EXPECT_EQ(m.experience, exp_for_level(CLASS_CONJURER, 5));
    EXPECT_EQ(m.hp, 18);

    // Put at the lower limit beforehand, so that the loss of one point an attribute has nothing
    // left to take here, while IQ shows the ordinary loss.
    m.attributes[ATTR_ST] = 1;
    EXPECT_EQ(damage_member(0, 0, DAMAGE_AGING), 0);
    EXPECT_EQ(printed(), " and withers Hild\n");
    EXPECT_TRUE(m.status & STATUS_AGED);
    EXPECT_EQ(m.attributes[ATTR_ST], 1);  // never below 1
    EXPECT_EQ(m.attributes[ATTR_IQ], 9);
    EXPECT_EQ(m.attributes[ATTR_LK], 1);  // 0 went up to 1

    always_saves(m);
    m.level = 1;
    EXPECT_EQ(damage_member(0, 0, DAMAGE_LEVEL_DRAIN), 0);
    EXPECT_EQ(printed(), "Hild saves!\n");
    EXPECT_EQ(m.level, 1);
}

TEST_F(Damage, ItemZotStillRollsItsSave) {
    MEMBER& m = add("Hild");
    always_saves(m);
    EXPECT_EQ(damage_member(0, 1, DAMAGE_ITEM_ZOT), 0);
    EXPECT_EQ(printed(), "Hild saves!\n");
    // The save is announced, yet the 1 point of damage goes through: 20 - 1 = 19.
    EXPECT_EQ(m.hp, 19);
}

TEST_F(Damage, BelowZeroHitPointsNothingHappens) {
    MEMBER& m = add("Hild");
    m.hp = -3;
    m.status = STATUS_DEAD;
    // With hit points already below 0 the call returns 2 before doing anything. Poison is the
    // telling type here, since it allows no save and would otherwise set its status and print.
    EXPECT_EQ(damage_member(0, 10, DAMAGE_POISON), 2);
    EXPECT_EQ(m.hp, -3);
    EXPECT_EQ(m.status, STATUS_DEAD);
    EXPECT_EQ(printed(), "");
}

TEST_F(Damage, ADeadMemberAtZeroOrMoreTakesTheEffectUnsaved) {
    MEMBER& m = add("Hild");
    always_saves(m);
    m.status = STATUS_DEAD;  // killed without damage
    m.hp = 6;
    // The result is 1 because the member is dead after the call, not because this blow killed: 6 -
    // 2 leaves 4 hit points.
    EXPECT_EQ(damage_member(0, 2, DAMAGE_STONED), 1);
    EXPECT_EQ(m.status, STATUS_DEAD | STATUS_STONED);
    EXPECT_EQ(m.hp, 4);
    EXPECT_EQ(printed(), " and stones Hild\n");  // no save and no second " dies!"
}

TEST_F(Damage, HugeBlowsDoNotWrapTheHitPoints) {
    MEMBER& m = add("Hild");
    m.hp = 0;
    // 0 - 32767 = -32767 just fits in 16 bits. A wrapped result would turn up positive and leave
    // the member alive.
    EXPECT_EQ(damage_member(0, 32767, DAMAGE_NOTHING), 1);
    EXPECT_LT(m.hp, 0);
    party_size = 0;
    MEMBER& n = add("Rab");
    n.hp = n.max_hp = 32000;
    EXPECT_EQ(damage_member(0, -32768, DAMAGE_NOTHING), 0);
    // 32000 + 32768 = 64768 does not fit, so the sum stops at 32767. That is above max_hp, as
    // negative damage is not held to the maximum.
    EXPECT_EQ(n.hp, 32767);
}

TEST_F(Damage, PartyDamageHalvesForThoseWhoSave) {
    always_saves(add("A"));
    never_saves(add("B"));
    always_saves(add("C")).status = STATUS_DEAD;  // the dead never save
    party[2].hp = 10;
    random_state = 1;
    damage_party(7, DAMAGE_NOTHING);
    // Half of 7 is rounded down to 3 for the one who saves. C is set up to save as well, but being
    // dead takes the full 7.
    EXPECT_EQ(party[0].hp, 20 - 3);
    EXPECT_EQ(party[1].hp, 20 - 7);
    EXPECT_EQ(party[2].hp, 10 - 7);
    EXPECT_EQ(printed(), "A saves!\n");

    // Negative amounts halve arithmetically; 0 rolls no save.
    damage_party(-5, DAMAGE_NOTHING);
    // -5 halves to -3, rounding down, where a division that truncates would give -2 and leave 19
    // instead of 20.
    EXPECT_EQ(party[0].hp, 17 + 3);
    damage_party(0, DAMAGE_NOTHING);
    // This reads the text of both calls at once: the single line comes from the -5, and the 0 adds
    // none.
    EXPECT_EQ(printed(), "A saves!\n");
}

TEST_F(Damage, KillAndSetStatusForThoseWhoFail) {
    always_saves(add("A"));
    never_saves(add("B"));
    random_state = 1;
    kill_party();
    EXPECT_EQ(party[0].status, 0);
    EXPECT_EQ(party[1].status, STATUS_DEAD);
    EXPECT_EQ(printed(), "A saves!\nB dies!\n");
    kill_member(1);  // already dead: nothing
    EXPECT_EQ(printed(), "");

    party[1].status = 0;
    random_state = 1;
    set_party_status(STATUS_PARALYZED | STATUS_POISONED);
    EXPECT_EQ(party[0].status, 0);
    EXPECT_EQ(party[1].status, STATUS_PARALYZED | STATUS_POISONED);
    // The status functions for one member take the status first and the slot second, the reverse
    // of damage_member, where the slot comes first. Both are integers, so swapped arguments would
    // compile.
    set_member_status(STATUS_INSANE, 0);
    clear_party_status(STATUS_POISONED | STATUS_INSANE);
    EXPECT_EQ(party[0].status, 0);
    // Clearing removes just the bits named: poison goes and paralysis stays.
    EXPECT_EQ(party[1].status, STATUS_PARALYZED);
    clear_member_status(STATUS_PARALYZED, 1);
    EXPECT_EQ(party[1].status, 0);
}

TEST_F(Damage, AgingTwiceThenYouth) {
    MEMBER& m = add("Hild");
    // Chosen to show both the plain loss and the lower limit: over two agings 12 goes to 11 and
    // 10, while 2 goes to 1 and then stays there.
    const uint8_t start[5] = {12, 1, 7, 18, 2};
    for (int i = 0; i < 5; i++) m.attributes[i] = start[i];
    age_member(0);
    age_member(0);
    const uint8_t aged[5] = {10, 1, 5, 16, 1};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(m.attributes[i], aged[i]) << i;
        EXPECT_EQ(m.base_attributes[i], start[i]) << i;  // the second aging keeps the first copy
    }
    // Youth copies base_attributes back. Had the second aging overwritten that copy, the first
    // attribute would return as 11 instead of 12.
    restore_youth(0);
    EXPECT_EQ(m.status & STATUS_AGED, 0);
    for (int i = 0; i < 5; i++) EXPECT_EQ(m.attributes[i], start[i]) << i;
    m.attributes[0] = 3;
    restore_youth(0);  // not aged: nothing
    EXPECT_EQ(m.attributes[0], 3);
    EXPECT_EQ(printed(), "");
}

TEST_F(Damage, Healing) {
    struct Case {
        int16_t hp, max_hp, amount, after;
        uint16_t status;
    };
    // In order: capped at the maximum, a plain gain, a dead member who gains points but stays
    // dead, and one above the maximum, who is brought down to it: 25 + 1 ends as 20.
    const Case cases[] = {{5, 20, 100, 20, 0}, {5, 20, 3, 8, 0}, {-4, 20, 2, -2, STATUS_DEAD}, {25, 20, 1, 20, 0}};
    for (const Case& c : cases) {
        party_size = 0;
        MEMBER& m = add("Hild");
        m.hp = c.hp;
        m.max_hp = c.max_hp;
        m.status = c.status;
        heal_member(0, c.amount);
        EXPECT_EQ(m.hp, c.after) << c.hp << " + " << c.amount;
        EXPECT_EQ(m.status, c.status);
    }
    party_size = 0;
    add("A").hp = 1;
    add("B").hp = 19;
    heal_party(5);
    EXPECT_EQ(party[0].hp, 6);
    EXPECT_EQ(party[1].hp, 20);
}

TEST_F(Damage, RaisingIsLimitedByConstitution) {
    MEMBER& m = add("Hild");
    // A raise is refused once times_raised exceeds constitution. With 2, the raises at counts 0, 1
    // and 2 work and the one at 3 fails, so constitution allows one raise more than its value.
    m.attributes[ATTR_CN] = 2;
    for (int time = 1; time <= 3; time++) {
        m.status = STATUS_DEAD | STATUS_POISONED;
        m.hp = -5;
        raise_member(0);
        EXPECT_EQ(printed(), "Hild rises from the dead!\n") << time;
        // Raising takes away death alone; the poison is still there afterwards.
        EXPECT_EQ(m.status, STATUS_POISONED);
        EXPECT_EQ(m.hp, 1);
        EXPECT_EQ(m.times_raised, time);
    }
    m.status = STATUS_DEAD;
    raise_member(0);
    EXPECT_EQ(printed(), "Hild has been raised too many times. The spell has no effect!\n");
    EXPECT_EQ(m.status, STATUS_DEAD);
    EXPECT_EQ(m.times_raised, 3);

    // Reset so that the constitution limit cannot refuse first and hide the check for level 0.
    m.times_raised = 0;
    m.level = 0;
    raise_member(0);
    EXPECT_EQ(printed(), "Hild has been drained of all levels. The spell has no effect!\n");
    EXPECT_EQ(m.status, STATUS_DEAD);

    m.level = 1;
    m.status = 0;
    raise_member(0);  // alive: nothing
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(m.times_raised, 0);
    m.status = STATUS_DEAD;
    m.hp = 7;
    raise_member(0);
    EXPECT_EQ(m.hp, 7);  // only hit points below 0 are set to 1
}

TEST_F(Damage, IllusionsEndOnlyForIllusionMembers) {
    add("Real");
    add("Ghost", CLASS_ILLUSION);
    add("Ghast", CLASS_ILLUSION);
    dispel_member_illusion(0);
    EXPECT_EQ(party[0].status, 0);
    // While the guard is set, dispelling leaves even an illusion alive.
    illusion_guard = 1;
    dispel_member_illusion(1);
    EXPECT_EQ(party[1].status, 0);
    illusion_guard = 0;
    dispel_party_illusions();
    EXPECT_EQ(party[1].status, STATUS_DEAD);
    EXPECT_EQ(party[2].status, STATUS_DEAD);
    EXPECT_EQ(illusion_guard, 0);
    EXPECT_EQ(printed(), "");
}

TEST_F(Damage, MemberLeaves) {
    add("A");
    add("B").hp = 7;
    add("C").hp = 9;
    member_leaves(0);
    EXPECT_EQ(printed(), "A leaves your party.\n");
    EXPECT_EQ(order(), "B C");
    // The members behind the one who left move down a slot with their whole record, so a slot
    // number kept from before the call now means someone else.
    EXPECT_EQ(party[0].hp, 7);
    EXPECT_EQ(party[1].hp, 9);
    member_leaves(1);
    EXPECT_EQ(order(), "B");
    member_leaves(3);  // not in the party
    EXPECT_EQ(order(), "B");
}

TEST_F(Damage, PoisonTakesOnePointFromTheLivingPoisoned) {
    add("A").status = STATUS_POISONED;
    add("B").status = STATUS_POISONED | STATUS_DEAD;
    add("C");
    // 0 hit points still counts as alive, so a single point of poison kills: 0 - 1 = -1.
    party[0].hp = 0;
    poison_party();
    EXPECT_EQ(printed(), "A takes poison damage!\nA dies!\n");
    EXPECT_EQ(party[0].hp, -1);
    EXPECT_EQ(party[1].hp, 20);
    EXPECT_EQ(party[2].hp, 20);
}

TEST_F(Damage, PartyDeadFrom) {
    struct Case {
        const char* dead;  // 'd' dead, '.' alive, by slot
        int16_t start;
        bool expect;
    };
    // The answer is true when no one alive stands at or after the start. An empty party and a
    // start past the end therefore give true, and ".dd" from 1 is true although slot 0 lives.
    const Case cases[] = {{"", 0, true},      {"d", 0, true},     {"dd.", 0, false}, {"dd.", 2, false},
                          {".dd", 1, true},   {".dd", 3, true},   {"...", 0, false}, {"..d", -4, false}};
    for (const Case& c : cases) {
        party_size = 0;
        for (const char* p = c.dead; *p; p++) add("X").status = *p == 'd' ? STATUS_DEAD : 0;
        EXPECT_EQ(party_dead_from(c.start), c.expect) << c.dead << " from " << c.start;
    }
}

TEST_F(Damage, TidyPartyRemovesDeadAlliesAndPutsTheDeadLast) {
    add("Wisp", CLASS_ILLUSION).status = STATUS_DEAD;
    add("P");
    add("Q").status = STATUS_DEAD;
    add("R");
    tidy_party();
    EXPECT_EQ(printed(), "The illusionary Wisp disappears!\n");
    EXPECT_EQ(order(), "P R Q");

    struct Case {
        const char* before;  // name letters; upper case alive, lower case dead; M/m a Monster, I/i an Illusion
        const char* after;
        const char* text;
    };
    // The living come first and the dead after them, each set keeping its order: AbCdE becomes A C
    // E b d. A dead Monster goes without a word, while a dead Illusion is announced.
    const Case cases[] = {
        {"AbCdE", "A C E b d", ""},
        {"abc", "a b c", ""},
        {"mAi", "A", "The illusionary i disappears!\n"},
        {"AMb", "A M b", ""},  // living allies stay
        {"bAcD", "A D b c", ""},
    };
    for (const Case& c : cases) {
        party_size = 0;
        for (const char* p = c.before; *p; p++) {
            const char name[2] = {*p, 0};
            // Clearing bit 0x20 turns a lower case ASCII letter into its capital, so m and M both
            // choose the Monster class; the case itself is left to decide life or death below.
            const char upper = char(*p & ~0x20);
            MEMBER& m = add(name, upper == 'M' ? CLASS_MONSTER : upper == 'I' ? CLASS_ILLUSION : CLASS_WARRIOR);
            if (*p >= 'a') m.status = STATUS_DEAD;
        }
        printed();
        tidy_party();
        EXPECT_EQ(order(), c.after) << c.before;
        EXPECT_EQ(printed(), c.text) << c.before;
    }
}

}  // namespace

namespace {

class DamageBox : public party_test::Party {};

TEST_F(DamageBox, ABadTypeIsReportedAndTheHitPointsStillGo) {
    add("Hild");
    // The key is queued before the call because the message box takes one to close.
    key("Enter");
    EXPECT_EQ(damage_member(0, 4, 11), 0);
    EXPECT_EQ(printed(), "[message] damage_member: bad type of extra damage!\n\n");
    EXPECT_EQ(party[0].hp, 16);
    key("c");
    // -1 and 11 test both sides of the valid types. The damage is still dealt after the message:
    // 16 - 20 = -4, so the member dies and the result is 1.
    EXPECT_EQ(damage_member(0, 20, -1), 1);
    EXPECT_EQ(printed(), "[message] damage_member: bad type of extra damage!\n\nHild dies!\n");
}

}  // namespace
