// The kit's FM instruments as the chip plays them through the driver: each
// song instrument at its key's pitch with its fundamental heard (not an
// octave up), the held ones (flute, organ, fiddle, horn) keeping their level
// while the key is down, the plucked ones (harp, lute) dying away, the bass
// falling to a level it keeps, and the flute nearly a pure tone.
#include <algorithm>
#include <cmath>

#include "drivers/fm_music.h"
#include "kit/midi_songs.h"
#include "kit/music_cards.h"
#include "pc/sound_fixture.h"

namespace {

using spectrum::amplitude;
using spectrum::slice;

struct Heard {
    double pitch;
    double early, late;  // loudness at 0.2-0.4 s and 1.0-1.2 s
    double harmonic[7];  // amplitudes of harmonics 1-6 over the first 0.4 s
};

class FmInstruments : public SoundTest {
protected:
    // One note of a General MIDI program on an OPL2 with the kit's bank.
    static Heard play_note(int program, int key) {
        const std::vector<uint8_t> bank = kit::encode_fm_bank(kit::fm_instruments());
        drivers::FmMusic fm;
        fm.use_ports({{0x388, 0x388}, {0x389, 0x389}, 1});
        fm.reset_chip();
        EXPECT_TRUE(fm.take_bank(bank.data(), bank.size()));
        fm.message(0xC0, uint8_t(program), 0);
        fm.message(0x90, uint8_t(key), 110);
        const auto x = play(1.3);
        fm.all_notes_off();
        const double f = 440 * std::pow(2.0, (key - 69) / 12.0);
        const auto start = slice(x, kRate, 0.05, 0.45);
        Heard h{spectrum::peak_frequency(start, kRate, f * 0.96, f * 1.04), spectrum::ac_rms(slice(x, kRate, 0.2, 0.4)),
                spectrum::ac_rms(slice(x, kRate, 1.0, 1.2)), {}};
        for (int n = 1; n <= 6; ++n) h.harmonic[n] = amplitude(start, kRate, n * f);
        return h;
    }
};

enum Envelope { kHeld, kPlucked, kFirm };

TEST_F(FmInstruments, EachSongInstrumentSoundsAsItsNameSays) {
    const struct {
        const char* name;
        int key;
        Envelope envelope;
    } cases[] = {
        {"flute", 69, kHeld}, {"organ", 62, kHeld},   {"fiddle", 69, kHeld}, {"horn", 60, kHeld},
        {"harp", 64, kPlucked}, {"lute", 57, kPlucked}, {"bass", 45, kFirm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const Heard h = play_note(kit::gm_program(c.name), c.key);
        EXPECT_NEAR(spectrum::cents(h.pitch, 440 * std::pow(2.0, (c.key - 69) / 12.0)), 0, 5);
        EXPECT_GT(h.early, 300);
        const double strongest_overtone = *std::max_element(h.harmonic + 2, h.harmonic + 7);
        EXPECT_GT(h.harmonic[1], 0.5 * strongest_overtone) << "the fundamental is heard";
        switch (c.envelope) {
        case kHeld: EXPECT_GT(h.late, 0.6 * h.early) << "held while the key is down"; break;
        case kPlucked: EXPECT_LT(h.late, 0.5 * h.early) << "dies away"; break;
        case kFirm:
            EXPECT_LT(h.late, 0.9 * h.early) << "falls";
            EXPECT_GT(h.late, 0.4 * h.early) << "to a level it keeps";
            break;
        }
        if (std::string(c.name) == "flute")
            EXPECT_LT(h.harmonic[2] + h.harmonic[3] + h.harmonic[4], 0.6 * h.harmonic[1]) << "nearly a pure tone";
    }
}

}  // namespace
