#include "screen/packed.h"

#include "screen/boxes.h"
#include "screen/buffers.h"
#include "screen/general.h"
#include "screen/pointer.h"
#include "screen/shutdown.h"
#include "screen/video.h"

#include <cstring>

uint8_t lzss_ring[LZSS_RING_SIZE];
uint8_t file_staging_buffer[FILE_PIECE_SIZE];
uint16_t border_picture_size;

namespace {

constexpr uint32_t MAX_DECODED = 0xFFFF;  // decoded sizes are 16-bit
constexpr uint16_t VGA_SEGMENT = 0xA000;
constexpr uint16_t CGA_SEGMENT = 0xB800;
constexpr uint16_t GRAPHICS = 0x3CE;
constexpr uint16_t SEQUENCER = 0x3C4;

uint16_t tandy_row_offset;

// Writes exactly `length` (up to 18) bytes from two or three overlapping
// 8- or 4-byte pieces, all read before any is written.
inline void store_span(uint8_t* out, const uint8_t* from, uint32_t length) {
    if (length >= 8) {
        uint64_t a, b, c = 0;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + length - 8, 8);
        if (length > 16) std::memcpy(&c, from + 8, 8);
        std::memcpy(out, &a, 8);
        if (length > 16) std::memcpy(out + 8, &c, 8);
        std::memcpy(out + length - 8, &b, 8);
    } else if (length >= 4) {
        uint32_t a, b;
        std::memcpy(&a, from, 4);
        std::memcpy(&b, from + length - 4, 4);
        std::memcpy(out, &a, 4);
        std::memcpy(out + length - 4, &b, 4);
    } else {
        for (uint32_t k = 0; k < length; ++k) out[k] = from[k];
    }
}

// Writes `length` (1 to 18) bytes of a pattern whose period divides 8: the
// byte at offset k is byte k mod 8 of `pattern`.
inline void store_pattern(uint8_t* out, uint64_t pattern, uint32_t length) {
    // The pattern as seen from offset k: moved down by k mod 8 bytes.
    auto from_offset = [pattern](uint32_t k) {
        const unsigned s = 8 * (k & 7);
        return s == 0 ? pattern : (pattern >> s | pattern << (64 - s));
    };
    if (length >= 8) {
        std::memcpy(out, &pattern, 8);
        if (length > 16) std::memcpy(out + 8, &pattern, 8);
        const uint64_t tail = from_offset(length - 8);
        std::memcpy(out + length - 8, &tail, 8);
    } else if (length >= 4) {
        const uint32_t head = uint32_t(pattern), tail = uint32_t(from_offset(length - 4));
        std::memcpy(out, &head, 4);
        std::memcpy(out + length - 4, &tail, 4);
    } else {
        for (uint32_t k = 0; k < length; ++k) out[k] = uint8_t(pattern >> (8 * k));
    }
}

// Copies a match of `length` bytes from `distance` bytes back in the
// output. A match that overlaps its own output repeats what it has just
// written, byte after byte.
inline void copy_match(uint8_t* out, uint32_t distance, uint32_t length) {
    const uint8_t* from = out - distance;
    if (distance >= length) {
        store_span(out, from, length);
    } else if (distance == 1 || distance == 2 || distance == 4) {
        // Runs and short patterns, as flat and dithered areas give.
        uint64_t pattern;
        if (distance == 1)
            pattern = from[0] * 0x0101010101010101ull;
        else if (distance == 2)
            pattern = (from[0] | uint64_t(from[1]) << 8) * 0x0001000100010001ull;
        else
            pattern = (from[0] | uint64_t(from[1]) << 8 | uint64_t(from[2]) << 16 | uint64_t(from[3]) << 24) *
                      0x0000000100000001ull;
        store_pattern(out, pattern, length);
    } else if (distance >= 8) {
        uint32_t k = 0;
        for (; k + 8 <= length; k += 8) std::memcpy(out + k, from + k, 8);
        for (; k < length; ++k) out[k] = from[k];
    } else {
        for (uint32_t k = 0; k < length; ++k) out[k] = from[k];
    }
}

// A match that reaches back before the first output byte reads the ring as
// it stood at the start.
inline void copy_early_match(uint8_t* out, uint32_t o, uint32_t distance, uint32_t length) {
    for (uint32_t k = 0; k < length; ++k) {
        const int32_t j = int32_t(o + k) - int32_t(distance);
        out[o + k] = j >= 0 ? out[j] : lzss_ring[uint32_t(LZSS_FIRST_WRITE + j) & (LZSS_RING_SIZE - 1)];
    }
}

