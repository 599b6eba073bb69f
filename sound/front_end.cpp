// The sound front end: the engine's only door to sound. By the two device
// codes of setup.zvd it sends music to a loadable MIDI driver for a sound
// card or to the digitized-sound driver, and effects always to the latter;
// it turns the drivers' result codes into the boxes the player sees.
#include "sound/front_end.h"

#include <cstdio>

#include "engine/members.h"
#include "engine/combat.h"
#include "engine/songs.h"
#include "engine/sound.h"
#include "pc/pc.h"
#include "screen/boxes.h"
#include "screen/general.h"
#include "screen/text.h"
#include "sound/driver.h"
#include "sound/midi.h"

alignas(16) uint8_t sound_pool[SOUND_POOL_SIZE];
uint32_t sound_pool_fill;
uint32_t last_sound_file_size;

int16_t sound_on = 1;
int16_t music_output_device;
int16_t music_voices;
int16_t effect_output_device;
int16_t midi_driver_handle;

const int16_t short_song_seconds[SONGS] = {6, 7, 9, 8, 6, 11, 9};

const char* const effect_files[EFFECTS] = {
    "sound\\hurt.pcs", "sound\\dead.pcs", "sound\\dead.pcs",  "sound\\mhurt.pcs",   "sound\\mdead.pcs",   "sound\\mdead.pcs",
    "sound\\miss.pcs", "sound\\heal.pcs", "sound\\heal.pcs", "sound\\sucess1.pcs", "sound\\failure.pcs", "sound\\raised.pcs",
};
const char* const score_files[SONGS] = {
    "sound\\torv1.zzz", "sound\\torv2.zzz", "sound\\torv3.zzz", "sound\\torv4.zzz",
    "sound\\torv5.zzz", "sound\\torv6.zzz", "sound\\torv7.zzz",
};
const char* const short_score_files[SONGS] = {
    "sound\\t1_sh.zzz", "sound\\t2_sh.zzz", "sound\\t3_sh.zzz", "sound\\t4_sh.zzz",
    "sound\\t5_sh.zzz", "sound\\t6_sh.zzz", "sound\\t7_sh.zzz",
};

// The MIDI side, by music card code 0-4.
static const char* const midi_drivers[5] = {"sbfm.adv", "sbpfm.adv", "pasfm.adv", "mt32mpu.adv", "adlib.adv"};
static const char INSTRUMENT_BANK[] = "torvbank.adb";
constexpr int16_t ROLAND = 3;  // plays its own songs and takes no instrument bank

static bool is_card(int16_t code)
{
    return code >= 0 && code <= 4;
}

static bool is_speaker(int16_t code)
{
    return code == 5 || code == 6;
}

// The song whose music the card's driver has installed, -1 none.
static int16_t installed_song = -1;
static bool start_midi_song(int16_t n, bool short_version);

// Where the MIDI side's loads must end: at the digitized driver's part.
static uint32_t midi_pool_limit()
{
    return is_card(music_device) && is_card(effect_device) ? SOUND_POOL_SIZE : SOUND_POOL_SPLIT;
}

// Set when the last load did not fit in the MIDI side of the pool.
static bool load_overflowed;

uint8_t* load_sound_file(const char* name)
{
    char path[80];
    std::snprintf(path, sizeof path, "sound\\%s", name);
    load_overflowed = false;
    pc::File* file = open_file_retry(path, "rb");
    if (file == nullptr)
        return nullptr;
    const uint32_t at = sound_pool_fill;
    pc::fseek(file, 0, SEEK_END);
    const long size = pc::ftell(file);
    pc::fseek(file, 0, SEEK_SET);
    const uint32_t length = size > 0 ? (uint32_t)size : 0;
    // The MIDI side ends where the digitized driver's part begins. A file
    // that does not fit is not read at all: no driver is handed a part of
    // one, and the fill mark stays.
    if (length > midi_pool_limit() - at) {
        pc::fclose(file);
        message_box("Sound buffer overflow");
        load_overflowed = true;
        return nullptr;
    }
    uint32_t read = 0;
    while (read < length) {
        const int c = pc::fgetc(file);
        if (c == EOF)
            break;
        sound_pool[at + read++] = (uint8_t)c;
    }
    pc::fclose(file);
    sound_pool_fill += read;
    last_sound_file_size = read;
    return sound_pool + at;
}

