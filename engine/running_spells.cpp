// The table of spells in effect: registering, the count-down and the
// effects acting again on every step, the undoing of each effect when it
// ends, and the ways the rest of the engine ends spells.
#include "engine/running_spells.h"

#include "engine/combat_actions.h"
#include "engine/damage.h"
#include "engine/encounters.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "engine/sound.h"
#include "engine/specials.h"
#include "engine/spells.h"
#include "engine/tables.h"
#include "screen/text.h"

RUNNING_SPELL running_spells[RUNNING_SPELL_SLOTS];
int16_t running_spell_count;

namespace {

// Set on the entries the count-down has looked at; the marks travel with
// their entries when a removal moves them, so that none is counted twice.
uint8_t counted[RUNNING_SPELL_SLOTS];

int16_t effect_of(const RUNNING_SPELL& e)
{
    return e.spell >= 0 && e.spell < spell_count ? spell_table[e.spell].effect : (int16_t)-1;
}

bool is_summon(int16_t effect)
{
    return effect == EFFECT_SUMMON_MONSTER || effect == EFFECT_SUMMON_ILLUSION;
}

bool in_table(int16_t entry)
{
    return entry >= 0 && entry < running_spell_count;
}

void undo_spell(const RUNNING_SPELL& e)
{
    const int16_t effect = effect_of(e);
    switch (effect) {
    case EFFECT_POISON:
    case EFFECT_CAUSE_INSANITY:
    case EFFECT_POSSESS:
    case EFFECT_FLESH_TO_STONE:
    case EFFECT_PARALYZE:
        spell_cure_status(effect_status_bit(effect), e.spell, e.group, e.target);
        break;
    case EFFECT_SUMMON_MONSTER:
        // A summoned member who left another way took his slot with him.
        if (e.target >= 0 && e.target < party_size)
            member_leaves(e.target);
        break;
    case EFFECT_SUMMON_ILLUSION:
        if (e.target >= 0 && e.target < party_size)
            dispel_member_illusion(e.target);
        break;
    case EFFECT_LIGHT:
        remove_light(LIGHT_SPELL);
        break;
    case EFFECT_ARMOR_CLASS_BONUS:
        spell_armor_bonus(e.spell, e.group, e.target, (int16_t)-spell_table[e.spell].parameter);
        break;
    case EFFECT_HIT_BONUS:
        spell_hit_bonus(e.spell, e.group, e.target, (int16_t)-spell_table[e.spell].parameter);
        break;
    case EFFECT_TRAP_DESTRUCTION:
        adjust_trap_guard(0);
        break;
    case EFFECT_PHASE_DOOR:
        restore_wall(e.amount);
        break;
    default:
        break;
    }
}

// A summon's member leaves at the next step; every other entry ends now.
void end_or_expire(int16_t entry)
{
    if (is_summon(effect_of(running_spells[entry])))
        running_spells[entry].turns = 1;
    else
        end_spell(entry);
}

}  // namespace

void add_running_spell(int16_t spell, int16_t turns, int16_t amount, int16_t group, int16_t target, int16_t undo)
{
    if (spell < 0 || spell >= spell_count)
        return;
    const SPELL& s = spell_table[spell];
    // A summon nobody answered and a Phase Door that opened nothing have
    // nothing to keep, and take no place from another spell.
    if ((is_summon(s.effect) || s.effect == EFFECT_PHASE_DOOR) && undo == -1)
        return;
    if (running_spell_count >= RUNNING_SPELL_SLOTS) {
        int16_t victim = -1;
        for (int16_t i = 0; i < running_spell_count && victim < 0; i++)
            if (!is_summon(effect_of(running_spells[i])))
                victim = i;
        if (victim < 0)
            return;
        print_text("Too much magic! ");
        print_text(s.name);
        print_text(" replaces an existing running spell.\n");
        end_spell(victim);
        if (running_spell_count >= RUNNING_SPELL_SLOTS)
            return;
    }
    RUNNING_SPELL& e = running_spells[running_spell_count];
    e.turns = turns;
    e.spell = spell;
    e.amount = s.effect == EFFECT_PHASE_DOOR ? undo : amount;
    if (is_summon(s.effect)) {
        e.group = PARTY_GROUP;
        e.target = undo;
    } else {
        e.group = group;
        e.target = target;
    }
    counted[running_spell_count] = 0;
    running_spell_count++;
}

