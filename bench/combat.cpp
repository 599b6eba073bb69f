// What one combat round costs at its largest: four groups of 99 monsters
// against seven members, all in melee range. The turn order is built, every
// member and monster takes its turn (the blows with their messages in the
// message window and the party lines drawn again after each hit), the round
// is closed (poison, the step of game time with its party redraw, the
// removal of the dead) and the frame is turned into RGB as the window
// presents it. Reported against a frame of the 70 Hz display (the aim is
// under a tenth of one) and against copying one RGB frame in the same run.
//
// A second measure takes the same round with the monsters still far away:
// each group closes in once and its other monsters lose their turn, so the
// round prints a few lines only; it shows what the rules cost apart from
// the text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/combat.h"
#include "engine/combat_actions.h"
#include "engine/encounters.h"
#include "engine/members.h"
#include "engine/tables.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/video.h"
#include "screen/general.h"
#include "screen/pointer.h"
#include "screen/text.h"
#include "screen/video.h"
#include "screen/view.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 70;
constexpr size_t kFrameBytes = 320 * 200 * 3;

class StepClock : public pc::Backend {
public:
    void boot() override {}
    void advance(pc::Poll) override { pc::set_now(pc::now() + 12); }
    void idle() override { pc::set_now(pc::now() + pc::kClocksPerMs); }
    void mode_set(uint8_t) override {}
    void shutdown(int) override {}
};
StepClock step_clock;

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
    static fs::path dir;
    if (dir.empty()) {
        char name[] = "/tmp/torv-bench-XXXXXX";
        if (!::mkdtemp(name)) std::abort();
        dir = name;
        const fs::path starter = fs::path(TORV_BUILD_DIR) / "starter";
        for (const char* f : {"kvscreen.pic", "kvscreen.pac", "extra.pic"}) fs::copy_file(starter / f, dir / f);
    }
    if (::chdir(dir.c_str()) != 0) std::abort();
    pc::power_on(false);
    pc::set_backend(&step_clock);
    static const uint8_t modes[5] = {0x04, 0x0D, 0x09, 0, 0x13};
    pc::REGS r{};
    r.x.ax = modes[video];
    pc::int86(0x10, r);
    video_type = video;
    pointer_show_count = 0;
    pointer_visible = 0;
    fill_builtin_tables();
    load_play_screen();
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

void BM_CombatRound(benchmark::State& state, uint8_t video, int16_t distance) {
    set_up_fight(video, distance);
    BATTLE_CHOICE choices[MAX_PARTY];
    for (int m = 0; m < MAX_PARTY; m++) choices[m] = {OPTION_ATTACK, -1, -1, -1};
    static GROUP start_groups[MAX_GROUPS];
    static MEMBER start_party[PARTY_SLOTS];
    std::memcpy(start_groups, groups, sizeof groups);
    std::memcpy(start_party, party, sizeof party);
    static TURN_ENTRY turns[MAX_TURNS];
    std::vector<uint8_t> rgb(kFrameBytes);
    memcpy_floor();
    int64_t lines = 0;
    double seconds = 0;
    for (auto _ : state) {
        // Every round the same fight from the same seed.
        std::memcpy(groups, start_groups, sizeof groups);
        std::memcpy(party, start_party, sizeof party);
        random_state = 12345;
        const auto t0 = Clock::now();
        show_foes();
        const int16_t n = build_turn_order(turns);
        for (int16_t t = 0; t < n; t++) take_turn(0, ACTION_MELEE, &turns[t], choices);
        end_of_round();
        pc::video_render(rgb.data());
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        lines += n;
    }
    const double per = seconds / double(state.iterations());
    state.counters["us"] = per * 1e6;
    state.counters["x_frame_70Hz"] = per / kFrameSeconds;
    state.counters["x_memcpy"] = per / memcpy_floor();
    state.counters["turns"] = double(lines) / double(state.iterations());
    in_combat = 0;
    pc::set_backend(nullptr);
}
BENCHMARK_CAPTURE(BM_CombatRound, vga_melee, VIDEO_VGA, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CombatRound, ega_melee, VIDEO_EGA, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CombatRound, vga_closing_in, VIDEO_VGA, 9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CombatRound, ega_closing_in, VIDEO_EGA, 9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
