// The kit's sound folder as the driver takes it: every song and short song
// plays on every output for as long as it should, every instrument holds
// its note at its recorded pitch, and the effects fit the pool and move the
// way they mean.
#include <cmath>
#include <complex>
#include <map>

#include "driver_fixture.h"
#include "kit/songs.h"
#include "kit/sounds.h"
#include "sound/front_end.h"

namespace {

using namespace sound_test;

class KitSounds : public Driver {
protected:
    void SetUp() override {
        Driver::SetUp();
        for (const kit::SoundFile& f : kit::sound_files()) put(f.name, f.bytes);
    }
    static const kit::SoundFile& file(const std::string& name) {
        for (const kit::SoundFile& f : kit::sound_files())
            if (f.name == name) return f;
        throw std::runtime_error("no " + name);
    }
};

std::string dos(std::string name) {
    for (char& c : name)
        if (c == '/') c = '\\';
    return name;
}

TEST_F(KitSounds, EverySongPlaysOnEveryOutputAndLoopsWhileTheShortOneEnds) {
    for (int n = 0; n < kit::kSongs; ++n) {
        for (bool short_version : {false, true}) {
            const kit::SongMusic m = kit::song_music(n, short_version);
            const int ticks = m.sixteenths * m.ticks_per_sixteenth;
            const std::string name = dos(kit::score_file_name(n, short_version));
            if (short_version) {
                // It fills the time a fight gives it, and not much more.
                EXPECT_GE(ticks / 72.8, short_song_seconds[n]) << name;
                EXPECT_LE(ticks / 72.8, short_song_seconds[n] + 2) << name;
            }
            for (int16_t device = 0; device <= 4; ++device) {
                ASSERT_EQ(sound_driver(SOUND_START_SCORE, 4, device, name.c_str()), LOAD_OK) << name;
                const size_t instruments = kit::song_score(n, short_version).instruments.size();
                for (size_t i = 0; i < instruments; ++i) EXPECT_NE(sound_work.slots[i].data, NO_SAMPLE) << name;
                EXPECT_EQ(sound_work.current_voices, device == 2 || device == 3 ? 3 : 4);
                run_ticks(ticks - 2);
                EXPECT_TRUE(playing()) << name << " on " << device;
                // Events of one time take a tick each: the end comes a few late.
                run_ticks(8);
                EXPECT_EQ(playing(), !short_version) << name << " on " << device;
                sound_driver(SOUND_STOP);
                sound_driver(SOUND_FREE_SCORES);  // its repeats and jumps from the file again
            }
        }
    }
}

// The jump back to a song's start silences every voice at once. On the
// mixing outputs a note let go plays its release to the end of its
// sample, so each voice's last note is let go early enough for its
// release to have ended when the jump comes: the loop cuts no sound off.
TEST_F(KitSounds, ASongsLoopCutsNoNoteShort) {
    const auto all_idle = [] {
        for (int16_t k = 0; k < sound_work.current_voices; ++k) {
            const VOICE& v = sound_work.voices[k];
            if (v.position != SILENT && v.position < v.end) return false;
        }
        return true;
    };
    for (int n = 0; n < kit::kSongs; ++n) {
        const kit::SongMusic m = kit::song_music(n, false);
        const int ticks = m.sixteenths * m.ticks_per_sixteenth;
        const std::string name = dos(kit::score_file_name(n, false));
        ASSERT_EQ(sound_driver(SOUND_START_SCORE, 4, OUTPUT_SPEAKER_HIFI, name.c_str()), LOAD_OK) << name;
        bool jumped = false;
        for (int t = 0; t < ticks + 8 && !jumped; ++t) {
            const uint16_t position = sound_work.score_position;
            const bool idle = all_idle();
            run_ticks(1);
            if (sound_work.score_position < position) {
                jumped = true;
                EXPECT_TRUE(idle) << name << ": a note still sounds a tick before the jump";
            }
        }
        EXPECT_TRUE(jumped) << name;
        sound_driver(SOUND_STOP);
        sound_driver(SOUND_FREE_SCORES);
    }
}

TEST_F(KitSounds, TheSongsNoteAreOnesEveryOutputPlays) {
    for (int n = 0; n < kit::kSongs; ++n) {
        const kit::SongMusic m = kit::song_music(n, false);
        ASSERT_EQ(m.voices.size(), 3u);
        std::map<int, int> sounding;  // sixteenths with a note, by voice
        for (size_t v = 0; v < m.voices.size(); ++v) {
            int total = 0;
            for (const kit::SongNote& note : m.voices[v].notes) {
                total += note.length;
                if (note.note == kit::kRest) continue;
                sounding[int(v)] += note.length;
                // The chip's lowest divisor is note 33; the speaker reaches higher.
                EXPECT_GE(note.note, 33) << kit::song_table[n].title;
                EXPECT_LE(note.note, 96) << kit::song_table[n].title;
            }
            EXPECT_EQ(total, m.sixteenths);
        }
        // The melody leads, the accompaniment fills.
        EXPECT_GT(sounding[0], m.sixteenths / 2) << kit::song_table[n].title;
        EXPECT_GT(sounding[2], m.sixteenths / 2) << kit::song_table[n].title;
        EXPECT_NE(std::string(kit::song_table[n].title), "");
    }
    // The titles are the songs'.
    EXPECT_STREQ(kit::song_table[0].title, "Safety Song");
    EXPECT_STREQ(kit::song_table[6].title, "Mirl's Carrack");
}

// The loop of each instrument is eight periods of note 60 and joins without
// a step; note 60 plays it at 523.25 Hz.
TEST_F(KitSounds, InstrumentsHoldTheirNoteAtTheirRecordedPitch) {
    for (const std::string& name : kit::instrument_names()) {
        const kit::Sample s = kit::instrument_sample(name);
        ASSERT_LT(s.loop_start, s.loop_end) << name;
        ASSERT_LT(s.loop_end, s.samples.size()) << name;
        EXPECT_EQ(s.loop_end - s.loop_start, 285) << name;
        EXPECT_EQ(s.pitch, 60);
        EXPECT_EQ(s.samples.front(), 32) << name;
        EXPECT_NEAR(s.samples.back(), 32, 1) << name;
        for (uint8_t v : s.samples) ASSERT_LE(v, 32) << name;
        EXPECT_NEAR(s.samples[s.loop_end], s.samples[s.loop_start], 2) << name;
        // The strongest partial of the loop is its eighth frequency: 18,643 x 8 / 285 Hz.
        std::vector<double> power(40);
        for (int k = 1; k < 40; ++k) {
            std::complex<double> sum = 0;
            for (int i = 0; i < 285; ++i)
                sum += double(s.samples[s.loop_start + i]) * std::polar(1.0, -2 * M_PI * k * i / 285);
            power[k] = std::abs(sum);
        }
        EXPECT_EQ(std::max_element(power.begin() + 1, power.end()) - power.begin(), 8) << name;
        EXPECT_NEAR(1200 * std::log2(18643.0 * 8 / 285 / 523.2511), 0, 1);
        // Every score names it by the path it is loaded by.
        EXPECT_EQ(kit::instrument_path(name), "sound\\" + name + ".pcs");
    }
}

// A song, its instruments and the largest effect fit the whole pool at
// once, so an effect during a song never has to stop it; every effect fits
// the part the driver keeps beside a music card.
TEST_F(KitSounds, TheSoundFilesFitThePool) {
    auto paragraphs = [](size_t bytes) { return int(bytes / 16 + 1); };
    int largest_effect = 0;
    for (const std::string& name : kit::kEffectNames) {
        const size_t size = file("sound/" + name + ".pcs").bytes.size();
        EXPECT_LE(size, 22495u) << name;
        largest_effect = std::max(largest_effect, paragraphs(size));
    }
    for (int n = 0; n < kit::kSongs; ++n) {
        const kit::Score score = kit::song_score(n, false);
        int needed = paragraphs(kit::encode_score(score).size()) + largest_effect;
        for (const std::string& path : score.instruments) {
            std::string host = path;
            for (char& c : host)
                if (c == '\\') c = '/';
            needed += paragraphs(file(host).bytes.size());
        }
        EXPECT_LT(needed, 4095) << kit::song_table[n].title;
    }
}

// The strongest frequency from 50 to 4000 Hz in 60 ms of an effect, from
// `from` seconds on.
double strongest(const kit::Sample& s, double from) {
    const double rate = kit::kDirectRate;
    const size_t a = size_t(from * rate), b = std::min(s.samples.size(), a + size_t(0.06 * rate));
    double best = 0, best_f = 0;
    for (double f = 50; f <= 4000; f += 5) {
        std::complex<double> sum = 0;
        for (size_t i = a; i < b; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * double(i - a) / double(b - a));
            sum += hann * double(s.samples[i]) * std::polar(1.0, -2 * M_PI * f * double(i) / rate);
        }
        if (std::abs(sum) > best) best = std::abs(sum), best_f = f;
    }
    return best_f;
}

