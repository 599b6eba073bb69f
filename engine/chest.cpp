/*
 * Plays the scene of one chest. open_chest keeps its state in a local Chest and loops: it checks
 * the party and the trap guard, prints the menu if needed, waits for an event and runs the chosen
 * command. find_traps can clear the trap, and open_the_chest springs it if it is still live and
 * hands out the item. Opening the chest, Escape or the death of the party ends the scene.
 */
#include "engine/chest.h"

#include "engine/combat.h"
#include "engine/damage.h"
#include "engine/items.h"
#include "engine/maps.h"
#include "engine/menu_input.h"
#include "engine/rolls.h"
#include "engine/songs.h"
#include "engine/specials.h"
#include "engine/spells.h"
#include "engine/tables.h"
#include "screen/boxes.h"
#include "screen/text.h"
#include "screen/view.h"
#include "screen/windows.h"

namespace {

constexpr int16_t CHEST_PICTURE = 28;
// The scene's command code besides the events: no new menu, and the end.
constexpr int16_t CHEST_QUIET = -1;
constexpr int16_t CHEST_DONE = -2;

// One scene: the trap is disarmed, or its guard has put it out, for this
// scene only.
struct Chest {
    int16_t item;
    int16_t trap_type;
    int16_t damage;
    // Only the pointer is kept, so the caller's text must stay valid until the scene ends.
    const char* message;
    bool trapped;
    bool looked;
};

// A party searches once per scene.
void find_traps(Chest* chest) {
    if (chest->looked) {
        print_text("You already looked for traps!\n");
        return;
    }
    // disarm_trap is tried only on a live trap. A chest without one and a failed attempt give the
    // same message, so the player cannot tell them apart, and both use up the search.
    if (!chest->trapped || disarm_trap() < 0)
        print_text("No one finds any traps on the chest...\n");
    else
        chest->trapped = false;
    chest->looked = true;
}

// The live trap goes off, then the item goes to the first member with room.
void open_the_chest(const Chest* chest) {
    if (chest->trapped) {
        print_text("A trap on the chest is triggered!\n");
        print_text(chest->message);
        print_text("\n");
        damage_party(chest->damage, chest->trap_type);
    }
    if (chest->item < 0 || chest->item >= item_count) {
        message_box("Attempt to access non-existant item!");
        return;
    }
    // The trap may just have killed the party, and then nobody takes the item.
    if (party_dead_from(0)) return;
    // Members are tried in party order, and the first success ends the loop, so the item is given
    // once.
    for (int16_t m = 0; m < party_size; m++)
        if (give_item(m, chest->item, item_table[chest->item].uses)) return;
}

}  // namespace

void open_chest(int16_t item, int16_t trap_type, int16_t damage, const char* message) {
    show_picture(CHEST_PICTURE);
    show_view_label("Chest");
    print_text("You see a chest!\n");
    // Damage from a file is never negative: a trap does not heal.
    Chest chest = {item, trap_type, damage < 0 ? int16_t(0) : damage, message, false, false};
    // Either value is enough for a trap. Type 0 with damage 10 is one; type 0 with damage -5 is
    // not, since the damage has become 0.
    chest.trapped = chest.trap_type != 0 || chest.damage != 0;
    int16_t code = 0;
    int16_t prompt = 0;
    while (code != CHEST_DONE) {
        if (party_dead_from(0)) break;
        // Tested on each pass, so a guard raised by a spell, an item or a song from this very menu
        // takes effect before the chest can be opened.
        if (chest.trapped && trap_guard > 0) {
            print_text("The chest's trap is magically disabled!\n");
            chest.trapped = false;
        }
        if (code != CHEST_QUIET) {
            print_text("Will you:\n   Find traps\n   Open chest\n");
            print_text("   Cast spell\n   Use item\n   Torv song\n");
            // The row is noted before \">\" is printed, and clicked_line counts upward from it: 1
            // is the song line just above, 5 is \"Find traps\".
            prompt = int16_t(CLICK_TEXT_ROW + text_row);
            print_text(">");
        }
        const EVENT e = menu_event();
        code = e;
        if (e == EVENT_ESC) {
            code = CHEST_DONE;
        } else if (e == EVENT_MOVED) {
            track_pointer(main_screen_hotspots, 0);
            code = CHEST_QUIET;
        } else if (is_key(e, 'T') || clicked_line(e, prompt, 1)) {
            song_command();
        } else if (is_key(e, 'U') || clicked_line(e, prompt, 2)) {
            use_command();
        } else if (is_key(e, 'C') || clicked_line(e, prompt, 3)) {
            cast_command();
        } else if (is_key(e, 'O') || clicked_line(e, prompt, 4)) {
            open_the_chest(&chest);
            code = CHEST_DONE;
        } else if (is_key(e, 'F') || clicked_line(e, prompt, 5)) {
            find_traps(&chest);
        } else {
            code = CHEST_QUIET;
        }
        // This follows every event, so a fight can also break out after the chest was opened,
        // before the loop ends.
        if (party_has_hostile_monster()) fight_combat();
    }
    redraw_view();
}
