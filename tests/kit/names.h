// The files the two programs load, as the tests expect to find them.
#pragma once

#include <string>
#include <vector>

namespace kit_test {

// Bare stems: callers add the pics/ folder and .pac, .pic or .scr. The list is built on the first
// call and handed out by reference, so a test that wants to append to it takes a copy first.
inline const std::vector<std::string>& animated_names() {
    static const std::vector<std::string> n = {
        "orc",   "gdwiz", "dragon", "drag2", "drag3",  "dog",   "evwar",  "ogre", "ghost", "green", "troll", "girl",  "giant",
        "grif",  "lizard", "evwiz", "rat",   "mino",   "gnome", "guard",  "goblin", "golem", "ass",  "evconj", "skel", "spidey",
        "vamp",  "barb",  "treas",  "gdconj", "war",   "pal",   "roge",   "torv", "hunt",  "monk",  "mage",  "arch"};
    return n;
}

// Still pictures 38-74 by file stem.
inline std::vector<std::string> still_names() {
    std::vector<std::string> n;
    // Pictures 38-44 are numbered from 1 in their stems, so picture 38 is still1 and 44 is still7.
    for (int i = 1; i <= 7; ++i) n.push_back("still" + std::to_string(i));
    // From 45 on the stem carries the picture number itself; 7 + 30 stems cover 38-74.
    for (int i = 45; i <= 74; ++i) n.push_back("slot" + std::to_string(i));
    return n;
}

// Paths are relative to kit_dir(). A name added here must decode to a 1298-byte palette set with
// the same registers as logo.pac, or the palette tests fail.
inline std::vector<std::string> palette_files() {
    std::vector<std::string> p = {"logo.pac", "titlescr.pac", "edit.pac", "menu.pac", "kvscreen.pac", "brdr.pac", "window.pac"};
    for (const auto& n : animated_names()) p.push_back("pics/" + n + ".pac");
    for (const auto& n : still_names()) p.push_back("pics/" + n + ".pac");
    for (int t = 0; t < 4; ++t) p.push_back("newdpics/dun" + std::to_string(t) + ".pac");
    return p;
}

// The .scr files of animated pictures are left out; their own test reads them.
inline std::vector<std::string> picture_files() {
    std::vector<std::string> p = {"logo.pic", "titlescr.pic", "editor.pic", "lilecut.pic", "menu.pic",
                                  "kvscreen.pic", "extra.pic", "brdr.pic", "window.pic"};
    for (const auto& n : animated_names()) p.push_back("pics/" + n + ".pic");
    for (const auto& n : still_names()) p.push_back("pics/" + n + ".pic");
    // Three pictures for each of four map types, dun0f0 to dun3f2, sharing one palette per type.
    for (int t = 0; t < 4; ++t)
        for (int v = 0; v < 3; ++v) p.push_back("newdpics/dun" + std::to_string(t) + "f" + std::to_string(v) + ".pic");
    return p;
}

}  // namespace kit_test
