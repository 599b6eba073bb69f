// Windows and their elements: opening and closing in stack order, drawing
// element lists into a dirty rectangle, hit tests, highlighting, keyboard
// movement and text fields.
#include "screen/windows.h"

#include <cstring>

#include "pc/pc.h"
#include "screen/blit4.h"
#include "screen/boxes.h"
#include "screen/buffers.h"
#include "screen/events.h"
#include "screen/packed.h"
#include "screen/pointer.h"
#include "screen/text.h"

// All open windows lie here end to end as one flat list, the oldest first, with a single
// ELEMENT_END after the last. A new window overwrites that end mark, so a walk from any window's
// first element runs on through the windows opened above it.
ELEMENT the_tree[TREE_SIZE];
// One buffer serves every refusal, so the next refused window overwrites this one. It lies outside
// the_tree, which is how close_window recognises it.
ELEMENT refused_window[TREE_SIZE];
// Scratch rectangle for redrawing one element. It composes in the same composite_buffer as the
// rectangles from open_window, so the buffer's content only means something between composing a
// rectangle and showing it.
RECT dirty_rect = {ELEMENT_SHAPE, 0, 0, 0, 0, composite_buffer};
uint8_t text_cell[32];
// Wraps text_cell as an 8 by 8 image, 4 bytes a row, so that a glyph can go through the ordinary
// image blitter. draw_text_chars moves x and y for each character.
RECT text_cell_rect = {ELEMENT_SHAPE, 0, 0, 8, 8, text_cell};

