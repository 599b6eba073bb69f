// The drivers' sequencer: events at their times by the song's division and
// tempo, tracks played together, a song that begins again at its end, and
// song bytes from outside that must not make it read past them or hang.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "drivers/midi_file.h"
#include "kit/midi_songs.h"

namespace {

using Bytes = std::vector<uint8_t>;
using kit::MidiEvent;

struct Heard {
    uint32_t at;  // microseconds
    uint8_t status, d1, d2;
    bool operator==(const Heard&) const = default;
};

// The clock `now` belongs to play(), not to the song, so messages sent during one advance() all
// carry the time at which that step began.
class Recorder : public drivers::MidiSink {
public:
    void message(uint8_t s, uint8_t a, uint8_t b) override { heard.push_back({now, s, a, b}); }
    void sysex(bool after_f0, const uint8_t* bytes, size_t count) override {
        sysex_bytes += count;
        // Only the length is kept, cut to eight bits; sysex_bytes has the full total and also
        // counts pieces that do not follow an F0.
        if (after_f0) heard.push_back({now, 0xF0, uint8_t(count), 0});
        (void)bytes;
    }
    void restart() override { restarts++; }
    std::vector<Heard> heard;
    uint32_t now = 0;
    int restarts = 0;
    size_t sysex_bytes = 0;
};

constexpr uint32_t kStep = 1000000 / 120;

// Plays `seconds` of a song in service steps of 120 a second.
void play(drivers::MidiSong& song, Recorder& r, double seconds) {
    // The clock moves after advance(), so an event can be stamped up to one step, 8,333
    // microseconds, before its true time; the tests allow kStep for this.
    for (uint32_t t = 0; t < seconds * 1e6; t += kStep) {
        song.advance(kStep, r);
        r.now += kStep;
    }
}

// Microseconds a quarter in three bytes, high byte first: 250,000 becomes 03 D0 90.
Bytes tempo(uint32_t us) { return {0xFF, 0x51, 3, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)}; }

TEST(MidiSong, EventsComeAtTheirTicksByTheTempo) {
    // 96 ticks a quarter: a note at 96 (half a second at 120 a minute), the
    // tempo doubled there, another note 96 ticks on (a quarter second).
    const Bytes file = kit::encode_midi_file(
        0, {{{96, {0x90, 60, 100}}, {96, tempo(250000)}, {192, {0x80, 60, 0}}, {192, {0xC1, 5}}}}, 200);
    drivers::MidiSong song;
    ASSERT_TRUE(song.load(file.data(), file.size()));
    Recorder r;
    play(song, r, 0.9);
    ASSERT_GE(r.heard.size(), 3u);
    EXPECT_NEAR(r.heard[0].at, 500000, kStep);
    EXPECT_EQ(r.heard[0], (Heard{r.heard[0].at, 0x90, 60, 100}));
    // At 250,000 a quarter, 96 ticks last 0.25 s; with the tempo change missed, the note off would
    // come at 1,000,000.
    EXPECT_NEAR(r.heard[1].at, 750000, kStep);
    EXPECT_EQ(r.heard[2].status, 0xC1) << "a program change has one data byte";
    EXPECT_EQ(r.heard[2].d1, 5);
}

TEST(MidiSong, TracksPlayTogetherInTheOrderOfTheirTimes) {
    const Bytes file = kit::encode_midi_file(
        1, {{{0, tempo(500000)}}, {{0, {0x90, 60, 1}}, {48, {0x90, 62, 1}}}, {{24, {0x91, 61, 1}}, {72, {0x91, 63, 1}}}},
        96);
    drivers::MidiSong song;
    ASSERT_TRUE(song.load(file.data(), file.size()));
    Recorder r;
    // A tick is 5,208 microseconds, so the four notes fall 125 ms apart, each in its own step, and
    // 0.45 s stops before the song begins again at 0.5 s.
    play(song, r, 0.45);
    std::vector<int> keys;
    for (const Heard& h : r.heard) keys.push_back(h.d1);
    EXPECT_EQ(keys, (std::vector<int>{60, 61, 62, 63}));
}

TEST(MidiSong, ASongBeginsAgainAtItsEnd) {
    const Bytes file = kit::encode_midi_file(0, {{{0, {0x90, 60, 1}}, {48, {0x80, 60, 0}}}}, 96);  // half a second
    drivers::MidiSong song;
    ASSERT_TRUE(song.load(file.data(), file.size()));
    Recorder r;
    // Notes on at 0, 0.5, 1, 1.5 and 2 s make five, with four restarts between them; the extra
    // 0.05 s puts the fifth well inside.
    play(song, r, 2.05);
    std::vector<uint32_t> ons;
    for (const Heard& h : r.heard)
        if (h.status == 0x90) ons.push_back(h.at);
    ASSERT_EQ(ons.size(), 5u);
    for (size_t i = 1; i < ons.size(); ++i) EXPECT_NEAR(ons[i] - ons[i - 1], 500000, kStep);
    EXPECT_EQ(r.restarts, 4);
    EXPECT_TRUE(song.playing());
}

// The song's bytes in a buffer of exactly their size, so that a read past
// them is a read outside it.
struct Exact {
    explicit Exact(const Bytes& b) : size(b.size()), bytes(new uint8_t[b.size() ? b.size() : 1]) {
        // data() of an empty vector may be null, which memcpy must not be given even for no bytes.
        if (!b.empty()) std::memcpy(bytes.get(), b.data(), b.size());
    }
    size_t size;
    std::unique_ptr<uint8_t[]> bytes;
};

