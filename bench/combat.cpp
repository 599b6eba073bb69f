// What one combat round costs at its largest: four groups of 99 monsters
// against seven members, all in melee range. The turn order is built, every
// member and monster takes its turn (the blows with their messages in the
// message window and the party lines drawn again after each hit), the round
// is closed (poison, the step of game time with its party redraw, the
// removal of the dead) and the frame is turned into RGB as the window
// presents it. Reported against a frame of the 70 Hz display (the aim is
// under a tenth of one) and against copying one RGB frame in the same run.
//
// The same round on VGA at the fastest scroll (one screen update a line in
// place of eight) shows what the visible scroll costs.
//
// A further measure takes the same round with the monsters still far away:
// each group closes in once and its other monsters lose their turn, so the
// round prints a few lines only; it shows what the rules cost apart from
// the text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/combat.h"
#include "engine/combat_actions.h"
#include "engine/encounters.h"
#include "engine/members.h"
#include "engine/tables.h"
#include "pc/pc.h"
#include "pc/video.h"
#include "screen/general.h"
#include "screen/text.h"

#include "game_machine.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 70;
constexpr size_t kFrameBytes = 320 * 200 * 3;

double memcpy_floor() {
    static double floor = [] {
        std::vector<uint8_t> a(kFrameBytes, 1), b(kFrameBytes);
        double best = 1e9;
        for (int run = 0; run < 5; ++run) {
            const int n = 200;
            const auto t0 = Clock::now();
            for (int i = 0; i < n; ++i) {
                a[size_t(i % 97)] = uint8_t(i);
                std::memcpy(b.data(), a.data(), kFrameBytes);
                benchmark::DoNotOptimize(b.data());
                benchmark::ClobberMemory();
            }
            best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count() / n);
        }
        return best;
    }();
    return floor;
}

// The play screen of the starter kit on the adapter, the built-in party
// made hardy, four full groups of a hardy monster at the distance.
void set_up_fight(uint8_t video, int16_t distance) {
    static const std::filesystem::path dir = game_machine::play_screen_folder();
    game_machine::boot_game(dir, video);
    for (int i = 0; i < MAX_PARTY; i++) {
        party[i] = builtin_party[i];
        party[i].hp = party[i].max_hp = 30000;
    }
    party_size = MAX_PARTY;
    MONSTER& orc = monster_table[0];
    orc.moves = 1;
    orc.attack_rate = 1;
    for (int16_t& option : orc.combat_options) option = COMBAT_MOVE_AND_ATTACK;
    group_count = 0;
    for (int g = 0; g < MAX_GROUPS; g++) {
        make_encounter(0);
        fill_monster_group(int16_t(g), GROUP_SIZE, 0);
        groups[g].distance = distance;
        for (int k = 0; k < GROUP_SIZE; k++) groups[g].hp[k] = 30000;
    }
    in_combat = 1;
}

// The scroll speed -1 keeps the adapter's own (0 on VGA, 3 on the others).
void BM_CombatRound(benchmark::State& state, uint8_t video, int16_t distance, int speed = -1) {
    set_up_fight(video, distance);
    if (speed >= 0) text_scroll_speed = uint8_t(speed);
    BATTLE_CHOICE choices[MAX_PARTY];
    for (int m = 0; m < MAX_PARTY; m++) choices[m] = {OPTION_ATTACK, -1, -1, -1};
    static GROUP start_groups[MAX_GROUPS];
    static MEMBER start_party[PARTY_SLOTS];
    std::memcpy(start_groups, groups, sizeof groups);
    std::memcpy(start_party, party, sizeof party);
    static TURN_ENTRY turns[MAX_TURNS];
    std::vector<uint8_t> rgb(kFrameBytes);
    memcpy_floor();
    int16_t n = 0;
    // Every round the same fight from the same seed; the cheapest round
    // gives the cost, as other work on the host only ever adds to it.
    double best = 1e9;
    for (auto _ : state) {
        std::memcpy(groups, start_groups, sizeof groups);
        std::memcpy(party, start_party, sizeof party);
        random_state = 12345;
        const auto t0 = Clock::now();
        show_foes();
        n = build_turn_order(turns);
        for (int16_t t = 0; t < n; t++) take_turn(0, ACTION_MELEE, &turns[t], choices);
        end_of_round();
        pc::video_render(rgb.data());
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["us"] = best * 1e6;
    state.counters["x_frame_70Hz"] = best / kFrameSeconds;
    state.counters["x_memcpy"] = best / memcpy_floor();
    state.counters["turns"] = n;
    in_combat = 0;
    pc::set_backend(nullptr);
}
BENCHMARK_CAPTURE(BM_CombatRound, vga_melee, VIDEO_VGA, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CombatRound, ega_melee, VIDEO_EGA, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CombatRound, vga_melee_fastest_scroll, VIDEO_VGA, 1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CombatRound, vga_closing_in, VIDEO_VGA, 9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CombatRound, ega_closing_in, VIDEO_EGA, 9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