static void midi_failure(const char* message)
{
    pc::console_puts(message);
    pc::exit(1);
}

static void start_midi_driver()
{
    if (load_sound_file(midi_drivers[music_device]) == nullptr)
        midi_failure("Sound driver not found.\n");
    midi_driver_handle = register_driver(sound_pool, last_sound_file_size);
    if (midi_driver_handle == -1) {
        sound_api_shutdown(nullptr);
        midi_failure("Sound driver not compatible with linked API version.\n");
    }
    const SOUND_DRIVER_DESCRIPTION* d = describe_driver(midi_driver_handle);
    if (d == nullptr || d->driver_type != MIDI_DRIVER_TYPE) {
        sound_api_shutdown(nullptr);
        midi_failure("Sound driver not a MIDI driver.\n");
    }
    if (detect_device(midi_driver_handle, d->io_port, d->interrupt_line, d->dma_channel, d->dma_request) == 0) {
        sound_api_shutdown(nullptr);
        midi_failure("Sound hardware not found.\n");
    }
    init_driver(midi_driver_handle, d->io_port, d->interrupt_line, d->dma_channel, d->dma_request);
    if (music_device == ROLAND)
        return;
    const uint8_t* bank = load_sound_file(INSTRUMENT_BANK);
    if (bank == nullptr) {
        if (!load_overflowed) {
            message_box("Can't load instrument file");
            draw_party();
        }
        return;
    }
    install_instrument_bank(midi_driver_handle, bank, last_sound_file_size);
    // The bank's bytes are the driver's now: the next load lands on them.
    sound_pool_fill -= last_sound_file_size;
    last_sound_file_size = 0;
}

void init_sound()
{
    const bool card_music = is_card(music_device), card_effects = is_card(effect_device);
    if (card_music || card_effects)
        sound_api_startup();
    if (!card_music && !card_effects)
        sound_driver(SOUND_INIT_POOL, 0, 0, sound_pool + SOUND_POOL_SIZE - 1, sound_pool);
    else if (card_music != card_effects)
        sound_driver(SOUND_INIT_POOL, 0, 0, sound_pool + SOUND_POOL_SIZE - 1, sound_pool + SOUND_POOL_SPLIT);
    if (card_music)
        start_midi_driver();
    if (music_device > 4 || effect_device > 4) {
        const int16_t device = sound_driver(SOUND_ASK_DEVICE);
        const int16_t voices = sound_driver(SOUND_ASK_VOICES);
        effect_output_device = music_output_device = device;
        music_voices = voices;
        // Codes 7-11 force an output.
        if (music_device >= 7 && music_device <= 11) {
            music_output_device = (int16_t)(music_device - 7);
            music_device = 6;
        }
        if (effect_device >= 7 && effect_device <= 11) {
            effect_output_device = (int16_t)(effect_device - 7);
            effect_device = 6;
        }
    }
}

// The digitized driver is stopped first and last: a MIDI shut-down that puts
// back the timer vector it found may put back one of the driver's handlers,
// and nothing may be left sounding on any output.
void shutdown_sound()
{
    sound_driver(SOUND_STOP);
    if (is_card(music_device)) {
        sound_api_shutdown(nullptr);
        sound_driver(SOUND_STOP);
    }
}

static void start_score_of_song()
{
    sound_driver(SOUND_START_SCORE, music_voices, music_output_device, score_files[song_type]);
}

void toggle_sound()
{
    sound_on = (int16_t)(1 - sound_on);
    if (sound_on == 1) {
        print_text("Sound on.\n");
        // A song suspended by a fight keeps its number but plays nothing
        // until it resumes; its music was stopped and its space given back.
        if (song_type >= 0 && song_type < SONGS && !song_suspended) {
            // A song that began with sound off has no music installed yet.
            if (is_card(music_device) && installed_song == song_type)
                start_music(midi_driver_handle);
            else if (is_card(music_device))
                start_midi_song(song_type, false);
            else
                start_score_of_song();
        }
    } else {
        print_text("Sound off.\n");
        if (is_card(music_device))
            stop_music(midi_driver_handle);
        else
            sound_driver(SOUND_STOP);
    }
}

