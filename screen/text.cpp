// The message window: tokenizer, word wrap, the cells drawn straight to the
// screen, the smooth scroll over the endless paper texture.
#include "screen/text.h"

#include <cstring>

#include "pc/pc.h"
#include "screen/pixel_copy.h"
#include "screen/pointer.h"
#include "screen/video.h"

int16_t text_row;
int16_t text_column;
uint8_t text_scroll_speed;
const uint8_t scroll_steps[4] = {1, 2, 4, 8};
uint16_t text_texture_row = 8;
char token_buffer[TOKEN_BUFFER_SIZE];
uint8_t scroll_frame_index;
uint8_t glyph_cell[64];

namespace {

constexpr int16_t TEXTURE_FIRST_ROW = 8;
constexpr int16_t TEXTURE_LAST_ROW = 102;
// The text area inside the working image: columns 160-310 of rows 3-102
// take part in the scroll; the bottom row of the last text line (103) never
// moves.
constexpr int16_t SCROLL_LEFT = 160;
constexpr int16_t SCROLL_BYTES = 151;
constexpr int16_t SCROLL_TOP_KEPT = 3;
constexpr int16_t SCROLL_FIRST_ROW = 4;
constexpr int16_t SCROLL_LAST_ROW = 102;
// What each step of the scroll shows: rows 8-102, columns 160-311.
constexpr int16_t SHOWN_FIRST_ROW = 8;
constexpr int16_t SHOWN_RIGHT = 311;
// The saved background lies this far to the left of the screen position.
constexpr int16_t SAVED_SHIFT = 160;

uint8_t* back_row(int16_t y) { return play_screen_back_buffer + int32_t(y) * BACK_BUFFER_STRIDE; }

// The saved row whose paper lies at working row y (8-102) now: the text
// area's paper moves up as one piece and comes in again at the bottom, so
// it has moved on by as many rows as the texture row has.
int16_t paper_row(int16_t y) {
    const int16_t rows = TEXTURE_LAST_ROW - TEXTURE_FIRST_ROW + 1;
    return int16_t(TEXTURE_FIRST_ROW + (y - TEXTURE_FIRST_ROW + text_texture_row - TEXTURE_FIRST_ROW) % rows);
}

uint16_t next_texture_row(uint16_t row) {
    return row >= TEXTURE_LAST_ROW ? TEXTURE_FIRST_ROW : uint16_t(row + 1);
}

bool is_word_char(uint8_t c) { return (c >= 0x21 && c <= 0x7E) || c == 8; }

// The scans below run over every character printed: out of line, so that
// the fuzz configuration can leave them out of its counting
// (fuzz/uncounted.txt).

[[gnu::noinline]] int16_t visible_length(const char* token) {
    int16_t n = 0;
    for (; *token; token++)
        if (*token != 8) n++;
    return n;
}

// The bytes of the word token at p: up to the first that belongs to no
// word, at most TOKEN_BUFFER_SIZE - 1, and cut before a visible character
// past the TEXT_COLUMNS that fit a line (a backspace takes no cell).
[[gnu::noinline]] int16_t word_token_length(const uint8_t* p) {
    int16_t n = 0;
    int16_t visible = 0;
    while (is_word_char(p[n]) && n < TOKEN_BUFFER_SIZE - 1) {
        if (p[n] != 8) {
            if (visible == TEXT_COLUMNS) break;  // the rest goes on the next line
            visible++;
        }
        n++;
    }
    return n;
}

// The bytes of the blank token at p: blanks and tabs, at most TEXT_COLUMNS.
[[gnu::noinline]] int16_t blank_token_length(const uint8_t* p) {
    int16_t n = 0;
    while ((p[n] == ' ' || p[n] == '\t') && n < TEXT_COLUMNS) n++;
    return n;
}

// One step of the scroll on VGA: each row of the working image goes to its
// new place and, from row 8 down, to the screen in the same pass, instead
// of the rows 8-102 going to the screen after the move. The screen gets
// the same bytes: each row is written once in the move, and its column
// 311, which the move leaves, comes from the working image as before.
[[gnu::noinline]] void scroll_step_vga(int16_t step) {
    uint8_t* const screen_top = vga_screen_row(0);
    for (int16_t r = SCROLL_FIRST_ROW; r <= SCROLL_LAST_ROW; r++) {
        const int16_t to = int16_t(r - step);
        if (to < SCROLL_TOP_KEPT) continue;
        uint8_t* row = back_row(to);
        if (to < SHOWN_FIRST_ROW) {
            copy_pixel_run(row + SCROLL_LEFT, back_row(r) + SCROLL_LEFT, SCROLL_BYTES);
            continue;
        }
        uint8_t* screen = screen_top + int32_t(to) * SCREEN_WIDTH;
        copy_pixel_run_twice(row + SCROLL_LEFT, screen + SCROLL_LEFT, back_row(r) + SCROLL_LEFT, SCROLL_BYTES);
        screen[SHOWN_RIGHT] = row[SHOWN_RIGHT];
    }
    for (int16_t r = int16_t(SCROLL_LAST_ROW + 1 - step); r <= SCROLL_LAST_ROW; r++) {
        uint8_t* row = back_row(r);
        uint8_t* screen = screen_top + int32_t(r) * SCREEN_WIDTH;
        copy_pixel_run_twice(row + SCROLL_LEFT, screen + SCROLL_LEFT, back_row(int16_t(text_texture_row)), SCROLL_BYTES);
        screen[SHOWN_RIGHT] = row[SHOWN_RIGHT];
        text_texture_row = next_texture_row(text_texture_row);
    }
}

// A cell of the text drawn in the working image, and in the glyph cell
// too when `in_cell`, not yet on the screen. Returns its rows, 0 for a
// cell outside the text.
template <bool in_cell>
int16_t text_cell_pixels(uint8_t character, int16_t x, int16_t y, uint8_t colour) {
    if (x < 160 || x > 312 || y < TEXTURE_FIRST_ROW || y > SCROLL_LAST_ROW) return 0;  // outside the text
    // The roll under the text begins at row 103; the bottom line's cells
    // stop above it (the font's last row is empty).
    const int16_t rows = y + 7 > SCROLL_LAST_ROW ? int16_t(SCROLL_LAST_ROW + 1 - y) : int16_t(8);
    if (character == 8) {
        // The paper that the scroll has brought to these rows.
        for (int16_t i = 0; i < rows; i++) {
            uint8_t* row = back_row(int16_t(y + i));
            const uint8_t* paper = back_row(paper_row(int16_t(y + i)));
            for (int16_t j = 0; j < 8; j++) {
                const uint8_t saved = paper[x + j - SAVED_SHIFT];
                row[x + j] = saved;
                if (in_cell) glyph_cell[i * 8 + j] = saved;
            }
        }
    } else {
        // Set bits take the colour; the rest of the cell shows what lies
        // there in the working image.
        const uint8_t* glyph = glyph_for(character);
        const uint64_t ink = pixels_of(colour);
        for (int16_t i = 0; i < rows; i++) {
            uint8_t* row = back_row(int16_t(y + i)) + x;
            uint64_t pixels;
            std::memcpy(&pixels, row, 8);
            const uint64_t mask = glyph_row_mask(glyph[i]);
            pixels = (pixels & ~mask) | (ink & mask);
            std::memcpy(row, &pixels, 8);
            if (in_cell) std::memcpy(glyph_cell + i * 8, &pixels, 8);
        }
    }
    return rows;
}

// The cells a token has drawn, side by side on its line: x of the first,
// the last and the one drawn last, their rows; none yet while last is
// below 0.
struct CELL_SPAN {
    int16_t first = 0, last = -1, latest = 0, rows = 0;
};

// A cell of the token drawn in the working image, and taken into the span
// when it lies in the text.
[[gnu::noinline]] void draw_token_cell(uint8_t character, int16_t x, int16_t y, CELL_SPAN& span) {
    const int16_t rows = text_cell_pixels<false>(character, x, y, 0);
    if (rows == 0) return;
    if (span.last < 0 || x < span.first) span.first = x;
    if (x > span.last) span.last = x;
    span.latest = x;
    span.rows = rows;
}

// The span's cells from the working image to the screen, as one rectangle,
// and the cell drawn last in the glyph cell, as drawing it alone leaves it
// (nothing of the token drew over it after).
[[gnu::noinline]] void show_cell_span(const CELL_SPAN& span, int16_t y) {
    if (span.last < 0) return;
    for (int16_t i = 0; i < span.rows; i++) std::memcpy(glyph_cell + 8 * i, back_row(int16_t(y + i)) + span.latest, 8);
    blit_picture_rect_raw(back_row(y) + span.first, span.first, y, int16_t(span.last + 7), int16_t(y + span.rows - 1),
                          BACK_BUFFER_STRIDE, 0);
}

// A token's characters at the cursor, as put_text_char puts them (a tab as
// a blank), with one difference in the drawing: the cells go to the
// screen together at the end, from the working image. Each cell that
// put_text_char would send holds the working image's pixels at its place,
// and the cells a token touches lie side by side on one line, so the
// screen ends the same.
void put_token_chars(const char* token) {
    const int16_t y = int16_t(8 * (text_row + 1));
    CELL_SPAN span;
    for (const char* c = token; *c; c++) {
        const uint8_t character = *c == '\t' ? uint8_t(' ') : uint8_t(*c);
        if (character == 8) {
            if (text_column == 0) continue;  // nothing to take back on this line
            text_column--;
            draw_token_cell(character, int16_t(8 * (text_column + 21)), y, span);
            continue;
        }
        draw_token_cell(character, int16_t(8 * (text_column + 21)), y, span);
        text_column++;
    }
    show_cell_span(span, y);
}

}  // namespace

