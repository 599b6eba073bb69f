// The map editor's file list, header form and map file.
#include "editor/map_editor.h"

#include <cstdio>

#include "editor/dialogs.h"
#include "editor/files.h"
#include "editor/forms.h"
#include "editor/special_editor.h"
#include "editor/title.h"
#include "engine/loaders.h"
#include "engine/tables.h"
#include "engine/writers.h"
#include "screen/boxes.h"
#include "screen/general.h"
#include "screen/video.h"

namespace {

// These numbers are element indices in map_form and, through element_of_key, positions in
// MAP_KEYS, so a row added or moved in one has to move in the other two. Element 0 is the
// background shape, which is why NAME starts at 1.
enum { NAME = 1, TYPE, LEVEL, CHANCE, DIFFICULTY, FILE_NAME, DONE, CANCEL, DRAW, SPECIALS };
// The letter at position n chooses element n: W at position 5 is DIFFICULTY, E at position 10 is
// SPECIALS. The blanks at 7 and 8 hold the places of DONE and CANCEL, which are handed to
// element_of_key separately.
const char MAP_KEYS[] = " NTLCWF  DE";

// Both fields below point straight into this record, so it has to live as long as the form. Edits
// stay in it while the form is closed and opened again.
MAP work_map;

FIELD name_field = {"Name        ________________________", work_map.name};
FIELD file_name_field = {"File name                ___________", work_map.file_name};

ELEMENT map_form[12] = {
    {ELEMENT_SHAPE, 0, 0, 320, 200, nullptr, 0x33, 0, 0},
    form_line(ELEMENT_FIELD, 16, 16, &name_field),
    form_line(ELEMENT_LABEL, 16, 24, "Type of dungeon          ___________"),
    form_line(ELEMENT_LABEL, 16, 32, "Level                            ___"),
    form_line(ELEMENT_LABEL, 16, 40, "Chance of wandering monster     ___%"),
    form_line(ELEMENT_LABEL, 16, 48, "Wandering monster difficulty     ___"),
    form_line(ELEMENT_FIELD, 16, 56, &file_name_field),
    form_button(16, 176, "<F1=Done>"),
    form_button(136, 176, "<ESC=Cancel>"),
    form_button(16, 168, "<draw map>"),
    form_button(136, 168, "<edit special>"),
    FORM_END,
};
FORM_TEXT map_texts[12];

// Elements 1 and 6 show the work map's own texts; the labels get theirs.
void show_map_value(ELEMENT* form, int16_t element, bool redraw) {
    char number[FORM_TEXT_SIZE];
    const char* value = number;
    switch (element) {
    case TYPE: value = table_name(map_type_names, MAP_TYPE_COUNT, work_map.map_type); break;
    case LEVEL: number_text(work_map.level, number); break;
    case CHANCE: number_text(work_map.encounter_chance, number); break;
    case DIFFICULTY: number_text(work_map.difficulty, number); break;
    case NAME:
    case FILE_NAME:
        if (redraw) redraw_in_tree(&form[element]);
        return;
    default: return;
    }
    set_label(form, map_form, element, value, map_texts[element], redraw);
}

void edit_map_field(ELEMENT* form, int16_t element) {
    MAP& m = work_map;
    switch (element) {
    case NAME: input_string(24, m.name, "Map name:"); break;
    case TYPE: m.map_type = pick_current(map_type_names, MAP_TYPE_COUNT, m.map_type, SHORT_LIST_WIDTH); break;
    case LEVEL: m.level = input_number(m.level, "Level:", 0, 20); break;
    case CHANCE: m.encounter_chance = input_number(m.encounter_chance, "Chance of wandering monster:", 0, 100); break;
    case DIFFICULTY: m.difficulty = input_number(m.difficulty, "Wandering monster difficulty:", 0, 20); break;
    case FILE_NAME: input_string(8, m.file_name, "File name (8 letters max.):"); break;
    default: return;
    }
    show_map_value(form, element, true);
}

// The header form over the work map until F1 has saved it or Esc dropped
// it. The drawing screen and the special editor each end in a new form.
void edit_map_header(bool* screens_used) {
    // Each pass of the outer loop builds the form anew from work_map; the inner loop runs choices
    // until the form is left or has to be rebuilt.
    for (;;) {
        RECT rect;
        ELEMENT* form = open_form(map_form, &rect);
        for (int16_t e = NAME; e <= FILE_NAME; e++) show_map_value(form, e, false);
        show_form(&rect, !*screens_used);
        int16_t highlighted = -1;
        choose(form, &highlighted, NAME);
        bool rebuild = false;
        while (!rebuild) {
            const int16_t choice = element_of_key(next_choice(form, &highlighted), MAP_KEYS, DONE, CANCEL);
            if (choice >= NAME && choice <= FILE_NAME) {
                choose(form, &highlighted, choice);
                edit_map_field(form, choice);
            } else if (choice == DONE || choice == CANCEL) {
                // A map that could not be saved stays on the form, so that
                // the author may give another file name and save again.
                if (choice == DONE && save_map(&work_map) != 1) continue;
                // Reached after a good save or on CANCEL. CANCEL undoes nothing in work_map; its
                // edits go when the next file is loaded over it.
                close_window(form, &rect);
                return;
            } else if (choice == DRAW || choice == SPECIALS) {
                if (choice == DRAW)
                    draw_map(&work_map);
                else
                    edit_specials();
                *screens_used = true;
                // This path resets the window memory in place of close_window, and the outer loop
                // then opens a fresh form with the edits kept in work_map.
                reset_window_memory(form);
                rebuild = true;
            }
        }
    }
}

}  // namespace

