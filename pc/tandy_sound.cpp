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

class TandySound : public AudioDevice {
public:
    // Heard from now on, its chip's registers as `chip` holds them: as
    // new, in the memory it has (the fuzz targets start it every input).
    void start(const TandyChip& chip) {
        chip_ = chip;
        log_.clear();
        started_ = false;
        pos_ = 0;
    }

    void render(int32_t* out, size_t frames, uint64_t start) override;
    void write(uint64_t at, uint8_t byte) {
        if (!log_.empty() && at < log_.back().at) at = log_.back().at;  // a held interrupt wrote late
        log_.push_back({at, byte});
        while (log_.size() > kLogMax) {
            chip_.write(log_.front().byte);
            log_.pop_front();
        }
    }

private:
    TandyChip chip_;
    ReusedQueue<Write> log_;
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
        while (!log_.empty() && log_.front().at < end) {
            const Write w = log_.front();
            log_.pop_front();
            if (w.at > pos_) {
                sum += chip_.run(uint32_t((w.at - pos_) * kChipClocksPerPit));
                pos_ = w.at;
            }
            chip_.write(w.byte);
        }
        if (end > pos_) sum += chip_.run(uint32_t((end - pos_) * kChipClocksPerPit));
        pos_ = end;
        if (end > from) out[i] += int32_t(sum / int64_t((end - from) * kChipClocksPerPit));
    }
}

// The chip's registers while it is not part of the output yet.
TandyChip g_idle;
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
        if (!g_sound) g_sound = new TandySound;
        g_sound->start(g_idle);
        g_heard = true;
        audio_attach(g_sound);
    }
    g_sound->write(now(), v);
}

}  // namespace

void tandy_sound_init() {
    if (g_heard) audio_detach(g_sound);
    g_heard = false;
    g_idle = TandyChip();
    register_ports(kPort, kPort, nullptr, port_write);
}

}  // namespace pc
