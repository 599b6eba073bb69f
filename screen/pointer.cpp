#include "screen/pointer.h"

#include "pc/pc.h"
#include "screen/video.h"

int16_t pointer_x;
int16_t pointer_y;
int16_t pointer_buttons;
uint16_t pointer_shape = 1;
int8_t pointer_show_count;
int16_t pointer_visible = 1;
uint8_t pointer_reader = POINTER_READER_NONE;
uint8_t joystick_present;
uint16_t joystick_centre_x;
uint16_t joystick_centre_y;

namespace {

constexpr uint16_t VGA_SEGMENT = 0xA000;  // also the EGA planes
constexpr uint16_t CGA_SEGMENT = 0xB800;  // also Tandy
constexpr uint16_t SEQUENCER = 0x3C4;
constexpr uint16_t GRAPHICS = 0x3CE;
constexpr uint16_t GAME_PORT = 0x201;
constexpr uint16_t PIT_CHANNEL0 = 0x40;
constexpr uint16_t PIT_COMMAND = 0x43;
constexpr int WAIT_BOUND = 65536;  // port reads before a silent stick is given up on

uint8_t joystick_last_buttons = 0x03;  // bits 4-5 of the port, 1 = up

// The drawing position: the hot spot taken off, kept on the screen.
void place(int16_t& x, int16_t& y, uint16_t hot_x, uint16_t hot_y) {
    x = int16_t(x - hot_x);
    y = int16_t(y - hot_y);
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x > SCREEN_WIDTH - 1) x = SCREEN_WIDTH - 1;
    if (y > SCREEN_HEIGHT - 1) y = SCREEN_HEIGHT - 1;
}

int16_t clipped_rows(int16_t y) { return y > SCREEN_HEIGHT - 16 ? int16_t(SCREEN_HEIGHT - y) : 16; }

// ---- VGA: a byte a pixel ---------------------------------------------------

struct {
    uint8_t save_under[16][16];
    uint16_t offset;
    int16_t rows;
} vga_back_end;

void vga_draw(int16_t x, int16_t y) {
    const VGA_POINTER_SHAPE& s = vga_pointer_shape;
    place(x, y, s.hot_x, s.hot_y);
    vga_back_end.offset = uint16_t(y * 320 + x);
    vga_back_end.rows = clipped_rows(y);
    const int columns = x > SCREEN_WIDTH - 16 ? SCREEN_WIDTH - x : 16;
    for (int r = 0; r < vga_back_end.rows; ++r) {
        for (int c = 0; c < 16; ++c) {
            // Past the right edge the saved bytes run on into the next row.
            uint8_t* p = pc::far_ptr(VGA_SEGMENT, uint16_t(vga_back_end.offset + r * 320 + c));
            const uint8_t under = *p;
            vga_back_end.save_under[r][c] = under;
            if (c < columns) *p = s.image[r][c] ? s.image[r][c] : under;
        }
    }
}

void vga_erase() {
    for (int r = 0; r < vga_back_end.rows; ++r)
        for (int c = 0; c < 16; ++c)
            *pc::far_ptr(VGA_SEGMENT, uint16_t(vga_back_end.offset + r * 320 + c)) =
                vga_back_end.save_under[r][c];
}

// ---- EGA: four planes, 8 pixels a byte ---------------------------------------

struct {
    uint8_t save_under[4][16][3];
    uint16_t offset;
    int16_t rows;
    int16_t bytes;
} ega_back_end;

void ega_select_plane(int p) {
    pc::outp(SEQUENCER, 2);  // map mask: this plane only
    pc::outp(SEQUENCER + 1, uint8_t(1 << p));
    pc::outp(GRAPHICS, 4);  // read map select
    pc::outp(GRAPHICS + 1, uint8_t(p));
}

// Write mode 0, no rotation or function, no set/reset, bit mask FFh: a CPU
// write stores its byte into the planes the map mask enables.
void ega_plain_writes() {
    pc::outp(GRAPHICS, 1);
    pc::outp(GRAPHICS + 1, 0);
    ega_reset_graphics_controller();
}

