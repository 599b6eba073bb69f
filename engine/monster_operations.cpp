// What happens to monsters: damage with its extra effects, death, healing,
// conditions, levels, illusions, armour and to-hit changes, one monster or
// a whole group at a time; their saving throws and magic resistance.
#include "engine/combat_actions.h"
#include "engine/damage.h"
#include "engine/rolls.h"
#include "engine/sound.h"
#include "engine/tables.h"
#include "screen/general.h"
#include "screen/text.h"

// The order of the tests matters: group_size is asked only once g is known to be a group. A dead
// monster still passes, so callers that care look at its hp themselves.
static bool is_monster(int16_t g, int16_t k)
{
    return is_group(g) && k >= 0 && k < group_size(g);
}

// Callers add or subtract in 32 bits and saturate here, so a large change cannot wrap round to the
// other sign. Levels, armour class and to-hit modifiers go through it as well as hit points.
static int16_t clamp_hp(int32_t hp)
{
    return (int16_t)(hp < -32768 ? -32768 : hp > 32767 ? 32767 : hp);
}

static void say_name(int16_t g, const char* phrase)
{
    print_text(group_monster(g)->name);
    print_text(phrase);
}

// ---- one monster ---------------------------------------------------------------------------

void kill_monster(int16_t g, int16_t k)
{
    // Negative hp is the mark of death. Testing it here keeps the message and the sound to one per
    // death.
    if (!is_monster(g, k) || groups[g].hp[k] < 0)
        return;
    groups[g].hp[k] = -1;
    say_name(g, " dies!\n");
    play_effect(SOUND_MONSTER_DIES);
}

static bool resists(int16_t g)
{
    // A resistance of 30 resists on a roll of 30 or less; a resistance of 0 never does, since the
    // lowest roll is 1.
    return group_monster(g)->resistance >= random_between(1, 100);
}

static void report(int16_t type, int16_t g)
{
    print_text(damage_type_phrases[type]);
    say_name(g, ".\n");
}

// A condition that takes hold unless the monster has it, resists or saves.
static void condition_effect(int16_t g, int16_t k, int16_t type, uint16_t bit)
{
    if (groups[g].status[k] & bit)
        return;
    // Resistance is rolled first and the saving throw only if that fails; either one stops the
    // condition without a message.
    if (resists(g) || target_saves(g, k))
        return;
    groups[g].status[k] |= bit;
    report(type, g);
}

int16_t damage_monster(int16_t g, int16_t k, int16_t amount, int16_t type)
{
    // Leaving here also skips the extra effect, so a dead monster gets no rolls and no messages.
    if (!is_monster(g, k) || groups[g].hp[k] <= 0)
        return MONSTER_ALREADY_DEAD;
    GROUP* group = &groups[g];
    switch (type) {
    case DAMAGE_POISON:
        // Poison allows neither resistance nor a saving throw. A monster already poisoned skips
        // the report but still takes the damage below.
        if (!(group->status[k] & STATUS_POISONED)) {
            group->status[k] |= STATUS_POISONED;
            report(type, g);
        }
        break;
    case DAMAGE_LEVEL_DRAIN:
    case DAMAGE_AGING:
        // Both types cost one level on top of the hit points. If that kills, the early return
        // matters: going on would set hp back to 0 and announce a second death.
        if (!resists(g) && !target_saves(g, k)) {
            report(type, g);
            drain_monster_level(g, k);
            // Drained of its last level it has died already, once.
            if (group->hp[k] < 0)
                return MONSTER_KILLED;
        }
        break;
    case DAMAGE_INSANITY:
        condition_effect(g, k, type, STATUS_INSANE);
        break;
    case DAMAGE_POSSESSION:
        condition_effect(g, k, type, STATUS_POSSESSED);
        break;
    case DAMAGE_STONED:
        condition_effect(g, k, type, STATUS_STONED);
        break;
    case DAMAGE_PARALYSIS:
        condition_effect(g, k, type, STATUS_PARALYZED);
        break;
    case DAMAGE_CRITICAL_HIT:
        if (!target_saves(g, k)) {
            report(type, g);
            // Not the end of the death yet: the subtraction below still runs. An amount of 6 gives
            // -7, which then takes the ordinary path to kill_monster.
            group->hp[k] = -1;
        }
        break;
    default:  // nothing, Item-zot, Point Phaze and any other value
        break;
    }
    group->hp[k] = clamp_hp((int32_t)group->hp[k] - amount);
    if (group->hp[k] > 0) {
        play_effect(SOUND_MONSTER_HURT);
        return MONSTER_LIVES;
    }
    // kill_monster ignores a monster with negative hp, so the value is brought up to 0 first. A
    // monster with 5 hp hit for 9 goes to -4, then 0, and kill_monster leaves it at -1.
    group->hp[k] = 0;
    kill_monster(g, k);
    return MONSTER_KILLED;
}

void heal_monster(int16_t g, int16_t k, int16_t amount)
{
    if (!is_monster(g, k))
        return;
    const DICE d = group_monster(g)->hp_dice;
    // The cap is the highest roll of the hit dice: the low five bits hold the number of dice less
    // one, the top three index dice_sides. A byte of 0x23 means 4 dice of dice_sides[1] sides.
    const int32_t most = (int32_t)((d & 31) + 1) * dice_sides[(d >> 5) & 7];
    int32_t hp = (int32_t)groups[g].hp[k] + amount;
    if (hp > most)
        hp = most;
    groups[g].hp[k] = clamp_hp(hp);
    play_effect(SOUND_MONSTER_HEALED);
}

void clear_monster_status(uint16_t bits, int16_t g, int16_t k)
{
    if (is_monster(g, k))
        groups[g].status[k] &= (uint16_t)~bits;
}