void run_spells()
{
    // The count-down, from the last entry to the first.
    for (int16_t i = 0; i < running_spell_count; i++)
        counted[i] = 0;
    for (int16_t i = (int16_t)(running_spell_count - 1); i >= 0; i--) {
        if (i >= running_spell_count || counted[i])
            continue;
        counted[i] = 1;
        RUNNING_SPELL& e = running_spells[i];
        // Only a monster group resists; the test is made whatever the turns.
        if (is_group(e.group) && group_resists_spell(e.spell, e.group, e.target)) {
            print_text("A continuing ");
            print_text(spell_table[e.spell].name);
            print_text(" spell shatters against magic resistance!\n");
            play_effect(SOUND_FAILURE);
            end_spell(i);
            continue;
        }
        if (e.turns < 0 && e.turns >= -3)
            continue;  // until the fight ends, or for good
        if (e.turns <= 1)
            end_spell(i);
        else
            e.turns--;
    }
    // The effects act again, from the first entry up. An entry that a
    // removal moves to a place already passed waits for the next step.
    for (int16_t i = 0; i < running_spell_count; i++) {
        const RUNNING_SPELL e = running_spells[i];
        if (!effect_acts_every_step(effect_of(e)))
            continue;
        int16_t undo;
        spell_effect(e.spell, e.amount, e.group, e.target, &undo);
    }
}

void end_spell(int16_t entry)
{
    if (!in_table(entry))
        return;
    // Out of the table before the undo, which may end other entries in turn.
    const RUNNING_SPELL e = running_spells[entry];
    remove_spell(entry);
    undo_spell(e);
}

void remove_spell(int16_t entry)
{
    if (!in_table(entry))
        return;
    const int16_t last = (int16_t)(running_spell_count - 1);
    if (entry != last)
        copy_spell_entry(entry, last);
    running_spell_count--;
}

void copy_spell_entry(int16_t to, int16_t from)
{
    if (to < 0 || to >= RUNNING_SPELL_SLOTS || from < 0 || from >= RUNNING_SPELL_SLOTS)
        return;
    running_spells[to] = running_spells[from];
    counted[to] = counted[from];
}

void dispel_all_spells()
{
    for (int16_t i = (int16_t)(running_spell_count - 1); i >= 0; i--) {
        if (i >= running_spell_count || effect_of(running_spells[i]) == EFFECT_LIGHT)
            continue;
        end_or_expire(i);
    }
}

void end_combat_spells()
{
    for (int16_t i = (int16_t)(running_spell_count - 1); i >= 0; i--)
        if (i < running_spell_count && running_spells[i].turns == -1)
            end_spell(i);
    draw_party();
}

void end_group_spells(int16_t group)
{
    for (int16_t i = (int16_t)(running_spell_count - 1); i >= 0; i--)
        if (i < running_spell_count && running_spells[i].group == group)
            end_or_expire(i);
    draw_party();
}

void end_target_spells(int16_t group, int16_t target)
{
    for (int16_t i = (int16_t)(running_spell_count - 1); i >= 0; i--)
        if (i < running_spell_count && running_spells[i].group == group && running_spells[i].target == target)
            end_or_expire(i);
    draw_party();
}

void retarget_spells(int16_t group, int16_t old_index, int16_t new_index)
{
    for (int16_t i = 0; i < running_spell_count; i++)
        if (running_spells[i].group == group && running_spells[i].target == old_index)
            running_spells[i].target = new_index;
}

void forget_member_spells(int16_t m)
{
    retarget_spells(PARTY_GROUP, m, -1);
}

void end_phase_doors()
{
    for (int16_t i = (int16_t)(running_spell_count - 1); i >= 0; i--)
        if (i < running_spell_count && effect_of(running_spells[i]) == EFFECT_PHASE_DOOR)
            remove_spell(i);
}

void end_light_spells()
{
    for (int16_t i = (int16_t)(running_spell_count - 1); i >= 0; i--)
        if (i < running_spell_count && effect_of(running_spells[i]) == EFFECT_LIGHT)
            end_spell(i);
}
