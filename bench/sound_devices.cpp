// What the sound devices' renderers cost: host time to render one machine
// second of each device's sound, as the devices get it from a player that
// drives them port by port on the timer interrupt. The floor is the mixer
// filling the same second of output with no device attached, measured in
// the same run; x_floor is the ratio, and machine_s_per_s how many machine
// seconds of that sound one host second renders.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <iterator>

#include "pc/audio.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace {

using Clock = std::chrono::steady_clock;

void power_up() {
    pc::power_on(false);
    pc::audio_skip_until(pc::now());
}

// One machine second of timer interrupts, nothing rendered.
void run_machine_second() {
    const uint64_t end = pc::now() + pc::kPitHz;
    while (pc::now() < end) {
        pc::set_now(pc::now() + pc::kClocksPerMs);
        pc::poll(pc::Poll::Time);
    }
}

// Host seconds to render what the last machine second made, 10 ms of
// machine time a call as the headless back end drains it.
double render_machine_second() {
    int16_t buf[1024];
    const auto t0 = Clock::now();
    const uint64_t end = pc::now();
    for (uint64_t t = end - pc::kPitHz + 10 * pc::kClocksPerMs; t <= end; t += 10 * pc::kClocksPerMs)
        while (pc::audio_render_until(t, buf, std::size(buf)) > 0) benchmark::DoNotOptimize(buf[0]);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double floor_seconds() {
    static const double floor = [] {
        power_up();
        double best = 1e9;
        for (int i = 0; i < 5; ++i) {
            run_machine_second();
            best = std::min(best, render_machine_second());
        }
        return best;
    }();
    return floor;
}

// ---- players, as drivers drive the devices -------------------------------------

uint32_t g_n = 0;

void eoi() { pc::outp(0x20, 0x20); }

// 18,643 pulses a second: a sample of a 500 Hz sine as channel 2's count.
void pulse_isr(pc::REGS&) {
    pc::outp(0x42, uint8_t(32 + 20 * std::sin(2 * M_PI * 500 * g_n++ / 18643.0)));
    pc::outp(0x61, 3);
    pc::outp(0x61, 2);
    eoi();
}

// 72.8 times a second: the next note of a scale on the square wave.
void beep_isr(pc::REGS&) {
    const uint16_t d = uint16_t(2711 - (g_n++ % 24) * 50);
    pc::outp(0x42, uint8_t(d));
    pc::outp(0x42, uint8_t(d >> 8));
    pc::outp(0x61, 3);
    eoi();
}

// 72.8 times a second: three chip voices at full volume changing notes.
void tandy_isr(pc::REGS&) {
    for (int v = 0; v < 3; ++v) {
        const uint16_t d = uint16_t(100 + (g_n + 7 * v) % 24 * 20);
        pc::outp(0xC0, uint8_t(0x80 | v << 5 | (d & 15)));
        pc::outp(0xC0, uint8_t(d >> 4));
        pc::outp(0xC0, uint8_t(0x90 | v << 5));
    }
    ++g_n;
    eoi();
}

// 9,322 interrupts a second, a byte to the printer port on three in four.
void source_isr(pc::REGS&) {
    if (g_n++ % 4 != 3) {
        pc::outp(0x378, uint8_t(128 + 90 * std::sin(2 * M_PI * 700 * g_n / 6991.0)));
        pc::outp(0x37A, 0x0C);
        pc::outp(0x37A, 0x04);
    }
    eoi();
}

void start(pc::Handler isr, uint16_t count) {
    power_up();
    g_n = 0;
    pc::setvect(0x08, isr);
    pc::outp(0x43, 0x36);
    pc::outp(0x40, uint8_t(count));
    pc::outp(0x40, uint8_t(count >> 8));
}

void BM_Render(benchmark::State& state, pc::Handler isr, uint16_t count, void (*setup)()) {
    floor_seconds();
    start(isr, count);
    if (setup) setup();
    double spent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run_machine_second();
        state.ResumeTiming();
        spent += render_machine_second();
    }
    const double per = spent / double(state.iterations());
    state.counters["ms_per_machine_s"] = per * 1e3;
    state.counters["machine_s_per_s"] = 1 / per;
    state.counters["x_floor"] = per / floor_seconds();
    state.counters["floor_ms"] = floor_seconds() * 1e3;
}

void one_shot() { pc::outp(0x43, 0x92); }
void square_wave() { pc::outp(0x43, 0xB6); }
void noise_too() {
    pc::outp(0xC0, 0xE4);
    pc::outp(0xC0, 0xF0);
}
void strobe_ready() { pc::outp(0x37A, 0x04); }

BENCHMARK_CAPTURE(BM_Render, speaker_pulses_18643, pulse_isr, 64, one_shot)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, speaker_square_wave, beep_isr, 16384, square_wave)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, tandy_three_tones_and_noise, tandy_isr, 16384, noise_too)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, sound_source_6991, source_isr, 128, strobe_ready)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
