// What a spell does to its target: one member, one monster, the whole party
// or a monster group, by the spell's target kind and the group aimed at.
#include <cstdint>

#include "engine/combat_actions.h"
#include "engine/damage.h"
#include "engine/encounters.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "engine/rolls.h"
#include "engine/running_spells.h"
#include "engine/specials.h"
#include "engine/spells.h"
#include "engine/tables.h"
#include "screen/text.h"

namespace {

// What a target address comes to for a spell.
enum Aim { AIM_NOTHING, AIM_MEMBER, AIM_MONSTER, AIM_PARTY, AIM_GROUP };

// Turns a target address into one of the five cases the effect functions switch on. The spell must
// already be a valid table index, since spell_target reads the table unchecked. For group kinds
// the index is ignored, so callers may pass -1; for a single target it must lie inside the party
// or the group. With four members, index 3 gives AIM_MEMBER and index 4 gives AIM_NOTHING.
Aim aim_of(int16_t spell, int16_t group, int16_t index)
{
    switch (spell_target(spell)) {
    case TARGET_SINGLE:
        if (group == PARTY_GROUP)
            return index >= 0 && index < party_size ? AIM_MEMBER : AIM_NOTHING;
        if (is_group(group) && index >= 0 && index < group_size(group))
            return AIM_MONSTER;
        return AIM_NOTHING;
    case TARGET_GROUP:
    case TARGET_ALL_GROUPS:
        if (group == PARTY_GROUP)
            return AIM_PARTY;
        return is_group(group) ? AIM_GROUP : AIM_NOTHING;
    // An untargeted spell has no address to check, so it ends up as AIM_NOTHING too; effects such
    // as light or summoning do not consult the aim.
    default:
        return AIM_NOTHING;
    }
}

// Prints the spell's own text, then the target's name when the spell has a target. Other kinds get
// the text and a newline alone.
void print_spell_message(int16_t spell, int16_t group, int16_t index)
{
    print_text(spell_table[spell].message);
    switch (spell_target(spell)) {
    case TARGET_SINGLE:
        print_text(" ");
        // The aim is tested before the index or group is used, so a bad address never reaches
        // party[] or group_monster here.
        if (aim_of(spell, group, index) == AIM_MEMBER)
            print_text(party[index].name);
        else if (aim_of(spell, group, index) == AIM_MONSTER)
            print_text(group_monster(group)->name);
        print_text(".");
        break;
    case TARGET_GROUP:
    case TARGET_ALL_GROUPS:
        print_text(" ");
        if (group == PARTY_GROUP) {
            print_text("the whole party!");
        } else if (is_group(group)) {
            print_text("a group of ");
            print_text(group_monster(group)->name);
            print_text("(s).");
        }
        break;
    }
    print_text("\n");
}

// Sixteen-bit arithmetic, as the records hold it.
int16_t plus(int16_t a, int16_t b)
{
    // The sum is formed in 32 bits and then narrowed, so it wraps instead of stopping at the
    // limit: 32767 plus 1 becomes -32768.
    return (int16_t)((int32_t)a + b);
}

void heal(Aim aim, int16_t amount, int16_t group, int16_t index)
{
    switch (aim) {
    case AIM_MEMBER: heal_member(index, amount); break;
    case AIM_MONSTER: heal_monster(group, index, amount); break;
    case AIM_PARTY: heal_party(amount); break;
    case AIM_GROUP: heal_group(group, amount); break;
    default: break;
    }
}

// Only members are raised from the dead, and for them the amount plays no part. Monsters and
// monster groups are healed by the amount instead.
void resurrect(Aim aim, int16_t amount, int16_t group, int16_t index)
{
    switch (aim) {
    case AIM_MEMBER: raise_member(index); break;
    case AIM_PARTY:
        // Goes through the slots one by one, with no test here of who is dead; raise_member gets
        // each of them.
        for (int16_t i = 0; i < party_size; i++)
            raise_member(i);
        break;
    default: heal(aim, amount, group, index); break;
    }
}

// Youth or Restore Lost Levels for a member.
void restore_member(int16_t effect, int16_t m)
{
    if (effect == EFFECT_YOUTH)
        restore_youth(m);
    else
        restore_levels(m);
}

// Youth and Restore Lost Levels: on monsters both give back the type's level.
void restore(Aim aim, int16_t effect, int16_t group, int16_t index)
{
    switch (aim) {
    case AIM_MEMBER: restore_member(effect, index); break;
    case AIM_MONSTER: restore_monster_level(group, index); break;
    case AIM_PARTY:
        for (int16_t i = 0; i < party_size; i++)
            restore_member(effect, i);
        break;
    case AIM_GROUP: restore_group_level(group); break;
    default: break;
    }
}

// A single target that saves takes half, rounded down: 7 points become 3. A party or a group is
// handed the full amount, with no save rolled at this level.
void damage(Aim aim, int16_t amount, int16_t group, int16_t index)
{
    switch (aim) {
    case AIM_MEMBER: {
        const int16_t points = target_saves(group, index) ? (int16_t)(amount >> 1) : amount;
        // The spell's damage carries no extra effect of its own; poison, stoning and the like come
        // from the separate status effects.
        damage_member(index, points, DAMAGE_NOTHING);
        break;
    }
    case AIM_MONSTER: {
        const int16_t points = target_saves(group, index) ? (int16_t)(amount >> 1) : amount;
        damage_monster(group, index, points, DAMAGE_NOTHING);
        break;
    }
    case AIM_PARTY: damage_party(amount, DAMAGE_NOTHING); break;
    case AIM_GROUP: damage_group(group, amount, DAMAGE_NOTHING); break;
    default: break;
    }
}

// A save here spares the single target completely, where in damage it still costs half. Party and
// group go to their own functions without a roll here.
void kill(Aim aim, int16_t group, int16_t index)
{
    switch (aim) {
    case AIM_MEMBER:
        if (!target_saves(group, index))
            kill_member(index);
        break;
    case AIM_MONSTER:
        if (!target_saves(group, index))
            kill_monster(group, index);
        break;
    case AIM_PARTY: kill_party(); break;
    case AIM_GROUP: slay_group(group); break;
    default: break;
    }
}

// Age or Drain Level for a member.
void wither_member(int16_t effect, int16_t m)
{
    if (effect == EFFECT_AGE)
        age_member(m);
    else
        drain_level(m);
}

// Age and Drain Level: on monsters both drain a level; members and monsters
// that save are spared, one by one.
void wither(Aim aim, int16_t effect, int16_t group, int16_t index)
{
    switch (aim) {
    case AIM_MEMBER:
        if (!target_saves(group, index))
            wither_member(effect, index);
        break;
    case AIM_MONSTER:
        if (!target_saves(group, index))
            drain_monster_level(group, index);
        break;
    case AIM_PARTY:
        // Each member rolls his own save, so one spell can age some of the party and leave the
        // others as they were.
        for (int16_t i = 0; i < party_size; i++)
            if (!target_saves(PARTY_GROUP, i))
                wither_member(effect, i);
        break;
    // The effect is not passed on, because age and level drain come to the same thing for
    // monsters.
    case AIM_GROUP: drain_group_level(group); break;
    default: break;
    }
}

void dispel_illusions(Aim aim, int16_t group, int16_t index)
{
    switch (aim) {
    case AIM_MEMBER: dispel_member_illusion(index); break;
    case AIM_MONSTER: dispel_illusion(group, index); break;
    case AIM_PARTY: dispel_party_illusions(); break;
    case AIM_GROUP: dispel_group_illusions(group); break;
    default: break;
    }
}

// Switches on the target kind and not on an Aim, because an untargeted dispel has a meaning of its
// own: it ends all spells. As an Aim it would look the same as a bad address. The group and index
// are passed on unchecked.
void dispel_magic(int16_t spell, int16_t group, int16_t index)
{
    switch (spell_target(spell)) {
    case TARGET_SINGLE: end_target_spells(group, index); break;
    case TARGET_GROUP:
    case TARGET_ALL_GROUPS: end_group_spells(group); break;
    default: dispel_all_spells(); break;
    }
}

// Songs belong to members, so a spell aimed at a monster or a monster group does nothing.
void regenerate_songs(Aim aim, int16_t n, int16_t index)
{
    if (aim == AIM_MEMBER)
        add_torv_songs(index, n);
    else if (aim == AIM_PARTY)
        add_party_torv_songs(n);
}

// Returns the party slot the newcomer took, or a negative value if none joined. spell_effect hands
// that slot back as the undo value, which resolve_spell stores with the running spell.
int16_t summon(int16_t monster, bool illusion)
{
    const int16_t slot = join_monster(monster);
    // The class is overwritten after joining, and only for a valid slot. An illusion thus no
    // longer matches CLASS_MONSTER, the class is_monster_ally looks for when a harmful spell hits
    // the party.
    if (slot >= 0 && illusion)
        party[slot].member_class = CLASS_ILLUSION;
    return slot;
}

}  // namespace

