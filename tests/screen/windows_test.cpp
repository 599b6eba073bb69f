// Windows: opening and closing in stack order, the bounding rectangle,
// drawing into a clipped rectangle, hit tests, highlighting, keyboard
// movement, fields, and the limits of the_tree and window memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "screen/blit4.h"
#include "screen/packed.h"
#include "screen/windows.h"
#include "windows_fixture.h"

namespace {

using screen_test::vga_pixel;

// A small window: a SHAPE and what follows, up to 8 elements.
struct Template {
    // Twelve slots hold at most eleven elements and the empty ELEMENT that ends the list.
    ELEMENT e[12] = {};
    int n = 0;
    // Writes an empty ELEMENT behind the new one each time, so the list is properly ended after
    // any number of calls and can go to open_window as it stands. Returning the object itself lets
    // calls be chained.
    Template& add(ELEMENT el) {
        e[n++] = el;
        e[n] = ELEMENT{};
        return *this;
    }
    // The offset is 0, 0, so the SHAPE lands exactly where open_window is told to put the window.
    // The fill byte holds two pixels, one in each nibble.
    Template& shape(int16_t w, int16_t h, uint8_t fill) {
        return add({ELEMENT_SHAPE, 0, 0, w, h, nullptr, fill, 0, 0});
    }
    // x and y count from the window's corner. Width and height start at 0, because drawing the
    // label works them out from its text.
    Template& label(int16_t x, int16_t y, const char* text, uint8_t colour = COLOUR_NORMAL, uint16_t flags = 0) {
        return add({ELEMENT_LABEL, x, y, 0, 0, text, colour, 0, flags});
    }
};

// What a SHAPE shows at a pixel of its own: a border of colour 5 two pixels
// wide, inside it the fill's nibble.
int shape_pixel(int16_t w, int16_t h, uint8_t fill, int i, int j) {
    if (j < 2 || j >= h - 2 || i < 2 || i >= w - 2) return 5;
    // Only the low nibble is looked at, so this holds for fills whose two nibbles are equal, such
    // as 0x44.
    return fill & 0x0F;
}

class Windows : public screen_test::Screen {
protected:
    // The ASSERT inside leaves only this helper at the first wrong pixel; the calling test goes on
    // after it.
    void expect_shape_on_screen(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t fill, const char* what) {
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++)
                ASSERT_EQ(vga_pixel(x + i, y + j), shape_pixel(w, h, fill, i, j))
                    << what << " at " << x + i << "," << y + j;
    }
    // A copy of all 320 by 200 pixels, so that later drawing does not change what is compared
    // against.
    std::vector<uint8_t> screen() const { return screen_test::snapshot(screen_test::vga_screen(), 64000); }
};

// The left edge is rounded down and the right edge up to a multiple of four, then cut at the
// screen's edge; rows are only cut, never rounded.
TEST_F(Windows, BoundingRectangleCoversWholeFourPixelColumns) {
    struct Case {
        int16_t x, y, w, h;
        int16_t rx, rw;
    };
    // For x 21 and width 40 the window ends at 61: the left edge goes to 20, the right to 64, and
    // the width is 44. With x 22 and width 38 the end is already 60, which gives 40. At x 300 the
    // screen ends the rectangle after 20 pixels.
    const Case cases[] = {
        {20, 30, 40, 20, 20, 40}, {21, 30, 40, 20, 20, 44}, {23, 30, 40, 20, 20, 44},
        {24, 30, 40, 20, 24, 40}, {22, 30, 38, 20, 20, 40}, {300, 190, 40, 20, 300, 20},
    };
    for (const auto& c : cases) {
        Template t;
        t.shape(c.w, c.h, 0x11);
        RECT rect;
        ELEMENT* first = open_window(c.x, c.y, t.e, &rect);
        ASSERT_NE(first, refused_window);
        EXPECT_EQ(rect.x, c.rx) << c.x;
        EXPECT_EQ(rect.w, c.rw) << c.x;
        EXPECT_EQ(rect.y, c.y) << c.x;
        // The last case starts at row 190, so only 10 of its 20 rows are left.
        EXPECT_EQ(rect.h, std::min<int>(c.h, 200 - c.y)) << c.x;
        EXPECT_EQ(rect.data, composite_buffer);
        EXPECT_EQ(first[0].x, c.x);
        EXPECT_EQ(first[0].y, c.y);
        // Closed inside the loop so that each case begins with an empty tree; the check after the
        // loop then shows that no case kept any memory.
        close_window(first, &rect);
    }
    EXPECT_EQ(window_memory_used, 65536);
}

