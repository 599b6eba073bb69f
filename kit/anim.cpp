/*
 * Turns a picture with up to four independently moving parts into numbered frames, channel lines
 * and the XOR deltas that lead from one frame to another. The animation is built by painting the
 * rest pose, then each further key of each part alone, keeping only pixels that part owns. Keys in
 * the lines are then rewritten as frame numbers, and the rewritten lines are walked to find which
 * frame changes occur. Only those get a delta, and since XOR undoes itself, one delta serves both
 * directions.
 */
#include "kit/anim.h"

#include <cctype>
#include <map>
#include <stdexcept>

#include "kit/files.h"

namespace kit {

// Both images must have the same size. Differences 0, 0, 0, 5 become 81h 00h 05h 7Fh: a run of
// three unchanged pixels, one changed pixel, the end mark.
std::vector<uint8_t> frame_delta(const Image& from, const Image& to) {
    std::vector<uint8_t> out;
    const size_t n = from.px.size();
    size_t last = 0;  // one past the last changed pixel
    for (size_t i = 0; i < n; ++i)
        if (from.px[i] != to.px[i]) last = i + 1;
    size_t i = 0;
    while (i < last) {
        const uint8_t v = uint8_t(from.px[i] ^ to.px[i]);
        // Runs stop at 129 because the length less 2 must fit in seven bits.
        size_t run = 1;
        while (i + run < last && run < 129 && uint8_t(from.px[i + run] ^ to.px[i + run]) == v) ++run;
        if (run >= 2) {
            // 80h-FFh: n = (byte AND 7Fh) + 2 pixels XORed with the next byte (0: skipped).
            out.push_back(uint8_t(0x80 | (run - 2)));
            out.push_back(v);
            i += run;
        } else {
            // As a lone byte, 7Fh would read as the end mark and higher values as a run.
            if (v >= 0x7F) throw std::logic_error("delta value out of range");
            out.push_back(v);  // 00h-7Eh: one pixel XORed with the byte itself
            ++i;
        }
    }
    out.push_back(0x7F);
    return out;
}

namespace {

// Moves i past the digits; without digits it yields 0.
int read_number(const std::string& s, size_t& i) {
    int n = 0;
    while (i < s.size() && std::isdigit(uint8_t(s[i]))) n = n * 10 + (s[i++] - '0');
    return n;
}

bool line_waits(const std::string& line) {
    for (size_t i = 0; i < line.size();) {
        const char c = line[i++];
        if (c == 'd' || c == 'r') {
            if (read_number(line, i) > 0) return true;
        } else if (c == '#') {
            read_number(line, i);
        }
    }
    return false;
}

}  // namespace

// Treats the line as a loop, each pass starting on the frame the last one ended on, until a
// starting frame repeats. "#1d5#2d5" gives 0-1 and 1-2.
std::set<std::pair<int, int>> line_pairs(const std::string& line) {
    std::set<std::pair<int, int>> pairs;
    if (!line_waits(line)) return pairs;
    std::set<int> starts;
    int cur = 0;
    while (starts.insert(cur).second) {
        for (size_t i = 0; i < line.size();) {
            if (line[i++] != '#') continue;
            const int n = read_number(line, i);
            if (n != cur) pairs.insert({std::min(cur, n), std::max(cur, n)});
            cur = n;
        }
    }
    return pairs;
}

Animated animate(const std::string& title, const std::vector<Part>& parts,
                 const std::function<Image(const std::vector<int>&)>& paint) {
    if (parts.size() > 4) throw std::runtime_error(title + ": more than four channels");
    Animated a;
    std::vector<int> rest(parts.size(), 0);
    const Image base = paint(rest);
    a.frames.push_back(base);
    std::vector<std::map<int, int>> number(parts.size());
    std::vector<int> owner(base.px.size(), -1);
    for (size_t p = 0; p < parts.size(); ++p) {
        // Key 0 of every part is the shared rest frame.
        number[p][0] = 0;
        for (int k = 1; k < parts[p].keys; ++k) {
            std::vector<int> state = rest;
            state[p] = k;
            const Image drawn = paint(state);
            Image frame = base;
            for (int y = 0; y < base.h; ++y)
                for (int x = 0; x < base.w; ++x) {
                    const size_t i = size_t(y) * base.w + x;
                    if (drawn.px[i] == base.px[i] || !parts[p].owns(x, y)) continue;
                    // Separate owners let channels apply their deltas in any order without
                    // disturbing each other.
                    if (owner[i] >= 0 && owner[i] != int(p)) throw std::runtime_error(title + ": two channels change one pixel");
                    owner[i] = int(p);
                    frame.px[i] = drawn.px[i];
                }
            number[p][k] = int(a.frames.size());
            a.frames.push_back(frame);
        }
    }
    // Numbers thus end at 254, leaving 255 for the empty frame.
    if (a.frames.size() > 255) throw std::runtime_error(title + ": too many frames");
    std::set<std::pair<int, int>> pairs;
    for (size_t p = 0; p < parts.size(); ++p) {
        const std::string& in = parts[p].line;
        if (in.empty() || in[0] != '#') throw std::runtime_error(title + ": a channel line starts with #");
        if (!line_waits(in)) throw std::runtime_error(title + ": a channel line never waits");
        std::string out;
        for (size_t i = 0; i < in.size();) {
            const char c = in[i++];
            out += c;
            if (c != '#') continue;
            const int k = read_number(in, i);
            // If key 1 of this part is frame 4, "#1d5" becomes "#4d5".
            auto it = number[p].find(k);
            if (it == number[p].end()) throw std::runtime_error(title + ": a line shows a key its part has not");
            out += std::to_string(it->second);
        }
        if (out.size() > 511) throw std::runtime_error(title + ": a channel line is too long");
        const auto used = line_pairs(out);
        pairs.insert(used.begin(), used.end());
        a.lines.push_back(out);
    }
    auto record = [&](int key, const std::vector<uint8_t>& data) {
        // Key and length are both stored low byte first, ahead of the data.
        a.deltas.insert(a.deltas.end(), {uint8_t(key), uint8_t(key >> 8), uint8_t(data.size()), uint8_t(data.size() >> 8)});
        a.deltas.insert(a.deltas.end(), data.begin(), data.end());
    };
    // Frame 0 is built from an empty frame, numbered 255.
    record(0xFF00, frame_delta(Image(base.w, base.h, 0), base));
    // The higher frame takes the key's high byte: frames 1 and 3 give 0301h.
    for (auto [lo, hi] : pairs) record(hi * 256 + lo, frame_delta(a.frames[lo], a.frames[hi]));
    if (a.deltas.size() > size_t(kDeltaLimit)) throw std::runtime_error(title + ": frame deltas too large");
    a.script = title + "\n";
    for (auto& l : a.lines) a.script += l + "\n";
    return a;
}

}  // namespace kit
