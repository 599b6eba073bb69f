// Animated pictures run under the player's rules: the scripts' channels,
// the records they look up, and the deltas applied to the 112 x 88 frame.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "kit/names.h"
#include "kit/unpack.h"
#include "screen/animation.h"
#include "screen/buffers.h"
#include "screen/world_fixture.h"

namespace kit_test {
namespace {

using screen_test::vga_pixel;

// One byte per pixel, 9856 in all.
constexpr int kFrame = 112 * 88;

// One delta in the unpacked file. data is an offset to the first byte after the record's 4-byte
// head, and length excludes that head.
struct Record {
    int key;
    size_t data, length;
};

// Walks the records; false when one runs past the end of the deltas.
bool records(const std::vector<uint8_t>& d, std::vector<Record>& out) {
    // The head is the key and then the length, both low byte first: 00 FF 03 00 is key 0xFF00 with
    // 3 bytes of data, and the next head starts 7 bytes on. One to three bytes left at the end are
    // too few for a head and are passed over.
    for (size_t i = 0; i + 4 <= d.size();) {
        const int key = d[i] | d[i + 1] << 8;
        const size_t len = d[i + 2] | d[i + 3] << 8;
        if (i + 4 + len > d.size()) return false;
        out.push_back({key, i + 4, len});
        i += 4 + len;
    }
    return true;
}

// Applies a delta; false when it runs past the frame or misses its end mark.
bool apply(std::vector<uint8_t>& frame, const uint8_t* p, size_t n, std::set<int>* touched) {
    // pos counts pixels of the frame while i counts bytes of the delta; a run moves pos much
    // further than i.
    size_t pos = 0;
    for (size_t i = 0; i < n;) {
        const uint8_t b = p[i++];
        // The end mark is the only way to succeed; anything after it in the record is ignored.
        if (b == 0x7F) return true;
        // A byte below 0x7F changes one pixel by exclusive or. Zero leaves the pixel as it is and
        // serves to step over it, which is why it is not noted as touched.
        if (b < 0x7F) {
            if (pos >= size_t(kFrame)) return false;
            if (b && touched) touched->insert(int(pos));
            frame[pos++] ^= b;
            continue;
        }
        if (i >= n) return false;
        const uint8_t v = p[i++];
        // A byte from 0x80 up starts a run of 2 to 129 pixels that share the next byte: 83 05
        // applies 5 to (0x83 & 0x7F) + 2 = 5 pixels.
        const size_t run = (b & 0x7F) + 2;
        if (pos + run > size_t(kFrame)) return false;
        for (size_t k = 0; k < run; ++k, ++pos) {
            if (v && touched) touched->insert(int(pos));
            frame[pos] ^= v;
        }
    }
    return false;
}

std::vector<std::string> channel_lines(const std::string& name) {
    const auto text = read_all(kit_dir() + "/pics/" + name + ".scr");
    std::stringstream ss(std::string(text.begin(), text.end()));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(ss, line)) {
        // getline leaves the carriage return of a DOS line end in place, so it is cut here. Lines
        // that don't begin with # are no channels and are dropped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '#') lines.push_back(line);
    }
    return lines;
}

// Moves i past the digits, so the caller goes on reading behind the number. Without a digit it
// gives 0 and leaves i alone.
int number_at(const std::string& s, size_t& i) {
    int n = 0;
    while (i < s.size() && std::isdigit(uint8_t(s[i]))) n = n * 10 + (s[i++] - '0');
    return n;
}

class Animated : public ::testing::TestWithParam<std::string> {};

TEST_P(Animated, ScriptHasAtMostFourChannelsThatAllWait) {
    const auto lines = channel_lines(GetParam());
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 4u);
    for (const auto& l : lines) {
        EXPECT_LE(l.size(), 511u);
        bool waits = false;
        for (size_t i = 0; i < l.size();) {
            const char c = l[i++];
            // Once a wait is found, number_at is no longer called and the digits pass through the
            // loop as plain characters, which does no harm. A wait of 0 does not count.
            if (c == 'd' || c == 'r') waits = waits || number_at(l, i) > 0;
        }
        EXPECT_TRUE(waits) << "a line without a wait never ends its tick: " << l;
    }
}

