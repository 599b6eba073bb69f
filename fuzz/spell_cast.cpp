// A spell file of any bytes: every spell cast on a member, the party, a
// monster, a group and nothing, then stepped, dispelled and ended, keeps
// the running spells, the party and the groups inside their tables, and
// every summoned member leaves with his spell.
#include <cstdlib>
#include <cstring>

#include "engine/combat.h"
#include "engine/damage.h"
#include "engine/encounters.h"
#include "engine/loaders.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "engine/running_spells.h"
#include "engine/spells.h"
#include "engine/tables.h"
#include "game_harness.h"
#include "loader_harness.h"
#include "pc/keyboard.h"

namespace {

// Whatever waits for a key (the boxes, the Scry Sight map) gets Enter.
pc::KeyPair enter() { return game_harness::enter_key(); }
game_harness::AnsweringClock answering_clock(enter);

void check_tables()
{
    if (running_spell_count < 0 || running_spell_count > RUNNING_SPELL_SLOTS) std::abort();
    if (party_size < 0 || party_size > MAX_PARTY) std::abort();
    for (int16_t i = 0; i < running_spell_count; i++) {
        const RUNNING_SPELL& e = running_spells[i];
        if (e.spell < 0 || e.spell >= spell_count || e.turns == 0) std::abort();
        const int16_t effect = spell_table[e.spell].effect;
        const bool summon = effect == EFFECT_SUMMON_MONSTER || effect == EFFECT_SUMMON_ILLUSION;
        if (summon && (e.group != PARTY_GROUP || e.target >= party_size)) std::abort();
    }
    for (int16_t g = 0; g < group_count; g++)
        if (groups[g].count < 0 || groups[g].count > GROUP_SIZE) std::abort();
}

void make_groups()
{
    group_count = 0;
    for (int16_t distance : {1, 4}) {
        GROUP& g = groups[group_count++];
        g = GROUP{};
        g.monster = 0;
        g.count = 5;
        g.distance = distance;
        for (int16_t k = 0; k < g.count; k++) g.hp[k] = 8;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_harness::start_machine();
    pc::set_backend(&answering_clock);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game_harness::fresh_rolls();
    fill_builtin_tables();
    fuzz_harness::serve_sized_file("fuzz.spl", data, size, 102 * 76);
    load_spell_file("fuzz.spl");
    for (int i = 0; i < MAX_PARTY; i++) party[i] = builtin_party[i];
    party_size = 4;
    running_spell_count = 0;
    std::memset(&current_map, 0, sizeof current_map);
    party_x = 5;
    party_row = 10;
    party_facing = FACING_NORTH;
    light_mask = 0;
    in_combat = 1;  // walls change without the view being drawn
    make_groups();

    // Each cast prints from the top of the message window: its lines are
    // printed all the same, and the window scrolls only when one cast
    // prints more than it holds.
    using fuzz_harness::text_window_at_top;
    for (int16_t s = 0; s < spell_count; s++) {
        text_window_at_top();
        release_spell(s, PARTY_GROUP, 0, 0);
        text_window_at_top();
        release_spell(s, PARTY_GROUP, -1, 2);
        text_window_at_top();
        release_spell(s, 0, 1, 3);
        text_window_at_top();
        release_spell(s, 1, -1, 5);
        text_window_at_top();
        release_spell(s, -1, -1, 1);
        text_window_at_top();
        resolve_spell(s, 7, PARTY_GROUP, 6, 2);
        check_tables();
    }
    for (int step = 0; step < 3; step++) {
        run_spells();
        tidy_party();
        remove_dead_monsters();
        check_tables();
    }
    // Members leaving and moving while their spells run.
    if (party_size > 1) move_member(0, (int16_t)(party_size - 1));
    if (party_size > 2) member_leaves(1);
    run_spells();
    check_tables();
    end_combat_spells();
    for (int16_t g = 0; g < group_count; g++) end_group_spells(g);
    dispel_all_spells();
    end_light_spells();
    end_phase_doors();
    // The summons, set to end, end at the next step: nothing is left.
    run_spells();
    check_tables();
    if (running_spell_count != 0) std::abort();
    fuzz_harness::drop_keys();
    return 0;
}
