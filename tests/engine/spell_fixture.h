// The machine of the party tests with spells of the test's own: the
// built-in tables, an empty running-spell table, no monster groups, no
// light, and spells defined after the built-in ones with the fields a case
// needs.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/combat.h"
#include "engine/damage.h"
#include "engine/encounters.h"
#include "engine/maps.h"
#include "engine/running_spells.h"
#include "engine/spells.h"
#include "engine/tables.h"
#include "party_fixture.h"

namespace spell_test {

// The fields of a spell that a case sets; the rest stay as given here.
struct SpellSpec {
    int16_t effect = EFFECT_HEAL;
    int16_t target = TARGET_SINGLE;
    int16_t duration = DURATION_ONE_TURN;
    int16_t parameter = 0;
    DICE dice = make_dice(1, 2);
    int16_t range = 3;
    int16_t range_kind = RANGE_NORMAL;
    const char* message = "Zap";
    const char* name = "Test Spell";
    const char* code = "TEST";
    int16_t school = SCHOOL_CONJURER;
    int16_t level = 1;
    int16_t cost = 2;
};

class Spells : public party_test::Party {
protected:
    void SetUp() override {
        Party::SetUp();
        fill_builtin_tables();
        running_spell_count = 0;
        group_count = 0;
        for (GROUP& g : groups) g = GROUP{};
        light_mask = 0;
        outdoors = 0;
        in_combat = 0;
        illusion_guard = 0;
        party_x = -1;
        printed();
    }
    void TearDown() override {
        running_spell_count = 0;
        group_count = 0;
        fill_builtin_tables();
        Party::TearDown();
    }

    // A spell after the built-in ones; its number.
    static int16_t define(const SpellSpec& spec) {
        const int16_t n = spell_count++;
        SPELL& s = spell_table[n];
        s = SPELL{};
        set_text_field(s.name, sizeof s.name, spec.name);
        set_text_field(s.code, sizeof s.code, spec.code);
        set_text_field(s.message, sizeof s.message, spec.message);
        s.school = spec.school;
        s.level = spec.level;
        s.cost = spec.cost;
        s.range = spec.range;
        s.range_kind = spec.range_kind;
        s.effect = spec.effect;
        s.target = spec.target;
        s.dice = spec.dice;
        s.duration = spec.duration;
        s.parameter = spec.parameter;
        return n;
    }

    // A group of monsters of one type set up by hand, every monster at
    // full health with the type's level and armour class.
    static GROUP& make_group(int16_t monster, int16_t count, int16_t distance) {
        GROUP& g = groups[group_count++];
        g = GROUP{};
        g.monster = monster;
        g.count = count;
        g.distance = distance;
        for (int16_t k = 0; k < count; k++) {
            g.hp[k] = 10;
            g.level[k] = monster_table[monster].level;
            g.armor_class[k] = monster_table[monster].armor_class;
        }
        return g;
    }

    // A running entry put straight into the table.
    static int16_t enter(int16_t spell, int16_t turns, int16_t amount, int16_t group, int16_t target) {
        RUNNING_SPELL& e = running_spells[running_spell_count];
        e = RUNNING_SPELL{turns, spell, amount, group, target};
        return running_spell_count++;
    }
};

}  // namespace spell_test
