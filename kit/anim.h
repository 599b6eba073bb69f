// Animated view pictures: frames as XOR deltas between the pairs the script
// walks through, and the script's channel lines.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/image.h"

namespace kit {

// Delta data turning `from` into `to` (same size), ending with 7Fh.
std::vector<uint8_t> frame_delta(const Image& from, const Image& to);

// The frame pairs (smaller, larger) that a channel line moves between when
// it runs from frame 0 for ever; empty when the line never waits.
std::set<std::pair<int, int>> line_pairs(const std::string& line);

// One moving part of a picture. Its keys are drawn by the picture's painter
// with the part's key set and every other part at rest; only the pixels the
// part owns are taken from those drawings, so parts never disturb each other.
struct Part {
    int keys = 2;                           // key 0 is the rest pose
    std::function<bool(int, int)> owns;     // the pixels this part may change
    std::string line;                       // script in key numbers: "#0d30#1d2"
};

struct Animated {
    std::vector<Image> frames;      // frame 0 first
    std::vector<std::string> lines; // channel lines in frame numbers
    std::vector<uint8_t> deltas;    // the decoded .pic
    std::string script;             // the .scr text
};

// Paints frame images from a painter taking one key per part, numbers the
// frames (0 the rest pose, then each part's keys in turn), translates the
// lines and builds the deltas of every pair the lines use. Throws when a
// part's line has no wait, when parts overlap, or when the deltas outgrow
// their room.
Animated animate(const std::string& title, const std::vector<Part>& parts,
                 const std::function<Image(const std::vector<int>&)>& paint);

}  // namespace kit
