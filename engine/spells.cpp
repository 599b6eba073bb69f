// The road of a cast: the code and the caster's knowledge, the target, the
// spell points, the range, magic resistance and the duration that keeps the
// spell running.
#include "engine/spells.h"

#include <cstdint>

#include "engine/combat.h"
#include "engine/combat_actions.h"
#include "engine/encounters.h"
#include "engine/members.h"
#include "engine/rolls.h"
#include "engine/running_spells.h"
#include "engine/sound.h"
#include "engine/specials.h"
#include "engine/tables.h"
#include "screen/boxes.h"
#include "screen/general.h"
#include "screen/text.h"

namespace {

// The code typed: four letters and the terminator.
constexpr int16_t CODE_SIZE = 5;

// Relies on the caster classes standing together in the enum, from conjurer to archmage; a class
// inserted between them would count as a caster.
bool is_caster(const MEMBER* m)
{
    return m->member_class >= CLASS_CONJURER && m->member_class <= CLASS_ARCHMAGE;
}

// The harmful effects, whose aim at an allied monster turns it hostile.
bool is_harmful(int16_t effect)
{
    // A range test on the enum's order: an effect placed between these two becomes harmful without
    // any change here.
    return effect >= EFFECT_DAMAGE && effect <= EFFECT_DRAIN_LEVEL;
}

// The slot is checked first, so an index of -1 for "no member" is simply not an ally.
bool is_monster_ally(int16_t m)
{
    return m >= 0 && m < party_size && party[m].member_class == CLASS_MONSTER;
}

// Marks monster members hostile by setting the insane bit, leaving their other status bits alone.
// Spells aimed at a monster group change nothing here. A single-target spell turns just the member
// it was aimed at, a group spell every monster in the party.
void turn_allies_hostile(int16_t spell, int16_t group, int16_t index)
{
    if (group != PARTY_GROUP)
        return;
    const int16_t kind = spell_target(spell);
    if (kind == TARGET_SINGLE) {
        if (is_monster_ally(index))
            party[index].status |= STATUS_INSANE;
    } else if (kind == TARGET_GROUP) {
        for (int16_t m = 0; m < party_size; m++)
            if (is_monster_ally(m))
                party[m].status |= STATUS_INSANE;
    }
}

// The spell comes to nothing, with its text and the sound of failure.
void spell_fails(const char* text)
{
    print_text(text);
    play_effect(SOUND_FAILURE);
}

// Zero turns means nothing is left to keep running. Negative durations are codes and are
// registered like positive ones. The final -1 says there is no member or wall to undo.
void register_spell(int16_t spell, int16_t turns, int16_t amount, int16_t group, int16_t index)
{
    if (turns != 0)
        add_running_spell(spell, turns, amount, group, index, -1);
}

// An All Monster Groups spell: each group in range takes it, those beyond
// the range at half strength, the rest are missed.
void resolve_on_all_groups(int16_t spell, int16_t amount, int16_t range, int16_t turns)
{
    if (group_count == 0) {
        print_text("There are no monster groups to target!\n");
        return;
    }
    // Unless the spell has double range, its plain range is the limit. With range 3, a
    // double-range spell hits fully up to 3, at half strength from 4 to 6 and misses at 7; any
    // other misses from 4 on.
    const bool normal = spell_table[spell].range_kind != RANGE_DOUBLE;
    for (int16_t g = 0; g < group_count && g < MAX_GROUPS; g++) {
        const int32_t d = groups[g].distance;
        if ((normal && d > range) || d > 2 * (int32_t)range) {
            print_text("The spell dissipates before reaching ");
            print_text(group_monster(g)->name);
            print_text("(s).\n");
            continue;
        }
        // Starts afresh from the full amount for each group, so halving for a distant group does
        // not weaken the spell for the next one.
        int16_t share = amount;
        if (d > range) {
            print_text("The spell strains to reach ");
            print_text(group_monster(g)->name);
            print_text("(s).\n");
            share = (int16_t)(amount >> 1);
        }
        // The group's own share is registered, so a strained spell keeps its halved strength while
        // it runs. The index is -1 because the whole group is the target.
        register_spell(spell, turns, share, g, -1);
        int16_t undo;
        apply_spell(spell, share, g, -1, &undo);
    }
}

}  // namespace