void edit_maps() {
    bool screens_used = false;  // the drawing screen or the special editor, since the start
    for (;;) {
        char name[FILE_NAME_SIZE] = "";
        menu_background_mode = 1;
        const int16_t picked = select_file("*.map", name, PICK_CREATE_MAP);
        menu_background_mode = 0;
        // A cancelled list stops at the first test and loads nothing, while PICK_CREATE_MAP passes
        // on to the load like a picked file. A load that fails also ends the visit.
        if ((picked < 0 && picked != PICK_CREATE_MAP) || load_map_file(name, &work_map) != 1) {
            return_to_editor_title(&editor_palette);
            return;
        }
        edit_map_header(&screens_used);
        return_to_editor_title(&current_palette);
    }
}

void make_blank_dungeon() {
    static MAP blank;
    // The record is static and keeps its contents between calls, so it is cleared each time.
    blank = MAP{};
    set_text_field(blank.name, sizeof blank.name, "Blank Dungeon");
    blank.map_type = MAP_DUNGEON_1;
    blank.level = 1;
    blank.difficulty = 1;
    blank.encounter_chance = 1;
    set_text_field(blank.file_name, sizeof blank.file_name, "blank");
    for (int16_t row = 0; row < MAP_SIZE; row++) {
        for (int16_t x = 0; x < MAP_SIZE; x++) {
            SQUARE& square = blank.squares[row][x];
            // One bit for each walled side: 0x01 on the first row, 0x04 on the last column, 0x10
            // on the last row, 0x40 on the first column. The top left corner gets 0x01 | 0x40 =
            // 0x41, the bottom right 0x10 | 0x04 = 0x14, an inner square 0.
            square.walls = row == 0 ? 0x01 : row == MAP_SIZE - 1 ? 0x10 : 0;
            if (x == 0) square.walls |= 0x40;
            if (x == MAP_SIZE - 1) square.walls |= 0x04;
            square.special = -1;
        }
    }
    // save_map writes special_count specials behind the map's head, so the global count must be
    // set before the call; it keeps this value afterwards.
    special_count = BUILTIN_SPECIALS;
    save_map(&blank);
}

int16_t save_map(const MAP* map) {
    // sizeof already counts the name's terminator, so the 4 extra bytes are just the room for
    // ".map".
    char path[sizeof map->file_name + 4];
    std::snprintf(path, sizeof path, "%s.map", map->file_name);
    pc::File* file = nullptr;
    if (map_name_is_local(path)) {
        file = open_file_retry(path, "wb");
    } else {
        // A name that leads out of the current directory is refused like a
        // file that cannot be made.
        while (disk_error_box(path, "wb") != 0) {
        }
    }
    if (file == nullptr) {
        message_box("Unable to create map file!");
        return -1;
    }
    // The specials are tried only after a complete head, since || stops at the first failure.
    bool failed = write_map_head(file, map) < MAP_HEAD_SIZE || save_specials(file) != 1;
    // A save that went wrong never takes the place of the file there.
    if (failed)
        pc::fabandon(file);
    else if (pc::fclose(file) != 0)
        failed = true;
    if (failed) {
        message_box("Error while writing map file");
        return -1;
    }
    return 1;
}
