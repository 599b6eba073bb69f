#include "editor/build_game.h"

#include <cstdio>

#include "editor/dialogs.h"
#include "editor/files.h"
#include "editor/forms.h"
#include "engine/loaders.h"
#include "engine/tables.h"
#include "engine/writers.h"
#include "pc/pc.h"
#include "screen/boxes.h"
#include "screen/general.h"

namespace {

// A path of up to 260 characters.
constexpr int PATH_SIZE = 260;
// A directory, a backslash and an 8.3 name.
constexpr int FILE_PATH_SIZE = PATH_SIZE + 16;
constexpr int16_t GUILD_ACTION = 23;
constexpr int16_t LAST = MAP_SIZE - 1;

ELEMENT progress_window[3] = {
    {ELEMENT_SHAPE, 0, 0, 288, 32, nullptr, 0x33, 0, 0},
    form_label(8, 16, "Getting ___________________________", COLOUR_NORMAL, 0),
    FORM_END,
};
FORM_TEXT progress_text;
ELEMENT* progress;
RECT progress_rect;

// "Getting " and the step's text, cut at the 27 slots.
void show_step(const char* text, bool redraw) {
    fill_template_left(static_cast<const char*>(progress_window[1].data), text, progress_text);
    progress[1].data = progress_text;
    if (redraw) redraw_in_tree(&progress[1]);
}

// A special that enters the guild on some line: a DO line or a THEN with
// action 23, or the ELSE of an IF line.
bool is_guild_special(int16_t special) {
    if (special < 0 || special >= special_count) return false;
    for (const SPECIAL_LINE& line : special_table[special].lines)
        if (line.then_action == GUILD_ACTION || (line.condition >= 0 && line.else_action == GUILD_ACTION)) return true;
    return false;
}

// A table file picked and copied under its name in the game.
bool copy_table_file(const char* directory, const char* pattern, const char* as) {
    char name[FILE_NAME_SIZE] = "";
    return select_file(pattern, name, PICK_NONE) != PICK_NONE && copy_file(directory, as, name, 1) != 0;
}

// The steps after the guild: the other maps, the tables, the programs, the
// pictures and the three folders.
bool copy_game_files(const char* directory, const char* saved) {
    show_step("remaining maps", true);
    if (copy_remaining_maps(directory) == -1) return false;
    show_step("item list", true);
    if (!copy_table_file(directory, "*.itm", "default.itm")) return false;
    show_step("spell list", true);
    if (!copy_table_file(directory, "*.spl", "default.spl")) return false;
    show_step("monster list", true);
    if (!copy_table_file(directory, "*.mon", "default.mon")) return false;
    show_step("game driver", true);
    if (!copy_file(directory, "torvgame.exe", "torvgame.exe", 1) || !copy_file(directory, "setup.exe", "setup.exe", 1))
        return false;
    show_step("monster pictures. Patience...", true);
    if (!copy_matching_files(directory, "*.pac", 1) || !copy_matching_files(directory, "*.pic", 1) ||
        copy_directory(directory, "pics", saved) != 0)
        return false;
    show_step("dungeon pictures. Hang on...", true);
    if (copy_directory(directory, "newdpics", saved) != 0) return false;
    show_step("sound files. Almost there...", true);
    copy_directory(directory, "sound", saved);
    return true;
}

// Up to the start file: the folder, the start map, the guild square and
// the facing.
bool start_game_folder(char* directory) {
    set_text_field(directory, PATH_SIZE, "a:");
    if (input_string(TEXT_DIALOG_SLOTS, directory, "full path name for new game") != 0) return false;
    // The workspace is never a game's folder, however its name is written.
    if (pc::same_file(directory, ".")) {
        message_box("Illegal for path = current directory!");
        return false;
    }
    pc::mkdir(directory);  // one that is there is used as it is

    show_step("starting map", true);
    char map_name[FILE_NAME_SIZE] = "";
    static MAP start_map;
    if (select_file("*.map", map_name, PICK_NONE) == PICK_NONE || !copy_file(directory, map_name, map_name, 1) ||
        load_map_file(map_name, &start_map) != 1)
        return false;

    show_step("guild coordinates", true);
    int16_t x = input_number(-1, "X coordinate of guild", 0, LAST);
    if (x == -1) return false;
    int16_t y = input_number(-1, "Y coordinate of guild", 0, LAST);
    if (y == -1 || !check_guild(&start_map, &x, &y)) return false;

    show_step("direction of party", true);
    const int16_t direction = pick_from_list(direction_names, 4, PICK_NONE);
    if (direction == PICK_NONE) return false;
    // In the guild the party faces away from its way out: leaving turns it
    // round and steps it out in the direction picked.
    LOCATION start{};
    set_text_field(start.map, sizeof start.map, map_name);
    start.x = x;
    start.y = y;
    start.facing = int16_t((direction + 2) % 4);
    start.global_flags = 0;
    return write_start_file(directory, &start) != 0;
}

}  // namespace