void ega_all_planes() {
    pc::outp(SEQUENCER, 2);
    pc::outp(SEQUENCER + 1, 0x0F);
    pc::outp(GRAPHICS, 8);
    pc::outp(GRAPHICS + 1, 0xFF);
}

void ega_draw(int16_t x, int16_t y) {
    const EGA_POINTER_SHAPE& s = ega_pointer_shape;
    place(x, y, s.hot_x, s.hot_y);
    ega_back_end.offset = uint16_t(y * 40 + x / 8);
    ega_back_end.rows = clipped_rows(y);
    // Bytes that would fall past the row's end are left alone: from x 304
    // the third, from x 312 the second as well (at 312 it would carry the
    // arrow's right half into the next row).
    ega_back_end.bytes = int16_t(40 - x / 8 < 3 ? 40 - x / 8 : 3);
    const int shift = x & 7;
    ega_plain_writes();
    for (int p = 0; p < 4; ++p) {
        ega_select_plane(p);
        for (int r = 0; r < ega_back_end.rows; ++r) {
            // 16 bits widened to 24 and moved right to the pixel; the mask
            // keeps the screen in the bits it does not cover.
            const uint32_t mask =
                ((uint32_t(s.mask[p][r]) << 8 | 0xFF) >> shift | (0xFFFFFFu << (24 - shift))) & 0xFFFFFF;
            const uint32_t image = (uint32_t(s.image[p][r]) << 8) >> shift;
            for (int b = 0; b < ega_back_end.bytes; ++b) {
                const uint16_t off = uint16_t(ega_back_end.offset + r * 40 + b);
                const uint8_t under = pc::peekb(VGA_SEGMENT, off);
                ega_back_end.save_under[p][r][b] = under;
                const int bit = 16 - 8 * b;
                pc::pokeb(VGA_SEGMENT, off,
                          uint8_t((under & (mask >> bit)) | (image >> bit)));
            }
        }
    }
    ega_all_planes();
}

void ega_erase() {
    ega_plain_writes();
    for (int p = 0; p < 4; ++p) {
        ega_select_plane(p);
        for (int r = 0; r < ega_back_end.rows; ++r)
            for (int b = 0; b < ega_back_end.bytes; ++b)
                pc::pokeb(VGA_SEGMENT, uint16_t(ega_back_end.offset + r * 40 + b),
                          ega_back_end.save_under[p][r][b]);
    }
    ega_all_planes();
}

// ---- Tandy: 2 pixels a byte, four banks --------------------------------------

struct {
    uint8_t save_under[16][8];
    int16_t x;
    int16_t y;
    int16_t rows;
    int16_t bytes;
} tandy_back_end;

uint8_t* tandy_byte(int y, int byte) {
    return pc::far_ptr(CGA_SEGMENT, uint16_t((y & 3) * 0x2000 + (y >> 2) * 160 + byte));
}

void tandy_draw(int16_t x, int16_t y) {
    const TANDY_POINTER_SHAPE& s = tandy_pointer_shape;
    place(x, y, s.hot_x, s.hot_y);
    x = int16_t(x & ~1);  // whole bytes: the even pixel
    tandy_back_end.x = x;
    tandy_back_end.y = y;
    tandy_back_end.rows = clipped_rows(y);
    tandy_back_end.bytes = x > SCREEN_WIDTH - 16 ? int16_t((SCREEN_WIDTH - x) / 2) : 8;
    for (int r = 0; r < tandy_back_end.rows; ++r) {
        for (int b = 0; b < tandy_back_end.bytes; ++b) {
            uint8_t* p = tandy_byte(y + r, x / 2 + b);
            tandy_back_end.save_under[r][b] = *p;
            *p = uint8_t((*p & s.mask[r][b]) | s.image[r][b]);
        }
    }
}