// The division goes high byte first; the high bytes of format and track count are fixed at 0, so
// those two reach only 255.
Bytes header(int format, int tracks, int division) {
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, uint8_t(format), 0, uint8_t(tracks), uint8_t(division >> 8), uint8_t(division)};
}
// 0xFFFFFFFF stands for the body's true length. Another value is written as given while the body
// stays as it is: track(note + end, 100) claims 100 bytes and holds 8.
Bytes track(const Bytes& body, uint32_t claimed_length = 0xFFFFFFFF) {
    const uint32_t n = claimed_length == 0xFFFFFFFF ? uint32_t(body.size()) : claimed_length;
    Bytes t;
    t.reserve(8 + body.size());
    for (const int b : {int('M'), int('T'), int('r'), int('k'), int(n >> 24), int(n >> 16), int(n >> 8), int(n)})
        t.push_back(uint8_t(b));
    for (const uint8_t b : body) t.push_back(b);
    return t;
}
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MidiSong, BytesFromOutsideNeitherReadPastTheSongNorHangIt) {
    const Bytes end = {0x00, 0xFF, 0x2F, 0x00};
    const Bytes note = {0x00, 0x90, 60, 100};
    // Damage to the header, the track count or a chunk length must be refused by load(); damage
    // inside a track's events must load and then be survived in play. The longest delta time, FF
    // FF FF 7F, is 268,435,455 ticks, which at one tick a quarter and 500,000 microseconds a
    // quarter is far more than 32 bits of microseconds can hold.
    const struct {
        const char* what;
        Bytes file;
        bool loads;
    } cases[] = {
        {"a whole song", header(0, 1, 96) + track(note + end), true},
        {"a header cut short", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, false},
        {"a header length past the end", Bytes{'M', 'T', 'h', 'd', 0, 0, 0xFF, 0xFF, 0, 0, 0, 1, 0, 96}, false},
        {"a track length past the end", header(0, 1, 96) + track(note + end, 100), false},
        {"a track missing", header(1, 2, 96) + track(note + end), false},
        {"seventeen tracks", header(1, 17, 96) + track(end), false},
        {"format 2", header(2, 1, 96) + track(end), false},
        {"frames a second as the division", header(0, 1, 0xE728) + track(end), false},
        {"a division of 0", header(0, 1, 0) + track(end), false},
        {"a delta time of five bytes", header(0, 1, 96) + track(Bytes{0x81, 0x82, 0x83, 0x84, 0x05, 0x90, 1, 1}), true},
        {"a delta time cut by the track's end", header(0, 1, 96) + track(note + Bytes{0x83}), true},
        {"a meta event longer than its track", header(0, 1, 96) + track(Bytes{0x00, 0xFF, 0x01, 0x7F, 'a'}), true},
        {"a system-exclusive event longer than its track", header(0, 1, 96) + track(Bytes{0x00, 0xF0, 0x40, 1, 2}), true},
        {"data with no status", header(0, 1, 96) + track(Bytes{0x00, 0x40, 0x40} + end), true},
        {"a note cut by the track's end", header(0, 1, 96) + track(Bytes{0x00, 0x90, 60}), true},
        {"a song that takes no time", header(0, 1, 96) + track(note + note + end), true},
        {"an empty track", header(0, 1, 96) + track(Bytes{}), true},
        {"a longest delta time", header(0, 1, 1) + track(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0x90, 1, 1} + end), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Exact song_bytes(c.file);
        drivers::MidiSong song;
        ASSERT_EQ(song.load(song_bytes.bytes.get(), song_bytes.size), c.loads);
        if (!c.loads) continue;
        Recorder r;
        play(song, r, 3);
        // Three seconds are 361 steps, and the whole song of 30 bytes may give 90 messages, so a
        // song of no length that played again in every step would fail here.
        EXPECT_LE(r.heard.size(), 3u * c.file.size()) << "every event takes bytes of the song";
    }
}

TEST(MidiSong, ASongThatTakesNoTimeStops) {
    const Bytes file = header(0, 1, 96) + track(Bytes{0x00, 0x90, 60, 100, 0x00, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});
    drivers::MidiSong song;
    ASSERT_TRUE(song.load(file.data(), file.size()));
    Recorder r;
    play(song, r, 1);
    // A song that began again without using any time would never get through its step, so this one
    // has to stop where others repeat.
    EXPECT_FALSE(song.playing());
    EXPECT_EQ(r.heard.size(), 2u) << "played once";
    EXPECT_GE(r.restarts, 1) << "its notes let go";
}

TEST(MidiSong, SystemExclusiveEventsReachTheSink) {
    // The length byte 5 counts what follows it, the closing F7 included. The event is at tick 0,
    // so a single step brings it.
    const Bytes file = kit::encode_midi_file(0, {{{0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}}}, 10);
    drivers::MidiSong song;
    ASSERT_TRUE(song.load(file.data(), file.size()));
    Recorder r;
    song.advance(kStep, r);
    ASSERT_EQ(r.heard.size(), 1u);
    EXPECT_EQ(r.heard[0].status, 0xF0);
    EXPECT_EQ(r.sysex_bytes, 5u);
}

}  // namespace
