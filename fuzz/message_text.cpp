// Texts from adventure files reach the message window and window labels:
// any bytes print within the text area and the buffers, and end.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pc/machine.h"
#include "pc/pc.h"
#include "screen/buffers.h"
#include "screen/text.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace {

void start_machine() {
    pc::memory_init();
    pc::pic_init();
    pc::timer_init();
    pc::bios_init();
    pc::video_init();
    pc::mouse_init(false);
    pc::REGS r = {};
    r.x.ax = 0x0013;
    pc::int86(0x10, r);
    video_type = VIDEO_VGA;
    for (int i = 0; i < 320 * 200; i++) play_screen_back_buffer[i] = uint8_t(32 + i % 90);
    window_memory_used = 65536;
    clear_text_window();
}

ELEMENT label_window[3] = {
    {ELEMENT_SHAPE, 0, 0, 120, 24, nullptr, 0x66, 0, 0},
    {ELEMENT_LABEL, 4, 8, 0, 0, "", COLOUR_NORMAL, 0, ELEMENT_HOVER},
    {},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        start_machine();
        started = true;
    }
    if (size < 2) return 0;
    // The first byte: the scroll speed, a clear, and where the label goes.
    text_scroll_speed = data[0] & 3;
    if (data[0] & 4) clear_text_window();
    const int16_t x = int16_t(int8_t(data[1]) * 3);
    // At most about a window of text (12 rows of 17), enough to scroll it
    // and to overrun every field (40 bytes) and token (39): longer texts only
    // print more lines of the same kind, and slow every input.
    const size_t length = std::min<size_t>(size - 2, 200);
    char* text = static_cast<char*>(std::malloc(length + 1));
    std::memcpy(text, data + 2, length);
    text[length] = 0;

    print_text(text);
    if (text_row < 0 || text_row > TEXT_ROWS - 1 || text_column < 0 || text_column > TEXT_COLUMNS) std::abort();

    RECT rect;
    label_window[1].data = text;
    ELEMENT* w = open_window(x, int16_t(data[0] >> 3) * 6, label_window, &rect);
    draw_tree(the_tree, &rect);
    close_window(w, &rect);
    if (window_memory_used != 65536 || the_tree[0].kind != ELEMENT_END) std::abort();

    char shown[FIELD_TEXT_SIZE];
    fill_template_right("Name: ____________________", text, shown);
    fill_template_left("Name: ____________________", text, shown);
    std::free(text);
    return 0;
}
