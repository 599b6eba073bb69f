// The FM chip's renderer. The chip makes one stereo sample every 288 of its
// 14.318 MHz clocks, which is exactly 24 PIT clocks (the timer's clock is
// the same crystal divided by 12): sample k of the chip begins at machine
// time 24k. Each register write takes effect from the first chip sample
// that begins at or after it. The output takes the chip's samples at its
// own 44,100 Hz by linear interpolation, the two stereo sides mixed into
// the machine's one mono line.
#include "fm_sound.h"

#include <memory>

extern "C" {
#include <adplug/nukedopl.h>
}

#include "audio.h"
#include "machine.h"
#include "reused_queue.h"

namespace pc {
namespace {

constexpr uint64_t kChipSampleClocks = 24;
constexpr uint32_t kChipRate = 49716;  // 14,318,180 / 288
// Without a renderer nothing is taken from the log: keep it bounded.
constexpr size_t kLogMax = 1 << 16;

struct Write {
    uint64_t at;
    uint16_t reg;
    uint8_t value;
};

// The chip's registers and the writes not yet taken into them, each with
// its moment. Apart from the renderer, so that a write reaches them with
// no look at a renderer's dynamic type on the way.
class FmWrites {
public:
    FmWrites() { OPL3_Reset(chip_.get(), kChipRate); }
    // As new, in the memory it has: the chip reset, the log empty.
    void reset() {
        OPL3_Reset(chip_.get(), kChipRate);
        log_.clear();
    }
    // Before the chip is heard its writes go straight in.
    void write_now(uint16_t reg, uint8_t value) { OPL3_WriteReg(chip_.get(), reg, value); }
    void write(uint64_t at, uint16_t reg, uint8_t value) {
        if (!log_.empty() && at < log_.back().at) at = log_.back().at;  // a held interrupt wrote late
        log_.push_back({at, reg, value});
        while (log_.size() > kLogMax) {
            write_now(log_.front().reg, log_.front().value);
            log_.pop_front();
        }
    }
    // The writes made by `at` taken in.
    void take_until(uint64_t at) {
        while (!log_.empty() && log_.front().at <= at) {
            write_now(log_.front().reg, log_.front().value);
            log_.pop_front();
        }
    }
    opl3_chip* chip() { return chip_.get(); }

private:
    std::unique_ptr<opl3_chip> chip_ = std::make_unique<opl3_chip>();
    ReusedQueue<Write> log_;
};

class FmSound : public AudioDevice {
public:
    explicit FmSound(FmWrites& writes) : writes_(writes) {}
    // As new: the chip reset, the log empty, nothing rendered.
    void reset() {
        writes_.reset();
        started_ = false;
        next_ = newest_ = 0;
        newest_value_ = older_value_ = 0;
        have_ = 0;
    }

    void render(int32_t* out, size_t frames, uint64_t start) override {
        const uint64_t first = audio_sample_index(start);
        if (!started_ || next_ * kChipSampleClocks + kChipSampleClocks < start) {
            // The first sound, or the output skipped ahead: the chip
            // resumes here with every write made before.
            started_ = true;
            next_ = start / kChipSampleClocks;
            have_ = 0;
        }
        for (size_t i = 0; i < frames; ++i) {
            // Output sample n lies at chip sample position n * P / (R * 24).
            const uint64_t num = (first + i) * kPitHz, den = uint64_t(kAudioRate) * kChipSampleClocks;
            const uint64_t k = num / den;
            while (have_ < 2 || newest_ < k + 1) step();
            const float frac = float(num % den) / float(den);
            const float a = newest_ == k + 1 ? older_value_ : newest_value_;
            const float b = newest_value_;
            out[i] += int32_t(a + (b - a) * frac);
        }
    }

private:
    // The next chip sample, after the writes that came before it.
    void step() {
        writes_.take_until(next_ * kChipSampleClocks);
        int16_t lr[2] = {0, 0};
        if (!silent()) OPL3_Generate(writes_.chip(), lr);
        older_value_ = newest_value_;
        newest_value_ = (float(lr[0]) + float(lr[1])) / 2;
        newest_ = next_++;
        if (have_ < 2) ++have_;
    }

    // Every operator's envelope at its end and no key down: the chip puts
    // out nothing until a write changes that, so it is not run meanwhile.
    bool silent() const {
        for (const opl3_slot& s : writes_.chip()->slot)
            if (s.eg_rout < 0x1FF || s.key) return false;
        return true;
    }

    FmWrites& writes_;
    bool started_ = false;
    uint64_t next_ = 0;  // the chip sample to make next
    uint64_t newest_ = 0;  // the last one made, and its value and the one before
    float newest_value_ = 0, older_value_ = 0;
    int have_ = 0;
};

FmWrites* g_writes = nullptr;
FmSound* g_sound = nullptr;
bool g_heard = false;

// A key-on: bit 5 of B0h-B8h in either set, or a rhythm instrument struck
// (BDh with rhythm mode and an instrument bit).
bool keys_on(uint16_t reg, uint8_t v) {
    const uint8_t r = uint8_t(reg);
    return (r >= 0xB0 && r <= 0xB8 && (v & 0x20)) || (reg == 0xBD && (v & 0x20) && (v & 0x1F));
}

}  // namespace

void fm_sound_reset() {
    if (g_sound && g_heard) audio_detach(g_sound);
    // A reset chip keeps its memory: the fuzz targets reset it after every
    // input.
    if (g_sound) g_sound->reset();
    g_heard = false;
}

void fm_sound_write(uint16_t reg, uint8_t value, uint64_t at) {
    if (!g_sound) {
        g_writes = new FmWrites;
        g_sound = new FmSound(*g_writes);
    }
    if (!g_heard && keys_on(reg, value)) {
        g_heard = true;
        audio_attach(g_sound);
    }
    if (g_heard)
        g_writes->write(at, reg, value);
    else
        g_writes->write_now(reg, value);
}

}  // namespace pc
