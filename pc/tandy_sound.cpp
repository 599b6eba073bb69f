// The Tandy 1000 sound chip (tandy_chip.h) at port C0h, which is
// write-only, in the machine's sound output: it joins the output the first
// time a write turns a channel's attenuation below 15. Every byte written is kept with the
// machine time of its write; the renderer replays them into its own copy of
// the chip at those moments (the chip's clock is exactly three timer clocks)
// and averages the chip's output over each output sample.
#include "audio.h"
#include "machine.h"
#include "reused_queue.h"
#include "tandy_chip.h"

namespace pc {
namespace {

constexpr uint16_t kPort = 0xC0;
constexpr uint64_t kChipClocksPerPit = 3;  // 3,579,545 Hz over 1,193,182 Hz
// Without a renderer nothing is taken from the log: keep it bounded.
constexpr size_t kLogMax = 1 << 16;

struct Write {
    uint64_t at;  // PIT clocks
    uint8_t byte;
};

// The chip's registers and the bytes not yet taken into them, each with
// its moment. Apart from the renderer, so that a write reaches them with
// no look at a renderer's dynamic type on the way.
struct TandyWrites {
    // Heard from now on, the chip's registers as `idle` holds them.
    void start(const TandyChip& idle) {
        chip = idle;
        log.clear();
    }
    void write(uint64_t at, uint8_t byte) {
        if (!log.empty() && at < log.back().at) at = log.back().at;  // a held interrupt wrote late
        log.push_back({at, byte});
        while (log.size() > kLogMax) {
            chip.write(log.front().byte);
            log.pop_front();
        }
    }
    TandyChip chip;
    ReusedQueue<Write> log;
};

class TandySound : public AudioDevice {
public:
    explicit TandySound(TandyWrites& writes) : writes_(writes) {}
    // Heard from now on: as new, in the memory it has (the fuzz targets
    // start it every input).
    void start(const TandyChip& chip) {
        writes_.start(chip);
        started_ = false;
        pos_ = 0;
    }

    void render(int32_t* out, size_t frames, uint64_t start) override;

private:
    TandyWrites& writes_;
    bool started_ = false;
    uint64_t pos_ = 0;  // machine time the chip has run to
};

void TandySound::render(int32_t* out, size_t frames, uint64_t start) {
    const uint64_t first = audio_sample_index(start);
    if (!started_ || pos_ < start) {
        started_ = true;
        pos_ = start;
    }
    for (size_t i = 0; i < frames; ++i) {
        const uint64_t end = audio_sample_time(first + i + 1);
        int64_t sum = 0;
        const uint64_t from = pos_;
        // The writes that fell within this sample, each at its moment.
        ReusedQueue<Write>& log = writes_.log;
        TandyChip& chip = writes_.chip;
        while (!log.empty() && log.front().at < end) {
            const Write w = log.front();
            log.pop_front();
            if (w.at > pos_) {
                sum += chip.run(uint32_t((w.at - pos_) * kChipClocksPerPit));
                pos_ = w.at;
            }
            chip.write(w.byte);
        }
        if (end > pos_) sum += chip.run(uint32_t((end - pos_) * kChipClocksPerPit));
        pos_ = end;
        if (end > from) out[i] += int32_t(sum / int64_t((end - from) * kChipClocksPerPit));
    }
}

// The chip's registers while it is not part of the output yet.
TandyChip g_idle;
TandyWrites* g_writes = nullptr;
TandySound* g_sound = nullptr;
bool g_heard = false;  // g_sound is part of the output

void port_write(uint16_t, uint8_t v) {
    if (!g_heard) {
        TandyChip after = g_idle;
        after.write(v);
        // An attenuation below 15 makes the chip heard, from this write on.
        bool heard = false;
        for (int c = 0; c < TandyChip::kChannels; ++c) heard |= after.attenuation(c) < 15;
        if (!heard) {
            g_idle = after;
            return;
        }
        if (!g_sound) {
            g_writes = new TandyWrites;
            g_sound = new TandySound(*g_writes);
        }
        g_sound->start(g_idle);
        g_heard = true;
        audio_attach(g_sound);
    }
    g_writes->write(now(), v);
}

}  // namespace

void tandy_sound_init() {
    if (g_heard) audio_detach(g_sound);
    g_heard = false;
    g_idle = TandyChip();
    register_ports(kPort, kPort, nullptr, port_write);
}

}  // namespace pc
