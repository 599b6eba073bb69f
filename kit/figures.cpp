/*
 * Builds figures and their gear from simple solids in a Scene, and paints the flat backdrops
 * behind them on a Canvas. A Bust holds the measurements that the head, face, hair and headgear
 * helpers share, so changing it moves them together. Larger z is nearer the viewer, and the head
 * is centred at z 18. Arms, swords, staffs, busts and faces select their own materials; the hats,
 * hood, helmet, horns, beard, hair, crown, shield and cape use whichever is current, so select one
 * before calling them.
 */
#include "kit/figures.h"

#include <algorithm>
#include <cmath>

namespace kit::art {

void dungeon_backdrop(Canvas& c, Ramp stone, uint32_t seed, int horizon) {
    stone_wall(c, stone, seed, 0, horizon - 1, 16, 9, 0.36f);
    flagstones(c, stone, horizon, seed + 1, 0.42f, 0.12f);
}

void forest_backdrop(Canvas& c, Ramp skyr, Ramp leaves, Ramp ground, uint32_t seed) {
    sky(c, skyr, 0, 50, seed, 0.35f);
    hills(c, leaves, 52, 10, seed + 1, 0.25f);
    // A fixed seed gives the same trees on each call. The grass is painted after them and covers
    // trunk feet that reach below row 64.
    Rng rng(seed);
    for (int i = 0; i < 9; ++i) pine(c, leaves, ground, rng.range(-5, 117), rng.range(56, 66), rng.range(30, 48), seed + i);
    grass(c, ground, 64, 87, seed + 3);
}

void night_backdrop(Canvas& c, Ramp skyr, Ramp ground, int star_value, uint32_t seed) {
    vertical_gradient(c, skyr, 0, 70, 0.05f, 0.45f);
    stars(c, star_value, 0, 50, seed, 40);
    hills(c, ground, 70, 14, seed + 1, 0.2f);
}

void hall_backdrop(Canvas& c, Ramp wall, Ramp banner, uint32_t seed) {
    stone_wall(c, wall, seed, 0, 87, 22, 11, 0.42f);
    for (float bx : {14.0f, 98.0f}) {
        // The middle of the lower edge stops at row 44 while the corners reach 50, giving a
        // swallowtail. The sine makes vertical folds, and the last term darkens the cloth by 0.2
        // at row 50.
        fill_polygon(c.w, c.h, {{bx - 9, 0}, {bx + 9, 0}, {bx + 9, 50}, {bx, 44}, {bx - 9, 50}}, [&](int x, int y) {
            c.set(x, y, banner, 0.55f + std::sin((x - bx) * 0.5f) * 0.15f - y * 0.004f);
        });
    }
    // Comes last so that the banners darken towards the edges along with the wall.
    vignette(c, 0.5f);
}

void cave_backdrop(Canvas& c, Ramp rock, uint32_t seed) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float n = fbm(x * 0.06f, y * 0.06f, 4, seed);
            // A second sample 1.5 pixels right and down gives the slope: rock brightens where the
            // noise falls that way and darkens where it rises, which reads as relief.
            const float e = fbm((x + 1.5f) * 0.06f, (y + 1.5f) * 0.06f, 4, seed);
            c.set(x, y, rock, 0.28f + (n - 0.5f) * 0.4f + (n - e) * 3.0f);
        }
    vignette(c, 0.6f);
}

