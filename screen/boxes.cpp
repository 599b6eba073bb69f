// The message box and the disk-error box: windows at (20, 145), over the
// party lines of the play screen.
#include "screen/boxes.h"

#include <cstring>

#include "pc/pc.h"
#include "screen/events.h"
#include "screen/shutdown.h"
#include "screen/video.h"

namespace {

constexpr int16_t BOX_X = 20;
constexpr int16_t BOX_Y = 145;
constexpr size_t BOX_LINE = 34;  // characters up to the box's right edge
constexpr uint8_t BOX_FILL = 0x66;
// Equals the run of underscores in disk_error_box's name template; disk_box_name adds one byte for
// the terminator.
constexpr int16_t NAME_SLOTS = 25;

char disk_box_name[NAME_SLOTS + 1];

}  // namespace

// The order matters: message_box fills entries 1 and 2 with its text and takes a click on entry 3
// as the answer.
ELEMENT message_box_template[5] = {
    {ELEMENT_SHAPE, 0, 0, 280, 40, nullptr, BOX_FILL, 0, 0},
    {ELEMENT_LABEL, 8, 8, 0, 0, "", COLOUR_BOX_TEXT, 0, 0},
    {ELEMENT_LABEL, 8, 16, 0, 0, "", COLOUR_BOX_TEXT, 0, 0},
    {ELEMENT_LABEL, 8, 28, 0, 0, "(continue)", COLOUR_NORMAL, 0, ELEMENT_HOVER},
    {ELEMENT_END, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

// Entries 1 and 2 are filled in by disk_error_box, which also tests for 3, 4 and 5 by number, so
// moving a label means changing those tests.
ELEMENT disk_box_template[7] = {
    {ELEMENT_SHAPE, 0, 0, 280, 40, nullptr, BOX_FILL, 0, 0},
    {ELEMENT_LABEL, 8, 8, 0, 0, "", COLOUR_BOX_TEXT, 0, 0},
    {ELEMENT_LABEL, 8, 16, 0, 0, "", COLOUR_BOX_TEXT, 0, 0},
    {ELEMENT_LABEL, 8, 28, 0, 0, "(ignore)", COLOUR_NORMAL, 0, ELEMENT_HOVER},
    {ELEMENT_LABEL, 112, 28, 0, 0, "(retry)", COLOUR_NORMAL, 0, ELEMENT_HOVER},
    {ELEMENT_LABEL, 180, 28, 0, 0, "(exit game)", COLOUR_NORMAL, 0, ELEMENT_HOVER},
    {ELEMENT_END, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

int16_t message_box(const char* text) {
    if (!text) text = "";
    // Done before the window is opened, so the text is passed on even when the window is refused.
    pc::transcript_message(text);
    RECT rect;
    ELEMENT* window = open_window(BOX_X, BOX_Y, message_box_template, &rect);
    if (window == refused_window) return 0;  // no room for it; the console says why
    window[1].data = text;
    // The second line starts at character 34: a text of 40 characters leaves its last 6 here, one
    // of exactly 34 leaves the line empty.
    window[2].data = std::strlen(text) > BOX_LINE ? text + BOX_LINE : "";
    draw_tree(the_tree, &rect);
    for (;;) {
        EVENT e = get_event();
        // A click becomes the number of the element under the pointer. These numbers are far below
        // the event codes, which start at 128, so both can be tested in the same variable.
        if (e == EVENT_LEFT_BUTTON) e = find_element_at_pointer(window);
        if (e == 3 || e == EVENT_ENTER || e == EVENT_ESC || e == EVENT_SPACE || e == EVENT_KEY + 'C' ||
            e == EVENT_KEY + 'c' || e == EVENT_F1)
            break;
        if (e == EVENT_MOVED) track_pointer(window, -1);
    }
    close_window(window, &rect);
    return 0;
}

int16_t disk_error_box(const char* name, const char* mode) {
    if (!name) name = "";
    if (!mode) mode = "";
    pc::transcript_disk(name, mode);
    RECT rect;
    ELEMENT* window = open_window(BOX_X, BOX_Y, disk_box_template, &rect);
    if (window == refused_window) return 0;  // as "(ignore)": the caller goes on without the file
    if (video_type != VIDEO_VGA) set_palette(&current_palette);
    // Only the first letter of the mode counts: "wb" gives the first text, while "rb" and an empty
    // or null mode give the second.
    window[1].data = mode[0] == 'w' ? "Cannot create file" : "Please insert disk with file";
    window[2].data = fill_template_left("_________________________", name, disk_box_name);
    draw_tree(the_tree, &rect);
    if (video_type == VIDEO_VGA) set_palette(&current_palette);
    for (;;) {
        EVENT e = get_event();
        if (e == EVENT_LEFT_BUTTON) e = find_element_at_pointer(window);
        // Enter, Esc and Space close the message box but do nothing here; the player has to pick
        // one of the three answers.
        if (e == 3 || e == EVENT_KEY + 'I' || e == EVENT_KEY + 'i') {
            close_window(window, &rect);
            return 0;
        }
        if (e == 4 || e == EVENT_KEY + 'R' || e == EVENT_KEY + 'r') {
            close_window(window, &rect);
            return -1;
        }
        if (e == 5 || e == EVENT_KEY + 'E' || e == EVENT_KEY + 'e') {
            close_window(window, &rect);
            // The window is already closed here and nothing after this call leaves the loop, so it
            // must not return.
            shutdown_and_exit();
        }
        if (e == EVENT_MOVED) track_pointer(window, -1);
    }
}

int16_t report_value_out_of_range() { return message_box("Value out of range!"); }