void build_game() {
    progress = open_window(16, 16, progress_window, &progress_rect);
    show_step("full path name for new game", false);
    draw_tree(the_tree, &progress_rect);
    char saved[PATH_SIZE];
    static char directory[PATH_SIZE];
    if (pc::getcwd(saved, sizeof saved) != nullptr && start_game_folder(directory)) copy_game_files(directory, saved);
    close_window(progress, &progress_rect);
}

int16_t check_guild(const MAP* map, int16_t* x, int16_t* y) {
    if (*x >= 0 && *x <= LAST && *y >= 0 && *y <= LAST && is_guild_special(map->squares[LAST - *y][*x].special))
        return 1;
    if (find_guild(map, x, y)) return 1;
    message_box("No guild found on map!");
    return 0;
}

int16_t find_guild(const MAP* map, int16_t* x, int16_t* y) {
    char answer[TEXT_DIALOG_SLOTS + 1] = "Yes";  // what was answered last stays
    for (int16_t column = 0; column < MAP_SIZE; column++) {
        for (int16_t row = 0; row < MAP_SIZE; row++) {
            if (!is_guild_special(map->squares[row][column].special)) continue;
            char question[40];
            std::snprintf(question, sizeof question, "Guild at (%d,%d). Accept?", column, LAST - row);
            if (input_string(3, answer, question) == 0 && is_yes(answer)) {
                *x = column;
                *y = int16_t(LAST - row);
                return 1;
            }
        }
    }
    return 0;
}

int16_t write_start_file(const char* directory, const LOCATION* location) {
    char path[FILE_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s\\start.zvd", directory);
    pc::File* file = open_file_retry(path, "wb");
    if (file == nullptr) {
        char text[FILE_PATH_SIZE + 20];
        std::snprintf(text, sizeof text, "Unable to create %s%s!", directory, "start.zvd");
        message_box(text);
        return 0;
    }
    if (write_location_record(file, location) < LOCATION_SIZE) {
        pc::fabandon(file);
        message_box("Error writing starting file!\n");
        return 0;
    }
    if (pc::fclose(file) != 0) {
        message_box("Error writing starting file!\n");
        return 0;
    }
    return 1;
}

void make_subdirectory(const char* directory, const char* name) {
    char path[FILE_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s\\%s", directory, name);
    pc::mkdir(path);
}

int16_t copy_directory(const char* directory, const char* name, const char* saved) {
    // The copies run inside the subdirectory: a relative target would land
    // in there, so it is made absolute first.
    char target[PATH_SIZE];
    const bool found = pc::chdir(directory) == 0 && pc::getcwd(target, sizeof target) != nullptr;
    pc::chdir(saved);
    char text[FILE_PATH_SIZE + 40];
    if (!found) {
        std::snprintf(text, sizeof text, "Unable to create %s\\%s!", directory, name);
        message_box(text);
        return -1;
    }
    make_subdirectory(target, name);
    if (pc::chdir(name) != 0) {
        // Nothing of the current directory itself goes in its place.
        std::snprintf(text, sizeof text, "Unable to find directory %s!", name);
        message_box(text);
        return -1;
    }
    char path[FILE_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s\\%s", target, name);
    const int16_t copied = copy_matching_files(path, "*.*", 0);
    pc::chdir(saved);
    return copied ? 0 : -1;
}
