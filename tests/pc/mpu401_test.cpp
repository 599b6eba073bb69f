// The MPU-401 through 330h and 331h: reset and acknowledgement, UART mode,
// and the General MIDI module on its MIDI out playing a note at its pitch.
#include <cmath>

#include "pc/midi_stream.h"
#include "sound_fixture.h"

namespace {

using spectrum::slice;

constexpr uint16_t kData = 0x330, kStatus = 0x331;

// Both status bits are active low: bit 7 clear means a byte can be read from the data port, bit 6
// clear means the port accepts a write.
bool data_waiting() { return !(pc::inp(kStatus) & 0x80); }
bool takes_bytes() { return !(pc::inp(kStatus) & 0x40); }

using Mpu401 = SoundTest;

// The steps share one device and depend on their order: the fourth leaves UART mode without an
// answer, and only because of that is the fifth acknowledged.
TEST_F(Mpu401, ResetAndUartModeAreAcknowledgedAndAResetInUartModeIsNot) {
    EXPECT_TRUE(takes_bytes());
    EXPECT_FALSE(data_waiting());
    const struct {
        uint8_t command;
        bool acknowledged;
    } steps[] = {
        {0xFF, true},   // reset
        {0x3F, true},   // UART mode
        {0x3F, false},  // UART mode takes no command but a reset
        {0xFF, false},  // a reset out of UART mode answers nothing
        {0xFF, true},   // the next reset does
        {0xAC, true},   // other commands of the intelligent mode
    };
    for (const auto& s : steps) {
        pc::outp(kStatus, s.command);
        SCOPED_TRACE(int(s.command));
        ASSERT_EQ(data_waiting(), s.acknowledged);
        if (s.acknowledged) {
            // Reading takes the acknowledgement away, so the next step starts with nothing
            // waiting.
            EXPECT_EQ(pc::inp(kData), 0xFE);
            EXPECT_FALSE(data_waiting()) << "one acknowledgement";
        }
    }
}

// A note on the ocarina: nearly a sine.
void flute_note(uint8_t key) {
    // Program change to 79 (counted from 0) and a note on at velocity 100, both on the first
    // channel. The cast of key keeps the braced list all int, which its type deduction needs.
    for (const uint8_t b : {0xC0, 79, 0x90, int(key), 100}) pc::outp(kData, uint8_t(b));
}

TEST_F(Mpu401, InUartModeANoteSoundsAtItsPitch) {
    const struct {
        uint8_t key;
    } cases[] = {{69}, {57}, {76}};
    for (const auto& c : cases) {
        // gtest calls SetUp once per test, so the loop repeats it for each key.
        SetUp();
        pc::outp(kStatus, 0xFF);
        pc::outp(kStatus, 0x3F);
        while (data_waiting()) pc::inp(kData);
        flute_note(c.key);
        // The first 0.3 s is left out, so the note's attack does not blur the measurement.
        const auto x = slice(play(0.8), kRate, 0.3, 0.8);
        // Equal temperament around A4, key 69: key 57 is twelve semitones down, giving 220 Hz.
        const double f = 440 * std::pow(2.0, (c.key - 69) / 12.0);
        SCOPED_TRACE(f);
        // Five percent either way is under 90 cents, so a neighbouring semitone lies outside the
        // search.
        const double heard = spectrum::peak_frequency(x, kRate, f * 0.95, f * 1.05);
        EXPECT_NEAR(spectrum::cents(heard, f), 0, 5);
        EXPECT_GT(spectrum::share(x, kRate, heard), 0.9);
        EXPECT_GT(spectrum::rms(x), 300);
        // The note off: silence after the release.
        for (const uint8_t b : {0x80, int(c.key), 0}) pc::outp(kData, uint8_t(b));
        EXPECT_LT(spectrum::rms(slice(play(1.5), kRate, 1.2, 1.5)), 5);
    }
}

TEST_F(Mpu401, OutsideUartModeDataBytesPlayNothing) {
    // Reset without the 3Fh command, so the bytes that sound in the test above must stay silent
    // here.
    pc::outp(kStatus, 0xFF);
    flute_note(69);
    EXPECT_LT(spectrum::rms(play(0.3)), 1);
}

// ---- the MIDI line as the module reads it -----------------------------------------

struct Seen {
    uint8_t status, data1, data2;
    size_t sysex;
    bool operator==(const Seen&) const = default;
};

// Each call has its own stream, so no running status carries over from one case to the next.
std::vector<Seen> read_line(std::initializer_list<int> bytes) {
    pc::MidiStream line;
    std::vector<Seen> out;
    for (const int b : bytes) {
        pc::MidiMessage m;
        if (line.feed(uint8_t(b), m)) out.push_back({m.status, m.data1, m.data2, m.sysex ? m.sysex->size() : 0});
    }
    return out;
}

TEST(MidiLine, MessagesRunningStatusRealTimeAndSystemExclusive) {
    // A system exclusive counts only the bytes between F0h and its end. A status that cuts it
    // short also begins its own message, so B0h yields the exclusive first and the controller
    // message two bytes later.
    const struct {
        const char* what;
        std::vector<Seen> (*bytes)();
        std::vector<Seen> want;
    } cases[] = {
        {"running status", [] { return read_line({0x90, 60, 100, 64, 90, 0xC1, 5, 6}); },
         {{0x90, 60, 100, 0}, {0x90, 64, 90, 0}, {0xC1, 5, 0, 0}, {0xC1, 6, 0, 0}}},
        {"real time inside a message", [] { return read_line({0x90, 60, 0xF8, 100, 0xFE}); },
         {{0xF8, 0, 0, 0}, {0x90, 60, 100, 0}, {0xFE, 0, 0, 0}}},
        {"system exclusive to F7h", [] { return read_line({0xF0, 0x41, 0x10, 0x42, 0xF7, 0x80, 1, 2}); },
         {{0xF0, 0, 0, 3}, {0x80, 1, 2, 0}}},
        {"system exclusive ended by a status", [] { return read_line({0xF0, 1, 2, 0xB0, 7, 100}); },
         {{0xF0, 0, 0, 2}, {0xB0, 7, 100, 0}}},
        {"data with no status dropped", [] { return read_line({5, 6, 0xE0, 0, 64}); }, {{0xE0, 0, 64, 0}}},
        {"system common ends running status", [] { return read_line({0x90, 60, 1, 0xF3, 2, 61, 1}); },
         {{0x90, 60, 1, 0}, {0xF3, 2, 0, 0}}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.bytes(), c.want) << c.what;
}

TEST(MidiLine, ALongSystemExclusiveIsCutAtItsBound) {
    pc::MidiStream line;
    pc::MidiMessage m;
    line.feed(0xF0, m);
    // Bytes past the bound are dropped without ending the message; F7h still delivers it, cut to
    // kSysexMax.
    for (int i = 0; i < 1000; ++i) EXPECT_FALSE(line.feed(0x11, m));
    ASSERT_TRUE(line.feed(0xF7, m));
    EXPECT_EQ(m.sysex->size(), pc::MidiStream::kSysexMax);
}

}  // namespace