TEST_F(Windows, ShapeTakesItsBufferFromTheTopOfWindowMemory) {
    Template t;
    t.shape(40, 20, 0x37).label(8, 6, "hi");
    RECT rect;
    ELEMENT* first = open_window(100, 60, t.e, &rect);
    // The allocation is 8 pixels larger each way than the 40 by 20 SHAPE, at two pixels a byte,
    // and one byte more: 48 * 28 / 2 + 1 = 673 bytes.
    EXPECT_EQ(window_memory_used, 65536 + 48 * 28 / 2 + 1);
    EXPECT_EQ(t.e[0].data, window_memory + 65536);  // the template points at it too
    EXPECT_EQ(first[0].data, window_memory + 65536);
    const uint8_t* image = window_memory + 65536;
    for (int j = 0; j < 20; j++)
        for (int b = 0; b < 20; b++) {
            // One byte is two pixels, so the two-pixel border is a single byte at each end of a
            // 20-byte row, but two whole rows at top and bottom.
            const bool border = j < 2 || j >= 18 || b == 0 || b == 19;
            ASSERT_EQ(image[j * 20 + b], border ? 0x55 : 0x37) << j << "," << b;
        }
    // The image itself ends after 20 * 20 = 400 bytes; the remaining 273 bytes of the allocation
    // hold the fill value too.
    for (int k = 400; k < 48 * 28 / 2 + 1; k++) ASSERT_EQ(image[k], 0x37) << k;
    close_window(first, &rect);
    EXPECT_EQ(window_memory_used, 65536);
}

TEST_F(Windows, ShadowWidensTheRectangleAndUncoveredPartsStayBlack) {
    Template t;
    // The shadow comes before the SHAPE in the list, so it is painted first and the window covers
    // it where they overlap.
    t.add({ELEMENT_SHADOW, -8, 8, 40, 20, nullptr, 0, 0, 0}).shape(40, 20, 0x44);
    RECT rect;
    ELEMENT* first = open_window(101, 50, t.e, &rect);
    EXPECT_EQ(first[0].data, first[1].data);  // the shadow shares the SHAPE's buffer
    // The shadow spans x 93 to 133 and the SHAPE 101 to 141. Together that is 93 to 141, widened
    // to 92 and 144. Downwards they span 50 to 78, hence 28 rows.
    EXPECT_EQ(rect.x, 92);
    EXPECT_EQ(rect.y, 50);
    EXPECT_EQ(rect.w, 144 - 92);
    EXPECT_EQ(rect.h, 28);
    // Colour 9 occurs nowhere in the window, so a pixel that is still 9 was not written by
    // draw_tree.
    std::memset(screen_test::vga_screen(), 9, 64000);
    draw_tree(the_tree, &rect);
    expect_shape_on_screen(101, 50, 40, 20, 0x44, "window");
    for (int y = 50; y < 78; y++)
        for (int x = 92; x < 144; x++) {
            const bool in_shape = x >= 101 && x < 141 && y < 70;
            if (!in_shape) {
                ASSERT_EQ(vga_pixel(x, y), 0) << x << "," << y;
            }
        }
    EXPECT_EQ(vga_pixel(91, 60), 9);  // outside the rectangle: untouched
    EXPECT_EQ(vga_pixel(144, 60), 9);
    close_window(first, &rect);
}

TEST_F(Windows, ShadowDarkensTheWindowBeneath) {
    Template below, above;
    below.shape(120, 80, 0x22);
    above.add({ELEMENT_SHADOW, -8, 8, 40, 20, nullptr, 0, 0, 0}).shape(40, 20, 0x44);
    RECT r1, r2;
    ELEMENT* a = open_window(40, 40, below.e, &r1);
    draw_tree(the_tree, &r1);
    ELEMENT* b = open_window(80, 60, above.e, &r2);
    draw_tree(the_tree, &r2);
    // The loop covers the shadow's own area, x 72 to 112 and y 68 to 88; the part under the upper
    // SHAPE is left out, since the SHAPE is painted over it.
    for (int y = 68; y < 88; y++)
        for (int x = 72; x < 112; x++) {
            const bool in_shape = x >= 80 && y < 80;
            if (!in_shape) {
                ASSERT_EQ(vga_pixel(x, y), 0) << "shadow at " << x << "," << y;
            }
        }
    // Column 70 lies left of r2, which starts at 72, so this pixel still comes from the first
    // drawing.
    EXPECT_EQ(vga_pixel(70, 70), 2);  // beside the shadow: the window beneath
    close_window(b, &r2);
    close_window(a, &r1);
}

