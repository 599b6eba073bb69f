// Animated view pictures: 112 by 88 frames kept as XOR differences between
// pairs of frames, moved through by a small script of channels with waits.
// The idle tick advances it, at most ten times a second.
#pragma once

#include <cstdint>

#include "pc/pc.h"

constexpr int16_t PICTURE_WIDTH = 112;
constexpr int16_t PICTURE_HEIGHT = 88;
constexpr int32_t PICTURE_FRAME_SIZE = 112 * 88;  // 9,856
// The frame lies in the full-picture buffer above the deltas.
constexpr int32_t PICTURE_FRAME_OFFSET = 32000;
constexpr int32_t FRAME_DELTAS_ROOM = 32000;

constexpr int16_t CHANNEL_SLOTS = 4;
constexpr int16_t CHANNEL_LINE_SIZE = 512;
// The frame number of the all-zero frame that frame 0 is built from.
constexpr int16_t EMPTY_FRAME = 255;
constexpr uint32_t ANIMATION_TICK_MS = 100;

// View pictures, one byte a pixel (values 0-63, shown from colour 128).
extern uint8_t* const picture_frame;
// Where view pictures go on the screen.
extern int16_t picture_x;
extern int16_t picture_y;

extern uint8_t* const frame_deltas;
// Bytes of deltas that the last load decoded.
extern uint16_t frame_deltas_size;

extern int16_t channel_count;
extern char channel_line[CHANNEL_SLOTS][CHANNEL_LINE_SIZE];
extern int16_t channel_position[CHANNEL_SLOTS];
extern int16_t channel_wait[CHANNEL_SLOTS];
extern int16_t channel_frame[CHANNEL_SLOTS];
extern uint8_t frame_redraw;
// The millisecond clock at the last tick.
extern uint32_t animation_tick_time;

// 0, or -1 when the script cannot be opened (then nothing moves).
int16_t load_animation(const char* base_path);
void start_animation();
// -1 when it was too early for a tick, else 0.
int16_t animation_tick(int16_t force);
void stop_animation();
void install_picture_palette();

void read_animation_script(pc::File* file);
// Reads the decimal number at *text and moves past it; 0 when no digit is
// there. Values beyond 32767 stay at 32767.
int16_t parse_script_number(const char** text);
// The delta data between two frames and its length; -1 when no record holds
// the pair.
int32_t find_frame_delta(int16_t from, int16_t to, uint16_t* length);
void apply_frame_delta(const uint8_t* data, uint16_t length);
// 1 when the frame now shows `to` (also when from equals to), 0 when no
// delta joins the two and the frame stays as it was.
int16_t change_frame(int16_t from, int16_t to);
