/*
 * Writes the spell table as a text report. print_spell_list asks for a file name and opens the
 * file, write_spell_list walks the schools, the levels and then the table, and write_spell turns
 * each matching spell into seven lines. All text goes through write_spell_list_line, which shows
 * the error box itself, so the callers only pass false upward. The first failed write therefore
 * ends the report, and the file is abandoned instead of closed.
 */
#include "editor/spell_list.h"

#include <cstdio>
#include <cstring>

#include "editor/dialogs.h"
#include "editor/forms.h"
#include "engine/tables.h"
#include "screen/boxes.h"
#include "screen/general.h"

namespace {

constexpr int16_t SPELL_LEVELS = 8;

// The type line of a spell: the effects that take a parameter show it.
void type_line(const SPELL* spell, char* line, size_t size) {
    const char* type = table_name(spell_effect_names, SPELL_EFFECT_COUNT, spell->effect);
    switch (spell->effect) {
    case EFFECT_SUMMON_MONSTER:
    case EFFECT_SUMMON_ILLUSION:
        // The parameter is an index into monster_table here, so it is checked against both ends
        // before the name is read.
        if (spell->parameter >= 0 && spell->parameter < monster_count)
            std::snprintf(line, size, "Type: %s   Name: %s\n", type, monster_table[spell->parameter].name);
        else
            std::snprintf(line, size, "Type: %s   Name: <undefined>\n", type);
        break;
    case EFFECT_ARMOR_CLASS_BONUS:
    case EFFECT_HIT_BONUS:
        std::snprintf(line, size, "Type: %s   Bonus: %d\n", type, spell->parameter);
        break;
    case EFFECT_REGENERATE_SONGS:
        std::snprintf(line, size, "Type: %s   Amount: %d\n", type, spell->parameter);
        break;
    default:
        std::snprintf(line, size, "Type: %s\n", type);
        break;
    }
}

// The seven lines of one spell; false after the first that failed.
bool write_spell(pc::File* file, const SPELL* spell) {
    // snprintf cuts each line to 127 characters and a null. A text too long for that loses its
    // tail, the line break included.
    char lines[7][128];
    std::snprintf(lines[0], sizeof lines[0], "Name: %s\n", spell->name);
    std::snprintf(lines[1], sizeof lines[1], "Code: %s\n", spell->code);
    // The range is stored in tens: a range of 3 is printed as 30.
    std::snprintf(lines[2], sizeof lines[2], "Points: %d   Range: %d   Extra range: %s\n", spell->cost,
                  spell->range * 10, table_name(range_kind_names, RANGE_KIND_COUNT, spell->range_kind));
    type_line(spell, lines[3], sizeof lines[3]);
    std::snprintf(lines[4], sizeof lines[4], "Target: %s\n", table_name(target_names, TARGET_COUNT, spell->target));
    char dice[12];
    std::snprintf(lines[5], sizeof lines[5], "Dice: %s   Duration: %s\n", dice_text(spell->dice, dice),
                  table_name(duration_names, DURATION_COUNT, spell->duration));
    std::snprintf(lines[6], sizeof lines[6], "Effect: %s <target>\n\n", spell->message);
    for (const char* line : lines)
        if (write_spell_list_line(file, line) != 0) return false;
    return true;
}

// Every school and level in order, each level also when it has no spells.
bool write_spell_list(pc::File* file) {
    char line[64];
    for (int16_t school = 0; school < SCHOOL_COUNT; school++) {
        std::snprintf(line, sizeof line, "Class: %s\n", school_name(school));
        if (write_spell_list_line(file, line) != 0) return false;
        for (int16_t level = 1; level <= SPELL_LEVELS; level++) {
            std::snprintf(line, sizeof line, "Level: %d\n\n", level);
            if (write_spell_list_line(file, line) != 0) return false;
            // The whole table is scanned for each school and level, so spells of one level come
            // out in slot order. A spell whose level is not 1 to 8 matches no pass and is left
            // out.
            for (int16_t i = 0; i < spell_count && i < SPELL_SLOTS; i++)
                if (spell_table[i].school == school && spell_table[i].level == level &&
                    !write_spell(file, &spell_table[i]))
                    return false;
        }
    }
    return true;
}

}  // namespace

int16_t write_spell_list_line(pc::File* file, const char* text) {
    const int32_t length = int32_t(std::strlen(text));
    // A short write counts as a failure, not only a write that stores nothing.
    if (write_block(file, text, length) == length) return 0;
    message_box("Error writing spell list");
    return -1;
}

void print_spell_list() {
    // Twelve characters, enough for an 8.3 file name, and the null.
    char name[13] = "";
    if (input_string(12, name, "Print spell list to what file?") != 0) return;
    pc::File* file = open_file_retry(name, "wt");
    if (file == nullptr) {
        message_box("No spell list produced\n");
        return;
    }
    // A list that could not be written whole never takes the place of the
    // file that was there.
    if (!write_spell_list(file))
        pc::fabandon(file);
    else if (pc::fclose(file) != 0)
        message_box("Error writing spell list");
}
