// The Sound Source on the first printer port (sound_source_fifo.h inside):
// a byte written to the data port 378h enters the FIFO when bit 3 of the
// control port 37Ah goes from 0 to 1; bit 6 of the status port 379h reads 1
// while the FIFO is full. The box joins the sound output with its first
// byte. Its renderer takes the DAC's byte as a level, averaged over each
// output sample and smoothed by the box's output filter.
#include <vector>

#include "audio.h"
#include "machine.h"
#include "sound_filter.h"
#include "sound_source_fifo.h"

namespace pc {
namespace {

constexpr uint16_t kData = 0x378, kStatus = 0x379, kControl = 0x37A;
constexpr uint8_t kSelect = 0x08;  // control bit 3: clocks the data byte in
constexpr uint8_t kFull = 0x40;    // status bit 6: the FIFO is full
constexpr float kLoudness = 64;    // per step of the DAC's byte
constexpr double kCutoffHz = 4000;

SoundSourceFifo g_fifo;
uint8_t g_data = 0;
uint8_t g_control = 0x0C;  // as the BIOS leaves a printer port: select and not-init

class SoundSource : public AudioDevice {
public:
    void render(int32_t* out, size_t frames, uint64_t start) override {
        const uint64_t first = audio_sample_index(start);
        auto& changes = g_fifo.changes(audio_sample_time(first + frames));
        for (const SoundSourceFifo::Change& c : changes) level_.set(c.at, float(int(c.byte) - SoundSourceFifo::kIdle));
        changes.clear();
        buf_.resize(frames);
        level_.render(buf_.data(), frames, first);
        for (size_t i = 0; i < frames; ++i) out[i] += int32_t(low_.run(dc_.run(buf_[i] * kLoudness)));
    }

private:
    LevelSignal level_;
    DcBlock dc_;
    LowPass low_{kCutoffHz};
    std::vector<float> buf_;
};

SoundSource* g_box = nullptr;

uint8_t port_read(uint16_t port) {
    switch (port) {
    case kData: return g_data;
    // The other status lines float high.
    case kStatus: return g_fifo.full(now()) ? 0xFF : uint8_t(0xFF & ~kFull);
    default: return uint8_t(g_control | 0xE0);
    }
}

void port_write(uint16_t port, uint8_t v) {
    if (port == kData) {
        g_data = v;
        return;
    }
    if (port != kControl) return;
    const bool rising = !(g_control & kSelect) && (v & kSelect);
    g_control = v & 0x1F;
    if (!rising) return;
    if (!g_box) {
        g_box = new SoundSource;
        audio_attach(g_box);
    }
    g_fifo.push(g_data, now());
}

}  // namespace

void sound_source_init() {
    if (g_box) {
        audio_detach(g_box);
        delete g_box;
        g_box = nullptr;
    }
    g_fifo.reset(now());
    g_data = 0;
    g_control = 0x0C;
    register_ports(kData, kControl, port_read, port_write);
}

}  // namespace pc