void draw_bust(Scene& s, const Bust& b, float breath) {
    // Rows grow downwards, so lift is subtracted; a full breath of 2 raises the shoulders by 1.2
    // pixels.
    const float lift = breath * 0.6f;
    const int arms = b.arms >= 0 ? b.arms : b.body;
    const int body = s.object();
    // A torso with sloping shoulders, wide at the chest, narrower at the waist.
    s.use(b.body, body);
    const float top = b.shoulder_y - b.shoulder_r * 0.95f - lift;
    const float span = b.shoulder_w + b.shoulder_r * 0.75f;
    // Only the upper three rings rise with the breath. The chest ring merely widens and the lowest
    // two stay fixed, so the waist does not move. The head ignores breath too, which lets
    // chest_region leave it out.
    s.lathe(b.cx, 4, {{top, b.neck + 2, 7},
                      {b.shoulder_y - b.shoulder_r * 0.45f - lift, span * 0.8f, 11},
                      {b.shoulder_y + 2 - lift, span + lift * 0.3f, 13},
                      {b.shoulder_y + b.chest_h * 0.55f, b.chest_w + lift * 0.6f, 14},
                      {b.shoulder_y + b.chest_h * 1.05f, b.chest_w * 0.84f + b.waist * 8, 12},
                      {96, b.chest_w * 0.9f + b.waist * 14, 12}});
    s.use(arms, body);
    s.sphere({b.cx - b.shoulder_w, b.shoulder_y + 2 - lift, 6}, b.shoulder_r * 0.8f);
    s.sphere({b.cx + b.shoulder_w, b.shoulder_y + 2 - lift, 6}, b.shoulder_r * 0.8f);
    s.use(b.skin);
    s.capsule({b.cx, b.head_y + b.head_r * 0.6f, 8}, {b.cx, b.shoulder_y - lift, 8}, b.neck, b.neck + 1.5f);
    s.use(b.skin);
    s.ellipsoid({b.cx, b.head_y, 18}, {b.head_r * b.head_wide, b.head_r * b.head_tall, b.head_r});
    if (b.ears == 0) {
        s.ellipsoid({b.cx - b.head_r * b.head_wide, b.head_y + 1, 14}, {2.2f * b.ear_size, 3.2f * b.ear_size, 2});
        s.ellipsoid({b.cx + b.head_r * b.head_wide, b.head_y + 1, 14}, {2.2f * b.ear_size, 3.2f * b.ear_size, 2});
    } else if (b.ears == 1) {
        const float e = b.ear_size;
        s.capsule({b.cx - b.head_r * b.head_wide + 1, b.head_y + 1, 14}, {b.cx - b.head_r * b.head_wide - 8 * e, b.head_y - 5 * e, 12}, 2.8f, 0.5f);
        s.capsule({b.cx + b.head_r * b.head_wide - 1, b.head_y + 1, 14}, {b.cx + b.head_r * b.head_wide + 8 * e, b.head_y - 5 * e, 12}, 2.8f, 0.5f);
    }
}

// The depth of the head's surface at (x, y), where features sit.
float face_z(const Bust& b, float x, float y) {
    const float u = (x - b.cx) / (b.head_r * b.head_wide), v = (y - b.head_y) / (b.head_r * b.head_tall);
    // Solves the head ellipsoid for its front surface: a default head gives 29 at its centre. The
    // 0.05 floor keeps the root real for points outside the outline.
    return 18 + b.head_r * std::sqrt(std::max(0.05f, 1 - u * u - v * v));
}

void draw_face(Scene& s, const Bust& b, int eye, int pupil, bool closed, float brow_tilt, float eye_gap) {
    const float ey = b.head_y - 0.5f;
    // The minimum applies to heads with a radius below about 8.8, whose eyes would otherwise be
    // too small to show.
    const float r = std::max(1.15f, b.head_r * 0.13f);
    const float lx = b.cx - eye_gap, rx = b.cx + eye_gap;
    eyes(s, {{lx, ey, face_z(b, lx, ey) - r * 0.5f}, {rx, ey, face_z(b, rx, ey) - r * 0.5f}, r}, eye, pupil, b.skin, closed);
    s.use(b.skin);
    // Brows and the nose stand on the face.
    for (int side : {-1, 1}) {
        // x0 is the outer end and x1 the inner. A positive tilt raises the outer end and lowers
        // the inner one, for a frown; a tilt of 1 puts them 2 pixels apart.
        const float x0 = b.cx + side * (eye_gap + 2.5f), x1 = b.cx + side * (eye_gap - 2.2f), y0 = ey - 2.6f - brow_tilt, y1 = ey - 2.6f + brow_tilt;
        s.capsule({x0, y0, face_z(b, x0, y0) + 0.2f}, {x1, y1, face_z(b, x1, y1) + 0.4f}, 1.0f, 1.0f);
    }
    s.capsule({b.cx, ey + 0.5f, face_z(b, b.cx, ey) + 0.2f}, {b.cx, ey + 4.2f, face_z(b, b.cx, ey + 4) + 1.2f}, 0.9f, 1.5f);
}

