// Playing a script: what each intake takes, waits, and the end.
#include "pc/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace pc;
using Kind = ScriptCommand::Kind;

// Writes each call as text into one log, so a test compares the order across kinds of input as
// well as the values. A key's character appears as its number: 'a' with scan 30 reads key 30/97.
class Recorder : public ScriptSink {
public:
    void key(KeyPair k) override { log.push_back("key " + std::to_string(k.scan) + "/" + std::to_string(k.ch)); }
    void mouse(int dx, int dy) override { log.push_back("mouse " + std::to_string(dx) + "," + std::to_string(dy)); }
    void button(int b, bool down) override { log.push_back((down ? "press " : "release ") + std::to_string(b)); }
    void click(int b) override { log.push_back("click " + std::to_string(b)); }
    void shot(const std::string& name) override { log.push_back("shot " + name); }
    std::vector<std::string> log;
};

ScriptCommand keys(std::vector<KeyPair> k) {
    ScriptCommand c;
    c.kind = Kind::Keys;
    c.keys = std::move(k);
    return c;
}
ScriptCommand make(Kind kind, int button = 0) {
    ScriptCommand c;
    c.kind = kind;
    c.button = button;
    return c;
}
ScriptCommand mouse(int dx, int dy) {
    ScriptCommand c = make(Kind::Mouse);
    c.dx = dx;
    c.dy = dy;
    return c;
}
ScriptCommand wait(uint64_t clocks) {
    ScriptCommand c = make(Kind::Wait);
    c.clocks = clocks;
    return c;
}
ScriptCommand shot(const char* name) {
    ScriptCommand c = make(Kind::Shot);
    c.name = name;
    return c;
}

// One intake: the machine time it happens at, what it should deliver and
// whether the run goes on.
struct Intake {
    uint64_t now;
    std::vector<std::string> delivered;
    bool goes_on;
};

// One player serves all the intakes, so its place in the script and a running wait carry over from
// one to the next. The log is cleared before each take, so it holds what that intake alone
// delivered.
void play(const std::vector<ScriptCommand>& script, const std::vector<Intake>& intakes) {
    ScriptPlayer player(script);
    Recorder sink;
    for (size_t i = 0; i < intakes.size(); ++i) {
        SCOPED_TRACE("intake " + std::to_string(i));
        sink.log.clear();
        EXPECT_EQ(player.take(intakes[i].now, sink), intakes[i].goes_on);
        EXPECT_EQ(sink.log, intakes[i].delivered);
    }
}

const KeyPair kA{30, 'a'}, kB{48, 'b'}, kEsc{1, 27};

// Two keys of one command still need two intakes. The intake that delivers the last key returns
// true; the next finds nothing left and returns false.
TEST(ScriptPlayer, KeysGoInOneAtATime) {
    play({keys({kA, kB}), keys({kEsc})},
         {{0, {"key 30/97"}, true}, {1, {"key 48/98"}, true}, {2, {"key 1/27"}, true}, {3, {}, false}});
}

// The time stays 0 throughout: what separates the inputs is the call to take, not the clock.
TEST(ScriptPlayer, EveryInputCommandEndsTheIntake) {
    play({mouse(3, -2), make(Kind::Click, 0), make(Kind::Press, 1), make(Kind::Release, 1)},
         {{0, {"mouse 3,-2"}, true},
          {0, {"click 0"}, true},
          {0, {"press 1"}, true},
          {0, {"release 1"}, true},
          {0, {}, false}});
}

TEST(ScriptPlayer, ShotsAreTakenAtOnceAndTheIntakeGoesOn) {
    play({shot("a.png"), shot("b.png"), keys({kA}), shot("c.png")},
         {{0, {"shot a.png", "shot b.png", "key 30/97"}, true},
          // The last shot is taken, then the script is used up.
          {1, {"shot c.png"}, false}});
}

TEST(ScriptPlayer, AWaitHoldsWhatFollowsUntilItsTimeHasPassed) {
    // A wait counts from the intake that reaches it, not from the input before: reached at 10, it
    // ends at 110, and 110 itself is late enough. In the second script the first wait of 5 is
    // reached at 8 and ends at 13; that intake then takes the second, which holds until 18.
    play({keys({kA}), wait(100), shot("s.png"), keys({kB})},
         {{0, {"key 30/97"}, true},
          {10, {}, true},   // the wait is taken: held until 110
          {109, {}, true},
          {110, {"shot s.png", "key 48/98"}, true},
          {111, {}, false}});
    // A wait of nothing holds nothing; waits in a row add up.
    play({wait(0), keys({kA}), wait(5), wait(5), keys({kB})},
         {{7, {"key 30/97"}, true}, {8, {}, true}, {12, {}, true}, {13, {}, true}, {18, {"key 48/98"}, true}});
}

TEST(ScriptPlayer, ATrailingWaitLetsTheProgramRunOn) {
    // Reached at 5, the wait holds until 55, so the run goes on at 54 and ends at 55 with no input
    // left to deliver.
    play({keys({kA}), wait(50)}, {{0, {"key 30/97"}, true}, {5, {}, true}, {54, {}, true}, {55, {}, false}});
}

TEST(ScriptPlayer, EndStopsHereForGood) {
    // The key after end is never delivered, and asking again still gives false.
    play({keys({kA}), make(Kind::End), keys({kB})},
         {{0, {"key 30/97"}, true}, {1, {}, false}, {2, {}, false}});
    play({}, {{0, {}, false}});
}

TEST(ScriptPlayer, KnowsWhetherItTakesShots) {
    EXPECT_FALSE(ScriptPlayer({keys({kA}), wait(1)}).has_shots());
    EXPECT_TRUE(ScriptPlayer({keys({kA}), shot("x.png")}).has_shots());
}

}  // namespace
