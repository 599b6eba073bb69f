// Figures seen from the waist up in the view window, and the gear they
// carry; backdrops they stand before.
#pragma once

#include <string>

#include "kit/artkit.h"

namespace kit::art {

// Colour stops for common materials, darkest first.
namespace tone {
constexpr std::initializer_list<uint32_t> skin = {0x1c0c08, 0x6a3a24, 0xb87a58, 0xeab890, 0xfff0e0};
constexpr std::initializer_list<uint32_t> pale = {0x10101a, 0x4a4a60, 0x9a9cb0, 0xd8dce8, 0xffffff};
constexpr std::initializer_list<uint32_t> steel = {0x08090c, 0x30343e, 0x6e7686, 0xb4bcca, 0xffffff};
constexpr std::initializer_list<uint32_t> gold = {0x140a02, 0x5a3c0c, 0xb08a2c, 0xf0d470, 0xfffbe0};
constexpr std::initializer_list<uint32_t> leather = {0x120804, 0x3e2410, 0x744a26, 0xb08050};
constexpr std::initializer_list<uint32_t> wood = {0x140a04, 0x4a2c14, 0x86582c, 0xc09058};
constexpr std::initializer_list<uint32_t> stone = {0x0c0a10, 0x2c2932, 0x57525e, 0x8c8594};
constexpr std::initializer_list<uint32_t> fire = {0x401000, 0xb03000, 0xff8010, 0xffe060, 0xfffff0};
constexpr std::initializer_list<uint32_t> white_hair = {0x2a2a30, 0x76767e, 0xc0c0c8, 0xf4f4f8};
}  // namespace tone

// The backdrops.
void dungeon_backdrop(Canvas& c, Ramp stone, uint32_t seed, int horizon = 62);
void forest_backdrop(Canvas& c, Ramp sky, Ramp leaves, Ramp ground, uint32_t seed);
void night_backdrop(Canvas& c, Ramp sky, Ramp ground, int star_value, uint32_t seed);
void hall_backdrop(Canvas& c, Ramp wall, Ramp banner, uint32_t seed);
void cave_backdrop(Canvas& c, Ramp rock, uint32_t seed);

// A figure from the waist up.
struct Bust {
    float cx = 56;
    float head_y = 28, head_r = 11;
    float head_wide = 1.0f, head_tall = 1.1f;
    float neck = 4.5f;
    float shoulder_y = 52, shoulder_w = 24, shoulder_r = 9.5f;
    float chest_w = 26, chest_h = 24;
    float waist = 0;                      // above 0 the body widens below: robes
    int skin = -1, body = -1, arms = -1;  // materials; arms default to body
    int ears = 0;                         // 0 round, 1 pointed, 2 none (hidden)
    float ear_size = 1.0f;
};

// Draws the bust; `breath` (0-2) lifts the chest and shoulders.
void draw_bust(Scene& s, const Bust& b, float breath);
// The depth of the head's surface at (x, y), where features sit.
float face_z(const Bust& b, float x, float y);
// The face of a bust: eyes (with pupils when `pupil` >= 0), brows, nose.
void draw_face(Scene& s, const Bust& b, int eye, int pupil, bool closed, float brow_tilt = 0.0f, float eye_gap = 4.3f);
// Where the eyes of a bust are, to own them in a blink.
struct Box {
    int x0, y0, x1, y1;
    bool operator()(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
Box eye_box(const Bust& b, float eye_gap = 4.3f);
// The pixels breathing may change: below the chin, away from the boxes given.
std::function<bool(int, int)> chest_region(const Bust& b, std::vector<Box> except = {});

// An arm from the shoulder through the elbow to the hand.
void arm(Scene& s, V3 shoulder, V3 elbow, V3 hand_at, float r_upper, float r_lower, int sleeve, int hand_mat);

// Headgear and hair.
void pointed_hat(Scene& s, const Bust& b, float height, float lean, float brim);
void hood(Scene& s, const Bust& b, float depth);
void helmet(Scene& s, const Bust& b, bool nasal, bool plume_holder);
void horns(Scene& s, const Bust& b, float size, float curl);
void beard(Scene& s, const Bust& b, float length, float width);
void long_hair(Scene& s, const Bust& b, float length);
void crown(Scene& s, const Bust& b, int points);

// Gear.
void sword(Scene& s, int blade_mat, int hilt_mat, V3 grip, V3 dir, float length, float width = 3.2f);
void staff(Scene& s, int wood_mat, V3 bottom, V3 top, float r = 1.4f);
void round_shield(Scene& s, V3 c, float r);
void cape(Scene& s, const Bust& b, float width, float top_y);

}  // namespace kit::art
