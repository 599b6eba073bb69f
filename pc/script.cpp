// The input script: parsing at boot and playing as the program waits.
#include "script.h"

#include "machine.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pc {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The words are views into `s`, not copies, so they are good only while its text lives. Runs of
// blanks count as one gap, and blanks at the end add no empty word.
std::vector<std::string_view> split_words(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && is_blank(s[i])) ++i;
        const size_t start = i;
        while (i < s.size() && !is_blank(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

std::string quoted(std::string_view s) {
    std::string q(1, '\'');
    q.append(s);
    q += '\'';
    return q;
}

// Key names are tried first, so a one-character word is looked up as a character only when no key
// has that name.
bool parse_key(std::string_view word, KeyPair& out) {
    if (key_by_name(std::string(word), out)) return true;
    return word.size() == 1 && key_for_char(word[0], out);
}

// The other order from parse_key: the character comes first, and a blank that has no key of its
// own falls back on the key named Space.
bool parse_char_key(char c, KeyPair& out) {
    if (key_for_char(c, out)) return true;
    return c == ' ' && key_by_name("Space", out);
}

// A signed whole number of mickeys; a motion fits the driver's 16-bit counters.
bool parse_mickeys(std::string_view s, int& out) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    // Nothing after the sign, or an empty word, is not a number.
    if (i == s.size()) return false;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        // The limit is one above the largest positive value so that -32768 gets through; +32768 is
        // turned away after the sign is applied. Testing at each digit also keeps `v` from
        // overflowing on a long word.
        if (v > 32768) return false;
    }
    if (negative) v = -v;
    if (v > 32767) return false;
    out = int(v);
    return true;
}

// "500ms", "2s", "1.5s", "18t": a number, a fraction if wanted, and a unit,
// as PIT clocks. One BIOS tick is 65,536 clocks (channel 0 at its boot rate).
bool parse_time(std::string_view s, uint64_t& clocks) {
    uint64_t mantissa = 0, scale = 1;
    size_t i = 0, digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        // A point counts only after a digit and only once. A second one ends the number and lands
        // in the unit, which then matches nothing, so "1.2.3s" fails, as does ".5s".
        if (c == '.' && !point && digits > 0) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        if (++digits > 12) return false;  // keeps the products below in 64 bits
        mantissa = mantissa * 10 + uint64_t(c - '0');
        // The fraction is kept as a whole number over a power of ten: "1.5" becomes mantissa 15,
        // scale 10, with no floating point.
        if (point) scale *= 10;
    }
    // A point must have a digit after it: "1.s" stops with the point just before the unit and is
    // refused.
    if (digits == 0 || (point && s[i - 1] == '.')) return false;
    const std::string_view unit = s.substr(i);
    uint64_t per_unit, divisor;
    if (unit == "ms") {
        per_unit = kPitHz, divisor = 1000;
    } else if (unit == "s") {
        per_unit = kPitHz, divisor = 1;
    } else if (unit == "t") {
        per_unit = 65536, divisor = 1;
    } else {
        return false;
    }
    const uint64_t whole = mantissa * per_unit, den = scale * divisor;
    // Adding half the divisor rounds to the nearest clock. "18t" gives 18 * 65536 = 1,179,648
    // clocks exactly, as its divisor is 1.
    clocks = (whole + den / 2) / den;
    return true;
}

bool ends_with_png(std::string_view s) {
    if (s.size() < 4) return false;
    std::string tail(s.substr(s.size() - 4));
    // The ending may be in either case. The cast matters because std::tolower is undefined for a
    // negative char other than EOF.
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

// A plain file name in the shots folder: no folders, nothing hidden.
bool good_shot_name(std::string_view s) {
    // More than four characters are needed, so the bare ending is no name.
    if (s.size() <= 4 || s.size() > 255 || !ends_with_png(s) || s[0] == '.') return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        // Slashes, backslashes, colons and blanks all fail here, which keeps the name from leading
        // into another folder.
        if (!ok) return false;
    }
    return s.find("..") == std::string_view::npos;
}

