// Random numbers, waits, line input, yes-or-no questions, names and files.
#include "screen/general.h"

#include <cstdio>

#include "screen/boxes.h"
#include "screen/events.h"
#include "screen/text.h"
#include "screen/windows.h"

uint32_t random_state = 1;

void swap_words(int16_t& a, int16_t& b) {
    const int16_t t = a;
    a = b;
    b = t;
}

void swap_words(uint16_t& a, uint16_t& b) {
    const uint16_t t = a;
    a = b;
    b = t;
}

int16_t next_random() {
    random_state = random_state * 214013u + 2531011u;
    return int16_t((random_state >> 16) & 0x7FFF);
}

void seed_random() { random_state = uint32_t(pc::time_seconds()) & 0xFFFF; }

int16_t random_between(int16_t lo, int16_t hi) {
    if (hi < lo) swap_words(lo, hi);
    const int32_t range = int32_t(hi) - lo + 1;
    return int16_t(lo + next_random() % range);
}

void wait_seconds(int16_t n) {
    const int32_t target = pc::time_seconds() + n;
    while (pc::time_seconds() < target) {
        if (get_event() == EVENT_MOVED) track_pointer(main_screen_hotspots, 0);
    }
}

namespace {

// The echoed blanks that the message window dropped at the start of a row,
// a bit a character of the line being read; a longer line counts as shown.
constexpr int16_t ECHO_BITS = 256;
uint8_t echo_dropped[ECHO_BITS / 8];

bool dropped(int16_t i) { return i < ECHO_BITS && (echo_dropped[i / 8] & (1 << (i % 8))); }

void set_dropped(int16_t i, bool d) {
    if (i >= ECHO_BITS) return;
    if (d)
        echo_dropped[i / 8] = uint8_t(echo_dropped[i / 8] | (1 << (i % 8)));
    else
        echo_dropped[i / 8] = uint8_t(echo_dropped[i / 8] & ~(1 << (i % 8)));
}

}  // namespace

int16_t read_line(char* buffer, int16_t size) {
    if (size >= 1) buffer[0] = 0;
    int16_t i = 0;
    int16_t result;
    for (;;) {
        const EVENT e = get_event();
        if (e == EVENT_ESC) {
            result = -1;
            break;
        }
        if (e == EVENT_BACKSPACE) {
            if (i > 0) {
                buffer[--i] = 0;
                if (!dropped(i)) {
                    // At the start of a row the character to take back is
                    // the last of the row above: its echo filled that row.
                    if (text_column == 0 && text_row > 0) {
                        text_row--;
                        text_column = TEXT_COLUMNS;
                    }
                    print_text("\b");
                }
            }
            continue;
        }
        if (e == EVENT_ENTER) {
            result = 0;
            break;
        }
        if (i >= size - 1) continue;  // full: only Backspace, Enter and Esc count
        char c;
        if (e == EVENT_SPACE)
            c = ' ';
        else if (e >= EVENT_KEY + 0x21 && e <= EVENT_KEY + 0x7F)
            c = char(e - EVENT_KEY);
        else
            continue;  // arrows, F1, clicks, pointer movement
        buffer[i] = c;
        buffer[i + 1] = 0;
        const char echo[2] = {c, 0};
        print_text(echo);
        set_dropped(i, text_column == 0);  // only a blank at a row's start shows nothing
        i++;
    }
    print_text("\n");
    return result;
}

int16_t ask_yes_no() {
    print_text("   Yes, or\n");
    print_text("   No\n");
    const int16_t base = int16_t(CLICK_TEXT_ROW + text_row);
    for (;;) {
        EVENT e = get_event();
        if (e == EVENT_LEFT_BUTTON) e = EVENT(CLICK_BASE + find_element_at_pointer(main_screen_hotspots));
        if (e == EVENT_KEY + 'Y' || e == EVENT_KEY + 'y' || base - e == 2)
            return 1;
        if (e == EVENT_KEY + 'N' || e == EVENT_KEY + 'n' || e == EVENT_ESC || base - e == 1)
            return 0;
        if (e == EVENT_MOVED) track_pointer(main_screen_hotspots, 0);
    }
}

int16_t compare_names(const char* a, const char* b) {
    for (;; a++, b++) {
        uint8_t ca = uint8_t(*a), cb = uint8_t(*b);
        if (ca >= 'A' && ca <= 'Z') ca = uint8_t(ca + 32);
        if (cb >= 'A' && cb <= 'Z') cb = uint8_t(cb + 32);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

pc::File* open_file_retry(const char* name, const char* mode) {
    for (;;) {
        pc::File* f = pc::fopen(name, mode);
        if (f) return f;
        if (disk_error_box(name, mode) == 0) return nullptr;  // "(ignore)"
    }
}

int32_t read_block(pc::File* file, void* buffer, int32_t n) {
    // One read of the whole block: byte for byte what fgetc would give, up
    // to the end of the file or the first fault.
    if (n <= 0) return 0;
    return int32_t(pc::fread(buffer, 1, size_t(n), file));
}

int32_t write_block(pc::File* file, const void* buffer, int32_t n) {
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    int32_t i = 0;
    while (i < n && pc::fputc(in[i], file) != EOF) i++;
    // The file buffers: a full disk may only show when it is flushed, and
    // then none of this block is known to be saved.
    if (pc::fflush(file) != 0 || pc::ferror(file)) return 0;
    return i;
}