// No saving throw is made here; set_group_status rolls one for each monster before calling.
void set_monster_status(uint16_t bits, int16_t g, int16_t k)
{
    if (is_monster(g, k))
        groups[g].status[k] |= bits;
}

void restore_monster_level(int16_t g, int16_t k)
{
    // Each monster carries its own current level, while the group's monster record keeps the
    // undrained one to restore from.
    if (is_monster(g, k))
        groups[g].level[k] = group_monster(g)->level;
}

void drain_monster_level(int16_t g, int16_t k)
{
    if (!is_monster(g, k))
        return;
    groups[g].level[k] = clamp_hp((int32_t)groups[g].level[k] - 1);
    // A monster of level 1 drops to 0 and dies, printing this line and then the one from
    // kill_monster.
    if (groups[g].level[k] == 0) {
        say_name(g, " is totally drained of life!\n");
        kill_monster(g, k);
    }
}

void dispel_illusion(int16_t g, int16_t k)
{
    if (!is_monster(g, k) || !group_monster(g)->illusion)
        return;
    // Marks the death directly instead of calling kill_monster, so the illusion vanishes without
    // the dying message or its sound.
    groups[g].hp[k] = -1;
    print_text("An illusionary ");
    say_name(g, " disappears!\n");
}

void lower_monster_ac(int16_t g, int16_t k, int16_t n)
{
    // A negative n raises the value instead.
    if (is_monster(g, k))
        groups[g].armor_class[k] = clamp_hp((int32_t)groups[g].armor_class[k] - n);
}

void adjust_monster_to_hit(int16_t g, int16_t k, int16_t n)
{
    if (is_monster(g, k))
        groups[g].hit_modifier[k] = clamp_hp((int32_t)groups[g].hit_modifier[k] + n);
}

// ---- a whole group ------------------------------------------------------------------------

void slay_group(int16_t g)
{
    // A g that is no group ends the loop before group_size is called. Killing only marks hp, so
    // the indexes do not shift while the loop runs.
    for (int16_t k = 0; is_group(g) && k < group_size(g); k++)
        if (!target_saves(g, k))
            kill_monster(g, k);
}

void damage_group(int16_t g, int16_t amount, int16_t type)
{
    // A save halves the amount, rounding down: 9 becomes 4. The extra effect of the type makes its
    // own rolls in damage_monster, so a monster can save for half and still be paralyzed.
    for (int16_t k = 0; is_group(g) && k < group_size(g); k++)
        damage_monster(g, k, target_saves(g, k) ? (int16_t)(amount >> 1) : amount, type);
}

void heal_group(int16_t g, int16_t amount)
{
    for (int16_t k = 0; is_group(g) && k < group_size(g); k++)
        heal_monster(g, k, amount);
}

void clear_group_status(uint16_t bits, int16_t g)
{
    for (int16_t k = 0; is_group(g) && k < group_size(g); k++)
        clear_monster_status(bits, g, k);
}

void set_group_status(uint16_t bits, int16_t g)
{
    for (int16_t k = 0; is_group(g) && k < group_size(g); k++)
        if (!target_saves(g, k))
            set_monster_status(bits, g, k);
}

void restore_group_level(int16_t g)
{
    for (int16_t k = 0; is_group(g) && k < group_size(g); k++)
        restore_monster_level(g, k);
}

void drain_group_level(int16_t g)
{
    // Only the saving throw protects here; magic resistance is not consulted, unlike the drain
    // that comes with a blow in damage_monster.
    for (int16_t k = 0; is_group(g) && k < group_size(g); k++)
        if (!target_saves(g, k))
            drain_monster_level(g, k);
}

void dispel_group_illusions(int16_t g)
{
    for (int16_t k = 0; is_group(g) && k < group_size(g); k++)
        dispel_illusion(g, k);
}

void lower_group_ac(int16_t g, int16_t n)
{
    for (int16_t k = 0; is_group(g) && k < group_size(g); k++)
        lower_monster_ac(g, k, n);
}

void adjust_group_to_hit(int16_t g, int16_t n)
{
    for (int16_t k = 0; is_group(g) && k < group_size(g); k++)
        adjust_monster_to_hit(g, k, n);
}

// ---- saving throws and resistance ------------------------------------------------------------

bool monster_saving_roll(int16_t g, int16_t k)
{
    // A monster marked dead never saves. The level used below is the current one, so draining a
    // monster also changes its later saves.
    if (!is_monster(g, k) || groups[g].hp[k] == -1)
        return false;
    return roll_save(CLASS_MONSTER, groups[g].level[k], 0);
}

bool group_resists_spell(int16_t spell, int16_t g, int16_t k)
{
    (void)k;
    // The range test has to come before spell_table is indexed. A spell aimed at the party is
    // never resisted here.
    if (g == PARTY_GROUP || spell < 0 || spell >= spell_count)
        return false;
    switch (spell_table[spell].target) {
    case TARGET_SINGLE:
    case TARGET_GROUP:
        // A single target is judged by its group's resistance too, which is why k plays no part.
        return is_group(g) && group_monster(g)->resistance >= random_between(1, 100);
    case TARGET_ALL_GROUPS: {
        // One roll against the most resistant group decides for all of them: with 10, 40 and 25, a
        // roll of 40 or less resists everywhere. With no groups it stays 0 and the spell is not
        // resisted.
        int16_t highest = 0;
        for (int16_t d = 0; d < group_count; d++)
            if (group_monster(d)->resistance > highest)
                highest = group_monster(d)->resistance;
        return highest >= random_between(1, 100);
    }
    default:
        return false;
    }
}