// The player's rules, run on the deltas: channels, waits, the records each
// change looks up.
struct Player {
    std::vector<uint8_t> deltas;
    // emplace keeps the first record when a key occurs twice.
    std::map<int, Record> by_key;
    std::vector<std::string> lines;
    // Starts at zero, so applying the first record by exclusive or yields frame 0 itself.
    std::vector<uint8_t> frame = std::vector<uint8_t>(kFrame, 0);
    // Each channel has its own place in its line, ticks left to wait and frame number, while the
    // pixels are shared by all. shown and touched only gather what the tests check afterwards.
    struct Channel {
        size_t pos = 0;
        int wait = 0, frame = 0;
        std::set<int> shown, touched;
    };
    std::vector<Channel> ch;
    std::string error;

    explicit Player(const std::string& name) : deltas(unpack_file("pics/" + name + ".pic")), lines(channel_lines(name)) {
        std::vector<Record> recs;
        if (!records(deltas, recs)) error = "a record runs past the end";
        // Key 0xFF00 follows the scheme used in tick, 255 * 256 + 0, with 255 in the place of the
        // blank frame that the picture is built from.
        if (recs.empty() || recs[0].key != 0xFF00) error = "frame 0 is not built by the first record";
        for (const auto& r : recs) by_key.emplace(r.key, r);
        if (!by_key.count(0xFF00) || !apply(frame, &deltas[by_key[0xFF00].data], by_key[0xFF00].length, nullptr))
            error = "no frame 0";
        ch.resize(lines.size());
    }

    // One tick of every channel; false (with the reason) when the rules fail.
    bool tick() {
        for (size_t c = 0; c < ch.size(); ++c) {
            Channel& k = ch[c];
            const std::string& l = lines[c];
            // Counted down before reading: after d2 on tick 5 the wait is 1 on tick 6 and 0 on
            // tick 7, where reading resumes.
            if (k.wait > 0) --k.wait;
            // Bounds the steps of one tick, as a line whose waits are all 0 would otherwise be
            // read round and round for ever.
            int guard = 0;
            while (k.wait == 0 && ++guard < 4096) {
                if (k.pos >= l.size()) {
                    k.pos = 0;
                    continue;
                }
                const char cc = l[k.pos++];
                if (cc == '#') {
                    const int n = number_at(l, k.pos);
                    if (n != k.frame) {
                        // The larger frame goes in the high byte, so 2 to 5 and 5 to 2 both look
                        // up 5 * 256 + 2 = 1282. One record serves both ways because applying the
                        // same exclusive or twice undoes it.
                        const int key = std::max(n, k.frame) * 256 + std::min(n, k.frame);
                        if (!by_key.count(key)) return fail("no record for frames " + std::to_string(k.frame) + " and " + std::to_string(n));
                        const Record& r = by_key[key];
                        if (!apply(frame, &deltas[r.data], r.length, &k.touched)) return fail("bad delta " + std::to_string(key));
                    }
                    k.frame = n;
                    k.shown.insert(n);
                } else if (cc == 'd' || cc == 'r') {
                    // Both letters wait the full number here. A wait of 0 keeps the loop reading
                    // within the same tick.
                    k.wait = number_at(l, k.pos);
                }
            }
            if (guard >= 4096) return fail("a channel never waits");
        }
        return true;
    }
    bool fail(const std::string& why) {
        error = why;
        return false;
    }
    bool at_rest() const {
        for (const auto& k : ch)
            if (k.frame != 0) return false;
        return true;
    }
};