void tandy_erase() {
    for (int r = 0; r < tandy_back_end.rows; ++r)
        for (int b = 0; b < tandy_back_end.bytes; ++b)
            *tandy_byte(tandy_back_end.y + r, tandy_back_end.x / 2 + b) = tandy_back_end.save_under[r][b];
}

// ---- CGA: 4 pixels a byte, two banks ------------------------------------------

struct {
    uint8_t save_under[16][5];
    int16_t x;
    int16_t y;
    int16_t rows;
    int16_t bytes;
} cga_back_end;

uint8_t* cga_byte(int y, int byte) {
    return pc::far_ptr(CGA_SEGMENT, uint16_t((y & 1) * 0x2000 + (y >> 1) * 80 + byte));
}

void cga_draw(int16_t x, int16_t y) {
    const CGA_POINTER_SHAPE& s = cga_pointer_shape;
    place(x, y, s.hot_x, s.hot_y);
    cga_back_end.x = x;
    cga_back_end.y = y;
    cga_back_end.rows = clipped_rows(y);
    // Bytes past column 80 are left alone.
    cga_back_end.bytes = int16_t(80 - x / 4 < 5 ? 80 - x / 4 : 5);
    const int shift = 2 * (x & 3);
    for (int r = 0; r < cga_back_end.rows; ++r) {
        // 32 bits widened to 40 and moved right by two bits a pixel.
        const uint64_t mask = ((uint64_t(s.mask[r]) << 8 | 0xFF) >> shift) |
                              ((uint64_t(0xFFFFFFFFFFull) << (40 - shift)) & 0xFFFFFFFFFFull);
        const uint64_t image = (uint64_t(s.image[r]) << 8) >> shift;
        for (int b = 0; b < cga_back_end.bytes; ++b) {
            uint8_t* p = cga_byte(y + r, x / 4 + b);
            cga_back_end.save_under[r][b] = *p;
            const int bit = 32 - 8 * b;
            *p = uint8_t((*p & (mask >> bit)) | (image >> bit));
        }
    }
}

void cga_erase() {
    for (int r = 0; r < cga_back_end.rows; ++r)
        for (int b = 0; b < cga_back_end.bytes; ++b)
            *cga_byte(cga_back_end.y + r, cga_back_end.x / 4 + b) = cga_back_end.save_under[r][b];
}

// ---- the readers ----------------------------------------------------------------

void read_mouse() {
    pc::REGS r{};
    r.x.ax = 3;  // buttons and position
    pc::int86(0x33, r);
    pointer_buttons = int16_t(r.x.bx);
    pointer_x = int16_t(r.x.cx);
    pointer_y = int16_t(r.x.dx);
}

// Waits until timer channel 0 reloads: at most one period (about 55 ms).
void wait_buttons_settle() {
    uint16_t previous = read_timer_count();
    for (int i = 0; i < WAIT_BOUND; ++i) {
        const uint16_t count = read_timer_count();
        if (count > previous) return;  // the count runs down and reloads
        previous = count;
    }
}

int16_t joystick_step(uint16_t timing, uint16_t centre) {
    const uint16_t difference = uint16_t(timing - centre);
    return int16_t(int8_t(difference >> 8) / 2);
}

void read_joystick() {
    const JOYSTICK_AXES axes = read_joystick_axes();
    int32_t x = pointer_x + joystick_step(axes.x, joystick_centre_x);
    int32_t y = pointer_y + joystick_step(axes.y, joystick_centre_y);
    if (x < 0) x = 0;
    if (x >= SCREEN_WIDTH) x = SCREEN_WIDTH - 1;
    if (y < 0) y = 0;
    if (y >= SCREEN_HEIGHT) y = SCREEN_HEIGHT - 1;
    pointer_x = int16_t(x);
    pointer_y = int16_t(y);
    // Buttons 1 and 2 in bits 4 and 5, 0 while pressed.
    uint8_t raw = uint8_t((pc::inp(GAME_PORT) >> 4) & 3);
    if (raw != joystick_last_buttons) {
        wait_buttons_settle();
        raw = uint8_t((pc::inp(GAME_PORT) >> 4) & 3);
        joystick_last_buttons = raw;
    }
    pointer_buttons = int16_t(~raw & 3);
}

}  // namespace