// The disk-error box for a sound file and a load code: 0 "(ignore)", -1
// "(retry)"; the party lines are drawn again after it.
static int16_t report_sound_file(const char* file, int16_t code)
{
    static char text[64];
    std::snprintf(text, sizeof text, "%s,%d", file, code);
    const int16_t answer = disk_error_box(text, "r");
    draw_party();
    return answer;
}

// Starts an effect (command 5) or a score (command 4) until it plays or the
// player gives up. A full pool frees the effects (and for a score the scores
// too) and tries again: silently the first time, after the box from then on.
static void play_sound_file(int16_t command, const char* file)
{
    bool was_full = false;
    for (;;) {
        const int16_t r = command == SOUND_START_EFFECT
                              ? sound_driver(SOUND_START_EFFECT, effect_output_device, 0, file)
                              : sound_driver(SOUND_START_SCORE, music_voices, music_output_device, file);
        if (r >= LOAD_NOT_FOUND && r <= LOAD_TOO_BIG) {
            if (report_sound_file(file, r) == 0)
                return;
        } else if (r == LOAD_POOL_FULL) {
            const bool give_up = was_full && report_sound_file(file, r) == 0;
            if (command == SOUND_START_SCORE)
                sound_driver(SOUND_FREE_SCORES);
            sound_driver(SOUND_FREE_EFFECTS);
            if (give_up)
                return;
            was_full = true;
        } else {
            return;
        }
    }
}

void play_effect(int16_t n)
{
    if (sound_on == 0 || n < 0 || n >= EFFECTS)
        return;
    if (is_card(effect_device) && !in_combat && song_type != -1)
        return;
    play_sound_file(SOUND_START_EFFECT, effect_files[n]);
}

static const char* midi_song_file(int16_t n, bool short_version)
{
    static char name[16];
    if (music_device == ROLAND)
        std::snprintf(name, sizeof name, short_version ? "torv%d_sh.mid" : "torv%d.mid", n + 1);
    else
        std::snprintf(name, sizeof name, short_version ? "sb_t_sh%d.mid" : "sb_torv%d.mid", n + 1);
    return name;
}

static void give_back_song_space()
{
    installed_song = -1;
    sound_pool_fill -= last_sound_file_size;
    last_sound_file_size = 0;
}

// Loads, installs and starts a song on the card; false when it is silent.
static bool start_midi_song(int16_t n, bool short_version)
{
    installed_song = -1;
    const uint8_t* data = load_sound_file(midi_song_file(n, short_version));
    if (data == nullptr) {
        if (!load_overflowed) {
            message_box("Can't load MIDI file");
            draw_party();
        }
        return false;
    }
    if (install_music_data(midi_driver_handle, data, last_sound_file_size) == 0) {
        // The driver keeps nothing of refused data: its space is free again,
        // however often sound on tries the song.
        give_back_song_space();
        message_box("Couldn't install MIDI data");
        draw_party();
        return false;
    }
    if (!short_version)
        installed_song = n;
    start_music(midi_driver_handle);
    return true;
}

static void undefined_card()
{
    message_box("Undefined sound card");
    draw_party();
}

void start_song_music(int16_t n)
{
    if (sound_on == 0 || n < 0 || n >= SONGS)
        return;
    if (is_speaker(music_device)) {
        sound_driver(SOUND_FREE_SCORES);
        play_sound_file(SOUND_START_SCORE, score_files[n]);
    } else if (is_card(music_device)) {
        start_midi_song(n, false);
    } else {
        undefined_card();
    }
}

void stop_song_music()
{
    if (is_card(music_device)) {
        stop_music(midi_driver_handle);
        give_back_song_space();
    } else {
        sound_driver(SOUND_STOP);
    }
}

void play_short_song(int16_t n)
{
    if (sound_on == 0 || n < 0 || n >= SONGS)
        return;
    if (is_speaker(music_device)) {
        play_sound_file(SOUND_START_SCORE, short_score_files[n]);
        wait_seconds(short_song_seconds[n]);
        sound_driver(SOUND_STOP);
    } else if (is_card(music_device)) {
        start_midi_song(n, true);
        wait_seconds(short_song_seconds[n]);
        stop_music(midi_driver_handle);
        give_back_song_space();
    } else {
        undefined_card();
    }
}
