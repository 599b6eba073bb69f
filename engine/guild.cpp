/*
 * Runs the guild's text menus and the roster work behind them. Each menu prints its lines above a
 * prompt, takes one event at a time and matches it to a key or to a clicked line, counted in rows
 * upward from the prompt. Names travel from the roster directory into a caller's buffer, and a
 * leading '*' there sends them to the party functions instead of the character ones. The menus
 * share the party array, the roster directory and guild_location, which must be saved on entry
 * because leaving the guild reads it back.
 */
#include "engine/guild.h"

#include <cstdio>
#include <cstring>

#include "engine/clock.h"
#include "engine/create_character.h"
#include "engine/damage.h"
#include "engine/explore.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "engine/menu_input.h"
#include "engine/roster.h"
#include "engine/running_spells.h"
#include "engine/songs.h"
#include "engine/specials.h"
#include "screen/events.h"
#include "screen/general.h"
#include "screen/shutdown.h"
#include "screen/text.h"
#include "screen/view.h"
#include "screen/windows.h"

static void show_guild_picture()
{
    show_picture(GUILD_PICTURE);
    show_view_label("The Guild");
}

// ---- picking from the roster ----------------------------------------------------------

constexpr int16_t ROSTER_PAGE = 9;

// The caller's buffer must hold ROSTER_NAME_SIZE bytes. It is written only when true is returned,
// so after Esc its content must not be used.
bool pick_roster_entry(char* name)
{
    load_roster_directory();
    int16_t start = 0;
    for (;;) {
        if (start > 0)
            print_text("\n");
        // A page holds at most nine entries, so that the keys '1' to '9' reach each of them. With
        // 12 names the first page shows 9 and the second, from start 9, shows 3. An empty roster
        // shows 0, and Esc is then the way out.
        int16_t shown = (int16_t)(roster_count - start);
        if (shown > ROSTER_PAGE)
            shown = ROSTER_PAGE;
        if (shown < 0)
            shown = 0;
        for (int16_t i = 0; i < shown; i++) {
            char line[32];
            std::snprintf(line, sizeof line, "%d) %s\n", i + 1, roster_directory[start + i]);
            print_text(line);
        }
        const bool more = start + shown < roster_count;
        if (more)
            print_text("(More)\n");
        print_text("Pick a member: ");
        // Entry i stands this many rows above the prompt.
        const int16_t first_above = (int16_t)(shown + (more ? 1 : 0));
        bool next_page = false;
        while (!next_page) {
            const EVENT e = menu_event();
            if (e == EVENT_ESC) {
                print_text("\n");
                return false;
            }
            // A pointer move is handled without leaving the inner loop, so the page is not printed
            // again.
            if (e == EVENT_MOVED) {
                track_pointer(main_screen_hotspots, 0);
                continue;
            }
            int16_t pick = -1;
            // The upper bound follows the page's length: with 3 entries shown, '3' gives pick 2
            // and '4' gives nothing.
            if (e >= EVENT_KEY + '1' && e < EVENT_KEY + '1' + shown)
                pick = (int16_t)(e - (EVENT_KEY + '1'));
            // On a full page with "(More)" first_above is 10, so entry 0 is ten rows up, entry 8
            // two rows up, and row 1 is left for "(More)". Without that line everything stands one
            // row lower.
            for (int16_t i = 0; i < shown && pick < 0; i++)
                if (e == line_click((int16_t)(first_above - i)))
                    pick = i;
            if (pick >= 0) {
                // The pick counts within the page and start moves it to the directory: key '2' on
                // the second page is entry 9 + 1 = 10. The copy takes a whole fixed-size record,
                // not just the text.
                std::memcpy(name, roster_directory[start + pick], ROSTER_NAME_SIZE);
                print_text(name);
                print_text("\n");
                return true;
            }
            // Paging works only while entries remain past this page, which keeps start below
            // roster_count.
            if (more && (is_key(e, 'M') || e == line_click(1))) {
                start = (int16_t)(start + ROSTER_PAGE);
                next_page = true;
            }
        }
    }
}

// ---- the commands -----------------------------------------------------------------------

void add_member()
{
    if (party_size >= MAX_PARTY) {
        refuse("Party is full.\n");
        return;
    }
    char name[ROSTER_NAME_SIZE];
    if (!pick_roster_entry(name))
        return;
    if (name[0] == '*')
        load_party(name);
    else
        add_character_to_party(name);
}

void remove_member()
{
    if (party_size == 0) {
        refuse("The party is empty!\n");
        return;
    }
    const int16_t m = pick_member();
    if (m < 0)
        return;
    // The member leaves the party only once the save has succeeded; otherwise the only up-to-date
    // copy would be lost with the slot.
    if (save_character(m, &party[m]))
        member_leaves(m);
}

// A lone "*" is refused, while "*A" passes. The name[1] test is reached only when name[0] is '*',
// so it never reads past an empty name.
static bool good_party_name(const char* name)
{
    return name[0] == '*' && name[1] != 0;
}

static void save_party_command()
{
    if (party_size == 0) {
        refuse("Party is empty!\n");
        return;
    }
    print_text("Save party.\nWhat name do you want to use?\n");
    char name[ROSTER_NAME_SIZE];
    for (;;) {
        // A nonzero result from read_line abandons the command with nothing saved; a badly formed
        // name only asks again.
        if (read_line(name, ROSTER_NAME_SIZE) != 0)
            return;
        if (good_party_name(name))
            break;
        print_text("Party names must begin with an asterisk (*).\n");
    }
    save_party(name);
}