int16_t next_text_token(const char** text) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(*text);
    int16_t n = 0;
    int16_t kind;
    if (*p == 0) {
        kind = TOKEN_END;
    } else if (*p == ' ' || *p == '\t') {
        kind = TOKEN_BLANKS;
        n = blank_token_length(p);
        std::memcpy(token_buffer, p, size_t(n));
        p += n;
    } else if (*p == '\n') {
        kind = TOKEN_LINE_BREAK;
        while (*p == '\n') p++;
    } else if (is_word_char(*p)) {
        kind = TOKEN_WORD;
        n = word_token_length(p);
        std::memcpy(token_buffer, p, size_t(n));
        p += n;
    } else {
        // A control character, 7Fh or a byte from 80h up: a word of its own,
        // shown as a blank cell.
        kind = TOKEN_WORD;
        token_buffer[n++] = char(*p++);
    }
    token_buffer[n] = 0;
    *text = reinterpret_cast<const char*>(p);
    return kind;
}

void print_text(const char* text) {
    if (text) pc::transcript_text(text);
    hide_pointer_to_draw();
    const char* p = text ? text : "";
    for (;;) {
        const int16_t kind = next_text_token(&p);
        if (kind == TOKEN_END) break;
        if (kind == TOKEN_LINE_BREAK) {
            text_row++;
            text_column = 0;
            scroll_text_window();
            continue;
        }
        if (visible_length(token_buffer) + text_column > TEXT_COLUMNS) {
            text_column = 0;
            text_row++;
            scroll_text_window();
        }
        if (text_column == 0 && kind == TOKEN_BLANKS) continue;  // no line starts with blanks
        put_token_chars(token_buffer);
    }
    show_pointer_after_drawing();
}

