// What entering a square costs when its special runs all 20 lines of cheap
// actions: local and global flags set and cleared, the counter set, added
// to and tested, the facing and the time of day tested, and four texts
// printed into the message window (each scrolling it). Reported against a
// frame of the 70 Hz display (the aim is under a hundredth of one) and
// against printing the same four texts straight into the window in the
// same run, which is what the program cannot do without.
//
// A second measure takes the same program without its prints: the
// interpreter's own work, against the same frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/maps.h"
#include "engine/specials.h"
#include "engine/tables.h"
#include "game_machine.h"
#include "screen/text.h"
#include "screen/video.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 70;
const char* const kTexts[4] = {"The air is cold.", "Water drips.", "You hear steps.", "Something moves."};

SPECIAL_LINE do_line(int16_t action, const char* text = "", int16_t p1 = 0) {
    SPECIAL_LINE l{};
    l.condition = CONDITION_DO;
    l.then_action = action;
    set_text_field(l.then_text, sizeof l.then_text, text);
    l.then_values[0] = p1;
    return l;
}

SPECIAL_LINE if_line(int16_t condition, int16_t value, const SPECIAL_LINE& then_part) {
    SPECIAL_LINE l = then_part;
    l.condition = condition;
    l.condition_value = value;
    l.else_action = ACT_NOTHING;
    return l;
}

// The 20 lines; with `prints` false the texts are left out (the lines do
// nothing instead).
SPECIAL cheap_program(bool prints) {
    auto print = [prints](int i) { return prints ? do_line(ACT_PRINT, kTexts[i]) : do_line(ACT_NOTHING); };
    const SPECIAL_LINE lines[SPECIAL_LINES] = {
        do_line(ACT_SET_LOCAL, "", 0),
        do_line(ACT_SET_LOCAL, "", 1),
        do_line(ACT_CLEAR_LOCAL, "", 0),
        do_line(ACT_SET_GLOBAL, "", 3),
        do_line(ACT_CLEAR_GLOBAL, "", 3),
        do_line(ACT_SET_COUNTER, "", 10),
        do_line(ACT_ADD_COUNTER, "", 5),
        if_line(CONDITION_COUNTER_ABOVE, 12, print(0)),
        if_line(CONDITION_LOCAL_SET, 1, do_line(ACT_ADD_COUNTER, "", 1)),
        print(1),
        if_line(CONDITION_COUNTER_EQUALS, 16, do_line(ACT_SET_LOCAL, "", 5)),
        do_line(ACT_ADD_COUNTER, "", 1),
        if_line(CONDITION_GLOBAL_CLEAR, 3, print(2)),
        do_line(ACT_SET_LOCAL, "", 7),
        do_line(ACT_CLEAR_LOCAL, "", 7),
        if_line(CONDITION_LOCAL_SET, 5, print(3)),
        do_line(ACT_SET_COUNTER, "", 0),
        if_line(CONDITION_DAYTIME, 0, do_line(ACT_NOTHING)),
        if_line(CONDITION_FACING, FACING_NORTH, do_line(ACT_CLEAR_LOCAL, "", 1)),
        do_line(ACT_NOTHING),
    };
    SPECIAL s{};
    set_text_field(s.name, sizeof s.name, "cheap");
    for (int i = 0; i < SPECIAL_LINES; i++) s.lines[i] = lines[i];
    return s;
}

// The party on the square of the program, in the light.
void set_up(bool prints) {
    static const std::filesystem::path dir = game_machine::play_screen_folder();
    game_machine::boot_game(dir, VIDEO_VGA);
    special_table[0] = cheap_program(prints);
    special_count = 1;
    current_map.squares[10][5].special = 0;
    party_x = 5;
    party_row = 10;
    party_facing = FACING_NORTH;
    light_mask = LIGHT_SPELL;
    text_scroll_speed = 3;
}

// Printing the four texts and their line ends, as the program prints them.
double print_floor() {
    static const double floor = [] {
        set_up(true);
        double best = 1e9;
        for (int run = 0; run < 5; ++run) {
            const int n = 200;
            const auto t0 = Clock::now();
            for (int i = 0; i < n; ++i)
                for (const char* t : kTexts) {
                    print_text(t);
                    print_text("\n");
                }
            best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count() / n);
        }
        return best;
    }();
    return floor;
}

void BM_EnterSquare(benchmark::State& state, bool prints) {
    const double floor = print_floor();
    set_up(prints);
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        enter_square();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        benchmark::DoNotOptimize(local_flags);
        benchmark::DoNotOptimize(special_counter);
    }
    if (local_flags != 0x0020 || global_flags != 0 || special_counter != 0) std::abort();
    const double per = seconds / double(state.iterations());
    state.counters["us"] = per * 1e6;
    state.counters["x_frame_70Hz"] = per / kFrameSeconds;
    if (prints) state.counters["x_print_floor"] = per / floor;
    pc::set_backend(nullptr);
}
BENCHMARK_CAPTURE(BM_EnterSquare, twenty_lines_four_prints, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EnterSquare, twenty_lines_no_prints, false)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
