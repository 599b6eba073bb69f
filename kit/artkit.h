// Shared painters of the view pictures: backdrops, light and shadow, and
// the pieces figures are built from.
#pragma once

#include <string>

#include "kit/canvas.h"
#include "kit/noise.h"
#include "kit/scene.h"
#include "kit/files.h"
#include "kit/views.h"

namespace kit::art {

constexpr int W = kViewW, H = kViewH;

// Backdrops.
void vertical_gradient(Canvas& c, Ramp r, int y0, int y1, float top, float bottom);
void stone_wall(Canvas& c, Ramp r, uint32_t seed, int y0, int y1, int bw = 16, int bh = 9, float base = 0.42f);
void flagstones(Canvas& c, Ramp r, int horizon, uint32_t seed, float near = 0.55f, float far = 0.15f);
void planks(Canvas& c, Ramp r, int y0, int y1, int width, uint32_t seed, float base = 0.5f);
void sky(Canvas& c, Ramp r, int y0, int y1, uint32_t seed, float clouds = 0.3f);
void hills(Canvas& c, Ramp r, int base_y, float height, uint32_t seed, float shade = 0.45f);
void grass(Canvas& c, Ramp r, int y0, int y1, uint32_t seed);
void pine(Canvas& c, Ramp leaves, Ramp trunk, float x, float base_y, float height, uint32_t seed);
void stars(Canvas& c, int value, int y0, int y1, uint32_t seed, int count);

// Light: multiplies shades towards the edges, or around a point.
void vignette(Canvas& c, float amount);
void light_pool(Canvas& c, float cx, float cy, float r, float amount);
void shadow(Canvas& c, float cx, float cy, float rx, float ry, float factor);

// A flame of the fire ramp (bright core) rising from (x, base) to height h;
// `phase` changes its flicker.
void flame(Canvas& c, Ramp fire, float x, float base, float h, float w, int phase);
// A torch on a wall bracket with its flame.
void wall_torch(Canvas& c, Ramp wood, Ramp fire, float x, float y, int phase);

// Figure pieces.
struct Eyes {
    V3 left, right;
    float r = 1.6f;
};
// Two eyes as glowing or plain balls; closed eyes become lids of the lid material.
void eyes(Scene& s, const Eyes& e, int eye_mat, int pupil_mat, int lid_mat, bool closed);
// A cone from a base circle (centre, radius) to an apex, made of rings of
// spheres: hats, horns, ears, claws.
void cone(Scene& s, V3 base, float r, V3 apex, float tip_r = 0.4f);
// A curved horn along a Catmull-Rom path, thinning to a point.
void horn(Scene& s, const std::vector<V3>& path, float r0);
// A blade: a flat plate from hilt to tip with a ridge.
void blade(Scene& s, V3 hilt, V3 tip, float width);
// A flat band from a to b (straps, belts, ribbons).
void strap(Scene& s, V3 a, V3 b, float width);
// Fingers are too small here: a hand is a ball, a fist a squashed ball.
void hand(Scene& s, V3 c, float r);

// The usual ramps.
std::vector<Dac> metal_ramp(int n, uint32_t dark, uint32_t light);

// Gives the picture's ink (outline) colour as value 0 and returns it.
int ink(Colours& c);

// Chooses the picture's values from its canvas.
Image finish(Canvas& c);

}  // namespace kit::art