// Tells which effects may be repeated while their spell runs. Those listed as false make a lasting
// change once, and repeating them would pile it up: an armor bonus of 2 applied on three steps
// would come to 6. Numbers outside the effect table also give false.
bool effect_acts_every_step(int16_t effect)
{
    switch (effect) {
    case EFFECT_SUMMON_MONSTER:
    case EFFECT_SUMMON_ILLUSION:
    case EFFECT_ARMOR_CLASS_BONUS:
    case EFFECT_HIT_BONUS:
    case EFFECT_TRAP_DESTRUCTION:
    case EFFECT_PHASE_DOOR:
        return false;
    default:
        return effect >= 0 && effect < SPELL_EFFECT_COUNT;
    }
}

// A cure and the harm it undoes share one bit, so spell_effect can use this mapping for both
// directions. Effects that touch no status give 0.
uint16_t effect_status_bit(int16_t effect)
{
    switch (effect) {
    case EFFECT_CURE_POISON:
    case EFFECT_POISON:
        return STATUS_POISONED;
    case EFFECT_CURE_INSANITY:
    case EFFECT_CAUSE_INSANITY:
        return STATUS_INSANE;
    case EFFECT_DISPOSSESS:
    case EFFECT_POSSESS:
        return STATUS_POSSESSED;
    case EFFECT_STONE_TO_FLESH:
    case EFFECT_FLESH_TO_STONE:
        return STATUS_STONED;
    case EFFECT_CURE_PARALYSIS:
    case EFFECT_PARALYZE:
        return STATUS_PARALYZED;
    default:
        return 0;
    }
}

