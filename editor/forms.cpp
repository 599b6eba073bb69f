/*
 * Turns window events into form choices and puts values into a form's labels. A caller opens the
 * form with open_form, fills its elements through set_label and then calls show_form. Its loop
 * passes next_choice's result through element_of_key, which gives an element index where it can,
 * and highlights that element with choose. The text helpers return either the caller's buffer or a
 * constant string, so their results can go straight into set_label.
 */
#include "editor/forms.h"

#include <cstdio>

#include "engine/loaders.h"
#include "engine/members.h"
#include "screen/events.h"
#include "screen/packed.h"
#include "screen/video.h"

const char BAD_VALUE_TEXT[] = "<error>";

namespace {

// A full-screen SHAPE's image: 320 x 200 pixels, two a byte.
constexpr uint32_t FORM_IMAGE_BYTES = 320 * 200 / 2;

}  // namespace

ELEMENT* open_form(ELEMENT* form_template, RECT* rect) {
    show_please_wait();
    load_border_picture();
    ELEMENT* form = open_window(0, 0, form_template, rect);
    if (video_type != VIDEO_VGA) set_palette(&current_palette);
    // A refused window has no buffer of its own to unpack into.
    if (form != refused_window)
        unpack_border_picture(static_cast<uint8_t*>(const_cast<void*>(form[0].data)), FORM_IMAGE_BYTES);
    return form;
}

void show_form(RECT* rect, bool fade) {
    if (fade) fade_out_palette(editor_palette.vga_dac);
    draw_tree(the_tree, rect);
    if (video_type == VIDEO_VGA) set_palette(&current_palette);
}

int16_t next_choice(ELEMENT* window, int16_t* highlighted) {
    const EVENT e = get_event();
    switch (e) {
    case EVENT_LEFT_BUTTON:
        return find_element_at_pointer(window);
    case EVENT_ENTER:
    case EVENT_SPACE:
        return *highlighted;
    case EVENT_UP:
        *highlighted = select_prev_element(window, *highlighted);
        return EVENT_NONE;
    case EVENT_DOWN:
        *highlighted = select_next_element(window, *highlighted);
        return EVENT_NONE;
    case EVENT_MOVED:
        *highlighted = track_pointer(window, *highlighted);
        return EVENT_NONE;
    default:
        return e;
    }
}

void choose(ELEMENT* window, int16_t* highlighted, int16_t chosen) {
    *highlighted = select_element(window, *highlighted, chosen);
}

bool is_hot_key(int16_t event, char letter) {
    if (event == EVENT_KEY + letter) return true;
    if (letter >= 'a' && letter <= 'z') return event == EVENT_KEY + (letter - 'a' + 'A');
    if (letter >= 'A' && letter <= 'Z') return event == EVENT_KEY + (letter - 'A' + 'a');
    return false;
}

// F1 and Esc are tested first, and codes up to EVENT_KEY, which include element indexes from a
// click, pass unchanged. With keys " NIP", an 'i' or 'I' gives 2.
int16_t element_of_key(int16_t choice, const char* keys, int16_t done, int16_t cancel) {
    if (choice == EVENT_F1) return done;
    if (choice == EVENT_ESC) return cancel;
    if (choice <= EVENT_KEY) return choice;
    for (int16_t i = 0; keys[i]; i++)
        if (keys[i] != ' ' && is_hot_key(choice, keys[i])) return i;
    return choice;
}

// The slots are filled from the template each time, so a shorter value leaves no old characters.
// The window keeps the pointer to `shown`, which must outlive it.
void set_label(ELEMENT* window, const ELEMENT* window_template, int16_t index, const char* value,
               char* shown, bool redraw) {
    fill_template_right(static_cast<const char*>(window_template[index].data), value, shown);
    window[index].data = shown;
    if (redraw) redraw_in_tree(&window[index]);
}

void redraw_in_tree(ELEMENT* element) { redraw_element(element, the_tree); }

// `text` needs 12 bytes: "-2147483648" is 11 characters and a terminator.
const char* number_text(int32_t value, char* text) {
    std::snprintf(text, 12, "%ld", long(value));
    return text;
}

// The low five bits hold the count less one and the bits above them an index into dice_sides: 71
// is 2 * 32 + 7, so 8 dice with side index 2.
int16_t dice_count(DICE dice) { return int16_t((dice & 31) + 1); }

int16_t dice_side_index(DICE dice) { return int16_t(dice >> 5); }

const char* dice_text(DICE dice, char* text) {
    std::snprintf(text, 12, "%dd%d", dice_count(dice), dice_sides[dice_side_index(dice)]);
    return text;
}

const char* table_name(const char* const* names, int16_t count, int32_t code) {
    return code >= 0 && code < count ? names[code] : BAD_VALUE_TEXT;
}

const char* school_name(int32_t school) {
    return school >= 0 && school < SCHOOL_COUNT ? class_names[CLASS_CONJURER + school] : BAD_VALUE_TEXT;
}
