// The sound front end as at program start, before init_sound, with the
// digitized driver's speed already measured (output 0, four voices) so
// that no test waits for the measurement.
#pragma once

#include <cstring>

#include "engine/combat.h"
#include "engine/songs.h"
#include "engine/sound.h"
#include "sound/driver.h"
#include "sound/front_end.h"
#include "sound/work.h"

namespace sound_test {

inline void front_end_at_start() {
    std::memset(&sound_work, 0, sizeof sound_work);
    sound_work.measured = 1;
    sound_work.measured_device = OUTPUT_SPEAKER_HIFI;
    sound_work.measured_voices = 4;
    sound_on = 1;
    song_type = -1;
    song_suspended = 0;
    in_combat = 0;
    sound_pool_fill = last_sound_file_size = 0;
    music_output_device = music_voices = effect_output_device = 0;
}

}  // namespace sound_test