// Where an effect sounds: from its first to its last stretch of 10 ms that
// swings at least a fifth as far as its loudest.
std::pair<double, double> sounding_part(const kit::Sample& s) {
    const size_t w = kit::kDirectRate / 100;
    std::vector<int> swing;
    for (size_t at = 0; at + w <= s.samples.size(); at += w) {
        const auto [lo, hi] = std::minmax_element(s.samples.begin() + long(at), s.samples.begin() + long(at + w));
        swing.push_back(*hi - *lo);
    }
    const int top = *std::max_element(swing.begin(), swing.end());
    size_t first = 0, last = swing.size() - 1;
    while (swing[first] * 5 < top) ++first;
    while (swing[last] * 5 < top) --last;
    return {double(first) / 100, double(last + 1) / 100};
}

TEST_F(KitSounds, EffectsBeginAndEndAtRestAndMoveTheWayTheyMean) {
    for (const std::string& name : kit::kEffectNames) {
        const kit::Sample s = kit::effect_sample(name);
        EXPECT_EQ(s.pitch, 72) << name;  // two samples an interrupt: the direct path's rate
        EXPECT_EQ(s.loop_end, kit::kNoLoop) << name;
        EXPECT_EQ(s.samples.front(), 32) << name;
        EXPECT_EQ(s.samples.back(), 32) << name;
        uint8_t low = 32;
        for (uint8_t v : s.samples) {
            ASSERT_LE(v, 32) << name;
            low = std::min(low, v);
        }
        EXPECT_LE(low, 2) << name;  // at its loudest it uses the whole range
        const double seconds = double(s.samples.size()) / kit::kDirectRate;
        EXPECT_GT(seconds, 0.15) << name;
        EXPECT_LT(seconds, 0.61) << name;
    }
    struct Case {
        const char* name;
        bool rises;
    };
    // Death sinks, healing, success and raising climb, failure sags.
    for (const Case c : {Case{"dead", false}, Case{"mdead", false}, Case{"failure", false}, Case{"heal", true},
                         Case{"sucess1", true}, Case{"raised", true}}) {
        const kit::Sample s = kit::effect_sample(c.name);
        const auto [from, to] = sounding_part(s);
        const double early = strongest(s, from), late = strongest(s, to - 0.06);
        EXPECT_EQ(late > early, c.rises) << c.name << " " << early << " " << late;
    }
}

// On the XT beep and the Tandy chip an effect's bytes are the counts of
// the speaker timer's one-shot, one every 32 timer clocks. A count of 0 is
// 65,536 clocks: the loudest byte would come out as the rest level, a click
// in the middle of the sound. The loudest byte the effects use is 1.
TEST_F(KitSounds, TheDirectPathNeverGetsTheCountZero) {
    for (const std::string& name : kit::kEffectNames) {
        const std::string path = dos("sound/" + name + ".pcs");
        const size_t from = port_writes.size();
        ASSERT_EQ(sound_driver(SOUND_START_EFFECT, OUTPUT_XT_BEEP, 0, path.c_str()), LOAD_OK) << name;
        const auto counts = writes_to(0x42, from);
        ASSERT_GE(counts.size(), kit::effect_sample(name).samples.size()) << name;
        size_t zeros = 0;
        uint8_t loudest = 32;
        for (const PortWrite& w : counts) {
            zeros += w.value == 0;
            loudest = std::min(loudest, w.value);
        }
        EXPECT_EQ(zeros, 0u) << name;
        EXPECT_LE(loudest, 2) << name << ": it still swings over the whole range";
        sound_driver(SOUND_FREE_EFFECTS);
    }
}

}  // namespace
