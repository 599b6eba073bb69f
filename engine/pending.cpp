// Stand-ins for the modules still to come (see pending.h). They do only what
// the start-up needs to run its course; the real ones replace them one by
// one, and this file goes with the last.
#include "engine/pending.h"

#include <cstring>

#include "engine/clock.h"
#include "engine/loaders.h"
#include "engine/sound.h"
#include "engine/tables.h"
#include "screen/events.h"
#include "screen/general.h"
#include "screen/text.h"

uint16_t global_flags;

// The play screen comes with the view window: for now only its notice.
void load_play_screen()
{
    show_please_wait();
}

// No picture is animated yet.
void stop_animation() {}

static int16_t party_x = -1;
static int16_t party_row;
static int16_t party_facing;

// Loads the map when it is not the one in play; no view to draw yet.
void go_to_map(const char* name, int16_t x, int16_t y, int16_t facing)
{
    char base[14];
    int i = 0;
    for (; i < 13 && name[i] != 0 && name[i] != '.'; i++)
        base[i] = name[i];
    base[i] = 0;
    if (party_x == -1 || compare_names(base, current_map.file_name) != 0)
        load_map_file(base, &current_map);
    party_row = (int16_t)(21 - y);
    party_facing = facing;
    party_x = x;
}

// The clock's part of the explore loop: the idle step, and the commands
// that pause, tell the time and turn sound on and off, each one step. It
// does not return: there is no guild yet to form a party in, nor a way to
// quit.
void explore()
{
    mark_clock();
    print_text(">");
    for (;;) {
        const EVENT code = get_event();
        switch (code) {
        case EVENT_HOME:
            pause_game();
            break;
        case EVENT_KEY + '?':
            tell_time();
            break;
        case EVENT_KEY + 'V':
        case EVENT_KEY + 'v':
            toggle_sound();
            break;
        default:
            tick_game_clock();
            continue;
        }
        advance_game_time();
        print_text(">");
    }
}