bool parse_button(std::string_view word, int& button) {
    if (word == "left") {
        button = 0;
        return true;
    }
    if (word == "right") {
        button = 1;
        return true;
    }
    return false;
}

// One non-blank, non-comment line. `line` is without its end-of-line.
bool parse_line(std::string_view line, ScriptCommand& cmd, std::string& reason) {
    size_t start = 0;
    while (start < line.size() && is_blank(line[start])) ++start;
    size_t end_of_word = start;
    while (end_of_word < line.size() && !is_blank(line[end_of_word])) ++end_of_word;
    const std::string_view word = line.substr(start, end_of_word - start);
    // Kept uncut beside the split `args`, because `type` needs the blanks exactly as written.
    const std::string_view rest = line.substr(end_of_word);
    const std::vector<std::string_view> args = split_words(rest);
    using Kind = ScriptCommand::Kind;

    // Refuses words beyond the first `count`, naming the first extra one: "shot a.png b" gives
    // "unexpected 'b'". It is called last, so a bad argument is reported before a surplus one.
    auto no_more = [&](size_t count) {
        if (args.size() <= count) return true;
        reason = "unexpected " + quoted(args[count]);
        return false;
    };

    if (word == "key") {
        if (args.empty()) {
            reason = "key needs one or more keys";
            return false;
        }
        cmd.kind = Kind::Keys;
        for (std::string_view a : args) {
            KeyPair k;
            if (!parse_key(a, k)) {
                reason = "unknown key name " + quoted(a);
                return false;
            }
            // With the empty case refused above, a Keys command holds at least one key.
            // ScriptPlayer::take relies on that when it reads the key at next_key_.
            cmd.keys.push_back(k);
        }
        return true;
    }
    if (word == "type") {
        // Everything after the one blank that ends the word, blanks included.
        const std::string_view text = rest.empty() ? rest : rest.substr(1);
        if (text.empty()) {
            reason = "type needs a text";
            return false;
        }
        cmd.kind = Kind::Keys;
        for (char c : text) {
            KeyPair k;
            // One character without a key fails the whole line. The message gives its code in hex,
            // since it may not be printable.
            if (!parse_char_key(c, k)) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", unsigned(static_cast<unsigned char>(c)));
                reason = std::string("no key types the character ") + hex;
                return false;
            }
            cmd.keys.push_back(k);
        }
        return true;
    }
    if (word == "mouse") {
        if (args.size() < 2) {
            reason = "mouse needs DX and DY";
            return false;
        }
        for (size_t i = 0; i < 2; ++i) {
            if (!parse_mickeys(args[i], i == 0 ? cmd.dx : cmd.dy)) {
                reason = "bad number " + quoted(args[i]);
                return false;
            }
        }
        cmd.kind = Kind::Mouse;
        return no_more(2);
    }
    if (word == "press" || word == "release" || word == "click") {
        if (args.empty()) {
            reason = std::string(word) + " needs a button, left or right";
            return false;
        }
        if (!parse_button(args[0], cmd.button)) {
            reason = "unknown button " + quoted(args[0]) + " (left or right)";
            return false;
        }
        cmd.kind = word == "press" ? Kind::Press : word == "release" ? Kind::Release : Kind::Click;
        return no_more(1);
    }
    if (word == "wait") {
        if (args.empty()) {
            reason = "wait needs a time such as 500ms, 2s or 18t";
            return false;
        }
        std::string joined;  // "2 s" reads as "2s"
        for (std::string_view a : args) joined += a;
        if (!parse_time(joined, cmd.clocks)) {
            reason = "bad time " + quoted(joined) + " (a number with ms, s or t)";
            return false;
        }
        cmd.kind = Kind::Wait;
        return true;
    }
    if (word == "shot") {
        if (args.empty()) {
            reason = "shot needs a file name such as title.png";
            return false;
        }
        if (!good_shot_name(args[0])) {
            reason = "bad shot name " + quoted(args[0]) + " (a plain file name ending in .png)";
            return false;
        }
        cmd.kind = Kind::Shot;
        cmd.name = std::string(args[0]);
        return no_more(1);
    }
    if (word == "end") {
        cmd.kind = Kind::End;
        return no_more(0);
    }
    reason = "unknown command " + quoted(word);
    return false;
}

}  // namespace