void clear_text_window() {
    text_texture_row = TEXTURE_FIRST_ROW;
    text_row = 0;
    text_column = 0;
    for (int16_t y = 0; y < 120; y++) std::memcpy(back_row(y) + 160, back_row(y), 160);
    blit_picture_rect(play_screen_back_buffer, 160, 0, 319, 119, BACK_BUFFER_STRIDE, 0);
}

void clear_and_print(const char* text) {
    clear_text_window();
    print_text(text);
}

void put_text_char(uint8_t character) {
    if (character == 8) {
        if (text_column == 0) return;  // nothing to take back on this line
        text_column--;
        draw_cursor_char(character);
        return;
    }
    draw_cursor_char(character);
    text_column++;
}

void draw_cursor_char(uint8_t character) {
    draw_text_cell(character, int16_t(8 * (text_column + 21)), int16_t(8 * (text_row + 1)), 0);
}

void draw_text_cell(uint8_t character, int16_t x, int16_t y, uint8_t colour) {
    const int16_t rows = text_cell_pixels<true>(character, x, y, colour);
    if (rows > 0) blit_picture_rect_raw(glyph_cell, x, y, int16_t(x + 7), int16_t(y + rows - 1), 8, 0);
}

void scroll_text_window() {
    if (text_row != TEXT_ROWS) return;
    const int16_t step = scroll_steps[text_scroll_speed & 3];
    if (text_texture_row < TEXTURE_FIRST_ROW || text_texture_row > TEXTURE_LAST_ROW)
        text_texture_row = TEXTURE_FIRST_ROW;
    for (int16_t moved = 0; moved < 8; moved = int16_t(moved + step)) {
        if (video_type == VIDEO_VGA) {
            scroll_step_vga(step);
        } else {
            for (int16_t r = SCROLL_FIRST_ROW; r <= SCROLL_LAST_ROW; r++) {
                const int16_t to = int16_t(r - step);
                if (to < SCROLL_TOP_KEPT) continue;
                copy_pixel_run(back_row(to) + SCROLL_LEFT, back_row(r) + SCROLL_LEFT, SCROLL_BYTES);
            }
            for (int16_t r = int16_t(SCROLL_LAST_ROW + 1 - step); r <= SCROLL_LAST_ROW; r++) {
                copy_pixel_run(back_row(r) + SCROLL_LEFT, back_row(int16_t(text_texture_row)), SCROLL_BYTES);
                text_texture_row = next_texture_row(text_texture_row);
            }
            blit_picture_rect_raw(back_row(SHOWN_FIRST_ROW) + SCROLL_LEFT, SCROLL_LEFT, SHOWN_FIRST_ROW,
                                  SHOWN_RIGHT, SCROLL_LAST_ROW, BACK_BUFFER_STRIDE, 0);
        }
        refresh_text_top();
    }
    text_row = TEXT_ROWS - 1;
    step_scroll_frames();
    // The roll's edge under the text: three short pieces of the paper.
    const uint16_t t1 = next_texture_row(text_texture_row);
    const uint16_t t2 = next_texture_row(t1);
    blit_picture_rect_raw(back_row(int16_t(text_texture_row)), 160, 103, 163, 103, BACK_BUFFER_STRIDE, 0);
    blit_picture_rect_raw(back_row(int16_t(t1)), 160, 104, 161, 104, BACK_BUFFER_STRIDE, 0);
    blit_picture_rect_raw(back_row(int16_t(t2)), 160, 105, 161, 105, BACK_BUFFER_STRIDE, 0);
}

