// The play screen and its view window: the first-person view or a picture
// at (16, 15), the label strip under it, the party lines at the bottom.
#pragma once

#include <cstdint>

#include "engine/records.h"

constexpr int16_t VIEW_LEFT = 16;
constexpr int16_t VIEW_TOP = 15;
constexpr int16_t LABEL_TOP = 103;
constexpr int16_t LABEL_TEXT_Y = 105;
constexpr int16_t LABEL_CENTRE_X = 72;
constexpr int16_t LABEL_CHARACTERS = 14;
constexpr int16_t PARTY_LINE_CHARACTERS = 39;
constexpr uint8_t PARTY_LINE_COLOUR = 229;

// Pictures 0-37 are animated, 38-44 still, 45 and up the numbered slots.
constexpr int16_t ANIMATED_PICTURES = 38;
constexpr int16_t NAMED_PICTURES = 45;
// The highest picture number a monster or a special square may name.
constexpr int16_t LAST_PICTURE = 74;
extern const char* const picture_names[NAMED_PICTURES];

// Loads and shows the play screen and keeps its off-screen copy with the
// sheet of background pieces below it.
void load_play_screen();
// The view from column x and map row `row` (0 the north) towards facing.
void draw_view(int16_t x, int16_t row, int16_t facing, const MAP* map);
void clear_view();
void clear_view_label();
// The first 14 characters of the text, centred under the view.
void show_view_label(const char* text);
void show_picture(int16_t number);
void draw_party_line(const char* text, int16_t row);