TEST_F(Windows, ClosingInStackOrderRedrawsWhatLayBeneath) {
    Template lower, upper;
    lower.shape(80, 60, 0x22).label(8, 8, "low");
    upper.shape(80, 60, 0x33).label(8, 8, "up");
    RECT r1, r2;
    ELEMENT* a = open_window(40, 40, lower.e, &r1);
    draw_tree(the_tree, &r1);
    // Memory use and screen are noted while only the lower window is open; closing the upper one
    // must bring both back.
    const int32_t after_lower = window_memory_used;
    const auto with_lower = screen();
    ELEMENT* b = open_window(90, 70, upper.e, &r2);
    // The lower window has two elements, so the upper one starts at the third slot, where the end
    // mark of the list was.
    EXPECT_EQ(b, a + 2);
    draw_tree(the_tree, &r2);
    for (int y = 40; y < 100; y++)
        for (int x = 40; x < 120; x++)
            if (x < 90 || y < 70) {
                // Columns 88 and 89 belong to the upper window's widened rectangle and are
                // composed again, yet must show the lower window just as before.
                ASSERT_EQ(vga_pixel(x, y), with_lower[y * 320 + x]) << x << "," << y;
            }
    EXPECT_EQ(screen_text(98, 78, 2, 0xF), "up");

    close_window(b, &r2);
    EXPECT_EQ(window_memory_used, after_lower);
    // Closing puts the end mark back where the closed window began.
    EXPECT_EQ(the_tree[2].kind, ELEMENT_END);
    // Inside the upper window's rectangle: the lower window again where it
    // lies, colour 0 where nothing does.
    for (int y = 70; y < 130; y++)
        for (int x = 88; x < 172; x++) {
            const bool in_lower = x < 120 && y < 100;
            ASSERT_EQ(vga_pixel(x, y), in_lower ? with_lower[y * 320 + x] : 0) << x << "," << y;
        }
    EXPECT_EQ(screen_text(48, 48, 3, 0xF), "low");

    // Closing the last window draws nothing: its image stays.
    const auto before = screen();
    close_window(a, &r1);
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(window_memory_used, 65536);
    EXPECT_EQ(the_tree[0].kind, ELEMENT_END);
}

TEST_F(Windows, LabelsAreDrawnTransparentAndClippedCharacterByCharacter) {
    // The four positions cover every offset within a group of four pixels, since the rectangle
    // starts at 40 in each case while the text moves.
    for (int16_t x : {40, 41, 42, 43}) {
        Template t;
        // The high nibble of a label's colour is the text, the low nibble the background: 0xC0 is
        // colour 12 with the fill showing through, 0xA3 is colour 10 on colour 3. The label
        // without text must come out as "(null)".
        t.shape(120, 32, 0x66).label(8, 8, "Ab,c", 0xC0).label(4, 16, nullptr).label(8, 24, "#", 0xA3);
        RECT rect;
        ELEMENT* first = open_window(x, 100, t.e, &rect);
        draw_tree(the_tree, &rect);
        EXPECT_EQ(screen_text(x + 8, 108, 4, 0xC), "Ab,c") << x;
        EXPECT_STREQ(static_cast<const char*>(first[2].data), "(null)");
        EXPECT_EQ(screen_text(x + 4, 116, 6, 0xF), "(null)");
        // A background nibble of 0 lets the fill show; another is drawn.
        for (int j = 0; j < 8; j++)
            for (int i = 0; i < 8; i++) {
                const bool set = glyph_font[',' - 0x20][j] & (0x80 >> i);
                ASSERT_EQ(vga_pixel(x + 24 + i, 108 + j), set ? 0xC : 6) << x;
                const bool hash = glyph_font['#' - 0x20][j] & (0x80 >> i);
                ASSERT_EQ(vga_pixel(x + 8 + i, 124 + j), hash ? 0xA : 3) << x;
            }
        close_window(first, &rect);
    }
    // A label reaching past the rectangle is cut there.
    Template t;
    // The text would run from 204 to 268, but the rectangle ends at 240. The cells of a to d end
    // at 236 and are whole; the cell of e is cut after four pixels.
    t.shape(40, 16, 0x66).label(4, 4, "abcdefgh");
    RECT rect;
    ELEMENT* first = open_window(200, 100, t.e, &rect);
    std::memset(screen_test::vga_screen(), 9, 64000);
    draw_tree(the_tree, &rect);
    EXPECT_EQ(screen_text(204, 104, 4, 0xF), "abcd");
    for (int y = 100; y < 116; y++) EXPECT_EQ(vga_pixel(240, y), 9);
    close_window(first, &rect);
}

// Before the first drawing the label has no size, so the pointer falls through to the SHAPE,
// element 0. Drawing sets the size that the hit test uses.
TEST_F(Windows, LabelIsHitOnlyOnceDrawn) {
    Template t;
    t.shape(100, 40, 0x66).label(8, 8, "abc", COLOUR_NORMAL, ELEMENT_HOVER);
    RECT rect;
    ELEMENT* first = open_window(40, 40, t.e, &rect);
    pointer_x = 50;
    pointer_y = 50;
    EXPECT_EQ(find_element_at_pointer(first), 0);
    draw_tree(the_tree, &rect);
    // Three characters of 8 pixels give 24.
    EXPECT_EQ(first[1].w, 24);
    EXPECT_EQ(first[1].h, 8);
    struct Spot {
        int16_t x, y, index;
    };
    // Left and top edges belong to an element, right and bottom edges do not: the label takes x 48
    // to 71, so 71 hits it and 72 hits the SHAPE. A point outside the SHAPE gives -1.
    const Spot spots[] = {{48, 48, 1}, {71, 55, 1}, {72, 48, 0}, {48, 56, 0}, {47, 50, 0},
                          {139, 79, 0}, {140, 50, -1}, {39, 40, -1}};
    for (const auto& s : spots) {
        pointer_x = s.x;
        pointer_y = s.y;
        EXPECT_EQ(find_element_at_pointer(first), s.index) << s.x << "," << s.y;
    }
    close_window(first, &rect);
}

