/*
 * Writes the item, spell or monster table to a file the user names. The three public functions
 * differ only in the table number they give save_table, which picks the pattern, messages, record
 * count and size, then writes the records in table order. A short write or a failed close ends in
 * a message, and leaving the file list with PICK_NONE writes nothing.
 */
#include "editor/saves.h"

#include "editor/dialogs.h"
#include "editor/files.h"
#include "engine/tables.h"
#include "engine/writers.h"
#include "pc/pc.h"
#include "screen/boxes.h"
#include "screen/general.h"

namespace {

enum { TABLE_ITEMS, TABLE_SPELLS, TABLE_MONSTERS };

void save_table(int16_t table) {
    // The values set here are those for items; the switch replaces all five for the other two
    // tables, so a new table needs its own case.
    const char* pattern = "*.itm";
    const char* cannot_create = "Unable to create item file!";
    const char* cannot_write = "Error while writing item file";
    int16_t count = item_count;
    int32_t size = ITEM_SIZE;
    switch (table) {
    case TABLE_SPELLS:
        pattern = "*.spl", cannot_create = "Unable to create spell file!";
        cannot_write = "Error while writing spell file", count = spell_count, size = SPELL_SIZE;
        break;
    case TABLE_MONSTERS:
        pattern = "*.mon", cannot_create = "Unable to create monster file!";
        cannot_write = "Error while writing monster file", count = monster_count, size = MONSTER_SIZE;
        break;
    }
    char name[FILE_NAME_SIZE] = "";
    if (select_file(pattern, name, PICK_NEW_FILE) == PICK_NONE) return;
    // The spell file is opened without the disk-error box.
    pc::File* file = table == TABLE_SPELLS ? pc::fopen(name, "wb") : open_file_retry(name, "wb");
    if (file == nullptr) {
        message_box(cannot_create);
        return;
    }
    bool failed = false;
    // Stops at the first record that comes out short, since the file is then abandoned anyway.
    for (int16_t i = 0; i < count && !failed; i++) {
        int32_t written = 0;
        switch (table) {
        case TABLE_ITEMS: written = write_item_record(file, &item_table[i]); break;
        case TABLE_SPELLS: written = write_spell_record(file, &spell_table[i]); break;
        default: written = write_monster_record(file, &monster_table[i]); break;
        }
        failed = written < size;
    }
    // A save that went wrong never takes the place of the file there.
    if (failed)
        pc::fabandon(file);
    else if (pc::fclose(file) != 0)
        failed = true;
    // Comes after the close, which can fail even when every record was written.
    if (failed) message_box(cannot_write);
}

}  // namespace

void save_items() { save_table(TABLE_ITEMS); }

void save_spells() { save_table(TABLE_SPELLS); }

void save_monsters() { save_table(TABLE_MONSTERS); }
