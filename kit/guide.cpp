// The authors' guide: the sample adventure's story, its maps and, square by
// square, what each special shows an author. Written from the plans
// themselves, so it always names the squares the maps have.
#include <string>
#include <vector>

#include "kit/adventure.h"
#include "kit/adventure_maps.h"

namespace kit {

namespace {

// Indexed by a plan's map_type, so the order must follow the values of the map type constants and
// a fifth type needs an entry here.
const char* const kMapTypes[4] = {"Dungeon 1", "Dungeon 2", "City", "Wilderness"};

// Every square of a plan that carries the special of a letter, as "x,y".
std::string squares_of(const MapPlan& plan, char letter) {
    // The rows are scanned from the north and each from the west, so the squares come out in that
    // order. A letter that the plan does not hold gives an empty string.
    std::string out;
    for (int row = 0; row < MAP_SIZE; ++row)
        for (int x = 0; x < MAP_SIZE; ++x)
            if (plan.rows[row][x] == letter) {
                if (!out.empty()) out += " ";
                // Row 0 is the northern edge, but authors count from the south: on a map of 22
                // rows, row 3 is written as y 18.
                out += std::to_string(x) + "," + std::to_string(MAP_SIZE - 1 - row);
            }
    return out;
}

// Prose folded to lines of at most 76 characters, each with an indent.
std::string folded(const std::string& text, const std::string& indent) {
    // Breaks at spaces only. A line longer than its indent already holds a word, which is how the
    // code knows whether a space is due; empty text still gives one line with the indent.
    std::string out, line = indent;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        // The limit includes the indent and the joining space: a line of 70 characters takes a
        // word of 5, making 76, but a word of 6 starts a new line. A word too long for any line
        // stands alone, uncut.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > 76) {
            out += line + "\n";
            line = indent;
        }
        line += (line.size() > indent.size() ? " " : "") + word;
        at = end + 1;
    }
    return out + line + "\n";
}

}  // namespace

// Joins fixed prose with parts drawn from the plans. Titles, numbers, squares and notes follow the
// maps by themselves, while the story, the flag list and the building steps must be edited by hand
// when the adventure changes.
std::string guide_text() {
    std::string g;
    g += "THE MERE-LANTERN: A GUIDE FOR AUTHORS\n";
    g += "=====================================\n\n";
    g += folded(
        "This workspace holds a short, complete adventure made to be taken apart. Open any of its maps in "
        "velk's map editor and look at the squares listed below: each special square is a small example "
        "of what the special-square language can do. The tables (default.itm, default.spl, default.mon) "
        "hold the items, spells and monsters the maps use; open them in the item, spell and monster "
        "editors.",
        "");
    g += "\nTHE STORY\n\n";
    g += folded(
        "Magister Dusk has stolen the Emberheart, the flame of Eastmere's Mere-Lantern. The notice board "
        "in front of the guild sends the party to the Reeve, who first asks them to clear the Rat Mother "
        "from the cistern under the town. His reward is gold, experience and a writ that opens the west "
        "gate to Greywold Moor. Across the moor stands the Hollow Keep, where Dusk waits in his hall. "
        "Beating him gives the Emberheart and opens a portal home; setting the stone in the beacon on "
        "the town's east shore ends the adventure.",
        "");
    g += "\nGLOBAL FLAGS (they travel with the party and are saved with it)\n\n";
    // The numbers are plain text, not taken from the flag constants that the map programs use, so
    // renumbering a flag means changing its line here as well.
    const char* const flags[] = {
        "0  the Reeve has told of the theft",       "1  the Rat Mother is dead",
        "2  the Reeve has paid and given his writ", "3  Magister Dusk is beaten (the final fight)",
        "4  the Mere-Lantern burns: the end",       "5  the hound on the moor has asked to join",
        "6  the captive in the keep has asked",     "7  the Marsh Drake is dead",
        "8  the keep's mirror has cursed the party", "9  the bog troll is dead",
        "10 the griffin is dead",                   "11 the hill giant is dead",
        "12 a dwarf has read the tomb's runes",
    };
    for (const char* f : flags) g += "  " + std::string(f) + "\n";
    g += "\nTHE MAPS\n";
    g += folded("Squares are given as x,y: the column from the west edge and the row from the south edge, "
                "as the map editor and the special squares count them.",
                "");
    for (const MapPlan& plan : adventure_maps()) {
        g += "\n" + plan.file_name + ".map: " + plan.title + " (" + kMapTypes[plan.map_type] + ", difficulty " +
             std::to_string(plan.difficulty) + ", wandering monsters " + std::to_string(plan.encounter_chance) +
             "% a step)\n";
        g += folded(plan.about, "  ");
        for (size_t i = 0; i < plan.specials.size(); ++i) {
            const MapPlan::Entry& e = plan.specials[i];
            // A letter of 0 marks a special that stands on no square at first, such as the
            // cistern's empty nest, which the rat nest turns into after the fight.
            const std::string where = e.letter ? "at " + squares_of(plan, e.letter) : "placed by another special";
            // The number is the entry's place in the list, counted from 0, and the same number by
            // which one special names another: the cistern's empty nest is 8 in both.
            g += "  " + std::to_string(i) + ". " + e.program.name() + " (" + where + ")\n";
            g += folded(e.program.note(), "     ");
        }
    }
    g += "\nBUILDING A GAME\n\n";
    // Looked up in the town's rows, so the coordinates follow the guild if it moves; the direction
    // south and the map names below are fixed text.
    const Place guild = place_of(town_rows(), 'G');
    g += folded("Build Game in velk's file menu asks for a new folder; choose town.map as the start map, the "
                "guild at " + std::to_string(guild.x) + "," + std::to_string(guild.y) +
                    " and south as the way the party walks out, then add cistern.map, moor.map and keep.map "
                    "and the three default tables. Test Map takes the same guild square and direction.",
                "");
    return g;
}

}  // namespace kit