void reset_lzss_ring() {
    std::memset(lzss_ring, ' ', LZSS_FIRST_WRITE);
    std::memset(lzss_ring + LZSS_FIRST_WRITE, 0, LZSS_RING_SIZE - LZSS_FIRST_WRITE);
}

// The files unpacked last, by their packed bytes and the limit they were
// unpacked to: a picture shown again (a fight's monsters, a shop, the walls
// of a view) is copied from here, the same bytes its unpacking gives. Each
// entry holds the packed bytes, then the unpacked ones; when the store is
// full it starts again empty.
constexpr int32_t UNPACKED_STORE_SIZE = 1 << 20;
constexpr int16_t UNPACKED_ENTRIES = 64;

struct UNPACKED_ENTRY {
    uint32_t limit;
    uint32_t packed_size;
    uint16_t count;
    int32_t at;
};

uint8_t unpacked_store[UNPACKED_STORE_SIZE];
UNPACKED_ENTRY unpacked_entries[UNPACKED_ENTRIES];
int16_t unpacked_count;
int32_t unpacked_used;

const UNPACKED_ENTRY* find_unpacked(const uint8_t* packed, uint32_t size, uint32_t limit) {
    for (int16_t i = 0; i < unpacked_count; i++) {
        const UNPACKED_ENTRY& e = unpacked_entries[i];
        if (e.limit == limit && e.packed_size == size && std::memcmp(unpacked_store + e.at, packed, size) == 0)
            return &e;
    }
    return nullptr;
}

void keep_unpacked(const uint8_t* packed, uint32_t size, uint32_t limit, const uint8_t* unpacked, uint16_t count) {
    const int32_t bytes = int32_t(size) + count;
    if (bytes > UNPACKED_STORE_SIZE) return;
    if (unpacked_count == UNPACKED_ENTRIES || unpacked_used + bytes > UNPACKED_STORE_SIZE) {
        unpacked_count = 0;
        unpacked_used = 0;
    }
    UNPACKED_ENTRY& e = unpacked_entries[unpacked_count++];
    e = {limit, size, count, unpacked_used};
    std::memcpy(unpacked_store + e.at, packed, size);
    std::memcpy(unpacked_store + e.at + size, unpacked, count);
    unpacked_used += bytes;
}

uint16_t load_packed(const char* name, uint8_t* destination, uint32_t limit) {
    pc::File* file = open_file_retry(name, "rb");
    if (file == nullptr) {
        message_box("Unable to continue");
        shutdown_and_exit();
    }
    // Whole into the scratch area, at most what fits below the button strip.
    const uint32_t size = read_file_to_buffer(file, scratch_picture, PACKED_INPUT_LIMIT);
    uint16_t count;
    // A destination over the packed bytes unpacks as it always did.
    const bool apart = destination >= scratch_picture + size || destination + limit <= scratch_picture;
    if (!apart) {
        count = unpack_lzss(scratch_picture, size, destination, limit);
    } else if (const UNPACKED_ENTRY* e = find_unpacked(scratch_picture, size, limit)) {
        reset_lzss_ring();  // as unpacking leaves it
        count = e->count;
        std::memcpy(destination, unpacked_store + e->at + size, count);
    } else {
        count = unpack_lzss(scratch_picture, size, destination, limit);
        keep_unpacked(scratch_picture, size, limit, destination, count);
    }
    pc::fclose(file);
    return count;
}

uint8_t* cga_byte(int16_t column, int16_t row) {
    return pc::far_ptr(CGA_SEGMENT, uint16_t(row_table[row] + ((row & 1) ? 0x2000 : 0) + column / 4));
}

}  // namespace