void refresh_text_top() {
    // Rows 3-7 above the text, each shifted to make the slanted edge into
    // which scrolled-out text runs.
    static const int16_t left[5] = {155, 157, 158, 159, 160};
    static const int16_t right[5] = {315, 317, 318, 319, 319};
    for (int16_t i = 0; i < 5; i++) {
        const int16_t y = int16_t(3 + i);
        blit_picture_rect_raw(back_row(y) + 160, left[i], y, right[i], y, BACK_BUFFER_STRIDE, 0);
    }
}

void step_scroll_frames() {
    // The pieces on the sheet of background pieces below row 120.
    static const int16_t piece_x[4] = {10, 10, 10, 10};
    static const int16_t piece_y[4] = {130, 146, 162, 178};
    static const int16_t strip_x[4] = {56, 56, 40, 40};
    static const int16_t strip_y[4] = {127, 148, 163, 180};
    const uint8_t k = scroll_frame_index & 3;
    blit_picture_rect_raw(back_row(piece_y[k]) + piece_x[k], 149, 3, 158, 13, BACK_BUFFER_STRIDE, 0);
    blit_picture_rect_raw(back_row(strip_y[k]) + strip_x[k], 160, 103, 316, 113, BACK_BUFFER_STRIDE, 0);
    scroll_frame_index = uint8_t((k + 1) & 3);
}

void draw_glyph_colored_cells(uint8_t character, uint8_t foreground, uint8_t background, uint8_t* cells,
                              int16_t stride) {
    const uint8_t* glyph = glyph_for(character);
    const uint64_t ink = pixels_of(foreground);
    const uint64_t paper = pixels_of(background);
    for (int16_t i = 0; i < 8; i++) {
        const uint64_t mask = glyph_row_mask(glyph[i]);
        const uint64_t row = (ink & mask) | (paper & ~mask);
        std::memcpy(cells + i * stride, &row, 8);
    }
}

void draw_glyph_colored(uint8_t character, int16_t x, int16_t y, uint8_t foreground,
                        uint8_t background) {
    if (x < 0 || x > 312 || y < 0 || y > 192) return;
    draw_glyph_colored_cells(character, foreground, background, glyph_cell, 8);
    blit_picture_rect_raw(glyph_cell, x, y, int16_t(x + 7), int16_t(y + 7), 8, 0);
}

void draw_label_glyph(uint8_t character, int16_t x, int16_t y, uint8_t colour) {
    // The blank label strip on the sheet: screen (16, 103) is (202, 162).
    constexpr int16_t SHEET_DX = 186;
    constexpr int16_t SHEET_DY = 59;
    hide_pointer_to_draw();
    if (x >= 0 && x + SHEET_DX <= 312 && y >= 0 && y + SHEET_DY <= 192) {
        const uint8_t* glyph = glyph_for(character);
        for (int16_t i = 0; i < 8; i++) {
            const uint8_t* sheet = back_row(int16_t(y + i + SHEET_DY)) + x + SHEET_DX;
            for (int16_t j = 0; j < 8; j++)
                glyph_cell[i * 8 + j] = (glyph[i] & (0x80 >> j)) ? colour : sheet[j];
        }
        blit_picture_rect_raw(glyph_cell, x, y, int16_t(x + 7), int16_t(y + 7), 8, 0);
    }
    show_pointer_after_drawing();
}