namespace {

// Inclusive edges: the last visible column and row, not the width and height.
constexpr int16_t SCREEN_RIGHT = 319;
constexpr int16_t SCREEN_BOTTOM = 199;
constexpr uint8_t BORDER_PIXELS = 0x55;  // two pixels of colour 5

// Word masks by the position of the first and the last pixel in its word.
constexpr uint16_t first_masks[4] = {0xFFFF, 0xFF0F, 0xFF00, 0x0F00};
// The words are little-endian, so the leftmost pixel is the high nibble of the low byte (00F0),
// followed by 000F, F000 and 0F00. An image ending on the second pixel of its word therefore keeps
// 00FF, and one starting there drops 00F0 and keeps FF0F.
constexpr uint16_t last_masks[4] = {0x00F0, 0x00FF, 0xF0FF, 0xFFFF};

int32_t min32(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t max32(int32_t a, int32_t b) { return a > b ? a : b; }

// Compared as integers because the pointer may belong to another array, such as refused_window,
// and C++ gives no dependable order for pointers into different arrays.
bool in_tree(const ELEMENT* e) {
    const auto p = reinterpret_cast<uintptr_t>(e);
    return p >= reinterpret_cast<uintptr_t>(the_tree) &&
           p < reinterpret_cast<uintptr_t>(the_tree + TREE_SIZE);
}

// Index of the end mark, where the next window starts. The search stops at the last slot, so the
// result is a valid index even if no mark is found.
int16_t tree_end() {
    int16_t i = 0;
    while (i < TREE_SIZE - 1 && the_tree[i].kind != ELEMENT_END) i++;
    return i;
}

// The list must be closed by ELEMENT_END; there is no other bound.
int16_t list_length(const ELEMENT* list) {
    int16_t n = 0;
    while (list[n].kind != ELEMENT_END) n++;
    return n;
}

// Bytes a SHAPE takes from window memory: its image with room around it.
int32_t shape_bytes(const ELEMENT* shape) {
    // A 100 by 50 shape holds 2,500 bytes of pixels and takes 108 * 58 / 2 + 1 = 3,133.
    // close_window works the amount out again from the element, so w and h of an open window's
    // SHAPE must stay as they were when it was opened.
    const int32_t w = max32(shape->w, 0);
    const int32_t h = max32(shape->h, 0);
    return (w + 8) * (h + 8) / 2 + 1;
}

// The rectangle over composite_buffer that covers left..right, top..bottom
// in whole 4-pixel columns, kept on the screen; empty when none of it is.
void cover_columns(RECT* rect, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Clipping comes before rounding, so the widened rectangle still ends at column 319 at most.
    // Something wholly off the screen ends up with right < left or bottom < top and gets a size of
    // 0.
    left = max32(left, 0);
    top = max32(top, 0);
    right = min32(right, SCREEN_RIGHT);
    bottom = min32(bottom, SCREEN_BOTTOM);
    rect->kind = ELEMENT_SHAPE;
    // Columns 5 to 10 become x = 4 and w = 11 - 4 + 1 = 8. Because x and w are multiples of 4,
    // each row of w / 2 bytes is a whole number of 16-bit words, which blit_image relies on.
    rect->x = int16_t(left & ~3);
    rect->y = int16_t(top);
    rect->w = right >= left ? int16_t((right | 3) - rect->x + 1) : 0;
    rect->h = bottom >= top ? int16_t(bottom - top + 1) : 0;
    rect->data = composite_buffer;
}

bool boxes_overlap(int32_t x, int32_t y, int32_t w, int32_t h, const RECT* rect) {
    // Both boxes are compared by their inclusive last pixel, so boxes that merely touch do not
    // overlap. The size tests come first because an empty box has its last pixel before its first.
    return w > 0 && h > 0 && rect->w > 0 && rect->h > 0 && x <= rect->x + rect->w - 1 &&
           x + w - 1 >= rect->x && y <= rect->y + rect->h - 1 && y + h - 1 >= rect->y;
}

// One pixel of a 4-bit image into the rectangle's buffer by the blit mode.
void blit_pixel(const uint8_t* image, int32_t image_stride, int32_t sx, int32_t sy, RECT* rect,
                int32_t dx, int32_t dy, uint16_t mode) {
    const uint8_t byte = image[sy * image_stride + sx / 2];
    // Two pixels a byte, the left one in the high nibble. dx picks the nibble in the destination
    // the same way.
    const uint8_t v = (sx & 1) ? (byte & 0x0F) : (byte >> 4);
    uint8_t& d = rect->data[dy * (rect->w / 2) + dx / 2];
    const int shift = (dx & 1) ? 0 : 4;
    const uint8_t mask = uint8_t(0x0F << shift);
    switch (mode) {
    case BLIT_COPY:
        d = uint8_t((d & ~mask) | (v << shift));
        break;
    case BLIT_TRANSPARENT:
        if (v) d = uint8_t((d & ~mask) | (v << shift));
        break;
    case BLIT_SHADOW:
        // A shadow uses the image only as a stencil: wherever it is not 0 the pixel beneath turns
        // to colour 0, whatever the image's own colour.
        if (v) d = uint8_t(d & ~mask);
        break;
    default:
        break;
    }
}

// Composes a w by h 4-bit image at screen (x, y) into the rectangle, clipped
// to it. The raster blitter takes the words whose writes stay inside the
// rectangle's rows; the few pixels at a clipped edge that it cannot reach
// without writing outside are done one by one.
void blit_image(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* image, RECT* rect,
                uint16_t mode) {
    // Past this point the overlap is at least one pixel, which the word and mask arithmetic below
    // depends on.
    if (!image || !rect->data || !boxes_overlap(x, y, w, h, rect)) return;
    const int32_t right = rect->x + rect->w - 1;
    const int32_t bottom = rect->y + rect->h - 1;
    const int32_t ox1 = max32(x, rect->x), ox2 = min32(x + w - 1, right);
    const int32_t oy1 = max32(y, rect->y), oy2 = min32(y + h - 1, bottom);
    // Image rows are packed w / 2 bytes apart, so an image needs an even width.
    const int32_t image_stride = w / 2;
    const int32_t rect_stride = rect->w / 2;
    const int32_t e = x - rect->x;                   // image x within the rectangle
    // e is negative when the image starts left of the rectangle, and % then gives a negative
    // remainder; adding 4 brings it back to 0-3. For e = -3 this is (-3 + 4) % 4 = 1.
    const int32_t alignment = ((e % 4) + 4) % 4;
    // At an odd alignment the pixels move by half a byte, so a source word spills one pixel
    // further right. The test on last below allows for that pixel.
    const int32_t shift = alignment & 1;
    const int32_t k0 = (ox1 - x) / 4, k1 = (ox2 - x) / 4;  // source words of the overlap
    // Words whose writes would begin before the row or run past its end are dropped. With the
    // rectangle at columns 0-15 and a 12-pixel image at x = -3, e is -3, alignment 1 and k0 0.
    // Word 0 would start at -3 - 1 = -4 and is dropped; word 1 starts at 0 and is kept. Column 0
    // is then left to blit_pixel, and the blitter covers 1 to 8.
    int32_t first = k0, last = k1;
    while (first <= last && e + 4 * first - alignment < 0) first++;
    while (last >= first && e + 4 * last + 3 + shift > rect->w - 1) last--;
    int32_t left_done = ox1, right_done = ox2;  // pixels the blitter writes rightly
    if (first <= last) {
        const int32_t words = last - first + 1;
        blit_request.alignment = uint16_t(alignment);
        blit_request.mode = mode;
        blit_request.width = uint16_t(4 * words);
        blit_request.rows = uint16_t(oy2 - oy1 + 1);
        // Added after each row: what remains of a row once its words of 2 bytes each have been
        // passed.
        blit_request.source_skip = int16_t(image_stride - 2 * words);
        blit_request.destination_skip = int16_t(rect_stride - 2 * words);
        // The edge masks belong to the words k0 and k1. If such a word was dropped, the new end
        // word lies wholly within the overlap and is drawn unmasked.
        blit_request.first_mask = first == k0 ? first_masks[(ox1 - x) % 4] : 0xFFFF;
        blit_request.last_mask = last == k1 ? last_masks[(ox2 - x) % 4] : 0xFFFF;
        // e - alignment is a multiple of 4, so the destination begins on a whole word of the row;
        // the pixel offset within that word travels separately in blit_request.alignment.
        blit_request.destination =
            rect->data + (oy1 - rect->y) * rect_stride + (e + 4 * first - alignment) / 2;
        blit_request.source = image + (oy1 - y) * image_stride + 2 * first;
        raster_blit();
        if (first != k0) left_done = x + 4 * first;
        if (last != k1) right_done = x + 4 * last + 3;
    } else {
        // No word fits, for instance in a very narrow overlap: the first loop below then draws the
        // whole overlap and the second finds nothing to do.
        left_done = ox2 + 1;
    }
    for (int32_t row = oy1; row <= oy2; row++) {
        for (int32_t col = ox1; col < left_done && col <= ox2; col++)
            blit_pixel(image, image_stride, col - x, row - y, rect, col - rect->x, row - rect->y, mode);
        // Starting no earlier than left_done keeps this loop off pixels that the first one has
        // already drawn.
        for (int32_t col = max32(right_done + 1, left_done); col <= ox2; col++)
            blit_pixel(image, image_stride, col - x, row - y, rect, col - rect->x, row - rect->y, mode);
    }
}

// A text's four-pixel patterns in its two colours, for cells drawn
// transparent: each glyph pixel in the foreground, each other in the
// background, and colour 0 leaves the pixel beneath.
struct GlyphPatterns {
    // Indexed by four glyph bits, with the leftmost pixel in the top nibble. For bits 1010 in
    // colour 15 on 0, both pixels and mask are F0F0.
    uint16_t pixels[16];
    uint16_t mask[16];  // F in each nibble that is drawn
};

[[gnu::noinline]] void make_glyph_patterns(uint8_t colour, GlyphPatterns* p) {
    const uint8_t foreground = uint8_t(colour >> 4), background = uint8_t(colour & 0x0F);
    for (int n = 0; n < 16; n++) {
        p->pixels[n] = p->mask[n] = 0;
        for (int i = 0; i < 4; i++) {
            // Shifting n left by i brings the bit of pixel i, counted from the left, to the
            // position tested by 8.
            const uint8_t v = (n << i) & 8 ? foreground : background;
            const int shift = 4 * (3 - i);
            p->pixels[n] = uint16_t(p->pixels[n] | v << shift);
            if (v) p->mask[n] = uint16_t(p->mask[n] | 0xF << shift);
        }
    }
}

// A character's cell wholly inside the rectangle, as its cell blitted
// transparent, a row's four or five bytes at a time. Like the patterns, out
// of line: a pixel loop the same for every text.
[[gnu::noinline]] void draw_glyph_inside(int32_t x, int32_t y, uint8_t character, const GlyphPatterns& p,
                                         RECT* rect) {
    // The caller must have checked that all 8 rows and columns lie inside the rectangle, since
    // nothing is clipped here.
    const uint8_t* glyph = glyph_for(character);
    const int32_t stride = rect->w / 2;
    const int32_t dx = x - rect->x;
    const int bytes = (dx & 1) ? 5 : 4;  // an odd start takes half of a fifth byte
    uint8_t* row = rect->data + (y - rect->y) * stride + dx / 2;
    for (int32_t r = 0; r < 8; r++, row += stride) {
        // The row's eight pixels fill 32 bits, leftmost on top. An odd start shifts them by one
        // nibble to 36 bits, hence the 64-bit type; the outer nibbles of the five bytes have mask
        // 0 and keep what is beneath.
        uint64_t pixels = uint64_t(p.pixels[glyph[r] >> 4]) << 16 | p.pixels[glyph[r] & 15];
        uint64_t mask = uint64_t(p.mask[glyph[r] >> 4]) << 16 | p.mask[glyph[r] & 15];
        if (bytes == 5) {
            pixels <<= 4;
            mask <<= 4;
        }
        for (int b = 0; b < bytes; b++) {
            const int shift = 8 * (bytes - 1 - b);
            const uint8_t m = uint8_t(mask >> shift);
            if (m) row[b] = uint8_t((row[b] & ~m) | uint8_t(pixels >> shift));
        }
    }
}

// The characters of a text from (x, y) on, each clipped on its own.
void draw_text_chars(int32_t x, int32_t y, const char* text, uint8_t colour, RECT* rect) {
    const int32_t right = rect->x + rect->w - 1;
    // All characters of a text share the same rows, so the vertical test is made once. A cell cut
    // by any edge takes the slower way through text_cell and blit_glyph, which clips.
    const bool rows_inside = rect->data && y >= rect->y && y + 7 <= rect->y + rect->h - 1;
    GlyphPatterns patterns;
    bool patterns_made = false;
    for (int32_t i = 0; text[i]; i++) {
        const int32_t cx = x + 8 * i;
        if (cx > right) break;
        if (cx + 7 < rect->x) continue;
        if (rows_inside && cx >= rect->x && cx + 7 <= right) {
            // Made at the first character that needs them, so a text with no cell wholly inside
            // costs nothing, and then reused for the rest of the text.
            if (!patterns_made) make_glyph_patterns(colour, &patterns);
            patterns_made = true;
            draw_glyph_inside(cx, y, uint8_t(text[i]), patterns, rect);
            continue;
        }
        render_glyph(uint8_t(colour >> 4), uint8_t(colour & 0x0F), uint8_t(text[i]));
        text_cell_rect.x = int16_t(cx);
        text_cell_rect.y = int16_t(y);
        blit_glyph(&text_cell_rect, rect);
    }
}

int16_t text_width(const char* text) {
    // 4,000 characters give exactly 32,000 pixels. Longer texts are held at that width because
    // 4,096 characters would already make 32,768, one more than int16_t can hold.
    const size_t n = std::strlen(text);
    return int16_t(n > 4000 ? 32000 : 8 * n);
}

// The whole list is composed again within the element's rectangle, so whatever lies under or over
// the element comes out right too.
void set_colour_and_redraw(ELEMENT* list, int16_t index, uint8_t colour) {
    list[index].colour = colour;
    redraw_element(&list[index], list);
}

bool lights_up(const ELEMENT* e) { return (e->flags & (ELEMENT_STOP | ELEMENT_HOVER)) != 0; }

// Puts a copy of the template in refused_window, as a window that is not
// open: callers may still look at and change its elements.
ELEMENT* refuse_window(int16_t x, int16_t y, const ELEMENT* window_template, int16_t count) {
    // Keeps at least one slot free for the zeroed tail that ends the copied list.
    if (count > TREE_SIZE - 1) count = TREE_SIZE - 1;
    for (int16_t i = 0; i < count; i++) {
        refused_window[i] = window_template[i];
        refused_window[i].x = int16_t(refused_window[i].x + x);
        refused_window[i].y = int16_t(refused_window[i].y + y);
    }
    std::memset(&refused_window[count], 0, sizeof(ELEMENT) * size_t(TREE_SIZE - count));
    return refused_window;
}

}  // namespace

// Checks the template, the tree and the window memory before changing any of them, then takes the
// image buffer, copies the elements to the end of the_tree and works out the rectangle they cover.
// Nothing is drawn here. A refused window leaves rect empty, and show_rect ignores an empty
// rectangle.
ELEMENT* open_window(int16_t x, int16_t y, ELEMENT* window_template, RECT* rect) {
    *rect = {ELEMENT_SHAPE, x, y, 0, 0, composite_buffer};
    std::memset(composite_buffer, 0, COMPOSITE_BUFFER_SIZE);

    int16_t count = 0;
    while (count < TREE_SIZE && window_template[count].kind != ELEMENT_END) count++;

    ELEMENT* shape = nullptr;
    // The SHAPE has to be the first or second element, which leaves room for a SHADOW drawn before
    // it.
    for (int16_t i = 0; i < 2 && i < count && !shape; i++)
        if (window_template[i].kind == ELEMENT_SHAPE) shape = &window_template[i];
    if (!shape) {
        message_box("Error! No SHAPE in window!");
        return refuse_window(x, y, window_template, count);
    }
    const int16_t start = tree_end();
    // The extra 1 is for the end mark, which is copied along with the elements.
    if (start + count + 1 > TREE_SIZE) {
        pc::console_printf("Overflow of the_tree!\n");
        return refuse_window(x, y, window_template, count);
    }
    const int32_t bytes = shape_bytes(shape);
    if (window_memory_used < 0 || window_memory_used + bytes > WINDOW_MEMORY_SIZE) {
        pc::console_printf("Window memory full - overflowed %ld!\n",
                           long(window_memory_used + bytes - WINDOW_MEMORY_SIZE));
        return refuse_window(x, y, window_template, count);
    }

    // The SHAPE and a shadow beside it share the new buffer on top of the
    // stack.
    uint8_t* image = window_memory + window_memory_used;
    // This writes into the caller's template, not the copy, so the copy made below inherits the
    // pointer. The position is added to the copy alone, so a template can be opened again
    // elsewhere.
    for (int16_t i = 0; i < 2 && i < count; i++)
        if (window_template[i].kind == ELEMENT_SHAPE || window_template[i].kind == ELEMENT_SHADOW)
            window_template[i].data = image;
    window_mem_alloc(bytes);
    // The colour byte fills two pixels at once, so both nibbles of shape->colour matter.
    std::memset(image, shape->colour, size_t(bytes));
    const int32_t row_bytes = max32(shape->w, 0) / 2;
    const int32_t rows = max32(shape->h, 0);
    for (int32_t r = 0; r < rows; r++) {
        uint8_t* row = image + r * row_bytes;
        // The border is two pixels thick on all sides: two rows above and below, and one byte,
        // which is two pixels, at each end of the rows between.
        if (r < 2 || r >= rows - 2) {
            std::memset(row, BORDER_PIXELS, size_t(row_bytes));
        } else if (row_bytes > 0) {
            row[0] = BORDER_PIXELS;
            row[row_bytes - 1] = BORDER_PIXELS;
        }
    }

    ELEMENT* first = &the_tree[start];
    // <= takes the end mark along. The first element lands on the old end mark and so joins this
    // window to those beneath.
    for (int16_t i = 0; i <= count; i++) first[i] = window_template[i];
    for (int16_t i = 0; i < count; i++) {
        first[i].x = int16_t(first[i].x + x);
        first[i].y = int16_t(first[i].y + y);
    }

    // The bounding box.
    int32_t left = SCREEN_RIGHT, top = SCREEN_BOTTOM, right = 0, bottom = 0;
    // The box starts inside out, so the first element sets it. Elements such as a shadow may reach
    // beyond the SHAPE, so every one is counted.
    for (int16_t i = 0; i < count; i++) {
        left = min32(left, first[i].x);
        top = min32(top, first[i].y);
        right = max32(right, first[i].x + first[i].w - 1);
        bottom = max32(bottom, first[i].y + first[i].h - 1);
    }
    cover_columns(rect, left, top, right, bottom);
    return first;
}

// Windows must be closed from the top down. The memory is a stack that only knows its height, and
// the end mark set here cuts off everything above this window while only this window's image is
// given back. rect should be the one open_window filled in, so that all the window covered is
// redrawn.
void close_window(ELEMENT* first, RECT* rect) {
    if (!first || !in_tree(first)) return;  // a refused window was never open
    for (ELEMENT* e = first; e->kind != ELEMENT_END; e++) {
        if (e->kind == ELEMENT_SHAPE) {
            window_mem_free(shape_bytes(e));
            break;
        }
    }
    // Must follow the search for the SHAPE: if the SHAPE is the first element, this overwrites the
    // kind that the search looks for.
    first->kind = ELEMENT_END;
    // What no window beneath covers shows colour 0, not the closed window.
    if (the_tree[0].kind != ELEMENT_END && rect->data && rect->w > 0 && rect->h > 0)
        std::memset(rect->data, 0, size_t(rect->w / 2) * size_t(rect->h));
    // With the last window gone the list is empty, and draw_tree then sends nothing to the screen.
    draw_tree(the_tree, rect);
}

// List order is drawing order, so later elements cover earlier ones. Everything is composed off
// the screen and shown in one go, which avoids flicker.
void draw_tree(ELEMENT* list, RECT* rect) {
    int16_t drawn = 0;
    for (ELEMENT* e = list; e->kind != ELEMENT_END; e++, drawn++) {
        switch (e->kind) {
        case ELEMENT_SHAPE:
        case ELEMENT_PICTURE:
            blit_element(e, rect, BLIT_COPY);
            break;
        case ELEMENT_SHADOW:
            blit_element(e, rect, BLIT_SHADOW);
            break;
        case ELEMENT_LABEL:
            draw_label_element(e, rect);
            break;
        case ELEMENT_TEXT:
            draw_text_element(e, rect);
            break;
        case ELEMENT_FIELD:
            draw_field_element(e, rect);
            break;
        default:
            break;
        }
    }
    if (drawn > 0) show_rect(rect);
}

void redraw_element(ELEMENT* element, ELEMENT* list) {
    // SHAPE and SHADOW are the window's ground; a colour set on them does not change the image
    // already filled by open_window.
    if (element->kind == ELEMENT_SHAPE || element->kind == ELEMENT_SHADOW) return;
    element_rect(element, &dirty_rect);
    draw_tree(list, &dirty_rect);
}

int16_t find_element_at_pointer(const ELEMENT* list) {
    const int32_t px = pointer_x, py = pointer_y;
    int16_t found = -1;
    for (int16_t i = 0; list[i].kind != ELEMENT_END; i++) {
        const ELEMENT& e = list[i];
        // No break at a hit: the last match wins, since later elements are drawn on top. The
        // result is -1 if the pointer is on none.
        if (e.x <= px && px <= e.x + e.w - 1 && e.y <= py && py <= e.y + e.h - 1) found = i;
    }
    return found;
}

// Returns the element under the pointer, or -1, which the caller can pass back as current next
// time so that the old highlight is taken off.
int16_t track_pointer(ELEMENT* list, int16_t current) {
    if (pointer_visible == 0) {
        pointer_visible = 1;
        show_pointer();
    }
    redraw_pointer();
    pointer_last_x = pointer_x;
    pointer_last_y = pointer_y;
    const int16_t index = find_element_at_pointer(list);
    // The main screen's hotspots are only looked up; their colours are left alone.
    if (list != main_screen_hotspots) highlight_element(list, current, index);
    return index;
}

void highlight_element(ELEMENT* list, int16_t old_index, int16_t new_index) {
    if (old_index == new_index) return;
    const int16_t n = list_length(list);
    // Either index may be -1 or out of range and is then skipped, so moving on or off the elements
    // needs no special case.
    if (old_index >= 0 && old_index < n && lights_up(&list[old_index]))
        set_colour_and_redraw(list, old_index, COLOUR_NORMAL);
    if (new_index >= 0 && new_index < n && lights_up(&list[new_index]))
        set_colour_and_redraw(list, new_index, COLOUR_HIGHLIGHT);
}

namespace {

int16_t first_stop(const ELEMENT* list, int16_t n) {
    for (int16_t i = 0; i < n; i++)
        if (list[i].flags & ELEMENT_STOP) return i;
    return -1;
}

}  // namespace

int16_t select_prev_element(ELEMENT* list, int16_t current) {
    const int16_t n = list_length(list);
    int16_t found = -1;
    // Runs down to index 1; a current beyond the end starts from the last element. With stops at 2
    // and 4, 4 leads to 2, while 2 finds nothing lower and first_stop gives 2 again, so the
    // selection stays at the top without wrapping round.
    for (int16_t i = int16_t((current > n ? n : current) - 1); i >= 1 && found < 0; i--)
        if (list[i].flags & ELEMENT_STOP) found = i;
    if (found < 0) found = first_stop(list, n);
    if (found < 0) return current;  // nothing in the list can be selected
    hide_pointer_to_draw();  // the keys take it away; the redrawing shows it
    if (found != current && current > 0 && current < n) set_colour_and_redraw(list, current, COLOUR_NORMAL);
    set_colour_and_redraw(list, found, COLOUR_HIGHLIGHT);
    return found;
}

int16_t select_next_element(ELEMENT* list, int16_t current) {
    const int16_t n = list_length(list);
    int16_t found = -1;
    // A current of -1 or less starts at index 0. When no later stop exists the selection stays
    // where it is and does not wrap round.
    for (int16_t i = int16_t(current < -1 ? 0 : current + 1); i < n && found < 0; i++)
        if (i >= 0 && (list[i].flags & ELEMENT_STOP)) found = i;
    const int16_t next = found >= 0 ? found : current;
    hide_pointer_to_draw();  // the keys take it away; the redrawing shows it
    if (next != current && current > 0 && current < n)
        set_colour_and_redraw(list, current, COLOUR_NORMAL);
    if (next >= 0 && next < n) set_colour_and_redraw(list, next, COLOUR_HIGHLIGHT);
    return next;
}

// Unlike the two functions above, this does not look at ELEMENT_STOP. A new_index of -1 clears the
// selection: the old element goes back to normal and none lights up.
int16_t select_element(ELEMENT* list, int16_t old_index, int16_t new_index) {
    const int16_t n = list_length(list);
    if (old_index != new_index && old_index > 0 && old_index < n)
        set_colour_and_redraw(list, old_index, COLOUR_NORMAL);
    if (new_index >= 0 && new_index < n) set_colour_and_redraw(list, new_index, COLOUR_HIGHLIGHT);
    return new_index;
}

void edit_field_element(ELEMENT* element, ELEMENT* list) {
    const FIELD* field = static_cast<const FIELD*>(element->data);
    if (!field || !field->template_text || !field->value) return;
    // Each underscore of the template is one place to type in, so the template limits the length:
    // "__:__" takes four characters. The buffer behind value needs room for that many and the
    // closing zero.
    int16_t slots = 0;
    for (const char* t = field->template_text; *t && slots < FIELD_TEXT_SIZE - 1; t++)
        if (*t == '_') slots++;
    const int16_t length = int16_t(std::strlen(field->value));
    const uint16_t c = key_ascii;
    if (c >= 32 && c <= 127) {
        if (length < slots) {
            field->value[length] = char(c);
            field->value[length + 1] = 0;
        }
    } else if (c == 8 && length > 0) {
        field->value[length - 1] = 0;
    }
    element_rect(element, &dirty_rect);
    draw_tree(list, &dirty_rect);
}

// Fills the underscores from the right: "__:__" with "123" gives " 1:23". A value too long loses
// its first characters, so "12345" gives "23:45". output needs the template's length plus one
// byte.
char* fill_template_right(const char* template_text, const char* value, char* output) {
    const int32_t n = int32_t(std::strlen(template_text));
    int32_t v = int32_t(std::strlen(value)) - 1;
    output[n] = 0;
    for (int32_t i = n - 1; i >= 0; i--) {
        if (template_text[i] != '_')
            output[i] = template_text[i];
        else
            output[i] = v >= 0 ? value[v--] : ' ';
    }
    return output;
}

// Fills from the left instead: "__:__" with "123" gives "12:3 ", and a value too long loses its
// last characters.
char* fill_template_left(const char* template_text, const char* value, char* output) {
    int32_t i = 0;
    const char* v = value;
    for (; template_text[i]; i++) {
        if (template_text[i] != '_')
            output[i] = template_text[i];
        else
            output[i] = *v ? *v++ : ' ';
    }
    output[i] = 0;
    return output;
}

// Returns the old top, the offset of the new block. An overflow is reported but the top still
// moves, so callers check for room first, as open_window does.
int32_t window_mem_alloc(int32_t n) {
    const int32_t taken = window_memory_used;
    window_memory_used += n;
    if (window_memory_used >= WINDOW_MEMORY_SIZE)
        pc::console_printf("Window memory full - overflowed %ld!\n",
                           long(window_memory_used - WINDOW_MEMORY_SIZE));
    return taken;
}

// Gives back the topmost n bytes, whoever took them, so blocks must be freed in the reverse order
// of taking and with the same sizes.
void window_mem_free(int32_t n) {
    window_memory_used -= n;
    if (window_memory_used < 0) {
        pc::console_printf("Window memory underflow!\n");
        window_memory_used = 0;  // never hand out an offset below the store
    }
}

void reset_window_memory(ELEMENT* element) {
    element->kind = ELEMENT_END;
    load_border_picture();
    // Drops all window images at once. The next window's image starts after border_picture_size
    // bytes, which keeps that part of the store untouched.
    window_memory_used = int32_t(border_picture_size);
}

void element_rect(const ELEMENT* element, RECT* rect) {
    cover_columns(rect, element->x, element->y, element->x + element->w - 1, element->y + element->h - 1);
}

void show_rect(const RECT* rect) {
    if (rect->w <= 0 || rect->h <= 0) return;
    // x is halved because a byte holds two pixels; cover_columns makes it a multiple of 4, so
    // nothing is lost.
    show_buffer_rect(int16_t(rect->x / 2), rect->y, rect->w, rect->h, rect->data, 0);
}

void blit_element(const ELEMENT* element, RECT* rect, uint16_t mode) {
    blit_image(element->x, element->y, element->w, element->h,
               static_cast<const uint8_t*>(element->data), rect, mode);
}

void blit_glyph(const RECT* cell, RECT* rect) {
    blit_image(cell->x, cell->y, cell->w, cell->h, cell->data, rect, BLIT_TRANSPARENT);
}

void render_glyph(uint8_t foreground, uint8_t background, uint8_t character) {
    // The 16 patterns of four pixels in the two colours, two bytes each.
    uint8_t patterns[16][2];
    for (int n = 0; n < 16; n++) {
        const uint8_t p0 = (n & 8) ? foreground : background, p1 = (n & 4) ? foreground : background;
        const uint8_t p2 = (n & 2) ? foreground : background, p3 = (n & 1) ? foreground : background;
        patterns[n][0] = uint8_t((p0 << 4) | (p1 & 0x0F));
        patterns[n][1] = uint8_t((p2 << 4) | (p3 & 0x0F));
    }
    const uint8_t* glyph = glyph_for(character);
    for (int r = 0; r < 8; r++) {
        // The high four bits of a glyph row are its left half. A row C0h in colour 15 on 0 becomes
        // the bytes FF 00 00 00.
        const uint8_t* left = patterns[glyph[r] >> 4];
        const uint8_t* right = patterns[glyph[r] & 0x0F];
        text_cell[r * 4 + 0] = left[0];
        text_cell[r * 4 + 1] = left[1];
        text_cell[r * 4 + 2] = right[0];
        text_cell[r * 4 + 3] = right[1];
    }
}

void draw_label_element(ELEMENT* element, RECT* rect) {
    if (!element->data) element->data = "(null)";
    const char* text = static_cast<const char*>(element->data);
    // The size follows the text at every draw, before the overlap test, so hit tests and
    // element_rect use the width last drawn.
    element->w = text_width(text);
    element->h = 8;
    if (!boxes_overlap(element->x, element->y, element->w, element->h, rect)) return;
    draw_text_chars(element->x, element->y, text, element->colour, rect);
}

void draw_text_element(ELEMENT* element, RECT* rect) {
    if (!element->data) return;  // a text box without a text shows nothing
    // Here w and h are taken as given and only decide whether to draw; the characters are clipped
    // to rect, not to the element's own box.
    if (!boxes_overlap(element->x, element->y, element->w, element->h, rect)) return;
    draw_text_chars(element->x, element->y, static_cast<const char*>(element->data), element->colour,
                    rect);
}

void draw_field_element(ELEMENT* element, RECT* rect) {
    const FIELD* field = static_cast<const FIELD*>(element->data);
    if (!field || !field->template_text) return;
    char template_text[FIELD_TEXT_SIZE];
    std::strncpy(template_text, field->template_text, FIELD_TEXT_SIZE - 1);
    // strncpy adds no closing zero when the template fills the buffer.
    template_text[FIELD_TEXT_SIZE - 1] = 0;
    char shown[FIELD_TEXT_SIZE];
    fill_template_right(template_text, field->value ? field->value : "", shown);
    // The filled-in text stands in for the FIELD while the label code draws it and sets the
    // element's width. The pointer must be put back afterwards, as shown is gone on return and
    // edit_field_element expects a FIELD there.
    element->data = shown;
    draw_label_element(element, rect);
    element->data = field;
}