// Output byte i is written at ring position (4078 + i) mod 4096, so a match
// from position p at output i reads the byte output d = (4078 + i - p) mod
// 4096 places earlier (4096 when that is 0), or the starting ring when that
// lies before the first byte. The output is the ring's history.
uint16_t unpack_lzss(const uint8_t* input, uint32_t input_size, uint8_t* out, uint32_t limit) {
    reset_lzss_ring();
    if (limit > MAX_DECODED) limit = MAX_DECODED;
    const uint8_t* in = input;
    const uint8_t* const in_end = input + input_size;
    uint32_t o = 0;
    while (o < limit && in < in_end) {
        unsigned flags = *in++;
        // A whole group (at most 17 bytes in, 144 out) without bound checks.
        if (in_end - in >= 16 && limit - o >= 144) {
            for (int item = 0; item < 8; ++item, flags >>= 1) {
                if (flags & 1) {
                    out[o++] = *in++;
                    continue;
                }
                const uint32_t position = in[0] | uint32_t(in[1] & 0xF0) << 4;
                const uint32_t length = (in[1] & 0x0F) + 3u;
                in += 2;
                uint32_t distance = (LZSS_FIRST_WRITE + o - position) & (LZSS_RING_SIZE - 1);
                if (distance == 0) distance = LZSS_RING_SIZE;
                if (distance <= o)
                    copy_match(out + o, distance, length);
                else
                    copy_early_match(out, o, distance, length);
                o += length;
            }
            continue;
        }
        for (int item = 0; item < 8; ++item, flags >>= 1) {
            if (flags & 1) {
                if (in >= in_end) return uint16_t(o);
                out[o++] = *in++;
                if (o >= limit) return uint16_t(o);
                continue;
            }
            if (in_end - in < 2) return uint16_t(o);
            const uint32_t position = in[0] | uint32_t(in[1] & 0xF0) << 4;
            uint32_t length = (in[1] & 0x0F) + 3u;
            in += 2;
            if (length > limit - o) length = limit - o;  // cut inside the match
            uint32_t distance = (LZSS_FIRST_WRITE + o - position) & (LZSS_RING_SIZE - 1);
            if (distance == 0) distance = LZSS_RING_SIZE;
            if (distance <= o)
                copy_match(out + o, distance, length);
            else
                copy_early_match(out, o, distance, length);
            o += length;
            if (o >= limit) return uint16_t(o);
        }
    }
    return uint16_t(o);
}

uint32_t read_file_to_buffer(pc::File* file, uint8_t* destination, uint32_t room) {
    uint32_t total = 0;
    for (;;) {
        const size_t got = pc::fread(file_staging_buffer, 1, FILE_PIECE_SIZE, file);
        const uint32_t take = got < room - total ? uint32_t(got) : room - total;
        std::memcpy(destination + total, file_staging_buffer, take);
        total += take;
        // A short piece is the end of the file; a full buffer cuts it there.
        if (got < FILE_PIECE_SIZE || total >= room) return total;
    }
}

uint16_t load_packed_file(const char* name, uint8_t* destination, uint32_t room) {
    return load_packed(name, destination, room);
}

uint16_t load_packed_file_part(const char* name, uint8_t* destination, uint32_t limit) {
    return load_packed(name, destination, limit);
}

uint32_t find_body_chunk(const uint8_t* picture, uint32_t size) {
    for (uint32_t i = 0; i + 4 <= size; ++i) {
        if (picture[i] == 'B' && picture[i + 1] == 'O' && picture[i + 2] == 'D' && picture[i + 3] == 'Y')
            return i + 8 < size ? i + 8 : size;  // the letters and the unread length
    }
    return size;
}

uint32_t unpack_body_runs(const uint8_t* data, uint32_t end, uint8_t* destination, uint32_t size) {
    const uint32_t pixels = size * 2;
    uint32_t k = 0;
    uint32_t i = 0;
    auto put = [&](uint8_t v) {
        v &= 0x0F;
        if (k & 1)
            destination[k >> 1] = uint8_t(destination[k >> 1] | v);
        else
            destination[k >> 1] = uint8_t(v << 4);
        ++k;
    };
    while (i < end && k < pixels) {
        const uint8_t n = data[i++];
        if (n < 128) {
            for (int c = 0; c <= n && i < end && k < pixels; ++c) put(data[i++]);
        } else {
            if (i >= end) break;
            const uint8_t v = data[i++];
            for (int c = 0; c < 257 - n && k < pixels; ++c) put(v);
        }
    }
    return k;
}

void load_border_picture() {
    if (border_picture_loaded) return;
    load_packed_file("brdr.pac", reinterpret_cast<uint8_t*>(&current_palette), sizeof current_palette);
    border_picture_size = load_packed_file("brdr.pic", window_memory, WINDOW_MEMORY_SIZE);
    window_memory_used = border_picture_size;
    border_picture_loaded = 1;
}

void unpack_border_picture(uint8_t* destination, uint32_t size) {
    load_border_picture();
    const uint32_t data = find_body_chunk(window_memory, border_picture_size);
    unpack_body_runs(window_memory + data, border_picture_size - data, destination, size);
}

