// The 8253/8254 interval timer with its three counters, and port 61h's
// speaker gate and data bits. Every port write that can change the speaker
// line is kept, stamped with machine time, so a renderer can later replay the
// line exactly.
#include "pit.h"

#include <vector>

#include "machine.h"
#include "pc.h"
#include "reused_queue.h"
#include "speaker.h"

namespace pc {
namespace {

PitCounter g_counter[3];
uint8_t g_port61 = 0;

// One stretch of the speaker line's history: from `at` on, channel 2 is in
// this state with this speaker-data bit, until the next entry.
struct SpeakerStretch {
    uint64_t at;
    PitCounter timer2;
    bool data;
};
// The stretches, oldest first: a pulse-width player adds a few thousand a
// second.
ReusedQueue<SpeakerStretch> g_speaker;
// Without a renderer nothing is forgotten; keep a bounded history then.
constexpr size_t kSpeakerHistory = 1 << 16;

// Channel 0's next rise after a moment, as last asked: the interrupt
// controller asks it at every poll point, mostly for the same moment, and
// only a port access to channel 0 changes the answer.
struct NextIrq {
    bool valid = false;
    uint64_t after = 0;
    uint64_t at = 0;
};
NextIrq g_next_irq;

bool level(const SpeakerStretch& s, uint64_t t) { return s.data && s.timer2.out(t); }

// A port write that touched the speaker line. One that cannot change what
// the line does (a count for the next trigger of a one-shot, the gate's
// falling edge under a one-shot) joins the stretch in force, so that a
// pulse-width player's stretches run from one trigger to the next. Under a
// one-shot the stretch keeps its copy of channel 2: such a write changes
// only what the output does not depend on until the next trigger (the count
// written, the gate, an armed count), and the trigger starts a stretch of
// its own.
void note_speaker(bool changes_line = true) {
    if (!changes_line && !g_speaker.empty()) {
        if (!g_counter[2].one_shot()) g_speaker.back().timer2 = g_counter[2];
        return;
    }
    uint64_t t = now();
    // A held interrupt can run after later main-line writes; keep the order.
    if (!g_speaker.empty() && t < g_speaker.back().at) t = g_speaker.back().at;
    // A write at the same moment replaces the stretch that begins there.
    SpeakerStretch& s = !g_speaker.empty() && g_speaker.back().at == t ? g_speaker.back() : g_speaker.add();
    s.at = t;
    s.timer2 = g_counter[2];
    s.data = (g_port61 & 2) != 0;
    while (g_speaker.size() > kSpeakerHistory) g_speaker.pop_front();
}

uint8_t timer_read(uint16_t port) {
    const uint64_t t = now();
    switch (port) {
    case 0x40:
    case 0x41:
    case 0x42: {
        const uint8_t v = g_counter[port - 0x40].read(t);
        if (port == 0x40) g_next_irq.valid = false;
        return v;
    }
    case 0x61: {
        // Bit 4 follows the refresh request, which toggles every 15 us;
        // bit 5 is timer 2's output.
        const uint8_t refresh = ((t / 18) & 1) ? 0x10 : 0;
        const uint8_t out2 = g_counter[2].out(t) ? 0x20 : 0;
        return uint8_t((g_port61 & 0x0F) | refresh | out2);
    }
    default: return 0xFF;  // the control register cannot be read
    }
}

void timer_write(uint16_t port, uint8_t v) {
    const uint64_t t = now();
    switch (port) {
    case 0x40:
        timer_reprogrammed();
        g_counter[0].write(v, t);
        g_next_irq.valid = false;
        return;
    case 0x41: g_counter[1].write(v, t); return;
    case 0x42:
        g_counter[2].write(v, t);
        note_speaker(!g_counter[2].one_shot());  // a one-shot uses it from its next trigger
        return;
    case 0x43: {
        const unsigned channel = v >> 6, access = (v >> 4) & 3, mode = (v >> 1) & 7;
        if (channel == 3) return;  // read-back command: not on the 8253
        if (access == 0) {
            g_counter[channel].latch(t);
            g_next_irq.valid = false;
            return;
        }
        if (channel == 0) timer_reprogrammed();
        g_counter[channel].control(uint8_t(access), uint8_t(mode), t);
        g_next_irq.valid = false;
        if (channel == 2) note_speaker();
        return;
    }
    case 0x61: {
        const uint8_t changed = g_port61 ^ v;
        g_port61 = v;
        g_counter[2].set_gate(v & 1, t);  // bit 0 gates timer 2
        // Under a one-shot only the gate's rising edge does anything.
        const bool gate_matters = !g_counter[2].one_shot() || (v & 1);
        note_speaker((changed & 2) || ((changed & 1) && gate_matters));
        if (v & 2) speaker_wake();  // bit 1 drives the speaker
        return;
    }
    default: return;
    }
}

}  // namespace

void timer_init() {
    const uint64_t t = now();
    timer_reprogrammed();
    // As the BIOS leaves the timer: channel 0 a square wave of 65536 clocks
    // (18.2 interrupts a second), channel 1 the 15 us refresh request,
    // channel 2 its 896 Hz beep tone with the gate closed and the speaker off.
    g_counter[0].reset(3, 0, true, t);
    g_counter[1].reset(2, 18, true, t);
    g_counter[2].reset(3, 1331, false, t);
    g_next_irq.valid = false;
    g_port61 = 0;
    g_speaker.clear();
    note_speaker();
    speaker_reset();
    // A counter read is one ISA bus cycle: programs time themselves by it.
    register_ports(0x40, 0x42, timer_read, timer_write, Poll::Bus);
    register_ports(0x43, 0x43, timer_read, timer_write);
    register_ports(0x61, 0x61, timer_read, timer_write);
}

uint64_t pit_next_irq(uint64_t after) {
    if (!g_next_irq.valid || g_next_irq.after != after)
        g_next_irq = {true, after, g_counter[0].next_rise(after)};
    return g_next_irq.at;
}

uint32_t pit_irq_period() { return g_counter[0].reload(now()); }

uint8_t ppi_port61() { return g_port61; }

std::vector<SpeakerPoint> speaker_line(uint64_t from, uint64_t until) {
    std::vector<SpeakerPoint> points;
    if (g_speaker.empty()) return points;
    // The stretch in force at `from`.
    size_t i = 0;
    while (i + 1 < g_speaker.size() && g_speaker[i + 1].at <= from) ++i;
    const size_t first = i;
    bool high = level(g_speaker[i], from);
    points.push_back({from, high, g_speaker[i].at == from});
    for (; i < g_speaker.size(); ++i) {
        const SpeakerStretch& s = g_speaker[i];
        uint64_t t = from;
        if (i != first) {
            // A port write may have changed the line where this stretch begins.
            if (s.at > until) break;
            t = s.at;
            high = level(s, t);
            points.push_back({t, high, true});
        }
        const bool last = i + 1 == g_speaker.size() || g_speaker[i + 1].at > until;
        const uint64_t end = last ? until + 1 : g_speaker[i + 1].at;
        if (s.data) {
            for (uint64_t c = s.timer2.next_change(t); c < end; c = s.timer2.next_change(c))
                if (level(s, c) != high) points.push_back({c, high = !high, false});
        }
    }
    return points;
}

std::vector<SpeakerEdge> speaker_edges(uint64_t from, uint64_t until) {
    std::vector<SpeakerEdge> edges;
    for (const SpeakerPoint& p : speaker_line(from, until))
        if (edges.empty() || p.high != edges.back().high) edges.push_back({p.at, p.high});
    return edges;
}

void speaker_forget(uint64_t before) {
    while (g_speaker.size() > 1 && g_speaker[1].at <= before) g_speaker.pop_front();
}

}  // namespace pc
