/*
 * Plays small looping pictures from a palette, a set of XOR records and up to four script lines,
 * one per channel. Loading fills these, starting builds frame 0 in picture_frame, and timed ticks
 * then step the channels. Their frame changes are XORed into that one shared buffer, which is
 * drawn at most once a tick. Load, start and tick must follow in that order, because a delta is
 * right only while the buffer holds the frame it starts from.
 */
#include "screen/animation.h"

#include <cstdio>
#include <cstring>

#include "screen/buffers.h"
#include "screen/general.h"
#include "screen/packed.h"
#include "screen/video.h"

uint8_t* const picture_frame = full_picture_buffer + PICTURE_FRAME_OFFSET;
int16_t picture_x = 16;
int16_t picture_y = 15;

uint8_t* const frame_deltas = full_picture_buffer;
uint16_t frame_deltas_size;

int16_t channel_count;
char channel_line[CHANNEL_SLOTS][CHANNEL_LINE_SIZE];
int16_t channel_position[CHANNEL_SLOTS];
int16_t channel_wait[CHANNEL_SLOTS];
// The frame each channel last reached, where its next delta starts. XOR lets the channels' changes
// combine in any order within the shared picture.
int16_t channel_frame[CHANNEL_SLOTS];
uint8_t frame_redraw;
uint32_t animation_tick_time;

namespace {

// A channel whose line comes round this often in one turn without a wait
// of at least one tick ends its turn there.
constexpr int16_t LINE_PASSES_PER_TURN = 2;

// Runs one channel until it has a wait to sit out. After "d3" the next three ticks count 3 down to
// 2, 1 and 0, and the script goes on in the third.
void run_channel(int16_t ch) {
    if (channel_wait[ch] > 0) channel_wait[ch]--;
    int16_t passes = 0;
    while (channel_wait[ch] == 0) {
        const char* line = channel_line[ch];
        int16_t& pos = channel_position[ch];
        if (pos < 0 || pos >= CHANNEL_LINE_SIZE) pos = 0;
        const char c = line[pos];
        if (c == '#' || c == 'd' || c == 'r') {
            const char* p = line + pos + 1;
            const int16_t n = parse_script_number(&p);
            pos = int16_t(p - line);
            if (c == '#') {
                // Without a record for the pair the old number stays, so the next delta still
                // starts from what the buffer holds.
                if (change_frame(channel_frame[ch], n)) channel_frame[ch] = n;
            } else {
                channel_wait[ch] = n;
            }
        } else if (c == '\0') {
            pos = 0;
            // Keeps a line without waits from looping for ever; the next turn begins at its start.
            if (++passes >= LINE_PASSES_PER_TURN) break;
        } else {
            pos++;
        }
    }
}

// The first frames built last, by the frame records they were built from:
// a picture shown again (a fight's monsters, a member's portrait) takes its
// first frame from here, the same bytes as building it again.
constexpr int16_t FIRST_FRAME_ENTRIES = 8;

struct FIRST_FRAME_ENTRY {
    uint16_t records_size;  // 0: empty
    uint8_t records[FRAME_DELTAS_ROOM];
    uint8_t frame[PICTURE_FRAME_SIZE];
};

FIRST_FRAME_ENTRY first_frames[FIRST_FRAME_ENTRIES];
int16_t next_first_frame;

void build_first_frame() {
    const uint16_t size = frame_deltas_size <= FRAME_DELTAS_ROOM ? frame_deltas_size : 0;
    for (FIRST_FRAME_ENTRY& e : first_frames) {
        // The full records are compared, not just their size, since two pictures may have equally
        // long data.
        if (size > 0 && e.records_size == size && std::memcmp(e.records, frame_deltas, size) == 0) {
            std::memcpy(picture_frame, e.frame, PICTURE_FRAME_SIZE);
            return;
        }
    }
    // Frame 0 is stored as a difference from zeros, so the old picture must be cleared before the
    // XOR.
    std::memset(picture_frame, 0, PICTURE_FRAME_SIZE);
    change_frame(EMPTY_FRAME, 0);
    if (size == 0) return;
    FIRST_FRAME_ENTRY& e = first_frames[next_first_frame];
    // Entries are replaced in turn, the oldest first.
    next_first_frame = int16_t((next_first_frame + 1) % FIRST_FRAME_ENTRIES);
    e.records_size = size;
    std::memcpy(e.records, frame_deltas, size);
    std::memcpy(e.frame, picture_frame, PICTURE_FRAME_SIZE);
}

}  // namespace

int16_t load_animation(const char* base_path) {
    stop_animation();
    char name[96];
    std::snprintf(name, sizeof name, "%s.pac", base_path);
    load_packed_file(name, reinterpret_cast<uint8_t*>(&loaded_palette), sizeof loaded_palette);
    install_picture_palette();
    std::snprintf(name, sizeof name, "%s.pic", base_path);
    frame_deltas_size = load_packed_file(name, frame_deltas, FRAME_DELTAS_ROOM);
    wall_pictures_loaded = 0;
    std::snprintf(name, sizeof name, "%s.scr", base_path);
    pc::File* file = open_file_retry(name, "rt");
    if (!file) {
        channel_count = 0;
        // The palette and deltas are already loaded by now, so start_animation can still show
        // frame 0 as a still picture.
        return -1;
    }
    read_animation_script(file);
    pc::fclose(file);
    return 0;
}

