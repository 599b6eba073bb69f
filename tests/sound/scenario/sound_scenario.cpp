// A small program on the sound layer for the end-to-end tests: it starts as
// the game does (settings, sound, video mode, the play screen of the kit's
// folder) and then calls the sound entry points where a plan file says,
// before ending through the game's own shut-down. It runs on the machine
// like the real programs.
//
// plan.txt, one call a line:
//   effect N     play_effect (N)
//   song N       start_song_music (N)
//   stop         stop_song_music
//   short N      play_short_song (N)
//   toggle       toggle_sound
//   score NAME   the driver's start_score of NAME with the front end's voices and output
//   wait S       S seconds pass (wait_seconds)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/sound.h"
#include "engine/startup.h"
#include "pc/pc.h"
#include "screen/devices.h"
#include "screen/general.h"
#include "screen/shutdown.h"
#include "screen/view.h"
#include "sound/driver.h"
#include "sound/front_end.h"

int program_main()
{
    read_setup_file();
    init_sound();
    set_video_mode();
    install_interrupt_handlers();
    load_play_screen();
    pc::File* plan = pc::fopen("plan.txt", "r");
    char line[80];
    while (plan && pc::fgets(line, sizeof line, plan)) {
        char word[16] = "", name[40] = "";
        int n = 0;
        if (std::sscanf(line, "%15s %39s", word, name) < 1)
            continue;
        n = std::atoi(name);
        if (std::strcmp(word, "effect") == 0)
            play_effect((int16_t)n);
        else if (std::strcmp(word, "song") == 0)
            start_song_music((int16_t)n);
        else if (std::strcmp(word, "stop") == 0)
            stop_song_music();
        else if (std::strcmp(word, "short") == 0)
            play_short_song((int16_t)n);
        else if (std::strcmp(word, "toggle") == 0)
            toggle_sound();
        else if (std::strcmp(word, "score") == 0)
            sound_driver(SOUND_START_SCORE, music_voices, music_output_device, name);
        else if (std::strcmp(word, "wait") == 0)
            wait_seconds((int16_t)n);
    }
    if (plan)
        pc::fclose(plan);
    shutdown_and_exit();
}
