// What one step forward costs: the move, the first-person view composed and
// shown, the seven party lines drawn again, and the frame turned into RGB as
// the window presents it; and what the party lines alone cost, as combat
// redraws them after every blow. Reported against a frame of the 70 Hz
// display (the aim for a step is under a hundredth of one) and against
// copying one RGB frame in the same run. On EGA both are measured twice:
// on the machine's fast path and on its plain plane-by-plane model of the
// adapter, the EGA as it was emulated before the fast path.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/maps.h"
#include "engine/members.h"
#include "engine/records.h"
#include "engine/tables.h"
#include "pc/ega.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "screen/video.h"
#include "screen/view.h"

#include "game_machine.h"

namespace {

namespace fs = std::filesystem;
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

// A game folder with the starter kit's play screen and wall pictures and a
// City map whose middle row is a corridor of walls, doors and openings.
void make_world(uint8_t video) {
    static fs::path dir;
    if (dir.empty()) {
        dir = game_machine::play_screen_folder();
        fs::copy(fs::path(TORV_BUILD_DIR) / "starter" / "newdpics", dir / "newdpics", fs::copy_options::recursive);
        MAP map{};
        set_text_field(map.name, sizeof map.name, "Bench");
        set_text_field(map.file_name, sizeof map.file_name, "bench");
        map.map_type = MAP_CITY;
        for (int r = 0; r < MAP_SIZE; r++)
            for (int c = 0; c < MAP_SIZE; c++) {
                SQUARE& s = map.squares[r][c];
                s.special = -1;
                if (r == 10 || r == 12) s.walls = uint8_t(c % 3 == 0 ? 0x55 : c % 3 == 1 ? 0xAA : 0);
                if (r == 11) s.walls = uint8_t((c % 4 == 0 ? WALL_DOOR : WALL_WALL) | (WALL_WALL << 4));
            }
        std::vector<uint8_t> bytes(MAP_HEAD_SIZE);
        encode_map(&map, bytes.data());
        std::ofstream(dir / "bench.map", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    game_machine::boot_game(dir, video);
    party_x = -1;
    go_to_map("bench", 0, 10, FACING_EAST);  // along the corridor, row 11
}

// The steps run in batches of a whole trip along the corridor (22 squares,
// the map wraps), so that every batch draws the same views; the cheapest
// batch gives the cost, as other work on the host only ever adds to it.
constexpr int kBatch = 22;

template <class Body>
double best_per_run(benchmark::State& state, Body body) {
    double best = 1e9;
    int in_batch = 0;
    auto t0 = Clock::now();
    for (auto _ : state) {
        body();
        if (++in_batch == kBatch) {
            const auto t1 = Clock::now();
            best = std::min(best, std::chrono::duration<double>(t1 - t0).count() / kBatch);
            in_batch = 0;
            t0 = t1;
        }
    }
    return best;
}

void report(benchmark::State& state, double per) {
    state.counters["us"] = per * 1e6;
    state.counters["x_frame_70Hz"] = per / kFrameSeconds;
    state.counters["x_memcpy"] = per / memcpy_floor();
}

enum class Ega { Fast, PlainModel };

void BM_StepForward(benchmark::State& state, uint8_t video, Ega ega) {
    make_world(video);
    pc::ega_use_plain_model(ega == Ega::PlainModel);
    std::vector<uint8_t> rgb(kFrameBytes);
    memcpy_floor();
    report(state, best_per_run(state, [&] {
        step_forward();
        draw_party();
        pc::video_render(rgb.data());
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
    }));
    pc::ega_use_plain_model(false);
    pc::set_backend(nullptr);
}

void BM_PartyLines(benchmark::State& state, uint8_t video, Ega ega) {
    make_world(video);
    pc::ega_use_plain_model(ega == Ega::PlainModel);
    memcpy_floor();
    report(state, best_per_run(state, [&] {
        draw_party();
        benchmark::ClobberMemory();
    }));
    pc::ega_use_plain_model(false);
    pc::set_backend(nullptr);
}

BENCHMARK_CAPTURE(BM_StepForward, vga, VIDEO_VGA, Ega::Fast);
BENCHMARK_CAPTURE(BM_StepForward, ega, VIDEO_EGA, Ega::Fast);
BENCHMARK_CAPTURE(BM_StepForward, ega_plain_model, VIDEO_EGA, Ega::PlainModel);
BENCHMARK_CAPTURE(BM_StepForward, tandy, VIDEO_TANDY, Ega::Fast);
BENCHMARK_CAPTURE(BM_StepForward, cga, VIDEO_CGA, Ega::Fast);
BENCHMARK_CAPTURE(BM_PartyLines, vga, VIDEO_VGA, Ega::Fast);
BENCHMARK_CAPTURE(BM_PartyLines, ega, VIDEO_EGA, Ega::Fast);
BENCHMARK_CAPTURE(BM_PartyLines, ega_plain_model, VIDEO_EGA, Ega::PlainModel);

}  // namespace

BENCHMARK_MAIN();
