// The window's sound while the speaker plays pulse widths at 18,643 a
// second (a player on the timer interrupt, as the digitized-sound driver's
// best output does) and the program waits at a prompt: the share of one
// core the whole machine costs (every thread, the audio device's included),
// the latency from the machine making a sample to the host's audio device
// taking it (mean and most, the device's own buffer included), and the
// underruns counted in the audio callback. The floor is the same prompt
// with no sound, in the same run. SDL_AUDIODRIVER chooses the host output
// (SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null where there is none).
#include "pc/audio.h"
#include "pc/pc.h"
#include "pc/window.h"
#include "window_display.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kWallSeconds = 5;

// The share of one core over kWallSeconds of the prompt.
double prompt_cpu() {
    const auto t0 = Clock::now();
    const double c0 = bench_window::cpu_seconds();
    double wall = 0;
    while ((wall = std::chrono::duration<double>(Clock::now() - t0).count()) < kWallSeconds)
        bench_window::poll_prompt_once();
    return (bench_window::cpu_seconds() - c0) / wall;
}

pc::Handler g_bios = nullptr;
uint32_t g_n = 0;

void pulse_isr(pc::REGS& r) {
    pc::outp(0x42, uint8_t(32 + 20 * std::sin(2 * M_PI * 440 * g_n / 18643.0)));
    pc::outp(0x61, 3);
    pc::outp(0x61, 2);
    if (++g_n % 1024 == 0)
        g_bios(r);  // the BIOS clock keeps its rate
    else
        pc::outp(0x20, 0x20);
}

void timer_rate(uint16_t count) {
    pc::outp(0x43, 0x36);
    pc::outp(0x40, uint8_t(count));
    pc::outp(0x40, uint8_t(count >> 8));
}

void BM_SpeakerPulsesInWindow(benchmark::State& state) {
    pc::REGS r{};
    r.x.ax = 0x0013;
    pc::int86(0x10, r);
    prompt_cpu();  // the window's start-up settles
    for (auto _ : state) {
        const double silent = prompt_cpu();
        g_bios = pc::getvect(0x08);
        pc::outp(0x43, 0x92);
        pc::disable();
        pc::setvect(0x08, pulse_isr);
        timer_rate(64);
        pc::enable();
        bench_window::poll_prompt_once();  // the speaker joins the output, the window opens its audio
        const pc::WindowAudioStats before = pc::window_audio_stats();
        const double playing = prompt_cpu();
        const pc::WindowAudioStats after = pc::window_audio_stats();
        pc::disable();
        timer_rate(0);
        pc::setvect(0x08, g_bios);
        pc::enable();
        pc::outp(0x61, 0);
        const double per_ms = pc::kAudioRate / 1000.0;
        const uint64_t calls = after.callbacks - before.callbacks;
        state.counters["cpu_pct"] = playing * 100;
        state.counters["silent_cpu_pct"] = silent * 100;
        state.counters["x_silent"] = playing / silent;
        state.counters["underruns"] = double(after.underruns - before.underruns);
        state.counters["callbacks"] = double(calls);
        state.counters["latency_mean_ms"] = (after.queued_mean + after.device_samples) / per_ms;
        state.counters["latency_max_ms"] = double(after.queued_max + after.device_samples) / per_ms;
        state.counters["skipped"] = double(after.skipped - before.skipped);
    }
    state.SetLabel(pc::window_renderer_name());
}
BENCHMARK(BM_SpeakerPulsesInWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return bench_window::run_window_benchmarks(argc, argv); }