TEST_F(Windows, PointerLightsTheButtonUnderIt) {
    Template t;
    t.shape(120, 40, 0x66).label(8, 8, "plain").label(8, 20, "button", COLOUR_NORMAL, ELEMENT_HOVER);
    RECT rect;
    ELEMENT* first = open_window(60, 80, t.e, &rect);
    draw_tree(the_tree, &rect);
    pointer_show_count = -100;  // never drawn here, so that the text can be read
    pointer_x = 70;  // over "plain", which does not light up
    pointer_y = 90;
    // The result is the element now under the pointer and has to be handed to the next call, which
    // uses it to put out the old highlight. Here -1 says that nothing was under the pointer
    // before.
    int16_t current = track_pointer(first, -1);
    // The index is returned even for a label that does not light up; only its colour stays as it
    // was.
    EXPECT_EQ(current, 1);
    EXPECT_EQ(first[1].colour, COLOUR_NORMAL);
    pointer_y = 102;
    current = track_pointer(first, current);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(first[2].colour, COLOUR_HIGHLIGHT);
    EXPECT_EQ(screen_text(68, 100, 6, 0xE), "button");
    EXPECT_EQ(pointer_last_x, 70);
    EXPECT_EQ(pointer_last_y, 102);
    // The button's text ends at 68 + 48 = 116, while the SHAPE reaches to 180.
    pointer_x = 170;  // off it, onto the SHAPE
    current = track_pointer(first, current);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(first[2].colour, COLOUR_NORMAL);
    EXPECT_EQ(screen_text(68, 100, 6, 0xF), "button");
    close_window(first, &rect);
}

TEST_F(Windows, HighlightRules) {
    Template t;
    // Either flag is enough for a label to be lit. The first label starts in the title colour,
    // which shows that un-lighting does not restore the colour an element had.
    t.shape(120, 60, 0x66)
        .label(8, 8, "one", COLOUR_TITLE, ELEMENT_STOP)
        .label(8, 20, "two", COLOUR_NORMAL, ELEMENT_HOVER)
        .label(8, 32, "three", COLOUR_TITLE, 0);
    RECT rect;
    ELEMENT* w = open_window(60, 60, t.e, &rect);
    draw_tree(the_tree, &rect);
    highlight_element(w, 1, 1);  // old equal to new: nothing
    EXPECT_EQ(w[1].colour, COLOUR_TITLE);
    highlight_element(w, 1, 2);  // un-lighting always gives 0xF0
    EXPECT_EQ(w[1].colour, COLOUR_NORMAL);
    EXPECT_EQ(w[2].colour, COLOUR_HIGHLIGHT);
    highlight_element(w, -1, 3);  // no flags: not lit; -1 leaves the old one lit
    EXPECT_EQ(w[2].colour, COLOUR_HIGHLIGHT);
    EXPECT_EQ(w[3].colour, COLOUR_TITLE);
    highlight_element(w, 2, 40);  // past the end: nothing happens there
    EXPECT_EQ(w[2].colour, COLOUR_NORMAL);
    close_window(w, &rect);
}

// Only labels with ELEMENT_STOP are halts for the keys: 2, 4 and 6. Element 5 has ELEMENT_HOVER,
// which serves the pointer, and is passed over.
TEST_F(Windows, KeyboardMovesBetweenStops) {
    Template t;
    t.shape(160, 90, 0x66)
        .label(8, 8, "a")
        .label(8, 18, "stop 2", COLOUR_NORMAL, ELEMENT_STOP)
        .label(8, 28, "c")
        .label(8, 38, "stop 4", COLOUR_NORMAL, ELEMENT_STOP)
        .label(8, 48, "e", COLOUR_NORMAL, ELEMENT_HOVER)
        .label(8, 58, "stop 6", COLOUR_NORMAL, ELEMENT_STOP);
    RECT rect;
    ELEMENT* w = open_window(40, 40, t.e, &rect);
    draw_tree(the_tree, &rect);
    struct Step {
        const char* what;
        int16_t (*move)(ELEMENT*, int16_t);
        int16_t from, to;
    };
    // There is no wrapping round: at the first or last stop the selection stays. From no
    // selection, or from the title, both directions lead to the first stop.
    const Step steps[] = {
        {"up from none", select_prev_element, -1, 2},  {"down from none", select_next_element, -1, 2},
        {"down", select_next_element, 2, 4},           {"down again", select_next_element, 4, 6},
        {"down at the last", select_next_element, 6, 6}, {"up", select_prev_element, 6, 4},
        {"up again", select_prev_element, 4, 2},       {"up at the first", select_prev_element, 2, 2},
        {"down from below -1", select_next_element, -5, 2}, {"up from the title", select_prev_element, 0, 2},
    };
    for (const auto& s : steps) {
        // Each step starts from a known state with only its own starting element lit, so the steps
        // do not depend on one another.
        for (int i = 1; i <= 6; i++) w[i].colour = COLOUR_NORMAL;
        if (s.from > 0) w[s.from].colour = COLOUR_HIGHLIGHT;
        pointer_visible = 1;
        pointer_show_count = 1;
        EXPECT_EQ(s.move(w, s.from), s.to) << s.what;
        EXPECT_EQ(w[s.to].colour, COLOUR_HIGHLIGHT) << s.what;
        if (s.from > 0 && s.from != s.to) {
            EXPECT_EQ(w[s.from].colour, COLOUR_NORMAL) << s.what;
        }
        // Taken away for the keys and shown again by the redrawing.
        EXPECT_EQ(pointer_show_count, 1) << s.what;
        // Label i stands 8 + 10 * (i - 1) rows below the window's top at 40, so stop 4 is read at
        // row 78. Reading in colour 0xE finds the text only if the highlight was really drawn, not
        // just stored.
        EXPECT_EQ(screen_text(48, 40 + 8 + 10 * (s.to - 1), 6, 0xE), w[s.to].data ? static_cast<const char*>(w[s.to].data) : "")
            << s.what;
    }
    // Goes straight from one given element to another, passing over the stop between them, and
    // returns the new index.
    EXPECT_EQ(select_element(w, 2, 6), 6);
    EXPECT_EQ(w[2].colour, COLOUR_NORMAL);
    EXPECT_EQ(w[6].colour, COLOUR_HIGHLIGHT);
    close_window(w, &rect);
}

