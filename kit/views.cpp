/*
 * Turns a picture number into its art, and builds the palette such art is shown with. view_picture
 * hands the number to one of four painters by range, then sets the name itself, replacing any the
 * painter gave.
 */
#include "kit/views.h"

#include <stdexcept>

namespace kit {

const char* const kPictureNames[45] = {
    "orc",   "gdwiz", "dragon", "drag2", "drag3", "dog",    "evwar",  "ogre",   "ghost",  "green",  "troll", "girl",
    "giant", "grif",  "lizard", "evwiz", "rat",   "mino",   "gnome",  "guard",  "goblin", "golem",  "ass",   "evconj",
    "skel",  "spidey", "vamp",  "barb",  "treas", "gdconj", "war",    "pal",    "roge",   "torv",   "hunt",  "monk",
    "mage",  "arch",  "still1", "still2", "still3", "still4", "still5", "still6", "still7"};

ViewArt view_picture(int n) {
    if (n < 0 || n >= kViewPictures) throw std::out_of_range("view picture number");
    ViewArt v;
    if (n >= 30 && n <= 37) v = class_picture(n);
    else if (n >= 38 && n <= 44) v = still_picture(n);
    else if (n >= 45) v = slot_picture(n);
    else v = monster_picture(n);
    v.name = n < 45 ? kPictureNames[n] : "slot" + std::to_string(n);
    // A painter that breaks the split between moving (0-37) and still (38-74) pictures fails here,
    // before its art is used.
    if (n < 38 && v.parts.empty()) throw std::logic_error(v.name + " must move");
    if (n >= 38 && !v.parts.empty()) throw std::logic_error(v.name + " must stand still");
    return v;
}

PaletteSet view_palette(const Colours& c) {
    PaletteSet set = base_set();
    c.into(set, 0);
    // The same 64 colours where they are shown.
    for (int i = 0; i < 64; ++i) {
        // Must follow the into call, which fills 0-63; colour 5, say, is repeated at 133.
        set.dac[128 + i] = set.dac[i];
        set.ega_map[128 + i] = set.ega_map[i];
        set.cga_map[128 + i] = set.cga_map[i];
    }
    return set;
}

}  // namespace kit
