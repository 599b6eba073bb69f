/*
 * Keeps one exploration song going and lets a torv begin a song in a fight. song_command leads
 * through pick_song to play_song, which uses up one of the torv's songs, ends the song before and
 * switches the new effect on; tick_song then counts the steps, and finish_song switches the effect
 * off. Type, player and steps left outlive finish_song, which lets suspend_song put a song aside
 * and resume_song start it again, while stop_song clears type and player. A combat song touches
 * none of these.
 */
#include "engine/songs.h"

#include <cstdio>

#include "engine/damage.h"
#include "engine/items.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "engine/rolls.h"
#include "engine/sound.h"
#include "engine/specials.h"
#include "screen/boxes.h"
#include "screen/events.h"
#include "screen/general.h"
#include "screen/text.h"
#include "screen/windows.h"

int16_t song_type = -1;
uint8_t song_suspended;
int16_t song_player = -1;
int16_t song_turns_left;
int16_t combat_song_player = -1;
int16_t save_modifier;
uint8_t encounters_suppressed;
const char* const song_titles[SONG_COUNT] = {"Safety Song",      "Sanctuary Score",  "Bringaround Ballad",
                                             "Rhyme of Duotime", "Vesmira's Melody", "Tosk's Overture",
                                             "Mirl's Carrack"};

// The values are indexes into song_titles and the numbers handed to start_song_music, so both
// depend on this order.
enum SONG {
    SONG_SAFETY = 0,
    SONG_SANCTUARY = 1,
    SONG_BRINGAROUND = 2,
    SONG_DUOTIME = 3,
    SONG_VESMIRA = 4,
    SONG_TOSK = 5,
    SONG_MIRL = 6
};

// Steps an exploration song lasts.
constexpr int16_t SONG_SHORTEST = 50;
constexpr int16_t SONG_LONGEST = 100;
// Added to the party's saving throws while Mirl's Carrack plays.
constexpr int16_t MIRL_SAVE_BONUS = 5;

static bool valid_song(int16_t song)
{
    return song >= 0 && song < SONG_COUNT;
}

static const char* song_title(int16_t song)
{
    return valid_song(song) ? song_titles[song] : "";
}

static bool song_playing()
{
    return song_type != -1;
}

static void bad_song()
{
    message_box("Bad song value during explore!");
}

// "<torv> <verb> <title>.\n"
static void say_playing(int16_t m, const char* verb, int16_t song)
{
    print_text(party[m].name);
    print_text(verb);
    print_text(song_title(song));
    print_text(".\n");
}

// ---- picking ----------------------------------------------------------------------

constexpr int16_t TITLE_LINE_WIDTH = TEXT_COLUMNS;

int16_t pick_song()
{
    print_text("\n");
    char line[40];
    for (int16_t i = 0; i < SONG_COUNT; i++) {
        std::snprintf(line, sizeof line, "   (%d) %s", i + 1, song_titles[i]);
        // Cut at the window's width so that a title keeps to one row, which the click arithmetic
        // below relies on. The width has to stay below 40, the size of line.
        line[TITLE_LINE_WIDTH] = 0;
        print_text(line);
        print_text("\n");
    }
    print_text("Pick song: ");
    // The seven title lines stand right above the prompt's row.
    const int16_t first_row = (int16_t)(text_row - SONG_COUNT);
    for (;;) {
        const EVENT e = get_event();
        if (e == EVENT_ESC)
            return -1;
        if (e == EVENT_MOVED) {
            track_pointer(main_screen_hotspots, 0);
            continue;
        }
        // A click is turned into its text row less first_row. With the prompt on row 10 the titles
        // begin on row 3, so a click on row 5 gives song 2; the prompt's own row gives 7, which
        // valid_song refuses, and the wait goes on.
        int16_t song = -1;
        if (e >= EVENT_KEY + '1' && e <= EVENT_KEY + '7')
            song = (int16_t)(e - (EVENT_KEY + '1'));
        else if (e == EVENT_LEFT_BUTTON)
            song = (int16_t)(find_element_at_pointer(main_screen_hotspots) + CLICK_BASE - CLICK_TEXT_ROW - first_row);
        if (valid_song(song)) {
            print_text(song_titles[song]);
            print_text("\n");
            return song;
        }
    }
}

void song_command()
{
    const int16_t m = pick_member();
    if (m < 0 || member_cannot_act(m))
        return;
    if (party[m].member_class != CLASS_TORV) {
        print_text(party[m].name);
        print_text(" is not a torv!\n");
        return;
    }
    const int16_t song = pick_song();
    if (song >= 0)
        play_song(m, song);
}

