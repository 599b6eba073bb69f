// The pictures of the character classes.
#include <cmath>
#include <stdexcept>

#include "kit/artdefs.h"

namespace kit {

namespace art {

namespace {

// Starts from the lit material and then overrides only its ambient and diffuse shares, so whatever
// else lit sets stays in force. Each bust below takes its skin from here, so a change shows on all
// eight faces.
Material skin_of(Ramp r) {
    Material m = lit(r, 0.15f);
    m.ambient = 0.3f;
    m.diffuse = 0.8f;
    return m;
}

// Writes straight to the canvas, so callers run it after the scene is rendered; done earlier, the
// face would be drawn over it. Pixels more than 2 from b.cx are raised by smile, and the row is
// cut to a whole number. With head_y at 30 the middle lies on row 36, and the ends reach row 35
// only once smile exceeds 0.5.
void mouth(Canvas& cv, const Bust& b, Ramp skin, float smile) {
    for (int x = int(b.cx - 3); x <= int(b.cx + 3); ++x)
        cv.set(x, int(b.head_y + 6.5f - (std::abs(x - b.cx) > 2 ? smile : 0)), skin, 0.15f);
}

// Shows the pattern that the other builders follow. The colours are claimed first, then the bust's
// measures are set, then the moving parts are listed, and last comes a paint function that draws
// one whole frame from the state of each part. Paint claims no colours itself; it uses only the
// ramps and numbers taken beforehand.
ViewArt warrior() {
    ViewArt v;
    v.title = "warrior: breathes, blinks, the torch flickers";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp stone = c.ramp(8, tone::stone);
    const Ramp skin = c.ramp(8, tone::skin);
    const Ramp steel = c.ramp(10, tone::steel);
    const Ramp blue = c.ramp(8, {0x020818, 0x0a2050, 0x1a4494, 0x4a7ad8});
    const Ramp plume = c.ramp(6, {0x300004, 0x900c18, 0xe02a38, 0xff8088});
    const Ramp gold = c.ramp(6, tone::gold);
    const Ramp fire = c.ramp(6, tone::fire);
    const Ramp wood = c.ramp(4, tone::wood);
    Bust g;
    g.head_y = 30, g.head_r = 9.5f, g.shoulder_y = 55, g.shoulder_w = 24, g.shoulder_r = 11;
    // The box is worked out from the bust, so g must have its final measures by this point.
    const Box eyes_b = eye_box(g);
    const Box torch{94, 0, 111, 36};
    // The order here fixes the index that paint reads: k[0] is the chest, k[1] the eyes, k[2] the
    // torch. The leading number is the count of states, so the numbers after # in the string must
    // stay below it. Reordering the parts means renumbering every k[...] in paint.
    v.parts = {
        {3, chest_region(g, {eyes_b, torch}), "#0d5#1d5#2d8#1d5"},
        {2, eyes_b, "#0d36#1d2#0d30#1d2"},
        {3, torch, "#0d2#1d1#2d2#1d2#0d1#2d2"},
    };
    // Captures by value, because paint is called after this function has returned and its locals
    // are gone. The ramps, the boxes and g therefore travel inside the lambda as copies.
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        dungeon_backdrop(cv, stone, 81);
        wall_torch(cv, wood, fire, 104, 14, k[2]);
        // Comes before the scene is rendered, so it affects the backdrop and torch but leaves the
        // figure alone.
        vignette(cv, 0.5f);
        Scene s(W, H);
        s.ink = k_ink;
        // The captured g is read-only inside the lambda, and material numbers belong to the Scene
        // made for this frame. So each frame fills in a fresh copy of the bust instead of keeping
        // the numbers in g.
        Bust b = g;
        b.skin = s.material(skin_of(skin));
        b.body = s.material(metal(steel));
        const int m_blue = s.material(lit(blue, 0.1f, Pattern::cloth, 0.1f, 1));
        const int m_plume = s.material(lit(plume, 0.1f, Pattern::fur, 0.2f, 1.5f));
        const int m_gold = s.material(metal(gold));
        const int m_steel = b.body;
        const int m_eye = s.material(glowing(steel, 1.0f));
        const int m_pupil = s.material(glowing(blue, 0.1f));
        draw_bust(s, b, float(k[0]));
        s.use(m_blue);
        // Only the two upper corners follow the breath: their height goes 58, 57.5, 57 for states
        // 0, 1 and 2, while the lower ones stay at 90. The cloth stretches with the chest instead
        // of sliding up as a whole.
        s.plate({{b.cx - 14, 58 - k[0] * 0.5f, 20}, {b.cx + 14, 58 - k[0] * 0.5f, 20}, {b.cx + 15, 90, 19}, {b.cx - 15, 90, 19}});
        s.use(m_gold);  // a lion's head of sorts: a ring and a bar
        // A larger z is nearer the viewer. The cloth lies at z 19 to 20, so the emblem is centred
        // at 21 to stay in front of it.
        s.ellipsoid({b.cx, 72, 21}, {5, 5, 1});
        // Sword raised in the right hand, the shield on the left arm.
        arm(s, {b.cx - 24, 58, 8}, {b.cx - 36, 56, 16}, {b.cx - 34, 40, 22}, 7, 5.5f, m_steel, m_steel);
        // The y axis runs down the canvas, so a direction with y at -1 points the blade upwards.
        // The start is 2 above and 2 in front of the point where the arm ends, which keeps the
        // sword in the hand if both are moved together.
        sword(s, m_steel, m_gold, {b.cx - 34, 38, 24}, {0.15f, -1, 0}, 30, 4);
        arm(s, {b.cx + 24, 58, 8}, {b.cx + 30, 70, 16}, {b.cx + 26, 76, 22}, 7, 5.5f, m_steel, m_steel);
        // The arm and sword helpers are given materials of their own, so the one wanted for the
        // next plain shape is chosen again after them.
        s.use(m_blue);
        s.ellipsoid({b.cx + 30, 72, 24}, {13, 16, 4});
        s.use(m_gold);
        // The bars lie at z 28, the foremost point of the shield (24 plus its depth of 4). They
        // reach 14 up and down and 11 to each side, 2 short of the shield's radii of 16 and 13, so
        // its blue rim stays visible.
        s.capsule({b.cx + 30, 58, 28}, {b.cx + 30, 86, 28}, 1.4f, 1.4f);
        s.capsule({b.cx + 19, 70, 28}, {b.cx + 41, 70, 28}, 1.4f, 1.4f);
        s.use(m_steel);
        helmet(s, b, true, true);
        s.use(m_plume);
        // The tube takes one radius for each point, so the two lists must keep the same length.
        // The falling z carries the plume back over the helmet.
        s.tube({{b.cx, b.head_y - 14, 18}, {b.cx + 8, b.head_y - 20, 12}, {b.cx + 18, b.head_y - 14, 6}}, {3, 3.5f, 2}, 20);
        draw_face(s, b, m_eye, m_pupil, k[1] == 1, 0.4f, 3.8f);
        s.render(cv);
        // The last touch before the canvas is quantized, since the mouth is set pixel by pixel and
        // is not a shape in the scene.
        mouth(cv, b, skin, 0);
        return cv.quantize();
    };
    return v;
}

ViewArt paladin() {
    ViewArt v;
    v.title = "paladin: breathes, a holy light shimmers";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp light = c.ramp(8, {0x3a2a10, 0x8a6a30, 0xe0c070, 0xfff4d0});
    const Ramp skin = c.ramp(8, tone::skin);
    const Ramp steel = c.ramp(10, {0x0a0a0c, 0x3a3c44, 0x8a8e9c, 0xd8dce8, 0xffffff});
    const Ramp tabard = c.ramp(8, {0x4a4a50, 0x9a9aa4, 0xdedee6, 0xffffff});
    const Ramp gold = c.ramp(8, tone::gold);
    const Ramp hair = c.ramp(6, {0x2a1804, 0x7a5010, 0xc89830, 0xf8e080});
    const Ramp eye = c.ramp(3, {0x102040, 0x6090d0, 0xffffff});
    Bust g;
    g.head_y = 30, g.head_r = 9.5f, g.shoulder_y = 55, g.shoulder_w = 24, g.shoulder_r = 11;
    const Box eyes_b = eye_box(g);
    // The two regions are kept apart by the row: breathing owns rows below 60, the light rows up
    // to 60. The light also leaves out the eyes and a circle of radius 18 round (56, 30), the same
    // centre that paint uses for the rays. Move one centre and the other must follow.
    v.parts = {
        {3, [=](int x, int y) { return chest_region(g, {eyes_b})(x, y) && y > 60; }, "#0d6#1d5#2d8#1d5"},
        {3, [=](int x, int y) { return y <= 60 && !eyes_b(x, y) && std::hypot(x - 56.0f, y - 30.0f) > 18; }, "#0d3#1d3#2d3#1d3"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        // A golden radiance behind him.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float d = std::hypot(x - 56.0f, y - 30.0f);
                const float a = std::atan2(y - 30.0f, x - 56.0f);
                // Brightness starts at 0.85 in the centre and falls by 0.011 a pixel, so it is
                // about 0.30 at distance 50, with a ripple of 0.12 either way. The factor 12 gives
                // twelve rays; it must be a whole number, or a seam would show where atan2 jumps
                // from pi to -pi. Each state turns the rays by 0.52 / 12, roughly 2.5 degrees.
                float s = 0.85f - d * 0.011f + std::sin(a * 12 + k[1] * 0.52f) * 0.12f;
                cv.set(x, y, light, s);
            }
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(skin_of(skin));
        b.body = s.material(metal(steel));
        const int m_tabard = s.material(lit(tabard, 0.1f, Pattern::cloth, 0.08f, 1));
        const int m_gold = s.material(metal(gold));
        const int m_hair = s.material(lit(hair, 0.3f, Pattern::fur, 0.15f, 2));
        const int m_eye = s.material(glowing(eye, 1.0f));
        const int m_pupil = s.material(glowing(eye, 0.3f));
        draw_bust(s, b, float(k[0]));
        s.use(m_tabard);
        s.plate({{b.cx - 15, 57 - k[0] * 0.5f, 20}, {b.cx + 15, 57 - k[0] * 0.5f, 20}, {b.cx + 16, 90, 19}, {b.cx - 16, 90, 19}});
        s.use(m_gold);  // a sun on the tabard
        s.ellipsoid({b.cx, 72, 21}, {4.5f, 4.5f, 1});
        // Eight rays at steps of 0.785, an eighth of a turn. They start at distance 5, just
        // outside the disc's radius of 4.5, but the rounded end of 0.9 reaches back to 4.1 and
        // closes the gap.
        for (int i = 0; i < 8; ++i) {
            const float a = i * 0.785f;
            s.capsule({b.cx + std::cos(a) * 5, 72 + std::sin(a) * 5, 21}, {b.cx + std::cos(a) * 9, 72 + std::sin(a) * 9, 21}, 0.9f, 0.4f);
        }
        // Gold is still the material in use from the sun, so the shoulder pieces are gold too.
        // They rise half a unit per breath state, at the same pace as the top of the tabard.
        for (int side : {-1, 1}) s.ellipsoid({b.cx + side * 24, b.shoulder_y - 2 - k[0] * 0.5f, 12}, {12, 8, 10});
        // A warhammer held upright.
        arm(s, {b.cx + 24, 58, 8}, {b.cx + 32, 72, 16}, {b.cx + 26, 70, 22}, 7, 5.5f, b.body, b.body);
        s.use(m_gold);
        // The shaft's upper end at y 34 lies inside the hammer head, which spans 30 to 40 and is
        // centred on the same x and z. The two must be moved together.
        s.capsule({b.cx + 26, 88, 24}, {b.cx + 26, 34, 24}, 1.6f, 1.6f);
        s.use(b.body);
        s.box({b.cx + 18, 30, 20}, {b.cx + 34, 40, 28});
        s.use(m_hair);
        s.ellipsoid({b.cx, b.head_y - 4, 15}, {b.head_r * 1.12f, b.head_r * 0.85f, b.head_r * 1.02f});
        draw_face(s, b, m_eye, m_pupil, false, -0.2f, 3.8f);
        s.render(cv);
        mouth(cv, b, skin, 0.5f);
        return cv.quantize();
    };
    return v;
}

ViewArt rogue() {
    ViewArt v;
    v.title = "rogue: blinks, flips a coin";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp wall = c.ramp(8, {0x0a0604, 0x261a10, 0x46321e, 0x6a4c2e});
    const Ramp skin = c.ramp(8, tone::skin);
    const Ramp hood_r = c.ramp(10, {0x040602, 0x121a0a, 0x243418, 0x3e5228, 0x687e44});
    const Ramp leather = c.ramp(8, tone::leather);
    const Ramp gold = c.ramp(6, tone::gold);
    const Ramp steel = c.ramp(6, tone::steel);
    const Ramp eye = c.ramp(3, {0x202010, 0x807040, 0xffffff});
    Bust g;
    g.head_y = 31, g.head_r = 9.5f, g.shoulder_y = 56, g.shoulder_w = 22;
    const Box eyes_b = eye_box(g);
    const Box coin{70, 0, 104, 44};
    // Here the eyes come first, so the blink is k[0] and the coin k[1], unlike in the warrior.
    v.parts = {
        {2, eyes_b, "#0d30#1d2#0d40#1d2"},
        {4, coin, "#0d16#1d1#2d1#3d1#2d1#1d1#0d20"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        planks(cv, wall, 0, 87, 14, 61, 0.4f);
        vignette(cv, 0.6f);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(skin_of(skin));
        b.body = s.material(lit(leather, 0.2f, Pattern::noise, 0.1f, 2));
        const int m_hood = s.material(lit(hood_r, 0.05f, Pattern::cloth, 0.1f, 1.2f));
        const int m_gold = s.material(metal(gold));
        const int m_steel = s.material(metal(steel));
        const int m_eye = s.material(glowing(eye, 1.0f));
        const int m_pupil = s.material(glowing(eye, 0.1f));
        draw_bust(s, b, 0);
        s.use(m_hood);
        s.plate({{b.cx - 30, 48, 10}, {b.cx - 8, 44, 18}, {b.cx - 14, 90, 16}, {b.cx - 34, 90, 8}});  // the cloak's edge
        s.use(m_hood);
        hood(s, b, 1);
        draw_face(s, b, m_eye, m_pupil, k[0] == 1, 1.2f, 3.6f);
        // A dagger at the belt and a coin tossed from the thumb.
        s.use(m_steel);
        blade(s, {b.cx - 6, 78, 22}, {b.cx - 18, 90, 22}, 2.6f);
        arm(s, {b.cx + 22, 58, 8}, {b.cx + 30, 70, 16}, {b.cx + 28, 52, 22}, 6, 4.5f, b.body, b.skin);
        s.use(m_gold);
        if (k[1]) {
            // States 1, 2 and 3 put the coin at y 35, 26 and 17. The part's string runs through 1,
            // 2, 3, 2, 1, so it rises and falls by the same heights.
            const float cy = 44 - k[1] * 9.0f;
            // State 2 squashes the height from 2.2 to 0.8, so the coin looks edge-on halfway, both
            // going up and coming down, which reads as a spin.
            s.ellipsoid({b.cx + 30, cy, 24}, {2.6f, k[1] == 2 ? 0.8f : 2.2f, 0.6f});
        } else {
            s.ellipsoid({b.cx + 30, 48, 24}, {2.6f, 2.2f, 0.6f});
        }
        s.render(cv);
        // A crooked grin.
        for (int x = int(b.cx - 3); x <= int(b.cx + 4); ++x) cv.set(x, int(b.head_y + 6.5f - (x > b.cx + 2 ? 1 : 0)), skin, 0.1f);
        return cv.quantize();
    };
    return v;
}

ViewArt bard() {
    ViewArt v;
    v.title = "torv: strums the lute, notes rise";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp wall = c.ramp(8, {0x100806, 0x2e1a12, 0x543424, 0x7a5038});
    const Ramp skin = c.ramp(8, tone::skin);
    const Ramp doublet = c.ramp(8, {0x14021a, 0x3a0848, 0x6a1a80, 0xa050c0});
    const Ramp hat = c.ramp(6, {0x1a0000, 0x600a0a, 0xb02020, 0xe06060});
    const Ramp feather = c.ramp(6, {0x3a3a20, 0x9a9a60, 0xe0e0b0, 0xffffff});
    const Ramp wood = c.ramp(8, {0x1a0a02, 0x5a300c, 0xa06428, 0xe0a860});
    const Ramp hair = c.ramp(5, {0x1a0c04, 0x4a2810, 0x7a4a20});
    const Ramp note = c.ramp(4, {0x806010, 0xf0d040, 0xffffa0});
    const Ramp eye = c.ramp(3, {0x101010, 0x707070, 0xffffff});
    Bust g;
    g.head_y = 28, g.head_r = 9.5f, g.shoulder_y = 53, g.shoulder_w = 22;
    const Box eyes_b = eye_box(g);
    const Box hand_b{60, 60, 90, 84};
    const Box notes{86, 0, 111, 50};
    v.parts = {
        {3, hand_b, "#0d2#1d1#2d2#1d1#0d3"},
        {4, notes, "#0d3#1d3#2d3#3d3"},
        {2, eyes_b, "#0d30#1d2#0d44#1d2"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        planks(cv, wall, 0, 87, 16, 19, 0.45f);
        light_pool(cv, 56, 30, 60, 0.2f);
        vignette(cv, 0.5f);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(skin_of(skin));
        b.body = s.material(lit(doublet, 0.2f, Pattern::cloth, 0.1f, 1.2f));
        const int m_hat = s.material(lit(hat, 0.1f));
        const int m_feather = s.material(lit(feather, 0.1f, Pattern::fur, 0.3f, 3));
        const int m_wood = s.material(lit(wood, 0.4f, Pattern::wood, 0.1f, 1.5f));
        const int m_hair = s.material(lit(hair, 0.2f));
        // Takes the bottom of the hair ramp for the sound hole, so no further colours have to be
        // claimed.
        const int m_dark = s.material(glowing(hair, 0.0f));
        const int m_eye = s.material(glowing(eye, 1.0f));
        const int m_pupil = s.material(glowing(eye, 0.1f));
        draw_bust(s, b, 0);
        // The lute held across the body.
        s.use(m_wood);
        s.ellipsoid({b.cx + 8, 72, 24}, {15, 12, 6});
        s.capsule({b.cx - 2, 66, 28}, {b.cx - 40, 40, 28}, 2.6f, 2.2f);
        s.box({b.cx - 46, 34, 27}, {b.cx - 38, 42, 30});
        s.use(m_dark);
        // The lute's body reaches z 30 at its foremost point. The hole is centred at 29.5 with a
        // depth of 0.6, so it comes out to 30.1; any further back and the wood would swallow it.
        s.ellipsoid({b.cx + 6, 71, 29.5f}, {3.5f, 3.5f, 0.6f});
        arm(s, {b.cx - 22, 55, 8}, {b.cx - 30, 68, 18}, {b.cx - 28, 48, 30}, 6, 4.5f, b.body, b.skin);
        // Gives 0, 2.5 and 5 for the three states. The hand moves up by that much and left by half
        // of it, from (b.cx + 12, 74) to (b.cx + 9.5, 69), at z 32 so that it passes in front of
        // the strings' side of the lute.
        const float strum = k[0] * 2.5f;
        arm(s, {b.cx + 22, 55, 8}, {b.cx + 26, 74, 18}, {b.cx + 12 - strum * 0.5f, 74 - strum, 32}, 6, 4.5f, b.body, b.skin);
        s.use(m_hair);
        long_hair(s, b, 8);
        draw_face(s, b, m_eye, m_pupil, k[2] == 1, -0.2f, 3.8f);
        s.use(m_hat);
        s.ellipsoid({b.cx - 2, b.head_y - 8, 18}, {13, 5, 11});
        s.use(m_feather);
        s.tube({{b.cx + 6, b.head_y - 10, 20}, {b.cx + 16, b.head_y - 20, 16}, {b.cx + 28, b.head_y - 26, 12}}, {1.8f, 2.4f, 0.6f}, 20);
        s.render(cv);
        for (int x = int(b.cx - 3); x <= int(b.cx + 3); ++x) cv.set(x, int(b.head_y + 6 + (std::abs(x - b.cx) < 2 ? 1 : 0)), skin, 0.15f);
        // Notes drifting up.
        for (int i = 0; i < 3; ++i) {
            // The offsets of 14 share out a cycle of 42 among three notes, and the remainder sends
            // a note back to the bottom. In state 0 they are at 44, 30 and 16; in state 3 the
            // third has wrapped to 43. The highest place is 6 (state 2, third note), where the
            // stem just reaches row 0, so a longer stem would run off the top.
            const int nx = 94 + i * 5, ny = 44 - ((k[1] * 5 + i * 14) % 42);
            fill_ellipse(W, H, nx, ny, 2, 1.5f, [&](int x, int y, float, float) { cv.set(x, y, note, 0.8f); });
            for (int d = 1; d < 7; ++d) cv.set(nx + 2, ny - d, note, 0.8f);
            cv.set(nx + 3, ny - 6, note, 0.8f);
        }
        return cv.quantize();
    };
    return v;
}

ViewArt hunter() {
    ViewArt v;
    v.title = "hunter: draws the bow, blinks";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp sky = c.ramp(6, {0x30483a, 0x5a7a60, 0x9ab89a});
    const Ramp leaves = c.ramp(8, {0x020604, 0x0a1a0c, 0x1a3a1c, 0x30602c});
    const Ramp ground = c.ramp(6, {0x0a0804, 0x2a2010, 0x4a3a1e});
    const Ramp skin = c.ramp(8, tone::skin);
    const Ramp cloak = c.ramp(10, {0x020804, 0x08200c, 0x14401a, 0x2a6a2c, 0x60a050});
    const Ramp leather = c.ramp(8, tone::leather);
    const Ramp wood = c.ramp(6, tone::wood);
    const Ramp steel = c.ramp(4, tone::steel);
    const Ramp eye = c.ramp(3, {0x102010, 0x608060, 0xffffff});
    Bust g;
    g.head_y = 30, g.head_r = 9.5f, g.shoulder_y = 55, g.shoulder_w = 22;
    const Box eyes_b = eye_box(g);
    const Box bow{0, 0, 46, 87};
    v.parts = {
        {3, bow, "#0d10#1d3#2d8#1d2#0d12"},
        {2, eyes_b, "#0d30#1d2#0d44#1d2"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        forest_backdrop(cv, sky, leaves, ground, 92);
        vignette(cv, 0.45f);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(skin_of(skin));
        b.body = s.material(lit(cloak, 0.05f, Pattern::cloth, 0.12f, 1.2f));
        const int m_leather = s.material(lit(leather, 0.2f));
        const int m_wood = s.material(lit(wood, 0.3f, Pattern::wood, 0.15f, 2));
        const int m_steel = s.material(metal(steel));
        const int m_string = s.material(glowing(sky, 1.0f));
        const int m_eye = s.material(glowing(eye, 1.0f));
        const int m_pupil = s.material(glowing(eye, 0.1f));
        // The quiver over the shoulder.
        s.use(m_leather);
        s.capsule({b.cx + 16, 36, 4}, {b.cx + 26, 70, 4}, 4.5f, 4.5f);
        s.use(m_wood);
        // The arrows stand 2.5 apart at the quiver's mouth and 3 apart at their upper ends, so
        // they fan out slightly. Their z of 6 puts them behind the shoulder along with the quiver.
        for (int i = 0; i < 3; ++i) s.capsule({b.cx + 14.0f + i * 2.5f, 36, 6}, {b.cx + 12.0f + i * 3, 26, 6}, 0.6f, 0.6f);
        draw_bust(s, b, 0);
        s.use(m_leather);
        s.capsule({b.cx - 18, 46, 20}, {b.cx + 18, 82, 20}, 1.6f, 1.6f);
        s.use(b.body);
        hood(s, b, 1);
        draw_face(s, b, m_eye, m_pupil, k[1] == 1, 0.8f, 3.8f);
        // The bow held out to the left, the string drawn back.
        const float pull = k[0] * 4.0f;
        s.use(m_wood);
        s.tube({{20, 6, 26}, {12, 26, 28}, {10, 48, 28}, {12, 68, 28}, {20, 86, 26}}, {1.2f, 1.8f, 2.2f, 1.8f, 1.2f}, 30);
        s.use(m_string);
        // The two halves of the string run from the bow's tips at (20, 6) and (20, 86), the first
        // and last points of the tube above, to a shared point at x 26, 30 or 34. Changing the
        // bow's ends means changing these as well.
        s.capsule({20, 6, 27}, {26 + pull, 48, 27}, 0.35f, 0.35f);
        s.capsule({26 + pull, 48, 27}, {20, 86, 27}, 0.35f, 0.35f);
        s.use(m_wood);
        // The rear end follows the string through pull while the front stays at x 2, where the
        // arrowhead begins.
        s.capsule({26 + pull, 48, 29}, {2, 48, 29}, 0.7f, 0.7f);
        s.use(m_steel);
        cone(s, {3, 48, 29}, 1.6f, {-3, 48, 29});
        arm(s, {b.cx - 22, 56, 10}, {b.cx - 34, 52, 20}, {11, 48, 28}, 6, 4.5f, b.body, b.skin);
        // The hand uses the same pull, so it stays one unit beyond the string in every state, and
        // at z 30 it covers the arrow's end at 29.
        arm(s, {b.cx + 22, 56, 10}, {b.cx + 4, 56, 26}, {27 + pull, 48, 30}, 6, 4.5f, b.body, b.skin);
        s.render(cv);
        mouth(cv, b, skin, 0);
        return cv.quantize();
    };
    return v;
}

ViewArt monk() {
    ViewArt v;
    v.title = "monk: breathes, blinks";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp wall = c.ramp(8, {0x180c04, 0x3e2410, 0x6a4420, 0x9a6a38});
    const Ramp skin = c.ramp(10, tone::skin);
    const Ramp robe = c.ramp(10, {0x200800, 0x5a2000, 0x9a4808, 0xd88020, 0xffc060});
    const Ramp beads = c.ramp(4, {0x200804, 0x6a2a10, 0xb06030});
    const Ramp eye = c.ramp(3, {0x101010, 0x707070, 0xffffff});
    const Ramp red = c.ramp(4, {0x400000, 0xa01010, 0xe04040});
    Bust g;
    g.head_y = 28, g.head_r = 10, g.shoulder_y = 53, g.shoulder_w = 23, g.ears = 0;
    const Box eyes_b = eye_box(g);
    v.parts = {
        {3, chest_region(g, {eyes_b}), "#0d6#1d5#2d8#1d5"},
        {2, eyes_b, "#0d36#1d2#0d30#1d2"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // The wall is cut into bands 28 wide, the first 4 columns of each being darker.
                // The hash takes the band's number and not the pixel, so a whole band shares one
                // tone instead of turning to speckle. The last term darkens downwards, by about
                // 0.26 at row 87.
                const int col = x / 28;
                cv.set(x, y, wall, (x % 28 < 4 ? 0.2f : 0.5f) + (hash01(col, 1, 5) - 0.5f) * 0.1f - y * 0.003f);
            }
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < W; ++x) cv.set(x, y, red, 0.5f);
        vignette(cv, 0.5f);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(skin_of(skin));
        b.body = s.material(lit(robe, 0.1f, Pattern::cloth, 0.12f, 1.2f));
        // The arms get skin while the body keeps the robe, which leaves them bare.
        b.arms = b.skin;
        const int m_beads = s.material(lit(beads, 0.4f));
        const int m_eye = s.material(glowing(eye, 1.0f));
        const int m_pupil = s.material(glowing(eye, 0.1f));
        draw_bust(s, b, float(k[0]));
        s.use(b.body);  // the robe thrown over one shoulder
        s.plate({{b.cx - 30, 50, 14}, {b.cx + 8, 44, 20}, {b.cx + 20, 90, 18}, {b.cx - 30, 90, 12}});
        s.use(m_beads);
        // Sixteen beads run from angle 0.3 to 2.85, stopping about 0.3 short of a half circle at
        // both ends. With y running down, the sine makes the string hang, its lowest point 8 below
        // the shoulder line. Beads are 2.8 across and at most about 2.4 apart, so they touch;
        // fewer beads would need a larger step and radius.
        for (int i = 0; i < 16; ++i) {
            const float a = 0.3f + i * 0.17f;
            s.sphere({b.cx + std::cos(a) * 12, b.shoulder_y - 6 + std::sin(a) * 14, 22}, 1.4f);
        }
        // A fighting stance: one fist thrust towards us, the other drawn back.
        arm(s, {b.cx + 23, 55 - k[0] * 0.6f, 8}, {b.cx + 26, 66, 22}, {b.cx + 12, 62, 40}, 6.5f, 5.5f, b.skin, b.skin);
        s.use(b.skin);
        // At z 42 this fist is in front of everything else, and it is drawn larger than the other
        // one to look close.
        s.ellipsoid({b.cx + 11, 61, 42}, {6.5f, 6, 6});
        // Only the shoulder end moves with the breath, by 0.6 a state; elbow and fist hold still,
        // so the stance stays firm.
        arm(s, {b.cx - 23, 55 - k[0] * 0.6f, 8}, {b.cx - 34, 64, 12}, {b.cx - 26, 50, 18}, 6.5f, 5, b.skin, b.skin);
        s.use(b.skin);
        s.ellipsoid({b.cx - 26, 48, 20}, {5, 4.5f, 4.5f});
        draw_face(s, b, m_eye, m_pupil, k[1] == 1, 0.5f, 4.0f);
        s.render(cv);
        mouth(cv, b, skin, 0);
        return cv.quantize();
    };
    return v;
}

ViewArt magician() {
    ViewArt v;
    v.title = "magician: a fireball burns in the hand";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp wall = c.ramp(8, {0x06040c, 0x1a1428, 0x342a48, 0x544470});
    const Ramp skin = c.ramp(8, tone::skin);
    const Ramp robe = c.ramp(10, {0x100002, 0x3a0408, 0x700c14, 0xa82028, 0xe05050});
    const Ramp gold = c.ramp(6, tone::gold);
    const Ramp hair = c.ramp(5, {0x100804, 0x3a2010, 0x6a4020});
    const Ramp fire = c.ramp(8, tone::fire);
    const Ramp book = c.ramp(6, {0x0a0a20, 0x1a2a60, 0x3a5aa0});
    const Ramp page = c.ramp(4, {0x8a8060, 0xd8d0b0, 0xfffaf0});
    const Ramp eye = c.ramp(3, {0x101010, 0x707070, 0xffffff});
    Bust g;
    g.head_y = 28, g.head_r = 9.5f, g.shoulder_y = 53, g.shoulder_w = 22;
    const Box eyes_b = eye_box(g);
    const Box ball{68, 14, 111, 56};
    v.parts = {
        {3, ball, "#0d2#1d1#2d2#1d1#2d1#0d2"},
        {2, eyes_b, "#0d30#1d2#0d40#1d2"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        stone_wall(cv, wall, 15, 0, 87, 18, 10, 0.4f);
        vignette(cv, 0.6f);
        // Laid on after the vignette so that the glow is not dimmed by it. Its strength goes 0.30,
        // 0.35, 0.40 with the state of the fire, tying the light on the wall to the flames.
        light_pool(cv, 88, 34, 46, 0.3f + 0.05f * k[0]);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(skin_of(skin));
        b.body = s.material(lit(robe, 0.15f, Pattern::cloth, 0.12f, 1.2f));
        const int m_gold = s.material(metal(gold));
        const int m_hair = s.material(lit(hair, 0.2f, Pattern::fur, 0.15f, 2));
        const int m_book = s.material(lit(book, 0.2f));
        const int m_page = s.material(lit(page, 0.1f));
        const int m_eye = s.material(glowing(eye, 1.0f));
        const int m_pupil = s.material(glowing(eye, 0.1f));
        draw_bust(s, b, 0);
        s.use(m_gold);
        s.capsule({b.cx - 6, b.shoulder_y - 6, 22}, {b.cx - 4, 90, 22}, 1.3f, 1.3f);
        s.capsule({b.cx + 6, b.shoulder_y - 6, 22}, {b.cx + 4, 90, 22}, 1.3f, 1.3f);
        // An open book in one hand, the other palm up under the fire.
        arm(s, {b.cx - 22, 56, 8}, {b.cx - 30, 70, 16}, {b.cx - 20, 76, 24}, 6, 4.5f, b.body, b.skin);
        s.use(m_book);
        s.plate({{b.cx - 36, 70, 26}, {b.cx - 10, 74, 26}, {b.cx - 12, 84, 26}, {b.cx - 38, 80, 26}});
        s.use(m_page);
        // The pages lie one unit in front of the cover and are smaller, so a blue edge shows at
        // the sides and below.
        s.plate({{b.cx - 34, 70, 27}, {b.cx - 12, 73, 27}, {b.cx - 13, 81, 27}, {b.cx - 35, 78, 27}});
        arm(s, {b.cx + 22, 56, 8}, {b.cx + 34, 62, 16}, {b.cx + 32, 50, 24}, 6, 4.5f, b.body, b.skin);
        s.use(m_hair);
        s.ellipsoid({b.cx, b.head_y - 4.5f, 15}, {b.head_r * 1.12f, b.head_r * 0.85f, b.head_r * 1.02f});
        draw_face(s, b, m_eye, m_pupil, k[1] == 1, 0.2f, 3.8f);
        s.render(cv);
        mouth(cv, b, skin, 0.5f);
        // Painted after the render, so the fire covers the palm. The values 16, 19 and 22 pass
        // round the three flames as k[0] changes, and the middle one is the widest at 5 against
        // 3.5. The place is fixed at x 88 while the hand is set from b.cx, so moving the bust
        // means moving this, the light pool and the ball box too.
        for (int i = 0; i < 3; ++i) flame(cv, fire, 88 + (i - 1) * 3.0f, 46, 16 + ((k[0] + i) % 3) * 3.0f, 5 - std::abs(i - 1) * 1.5f, k[0] + i);
        return cv.quantize();
    };
    return v;
}

ViewArt archmage() {
    ViewArt v;
    v.title = "archmage: orbs circle him, he blinks";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp night = c.ramp(8, {0x020208, 0x0a0a22, 0x1a1a44, 0x303070});
    const Ramp skin = c.ramp(8, tone::skin);
    const Ramp robe = c.ramp(10, {0x080214, 0x20083a, 0x401468, 0x6a2aa0, 0xa870e0});
    const Ramp gold = c.ramp(8, tone::gold);
    const Ramp beard_r = c.ramp(8, tone::white_hair);
    const Ramp orb = c.ramp(8, {0x002a20, 0x10906a, 0x60f0c0, 0xf0fff8, 0xffffff});
    const Ramp gem = c.ramp(4, {0x400008, 0xc01030, 0xff6080, 0xffffff});
    const int star = c.one(0xfff8d0);
    Bust g;
    g.head_y = 32, g.head_r = 9.5f, g.shoulder_y = 57, g.shoulder_w = 23;
    const Box eyes_b = eye_box(g);
    // The orbs sweep across the whole picture, so their part is everything except the eye box,
    // which is left to the blink.
    v.parts = {
        {4, [=](int x, int y) { return !eyes_b(x, y); }, "#0d3#1d3#2d3#3d3"},
        {2, eyes_b, "#0d40#1d2#0d30#1d2"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        vertical_gradient(cv, night, 0, 87, 0.1f, 0.5f);
        stars(cv, star, 0, 60, 33, 40);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(skin_of(skin));
        b.body = s.material(lit(robe, 0.2f, Pattern::cloth, 0.12f, 1.2f));
        const int m_gold = s.material(metal(gold));
        const int m_beard = s.material(lit(beard_r, 0.05f, Pattern::fur, 0.22f, 1.4f));
        const int m_orb = s.material(glowing(orb, 0.75f));
        const int m_gem = s.material(lit(gem, 0.9f));
        const int m_eye = s.material(glowing(beard_r, 1.0f));
        const int m_pupil = s.material(glowing(robe, 0.1f));
        draw_bust(s, b, 0);
        s.use(m_gold);
        for (int side : {-1, 1}) s.capsule({b.cx + side * 12, b.shoulder_y - 4, 20}, {b.cx + side * 14, 90, 20}, 2, 2);
        for (int side : {-1, 1})
            arm(s, {b.cx + side * 23, 58, 8}, {b.cx + side * 36, 56, 16}, {b.cx + side * 38, 42, 22}, 6.5f, 5, b.body, b.skin);
        s.use(m_beard);
        beard(s, b, 36, 0.9f);
        long_hair(s, b, 20);
        draw_face(s, b, m_eye, m_pupil, k[1] == 1, 0.4f, 3.8f);
        // A tall pointed hat with a gilded band, a gem and stars.
        s.use(b.body);
        pointed_hat(s, b, 30, 6, 6);
        s.use(m_gold);
        s.ellipsoid({b.cx, b.head_y - b.head_r * 0.55f - 1, 18}, {b.head_r * 0.98f, 1.8f, b.head_r * 0.96f});
        s.use(m_gem);
        // The gem's centre is at z 27.3, level with the front of the band at 27.1, so roughly half
        // of the ball stands out from the gold.
        s.sphere({b.cx, b.head_y - b.head_r * 0.55f - 1, 18 + b.head_r * 0.98f}, 2.0f);
        // Three orbs going round him.
        for (int i = 0; i < 3; ++i) {
            // A state is a quarter turn, so four states close the circle and the loop has no jump.
            // Adding 4/3 of a state for each orb sets them a third of a turn apart.
            const float a = (k[0] + i * 4 / 3.0f) * 1.5708f;
            s.use(m_orb);
            // The sine drives both height and depth, which tilts the ring: at a quarter turn an
            // orb is low at y 24 and in front at z 32, and on the opposite side it is high at y 4
            // and behind him at z 8.
            s.sphere({b.cx + std::cos(a) * 44, 14 + std::sin(a) * 10, 20 + std::sin(a) * 12}, 4.5f);
        }
        s.render(cv);
        // These are set as plain colour numbers after the render, on fixed pixels, so they do not
        // follow the hat if the bust is moved. Only the first pair names its type; the others take
        // theirs from it.
        for (auto [x, y] : {std::pair{57, 14}, {60, 6}, {54, 20}}) cv.value(x, y, star);
        return cv.quantize();
    };
    return v;
}

}  // namespace

}  // namespace art

// The way in from outside, since the builders sit in an unnamed namespace. Each call builds a new
// picture. Numbers outside 30 to 37 throw std::logic_error, so a new class needs both a builder
// and a case here.
ViewArt class_picture(int n) {
    using namespace art;
    switch (n) {
        case 30: return warrior();
        case 31: return paladin();
        case 32: return rogue();
        case 33: return bard();
        case 34: return hunter();
        case 35: return monk();
        case 36: return magician();
        case 37: return archmage();
    }
    throw std::logic_error("no class picture " + std::to_string(n));
}

}  // namespace kit
