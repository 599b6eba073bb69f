/*
 * Shows the file form and carries out commands until F1 or Esc. Each pass turns a key or click
 * into an element index, which is also the command number, lights that line and calls the matching
 * action. Test Map is the case that closes the form and gives the screen to the game, so the menu
 * has to open the form anew afterwards. The form and its rectangle are kept at file level because
 * both the menu and the test close it.
 */
#include "editor/file_menu.h"

#include "editor/build_game.h"
#include "editor/dialogs.h"
#include "editor/files.h"
#include "editor/forms.h"
#include "editor/saves.h"
#include "editor/spell_list.h"
#include "editor/title.h"
#include "engine/explore.h"
#include "engine/loaders.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "engine/songs.h"
#include "screen/buffers.h"
#include "screen/devices.h"
#include "screen/packed.h"
#include "screen/pointer.h"
#include "screen/shutdown.h"
#include "screen/video.h"
#include "screen/view.h"

namespace {

// The values are the form's element indexes, from 1 because element 0 is the background. A new
// command needs the same position here, in FILE_KEYS and in file_form.
enum {
    LOAD_ITEMS = 1, LOAD_SPELLS, LOAD_MONSTERS, SAVE_ITEMS, SAVE_SPELLS, SAVE_MONSTERS, PRINT_SPELLS, TEST_MAP,
    BUILD_GAME, QUIT, DONE, CANCEL
};
// The character at index i is the key of element i: 8 stands at index 8 for TEST_MAP, Q at 10 for
// QUIT. The blank fills index 0.
const char FILE_KEYS[] = " 123456789Q";

ELEMENT file_form[14] = {
    {ELEMENT_SHAPE, 0, 0, 320, 200, nullptr, 0x55, 0, 0},
    form_line(ELEMENT_LABEL, 16, 16, "1) Load Items"),
    form_line(ELEMENT_LABEL, 16, 24, "2) Load Spells"),
    form_line(ELEMENT_LABEL, 16, 32, "3) Load Monsters"),
    form_line(ELEMENT_LABEL, 16, 48, "4) Save Items"),
    form_line(ELEMENT_LABEL, 16, 56, "5) Save Spells"),
    form_line(ELEMENT_LABEL, 16, 64, "6) Save Monsters"),
    form_line(ELEMENT_LABEL, 16, 80, "7) Print Spells"),
    form_line(ELEMENT_LABEL, 16, 88, "8) Test Map"),
    form_line(ELEMENT_LABEL, 16, 96, "9) Build Game"),
    form_line(ELEMENT_LABEL, 16, 112, "Q) Quit VELK"),
    form_button(16, 176, "<F1=Done>"),
    form_button(136, 176, "<ESC=Cancel>"),
    FORM_END,
};

ELEMENT* form;
RECT form_rect;

void load_table(int16_t command) {
    static const char* const patterns[3] = {"*.itm", "*.spl", "*.mon"};
    char name[FILE_NAME_SIZE] = "";
    // The load commands are consecutive, so LOAD_MONSTERS, 3, takes pattern 2. A negative result,
    // from a cancel or a lack of files, loads nothing.
    if (select_file(patterns[command - LOAD_ITEMS], name, PICK_NONE) < 0) return;
    switch (command) {
    case LOAD_ITEMS: load_item_file(name); break;
    case LOAD_SPELLS: load_spell_file(name); break;
    default: load_monster_file(name); break;
    }
}

// The screen black again, the border picture back in window memory.
void clear_after_test() {
    static const uint8_t black_row[320] = {};
    hide_pointer_to_draw();
    for (int16_t y = 0; y < 200; y++) blit_picture_rect_raw(black_row, 0, y, 319, y, 320, 0);
    show_please_wait();
    load_border_picture();
    // An end mark in first place empties the tree, so that no window from before the test is drawn
    // again.
    the_tree[0].kind = ELEMENT_END;
    main_screen_shown = 0;
}

// Test Map up to its end; false when the author cancelled a question.
bool test_map() {
    char name[FILE_NAME_SIZE] = "";
    if (select_file("*.map", name, PICK_NONE) < 0) return false;
    // The preset -1 lies outside 0 to 21 and cannot be accepted, so getting it back means a
    // cancel.
    const int16_t x = input_number(-1, "X coordinate of guild", 0, 21);
    if (x == -1) return false;
    const int16_t y = input_number(-1, "Y coordinate of guild", 0, 21);
    if (y == -1) return false;
    // The pick is 0 to 3; adding 2 modulo 4 below gives the opposite direction, so 1 becomes 3 and
    // 3 becomes 1.
    const int16_t direction = pick_from_list(direction_names, 4, PICK_NONE);
    if (direction == -1) return false;

    // Closed only once every question is answered: false leaves the form open, true leaves it
    // closed for file_menu to reopen.
    close_window(form, &form_rect);
    load_play_screen();
    // The party stands in the guild facing away from the way out; leaving
    // turns it round and steps it out in the direction picked.
    go_to_map(name, x, y, int16_t((direction + 2) % 4));
    for (int16_t m = 0; m < party_size; m++) {
        party[m].status = 0;
        party[m].hp = party[m].max_hp;
        party[m].sp = party[m].max_sp;
    }
    explore();
    stop_song();
    clear_after_test();
    return true;
}

}  // namespace

void file_menu() {
    form = open_form(file_form, &form_rect);
    show_form(&form_rect, true);
    int16_t highlighted = -1;
    choose(form, &highlighted, LOAD_ITEMS);
    for (;;) {
        const int16_t choice = element_of_key(next_choice(form, &highlighted), FILE_KEYS, DONE, CANCEL);
        // Both leave alike: loads and saves took effect when chosen, so a cancel takes nothing
        // back.
        if (choice == DONE || choice == CANCEL) {
            close_window(form, &form_rect);
            return_to_editor_title(&current_palette);
            return;
        }
        if (choice < LOAD_ITEMS || choice > QUIT) continue;
        choose(form, &highlighted, choice);
        switch (choice) {
        case LOAD_ITEMS:
        case LOAD_SPELLS:
        case LOAD_MONSTERS: load_table(choice); break;
        case SAVE_ITEMS: save_items(); break;
        case SAVE_SPELLS: save_spells(); break;
        case SAVE_MONSTERS: save_monsters(); break;
        case PRINT_SPELLS: print_spell_list(); break;
        case TEST_MAP:
            if (test_map()) {
                // The form again as it was, without a fade.
                form = open_form(file_form, &form_rect);
                show_form(&form_rect, false);
                highlighted = -1;
                choose(form, &highlighted, TEST_MAP);
                detect_pointing_device();
                pointer_visible = 1;
            }
            break;
        case BUILD_GAME: build_game(); break;
        // Only QUIT gets here: the range test let through 1 to 10, and the other nine have cases.
        default:
            if (ask_question("Are you sure you want to quit?", 4)) shutdown_and_exit();
            break;
        }
    }
}