bool parse_script(std::string_view text, std::vector<ScriptCommand>& out, int& error_line,
                  std::string& reason) {
    out.clear();
    // Commands gather here and reach `out` only when the whole text has parsed, so a bad line
    // leaves `out` empty.
    std::vector<ScriptCommand> commands;
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        // For a last line without a newline this goes one past the end, which stops the loop. A
        // newline at the end of the text starts no further line.
        pos = eol + 1;
        // Blank and comment lines are counted too, so the number matches what an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t first = 0;
        while (first < line.size() && is_blank(line[first])) ++first;
        // A '#' starts a comment only as the first non-blank character; later in a line it belongs
        // to the command, as in "type #1".
        if (first == line.size() || line[first] == '#') continue;
        ScriptCommand cmd;
        cmd.line = number;
        if (!parse_line(line, cmd, reason)) {
            error_line = number;
            return false;
        }
        commands.push_back(std::move(cmd));
    }
    out = std::move(commands);
    return true;
}

bool load_script(const std::string& path, std::vector<ScriptCommand>& out, std::string& error) {
    // Binary mode leaves line ends as they are in the file; parse_script drops the '\r' itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + quoted(path) + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a read that broke off midway. An empty file passes and parses to a script with no
    // commands.
    if (in.bad()) {
        error = "cannot read the script " + quoted(path);
        return false;
    }
    int line = 0;
    std::string reason;
    // The temporary string outlives the call, and the commands hold copies rather than views, so
    // nothing refers to it afterwards.
    if (!parse_script(text.str(), out, line, reason)) {
        error = path + ":" + std::to_string(line) + ": " + reason;
        return false;
    }
    return true;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

// Looks through the whole script, including commands that stand after an `end`.
bool ScriptPlayer::has_shots() const {
    for (const ScriptCommand& c : commands_)
        if (c.kind == ScriptCommand::Kind::Shot) return true;
    return false;
}

bool ScriptPlayer::take(uint64_t now, ScriptSink& sink) {
    using Kind = ScriptCommand::Kind;
    // Tested again after each wait or shot: a wait still running ends the loop, while "wait 0ms"
    // lets the next command be taken in the same call.
    while (now >= hold_until_) {
        if (next_ == commands_.size()) return false;  // used up, and the program waits once more
        const ScriptCommand& c = commands_[next_];
        switch (c.kind) {
        case Kind::Keys:
            sink.key(c.keys[next_key_]);
            // One key goes out per call, and next_ moves on only after the last one. "type abc"
            // therefore takes three calls, with next_key_ going 0, 1, 2 and back to 0.
            if (++next_key_ == c.keys.size()) {
                next_key_ = 0;
                ++next_;
            }
            return true;
        case Kind::Mouse:
            ++next_;
            sink.mouse(c.dx, c.dy);
            return true;
        case Kind::Press:
        case Kind::Release:
            ++next_;
            sink.button(c.button, c.kind == Kind::Press);
            return true;
        case Kind::Click:
            ++next_;
            sink.click(c.button);
            return true;
        case Kind::Wait:
            ++next_;
            // Counted from the moment the wait is taken, not from the end of an earlier wait.
            // Taken at 1,000, "wait 18t" holds until 1,180,648.
            hold_until_ = now + c.clocks;
            break;
        case Kind::Shot:
            ++next_;
            sink.shot(c.name);
            break;
        case Kind::End:
            // next_ stays on the `end`, so a further call returns false as well.
            return false;
        }
    }
    // Held by a wait: nothing was typed or moved, but the run goes on. A wait on the last line
    // thus delays the end of the run by its length.
    return true;
}

}  // namespace pc
