// Stand-ins for the editor's parts still to come (see pending.h): the main
// menu's map button and the file menu's Build Game say so and go back; the
// blank map and the new special square are only reached from the map
// editor.
#include "editor/pending.h"

#include "editor/title.h"
#include "engine/tables.h"
#include "screen/boxes.h"
#include "screen/video.h"

void edit_maps() {
    message_box("The map editor is not built yet.");
    return_to_editor_title(&editor_palette);
}

void make_blank_dungeon() {}

void new_special(int16_t index) {
    if (index < 0 || index >= SPECIAL_SLOTS) return;
    special_table[index] = SPECIAL{};
    set_text_field(special_table[index].name, sizeof special_table[index].name, "special");
    for (SPECIAL_LINE& line : special_table[index].lines) line.condition = -1;
}

void build_game() { message_box("Build Game is not built yet."); }