void set_tandy_row(int16_t row) { tandy_row_offset = row_table[row]; }

void plot_frame_pixel(int16_t column, int16_t row, uint8_t value) {
    const uint8_t colour = uint8_t(value + 16);  // frame values 1-17 are colours 17-33
    switch (video_type) {
    case VIDEO_CGA: {
        uint8_t* b = cga_byte(column, row);
        const int shift = 6 - 2 * (column & 3);
        *b = uint8_t((*b & ~(3 << shift)) | ((colour_map[colour] & 3) << shift));
        break;
    }
    case VIDEO_EGA: {
        const uint16_t offset = uint16_t(row * 40 + column / 8);
        pc::outp(SEQUENCER, 2);
        pc::outp(SEQUENCER + 1, 0x0F);
        pc::outp(GRAPHICS, 5);  // write mode 2: the CPU byte is the colour
        pc::outp(GRAPHICS + 1, 2);
        pc::outp(GRAPHICS, 8);
        pc::outp(GRAPHICS + 1, uint8_t(0x80 >> (column & 7)));
        (void)pc::peekb(VGA_SEGMENT, offset);  // load the latches
        pc::pokeb(VGA_SEGMENT, offset, colour_map[colour]);
        break;
    }
    case VIDEO_TANDY: {
        uint8_t* b = pc::far_ptr(CGA_SEGMENT, uint16_t(tandy_row_offset + column / 2));
        const uint8_t c = colour_map[colour] & 0x0F;
        *b = (column & 1) ? uint8_t((*b & 0xF0) | c) : uint8_t((*b & 0x0F) | (c << 4));
        break;
    }
    default:
        *pc::far_ptr(VGA_SEGMENT, uint16_t(row * 320 + column)) = colour;
        break;
    }
}

void draw_frame_runs(const uint8_t* data, uint32_t end) {
    constexpr uint32_t screen_pixels = uint32_t(SCREEN_WIDTH) * SCREEN_HEIGHT;
    uint32_t position = 0;
    int16_t tandy_row = -1;
    auto plot = [&](uint8_t v) {
        const int16_t row = int16_t(position / SCREEN_WIDTH);
        if (row != tandy_row && video_type == VIDEO_TANDY) {
            set_tandy_row(row);
            tandy_row = row;
        }
        plot_frame_pixel(int16_t(position % SCREEN_WIDTH), row, v);
    };
    uint32_t i = 0;
    while (i < end && position < screen_pixels) {
        const uint8_t n = data[i++];
        if (n < 128) {
            for (int c = 0; c <= n && i < end && position < screen_pixels; ++c, ++position) {
                const uint8_t v = data[i++];
                if (v != 0) plot(v);
            }
        } else {
            if (i >= end) break;
            const uint8_t v = data[i++];
            const uint32_t count = 257u - n;
            if (v == 0) {
                position += count;  // a transparent run carries on across rows
                continue;
            }
            for (uint32_t c = 0; c < count && position < screen_pixels; ++c, ++position) plot(v);
        }
    }
    if (video_type == VIDEO_EGA) ega_reset_graphics_controller();
}

void draw_window_frame() {
    load_packed_file("window.pac", reinterpret_cast<uint8_t*>(&loaded_palette), sizeof loaded_palette);
    // Colours 0-17 of the frame's set become 16-33.
    switch (video_type) {
    case VIDEO_CGA:
        std::memcpy(current_palette.cga_colour_map + 16, loaded_palette.cga_colour_map, 18);
        break;
    case VIDEO_EGA:
    case VIDEO_TANDY:
        std::memcpy(current_palette.ega_colour_map + 16, loaded_palette.ega_colour_map, 18);
        break;
    default:
        std::memcpy(current_palette.vga_dac + 16 * 3, loaded_palette.vga_dac, 18 * 3);
        break;
    }
    set_palette(&current_palette);

    // The picture goes just above the window memory in use, unreserved.
    int32_t base = window_memory_used;
    if (base < 0) base = 0;
    if (base > WINDOW_MEMORY_SIZE) base = WINDOW_MEMORY_SIZE;
    uint8_t* picture = window_memory + base;
    const uint16_t size = load_packed_file("window.pic", picture, uint32_t(WINDOW_MEMORY_SIZE - base));
    const uint32_t data = find_body_chunk(picture, size);

    hide_pointer_to_draw();
    draw_frame_runs(picture + data, size - data);
    show_pointer_after_drawing();
}