Box eye_box(const Bust& b, float eye_gap) {
    // Both ends count as inside the box. A default bust gives columns 48 to 63 and rows 25 to 30.
    const int x0 = int(b.cx - eye_gap - 3), x1 = int(b.cx + eye_gap + 3);
    const int y0 = int(b.head_y - 3), y1 = int(b.head_y + 2);
    return {x0, y0, x1, y1};
}

std::function<bool(int, int)> chest_region(const Bust& b, std::vector<Box> except) {
    const float top = b.shoulder_y - b.shoulder_r - 3;
    const float chin = b.head_y + b.head_r * b.head_tall;
    // Captures copies, so the test may outlive the bust and the list. For a default bust top is
    // 39.5 and chin 40.1, so row 41 is the first accepted.
    return [=](int x, int y) {
        if (y < top || y < chin) return false;
        for (const Box& e : except)
            if (e(x, y)) return false;
        return true;
    };
}

void arm(Scene& s, V3 shoulder, V3 elbow, V3 hand_at, float r_upper, float r_lower, int sleeve, int hand_mat) {
    s.use(sleeve);
    // Both capsules have the same radius at the elbow, so the joint shows no step.
    s.capsule(shoulder, elbow, r_upper, r_lower + 0.5f);
    s.capsule(elbow, hand_at, r_lower + 0.5f, r_lower);
    s.use(hand_mat);
    hand(s, hand_at, r_lower + 0.6f);
}

void pointed_hat(Scene& s, const Bust& b, float height, float lean, float brim) {
    const float base_y = b.head_y - b.head_r * 0.55f;
    if (brim > 0) s.ellipsoid({b.cx, base_y + 1, 18}, {b.head_r + brim, 2.2f, b.head_r + brim * 0.6f});
    // The middle point takes 0.4 of the lean at half the height, so a leaning hat bends more
    // towards its tip.
    std::vector<V3> path = {{b.cx, base_y, 18}, {b.cx + lean * 0.4f, base_y - height * 0.5f, 16}, {b.cx + lean, base_y - height, 12}};
    s.tube(path, {b.head_r * 0.95f, b.head_r * 0.5f, 0.6f}, 24);
}

void hood(Scene& s, const Bust& b, float depth) {
    // With a default head the front reaches z 25.2, behind the face at 29, so the face stays
    // uncovered.
    s.ellipsoid({b.cx, b.head_y - 2, 12}, {b.head_r * 1.38f, b.head_r * 1.42f, b.head_r * 1.2f});
    s.ellipsoid({b.cx, b.head_y + b.head_r * 1.2f, 8}, {b.head_r * 1.8f, b.head_r * 0.7f, b.head_r});
    (void)depth;
}

void helmet(Scene& s, const Bust& b, bool nasal, bool plume_holder) {
    s.ellipsoid({b.cx, b.head_y - b.head_r * 0.42f, 17}, {b.head_r * 1.1f, b.head_r * 0.88f, b.head_r * 1.05f});
    s.capsule({b.cx - b.head_r * 1.08f, b.head_y - b.head_r * 0.3f, 18}, {b.cx + b.head_r * 1.08f, b.head_y - b.head_r * 0.3f, 18}, 1.3f, 1.3f);
    // Both ends are measured from the face surface, so the nose guard stands in front of it for
    // any head size.
    if (nasal) s.capsule({b.cx, b.head_y - b.head_r * 0.3f, face_z(b, b.cx, b.head_y) + 1}, {b.cx, b.head_y + 4, face_z(b, b.cx, b.head_y + 4) + 2}, 1.1f, 0.9f);
    if (plume_holder) s.capsule({b.cx, b.head_y - b.head_r * 1.1f, 18}, {b.cx, b.head_y - b.head_r * 1.45f, 18}, 1.3f, 1.3f);
}

