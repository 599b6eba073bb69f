/*
 * Reads the adventure's files from disk into the tables and the map that the engine plays from.
 * Item, spell and monster files share one loop, which reads fixed-size records, decodes them into
 * their table and then sets that table's count. A map file is a head followed by its special
 * squares, so its loader checks the name, decodes the head and hands the same open file on for the
 * rest. Trouble on the way ends in a message box and, for maps, a result of -1.
 */
#include "engine/loaders.h"

#include <cstring>

#include "engine/tables.h"
#include "screen/boxes.h"
#include "screen/general.h"
#include "screen/pointer.h"
#include "screen/text.h"

// The three tables a table file may fill.
enum { TABLE_ITEMS = 0, TABLE_SPELLS = 1, TABLE_MONSTERS = 2 };

static void load_table_file(const char* name, int16_t table)
{
    int32_t size = ITEM_SIZE;
    int16_t limit = MAX_ITEMS;
    const char* open_failure = "Unable to open item file!";
    const char* read_failure = "Error while reading item file";
    switch (table) {
    case TABLE_SPELLS:
        size = SPELL_SIZE;
        limit = MAX_SPELLS;
        open_failure = "Unable to open spell file!";
        read_failure = "Error while reading spell file";
        break;
    case TABLE_MONSTERS:
        size = MONSTER_SIZE;
        limit = MAX_MONSTERS;
        open_failure = "Unable to open monster file!";
        read_failure = "Error while reading monster file";
        break;
    }

    pc::File* file = open_file_retry(name, "rb");
    if (file == NULL) {
        message_box(open_failure);
        return;
    }

    // One record ahead of the limit, into the spare slot: a 101st record
    // shows that the file is too long.
    uint8_t record[ITEM_SIZE];
    // Counts read attempts, so it runs one ahead and is taken back after the loop. Three whole
    // records and then the end of the file give 4, then 3, with got at 0. A file of 101 records
    // stops with count at 101, which becomes 100, while got still equals size.
    int16_t count = 0;
    int32_t got = 0;
    do {
        got = read_block(file, record, size);
        if (got == size) {
            switch (table) {
            case TABLE_ITEMS:
                decode_item(record, &item_table[count]);
                break;
            case TABLE_SPELLS:
                decode_spell(record, &spell_table[count]);
                break;
            case TABLE_MONSTERS:
                decode_monster(record, &monster_table[count]);
                break;
            }
        }
        count++;
    } while (got == size && count <= limit);
    pc::fclose(file);
    count--;

    switch (table) {
    case TABLE_ITEMS:
        item_count = count;
        break;
    case TABLE_SPELLS:
        spell_count = count;
        break;
    case TABLE_MONSTERS:
        monster_count = count;
        break;
    }
    // Zero means the file ended exactly between two records. A broken last record or one record
    // too many leaves another value here, and the records already decoded stay in the table.
    if (got != 0)
        message_box(read_failure);
}

void load_item_file(const char* name)
{
    load_table_file(name, TABLE_ITEMS);
}

void load_spell_file(const char* name)
{
    load_table_file(name, TABLE_SPELLS);
}

void load_monster_file(const char* name)
{
    load_table_file(name, TABLE_MONSTERS);
}

bool map_name_is_local(const char* name)
{
    if (name[0] == 0)
        return false;
    // Looking one character ahead is in bounds, because name[i] is not the terminator. "a.map"
    // passes, "a..map" does not.
    for (int i = 0; name[i] != 0; i++) {
        if (name[i] == '\\' || name[i] == '/' || name[i] == ':')
            return false;
        if (name[i] == '.' && name[i + 1] == '.')
            return false;
    }
    return true;
}

// Room for an 8.3 name, or 13 characters and ".map".
constexpr int MAP_PATH_SIZE = 18;

int16_t load_map_file(const char* name, MAP* map)
{
    char path[MAP_PATH_SIZE];
    int i = 0;
    for (; i < MAP_PATH_SIZE - 1 && name[i] != 0; i++)
        path[i] = name[i];
    path[i] = 0;
    // A name too long for its buffer names no file we could open.
    bool usable = name[i] == 0;
    // The longest name that still takes the extension has 13 characters: 13 + 4 + the terminator
    // fill the 18 bytes exactly.
    if (usable && std::strchr(path, '.') == NULL) {
        if (i + 4 < MAP_PATH_SIZE)
            std::strcat(path, ".map");
        else
            usable = false;
    }
    if (!map_name_is_local(path))
        usable = false;

    pc::File* file = NULL;
    if (usable) {
        file = open_file_retry(path, "rb");
    } else {
        // Refused as a file that is not there: the same box, and retrying
        // does not change the answer.
        while (disk_error_box(path, "rb") != 0) {
        }
    }
    if (file == NULL) {
        message_box("Unable to open map file!");
        return -1;
    }

    // The head is taken only whole, so that a short file never leaves a
    // half-read map beside the old map's special squares.
    uint8_t head[MAP_HEAD_SIZE];
    // Stays -1 when the head is short, so that case and a failure in the special squares share the
    // message below. After a failure in the special squares it is the second box, and `map`
    // already holds the new head.
    int16_t result = -1;
    if (read_block(file, head, MAP_HEAD_SIZE) == MAP_HEAD_SIZE) {
        decode_map(head, map);
        result = load_special_squares(file);
    }
    pc::fclose(file);
    if (result != 1) {
        message_box("Error while reading map file");
        return -1;
    }
    return 1;
}

int16_t load_special_squares(pc::File* file)
{
    uint8_t record[SPECIAL_SIZE];
    int32_t got = 0;
    // The old squares are given up before the first read. Counting works as in load_table_file: a
    // 31st record goes into the spare slot, ends the loop and leaves the count at 30.
    special_count = 0;
    do {
        got = read_block(file, record, SPECIAL_SIZE);
        if (got == SPECIAL_SIZE)
            decode_special(record, &special_table[special_count]);
        special_count++;
    } while (got == SPECIAL_SIZE && special_count <= MAX_SPECIALS);
    special_count--;
    if (got != 0) {
        message_box("Error while reading special squares in map file");
        return -1;
    }
    return 1;
}

void show_please_wait()
{
    // The pointer is taken off before drawing and put back afterwards only if it was showing, so a
    // caller that had hidden it finds it still hidden.
    const bool shown = pointer_visible == 1;
    if (shown) {
        hide_pointer();
        pointer_visible = 0;
    }
    // Three rows of 13 blank cells make the box. The 11 letters start one cell in, at 108 + 8 =
    // 116, on the middle row, which leaves a blank border all round.
    for (int16_t row = 0; row < 3; row++)
        for (int16_t cell = 0; cell < 13; cell++)
            draw_glyph_colored(' ', (int16_t)(108 + cell * 8), (int16_t)(168 + row * 8), 15, 15);
    const char* text = "Please wait";
    for (int16_t i = 0; text[i] != 0; i++)
        draw_glyph_colored((uint8_t)text[i], (int16_t)(116 + i * 8), 176, 0, 15);
    if (shown) {
        show_pointer();
        pointer_visible = 1;
    }
}