// Clears the given bits from whatever the spell is aimed at. No save is rolled, unlike in
// spell_inflict_status. The range check must come first, as aim_of indexes the spell table.
void spell_cure_status(uint16_t bits, int16_t spell, int16_t group, int16_t index)
{
    if (spell < 0 || spell >= spell_count)
        return;
    switch (aim_of(spell, group, index)) {
    case AIM_MEMBER: clear_member_status(bits, index); break;
    case AIM_MONSTER: clear_monster_status(bits, group, index); break;
    case AIM_PARTY: clear_party_status(bits); break;
    case AIM_GROUP: clear_group_status(bits, group); break;
    default: break;
    }
}

// A single target that saves keeps its status unchanged. For the party or a group the bits are
// handed on whole, without a save at this level.
void spell_inflict_status(uint16_t bits, int16_t spell, int16_t group, int16_t index)
{
    if (spell < 0 || spell >= spell_count)
        return;
    switch (aim_of(spell, group, index)) {
    case AIM_MEMBER:
        if (!target_saves(group, index))
            set_member_status(bits, index);
        break;
    case AIM_MONSTER:
        if (!target_saves(group, index))
            set_monster_status(bits, group, index);
        break;
    case AIM_PARTY: set_party_status(bits); break;
    case AIM_GROUP: set_group_status(bits, group); break;
    default: break;
    }
}

// Lower armor class is better, so a bonus is subtracted: class 5 with n of 2 becomes 3. A negative
// n raises a member's class again by the same amount. The spell index is not checked here and must
// be valid.
void spell_armor_bonus(int16_t spell, int16_t group, int16_t index, int16_t n)
{
    switch (aim_of(spell, group, index)) {
    case AIM_MEMBER: party[index].armor_class = plus(party[index].armor_class, (int16_t)-n); break;
    case AIM_MONSTER: lower_monster_ac(group, index, n); break;
    case AIM_PARTY:
        for (int16_t i = 0; i < party_size; i++)
            party[i].armor_class = plus(party[i].armor_class, (int16_t)-n);
        break;
    case AIM_GROUP: lower_group_ac(group, n); break;
    default: break;
    }
}

