// The effects of spells on one member and on the whole party, with their
// messages and saving throws; the effects that act whatever the target;
// and the allied monsters that a harmful spell turns hostile.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/members.h"
#include "engine/rolls.h"
#include "screen/general.h"
#include "spell_fixture.h"

namespace {

using spell_test::SpellSpec;

// Casts single spell effects at a small party and compares member fields, the undo value and the
// printed text with exact expectations. The table test rebuilds a party of two for each case,
// prepares it, defines one spell behind the built-in ones and hands it to apply_spell with a fixed
// amount, so no dice stand between a case and its numbers. Summons and the effects on the party's
// place take the same road, while the hostility test uses release_spell, which also weighs the
// distance. Party, spell table and random state are shared globals, so the table loops reset them
// before casting.
class SpellEffects : public spell_test::Spells {};

// The outcome a case wants from the saving throw; set_luck turns it into an attribute, because the
// throw itself is rolled inside the spell code.
enum Save { FAILS, SAVES };

// Luck decides: with none a member fails every throw of these cases (seed 1
// rolls no 20 soon), with the most he makes them all.
void set_luck(MEMBER& m, Save save)
{
    // Only luck changes, so the strength of 10 that the age and youth cases compare with stays as
    // add() left it.
    m.attributes[ATTR_LK] = save == SAVES ? 255 : 0;
}

// One cast and what it must leave behind. The loop at the end of the test reads the fields in a
// fixed order: luck from save, then before, the cast, check, and last the text.
struct EffectCase {
    const char* title;
    int16_t effect;
    int16_t target;  // Single Target aims at Hild (slot 0), Group Target at the party
    Save save;
    // Handed to apply_spell as an amount already rolled, so the dice of the spell play no part:
    // healing 8 from 5 hit points must give exactly 13.
    int16_t amount;
    // Goes into the spell's definition rather than into the call; the bonus and song effects take
    // their size from it.
    int16_t parameter;
    // Runs after luck has been set for both members, so a case can override it for one of them, as
    // the party cases do where only Bo saves.
    std::function<void()> before;  // on the party of Hild and Bo
    std::function<void()> check;
    // Compared as a whole with what the cast printed, line ends included, so a missing or
    // additional message fails the case too. Zap is the default message of SpellSpec.
    const char* text;
};

TEST_F(SpellEffects, OnOneMemberAndOnTheParty) {
    // These point at slots, not at particular members. Each case empties the party and adds Hild
    // and Bo again in the same order, so the lambdas that captured the pointers see the members of
    // the current case.
    MEMBER* hild = &party[0];
    MEMBER* bo = &party[1];
    const EffectCase cases[] = {
        {"heal one", EFFECT_HEAL, TARGET_SINGLE, FAILS, 8, 0, [&] { hild->hp = 5; },
         [&] {
             EXPECT_EQ(hild->hp, 13);
             // Bo is checked too, since a single target must leave the other slot alone.
             EXPECT_EQ(bo->hp, 20);
         },
         "Zap Hild.\n"},
        {"heal the party, up to the maximum", EFFECT_HEAL, TARGET_GROUP, FAILS, 8, 0,
         [&] {
             hild->hp = 5;
             bo->hp = 17;
         },
         [&] {
             EXPECT_EQ(hild->hp, 13);
             // 17 + 8 would be 25, but healing stops at the maximum of 20.
             EXPECT_EQ(bo->hp, 20);
         },
         "Zap the whole party!\n"},
        {"heal with no target", EFFECT_HEAL, TARGET_NONE, FAILS, 8, 0, [&] { hild->hp = 5; },
         [&] { EXPECT_EQ(hild->hp, 5); }, "Zap\n"},
        {"resurrect one", EFFECT_RESURRECT, TARGET_SINGLE, FAILS, 8, 0,
         [&] {
             hild->status = STATUS_DEAD;
             bo->status = STATUS_DEAD;
         },
         [&] {
             EXPECT_EQ(hild->status, 0);
             // Both were dead before the cast; the one not aimed at stays dead.
             EXPECT_EQ(bo->status, STATUS_DEAD);
         },
         "Zap Hild.\nHild rises from the dead!\n"},
        {"resurrect the party", EFFECT_RESURRECT, TARGET_GROUP, FAILS, 8, 0,
         [&] {
             hild->status = STATUS_DEAD;
             bo->status = STATUS_DEAD;
         },
         [&] {
             EXPECT_EQ(hild->status, 0);
             EXPECT_EQ(bo->status, 0);
         },
         "Zap the whole party!\nHild rises from the dead!\nBo rises from the dead!\n"},
        {"cure poison", EFFECT_CURE_POISON, TARGET_SINGLE, FAILS, 0, 0,
         [&] { hild->status = bo->status = STATUS_POISONED | STATUS_INSANE; },
         [&] {
             // Two bits were set and only the poison bit may go, which shows that the cure masks
             // its own bit instead of clearing the whole status.
             EXPECT_EQ(hild->status, STATUS_INSANE);
             EXPECT_EQ(bo->status, STATUS_POISONED | STATUS_INSANE);
         },
         "Zap Hild.\n"},
        {"cure poison on the party", EFFECT_CURE_POISON, TARGET_GROUP, FAILS, 0, 0,
         [&] { hild->status = bo->status = STATUS_POISONED; },
         [&] {
             EXPECT_EQ(hild->status, 0);
             EXPECT_EQ(bo->status, 0);
         },
         "Zap the whole party!\n"},
        {"cure insanity", EFFECT_CURE_INSANITY, TARGET_SINGLE, FAILS, 0, 0,
         [&] { hild->status = 0x7E; }, [&] { EXPECT_EQ(hild->status, 0x7E & ~STATUS_INSANE); }, "Zap Hild.\n"},
        {"dispossess", EFFECT_DISPOSSESS, TARGET_SINGLE, FAILS, 0, 0, [&] { hild->status = 0x7E; },
         [&] { EXPECT_EQ(hild->status, 0x7E & ~STATUS_POSSESSED); }, "Zap Hild.\n"},
        {"stone to flesh", EFFECT_STONE_TO_FLESH, TARGET_SINGLE, FAILS, 0, 0, [&] { hild->status = 0x7E; },
         [&] { EXPECT_EQ(hild->status, 0x7E & ~STATUS_STONED); }, "Zap Hild.\n"},
        {"cure paralysis of the party", EFFECT_CURE_PARALYSIS, TARGET_GROUP, FAILS, 0, 0,
         [&] { hild->status = bo->status = 0x7E; },
         [&] {
             // 0x7E sets six bits at once, so comparing with the same value less one bit catches a
             // cure that removes too much as well as one that removes too little.
             EXPECT_EQ(hild->status, 0x7E & ~STATUS_PARALYZED);
             EXPECT_EQ(bo->status, 0x7E & ~STATUS_PARALYZED);
         },
         "Zap the whole party!\n"},
        {"youth", EFFECT_YOUTH, TARGET_SINGLE, FAILS, 0, 0,
         [&] {
             // Ageing both takes their strength from 10 to 9. With a single target Hild returns to
             // 10 while Bo remains at 9.
             age_member(0);
             age_member(1);
         },
         [&] {
             EXPECT_EQ(hild->status, 0);
             EXPECT_EQ(hild->attributes[ATTR_ST], 10);
             EXPECT_EQ(bo->attributes[ATTR_ST], 9);
         },
         "Zap Hild.\n"},
        {"youth for the party", EFFECT_YOUTH, TARGET_GROUP, FAILS, 0, 0,
         [&] {
             age_member(0);
             age_member(1);
         },
         [&] {
             EXPECT_EQ(hild->attributes[ATTR_ST], 10);
             EXPECT_EQ(bo->attributes[ATTR_ST], 10);
             EXPECT_EQ(bo->status, 0);
         },
         "Zap the whole party!\n"},
        {"restore lost levels", EFFECT_RESTORE_LEVELS, TARGET_SINGLE, FAILS, 0, 0,
         [&] {
             hild->level = 2;
             hild->max_level = 4;
         },
         [&] {
             EXPECT_EQ(hild->level, 4);
             // The experience has to follow the level: it is set to what a warrior needs for level
             // 4, not left at the amount that went with level 2.
             EXPECT_EQ(hild->experience, exp_for_level(CLASS_WARRIOR, 4));
         },
         "Zap Hild.\nHild has been restored.\n"},
        {"restore the party's levels", EFFECT_RESTORE_LEVELS, TARGET_GROUP, FAILS, 0, 0,
         [&] { bo->max_level = 3; }, [&] { EXPECT_EQ(bo->level, 3); },
         "Zap the whole party!\nHild has no need for level restoration.\nBo has been restored.\n"},
        {"damage that is not saved", EFFECT_DAMAGE, TARGET_SINGLE, FAILS, 9, 0, [] {},
         [&] {
             // The full amount counts when the throw fails: 20 - 9 = 11.
             EXPECT_EQ(hild->hp, 11);
             EXPECT_EQ(bo->hp, 20);
         },
         "Zap Hild.\n"},
        {"damage halved by a save", EFFECT_DAMAGE, TARGET_SINGLE, SAVES, 9, 0, [] {},
         [&] { EXPECT_EQ(hild->hp, 16); }, "Zap Hild.\nHild saves!\n"},
        {"damage on the party", EFFECT_DAMAGE, TARGET_GROUP, SAVES, 9, 0, [] {},
         [&] {
             // Half of 9 is rounded down to 4, so each member goes from 20 to 16. Each makes a
             // throw of his own, hence the two lines in the text.
             EXPECT_EQ(hild->hp, 16);
             EXPECT_EQ(bo->hp, 16);
         },
         "Zap the whole party!\nHild saves!\nBo saves!\n"},
        {"kill", EFFECT_KILL, TARGET_SINGLE, FAILS, 0, 0, [] {},
         [&] {
             EXPECT_EQ(hild->status, STATUS_DEAD);
             EXPECT_EQ(bo->status, 0);
         },
         "Zap Hild.\nHild dies!\n"},
        {"kill saved", EFFECT_KILL, TARGET_SINGLE, SAVES, 0, 0, [] {}, [&] { EXPECT_EQ(hild->status, 0); },
         "Zap Hild.\nHild saves!\n"},
        {"kill the party: only those who fail", EFFECT_KILL, TARGET_GROUP, FAILS, 0, 0,
         [&] { set_luck(*bo, SAVES); },
         [&] {
             // The loop gave both members no luck and before raised Bo's again, so one cast shows
             // both outcomes and proves that the throw is made per member.
             EXPECT_EQ(hild->status, STATUS_DEAD);
             EXPECT_EQ(bo->status, 0);
         },
         "Zap the whole party!\nHild dies!\nBo saves!\n"},
        {"poison", EFFECT_POISON, TARGET_SINGLE, FAILS, 0, 0, [] {},
         [&] { EXPECT_EQ(hild->status, STATUS_POISONED); }, "Zap Hild.\n"},
        {"poison saved", EFFECT_POISON, TARGET_SINGLE, SAVES, 0, 0, [] {}, [&] { EXPECT_EQ(hild->status, 0); },
         "Zap Hild.\nHild saves!\n"},
        {"poison on the party", EFFECT_POISON, TARGET_GROUP, FAILS, 0, 0, [&] { set_luck(*bo, SAVES); },
         [&] {
             EXPECT_EQ(hild->status, STATUS_POISONED);
             EXPECT_EQ(bo->status, 0);
         },
         "Zap the whole party!\nBo saves!\n"},
        {"cause insanity", EFFECT_CAUSE_INSANITY, TARGET_SINGLE, FAILS, 0, 0, [] {},
         [&] { EXPECT_EQ(hild->status, STATUS_INSANE); }, "Zap Hild.\n"},
        {"possess", EFFECT_POSSESS, TARGET_SINGLE, FAILS, 0, 0, [] {},
         [&] { EXPECT_EQ(hild->status, STATUS_POSSESSED); }, "Zap Hild.\n"},
        {"flesh to stone", EFFECT_FLESH_TO_STONE, TARGET_SINGLE, FAILS, 0, 0, [] {},
         [&] { EXPECT_EQ(hild->status, STATUS_STONED); }, "Zap Hild.\n"},
        {"paralyze the party", EFFECT_PARALYZE, TARGET_GROUP, FAILS, 0, 0, [] {},
         [&] {
             EXPECT_EQ(hild->status, STATUS_PARALYZED);
             EXPECT_EQ(bo->status, STATUS_PARALYZED);
         },
         "Zap the whole party!\n"},
        {"age", EFFECT_AGE, TARGET_SINGLE, FAILS, 0, 0, [] {},
         [&] {
             // Ageing does two things, the status bit and the loss of attribute points; a youth
             // spell has to take back both.
             EXPECT_EQ(hild->status, STATUS_AGED);
             EXPECT_EQ(hild->attributes[ATTR_CN], 9);
         },
         "Zap Hild.\n"},
        {"age saved", EFFECT_AGE, TARGET_SINGLE, SAVES, 0, 0, [] {}, [&] { EXPECT_EQ(hild->status, 0); },
         "Zap Hild.\nHild saves!\n"},
        {"age the party: only those who fail", EFFECT_AGE, TARGET_GROUP, FAILS, 0, 0, [&] { set_luck(*bo, SAVES); },
         [&] {
             EXPECT_EQ(hild->status, STATUS_AGED);
             EXPECT_EQ(bo->status, 0);
             EXPECT_EQ(bo->attributes[ATTR_ST], 10);
         },
         "Zap the whole party!\nBo saves!\n"},
        {"drain a level", EFFECT_DRAIN_LEVEL, TARGET_SINGLE, FAILS, 0, 0, [&] { hild->level = 3; },
         [&] {
             EXPECT_EQ(hild->level, 2);
             // The drain takes level from 3 to 2 and does not record the lost level here, so
             // max_level does not rise to 3.
             EXPECT_EQ(hild->max_level, 1);
         },
         "Zap Hild.\n"},
        {"drain the party: the last level kills", EFFECT_DRAIN_LEVEL, TARGET_GROUP, FAILS, 0, 0,
         [&] { hild->level = 2; },
         [&] {
             EXPECT_EQ(hild->level, 1);
             // Bo has one level to lose and lands on 0, which kills him, while Hild goes from 2 to
             // 1 and lives. The death adds its own line after the one about the drain.
             EXPECT_EQ(bo->level, 0);
             EXPECT_EQ(bo->status, STATUS_DEAD);
         },
         "Zap the whole party!\nBo is totally drained of life!\nBo dies!\n"},
        {"dispel an illusion", EFFECT_DISPEL_ILLUSION, TARGET_SINGLE, FAILS, 0, 0,
         [&] { hild->member_class = bo->member_class = CLASS_ILLUSION; },
         [&] {
             EXPECT_EQ(hild->status, STATUS_DEAD);
             // Both are illusions in this case, so Bo's survival comes from the single target and
             // not from his class.
             EXPECT_EQ(bo->status, 0);
         },
         "Zap Hild.\n"},
        {"dispel the party's illusions", EFFECT_DISPEL_ILLUSION, TARGET_GROUP, FAILS, 0, 0,
         [&] { bo->member_class = CLASS_ILLUSION; },
         [&] {
             EXPECT_EQ(hild->status, 0);  // a warrior is no illusion
             EXPECT_EQ(bo->status, STATUS_DEAD);
         },
         "Zap the whole party!\n"},
        {"armour class bonus", EFFECT_ARMOR_CLASS_BONUS, TARGET_SINGLE, FAILS, 0, 2, [] {},
         [&] {
             // A positive bonus is subtracted, since a lower armour class protects better: 10 - 2
             // = 8. The party case below uses -3 and so ends at 13.
             EXPECT_EQ(hild->armor_class, 8);
             EXPECT_EQ(bo->armor_class, 10);
         },
         "Zap Hild.\n"},
        {"armour class bonus for the party", EFFECT_ARMOR_CLASS_BONUS, TARGET_GROUP, FAILS, 0, -3, [] {},
         [&] {
             EXPECT_EQ(hild->armor_class, 13);
             EXPECT_EQ(bo->armor_class, 13);
         },
         "Zap the whole party!\n"},
        {"hit bonus", EFFECT_HIT_BONUS, TARGET_SINGLE, FAILS, 0, 3, [] {},
         [&] {
             EXPECT_EQ(hild->hit_bonus, 3);
             EXPECT_EQ(bo->hit_bonus, 0);
         },
         "Zap Hild.\n"},
        {"hit bonus for the party", EFFECT_HIT_BONUS, TARGET_GROUP, FAILS, 0, 3, [] {},
         [&] { EXPECT_EQ(bo->hit_bonus, 3); }, "Zap the whole party!\n"},
        {"bonus with no target", EFFECT_HIT_BONUS, TARGET_NONE, FAILS, 0, 3, [] {},
         [&] { EXPECT_EQ(hild->hit_bonus, 0); }, "Zap\n"},
        {"torv songs", EFFECT_REGENERATE_SONGS, TARGET_SINGLE, FAILS, 0, 2,
         [&] {
             hild->member_class = bo->member_class = CLASS_TORV;
             hild->level = bo->level = 5;
             hild->songs_left = bo->songs_left = 1;
         },
         [&] {
             // 1 + 2 = 3 songs, below the limit of level 5, so the whole parameter counts.
             EXPECT_EQ(hild->songs_left, 3);
             EXPECT_EQ(bo->songs_left, 1);
         },
         "Zap Hild.\n"},
        {"torv songs for the party, up to the level", EFFECT_REGENERATE_SONGS, TARGET_GROUP, FAILS, 0, 9,
         [&] {
             hild->member_class = CLASS_TORV;
             hild->level = 4;
             bo->songs_left = 1;  // no torv: nothing
         },
         [&] {
             // A parameter of 9 would go past the limit; the number of songs stops at the level,
             // 4.
             EXPECT_EQ(hild->songs_left, 4);
             EXPECT_EQ(bo->songs_left, 1);
         },
         "Zap the whole party!\n"},
        {"an effect beyond the table", 30, TARGET_SINGLE, FAILS, 5, 0, [] {},
         [&] {
             // An effect number that no case of the spell code handles must change nothing, yet
             // the message is still printed and undo still comes back as -1.
             EXPECT_EQ(hild->hp, 20);
             EXPECT_EQ(hild->status, 0);
         },
         "Zap Hild.\n"},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Emptying the party first makes add() fill slots 0 and 1 again, so no status, age or lost
        // hit points carry over from the case before.
        party_size = 0;
        add("Hild");
        add("Bo");
        for (int i = 0; i < 2; i++) set_luck(party[i], c.save);
        c.before();
        // Going back to the built-in count makes define() use the same table entry again; without
        // it the table would fill by one spell per case.
        spell_count = BUILTIN_SPELLS;
        const int16_t spell = define({.effect = c.effect, .target = c.target, .parameter = c.parameter});
        // The same seed for each case keeps its throws independent of how many rolls earlier cases
        // used, so cases can be added or reordered.
        random_state = 1;
        // Reading the text also empties it, so what the setup printed does not end up in the
        // comparison below.
        printed();
        // A value that apply_spell does not give back for these effects, so the check for -1
        // proves that it was written.
        int16_t undo = 99;
        // A single target names slot 0; the group and no-target cases pass -1, as they have no one
        // member to point at.
        apply_spell(spell, c.amount, PARTY_GROUP, c.target == TARGET_SINGLE ? 0 : -1, &undo);
        c.check();
        EXPECT_EQ(undo, -1);
        EXPECT_EQ(printed(), c.text);
        EXPECT_EQ(running_spell_count, 0);  // applying registers nothing
    }
}

// Summons call a monster of the table into the party; the slot is what the
// running spell keeps.
TEST_F(SpellEffects, SummonsJoinThePartyAsMonstersOrIllusions) {
    add("Hild");
    const int16_t wolf = 6;
    const int16_t monster = define({.effect = EFFECT_SUMMON_MONSTER, .target = TARGET_NONE, .parameter = wolf,
                                    .message = "A wolf appears!"});
    const int16_t illusion = define({.effect = EFFECT_SUMMON_ILLUSION, .target = TARGET_NONE, .parameter = wolf,
                                     .message = "A shadow wolf!"});
    // Neither a slot nor the -1 for nothing to undo, so the slot expected next must come from the
    // call.
    int16_t undo = -5;
    apply_spell(monster, 0, -1, -1, &undo);
    // The wolf takes the first free slot behind Hild, which is 1; that number is what must later
    // be removed again.
    EXPECT_EQ(undo, 1);
    EXPECT_EQ(party_size, 2);
    EXPECT_STREQ(party[1].name, monster_table[wolf].name);
    EXPECT_EQ(party[1].member_class, CLASS_MONSTER);
    apply_spell(illusion, 0, -1, -1, &undo);
    EXPECT_EQ(undo, 2);
    // Same monster and same table entry as before; only the class tells an illusion from a
    // summoned monster.
    EXPECT_EQ(party[2].member_class, CLASS_ILLUSION);
    EXPECT_EQ(printed(), "A wolf appears!\nA shadow wolf!\n");

    // A full party: nobody joins, and there is nothing to undo.
    while (party_size < MAX_PARTY) add("Extra");
    apply_spell(monster, 0, -1, -1, &undo);
    // The previous summons left 2 in undo. It has to be overwritten, or ending this spell would
    // remove a member who was there already.
    EXPECT_EQ(undo, -1);
    EXPECT_EQ(printed(), "A wolf appears!\nNo room in your party. Wolf cannot join!\n");
}

// Light, secret doors, the Phase Door and the Scry Sight map act on the
// party's place whatever the spell aims at.
TEST_F(SpellEffects, LightSecretDoorsPhaseDoorAndScrySight) {
    write_world_pictures();
    add("Hild");
    for (auto& row : current_map.squares)
        for (SQUARE& s : row) s = SQUARE{0, 0, -1};
    // Squares are indexed by row and then column, and north is the lower row, so the square
    // straight ahead is squares[9][5].
    party_x = 5;
    party_row = 10;
    party_facing = FACING_NORTH;
    // The secret door is on the far side of the square ahead, and a plain wall stands one square
    // beyond it. The count must take in the first and leave out the second.
    current_map.squares[9][5].walls = with_wall_kind(0, FACING_NORTH, WALL_SECRET_DOOR);
    current_map.squares[8][5].walls = with_wall_kind(0, FACING_NORTH, WALL_WALL);

    const int16_t light = define({.effect = EFFECT_LIGHT, .target = TARGET_SINGLE});
    int16_t undo;
    apply_spell(light, 0, PARTY_GROUP, 0, &undo);
    EXPECT_EQ(light_mask, LIGHT_SPELL);
    EXPECT_EQ(printed(), "Zap Hild.\n");

    const int16_t detect = define({.effect = EFFECT_SECRET_DOOR_DETECTION, .target = TARGET_NONE, .range = 2,
                                   .message = "Eyes open."});
    apply_spell(detect, 0, -1, -1, &undo);
    // The message gives ten feet per square, so a range of 2 becomes 20 feet.
    EXPECT_EQ(printed(), "Eyes open.\nThere is only 1 secret door within 20 feet.\n");
    // A range far beyond the map counts what is on it, at once.
    spell_table[detect].range = 32000;
    apply_spell(detect, 0, -1, -1, &undo);
    // 32000 squares are 320000 feet, more than a 16-bit number holds, so this checks the width of
    // the multiplication as well as the search stopping at the map's edge.
    EXPECT_EQ(printed(), "Eyes open.\nThere is only 1 secret door within 320000 feet.\n");

    // The Phase Door opens the first face ahead within its range, the secret
    // door one square on.
    const int16_t phase = define({.effect = EFFECT_PHASE_DOOR, .target = TARGET_NONE, .range = 2});
    in_combat = 1;  // no redraw of the view
    apply_spell(phase, 0, -1, -1, &undo);
    // Undo packs the place and the old wall into one number: row 9 times 22 plus column 5 is
    // square 203 in the low nine bits, then two bits for the facing, then the wall kind from bit
    // 11.
    EXPECT_EQ(undo, (9 * 22 + 5) | (FACING_NORTH << 9) | (WALL_SECRET_DOOR << 11));
    EXPECT_EQ(wall_kind(current_map.squares[9][5].walls, FACING_NORTH), WALL_CLEAR);
    party_facing = FACING_EAST;
    apply_spell(phase, 0, -1, -1, &undo);
    EXPECT_EQ(undo, -1);  // open ground
    printed();

    // Scry Sight shows the map round the party and waits for a key.
    const int16_t scry = define({.effect = EFFECT_SCRY_SIGHT, .target = TARGET_NONE, .message = ""});
    // The key must be queued before the cast, because the map waits for one before apply_spell
    // returns; that nothing is pending afterwards shows it was taken.
    key("Space");
    apply_spell(scry, 0, -1, -1, &undo);
    EXPECT_EQ(pending(), 0u);
    EXPECT_EQ(printed(), "\n");
}

// A spell that harms: allied monsters it aims at turn hostile, whatever
// became of the spell after it reached them; one that dissipated spares
// them.
TEST_F(SpellEffects, HarmfulSpellsTurnAlliedMonstersHostile) {
    const struct {
        const char* title;
        int16_t effect, target, range, distance;
        Save save;
        // In slot order, so a single target of 1 means the wolf. Hild's is 0 throughout: only
        // members of the monster class turn.
        uint16_t hild, wolf, bear;  // the insane bit afterwards
    } cases[] = {
        {"damage on the wolf", EFFECT_DAMAGE, TARGET_SINGLE, 3, 0, FAILS, 0, STATUS_INSANE, 0},
        {"damage the wolf saves", EFFECT_DAMAGE, TARGET_SINGLE, 3, 0, SAVES, 0, STATUS_INSANE, 0},
        {"poison on the party", EFFECT_POISON, TARGET_GROUP, 3, 0, SAVES, 0, STATUS_INSANE, STATUS_INSANE},
        {"drain level on the party", EFFECT_DRAIN_LEVEL, TARGET_GROUP, 3, 0, SAVES, 0, STATUS_INSANE, STATUS_INSANE},
        {"kill, beyond its range", EFFECT_KILL, TARGET_SINGLE, 1, 2, SAVES, 0, 0, 0},
        {"healing harms no one", EFFECT_HEAL, TARGET_GROUP, 3, 0, SAVES, 0, 0, 0},
        {"summoning neither", EFFECT_SUMMON_MONSTER, TARGET_GROUP, 3, 0, SAVES, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        party_size = 0;
        add("Hild");
        add("Wolf", CLASS_MONSTER);
        add("Bear", CLASS_MONSTER);
        for (int i = 0; i < 3; i++) set_luck(party[i], c.save);
        spell_count = BUILTIN_SPELLS;
        // The parameter is the monster the summoning case calls; the range is set per case so that
        // one of them falls short.
        const int16_t spell = define({.effect = c.effect, .target = c.target, .parameter = 6, .range = c.range});
        random_state = 1;
        // The distance is compared with the spell's range: 2 against 1 lets the kill dissipate
        // before it reaches the wolf. Slot 1 is passed for the group cases too, and there the bear
        // turns as well.
        release_spell(spell, PARTY_GROUP, 1, c.distance);
        // Masked to the one bit, since damage, poison or drain may change other parts of the
        // status.
        EXPECT_EQ(party[0].status & STATUS_INSANE, c.hild);
        EXPECT_EQ(party[1].status & STATUS_INSANE, c.wolf);
        EXPECT_EQ(party[2].status & STATUS_INSANE, c.bear);
    }
}

}  // namespace