// True only when the player asked to quit and every member was saved; a
// member that could not be saved keeps the game running, with the reason
// on the screen.
static bool quit_command()
{
    clear_and_print("\nQuit the game?\n");
    if (!ask_yes_no())
        return false;
    clear_text_window();
    // Members are saved in party order and the first failure stops the loop, so those before it
    // have already been written when the game goes on.
    for (int16_t i = 0; i < party_size; i++) {
        if (!save_character(i, &party[i])) {
            // The menu clears the text window as soon as this returns false, so without the wait
            // the reason for the failure would vanish unread.
            wait_seconds(REFUSAL_SECONDS);
            return false;
        }
    }
    return true;
}

// The common commands; a member view covers the guild's picture.
static void common_command(EVENT e, bool* reprint)
{
    // The event is copied because do_common_command overwrites its argument with the result code.
    // A result of -1 turns the reprint off, which keeps the menu from being cleared and redrawn at
    // every pointer move.
    int16_t code = e;
    do_common_command(&code);
    if (code == CODE_VIEW_TAKEN)
        show_guild_picture();
    *reprint = code != CODE_NOTHING;
}

// ---- disk options -----------------------------------------------------------------------

static void delete_command()
{
    print_text("Delete a member.\n");
    char name[ROSTER_NAME_SIZE];
    if (!pick_roster_entry(name))
        return;
    if (name[0] == '*')
        rename_party_record(name, "");
    else
        rename_character_record(name, "");
}

static void rename_command()
{
    print_text("Rename a member.\n");
    char old_name[ROSTER_NAME_SIZE];
    if (!pick_roster_entry(old_name))
        return;
    // The old name fixes the kind of record for the whole command, so a party cannot be renamed
    // into a character or the other way round.
    const bool party_record = old_name[0] == '*';
    char new_name[ROSTER_NAME_SIZE];
    for (;;) {
        print_text("Enter the new name.\n");
        print_text(">");
        if (read_line(new_name, ROSTER_NAME_SIZE) != 0)
            return;
        // A party's name is '*' and at least one more character; a
        // character's never begins with '*'.
        const bool legal = party_record ? good_party_name(new_name) : new_name[0] != 0 && new_name[0] != '*';
        if (!legal) {
            print_text("Illegal name!\n");
            continue;
        }
        // This test follows the legality test, so only well-formed names are looked up. Either
        // refusal goes back to the question, and read_line's nonzero result is the way out.
        if (roster_name_in_use(new_name)) {
            print_text("That name is already in use!\n");
            continue;
        }
        break;
    }
    if (party_record)
        rename_party_record(old_name, new_name);
    else
        rename_character_record(old_name, new_name);
}

void disk_options_menu()
{
    bool reprint = true;
    for (;;) {
        if (reprint) {
            clear_text_window();
            print_text("Delete a member\n");
            print_text("Rename a member\n");
            print_text("Exit disk options\n");
            print_text(">");
        }
        // Every command reprints the menu by default; only common_command can lower the flag
        // again.
        reprint = true;
        const EVENT e = menu_event();
        if (is_key(e, 'D') || e == line_click(3))
            delete_command();
        else if (is_key(e, 'R') || e == line_click(2))
            rename_command();
        else if (is_key(e, 'E') || e == line_click(1))
            return;
        else
            common_command(e, &reprint);
    }
}

// ---- the menu -----------------------------------------------------------------------------

static const char* const guild_options[7] = {"Add member\n",  "Remove member\n", "Create a member\n",
                                             "Save party\n",  "Quit game\n",     "Exit the guild\n",
                                             "Disk options\n"};
// The order must match guild_options and the case numbers in guild_menu, since one index serves
// all three. Clicks use it too: option 0 is seven rows above the prompt and option 6 is one row
// above.
static const char guild_keys[7] = {'A', 'R', 'C', 'S', 'Q', 'E', 'D'};

// The party steps out of the guild's door at 6 a.m.
static void leave_guild()
{
    set_time_of_day(0);
    // The place and the flags come from the save made when guild_menu began. The turn must precede
    // the step, so that the party walks away from the saved facing and not along it.
    go_to_map(guild_location.map, guild_location.x, guild_location.y, guild_location.facing);
    global_flags = guild_location.global_flags;
    turn_around();
    step_forward();
    enter_square();
}

void guild_menu()
{
    show_guild_picture();
    dispel_all_spells();
    end_light_spells();
    stop_song();
    draw_party();
    load_roster_directory();
    // This must be done before the menu can reach leave_guild, which takes the party back to this
    // location.
    save_location(&guild_location);

    bool reprint = true;
    for (;;) {
        if (reprint) {
            clear_text_window();
            print_text("Thou art in the Guild of Adventurers.\n");
            for (const char* option : guild_options)
                print_text(option);
            print_text(">");
        }
        reprint = true;
        const EVENT e = menu_event();
        int16_t option = -1;
        for (int16_t i = 0; i < 7; i++)
            if (is_key(e, guild_keys[i]) || e == line_click((int16_t)(7 - i)))
                option = i;
        switch (option) {
        case 0:
            print_text("Add member.\n");
            add_member();
            break;
        case 1:
            print_text("Remove member.\n");
            remove_member();
            break;
        case 2:
            print_text("Create new member.\n");
            create_character();
            show_guild_picture();
            break;
        case 3:
            save_party_command();
            break;
        case 4:
            if (quit_command())
                shutdown_and_exit();
            break;
        case 5:
            print_text("Exit the guild.\n");
            // The break leaves only the switch, so a refused party finds the menu printed again.
            // The return after leave_guild is the one place where this function returns to its
            // caller.
            if (party_dead_from(0)) {
                refuse("You must have a live party to enter the city.\n");
                break;
            }
            leave_guild();
            return;
        case 6:
            print_text("Disk options\n");
            disk_options_menu();
            break;
        default:
            common_command(e, &reprint);
            break;
        }
    }
}
