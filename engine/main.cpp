// torvgame: starts the screen, the sound and the input in their order, loads
// the adventure and runs the game from the start location until the player
// quits. It reads neither a command line nor the environment.
#include "engine/clock.h"
#include "engine/damage.h"
#include "engine/explore.h"
#include "engine/loaders.h"
#include "engine/maps.h"
#include "engine/sound.h"
#include "engine/specials.h"
#include "engine/startup.h"
#include "engine/title.h"
#include "pc/pc.h"
#include "screen/devices.h"
#include "screen/general.h"
#include "screen/pointer.h"
#include "screen/shutdown.h"
#include "screen/view.h"

// Where every life of the party begins.
static LOCATION start_location;

int program_main()
{
    read_setup_file();
    init_sound();  // still in text mode: a driver that fails ends us here
    set_video_mode();
    install_interrupt_handlers();
    // From here on the program ends through its own shut-down, also when the
    // window is closed.
    pc::set_close_handler(shutdown_and_exit);
    seed_random();
    detect_pointing_device();
    show_title_sequence();
    load_play_screen();
    load_item_file("default.itm");
    load_spell_file("default.spl");
    load_monster_file("default.mon");
    show_pointer();
    read_start_location(&start_location);

    for (;;) {
        global_flags = start_location.global_flags;
        go_to_map(start_location.map, start_location.x, start_location.y, start_location.facing);
        explore();
        // A party that is all dead (or empty) begins again in the guild.
        if (!party_dead_from(0))
            shutdown_and_exit();
    }
}
