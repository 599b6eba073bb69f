// pcsound, the machine's sound check program. Each key plays one test sound
// through one device the way a sound driver does, port by port, and writes
// what it played, with the machine time in milliseconds when it began and
// ended, into the transcript:
//
//   pulses 18643 500 from 1234 to 1734
//
// Keys: 1 a 500 Hz sine as pulse widths, 18,643 pulses a second on the
// timer interrupt; 2 a 300 Hz sine at 9,322 pulses a second; 3 an 800 Hz
// sine as pulses paced on the timer's running count with interrupts off;
// 4 a 440 Hz square wave from timer channel 2; 5 three tones on the Tandy
// sound chip (440, 554 and 660 Hz); 6 the chip's white noise; 7 a 700 Hz
// sine through the Sound Source on the printer port; 8 the speed measurement
// (rounds of a busy loop in 16 timer ticks, "rounds N"); 9 200,000 reads
// of the timer's running count with interrupts off ("timer reads 200000 in
// N ms"). Esc ends, in mode 02h with status 0. Every sound lasts half a
// second.
#include "pc/pc.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

namespace {

constexpr uint8_t kTimerVector = 0x08;

void note(const char* what, uint32_t from, uint32_t to) {
    char text[96];
    std::snprintf(text, sizeof text, "%s from %u to %u\n", what, unsigned(from), unsigned(to));
    pc::transcript_text(text);
}

// Machine time passes, as a program waits on the clock.
void wait_ms(uint32_t ms) {
    const uint32_t start = pc::clock_ms();
    while (pc::clock_ms() - start < ms) {
    }
}

// Timer channel 0 at `count` clocks an interrupt (0: the standard 65,536),
// square wave, low then high byte.
void timer_rate(uint16_t count) {
    pc::outp(0x43, 0x36);
    pc::outp(0x40, uint8_t(count));
    pc::outp(0x40, uint8_t(count >> 8));
}

// ---- a sine, one sample at a time ----------------------------------------------

struct Sine {
    double freq = 0, rate = 1, mid = 0, swing = 0;
    uint32_t n = 0;
    uint8_t next() { return uint8_t(std::lround(mid + swing * std::sin(2 * M_PI * freq * double(n++) / rate))); }
};
Sine g_sine;

// ---- handlers: each passes one interrupt in `g_chain_every` on to the BIOS --------

pc::Handler g_bios = nullptr;
uint32_t g_chain_every = 1, g_count = 0;

void end_of_interrupt() {
    pc::REGS r{};
    if (++g_count % g_chain_every == 0)
        g_bios(r);  // the BIOS clock keeps its rate; it acknowledges the interrupt
    else
        pc::outp(0x20, 0x20);
}

// One pulse a interrupt: the sample as channel 2's one-shot count, fired by
// a gate edge.
void pulse_isr(pc::REGS&) {
    pc::outp(0x42, g_sine.next());
    const uint8_t b = pc::inp(0x61);
    pc::outp(0x61, uint8_t(b | 3));
    pc::outp(0x61, uint8_t((b | 3) & ~1));
    end_of_interrupt();
}

// Three bytes in four interrupts to the printer port, each strobed in.
void sound_source_isr(pc::REGS&) {
    if (g_count % 4 != 3) {
        pc::outp(0x378, g_sine.next());
        const uint8_t c = pc::inp(0x37A);
        pc::outp(0x37A, uint8_t(c | 0x08));
        pc::outp(0x37A, uint8_t(c & ~0x08));
    }
    end_of_interrupt();
}

void play_on_timer(pc::Handler isr, uint16_t count, uint32_t chain_every, uint32_t ms) {
    g_count = 0;
    g_chain_every = chain_every;
    g_bios = pc::getvect(kTimerVector);
    pc::disable();
    pc::setvect(kTimerVector, isr);
    timer_rate(count);
    pc::enable();
    wait_ms(ms);
    pc::disable();
    timer_rate(0);
    pc::setvect(kTimerVector, g_bios);
    pc::enable();
}

// ---- the test sounds ------------------------------------------------------------

void pulses(uint16_t count, double freq, double mid, double swing) {
    g_sine = {freq, 1193182.0 / count, mid, swing, 0};
    const uint32_t from = pc::clock_ms();
    pc::outp(0x43, 0x92);  // channel 2: one-shot, low byte only
    play_on_timer(pulse_isr, count, 65536 / count, 500);
    pc::outp(0x61, uint8_t(pc::inp(0x61) & ~3));
    pc::outp(0x43, 0xB6);
    char what[48];
    std::snprintf(what, sizeof what, "pulses %u %.0f", unsigned(1193182 / count), freq);
    note(what, from, pc::clock_ms());
}

// Bit 6 of channel 0's running count, low byte read without latching (the
// high byte is read after it, as the two bytes go).
bool pace_bit() {
    const uint8_t lo = pc::inp(0x40);
    pc::inp(0x40);
    return lo & 0x40;
}

void paced_pulses() {
    g_sine = {800, 1193182.0 / 32, 16, 10, 0};
    const uint32_t from = pc::clock_ms();
    pc::outp(0x43, 0x92);
    pc::disable();
    // Two samples each time bit 6 goes round: 64 clocks, half a second.
    for (int pair = 0; pair < 9321; ++pair) {
        for (const bool wait_for : {true, false}) {
            pc::outp(0x42, g_sine.next());
            const uint8_t b = pc::inp(0x61);
            pc::outp(0x61, uint8_t(b | 3));
            pc::outp(0x61, uint8_t((b | 3) & ~1));
            while (pace_bit() != wait_for) {
            }
        }
    }
    pc::outp(0x61, uint8_t(pc::inp(0x61) & ~3));
    pc::outp(0x43, 0xB6);
    pc::enable();
    note("paced 800", from, pc::clock_ms());
}

void square_wave() {
    const uint32_t from = pc::clock_ms();
    pc::outp(0x43, 0xB6);
    pc::outp(0x42, uint8_t(2711 & 0xFF));  // 1,193,182 / 2,711: 440 Hz
    pc::outp(0x42, uint8_t(2711 >> 8));
    pc::outp(0x61, uint8_t(pc::inp(0x61) | 3));
    wait_ms(500);
    pc::outp(0x61, uint8_t(pc::inp(0x61) & ~3));
    note("square 440", from, pc::clock_ms());
}

void tandy_tones() {
    const uint32_t from = pc::clock_ms();
    const uint16_t divisors[3] = {254, 202, 169};  // 3,579,545 / 32 / d
    for (int ch = 0; ch < 3; ++ch) {
        pc::outp(0xC0, uint8_t(0x80 | ch << 5 | (divisors[ch] & 0x0F)));
        pc::outp(0xC0, uint8_t(divisors[ch] >> 4));
        pc::outp(0xC0, uint8_t(0x90 | ch << 5));  // attenuation 0
    }
    wait_ms(500);
    for (const uint8_t off : {0x9F, 0xBF, 0xDF}) pc::outp(0xC0, off);
    note("tandy 440 554 662", from, pc::clock_ms());
}

void tandy_noise() {
    const uint32_t from = pc::clock_ms();
    pc::outp(0xC0, 0xE4);  // white noise, clock / 512
    pc::outp(0xC0, 0xF0);
    wait_ms(500);
    pc::outp(0xC0, 0xFF);
    note("noise 6991", from, pc::clock_ms());
}

void sound_source() {
    g_sine = {700, 1193182.0 / 128 * 3 / 4, 128, 90, 0};
    const uint32_t from = pc::clock_ms();
    pc::outp(0x37A, uint8_t(pc::inp(0x37A) & ~0x08));
    play_on_timer(sound_source_isr, 128, 512, 500);
    pc::outp(0x37A, uint8_t(pc::inp(0x37A) | 0x08));
    note("source 700", from, pc::clock_ms());
}

void measure_speed() {
    // Wait for a fresh tick, then count rounds of 512 turns of four push and
    // pop pairs until 16 more have passed.
    const uint8_t* tick = pc::far_ptr(0x40, 0x6C);
    const uint8_t first = *tick;
    while (*tick == first) pc::spend_cycles(pc::kCyclesLoop);
    uint32_t rounds = 0;
    do {
        pc::spend_cycles(512 * (4 * (pc::kCyclesPush + pc::kCyclesPop) + pc::kCyclesLoop));
        ++rounds;
    } while (uint8_t(*tick - first) < 17);
    char text[48];
    std::snprintf(text, sizeof text, "rounds %u\n", unsigned(rounds));
    pc::transcript_text(text);
}

void timer_reads() {
    pc::disable();
    const uint32_t from = pc::clock_ms();
    for (int i = 0; i < 100000; ++i) pace_bit();
    const uint32_t to = pc::clock_ms();
    pc::enable();
    char text[64];
    std::snprintf(text, sizeof text, "timer reads 200000 in %u ms\n", unsigned(to - from));
    pc::transcript_text(text);
}

int read_key() {
    pc::REGS r{};
    r.h.ah = 0;
    pc::int86(0x16, r);
    return r.h.al;
}

}  // namespace

int program_main() {
    for (;;) {
        switch (read_key()) {
        case '1': pulses(64, 500, 32, 20); break;
        case '2': pulses(128, 300, 64, 40); break;
        case '3': paced_pulses(); break;
        case '4': square_wave(); break;
        case '5': tandy_tones(); break;
        case '6': tandy_noise(); break;
        case '7': sound_source(); break;
        case '8': measure_speed(); break;
        case '9': timer_reads(); break;
        case 27: {
            pc::REGS r{};
            r.x.ax = 0x0002;
            pc::int86(0x10, r);
            pc::transcript_text("end\n");
            return 0;
        }
        default: break;
        }
    }
}
