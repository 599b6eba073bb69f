// kit OUTDIR                         writes the starter kit into OUTDIR
// kit --contact-sheet KITDIR [DIR]   lays a written kit out in PNG files
// kit --game KITDIR GAMEDIR TORVGAME SETUP
//                                    lays out a game directory from a written kit
// kit --workspace KITDIR DIR TORVGAME SETUP
//                                    lays out (or brings up to date) the editor's workspace
#include <cstdio>
#include <exception>
#include <string>

#include "kit/adventure.h"
#include "kit/kit.h"
#include "kit/workspace.h"

int main(int argc, char** argv) {
    try {
        if (argc >= 3 && std::string(argv[1]) == "--contact-sheet") {
            kit::write_contact_sheets(argv[2], argc >= 4 ? argv[3] : ".");
            return 0;
        }
        if (argc == 6 && std::string(argv[1]) == "--game") {
            kit::write_game_directory(argv[2], argv[3], argv[4], argv[5]);
            return 0;
        }
        if (argc == 6 && std::string(argv[1]) == "--workspace") {
            const kit::WorkspaceLayout layout = kit::write_workspace(argv[2], argv[3], argv[4], argv[5]);
            for (const std::string& name : layout.kept)
                std::fprintf(stderr, "kit: %s is the author's, kept\n", name.c_str());
            return 0;
        }
        if (argc == 2 && argv[1][0] != '-') {
            kit::write_kit(argv[1]);
            kit::write_sample_adventure(argv[1]);
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kit: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage: kit OUTDIR | kit --contact-sheet KITDIR [PNGDIR] | kit --game KITDIR GAMEDIR TORVGAME SETUP\n"
                 "     | kit --workspace KITDIR DIR TORVGAME SETUP\n");
    return 2;
}
