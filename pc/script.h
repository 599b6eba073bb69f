// The input script of a headless run: one command a line, parsed whole
// before the program starts, then fed to the machine each time the program
// finds the keyboard empty.
#pragma once

#include "keyboard.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct ScriptCommand {
    enum class Kind { Keys, Mouse, Press, Release, Click, Wait, Shot, End };
    Kind kind = Kind::End;
    int line = 0;               // where it stands in the script, from 1
    std::vector<KeyPair> keys;  // Keys (`key` and `type`): pressed one at a time
    int dx = 0, dy = 0;         // Mouse: motion in mickeys
    int button = 0;             // Press, Release, Click: 0 left, 1 right
    uint64_t clocks = 0;        // Wait: machine time in PIT clocks
    std::string name;           // Shot: a plain file name ending in .png
};

// Parses a script's text. On the first bad line returns false with its
// number and the reason; `out` is then left empty.
bool parse_script(std::string_view text, std::vector<ScriptCommand>& out, int& error_line,
                  std::string& reason);

// Reads and parses the script file. On failure `error` is the whole message
// after "pc: ": "FILE:LINE: reason", or why the file could not be read.
bool load_script(const std::string& path, std::vector<ScriptCommand>& out, std::string& error);

// What a script drives: the machine's keyboard, mouse and screen in a run,
// a recorder in tests.
class ScriptSink {
public:
    virtual ~ScriptSink() = default;
    virtual void key(KeyPair key) = 0;
    virtual void mouse(int dx, int dy) = 0;
    virtual void button(int button, bool down) = 0;
    virtual void click(int button) = 0;
    virtual void shot(const std::string& name) = 0;
};

// Plays a parsed script. The machine calls take() when the program polls
// the keyboard and finds it empty.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptCommand> commands);

    // Takes commands at machine time `now`: a pending wait holds everything
    // until its time has passed; shots and waits are taken at once and the
    // intake goes on; an input command (one key of a `key` or `type` line, a
    // motion, a button) ends it. Returns false when the run is to end here:
    // at `end`, or when nothing is left.
    bool take(uint64_t now, ScriptSink& sink);

    bool has_shots() const;

private:
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;        // the command to take next
    size_t next_key_ = 0;    // within a Keys command
    uint64_t hold_until_ = 0;
};

}  // namespace pc
