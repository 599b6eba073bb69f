// What showing a picture costs: decoding the largest full-screen picture,
// putting a full-screen 8-bit picture on each adapter and the view's 4-bit
// buffer on each adapter, each against a plain copy of the same bytes in
// the same run.
#include "kit/encode.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/video.h"
#include "screen/blit4.h"
#include "screen/packed.h"
#include "screen/pointer.h"
#include "screen/video.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The 778 bytes of head stay zero here. The pixels start at offset 778, which is why the drawing
// and the blit below both add it.
constexpr size_t kFullPicture = 778 + 320 * 200;  // head and pixels
constexpr size_t kScreenPixels = 320 * 200;
constexpr int kViewW = 112, kViewH = 88;
// Two pixels share a byte, so a row takes 56 bytes and the whole buffer 4,928.
constexpr size_t kViewBytes = kViewW * kViewH / 2;

// Seconds for one plain copy of n bytes: the best of several long runs.
double copy_floor(size_t n) {
    // Each size is measured once per process. The benchmarks call this before their timed loop, so
    // that report() later only looks the number up.
    static std::map<size_t, double> floors;
    auto it = floors.find(n);
    if (it != floors.end()) return it->second;
    std::vector<uint8_t> a(n, 1), b(n);
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        // About 20 MB are copied per run, but never fewer than 20 copies: 64,000 bytes give 312
        // copies, 4,928 give 4,058.
        const int reps = int(std::max<size_t>(20, 20000000 / n));
        const auto t0 = Clock::now();
        for (int i = 0; i < reps; ++i) {
            // One source byte changes before every copy, so the copies are not identical work that
            // the compiler could fold into one.
            a[size_t(i) % n] = uint8_t(i);
            std::memcpy(b.data(), a.data(), n);
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
        }
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count() / reps);
    }
    floors[n] = best;
    return best;
}

// The time spent covers the whole loop and is divided by the iterations. An x_copy of 10 means the
// action took ten times as long as copying floor_bytes bytes.
void report(benchmark::State& state, Clock::duration spent, size_t floor_bytes) {
    const double per = std::chrono::duration<double>(spent).count() / double(state.iterations());
    state.counters["x_copy"] = per / copy_floor(floor_bytes);
    state.counters["us"] = per * 1e6;
}

// A full-screen picture as the kit would draw one: a shaded sky, hills,
// a disc, dithered bands and some noise, values over the whole range.
std::vector<uint8_t> full_screen_picture() {
    std::vector<uint8_t> p(kFullPicture, 0);
    // The fixed seed gives the same picture on every run, so the packed size and the timings stay
    // comparable.
    uint32_t seed = 99;
    auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 16; };
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // The skyline runs from row 100 to row 139 in a sawtooth: x = 5 gives 135, x = 6 wraps
            // round to 102.
            const int hill = 120 + (x * 7 % 40) - 20;
            uint8_t v;
            if (y < hill)
                v = uint8_t(192 + y / 6 + ((x + y) & 1));
            else if ((x - 220) * (x - 220) + (y - 150) * (y - 150) < 900)
                v = uint8_t(128 + (x - 190) / 4);
            else
                v = uint8_t(208 + (y - hill) / 5 + ((x / 3 + y) % 3 == 0));
            // About one pixel in 61 is replaced by the low byte of a second draw, which breaks up
            // the regular runs the packer would find.
            if (next() % 61 == 0) v = uint8_t(next());
            p[778 + size_t(y) * 320 + size_t(x)] = v;
        }
    }
    return p;
}

void boot_adapter(uint8_t type, uint8_t mode) {
    pc::memory_init();
    pc::video_init();
    pc::video_set_mode(mode);
    video_type = type;
    if (type == VIDEO_CGA) build_cga_rows();
    if (type == VIDEO_TANDY) build_tandy_rows();
    // As 7 is odd, any 16 neighbouring values map to 16 different colours; 3, for example, becomes
    // 21 & 15 = 5.
    for (int i = 0; i < 256; ++i) colour_map[i] = uint8_t((i * 7) & 15);
    pointer_show_count = -100;  // the pointer stays off the screen
    pointer_visible = 0;
}

void BM_DecodeFullScreen(benchmark::State& state) {
    const std::vector<uint8_t> picture = full_screen_picture();
    const std::vector<uint8_t> packed = kit::lzss_encode(picture);
    std::vector<uint8_t> out(kFullPicture);
    copy_floor(kFullPicture);
    const auto t0 = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(unpack_lzss(packed.data(), uint32_t(packed.size()), out.data(), uint32_t(out.size())));
        benchmark::ClobberMemory();
    }
    report(state, Clock::now() - t0, kFullPicture);
    state.counters["packed_bytes"] = double(packed.size());
    // Checked outside the timed loop; the buffer is reused, so this compares the result of the
    // last pass.
    if (out != picture) state.SkipWithError("decoded picture differs");
}
BENCHMARK(BM_DecodeFullScreen);

// The adapter type and the BIOS mode must belong together, as boot_adapter() sets both without
// checking one against the other.
void BM_PictureRect(benchmark::State& state, uint8_t type, uint8_t mode) {
    const std::vector<uint8_t> picture = full_screen_picture();
    boot_adapter(type, mode);
    copy_floor(kScreenPixels);
    const auto t0 = Clock::now();
    for (auto _ : state) {
        blit_picture_rect(picture.data() + 778, 0, 0, 319, 199, 320, 0);
        benchmark::ClobberMemory();
    }
    report(state, Clock::now() - t0, kScreenPixels);
}
BENCHMARK_CAPTURE(BM_PictureRect, cga, VIDEO_CGA, 0x04);
BENCHMARK_CAPTURE(BM_PictureRect, ega, VIDEO_EGA, 0x0D);
BENCHMARK_CAPTURE(BM_PictureRect, tandy, VIDEO_TANDY, 0x09);
BENCHMARK_CAPTURE(BM_PictureRect, vga, VIDEO_VGA, 0x13);

void BM_ShowView(benchmark::State& state, uint8_t type, uint8_t mode) {
    std::vector<uint8_t> view(kViewBytes);
    // The i / 56 term shifts the pattern by one on each row: byte 56 becomes 25 instead of 24.
    for (size_t i = 0; i < view.size(); ++i) view[i] = uint8_t(i * 37 + i / 56);
    boot_adapter(type, mode);
    copy_floor(kViewBytes);
    const auto t0 = Clock::now();
    for (auto _ : state) {
        show_buffer_rect(8, 15, kViewW, kViewH, view.data(), 64);
        benchmark::ClobberMemory();
    }
    // The floor is the packed 4-bit size, not the 9,856 pixels drawn.
    report(state, Clock::now() - t0, kViewBytes);
}
BENCHMARK_CAPTURE(BM_ShowView, cga, VIDEO_CGA, 0x04);
BENCHMARK_CAPTURE(BM_ShowView, ega, VIDEO_EGA, 0x0D);
BENCHMARK_CAPTURE(BM_ShowView, tandy, VIDEO_TANDY, 0x09);
BENCHMARK_CAPTURE(BM_ShowView, vga, VIDEO_VGA, 0x13);

}  // namespace

BENCHMARK_MAIN();