TEST_P(Animated, PlayerRunsTheScriptOnTheDeltas) {
    const std::string name = GetParam();
    Player p(name);
    ASSERT_EQ(p.error, "") << name;
    const std::vector<uint8_t> frame0 = p.frame;
    std::set<int> values(frame0.begin(), frame0.end());
    EXPECT_GE(values.size(), 12u) << "frame 0 looks empty";
    for (int tick = 0; tick < 3000; ++tick) {
        ASSERT_TRUE(p.tick()) << name << ": " << p.error;
        for (uint8_t v : p.frame) ASSERT_LT(v, 64) << name << ": a value outside the picture's colours";
        if (p.at_rest()) {
            // With every channel back at frame 0, all the deltas applied since must have cancelled
            // out. A path such as 0, 1, 2, 0 fails here if its three records don't agree with each
            // other.
            ASSERT_EQ(p.frame, frame0) << name << ": the channels do not add up at rest (tick " << tick << ")";
        }
    }
    for (size_t c = 0; c < p.ch.size(); ++c) {
        EXPECT_GE(p.ch[c].shown.size(), 2u) << name << ": channel " << c << " never moves";
        EXPECT_FALSE(p.ch[c].touched.empty()) << name << ": channel " << c << " changes nothing";
        // Channels move independently, so a shared pixel would mix the changes of two of them and
        // show a value that belongs to neither. Starting at c + 1 compares each pair once.
        for (size_t d = c + 1; d < p.ch.size(); ++d)
            for (int px : p.ch[c].touched) ASSERT_FALSE(p.ch[d].touched.count(px)) << name << ": channels " << c << " and " << d << " share a pixel";
    }
}

// The game's own player on the kit's files shows, tick by tick, the frames
// the rules above give.
class GamePlayer : public world_test::World, public ::testing::WithParamInterface<std::string> {};

TEST_P(GamePlayer, ShowsTheFramesOfTheScript) {
    const std::string name = GetParam();
    start(VIDEO_VGA);
    main_screen_shown = 1;
    // The screen check at the end reads from this same corner. There the picture's values 0 to 63
    // are expected as 128 to 191, hence the | 128.
    picture_x = 16, picture_y = 15;
    for (const char* ext : {".pac", ".pic", ".scr"}) put("pics/" + name + ext, read_all(kit_dir() + "/pics/" + name + ext));
    ASSERT_EQ(load_animation(("pics\\" + name).c_str()), 0);
    start_animation();
    Player p(name);
    ASSERT_EQ(p.error, "");
    for (int tick = 0; tick < 400; ++tick) {
        // start_animation already performs the first tick of the game's player, whereas the model
        // needs tick() for that one too. Calling both on tick 0 would put the game one tick ahead.
        if (tick > 0) animation_tick(1);
        ASSERT_TRUE(p.tick()) << p.error;
        ASSERT_EQ(std::vector<uint8_t>(picture_frame, picture_frame + kFrame), p.frame) << name << ", tick " << tick;
    }
    // And the frame reaches the view window in the picture's colours.
    for (int y = 0; y < 88; y += 7)
        for (int x = 0; x < 112; x += 5) ASSERT_EQ(vga_pixel(16 + x, 15 + y), p.frame[size_t(y) * 112 + x] | 128);
}

// The picture's name becomes the test's name, for which GoogleTest accepts only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Kit, GamePlayer, ::testing::ValuesIn(animated_names()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

INSTANTIATE_TEST_SUITE_P(Kit, Animated, ::testing::ValuesIn(animated_names()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

TEST(KitStills, ValuesLieInThePictureBlock) {
    for (const auto& n : still_names()) {
        const auto px = unpack_file("pics/" + n + ".pic");
        // A still unpacks straight to its pixels, without the record heads of an animated picture,
        // so its size must be exactly one frame.
        ASSERT_EQ(px.size(), size_t(kFrame)) << n;
        std::set<int> values;
        for (uint8_t v : px) {
            ASSERT_LT(v, 64) << n;
            values.insert(v);
        }
        EXPECT_GE(values.size(), 12u) << n << " looks empty";
    }
}

}  // namespace
}  // namespace kit_test
