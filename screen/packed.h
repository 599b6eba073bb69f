// Packed picture and palette files: the LZSS coding with its 4096-byte ring,
// the loaders, and the two BODY pictures of the window system (the border
// picture and the window frame).
#pragma once

#include <cstdint>

#include "pc/pc.h"

constexpr int LZSS_RING_SIZE = 4096;
constexpr int LZSS_FIRST_WRITE = 4078;  // positions before it start as spaces
constexpr int FILE_PIECE_SIZE = 2048;

// The ring as it stands before the first output byte.
extern uint8_t lzss_ring[LZSS_RING_SIZE];
// Pieces of a file pass through here on their way to the scratch area.
extern uint8_t file_staging_buffer[FILE_PIECE_SIZE];

// Decoded size of brdr.pic, which lies at window memory offset 0 while
// border_picture_loaded is set.
extern uint16_t border_picture_size;

// Decodes `input_size` packed bytes into `destination`, stopping when the
// input runs out or `limit` bytes are out; returns the count. Nothing is
// read past the input or written past the limit.
uint16_t unpack_lzss(const uint8_t* input, uint32_t input_size, uint8_t* destination,
                     uint32_t limit);

// Opens, reads and decodes a packed file into `destination`, which has room
// for `room` bytes; returns the decoded size. A missing file ends the
// program after the disk-error box and "Unable to continue".
uint16_t load_packed_file(const char* name, uint8_t* destination, uint32_t room);
// The same, stopping as soon as `limit` bytes are out.
uint16_t load_packed_file_part(const char* name, uint8_t* destination, uint32_t limit);
// Reads the rest of an open file in pieces, at most `room` bytes; returns the
// count stored.
uint32_t read_file_to_buffer(pc::File* file, uint8_t* destination, uint32_t room);

// Offset of the first pixel byte of a decoded BODY picture of `size` bytes:
// 8 past the first "BODY". A picture without one is empty: `size`.
uint32_t find_body_chunk(const uint8_t* picture, uint32_t size);

// Decodes BODY runs from `data` up to `end` into a 4-bit buffer of `size`
// bytes, two pixels a byte, the first (even) pixel in the high nibble;
// returns the number of pixels stored.
uint32_t unpack_body_runs(const uint8_t* data, uint32_t end, uint8_t* destination, uint32_t size);

void load_border_picture();
void unpack_border_picture(uint8_t* destination, uint32_t size);

void draw_window_frame();
// The frame's runs drawn from (0, 0) in raster order, value 0 transparent,
// at most the whole screen; each pixel goes through plot_frame_pixel.
void draw_frame_runs(const uint8_t* data, uint32_t end);
void plot_frame_pixel(int16_t column, int16_t row, uint8_t value);
void set_tandy_row(int16_t row);
