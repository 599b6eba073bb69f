// The input script parser and player on any bytes: no crash, no hang, and a
// parse either fails with a line inside the text or gives commands that play
// to their end.
#include "pc/script.h"

#include "pc/machine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
class Null : public pc::ScriptSink {
public:
    void key(pc::KeyPair) override {}
    void mouse(int, int) override {}
    void button(int, bool) override {}
    void click(int) override {}
    void shot(const std::string&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<pc::ScriptCommand> commands;
    int line = 0;
    std::string reason;
    if (!pc::parse_script(text, commands, line, reason)) {
        if (line < 1 || reason.empty() || !commands.empty()) std::abort();
        return 0;
    }
    // A wait is a number of at most twelve digits of seconds.
    constexpr uint64_t kLongestWait = 999'999'999'999 * pc::kPitHz;
    size_t intakes = 1;  // at most one a key, one a command, and the last
    uint64_t longest = 0;
    for (const pc::ScriptCommand& c : commands) {
        intakes += 1 + c.keys.size();
        if (c.kind == pc::ScriptCommand::Kind::Wait) {
            if (c.clocks > kLongestWait) std::abort();
            if (c.clocks > longest) longest = c.clocks;
        }
    }
    pc::ScriptPlayer player(std::move(commands));
    Null sink;
    // Every intake either delivers or holds; with the time moved past the
    // longest wait at each intake no wait holds, so the script ends within
    // as many intakes as it has keys and commands. A run never sees the
    // clock near its 64-bit end (the longest timeout is 10^8 s): the play
    // stops before a wait could reach it.
    const uint64_t step = longest + 1;
    uint64_t now = 0;
    for (size_t turns = 0; player.take(now, sink); ++turns) {
        if (turns > intakes) std::abort();
        if (now > UINT64_MAX - 2 * step) break;
        now += step;
    }
    return 0;
}