// The counterpart of spell_armor_bonus, with the sign the other way: n is added, so a hit bonus of
// 1 with n of 2 becomes 3. The same need for a valid spell index holds.
void spell_hit_bonus(int16_t spell, int16_t group, int16_t index, int16_t n)
{
    switch (aim_of(spell, group, index)) {
    case AIM_MEMBER: party[index].hit_bonus = plus(party[index].hit_bonus, n); break;
    case AIM_MONSTER: adjust_monster_to_hit(group, index, n); break;
    case AIM_PARTY:
        for (int16_t i = 0; i < party_size; i++)
            party[i].hit_bonus = plus(party[i].hit_bonus, n);
        break;
    case AIM_GROUP: adjust_group_to_hit(group, n); break;
    default: break;
    }
}

// Carries out the effect without printing the spell's message. The undo value stays -1 unless a
// summoning or a phase door stores its result there; the pointer must not be null. The rolled
// amount matters only to healing, resurrection and damage, while other effects take their strength
// from the spell's parameter or range.
void spell_effect(int16_t spell, int16_t amount, int16_t group, int16_t index, int16_t* undo)
{
    *undo = -1;
    if (spell < 0 || spell >= spell_count)
        return;
    const SPELL& s = spell_table[spell];
    const Aim aim = aim_of(spell, group, index);
    switch (s.effect) {
    case EFFECT_HEAL:
        heal(aim, amount, group, index);
        break;
    case EFFECT_RESURRECT:
        resurrect(aim, amount, group, index);
        break;
    // The five cures differ only in the status bit, which effect_status_bit supplies.
    case EFFECT_CURE_POISON:
    case EFFECT_CURE_INSANITY:
    case EFFECT_DISPOSSESS:
    case EFFECT_STONE_TO_FLESH:
    case EFFECT_CURE_PARALYSIS:
        spell_cure_status(effect_status_bit(s.effect), spell, group, index);
        break;
    case EFFECT_YOUTH:
    case EFFECT_RESTORE_LEVELS:
        restore(aim, s.effect, group, index);
        break;
    case EFFECT_DAMAGE:
        damage(aim, amount, group, index);
        break;
    case EFFECT_KILL:
        kill(aim, group, index);
        break;
    case EFFECT_POISON:
    case EFFECT_CAUSE_INSANITY:
    case EFFECT_POSSESS:
    case EFFECT_FLESH_TO_STONE:
    case EFFECT_PARALYZE:
        spell_inflict_status(effect_status_bit(s.effect), spell, group, index);
        break;
    case EFFECT_AGE:
    case EFFECT_DRAIN_LEVEL:
        wither(aim, s.effect, group, index);
        break;
    case EFFECT_SUMMON_MONSTER:
        *undo = summon(s.parameter, false);
        break;
    case EFFECT_SUMMON_ILLUSION:
        *undo = summon(s.parameter, true);
        break;
    case EFFECT_DISPEL_ILLUSION:
        dispel_illusions(aim, group, index);
        break;
    case EFFECT_SCRY_SIGHT:
        show_map(1);
        break;
    case EFFECT_LIGHT:
        add_light(LIGHT_SPELL);
        break;
    case EFFECT_ARMOR_CLASS_BONUS:
        spell_armor_bonus(spell, group, index, s.parameter);
        break;
    case EFFECT_HIT_BONUS:
        spell_hit_bonus(spell, group, index, s.parameter);
        break;
    // Guards are counted, so each casting adds one, and traps stay disabled until the count is
    // back at 0.
    case EFFECT_TRAP_DESTRUCTION:
        adjust_trap_guard(1);
        break;
    // The spell's range serves here as the reach of the detection, not as a distance to a target.
    case EFFECT_SECRET_DOOR_DETECTION:
        detect_secret_doors(s.range);
        break;
    case EFFECT_PHASE_DOOR:
        *undo = open_wall_ahead(s.range);
        break;
    case EFFECT_DISPEL_MAGIC:
        dispel_magic(spell, group, index);
        break;
    case EFFECT_REGENERATE_SONGS:
        regenerate_songs(aim, s.parameter, index);
        break;
    // An effect number with no case changes nothing, and undo keeps its -1.
    default:
        break;
    }
}

// Prints the message and then runs the effect. The order matters: the text names the target from
// the party or group as it stands before the effect can change it. The index is checked here as
// well as in spell_effect, because the message reads the table first.
void apply_spell(int16_t spell, int16_t amount, int16_t group, int16_t index, int16_t* undo)
{
    *undo = -1;
    if (spell < 0 || spell >= spell_count)
        return;
    print_spell_message(spell, group, index);
    spell_effect(spell, amount, group, index, undo);
}