void read_animation_script(pc::File* file) {
    channel_count = 0;
    static char line[CHANNEL_LINE_SIZE];
    while (pc::fgets(line, CHANNEL_LINE_SIZE, file)) {
        char* newline = std::strchr(line, '\n');
        if (newline) *newline = '\0';
        // Room for four channels; further channel lines are left out.
        if (line[0] == '#' && channel_count < CHANNEL_SLOTS) {
            std::memcpy(channel_line[channel_count], line, CHANNEL_LINE_SIZE);
            channel_line[channel_count][CHANNEL_LINE_SIZE - 1] = '\0';
            channel_count++;
        }
    }
}

int16_t parse_script_number(const char** text) {
    int32_t n = 0;
    const char* p = *text;
    while (*p >= '0' && *p <= '9') {
        n = n * 10 + (*p - '0');
        // Clamping at every digit keeps the next product small, at most 327,679, so a long number
        // cannot overflow.
        if (n > 32767) n = 32767;
        p++;
    }
    *text = p;
    return int16_t(n);
}

void start_animation() {
    build_first_frame();
    frame_redraw = 1;  // frame 0 shows even without its record
    for (int16_t ch = 0; ch < channel_count; ch++) {
        channel_position[ch] = 0;
        channel_wait[ch] = 0;
        channel_frame[ch] = 0;
    }
    if (video_type != VIDEO_VGA) set_palette(&current_palette);
    animation_tick(1);
    if (video_type == VIDEO_VGA) set_palette(&current_palette);
    animation_tick_time = pc::clock_ms();
}

int16_t animation_tick(int16_t force) {
    const uint32_t now = pc::clock_ms();
    // The unsigned difference stays right when the clock wraps. Lost time is not made up: after
    // 350 ms the channels still get one turn.
    if (force != 1 && now - animation_tick_time < ANIMATION_TICK_MS) return -1;
    animation_tick_time = now;
    for (int16_t ch = 0; ch < channel_count && ch < CHANNEL_SLOTS; ch++) run_channel(ch);
    if (frame_redraw) {
        // The corners are inclusive: at the default position the picture covers x 16 to 127 and y
        // 15 to 102.
        blit_picture_rect(picture_frame, picture_x, picture_y, int16_t(picture_x + PICTURE_WIDTH - 1),
                          int16_t(picture_y + PICTURE_HEIGHT - 1), PICTURE_WIDTH, 128);
        frame_redraw = 0;
    }
    return 0;
}

void stop_animation() { channel_count = 0; }

// Replaces only colours 128 to 191 of current_palette, in the part the video type uses;
// start_animation passes the result to set_palette.
void install_picture_palette() {
    switch (video_type) {
    case VIDEO_VGA:
        std::memcpy(current_palette.vga_dac + 128 * 3, loaded_palette.vga_dac, 64 * 3);
        break;
    case VIDEO_CGA:
        std::memcpy(current_palette.cga_colour_map + 128, loaded_palette.cga_colour_map, 64);
        break;
    default:
        std::memcpy(current_palette.ega_colour_map + 128, loaded_palette.ega_colour_map, 64);
        break;
    }
}

// One record serves both directions, since XOR undoes itself. Its key has the larger frame in the
// high byte: 1 to 3 and 3 to 1 both look for 0x0301.
int32_t find_frame_delta(int16_t from, int16_t to, uint16_t* length) {
    if (from < 0 || from > 255 || to < 0 || to > 255) return -1;
    const int16_t larger = from > to ? from : to;
    const int16_t smaller = from > to ? to : from;
    const uint16_t key = uint16_t(larger * 256 + smaller);
    const int32_t size = frame_deltas_size;
    // Records follow one another to the end of the decoded data.
    for (int32_t at = 0; at + 4 <= size;) {
        const uint16_t k = uint16_t(frame_deltas[at] | (frame_deltas[at + 1] << 8));
        const int32_t n = frame_deltas[at + 2] | (frame_deltas[at + 3] << 8);
        if (k == key) {
            // A length running past the decoded data is cut to what is there.
            const int32_t room = size - (at + 4);
            *length = uint16_t(n < room ? n : room);
            return at + 4;
        }
        at += 4 + n;
    }
    return -1;
}

// Bytes below 0x7F change one pixel, 0x7F ends the data, and higher ones start a run of 2 to 129
// pixels. So 0x83 0x05 XORs five pixels with 5, while a run value of 0 skips pixels unchanged.
void apply_frame_delta(const uint8_t* data, uint16_t length) {
    int32_t pos = 0;
    for (uint16_t i = 0; i < length && pos < PICTURE_FRAME_SIZE;) {
        const uint8_t b = data[i++];
        if (b < 0x7F) {
            picture_frame[pos++] ^= b;
        } else if (b == 0x7F) {
            break;
        } else {
            if (i >= length) break;
            const uint8_t v = data[i++];
            int32_t n = (b & 0x7F) + 2;
            if (n > PICTURE_FRAME_SIZE - pos) n = PICTURE_FRAME_SIZE - pos;
            if (v)
                for (int32_t k = 0; k < n; k++) picture_frame[pos + k] ^= v;
            pos += n;
        }
    }
}

// The buffer must already show `from`, which is not checked here.
int16_t change_frame(int16_t from, int16_t to) {
    if (from == to) return 1;
    uint16_t length = 0;
    const int32_t at = find_frame_delta(from, to, &length);
    if (at < 0) return 0;
    apply_frame_delta(frame_deltas + at, length);
    frame_redraw = 1;
    return 1;
}