void draw_pointer(uint16_t, int16_t x, int16_t y) {
    if (video_type == VIDEO_CGA)
        cga_draw(x, y);
    else if (video_type & 1)
        ega_draw(x, y);
    else if (video_type & 2)
        tandy_draw(x, y);
    else
        vga_draw(x, y);
}

void erase_pointer() {
    if (video_type == VIDEO_CGA)
        cga_erase();
    else if (video_type & 1)
        ega_erase();
    else if (video_type & 2)
        tandy_erase();
    else
        vga_erase();
}

void show_pointer() {
    pointer_show_count = int8_t(pointer_show_count + 1);
    if (pointer_show_count == 1) draw_pointer(pointer_shape, pointer_x, pointer_y);
}

void hide_pointer() {
    pointer_show_count = int8_t(pointer_show_count - 1);
    if (pointer_show_count == 0) erase_pointer();
}

void hide_pointer_to_draw() {
    if (pointer_visible == 1) {
        hide_pointer();
        pointer_visible = 0;
    }
}

void show_pointer_after_drawing() {
    show_pointer();
    pointer_visible = 1;
}

void redraw_pointer() {
    if (pointer_show_count > 0) {
        erase_pointer();
        draw_pointer(pointer_shape, pointer_x, pointer_y);
    }
}

int16_t detect_pointing_device() {
    if (pc::getvect(0x33) != nullptr) {
        pc::REGS r{};
        r.x.ax = 0;  // reset: AX non-zero when a mouse answers
        pc::int86(0x33, r);
        if (r.x.ax != 0) {
            pointer_reader = POINTER_READER_MOUSE;
            r = {};
            r.x.ax = 7;  // horizontal range
            r.x.cx = 0;
            r.x.dx = 319;
            pc::int86(0x33, r);
            r = {};
            r.x.ax = 8;  // vertical range
            r.x.cx = 0;
            r.x.dx = 199;
            pc::int86(0x33, r);
            return 1;
        }
    }
    // A write fires the stick's one-shots; its axis bits then fall in time.
    pc::outp(GAME_PORT, 0xFF);
    const uint8_t first = pc::inp(GAME_PORT) & 3;
    for (int i = 0; i < WAIT_BOUND; ++i) {
        if ((pc::inp(GAME_PORT) & 3) != first) {
            pointer_reader = POINTER_READER_JOYSTICK;
            joystick_present = 1;
            return 1;
        }
    }
    return 0;
}

void read_pointing_device() {
    switch (pointer_reader) {
    case POINTER_READER_MOUSE:
        read_mouse();
        break;
    case POINTER_READER_JOYSTICK:
        read_joystick();
        break;
    default:
        break;
    }
}

uint16_t read_timer_count() {
    pc::outp(PIT_COMMAND, 0);  // latch channel 0
    const uint8_t low = pc::inp(PIT_CHANNEL0);
    const uint8_t high = pc::inp(PIT_CHANNEL0);
    return uint16_t(low | high << 8);
}

JOYSTICK_AXES read_joystick_axes() {
    JOYSTICK_AXES axes{0, 0};
    pc::disable();
    pc::outp(GAME_PORT, 0xFF);
    const uint16_t start = read_timer_count();
    uint8_t running = 3;
    // An axis that never falls (no stick, or a dead one) reads as 0.
    for (int i = 0; running != 0 && i < WAIT_BOUND; ++i) {
        const uint8_t fallen = uint8_t(running & ~pc::inp(GAME_PORT));
        if (fallen == 0) continue;
        const uint16_t timing = uint16_t(start - read_timer_count());  // the timer counts down
        if (fallen & 1) axes.x = timing;
        if (fallen & 2) axes.y = timing;
        running = uint8_t(running & ~fallen);
    }
    pc::enable();
    return axes;
}
