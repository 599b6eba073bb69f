// velk: the adventure editor. Reads its configuration, starts the silent
// sound module and the input, and runs the title screens and the main menu,
// which never return; the program ends through the file menu's quit, the
// guild's quit during Test Map or a disk-error box. It reads neither a
// command line nor the environment.
#include "editor/config.h"
#include "editor/title.h"
#include "engine/members.h"
#include "engine/sound.h"
#include "pc/pc.h"
#include "screen/devices.h"
#include "screen/general.h"
#include "screen/shutdown.h"

int program_main() {
    read_config();
    init_sound();
    install_interrupt_handlers();
    // From here on the program ends through its own shut-down, also when the
    // window is closed.
    pc::set_close_handler(shutdown_and_exit);
    seed_random();
    // The seven built-in characters are the party that Test Map plays with.
    party_size = 7;
    start_editor();
}
