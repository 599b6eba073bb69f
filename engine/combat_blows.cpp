// Blows in a fight: members on monsters and on other members, monsters on
// the party and on other monsters, and monsters' ranged attacks and spells.
#include <cstdio>

#include "engine/combat_actions.h"
#include "engine/damage.h"
#include "engine/rolls.h"
#include "engine/sound.h"
#include "engine/specials.h"
#include "engine/spells.h"
#include "engine/tables.h"
#include "screen/boxes.h"
#include "screen/general.h"
#include "screen/text.h"

// Resolves blows and ranged attacks, from the choice of a victim to the damage. A member's blow
// finds its weapon, rolls to hit, tries for a critical hit and only then rolls damage; a monster's
// blow has no critical step. The functions that run a series of blows use the single blow's result
// to decide whether to go on, so those return values steer the loops. The members' battle choices
// are consulted for hiding and defending, and the round's song variables change the number of
// blows and block monster spells.
static int16_t saturate16(int32_t v)
{
    return (int16_t)(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

static void print_points(const char* format, int16_t points)
{
    char text[40];
    std::snprintf(text, sizeof text, format, points);
    print_text(text);
}

static bool is_hidden(const BATTLE_CHOICE* choices, int16_t m)
{
    // A null choices pointer means nobody is hidden. Choosing to hide is not enough: value is 0
    // after a failed roll, and that member can be struck like anyone else.
    return choices && choices[m].option == OPTION_HIDE && choices[m].value == 1;
}

static bool is_defending(const BATTLE_CHOICE* choices, int16_t m)
{
    return choices && choices[m].option == OPTION_DEFEND;
}

// ---- members' blows ------------------------------------------------------------------------

// The weapon of a blow: 0 bare hands (also for a slot that holds nothing),
// 1 the item in *item, -1 an item number the table does not have (reported).
static int16_t blow_weapon(const MEMBER* p, int16_t weapon, const ITEM** item)
{
    *item = nullptr;
    if (weapon < 0 || weapon >= INVENTORY_SLOTS || (p->inventory[weapon] & SLOT_EMPTY))
        return 0;
    // A slot holds the item number together with flag bits, so it must be masked before it can
    // index item_table. The empty flag is tested first, because an empty slot means bare hands.
    const int16_t number = (int16_t)(p->inventory[weapon] & SLOT_ITEM_MASK);
    if (number >= item_count) {
        message_box("Attempt to access non-existant item!");
        return -1;
    }
    *item = &item_table[number];
    return 1;
}

static bool fights_bare_by_dice(const MEMBER* p)
{
    // Such members carry their own bare-hand dice and extra damage in the MEMBER record. The same
    // test also keeps them from turning an ally monster hostile when they strike it.
    return p->member_class == CLASS_MONSTER || p->member_class == CLASS_ILLUSION;
}

// The bare-hand dice: a Monk's by level, a monster's or illusion's count in
// four-sided dice, everyone else one two-sided die.
DICE bare_hand_dice(const MEMBER* p)
{
    if (p->member_class == CLASS_MONK) {
        if (p->level == 0)
            return make_dice(1, 2);
        // Level 1 uses entry 0, and levels above MONK_DICE_LEVELS share the last entry. Level 0 is
        // answered above because it would index entry -1.
        return monk_damage_dice[(p->level < MONK_DICE_LEVELS ? p->level : MONK_DICE_LEVELS) - 1];
    }
    if (fights_bare_by_dice(p))
        return (DICE)((p->bare_damage_dice & 31) + 32);
    return make_dice(1, 2);
}

// The attack line and the roll to hit; false after a miss, which is told.
static bool blow_lands(const MEMBER* a, const ITEM* weapon, const char* target, int32_t bonus, int16_t target_ac)
{
    print_text(a->name);
    if (weapon) {
        print_text(" ");
        print_text(weapon->attack_verb);
        print_text(" ");
    } else {
        print_text(" punches at ");
    }
    print_text(target);
    print_text("\n");
    // The member's own bonus holds the equipped weapon's already: it counts
    // twice.
    bonus += a->hit_bonus + (weapon ? weapon->hit_bonus : 0);
    // The bonus is summed in 32 bits and clamped here, so an extreme total such as 40000 becomes
    // 32767 instead of wrapping to a negative number.
    if (roll_to_hit(a->member_class, a->level, saturate16(bonus), target_ac))
        return true;
    play_effect(SOUND_MISS);
    print_text(a->name);
    print_text(" misses!\n");
    return false;
}

static bool critical_hit(const MEMBER* a)
{
    // The skill is a percentage: 25 succeeds on rolls 1 to 25, 0 never does, and 100 or more
    // always does.
    return a->critical_skill >= random_between(1, 100);
}

// The damage of a blow that landed, told; *type its extra damage.
static int16_t blow_damage(const MEMBER* a, const ITEM* weapon, int16_t* type)
{
    DICE dice;
    if (weapon) {
        dice = weapon->damage_dice;
        print_text(" ");
        print_text(weapon->hit_verb);
        print_text(" ");
    } else {
        dice = bare_hand_dice(a);
        print_text(" and strikes for ");
    }
    // The strength bonus is added before the points are told and returned, so the message shows
    // the same number that the caller applies.
    const int16_t points = saturate16((int32_t)roll_dice(dice) + attribute_bonus(a->attributes[ATTR_ST]));
    print_points("%d points\n", points);
    // A weapon's extra damage needs its own percentage roll on each hit. A monster or illusion
    // striking bare-handed applies its extra damage on every hit, and other bare-handed members
    // have none.
    if (weapon)
        *type = weapon->extra_chance >= random_between(1, 100) ? weapon->extra_damage : (int16_t)DAMAGE_NOTHING;
    else
        *type = fights_bare_by_dice(a) ? a->bare_extra_damage : (int16_t)DAMAGE_NOTHING;
    return points;
}

int16_t member_hits_member(int16_t m, int16_t t, int16_t weapon, bool defends)
{
    if (m < 0 || m >= party_size || t < 0 || t >= party_size)
        return HIT_MISSED;
    const MEMBER* a = &party[m];
    MEMBER* target = &party[t];
    const ITEM* item;
    // An item number outside the table ends the blow before anything is rolled, and the caller
    // sees an ordinary miss.
    if (blow_weapon(a, weapon, &item) < 0)
        return HIT_MISSED;
    // Striking an ally monster turns it hostile, hit or miss.
    if (!fights_bare_by_dice(a) && target->member_class == CLASS_MONSTER)
        target->status |= STATUS_INSANE;
    // Whatever protects the target is taken off the attacker's bonus: a dexterity bonus of 2 and
    // defending give -6.
    const int32_t bonus = -(int32_t)attribute_bonus(target->attributes[ATTR_DX]) - (defends ? 4 : 0);
    if (!blow_lands(a, item, target->name, bonus, target->armor_class))
        return HIT_MISSED;
    // A critical hit kills outright, so no damage is rolled. The result is 1, the value on which
    // member_attacks_member ends its series.
    if (critical_hit(a)) {
        print_text(a->name);
        print_text(" critically hits ");
        print_text(target->name);
        print_text(".\n");
        kill_member(t);
        return HIT_SLAYING_CRITICAL;
    }
    int16_t type;
    const int16_t points = blow_damage(a, item, &type);
    return damage_member(t, points, type);
}

int16_t member_hits_monster(int16_t m, int16_t g, int16_t k, int16_t weapon)
{
    // The check also covers k = -1, which random_live_monster returns for a group with nobody
    // living. The -1 returned here ends the caller's series of blows.
    if (m < 0 || m >= party_size || !is_group(g) || k < 0 || k >= group_size(g))
        return -1;
    const MEMBER* a = &party[m];
    const ITEM* item;
    if (blow_weapon(a, weapon, &item) < 0)
        return g;
    const char* name = group_monster(g)->name;
    if (!blow_lands(a, item, name, 0, groups[g].armor_class[k]))
        return g;
    if (critical_hit(a)) {
        play_effect(SOUND_MONSTER_DIES);
        print_text(a->name);
        print_text(" critically hits and slays ");
        print_text(name);
        print_text("\n");
        // The hit points are set directly, without damage_monster, so neither the size nor the
        // type of the damage matters.
        groups[g].hp[k] = -1;
        // The slain monster may have been the last of its group, so the next blow needs a newly
        // picked group within reach, or -1 when none is left.
        return random_melee_group();
    }
    int16_t type;
    const int16_t points = blow_damage(a, item, &type);
    // Only a kill leads to a new choice of group; after a hit that leaves the monster alive, the
    // series stays with group g.
    if (damage_monster(g, k, points, type) == MONSTER_KILLED)
        return random_melee_group();
    return g;
}

void melee_attack(int16_t m, int16_t group, int16_t target, int16_t weapon)
{
    // This single blow has no battle choices to look at, so a member target never gets the
    // defending bonus here, and the blow's result is dropped.
    if (group == PARTY_GROUP)
        member_hits_member(m, target, weapon, false);
    else
        member_hits_monster(m, group, target, weapon);
}

void member_attacks_monsters(int16_t m, BATTLE_CHOICE* choice)
{
    // The song adds one blow to the member's own number, so 2 attacks become 3 for the round.
    const int16_t blows = (int16_t)(party[m].attacks + song_extra_attack);
    // With no group in reach this is -1 and the loop does not start. Each blow picks a new random
    // living monster, so a series can be spread over several monsters of a group.
    int16_t g = random_melee_group();
    for (int16_t i = 0; i < blows && g != -1; i++)
        g = member_hits_monster(m, g, random_live_monster(g), choice->value);
}

void member_attacks_member(int16_t m, BATTLE_CHOICE* choices)
{
    // Hiding is checked once, before the first blow: a hidden target is spared the whole series.
    const int16_t t = choices[m].target_index;
    if (t < 0 || t >= party_size || is_hidden(choices, t))
        return;
    const int16_t blows = (int16_t)(party[m].attacks + song_extra_attack);
    // The series ends early when a blow returns 1, the result that a slaying critical also gives.
    // Misses and other results let it continue.
    for (int16_t i = 0; i < blows; i++)
        if (member_hits_member(m, t, choices[m].value, is_defending(choices, t)) == 1)
            break;
}

// ---- monsters' blows -----------------------------------------------------------------------

// One blow of monster k of group g on a victim: the points of a hit (told),
// or -1 after a miss (told).
static int16_t monster_blow(int16_t g, int16_t k, const char* victim, int16_t bonus, int16_t victim_ac)
{
    const MONSTER* type = group_monster(g);
    print_text(type->name);
    print_text(" ");
    print_text(type->attack_message);
    print_text(" ");
    print_text(victim);
    print_text("\n");
    // A miss has to be -1 and not 0, because the callers pass any result from 0 up on as a hit.
    if (!roll_to_hit(CLASS_MONSTER, groups[g].level[k], bonus, victim_ac)) {
        play_effect(SOUND_MISS);
        print_text(type->name);
        print_text(" misses!\n");
        return -1;
    }
    const int16_t points = roll_dice(type->damage_dice);
    print_points(" and hits, for %d points\n", points);
    return points;
}

void monster_hits_member(int16_t g, int16_t k, BATTLE_CHOICE* choices)
{
    // With nobody in the party there is nobody to strike.
    if (!is_group(g) || party_size <= 0)
        return;
    // Only the front positions can be struck. A party of two gives indexes 0 to 1, while a party
    // larger than FRONT_POSITIONS is cut off at the last front position.
    const int16_t front = party_size - 1 < FRONT_POSITIONS - 1 ? (int16_t)(party_size - 1) : (int16_t)(FRONT_POSITIONS - 1);
    // One victim is drawn for all the blows. If that member is dead or hidden the monster loses
    // its attack, since no other victim is drawn.
    const int16_t t = random_between(0, front);
    const MEMBER* target = &party[t];
    if ((target->status & STATUS_DEAD) || is_hidden(choices, t))
        return;
    const MONSTER* type = group_monster(g);
    const int16_t blows = monster_blows(type);
    for (int16_t i = 0; i < blows; i++) {
        // With a hit modifier of 3, a dexterity bonus of 1 and a defending target, the blow is
        // rolled with 3 - 1 - 4 = -2.
        const int32_t bonus = (int32_t)groups[g].hit_modifier[k] - attribute_bonus(target->attributes[ATTR_DX]) -
                              (is_defending(choices, t) ? 4 : 0);
        const int16_t points = monster_blow(g, k, target->name, saturate16(bonus), target->armor_class);
        if (points >= 0 && damage_member(t, points, type->extra_damage) == 1)
            break;
    }
}

void monster_hits_monster(int16_t g, int16_t k, int16_t d)
{
    // A group that has just emptied offers no victim.
    if (!is_group(g) || !is_group(d) || group_size(d) <= 0)
        return;
    // The roll from 1 to the group's size is shifted down to an index from 0. The check above
    // keeps an empty group from giving the range 1 to 0.
    const int16_t victim = (int16_t)(random_between(1, group_size(d)) - 1);
    const MONSTER* type = group_monster(g);
    const int16_t blows = monster_blows(type);
    for (int16_t i = 0; i < blows; i++) {
        // Between monsters the modifier goes in unchanged: there is no dexterity or defending to
        // take off.
        const int16_t points =
            monster_blow(g, k, group_monster(d)->name, groups[g].hit_modifier[k], groups[d].armor_class[victim]);
        if (points >= 0 && damage_monster(d, victim, points, type->extra_damage) == MONSTER_KILLED)
            break;
    }
}

// ---- ranged attacks --------------------------------------------------------------------------

static void say_ranged(const MONSTER* type, const char* victim)
{
    print_text(type->name);
    print_text(" ");
    print_text(type->ranged_message);
    if (victim) {
        print_text(" ");
        print_text(victim);
    }
    print_text("\n");
}

static void spell_fails(const MONSTER* type, const char* how)
{
    print_text(type->name);
    print_text(how);
    play_effect(SOUND_FAILURE);
}

static void monster_casts(int16_t g, int16_t spell, int16_t victim)
{
    const MONSTER* type = group_monster(g);
    // The spell number comes from the monster file.
    if (spell >= spell_count) {
        message_box("Attempt to access non-existant spell!");
        return;
    }
    const int32_t distance = groups[g].distance, range = type->ranged_range;
    say_ranged(type, nullptr);
    play_effect(SOUND_SPELL);
    if (spell_shield) {
        spell_fails(type, "'s spell shatters against Mirl's Carrack!\n");
        return;
    }
    // A spell of the normal range kind stops at the monster's range; other kinds carry up to twice
    // as far. With range 3 and distance 5 a normal spell fails and another kind goes on, and at
    // distance 7 both fail.
    if ((spell_table[spell].range_kind == RANGE_NORMAL && range < distance) || 2 * range < distance) {
        spell_fails(type, "'s spell reaches its range and dissipates!\n");
        return;
    }
    int16_t points = roll_dice(type->ranged_dice);
    // Only spells of the farther-reaching kinds can get here beyond the range, and they arrive at
    // half strength, rounded down: 9 points become 4.
    if (range < distance)
        points = (int16_t)(points >> 1);
    if (in_antimagic_zone()) {
        spell_fails(type, "'s spell fizzles out!\n");
        return;
    }
    resolve_spell(spell, points, PARTY_GROUP, victim, type->ranged_range);
}

void monster_ranged_attack(int16_t g)
{
    if (!is_group(g))
        return;
    // Nobody alive: no victim, and no member outside the party is named.
    const int16_t victim = random_other_member(-1);
    const MONSTER* type = group_monster(g);
    // The monster's kind is tested before any message, so a monster without a ranged attack passes
    // its turn silently.
    if (victim < 0 || victim >= party_size || type->ranged_kind <= RANGED_NONE)
        return;
    const int16_t distance = groups[g].distance;
    switch (type->ranged_kind) {
    case RANGED_ONE_FOE: {
        // Out of range, this attack ends without a message; a spell in the same position is
        // announced first and then fails.
        if (type->ranged_range < distance)
            return;
        const int16_t points = roll_dice(type->ranged_dice);
        say_ranged(type, party[victim].name);
        print_points(" and hits, for %d points\n", points);
        damage_member(victim, points, type->ranged_extra_damage);
        break;
    }
    case RANGED_GROUP: {
        if (type->ranged_range < distance)
            return;
        // One roll serves the whole party, and the drawn victim is not used for this kind.
        const int16_t points = roll_dice(type->ranged_dice);
        say_ranged(type, nullptr);
        print_points(" for %d points\n", points);
        damage_party(points, type->ranged_extra_damage);
        break;
    }
    default:
        // The remaining kinds encode a spell: the spell's number is the kind less RANGED_SPELL.
        // Distance is not checked here because monster_casts applies its own range rules.
        monster_casts(g, (int16_t)(type->ranged_kind - RANGED_SPELL), victim);
        break;
    }
}
