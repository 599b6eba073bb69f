// What the running spells cost a step of game time: run_spells over a full
// table of 100 entries that never run out, their effects acting again on
// the party, its members and two groups of 99 monsters. Two mixes: one
// whose effects change only the records (the rules alone), and one in
// which a tenth of the entries heal a member, redrawing his party line, and
// a tenth make a member save again, whose saves are printed. Reported
// against a frame of the 70 Hz display (the aim is under a hundredth of
// one) and against the floor of one plain pass over the same table that
// reads every entry's spell, in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/encounters.h"
#include "engine/members.h"
#include "engine/running_spells.h"
#include "engine/tables.h"
#include "pc/machine.h"
#include "screen/video.h"

#include "game_machine.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 70;

// Spells of a mix, after the built-in ones: each effect acts again on
// every step (or, for the bonuses, only counts down) without wearing its
// target out, so that every step costs the same.
struct Kind {
    int16_t effect, target, group, index;
};
const Kind kinds[2][10] = {
    {
        {EFFECT_LIGHT, TARGET_NONE, -1, -1},
        {EFFECT_HEAL, TARGET_GROUP, 1, -1},
        {EFFECT_ARMOR_CLASS_BONUS, TARGET_GROUP, PARTY_GROUP, -1},
        {EFFECT_HIT_BONUS, TARGET_SINGLE, PARTY_GROUP, 3},
        {EFFECT_CURE_POISON, TARGET_GROUP, PARTY_GROUP, -1},
        {EFFECT_POISON, TARGET_GROUP, 0, -1},  // 99 monsters save again
        {EFFECT_PARALYZE, TARGET_GROUP, 0, -1},
        {EFFECT_CURE_PARALYSIS, TARGET_GROUP, 1, -1},
        {EFFECT_REGENERATE_SONGS, TARGET_GROUP, PARTY_GROUP, -1},
        {EFFECT_DISPEL_ILLUSION, TARGET_GROUP, 1, -1},
    },
    {
        {EFFECT_LIGHT, TARGET_NONE, -1, -1},
        {EFFECT_HEAL, TARGET_SINGLE, PARTY_GROUP, 0},  // redraws a party line
        {EFFECT_ARMOR_CLASS_BONUS, TARGET_GROUP, PARTY_GROUP, -1},
        {EFFECT_HIT_BONUS, TARGET_SINGLE, PARTY_GROUP, 3},
        {EFFECT_CURE_POISON, TARGET_GROUP, PARTY_GROUP, -1},
        {EFFECT_POISON, TARGET_SINGLE, PARTY_GROUP, 6},  // " saves!" now and then
        {EFFECT_PARALYZE, TARGET_GROUP, 0, -1},
        {EFFECT_CURE_PARALYSIS, TARGET_GROUP, 1, -1},
        {EFFECT_REGENERATE_SONGS, TARGET_GROUP, PARTY_GROUP, -1},
        {EFFECT_DISPEL_ILLUSION, TARGET_GROUP, 1, -1},
    },
};
enum Mix { RECORDS_ONLY = 0, WITH_THE_SCREEN = 1 };
constexpr int kKinds = 10;

void make_world(uint8_t video, Mix mix) {
    static const fs::path dir = game_machine::play_screen_folder();
    game_machine::boot_game(dir, video);
    group_count = 0;
    for (int16_t m : {0, 5}) {  // Orcs and Giant Rats: they roll to resist, and never do
        GROUP& g = groups[group_count++];
        g = GROUP{};
        g.monster = m;
        g.count = GROUP_SIZE;
        g.distance = 1;
        for (int k = 0; k < GROUP_SIZE; k++) {
            g.hp[k] = 5;
            g.level[k] = monster_table[m].level;
            g.armor_class[k] = monster_table[m].armor_class;
        }
    }
    spell_count = BUILTIN_SPELLS;
    for (const Kind& k : kinds[mix]) {
        SPELL& s = spell_table[spell_count++];
        s = SPELL{};
        s.effect = k.effect;
        s.target = k.target;
        s.parameter = 1;
        s.duration = DURATION_CONTINUOUS;
    }
    running_spell_count = 0;
    for (int i = 0; i < RUNNING_SPELL_SLOTS; i++) {
        const Kind& k = kinds[mix][i % kKinds];
        running_spells[running_spell_count++] = RUNNING_SPELL{-2, int16_t(BUILTIN_SPELLS + i % kKinds), 3, k.group, k.index};
    }
}

// One pass over the table reading each entry and its spell.
double table_floor() {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const int n = 20000;
        const auto t0 = Clock::now();
        int32_t sum = 0;
        for (int i = 0; i < n; ++i) {
            for (int16_t e = 0; e < running_spell_count; e++) {
                const RUNNING_SPELL& s = running_spells[e];
                sum += s.turns + spell_table[s.spell].effect + s.group + s.target;
            }
            benchmark::DoNotOptimize(sum);
            benchmark::ClobberMemory();
        }
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count() / n);
    }
    return best;
}

void BM_RunSpells(benchmark::State& state, uint8_t video, Mix mix) {
    make_world(video, mix);
    const double floor = table_floor();
    const auto t0 = Clock::now();
    for (auto _ : state) {
        run_spells();
        benchmark::ClobberMemory();
    }
    const double per = std::chrono::duration<double>(Clock::now() - t0).count() / double(state.iterations());
    if (running_spell_count != RUNNING_SPELL_SLOTS) state.SkipWithError("the table did not stay full");
    state.counters["us"] = per * 1e6;
    state.counters["x_frame_70Hz"] = per / kFrameSeconds;
    state.counters["x_table_pass"] = per / floor;
    pc::set_backend(nullptr);
}
BENCHMARK_CAPTURE(BM_RunSpells, records_vga, VIDEO_VGA, RECORDS_ONLY);
BENCHMARK_CAPTURE(BM_RunSpells, records_ega, VIDEO_EGA, RECORDS_ONLY);
BENCHMARK_CAPTURE(BM_RunSpells, screen_vga, VIDEO_VGA, WITH_THE_SCREEN);
BENCHMARK_CAPTURE(BM_RunSpells, screen_ega, VIDEO_EGA, WITH_THE_SCREEN);

}  // namespace

BENCHMARK_MAIN();