// More than a test: true means that one of the torv's songs has been used up, so call it once for
// each song begun. A refusal costs nothing. The class is tested in song_command, not here.
bool check_torv_can_play(int16_t m)
{
    if (m < 0 || m >= PARTY_SLOTS)
        return false;
    MEMBER* p = &party[m];
    if (find_equipped_type(m, ITEM_INSTRUMENT) < 0) {
        print_text(p->name);
        print_text(" has no equipped instrument!\n");
        return false;
    }
    if (p->songs_left == 0) {
        print_text(p->name);
        print_text("'s throat is too dry to sing.\n");
        return false;
    }
    if (in_silence_zone()) {
        print_text(p->name);
        print_text(" can't play a tune! No sound can be heard!\n");
        return false;
    }
    p->songs_left--;
    return true;
}

// ---- exploration ---------------------------------------------------------------------

void play_song(int16_t m, int16_t song)
{
    if (song_suspended)
        message_box("play_song: already one suspended\n");
    // Checked before the old song is ended, so a refusal leaves that one playing.
    if (!check_torv_can_play(m))
        return;
    if (song_playing())
        finish_song();
    say_playing(m, " begins to play ", song);
    // apply_song_effect goes by song_type, not by its song argument, so the type has to be set
    // before the call.
    song_type = song;
    song_player = m;
    song_turns_left = random_between(SONG_SHORTEST, SONG_LONGEST);
    apply_song_effect(m, song);
}

// The torv's own party slot, or -1 when the song has lost him.
static int16_t torv(int16_t m)
{
    return m >= 0 && m < party_size ? m : -1;
}

// What songs 2, 3 and 4 do at their start and again on every step.
static void song_step(int16_t m)
{
    // Bringaround Ballad heals the torv himself and does nothing once his slot is no longer in the
    // party; the other two go on without him.
    switch (song_type) {
    case SONG_BRINGAROUND:
        if (torv(m) >= 0)
            heal_member(m, 1);
        break;
    case SONG_DUOTIME:
        regenerate_spell_points(1, false);
        break;
    case SONG_VESMIRA:
        add_light(LIGHT_SONG);
        break;
    }
}

void apply_song_effect(int16_t m, int16_t)
{
    start_song_music(song_type);
    switch (song_type) {
    case SONG_SAFETY:
        encounters_suppressed = 1;
        break;
    case SONG_SANCTUARY:
        adjust_trap_guard(1);
        break;
    case SONG_BRINGAROUND:
    case SONG_DUOTIME:
    case SONG_VESMIRA:
        song_step(m);
        break;
    case SONG_TOSK:
        set_compass(1);
        break;
    case SONG_MIRL:
        save_modifier = MIRL_SAVE_BONUS;
        break;
    default:
        bad_song();
        break;
    }
}

void tick_song()
{
    if (!song_playing() || song_suspended)
        return;
    // From a count of 50, 49 steps act and the fiftieth ends the song without acting; together
    // with the effect at the start that makes 50.
    song_turns_left--;
    if (song_turns_left <= 0) {
        stop_song();
        return;
    }
    song_step(song_player);
}

void stop_song()
{
    // finish_song reads the type and the player, so both are cleared only afterwards. For a
    // suspended song it does nothing, the effect being off already.
    if (song_playing())
        finish_song();
    song_suspended = 0;
    song_type = -1;
    song_player = -1;
}

void finish_song()
{
    if (!song_playing() || song_suspended)
        return;
    stop_song_music();
    if (torv(song_player) >= 0)
        say_playing(song_player, " finishes playing ", song_type);
    switch (song_type) {
    case SONG_SAFETY:
        encounters_suppressed = 0;
        break;
    case SONG_SANCTUARY:
        adjust_trap_guard(0);
        break;
    case SONG_BRINGAROUND:
    case SONG_DUOTIME:
        break;
    case SONG_VESMIRA:
        remove_light(LIGHT_SONG);
        break;
    case SONG_TOSK:
        set_compass(0);
        break;
    case SONG_MIRL:
        save_modifier = 0;
        break;
    default:
        bad_song();
        break;
    }
}

void suspend_song()
{
    if (song_suspended)
        message_box("suspend_song: repeated attempt\n");
    if (song_playing()) {
        // The flag goes up only after finish_song, which returns at once when it is set and would
        // leave the effect on. On a repeated call that same test keeps the effect from being
        // undone twice.
        finish_song();
        song_suspended = 1;
    }
}

void resume_song()
{
    if (!song_suspended)
        return;
    // song_turns_left goes on from where it stood. Songs 2, 3 and 4 act once right away, without
    // using up a step.
    song_suspended = 0;
    apply_song_effect(song_player, song_type);
}

// ---- combat ----------------------------------------------------------------------------

int16_t start_combat_song(int16_t m, int16_t song)
{
    // One combat song at a time for the whole party. The variable is set below but not set back
    // here, so further songs are refused until it is -1 again.
    if (combat_song_player != -1) {
        if (torv(combat_song_player) >= 0)
            print_text(party[combat_song_player].name);
        print_text(" has already started playing this round!\n");
        return -1;
    }
    if (!check_torv_can_play(m))
        return -1;
    say_playing(m, " begins to play ", song);
    play_short_song(song);
    combat_song_player = m;
    return song;
}
