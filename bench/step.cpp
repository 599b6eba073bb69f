// What one step forward costs: the move, the first-person view composed and
// shown, the seven party lines drawn again, and the frame turned into RGB as
// the window presents it; and what the party lines alone cost, as combat
// redraws them after every blow. Reported against a frame of the 70 Hz
// display (the aim for a step is under a hundredth of one) and against
// copying one RGB frame in the same run. On EGA both are measured twice:
// on the machine's fast path and on its plain plane-by-plane model of the
// adapter, the EGA as it was emulated before the fast path.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/maps.h"
#include "engine/members.h"
#include "engine/records.h"
#include "engine/tables.h"
#include "game_machine.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/ega.h"
#include "pc/video.h"
#include "screen/buffers.h"
#include "screen/pointer.h"
#include "screen/video.h"
#include "screen/view.h"

namespace {

using namespace game_bench;

// A game folder with the starter kit's play screen and wall pictures and a
// City map whose middle row is a corridor of walls, doors and openings.
void make_world(uint8_t video) {
    static fs::path dir;
    if (dir.empty()) {
        dir = play_screen_folder();
        const fs::path starter = fs::path(TORV_BUILD_DIR) / "starter";
        fs::copy(starter / "newdpics", dir / "newdpics", fs::copy_options::recursive);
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
    power_on_with_play_screen(dir, video);
    for (int i = 0; i < MAX_PARTY; i++) party[i] = builtin_party[i];
    party_size = MAX_PARTY;
    party_x = -1;
    go_to_map("bench", 0, 10, FACING_EAST);  // along the corridor, row 11
}

// The steps run in batches of a whole trip along the corridor (22 squares,
// the map wraps), so that every batch draws the same views; the cheapest
// batch gives the cost, as other work on the host only ever adds to it.
constexpr int kBatch = 22;

enum class Ega { Fast, PlainModel };

void BM_StepForward(benchmark::State& state, uint8_t video, Ega ega) {
    make_world(video);
    pc::ega_use_plain_model(ega == Ega::PlainModel);
    std::vector<uint8_t> rgb(kFrameBytes);
    memcpy_floor();
    report(state, best_per_run(state, kBatch, [&] {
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
    report(state, best_per_run(state, kBatch, [&] {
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
