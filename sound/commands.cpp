// The driver's one entry: a command number and the arguments that command
// reads.
#include "sound/driver.h"
#include "sound/work.h"

// Routes each command number to the pool, loader, player or timer code and returns a small result
// code. Loads look in the pool by name before reading a file.
static const char* text(const void* address)
{
    return address ? static_cast<const char*>(address) : "";
}

int16_t sound_driver(int16_t command, int16_t p1, int16_t p2, const void* address1, const void* address2)
{
    static bool tables_built = false;
    // The first call builds the tables whatever its command, so no command depends on an earlier
    // one for them.
    if (!tables_built) {
        build_note_tables();
        tables_built = true;
    }
    SOUND_WORK& w = sound_work;
    int16_t device, voices;
    switch (command) {
    case SOUND_INIT_POOL:
        init_sound_pool(address1, address2);
        return 0;
    case SOUND_DRIVER_STATE:
        return driver_handler_installed() ? 1 : 0;
    case SOUND_LOAD_SCORE:
        // load_score_file keeps a score only once all its instruments are loaded, so a score found
        // here needs no second check of them.
        return find_named_block(text(address1), KIND_SCORE) >= 0 ? LOAD_OK : load_score_file(text(address1));
    case SOUND_LOAD_EFFECT:
        return find_named_block(text(address1), KIND_EFFECT) >= 0 ? LOAD_OK : load_effect_file(text(address1));
    case SOUND_START_SCORE:
        return start_score(p1, p2, text(address1));
    case SOUND_START_EFFECT:
        return start_effect(p1, text(address1));
    case SOUND_FREE_SCORES:
        free_kind(KIND_SCORE);
        // Instruments are blocks of their own kind, so freeing the scores alone would leave them
        // in the pool.
        free_kind(KIND_INSTRUMENT);
        return 0;
    case SOUND_FREE_EFFECTS:
        free_kind(KIND_EFFECT);
        return 0;
    case SOUND_STOP:
        // Whatever took the timer meanwhile, nothing is left sounding.
        if (driver_handler_installed())
            stop_sound_timer();
        silence_outputs();
        return 0;
    case SOUND_ASK_DEVICE:
        if (driver_handler_installed())
            return w.current_device;
        // With no handler installed the answer is measured into locals, and sound_work's current
        // device is not consulted.
        measured_output(&device, &voices);
        return device;
    case SOUND_ASK_VOICES:
        if (driver_handler_installed())
            return w.current_voices;
        measured_output(&device, &voices);
        return voices;
    default:
        return -1;
    }
}
