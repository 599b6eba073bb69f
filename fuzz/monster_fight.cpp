// A monster record of any bytes meets the party: its groups are built and
// fought for a few rounds (the turn order, every member's and monster's
// turn, ranged attacks and spells, the end of each round). Every count,
// distance and index stays inside its group and table, and the rounds end.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/combat.h"
#include "engine/combat_actions.h"
#include "engine/damage.h"
#include "engine/encounters.h"
#include "engine/members.h"
#include "engine/records.h"
#include "engine/tables.h"
#include "game_harness.h"
#include "loader_harness.h"
#include "pc/keyboard.h"
#include "screen/text.h"

namespace {

// Whatever waits for input gets Enter: the boxes that bad values raise
// close, and nothing waits for ever.
pc::KeyPair enter() { return game_harness::enter_key(); }
game_harness::AnsweringClock enter_clock(enter);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_harness::start_machine();
    pc::set_backend(&enter_clock);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game_harness::fresh_rolls();
    uint8_t record[MONSTER_SIZE] = {};
    std::memcpy(record, data, size < sizeof record ? size : sizeof record);
    const uint8_t groups_wanted = size > MONSTER_SIZE ? data[MONSTER_SIZE] : 1;
    const uint8_t largest = size > MONSTER_SIZE + 1 ? data[MONSTER_SIZE + 1] : 3;

    fill_builtin_tables();
    decode_monster(record, &monster_table[0]);
    for (int i = 0; i < MAX_PARTY; i++) party[i] = builtin_party[i];
    party_size = MAX_PARTY;
    text_scroll_speed = 3;
    group_count = 0;
    for (int g = 0; g < 1 + groups_wanted % MAX_GROUPS; g++) {
        make_encounter(0);
        // A few monsters a group keep the run short; the file decides the rest.
        if (groups[g].count > 1 + largest % 6) fill_monster_group(int16_t(g), int16_t(1 + largest % 6), 0);
    }
    BATTLE_CHOICE choices[MAX_PARTY];
    for (BATTLE_CHOICE& c : choices) c = {OPTION_ATTACK, -1, -1, -1};
    static TURN_ENTRY turns[MAX_TURNS];
    in_combat = 1;
    for (int16_t round = 0; round < 6 && !party_dead_from(0); round++) {
        show_foes();
        const int16_t n = build_turn_order(turns);
        if (n < 0 || n > MAX_TURNS) std::abort();
        // Each turn prints from the top of the message window, so that it
        // scrolls only when one turn prints more than it holds.
        for (int16_t t = 0; t < n; t++) {
            fuzz_harness::text_window_at_top();
            take_turn(round, ACTION_MELEE, &turns[t], choices);
        }
        end_of_round();
        for (int16_t g = 0; g < group_count; g++)
            if (groups[g].count < 0 || groups[g].count > GROUP_SIZE || groups[g].distance < 1) std::abort();
        if (party_size < 0 || party_size > MAX_PARTY) std::abort();
    }
    in_combat = 0;
    group_count = 0;
    fuzz_harness::drop_keys();
    return 0;
}
