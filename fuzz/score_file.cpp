// A SCORE file of any bytes, its instruments named in it or taken from a
// few made here, started on every output and played for a while, with an
// effect joining it and the pool packed under it: events, jumps, repeats,
// notes, voices and instruments from the file never reach outside the
// score, the tables or the pool, and the handler gives the timer back.
#include "sound_harness.h"

// Each input serves its files and the driver loads them into fresh
// buffers: the memory freed stays with the allocator for the next.
extern "C" const char* __asan_default_options() { return fuzz_harness::kKeepFreedMemory; }

namespace {

// A sample of `samples` bytes after its header.
void put_sample(const char* name, uint16_t loop_start, uint16_t loop_end, uint16_t length, int samples = 600) {
    uint8_t bytes[16 + 600] = {uint8_t(loop_start), uint8_t(loop_start >> 8), uint8_t(loop_end), uint8_t(loop_end >> 8),
                               uint8_t(length),     uint8_t(length >> 8),     60};
    for (int i = 0; i < samples; ++i) bytes[16 + i] = uint8_t(i % 33);
    fuzz_harness::serve_file(name, bytes, size_t(16 + samples));
}

// The effect's samples: the tone outputs play it directly, each sample a
// pulse and two waits on the timer, with the score standing still; a few
// reach its end as surely as many do.
constexpr int kEffectSamples = 48;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sound_harness::start();
    put_sample("a.pcs", 100, 400, 600);
    put_sample("b.pcs", 0, 0xFFFF, 600);
    put_sample("c.pcs", 500, 20, 9000);  // a loop backwards, a length past the file
    put_sample("fx.pcs", 0, 0xFFFF, kEffectSamples, kEffectSamples);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sound_harness;
    if (size < 2) return 0;
    // The first byte: the output (its value mod 5), whether the names are
    // the file's own or those of the samples made here (bit 7), and, on the
    // mixing outputs, how long the score plays (bits 3-5; see below).
    const uint8_t mode = data[0];
    std::string file;
    if (mode & 0x80) {
        file.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        static const char* const names[3] = {"a.pcs", "b.pcs", "c.pcs"};
        const int count = 1 + data[1] % 3;
        file.push_back(char(data[1] >> 4));  // voice count, any
        file.push_back(char(count));
        for (int i = 0; i < count; ++i) file.append(names[i]).push_back('\0');
        file.append(reinterpret_cast<const char*>(data + 2), size - 2);
    }
    fuzz_harness::serve_bytes("s.zzz", file);
    reset_pool();
    const int16_t device = int16_t(mode % 5);
    sound_driver(SOUND_LOAD_EFFECT, 0, 0, "fx.pcs");  // below the score: packing moves it
    const int16_t r = sound_driver(SOUND_START_SCORE, 4, device, "s.zzz");
    if (r < LOAD_OK || r > LOAD_POOL_FULL) std::abort();
    // Tone outputs step at every interrupt, the mixing ones every 128th or
    // 256th, and a step reads one event at most. The tone outputs play 200
    // ticks, then two with the effect and two of the score started again.
    // A tick of mixing costs as much as those 200: the mixing outputs play
    // one, then one with the effect, and start the score again only; one
    // time in eight (bits 3-5 set) they play four, one and one. Each plays
    // until the score ends.
    const bool tone = device == OUTPUT_XT_BEEP || device == OUTPUT_TANDY;
    const bool long_mix = !tone && ((mode >> 3) & 7) == 7;
    play_score(tone ? 200 : long_mix ? 4 : 1);
    check();
    sound_driver(SOUND_START_EFFECT, device, 0, "fx.pcs");
    sound_driver(SOUND_FREE_EFFECTS);
    play_score(tone ? 2 : 1);
    check();
    sound_driver(SOUND_START_SCORE, 4, device, "s.zzz");  // again, its repeats used up
    play_score(tone ? 2 : long_mix ? 1 : 0);
    check();
    end_input();
    return 0;
}