// Checks against both the loaded count and the table's size, and reports a bad number in a message
// box. Callers must stop on false before indexing spell_table.
bool spell_in_table(int16_t spell)
{
    if (spell >= 0 && spell < spell_count && spell < SPELL_SLOTS)
        return true;
    message_box("Attempt to access non-existant spell!");
    return false;
}

// A target kind outside the known ones counts as no target, so switches on the result need no
// check of their own. The spell index itself must be valid.
int16_t spell_target(int16_t spell)
{
    const int16_t kind = spell_table[spell].target;
    return kind >= 0 && kind < TARGET_COUNT ? kind : (int16_t)TARGET_NONE;
}

// Positive results are turns to run, 0 means nothing to keep running, and -1 to -3 are codes for
// durations without a turn count. The timed ones are rolled anew on each call, so a cast must call
// this once and keep the result.
int16_t spell_turns(int16_t spell)
{
    const SPELL& s = spell_table[spell];
    switch (s.duration) {
    case DURATION_SHORT: return random_between(120, 240);
    case DURATION_MEDIUM: return random_between(180, 360);
    case DURATION_LONG: return random_between(240, 480);
    case DURATION_COMBAT: return -1;
    case DURATION_PERMANENT: return 0;
    case DURATION_CONTINUOUS: return -2;
    case DURATION_INDEFINITE: return -3;
    // One Turn, and a duration the file does not name: the shortest.
    default: return s.effect == EFFECT_PHASE_DOOR ? 2 : 1;
    }
}

bool knows_spell(const MEMBER* member, const SPELL* spell)
{
    int16_t known;
    switch (spell->school) {
    case SCHOOL_CONJURER: known = member->conjurer_level; break;
    case SCHOOL_MAGICIAN: known = member->magician_level; break;
    case SCHOOL_SORCERER: known = member->sorcerer_level; break;
    case SCHOOL_WIZARD: known = member->wizard_level; break;
    case SCHOOL_ARCHMAGE: known = member->archmage_level; break;
    default: return false;  // no school anyone learns
    }
    // Knowledge is by level within the school: a conjurer level of 3 covers conjurer spells of
    // levels 1 to 3.
    return known >= spell->level;
}

// Asks again until the member names a spell he knows, and returns its table index; a negative
// result from read_line ends it with -1. The slot m must be valid.
int16_t read_spell_code(int16_t m)
{
    for (;;) {
        print_text("Enter the 4-letter spell code: ");
        char code[CODE_SIZE];
        if (read_line(code, CODE_SIZE) < 0)
            return -1;
        int16_t spell = -1;
        // The first match wins, so if two spells shared a code the later one could not be reached
        // by typing it.
        for (int16_t i = 0; i < spell_count && i < SPELL_SLOTS; i++) {
            if (compare_names(code, spell_table[i].code) == 0) {
                spell = i;
                break;
            }
        }
        if (spell < 0) {
            print_text("Spell not recognized.\n");
            continue;
        }
        print_text(party[m].name);
        if (!knows_spell(&party[m], &spell_table[spell])) {
            print_text(" does not know that spell!\n");
            continue;
        }
        print_text(" will cast ");
        print_text(spell_table[spell].name);
        print_text(".\n");
        return spell;
    }
}

// Returns CHOSE_CAST, or -1 when a choice is abandoned; *spell may already be written by then.
// *group and *index are written only when asked for, so the caller must set them beforehand, as
// cast_command does with -1.
int16_t choose_spell(int16_t m, int16_t* spell, int16_t* group, int16_t* index)
{
    const int16_t s = read_spell_code(m);
    if (s < 0)
        return -1;
    *spell = s;
    const int16_t kind = spell_target(s);
    if (kind == TARGET_SINGLE || kind == TARGET_GROUP) {
        const int16_t g = pick_group();
        if (g < 0)
            return -1;
        *group = g;
        if (kind == TARGET_SINGLE && g == PARTY_GROUP) {
            const int16_t k = pick_member();
            if (k < 0)
                return -1;
            *index = k;
        }
    }
    return CHOSE_CAST;
}

