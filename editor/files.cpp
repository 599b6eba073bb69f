/*
 * Finds files by pattern, lets the author choose or name one, and copies files into a directory.
 * list_files fills a fixed table, which select_file shows as a list; it then writes the chosen
 * name for the caller, or turns a create result into a typed name or blank.map. Copying passes
 * blocks through one shared buffer and offers another attempt when a transfer fails.
 * copy_matching_files repeats this for each match and stops at the first that is given up.
 */
#include "editor/files.h"

#include <cstdio>
#include <cstring>

#include "editor/dialogs.h"
#include "editor/map_editor.h"
#include "pc/pc.h"
#include "screen/boxes.h"
#include "screen/general.h"

namespace {

constexpr int32_t COPY_BUFFER_SIZE = 5000;
// A directory of up to 260 characters, a backslash and an 8.3 name.
constexpr int PATH_SIZE = 280;

uint8_t copy_buffer[COPY_BUFFER_SIZE];

}  // namespace

int16_t list_files(const char* pattern, FILE_NAMES names) {
    pc::ffblk found;
    if (pc::findfirst(pattern, &found, 0) != 0) return 0;
    int16_t count = 0;
    // The count is tested before the next search, so no name is written beyond MAX_LISTED_FILES.
    do {
        std::snprintf(names[count], FILE_NAME_SIZE, "%s", found.ff_name);
        count++;
    } while (count < MAX_LISTED_FILES && pc::findnext(&found) == 0);
    if (count >= MAX_LISTED_FILES) message_box("WARNING: file limit reached!");
    return count;
}

int16_t select_file(const char* pattern, char* name, int16_t mode) {
    static FILE_NAMES files;
    static const char* names[MAX_LISTED_FILES];
    const int16_t count = list_files(pattern, files);
    int16_t result;
    if (count > 0) {
        for (int16_t i = 0; i < count; i++) names[i] = files[i];
        result = pick_from_table(names, count, mode, PICKER_WIDTH);
    } else {
        message_box(mode == PICK_CREATE_MAP ? "No map files. Making `blank.map'." : "No files!");
        // PICK_NEW_FILE and PICK_CREATE_MAP pass through, so a directory without matches still
        // leads to a typed name or blank.map below. A current entry becomes no choice.
        result = mode < 0 ? mode : PICK_NONE;
    }

    if (result >= 0 && result < count) {
        std::snprintf(name, FILE_NAME_SIZE, "%s", files[result]);
    } else if (result == PICK_NEW_FILE) {
        // Eight letters, then the pattern's extension: "*.itm" gives ".itm".
        if (input_string(8, name, "New file name (8 letters max.):") != 0)
            result = PICK_NONE;
        else
            std::snprintf(name + std::strlen(name), size_t(FILE_NAME_SIZE) - std::strlen(name), "%s", pattern + 1);
    } else if (result == PICK_CREATE_MAP) {
        // The list's "(create new)" has made it already.
        if (count == 0) make_blank_dungeon();
        std::snprintf(name, FILE_NAME_SIZE, "%s", "blank.map");
    } else if (result != PICK_NONE) {
        message_box("Bad file select");
    }
    return result;
}

int16_t copy_file(const char* directory, const char* name, const char* source, int16_t keep_directory) {
    char path[PATH_SIZE];
    char text[PATH_SIZE + 40];
    // Each attempt opens both files afresh, so a recopy starts again from the first byte.
    for (;;) {
        pc::File* in = open_file_retry(source, "rb");
        if (in == nullptr) {
            std::snprintf(text, sizeof text, "Unable to open %s!", source);
            message_box(text);
            return 0;
        }
        std::snprintf(path, sizeof path, "%s\\%s", directory, name);
        // A copy onto its own source, under whatever name, would empty it.
        pc::File* out = pc::same_file(path, source) ? nullptr : open_file_retry(path, "wb");
        // A copy onto itself also ends here, with the same message. The source is already open and
        // has to be closed first.
        if (out == nullptr) {
            pc::fclose(in);
            std::snprintf(text, sizeof text, "Unable to create %s\\%s!", directory, name);
            message_box(text);
            return 0;
        }
        bool failed = false;
        int32_t got = 0;
        do {
            // A block shorter than 5000 ends the loop: a file of 10000 bytes gives 5000, 5000 and
            // 0, and the empty one is not written.
            got = read_block(in, copy_buffer, COPY_BUFFER_SIZE);
            if (got > 0 && write_block(out, copy_buffer, got) < got) failed = true;
        } while (got == COPY_BUFFER_SIZE && !failed);
        // A read that failed is no end of the file: the copy would be short.
        if (pc::ferror(in)) failed = true;
        pc::fclose(in);
        // A copy that went wrong never takes the place of the file there.
        if (failed)
            pc::fabandon(out);
        else if (pc::fclose(out) != 0)
            failed = true;
        if (!failed) return 1;

        pc::remove(path);
        std::snprintf(text, sizeof text, "Error copying %s. Recopy?", source);
        if (!ask_question(text, 4)) return 0;
        // The directory is made only before a retry; the first attempt expects it to be there.
        if (!keep_directory) pc::mkdir(directory);
    }
}

int16_t copy_matching_files(const char* directory, const char* pattern, int16_t keep_directory) {
    pc::ffblk found;
    if (pc::findfirst(pattern, &found, 0) != 0) {
        char text[80];
        std::snprintf(text, sizeof text, "No files match %s!\n", pattern);
        message_box(text);
        return 0;
    }
    do {
        char name[FILE_NAME_SIZE];
        std::snprintf(name, sizeof name, "%s", found.ff_name);
        // The found name serves as both source and target, so the pattern has to match in the
        // current directory. One failure ends the run, and files copied before it stay.
        if (!copy_file(directory, name, name, keep_directory)) return 0;
    } while (pc::findnext(&found) == 0);
    return 1;
}