// With no ELEMENT_STOP to be found, the starting index comes back unchanged, including -1.
TEST_F(Windows, KeyboardMovementWithoutStopsStaysPut) {
    Template t;
    t.shape(60, 30, 0x66).label(8, 8, "x");
    RECT rect;
    ELEMENT* w = open_window(40, 40, t.e, &rect);
    EXPECT_EQ(select_prev_element(w, -1), -1);
    EXPECT_EQ(select_next_element(w, -1), -1);
    EXPECT_EQ(select_next_element(w, 1), 1);
    close_window(w, &rect);
}

TEST(Fields, TemplatesTakeTheValueRightOrLeft) {
    struct Case {
        const char *tmpl, *value, *right, *left;
    };
    // Each underscore is a slot for one character; other characters keep their place, as the colon
    // in "__:__" does. Unused slots become blanks. A value that is too long loses its beginning
    // when set right, "123456" in four slots giving "3456", and its end when set left, giving
    // "1234".
    const Case cases[] = {
        {"_____", "42", "   42", "42   "},
        {"Gold: ____ gp", "750", "Gold:  750 gp", "Gold: 750  gp"},
        {"__:__", "1234", "12:34", "12:34"},
        {"____", "123456", "3456", "1234"},
        {"___", "", "   ", "   "},
        {"no slots", "99", "no slots", "no slots"},
        {"", "x", "", ""},
    };
    for (const auto& c : cases) {
        // The result is as long as the template, not the value, so 40 bytes are ample for these
        // cases.
        char out[40];
        EXPECT_STREQ(fill_template_right(c.tmpl, c.value, out), c.right) << c.tmpl;
        EXPECT_STREQ(fill_template_left(c.tmpl, c.value, out), c.left) << c.tmpl;
    }
}

TEST_F(Windows, FieldShowsItsValueAndTakesKeys) {
    // Five characters and the terminating zero, matching the five slots of the template.
    char value[6] = "42";
    FIELD field = {"Age:_____", value};
    Template t;
    t.shape(120, 24, 0x66).add({ELEMENT_FIELD, 8, 8, 0, 0, &field, COLOUR_NORMAL, 0, 0});
    RECT rect;
    ELEMENT* w = open_window(40, 40, t.e, &rect);
    draw_tree(the_tree, &rect);
    EXPECT_EQ(screen_text(48, 48, 9, 0xF), "Age:   42");
    EXPECT_EQ(w[1].data, &field);  // pointed back at its FIELD
    // The width is that of the whole filled template: 9 characters of 8 pixels.
    EXPECT_EQ(w[1].w, 72);
    struct Key {
        uint16_t ascii;
        const char* value;
    };
    // The keys act one after another on the same value. At five characters the '9' is refused.
    // Code 8 removes the last character and does nothing on an empty value; 13 and 0 change
    // nothing; 127 is taken as a character.
    const Key keys[] = {{'7', "427"}, {'x', "427x"}, {' ', "427x "}, {'9', "427x "}, {8, "427x"}, {13, "427x"},
                        {0, "427x"},  {8, "427"},    {8, "42"},    {8, "4"},     {8, ""},  {8, ""},
                        {127, "\x7F"}};
    for (const auto& k : keys) {
        key_ascii = k.ascii;
        edit_field_element(&w[1], w);
        EXPECT_STREQ(value, k.value) << int(k.ascii);
        // The value is set right in its five slots, so the blanks come first: "4" is shown as
        // "Age:    4".
        std::string shown = "Age:" + std::string(5 - std::strlen(k.value), ' ') + k.value;
        // Character 0x7F leaves a cell with no set pixels, which cell_char reads back as a blank.
        for (char& c : shown)
            if (c == 0x7F) c = ' ';
        EXPECT_EQ(screen_text(48, 48, 9, 0xF), shown) << int(k.ascii);
    }
    close_window(w, &rect);
}