void horns(Scene& s, const Bust& b, float size, float curl) {
    for (int side : {-1, 1}) {
        const float x = b.cx + side * b.head_r * 0.75f;
        // Curl pulls the tip in and down: at size 1 it goes from 11 out and 14 up at curl 0 to 5
        // out and 4.2 up at curl 1, besides the offsets that scale with the head.
        horn(s, {{x, b.head_y - b.head_r * 0.6f, 16}, {x + side * 6 * size, b.head_y - b.head_r * 0.9f - 3 * size, 14},
                 {x + side * 10 * size, b.head_y - b.head_r * 1.2f - 8 * size * (1 - curl), 12},
                 {x + side * (11 - curl * 6) * size, b.head_y - b.head_r * 1.3f - 14 * size * (1 - curl * 0.7f), 12}},
             2.6f * size);
    }
}

void beard(Scene& s, const Bust& b, float length, float width) {
    // The 0.35 and 0.65 add up to one, so the beard ends exactly length below its anchor at three
    // quarters of the head radius.
    s.ellipsoid({b.cx, b.head_y + b.head_r * 0.75f + length * 0.35f, 18 + b.head_r * 0.55f}, {b.head_r * width, length * 0.65f, b.head_r * 0.55f});
    for (int side : {-1, 1})
        s.capsule({b.cx + side * 4.5f, b.head_y + 5, face_z(b, b.cx + side * 4.5f, b.head_y + 5) + 0.5f},
                  {b.cx + side * 0.8f, b.head_y + 4, face_z(b, b.cx, b.head_y + 4) + 1.5f}, 1.4f, 1.1f);
}

void long_hair(Scene& s, const Bust& b, float length) {
    // Set further back than the head, so hair frames the face without covering it.
    s.ellipsoid({b.cx, b.head_y - 2.5f, 14}, {b.head_r * 1.14f, b.head_r * 1.06f, b.head_r * 1.05f});
    for (int side : {-1, 1})
        s.capsule({b.cx + side * b.head_r * 0.9f, b.head_y, 12}, {b.cx + side * b.head_r * 1.1f, b.head_y + length, 8}, b.head_r * 0.38f, b.head_r * 0.28f);
}

void crown(Scene& s, const Bust& b, int points) {
    const float y = b.head_y - b.head_r * 0.7f;
    s.capsule({b.cx - b.head_r * 0.9f, y, 20}, {b.cx + b.head_r * 0.9f, y, 20}, 1.8f, 1.8f);
    for (int i = 0; i < points; ++i) {
        // Spikes run from edge to edge, so points must be at least 2. Five on a head of radius 11
        // stand 4.4 apart.
        const float x = b.cx - b.head_r * 0.8f + i * (1.6f * b.head_r / (points - 1));
        cone(s, {x, y - 1, 21}, 1.3f, {x, y - 6, 21});
    }
}

void sword(Scene& s, int blade_mat, int hilt_mat, V3 grip, V3 dir, float length, float width) {
    const V3 d = normalize(dir);
    // Perpendicular to both blade and z, so the crossguard lies in the picture plane; dir must not
    // point straight along z.
    const V3 side = normalize(cross(d, {0, 0, 1}));
    s.use(hilt_mat);
    s.capsule(grip - d * 4, grip + d * 2, 1.2f, 1.2f);
    s.capsule(grip + d * 2 + side * 5, grip + d * 2 - side * 5, 1.2f, 1.2f);
    s.sphere(grip - d * 5, 1.8f);
    s.use(blade_mat);
    // The blade begins 3 beyond the grip, past the guard, and length counts from there.
    blade(s, grip + d * 3, grip + d * (3 + length), width);
}

void staff(Scene& s, int wood_mat, V3 bottom, V3 top, float r) {
    s.use(wood_mat);
    s.capsule(bottom, top, r, r * 0.9f);
}

void round_shield(Scene& s, V3 c, float r) {
    s.ellipsoid(c, {r, r, r * 0.3f});
}

void cape(Scene& s, const Bust& b, float width, float top_y) {
    // Negative depths keep the cape behind the torso, whose axis is at z 4; it flares to 1.3 times
    // the width at row 90.
    s.plate({{b.cx - width, top_y, -2}, {b.cx + width, top_y, -2}, {b.cx + width * 1.3f, 90, -6}, {b.cx - width * 1.3f, 90, -6}});
}

}  // namespace kit::art
