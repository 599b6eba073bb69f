// The machine's clock for the fuzz targets of whole game procedures (a
// fight, a cast, a map's specials): time jumps at every poll point, and
// whatever waits for a key gets the one the target answers with.
//
// A procedure's waits (a second's pause, a fade's steps, the retrace a
// palette waits for, an animation's frames) last as much machine time as in
// the game; only the host's work per machine second is less. Each poll moves
// the clock by kPollClocks, short of the retrace (about 1,900 clocks) so
// that a wait for it still sees it begin and end; each look for a key that
// finds none by kIdleClocks, after which the key is there (a second's pause
// that looks for keys all along thus looks a hundred times).
#pragma once

#include <cstdint>

#include "loader_harness.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "screen/general.h"

namespace game_harness {

constexpr uint64_t kPollClocks = 240;
constexpr uint64_t kIdleClocks = 10 * pc::kClocksPerMs;

// A key by its name. The look-up reads the whole table of names: a target
// keeps what it answers with.
inline pc::KeyPair key_named(const char* name) {
    pc::KeyPair key{};
    pc::key_by_name(name, key);
    return key;
}

inline const pc::KeyPair& enter_key() {
    static const pc::KeyPair enter = key_named("Enter");
    return enter;
}

// `Answer` gives the key for an empty keyboard.
template <typename Answer>
class AnsweringClock : public pc::Backend {
public:
    explicit AnsweringClock(Answer answer) : answer_(answer) {}
    void boot() override {}
    void advance(pc::Poll) override { pc::set_now(pc::now() + kPollClocks); }
    void idle() override {
        pc::set_now(pc::now() + kIdleClocks);
        if (pc::keyboard_empty()) pc::keyboard_push(answer_());
    }
    void mode_set(uint8_t) override {}
    void shutdown(int) override {}

private:
    Answer answer_;
};

// Every input starts from the rolls of a fresh machine: it plays the same
// each time it runs, whatever ran before it, and a mutation changes the
// fight through the bytes it changes, not through rolls drawn anew.
inline void fresh_rolls() { random_state = 1; }

}  // namespace game_harness