TEST_F(Windows, FullTreeRefusesTheWindowAndTheCallerGoesOn) {
    Template big;
    big.shape(40, 20, 0x11);
    // Thirty elements and the end mark. Two such windows fill 60 slots of the_tree, and a third
    // does not fit.
    ELEMENT many[31];
    many[0] = big.e[0];
    for (int i = 1; i < 30; i++) many[i] = {ELEMENT_HOT_5, 2, 2, 4, 4, nullptr, 0, 0, 0};
    many[30] = ELEMENT{};
    RECT r1, r2, r3;
    ELEMENT* a = open_window(40, 40, many, &r1);
    ELEMENT* b = open_window(100, 40, many, &r2);
    ASSERT_EQ(b, a + 30);
    const int32_t used = window_memory_used;
    const auto before = screen();
    // The refusal is reported on standard output, so the call is wrapped in a capture to compare
    // the text.
    testing::internal::CaptureStdout();
    ELEMENT* c = open_window(160, 40, many, &r3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Overflow of the_tree!\n");
    EXPECT_EQ(c, refused_window);
    // A refused window must leave no trace: no memory is taken, and the list still ends behind the
    // second window.
    EXPECT_EQ(window_memory_used, used);
    EXPECT_EQ(the_tree[60].kind, ELEMENT_END);
    EXPECT_EQ(c[0].x, 160);  // a copy the caller may look at
    EXPECT_EQ(c[29].kind, ELEMENT_HOT_5);
    // The caller need not check for the refusal. Drawing with the rectangle it got changes no
    // pixel, and closing the refused window neither frees memory nor removes the window below,
    // whose SHAPE is still at slot 30.
    draw_tree(the_tree, &r3);
    EXPECT_EQ(screen(), before);
    close_window(c, &r3);
    EXPECT_EQ(window_memory_used, used);
    EXPECT_EQ(the_tree[30].kind, ELEMENT_SHAPE);
    close_window(b, &r2);
    close_window(a, &r1);
    EXPECT_EQ(window_memory_used, 65536);
}

TEST_F(Windows, FullWindowMemoryRefusesTheWindow) {
    Template t;
    t.shape(40, 20, 0x11);
    const int32_t need = 48 * 28 / 2 + 1;
    // Leaves 672 bytes free where 673 are needed, which is the 1 in the message.
    window_memory_used = WINDOW_MEMORY_SIZE - need + 1;
    // Marks the free bytes, so that a fill begun before the refusal would show in the last byte.
    std::memset(window_memory + window_memory_used, 0xAB, size_t(WINDOW_MEMORY_SIZE - window_memory_used));
    RECT rect;
    testing::internal::CaptureStdout();
    ELEMENT* w = open_window(40, 40, t.e, &rect);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Window memory full - overflowed 1!\n");
    EXPECT_EQ(w, refused_window);
    EXPECT_EQ(the_tree[0].kind, ELEMENT_END);
    EXPECT_EQ(window_memory_used, WINDOW_MEMORY_SIZE - need + 1);
    EXPECT_EQ(window_memory[WINDOW_MEMORY_SIZE - 1], 0xAB);
    close_window(w, &rect);

    window_memory_used = WINDOW_MEMORY_SIZE - need;  // exactly fits
    testing::internal::CaptureStdout();
    w = open_window(40, 40, t.e, &rect);
    // Ends the capture, as GoogleTest allows only one at a time; the text itself is not compared.
    testing::internal::GetCapturedStdout();
    EXPECT_NE(w, refused_window);
    EXPECT_EQ(window_memory_used, WINDOW_MEMORY_SIZE);
    close_window(w, &rect);
    EXPECT_EQ(window_memory_used, WINDOW_MEMORY_SIZE - need);
}

TEST_F(Windows, ReleasingMoreThanWasTakenReportsAndStopsAtZero) {
    // Freeing 300 of 100 bytes would leave -200; the count stops at 0 instead.
    window_memory_used = 100;
    testing::internal::CaptureStdout();
    window_mem_free(300);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Window memory underflow!\n");
    EXPECT_EQ(window_memory_used, 0);
    // window_mem_alloc returns the offset at which the block starts, so two blocks of 50 lie at 0
    // and 50, and allocation works normally after the underflow.
    EXPECT_EQ(window_mem_alloc(50), 0);
    EXPECT_EQ(window_mem_alloc(50), 50);
}

TEST_F(Windows, ResetStartsWindowMemoryAboveTheBorderPicture) {
    border_picture_loaded = 1;
    border_picture_size = 31000;
    ELEMENT list[3] = {{ELEMENT_SHAPE, 0, 0, 8, 8, nullptr, 0, 0, 0}, {ELEMENT_LABEL, 0, 0, 0, 0, "x", 0, 0, 0}, {}};
    // The list is ended at the element passed in; what stands before it is kept. Window memory
    // then starts behind the 31000 bytes of the picture instead of at its beginning.
    reset_window_memory(&list[1]);
    EXPECT_EQ(list[1].kind, ELEMENT_END);
    EXPECT_EQ(list[0].kind, ELEMENT_SHAPE);
    EXPECT_EQ(window_memory_used, 31000);
    // The flag is global and outlives this test, so it is put back.
    border_picture_loaded = 0;
}

TEST_F(Windows, DrawingFollowsTheListInPaintersOrder) {
    // A picture element over the SHAPE, a hot spot that draws nothing, and a
    // text box whose size stays as set.
    uint8_t picture[8 * 4];
    std::memset(picture, 0x9A, sizeof picture);
    Template t;
    t.shape(80, 40, 0x66)
        .add({ELEMENT_PICTURE, 4, 4, 8, 4, picture, 0, 0, 0})
        .add({ELEMENT_HOT_6, 0, 0, 80, 40, nullptr, 0, 0, 0})
        .add({ELEMENT_TEXT, 20, 20, 50, 12, "box", 0xB0, 0, 0});
    RECT rect;
    ELEMENT* w = open_window(40, 40, t.e, &rect);
    draw_tree(the_tree, &rect);
    // The byte 0x9A holds two pixels, the high nibble on the left. The picture starts at the even
    // column 44, so even columns show 9 and odd ones 0xA.
    for (int x = 44; x < 52; x++) EXPECT_EQ(vga_pixel(x, 45), (x & 1) ? 0xA : 0x9);
    EXPECT_EQ(screen_text(60, 60, 3, 0xB), "box");
    EXPECT_EQ(w[3].w, 50);
    EXPECT_EQ(w[3].h, 12);
    // Row 71 is below the 8 rows of text, which end at 68, but inside the box of 12 rows. The hot
    // spot, element 2, covers this point as well: the later element in the list wins.
    pointer_x = 65;
    pointer_y = 71;
    EXPECT_EQ(find_element_at_pointer(w), 3);  // its own box, not the text's
    close_window(w, &rect);
}

// ---- composing into a clipped rectangle ------------------------------------------

uint32_t lcg = 12345;
// Gives a number from 0 to n - 1, for n above 0. The start value is fixed, so a failing round can
// be repeated. The state is shared by both tests below and not reset between them, so running one
// alone can give it other cases. The upper bits are used because the low bits of such a generator
// repeat quickly.
int next(int n) {
    lcg = lcg * 1103515245u + 12345u;
    return int((lcg >> 16) % uint32_t(n));
}

// Two pixels to a byte, the even column in the high nibble; stride is the row length in bytes.
int nibble(const uint8_t* buf, int stride, int x, int y) {
    const uint8_t b = buf[y * stride + x / 2];
    return (x & 1) ? (b & 15) : (b >> 4);
}

TEST(Compose, EveryAlignmentAndClipStaysInsideTheRectangle) {
    constexpr int GUARD = 64;
    const uint16_t modes[3] = {BLIT_COPY, BLIT_TRANSPARENT, BLIT_SHADOW};
    for (int round = 0; round < 3000; round++) {
        const uint16_t mode = modes[next(3)];
        RECT rect;
        rect.kind = ELEMENT_SHAPE;
        // Left edge and width are multiples of four, as open_window makes them.
        rect.x = int16_t(4 * next(20));
        rect.y = int16_t(next(40));
        rect.w = int16_t(4 * (1 + next(12)));
        rect.h = int16_t(1 + next(12));
        // Room for the largest rectangle, 48 by 12 pixels at 24 bytes a row, with guard bytes on
        // both sides. All of it gets random content, so a stray write is very likely to show.
        static uint8_t area[GUARD + 24 * 12 + GUARD];
        for (auto& b : area) b = uint8_t(next(256));
        rect.data = area + GUARD;
        std::vector<uint8_t> before(area, area + sizeof area);

        ELEMENT e{};
        e.kind = ELEMENT_SHAPE;
        e.w = int16_t(2 * (1 + next(16)));
        e.h = int16_t(1 + next(10));
        // Ranges from two pixels clear of the rectangle on the left to one clear on the right, so
        // every kind of overlap can occur, including none. The next line does the same for the
        // rows.
        e.x = int16_t(rect.x - e.w - 2 + next(rect.w + e.w + 4));
        e.y = int16_t(rect.y - e.h - 1 + next(rect.h + e.h + 2));
        static uint8_t image[600];
        // Extra zero bytes, because a pixel of 0 is the one that BLIT_TRANSPARENT and BLIT_SHADOW
        // leave alone.
        for (auto& b : image) b = uint8_t(next(3) == 0 ? 0 : next(256));
        e.data = image;
        blit_element(&e, &rect, mode);

        const int stride = rect.w / 2;
        // The second guard is checked from the end of this round's rectangle, not from the end of
        // the largest one, so writing even one byte too far is noticed.
        for (int i = 0; i < GUARD; i++) {
            ASSERT_EQ(area[i], before[size_t(i)]) << "written before the rectangle, round " << round;
            ASSERT_EQ(area[GUARD + stride * rect.h + i], before[size_t(GUARD + stride * rect.h + i)])
                << "written past the rectangle, round " << round;
        }
        const uint8_t* old = before.data() + GUARD;
        for (int y = 0; y < rect.h; y++)
            for (int x = 0; x < rect.w; x++) {
                // The pixel's position within the image; it is negative or too large where the
                // image does not reach.
                const int sx = rect.x + x - e.x, sy = rect.y + y - e.y;
                const int was = nibble(old, stride, x, y), now = nibble(rect.data, stride, x, y);
                const bool inside = sx >= 0 && sx < e.w && sy >= 0 && sy < e.h;
                if (inside) {
                    const int v = nibble(image, e.w / 2, sx, sy);
                    // For an image pixel of 7 over 3, copying and transparent give 7 and shadow
                    // gives 0. For an image pixel of 0 over 3, copying gives 0 and the other two
                    // keep 3.
                    const int want = mode == BLIT_COPY ? v : mode == BLIT_TRANSPARENT ? (v ? v : was) : (v ? 0 : was);
                    ASSERT_EQ(now, want) << "round " << round << " mode " << mode << " at " << x << "," << y;
                } else if (now != was) {
                    // Only copying writes whole words: a pixel beside the
                    // image in its row may become 0.
                    ASSERT_EQ(mode, BLIT_COPY) << "round " << round;
                    ASSERT_EQ(now, 0) << "round " << round;
                    // A word is four pixels, so at most three beside the image on either side can
                    // be touched.
                    ASSERT_TRUE(sy >= 0 && sy < e.h && sx >= -3 && sx < e.w + 3) << "round " << round;
                }
            }
    }
}

// A label drawn is its characters' cells rendered and blitted transparent
// one by one, wherever it lies against the rectangle, in every colour pair.
TEST(Compose, LabelIsItsCellsBlittedOneByOne) {
    constexpr int GUARD = 64;
    for (int round = 0; round < 3000; round++) {
        RECT rect;
        rect.kind = ELEMENT_SHAPE;
        rect.x = int16_t(4 * next(20));
        rect.y = int16_t(next(40));
        // Some widths are two pixels more than a multiple of four, so a row can end in the middle
        // of a word. The widest is 66 pixels, or 33 bytes, within the 34 allowed for below.
        rect.w = int16_t(4 * (1 + next(16)) + (next(4) == 0 ? 2 * next(2) : 0));
        rect.h = int16_t(1 + next(20));
        static uint8_t drawn[GUARD + 34 * 20 + GUARD], blitted[sizeof drawn];
        for (auto& b : drawn) b = uint8_t(next(256));
        // Both areas start out the same, so any difference at the end comes from the drawing.
        std::memcpy(blitted, drawn, sizeof drawn);
        char text[12];
        // From 0 to 11 characters, so the empty label is tried too and the terminating zero still
        // fits.
        const int length = next(int(sizeof text));
        // Never 0, which would end the text early; codes outside printable ASCII are included.
        for (int i = 0; i < length; i++) text[i] = char(1 + next(255));
        text[length] = 0;
        ELEMENT label{ELEMENT_LABEL, 0, 0, 0, 0, text, uint8_t(next(256)), 0, 0};
        // Ranges from four pixels clear of the rectangle on the left to three clear on the right,
        // so a label can be cut at either end or miss the rectangle altogether.
        label.x = int16_t(rect.x - 8 * length - 4 + next(rect.w + 8 * length + 8));
        label.y = int16_t(rect.y - 10 + next(rect.h + 20));

        rect.data = drawn + GUARD;
        draw_label_element(&label, &rect);
        // The same rectangle is pointed at the second area, so position and clipping are identical
        // for both ways of drawing.
        rect.data = blitted + GUARD;
        for (int i = 0; i < length; i++) {
            // One glyph is rendered at a time and blitted before the next; the text colour is
            // passed first, then the background.
            render_glyph(uint8_t(label.colour >> 4), uint8_t(label.colour & 0x0F), uint8_t(text[i]));
            text_cell_rect.x = int16_t(label.x + 8 * i);
            text_cell_rect.y = label.y;
            blit_glyph(&text_cell_rect, &rect);
        }
        // Compares the guard bytes as well, so a write outside the rectangle by only one of the
        // two ways fails the round.
        ASSERT_EQ(std::memcmp(drawn, blitted, sizeof drawn), 0)
            << "round " << round << " label at " << label.x << "," << label.y << " rect " << rect.x << ","
            << rect.y << " " << rect.w << "x" << rect.h;
    }
}

}  // namespace