void cast_command()
{
    const int16_t m = pick_member();
    if (m < 0 || member_cannot_act(m))
        return;
    if (!is_caster(&party[m])) {
        print_text(party[m].name);
        print_text(" is not a spell user!\n");
        return;
    }
    int16_t spell = -1, group = -1, index = -1;
    if (choose_spell(m, &spell, &group, &index) < 0)
        return;
    // Refused before cast_spell is reached, so the attempt costs no spell points.
    if (spell_table[spell].duration == DURATION_COMBAT) {
        print_text(spell_table[spell].name);
        print_text(" is a combat-only spell!\n");
        return;
    }
    // There is no combat distance to cover here, so 0 is passed and the range checks let the spell
    // through.
    cast_spell(m, spell, group, index, 0);
}

// Both refusals, too few points and an antimagic zone, come before the points are deducted and
// cost nothing. Once paid, the points are gone even if the spell then falls short or is resisted.
void cast_spell(int16_t m, int16_t spell, int16_t group, int16_t index, int16_t distance)
{
    if (m < 0 || m >= party_size || !spell_in_table(spell))
        return;
    MEMBER* caster = &party[m];
    const SPELL& s = spell_table[spell];
    print_text(caster->name);
    if (caster->sp < s.cost) {
        print_text(" does not have enough points to cast ");
        print_text(s.name);
        print_text("\n");
        return;
    }
    if (in_antimagic_zone()) {
        print_text(" cannot seem to cast ");
        print_text(s.name);
        print_text("\n");
        return;
    }
    caster->sp = (int16_t)(caster->sp - s.cost);
    draw_member_line(m);
    print_text(" casts ");
    print_text(s.name);
    print_text("\n");
    release_spell(spell, group, index, distance);
}

// Releases a spell without a caster: no points are taken and no antimagic zone is checked, since
// cast_spell does both. It settles range and strength, then leaves resistance and duration to
// resolve_spell.
void release_spell(int16_t spell, int16_t group, int16_t index, int16_t distance)
{
    if (!spell_in_table(spell))
        return;
    play_effect(SOUND_SPELL);
    const SPELL& s = spell_table[spell];
    const int16_t kind = spell_target(spell);
    int16_t amount;
    if (kind == TARGET_SINGLE || kind == TARGET_GROUP) {
        const int32_t range = s.range;
        // With range 3 and distance 4 an ordinary spell ends here, while a double-range one goes
        // on at half strength up to distance 6. Both early returns also skip turning allies
        // hostile.
        if (s.range_kind != RANGE_DOUBLE && range < distance) {
            spell_fails("The spell reaches its range and dissipates!\n");
            return;
        }
        if (2 * range < distance) {
            spell_fails("The spell strains beyond its range...\nand dissipates!\n");
            return;
        }
        amount = roll_dice(s.dice);
        if (range < distance) {
            print_text("The spell strains beyond its range...\n");
            amount = (int16_t)(amount >> 1);
        }
    } else {
        // No single distance applies here; for spells on all groups, resolve_on_all_groups
        // measures each group itself.
        amount = roll_dice(s.dice);
    }
    resolve_spell(spell, amount, group, index, s.range);
    // Even when the spell shattered or its target saved.
    if (is_harmful(s.effect))
        turn_allies_hostile(spell, group, index);
}

// Takes an amount already rolled. Resistance is tested before anything is registered, so a
// shattered spell leaves nothing running.
void resolve_spell(int16_t spell, int16_t amount, int16_t group, int16_t index, int16_t range)
{
    if (!spell_in_table(spell))
        return;
    if (group_resists_spell(spell, group, index)) {
        spell_fails("The spell shatters against magic resistance!\n");
        return;
    }
    const SPELL& s = spell_table[spell];
    const int16_t turns = spell_turns(spell);
    int16_t undo;
    switch (s.effect) {
    case EFFECT_SUMMON_MONSTER:
    case EFFECT_SUMMON_ILLUSION:
    case EFFECT_PHASE_DOOR:
        // Registered with what the effect made: the member or the wall.
        apply_spell(spell, amount, group, index, &undo);
        // These effects must be applied first, because undo is known only afterwards; the running
        // spell needs it to find what was made.
        if (turns != 0)
            add_running_spell(spell, turns, amount, group, index, undo);
        return;
    }
    if (spell_target(spell) == TARGET_ALL_GROUPS) {
        resolve_on_all_groups(spell, amount, range, turns);
        return;
    }
    register_spell(spell, turns, amount, group, index);
    apply_spell(spell, amount, group, index, &undo);
}
