// Monsters of other shapes: dragons, beasts, the dead and the made.
#include <cmath>

#include "kit/artdefs.h"
#include "kit/artlist.h"

namespace kit::art {

namespace {

// A row of teeth along a jaw line.
void teeth(Scene& s, V3 from, V3 to, int count, float length, float up) {
    // The half step puts each tooth in the middle of its slot, so none sits right on either end
    // point: with 7 teeth the first is at 1/14 of the line and the last at 13/14.
    for (int i = 0; i < count; ++i) {
        const V3 p = lerp(from, to, (i + 0.5f) / count);
        // y grows down the picture, so up = 1 makes a tooth hang down and up = -1 makes it stand
        // up. The tip also comes half a unit nearer the viewer than the base.
        cone(s, p, 0.8f, p + V3{0, up * length, 0.5f});
    }
}

// A bat-like wing: a membrane between a bony arm and its fingers.
void wing(Scene& s, int bone, int skin, V3 root, V3 wrist, const std::vector<V3>& tips) {
    s.use(skin);
    std::vector<V3> poly = {root, wrist};
    for (const V3& t : tips) poly.push_back(t);
    poly.push_back(root + V3{0, 16, -1});
    // The membrane is a fan of triangles that share the wrist, one between each two neighbouring
    // tips. Writing the test as i + 1 < size keeps the unsigned count from wrapping when there are
    // no tips.
    for (size_t i = 0; i + 1 < tips.size(); ++i) s.plate({wrist, tips[i], tips[i + 1]});
    // This last panel ties the final tip back to the body, at a point 16 below the root. It reads
    // tips.back(), so the caller must pass at least one tip, listed in order from the wrist round
    // towards the body.
    s.plate({root, wrist, tips.back(), root + V3{0, 16, -1}});
    // The bones come after the skin with their own material: one thick arm from root to wrist,
    // then a thin finger to each tip that tapers from 1.2 to 0.5.
    s.use(bone);
    s.capsule(root, wrist, 2.4f, 1.6f);
    for (const V3& t : tips) s.capsule(wrist, t, 1.2f, 0.5f);
}

}  // namespace

// Colours, parts and painter are set up in that order. The ramps are made once, outside the
// painter, so each key is drawn with the same ramps. The painter is a pure function of its keys,
// as its random numbers start from a fixed seed on each call.
ViewArt red_dragon() {
    ViewArt v;
    v.title = "red dragon: smoke rises, it blinks, fire glows in its jaws";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp rock = c.ramp(8, {0x060404, 0x1c1410, 0x3a2c22, 0x5c4838});
    const Ramp scales = c.ramp(12, {0x100000, 0x3c0404, 0x7a0c08, 0xb82410, 0xe8602a, 0xffb070});
    const Ramp belly = c.ramp(6, {0x3a2008, 0x9a6a20, 0xe0b050, 0xfff0b0});
    const Ramp horn_r = c.ramp(6, {0x1a1410, 0x5a4a38, 0xb0a088, 0xf0e8d8});
    const Ramp eye = c.ramp(4, {0x604000, 0xffc000, 0xffff80, 0xffffff});
    const Ramp fire = c.ramp(8, tone::fire);
    const Ramp smoke = c.ramp(6, {0x1a1818, 0x3e3a3a, 0x6a6666, 0x9a9696});
    const Ramp gold = c.ramp(6, tone::gold);
    // These boxes say which pixels each part may change. Whatever a key draws outside its part's
    // box is dropped, so a moving shape has to stay inside or it is cut off at the edge.
    const Box puffs{88, 0, 111, 34};
    const Box eye_b{66, 26, 80, 34};
    const Box jaws{70, 38, 104, 52};
    // The order here fixes the index in the painter: k[0] is the smoke, k[1] the blink, k[2] the
    // jaws. The smoke line runs 0-1-2-3 and then drops straight back to 0, so it needs the pair
    // (0,3) as well as the three neighbouring pairs.
    v.parts = {
        {4, puffs, "#0d4#1d3#2d3#3d3#0d6"},
        {2, eye_b, "#0d30#1d2#0d45#1d2"},
        {3, jaws, "#0d3#1d2#2d3#1d2"},
    };
    // Captures by value, because the painter is stored in the ViewArt and called after this
    // function has returned. A reference to a local ramp or box would dangle by then.
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        cave_backdrop(cv, rock, 91);
        // Seeding inside the painter gives the same scatter of gold on each call. A generator kept
        // between calls would move the coins from key to key, and they would flicker wherever a
        // part owns them.
        Rng rng(2);
        for (int i = 0; i < 70; ++i) cv.set(rng.below(W), 74 + rng.below(14), gold, 0.4f + rng.uniform() * 0.6f);
        // The pool's strength goes 0.18, 0.24, 0.30 with the jaw key. Its radius of 30 reaches
        // past the jaw box, but only the pixels inside that box follow the change; the cave around
        // keeps the light of the rest pose.
        light_pool(cv, 86, 46, 30, 0.18f + k[2] * 0.06f);
        Scene s(W, H);
        s.ink = k_ink;
        const int m_scale = s.material(lit(scales, 0.35f, Pattern::scales, 0.22f, 1.3f));
        const int m_belly = s.material(lit(belly, 0.2f, Pattern::stripes, 0.2f, 0.9f));
        const int m_horn = s.material(lit(horn_r, 0.4f));
        const int m_eye = s.material(glowing(eye, 0.85f));
        // The lid uses the scale material, so a closed eye blends into the head.
        const int m_lid = m_scale;
        const int m_mouth = s.material(glowing(fire, 0.35f + 0.12f * k[2]));
        const int m_skin = s.material(lit(scales, 0.1f));
        // The wing behind.
        wing(s, m_horn, m_skin, {30, 48, -10}, {18, 10, -8}, {{-4, 6, -12}, {2, 28, -12}, {10, 46, -12}});
        const int body = s.object();
        // Body and belly are given the same object id, so the scene takes the two tubes as one
        // thing although their materials differ. The head gets an id of its own further down.
        s.use(m_scale, body);
        // A tube takes one radius per point, here five of each, so a point added to the path needs
        // a radius too.
        s.tube({{4, 96, -2}, {16, 70, 4}, {30, 50, 10}, {50, 40, 14}, {62, 36, 16}}, {18, 15, 12, 10, 9}, 40);
        s.use(m_belly, body);
        s.tube({{20, 98, 6}, {30, 74, 12}, {42, 58, 16}, {56, 50, 18}}, {7, 6, 4.5f, 3.5f}, 30);
        // The head: skull, long snout, open jaw.
        const int head = s.object();
        s.use(m_scale, head);
        s.ellipsoid({68, 33, 18}, {13, 9.5f, 10});
        s.ellipsoid({86, 37, 19}, {15, 6.5f, 8});
        // The lower jaw drops 0.4 per key, to y 47, 47.4 and 47.8, while the glowing mouth below
        // moves half as far. The mouth therefore stays between the still snout and the moving jaw.
        s.ellipsoid({81, 47 + k[2] * 0.4f, 17}, {14, 3.6f, 7});
        s.use(m_mouth);
        s.ellipsoid({84, 43 + k[2] * 0.2f, 16}, {12, 3, 6});
        s.use(m_horn);
        horn(s, {{64, 26, 16}, {54, 18, 12}, {44, 14, 8}, {38, 16, 6}}, 3.2f);
        horn(s, {{72, 25, 20}, {66, 14, 18}, {60, 6, 16}}, 2.6f);
        // The upper row hangs from y 41.5 down to about 44.9 and the lower row stands from 45 up
        // to about 42, so the two rows interlock.
        teeth(s, {74, 41.5f, 24}, {98, 41, 25}, 7, 3.4f, 1);
        teeth(s, {74, 45, 24}, {94, 44.5f, 24}, 5, 3, -1);
        // Five spikes run down the neck, from (48, 34) to (16, 62), each with its tip 4 to the
        // left and 8 higher. The .0f literals matter: a plain int expression inside the braces
        // would be a narrowing conversion to float, which does not compile.
        for (int i = 0; i < 5; ++i) cone(s, {48.0f - i * 8, 34.0f + i * 7, 8}, 2.2f, {44.0f - i * 8, 26.0f + i * 7, 6});
        // The head is seen from the side, so both eye positions are the same point and a single
        // eye shows.
        eyes(s, {{73, 30, 27}, {73, 30, 27}, 1.8f}, m_eye, -1, m_lid, k[1] == 1);
        s.render(cv);
        // Pixel details go on after render, which would otherwise draw the head over them. Shade 0
        // picks the dark end of the eye ramp.
        cv.set(74, 30, eye, 0.0f);  // a slit pupil
        cv.set(74, 31, eye, 0.0f);
        cv.value(98, 34, k_ink);    // a nostril
        // Smoke from the nostril.
        for (int i = 0; i < k[0]; ++i) {
            // Each puff is further right, higher and larger: centres (99, 28), (102, 21), (105,
            // 14) with radii 2.5, 3.9 and 5.3. The last reaches x 110.3 and y 8.7, which still
            // fits the puff box ending at x 111.
            const float px = 99 + i * 3.0f, py = 28 - i * 7.0f, r = 2.5f + i * 1.4f;
            // The term i * 0.1 lowers the shade by a tenth per puff, so the smoke gets darker and
            // fainter against the cave as it rises.
            fill_ellipse(W, H, px, py, r, r, [&](int x, int y, float u, float vv) { cv.set(x, y, smoke, 0.75f - (u + vv) * 0.25f - i * 0.1f); });
        }
        return cv.quantize();
    };
    return v;
}

ViewArt green_dragon() {
    ViewArt v;
    v.title = "green dragon on its hoard: its tail swishes, it blinks";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp rock = c.ramp(8, {0x040604, 0x141a14, 0x2a3428, 0x48543e});
    const Ramp scales = c.ramp(12, {0x020a02, 0x0a2a08, 0x1a5010, 0x347a1c, 0x6aaa38, 0xc0e080});
    const Ramp belly = c.ramp(6, {0x2a2a08, 0x7a7a20, 0xc8c860, 0xf8f8c0});
    const Ramp gold = c.ramp(10, {0x1a0c00, 0x603c08, 0xb08020, 0xf0d050, 0xfffbd0});
    const Ramp wingr = c.ramp(8, {0x040a02, 0x103010, 0x285a20, 0x4a8a3a});
    const Ramp eye = c.ramp(4, {0x604000, 0xffd000, 0xffff90, 0xffffff});
    const Ramp horn_r = c.ramp(5, {0x1a1410, 0x6a5a48, 0xd0c8b0});
    const Box tail{84, 20, 111, 70};
    const Box eye_b{20, 26, 40, 36};
    // The tail goes 0-1-2-1 and round to 0, passing the middle key both ways. That uses just the
    // pairs (0,1) and (1,2), so the swing back needs no further deltas.
    v.parts = {
        {3, tail, "#0d6#1d4#2d6#1d4"},
        {2, eye_b, "#0d38#1d2#0d28#1d2"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        cave_backdrop(cv, rock, 33);
        Scene s(W, H);
        s.ink = k_ink;
        const int m_gold = s.material(metal(gold));
        const int m_scale = s.material(lit(scales, 0.3f, Pattern::scales, 0.22f, 1.3f));
        const int m_belly = s.material(lit(belly, 0.2f, Pattern::stripes, 0.2f, 0.9f));
        const int m_wing = s.material(lit(wingr, 0.1f));
        const int m_eye = s.material(glowing(eye, 0.85f));
        const int m_horn = s.material(lit(horn_r, 0.4f));
        // The hoard: a heap of coins.
        s.use(m_gold);
        Rng rng(4);
        // The base depth falls from 10 at y 70 to 8 at y 90, and a random 0 to 3 is added, so
        // neighbouring coins overlap in no fixed order. The generator is seeded in the painter,
        // which keeps the heap the same in each key.
        for (int i = 0; i < 140; ++i) {
            const float x = rng.range(4, 108), y = rng.range(70, 90);
            s.ellipsoid({x, y, 10 - (y - 70) * 0.1f + rng.range(0, 3)}, {2.6f, 1.3f, 1.5f});
        }
        // The tail sweeps up to the right.
        const float sw = (k[0] - 1) * 6.0f;
        // sw is -6, 0 and 6 for keys 0 to 2, so the rest pose is one end of the swing and key 1
        // the middle.
        s.use(m_scale);
        // The first two points have no sw term, which keeps the tail joined to the body. The later
        // points take a growing share of it sideways, none at the third, half at the fourth and
        // all at the tip, so the tail bends instead of sliding.
        s.tube({{70, 66, 10}, {88, 64, 10}, {100, 52 + sw * 0.3f, 10}, {102 + sw * 0.5f, 36 + sw, 10}, {96 + sw, 26 + sw * 0.5f, 10}},
               {9, 7, 5, 3, 1.2f}, 40);
        s.use(m_horn);
        // The spike starts at the very point where the tail ends, with the same sw terms. Change
        // one and the other must follow, or the spike comes off.
        cone(s, {96 + sw, 26 + sw * 0.5f, 10}, 2.4f, {92 + sw * 1.2f, 20 + sw * 0.5f, 10});
        wing(s, m_horn, m_wing, {58, 50, 2}, {64, 22, -2}, {{86, 14, -4}, {92, 30, -4}, {88, 46, -4}});
        const int body = s.object();
        s.use(m_scale, body);
        s.ellipsoid({60, 62, 14}, {26, 14, 14});
        s.tube({{44, 58, 18}, {34, 46, 20}, {30, 36, 22}}, {11, 8, 7}, 20);
        s.use(m_belly, body);
        s.ellipsoid({58, 70, 22}, {20, 6, 6});
        // Forelegs on the gold.
        s.use(m_scale);
        s.capsule({44, 64, 24}, {40, 78, 28}, 5, 4);
        s.capsule({70, 66, 24}, {74, 79, 28}, 5, 4);
        s.use(m_horn);
        // Claw bases are 2.5 apart and their tips 3 apart, so the three claws of a foot spread a
        // little.
        for (int i = 0; i < 3; ++i) {
            cone(s, {37.0f + i * 2.5f, 80, 30}, 1, {35.0f + i * 3, 84, 32});
            cone(s, {71.0f + i * 2.5f, 81, 30}, 1, {70.0f + i * 3, 85, 32});
        }
        // The head, looking at us.
        const int head = s.object();
        s.use(m_scale, head);
        s.ellipsoid({28, 32, 24}, {10, 8, 9});
        s.ellipsoid({18, 36, 26}, {9, 5.5f, 7});
        s.use(m_horn);
        horn(s, {{32, 26, 22}, {40, 18, 18}, {46, 14, 14}}, 2.4f);
        horn(s, {{24, 26, 24}, {28, 16, 22}, {30, 10, 20}}, 2.0f);
        for (int i = 0; i < 5; ++i) cone(s, {40.0f + i * 8, 46.0f + i * 2, 18}, 1.8f, {41.0f + i * 8, 40.0f + i * 2, 16});
        eyes(s, {{24, 30, 31}, {24, 30, 31}, 1.7f}, m_eye, -1, m_scale, k[1] == 1);
        s.render(cv);
        cv.set(24, 30, eye, 0.0f);
        cv.value(11, 35, k_ink);
        // The closed mouth is a line of ink on row 39, drawn over the finished head. It lies below
        // the eye box, which ends at 36, so the blink leaves it alone.
        for (int x = 10; x <= 22; ++x) cv.value(x, 39, k_ink);
        return cv.quantize();
    };
    return v;
}

ViewArt black_dragon() {
    ViewArt v;
    v.title = "black dragon in the storm: its wings beat, its eyes burn";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp sky = c.ramp(10, {0x04040a, 0x10121e, 0x222638, 0x3a4056, 0x646c84});
    const Ramp scales = c.ramp(12, {0x010102, 0x08080e, 0x14141e, 0x24242e, 0x40405a, 0x8080a0});
    const Ramp wingr = c.ramp(8, {0x020204, 0x0c0a14, 0x1a1626, 0x2e2840});
    const Ramp eye = c.ramp(5, {0x300060, 0x8020ff, 0xc090ff, 0xffffff});
    const Ramp horn_r = c.ramp(6, {0x1a1410, 0x5a4a38, 0xb0a088, 0xf0e8d8});
    const Ramp bolt = c.ramp(4, {0x6060a0, 0xc0c0ff, 0xffffff});
    const Box eye_b{46, 22, 66, 32};
    // The wings own all pixels that the eye box does not. Using the exact complement means that
    // the two parts can't overlap, which would make animate throw, even if the eye box is moved
    // later.
    v.parts = {
        {3, [=](int x, int y) { return !eye_b(x, y); }, "#0d3#1d2#2d3#1d2"},
        {2, eye_b, "#0d5#1d3#0d2#1d2"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        // The clouds depend on x and y alone, so the sky is the same in each key. This matters
        // here because the wing part owns nearly the whole picture, and a sky that changed would
        // swell the deltas.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) cv.set(x, y, sky, 0.2f + 0.45f * fbm(x * 0.03f, y * 0.05f, 4, 9) + y * 0.002f);
        // The bolt goes on the canvas before the scene is rendered, so the wings and body cover it
        // where they cross.
        kit::stroke(W, H, {{92, 0}, {86, 14}, {94, 20}, {84, 40}}, 0.8f, [&](int x, int y, float, float) { cv.set(x, y, bolt, 1.0f); });
        Scene s(W, H);
        s.ink = k_ink;
        const int m_scale = s.material(lit(scales, 0.5f, Pattern::scales, 0.2f, 1.3f));
        const int m_wing = s.material(lit(wingr, 0.2f));
        const int m_horn = s.material(lit(horn_r, 0.4f));
        // The eyes animate by brightness only, 0.7 at key 0 and 0.9 at key 1. The call to eyes
        // below passes false for closed, so they don't blink.
        const int m_eye = s.material(glowing(eye, 0.7f + 0.2f * k[1]));
        const float up = (1 - k[0]) * 12.0f;  // wing tips: up, level, down
        // side mirrors the picture about x = 56: an offset of 34 gives x 22 on the left and 90 on
        // the right. Both wings use the same heights, so they beat together.
        for (int side : {-1, 1}) {
            auto X = [&](float dx) { return 56 + side * dx; };
            // The tips take falling shares of up: all, 0.6, 0.3 and none. The outermost is at y
            // 20, 8 and -4 for keys 0, 1 and 2, so in the last one it passes the top edge, while
            // the innermost stays at 64 and keeps the wing joined to the body.
            wing(s, m_horn, m_wing, {X(10), 44, 2}, {X(34), 24 + up * 0.5f, 0},
                 {{X(56), 8 + up, -2}, {X(58), 36 + up * 0.6f, -2}, {X(46), 56 + up * 0.3f, -2}, {X(26), 64, -2}});
        }
        const int body = s.object();
        s.use(m_scale, body);
        s.ellipsoid({56, 58, 10}, {13, 20, 12});
        s.tube({{56, 62, 12}, {58, 78, 10}, {64, 88, 8}, {72, 94, 6}}, {8, 5, 3, 1}, 20);
        s.tube({{56, 44, 14}, {56, 36, 18}, {56, 30, 20}}, {7, 6, 6}, 12);
        const int head = s.object();
        s.use(m_scale, head);
        s.ellipsoid({56, 26, 22}, {9, 7.5f, 8});
        s.ellipsoid({56, 33, 27}, {6, 6, 5});
        s.use(m_horn);
        for (int side : {-1, 1}) horn(s, {{56 + side * 6.0f, 21, 20}, {56 + side * 12.0f, 14, 18}, {56 + side * 14.0f, 6, 16}}, 2.3f);
        eyes(s, {{52.5f, 26, 29}, {59.5f, 26, 29}, 1.6f}, m_eye, -1, m_scale, false);
        s.use(m_scale);
        for (int side : {-1, 1}) s.capsule({56 + side * 9.0f, 66, 18}, {56 + side * 12.0f, 76, 22}, 3, 2);
        s.render(cv);
        return cv.quantize();
    };
    return v;
}

ViewArt wolf_dog() {
    ViewArt v;
    v.title = "wolf: snarls, blinks";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp sky = c.ramp(6, {0x04060e, 0x101a2a, 0x263448});
    const Ramp trees = c.ramp(6, {0x010202, 0x060a0a, 0x101818});
    const Ramp fur = c.ramp(12, {0x0a0a0c, 0x26262c, 0x46464e, 0x6a6a72, 0x94949a, 0xc8c8c8});
    const Ramp pale = c.ramp(8, {0x2a2620, 0x6a645a, 0xb0aaa0, 0xeeeae2});
    const Ramp mouth = c.ramp(6, {0x200408, 0x701420, 0xc04050, 0xf090a0});
    const Ramp teeth_r = c.ramp(4, {0x8a8a70, 0xe0e0d0, 0xffffff});
    const Ramp eye = c.ramp(4, {0x604000, 0xf0c020, 0xffff90, 0xffffff});
    const Ramp moon = c.ramp(5, {0x9a9a90, 0xf0f0e0, 0xffffff});
    const Box eyes_b{44, 24, 74, 36};
    const Box jaw{22, 46, 60, 70};
    v.parts = {
        {3, jaw, "#0d4#1d2#2d5#1d2"},
        {2, eyes_b, "#0d40#1d2#0d26#1d2"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        vertical_gradient(cv, sky, 0, 87, 0.2f, 0.6f);
        fill_ellipse(W, H, 94, 16, 11, 11, [&](int x, int y, float u, float vv) { cv.set(x, y, moon, 0.8f - (u + vv) * 0.2f); });
        // Eight pines, 15 apart from x 0 to 105, overlap into a wall of trees. The size cycles
        // through 40, 48 and 56, and the last argument differs for each tree.
        for (int i = 0; i < 8; ++i) pine(cv, trees, trees, i * 15.0f, 80, 40 + (i % 3) * 8, 9 + i);
        Scene s(W, H);
        s.ink = k_ink;
        const int m_fur = s.material(lit(fur, 0.1f, Pattern::fur, 0.28f, 1.3f));
        const int m_pale = s.material(lit(pale, 0.1f, Pattern::fur, 0.2f, 1.6f));
        const int m_mouth = s.material(lit(mouth, 0.4f));
        const int m_teeth = s.material(lit(teeth_r, 0.4f));
        const int m_eye = s.material(glowing(eye, 0.85f));
        // The nose borrows the dark tree ramp and needs no ramp of its own, so a change to the
        // tree colours changes the nose too.
        const int m_nose = s.material(lit(trees, 0.8f));
        // open is 0, 1.2 and 2.4 for the three jaw keys. The mouth, the lower jaw and the lower
        // teeth are all moved by multiples of it, so this one number sets how wide the snarl gets.
        const float open = k[0] * 1.2f;
        // Shoulders and a shaggy chest.
        const int body = s.object();
        s.use(m_fur, body);
        s.ellipsoid({66, 82, 4}, {36, 18, 14});
        s.use(m_pale, body);
        s.ellipsoid({54, 78, 12}, {16, 14, 10});
        s.use(m_fur, body);
        s.capsule({62, 58, 10}, {60, 74, 12}, 11, 14);  // the neck
        // The head turned a little to our left, the long muzzle towards us.
        const int head = s.object();
        s.use(m_fur, head);
        s.ellipsoid({62, 36, 18}, {13, 11.5f, 12});
        s.use(m_pale, head);
        s.ellipsoid({52, 44, 24}, {7, 5, 6});  // cheeks
        s.ellipsoid({70, 44, 22}, {6, 5, 6});
        s.tube({{58, 40, 26}, {50, 46, 32}, {42, 50, 36}}, {7, 5.5f, 4.2f}, 16);
        s.use(m_mouth);
        s.tube({{54, 50 + open * 0.4f, 28}, {46, 53 + open * 0.8f, 32}, {40, 54 + open, 34}}, {4, 3.4f, 2.6f}, 12);
        // The head id has to be passed again, since the mouth was drawn without it. This makes the
        // lower jaw part of the same object as the skull and muzzle.
        s.use(m_pale, head);
        // The jaw turns on its hinge because the factors grow along it: 1 at the back, 1.6 in the
        // middle, 2 at the tip. At key 2 the back drops 2.4, from 53 to 55.4, and the tip 4.8,
        // from 58 to 62.8, well inside the jaw box ending at 70.
        s.tube({{56, 53 + open, 27}, {48, 57 + open * 1.6f, 31}, {41, 58 + open * 2, 33}}, {3, 2.4f, 1.8f}, 12);  // lower jaw
        s.use(m_teeth);
        for (int i = 0; i < 4; ++i) {
            const float x = 42 + i * 3.2f, y = 50.5f + i * 0.8f;
            cone(s, {x, y, 35 - i * 0.8f}, 0.8f, {x, y + 3.2f, 35.5f - i * 0.8f});
            // A lower tooth's base follows the jaw by 1.6 times open and its tip by 1.4, so it
            // moves with the jaw and looks slightly longer as the mouth opens. The upper teeth
            // above have no such term and stay still.
            cone(s, {x + 1, y + 5 + open * 1.6f, 34 - i * 0.8f}, 0.7f, {x + 1, y + 2.5f + open * 1.4f, 34.5f - i * 0.8f});
        }
        s.use(m_nose);
        s.ellipsoid({41, 48, 39}, {2.8f, 2.2f, 2});
        // Tall pointed ears.
        s.use(m_fur);
        s.plate({{52, 28, 18}, {46, 8, 14}, {60, 24, 16}});
        s.plate({{68, 26, 16}, {78, 6, 12}, {76, 28, 14}});
        s.use(m_mouth);
        // The pink inner ear lies 1 to 2 units nearer the viewer than the ear plate behind it. At
        // the same depth the two would compete for the same pixels.
        s.plate({{53, 26, 19}, {48, 13, 16}, {57, 24, 17}});
        eyes(s, {{53, 32, 28}, {65, 31, 28}, 1.6f}, m_eye, -1, m_fur, k[1] == 1);
        s.render(cv);
        // The pupils are pixels set after render, so they must be left out when the eyes are shut,
        // or they would show as dark dots on the lids. They sit at the x and y given to eyes
        // above.
        if (k[1] == 0) {
            cv.set(53, 32, eye, 0.0f);
            cv.set(65, 31, eye, 0.0f);
        }
        return cv.quantize();
    };
    return v;
}

ViewArt ghost() {
    ViewArt v;
    v.title = "ghost: floats up and down, a candle flickers";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp sky = c.ramp(8, {0x020408, 0x081018, 0x14202c, 0x243444});
    const Ramp stone = c.ramp(8, {0x08080a, 0x22222a, 0x42424c, 0x6a6a76});
    const Ramp spirit = c.ramp(10, {0x1a2a3a, 0x3a5a70, 0x6a90a8, 0xa0c8d8, 0xe0f8ff, 0xffffff});
    const Ramp hollow = c.ramp(4, {0x000004, 0x08101a, 0x18283a});
    const Ramp fire = c.ramp(6, tone::fire);
    const Ramp turf = c.ramp(5, {0x020402, 0x0a140a, 0x16261a});
    // The candle part owns this box and the ghost the columns from 25 to 99, so the two can move
    // at once without sharing a pixel. The ghost's outstretched arms, from about x 25.5 to 86.5,
    // stay within its columns.
    const Box candle{0, 44, 24, 87};
    v.parts = {
        {3, [=](int x, int) { return x > 24 && x < 100; }, "#0d4#1d4#2d5#1d4"},
        {3, candle, "#0d2#1d1#2d2#1d2#0d1"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        vertical_gradient(cv, sky, 0, 70, 0.15f, 0.65f);
        grass(cv, turf, 70, 87, 4);
        // Gravestones.
        for (auto [x0, w0, h0] : {std::tuple{18.0f, 9.0f, 20.0f}, {100.0f, 8.0f, 18.0f}, {84.0f, 6.0f, 12.0f}}) {
            // The bindings are copied into plain floats because the lambda below captures them,
            // and C++17 does not allow a structured binding to be captured.
            const float gx = x0, gw = w0, gh = h0;
            // (x - gx) / gw runs from -1 to 1 across the stone, so the shade falls from 0.7 at the
            // left edge to 0.3 at the right, as if lit from the left.
            fill_polygon(W, H, {{gx - gw, 78}, {gx - gw, 78 - gh}, {gx + gw, 78 - gh}, {gx + gw, 78}}, [&](int x, int y) {
                cv.set(x, y, stone, 0.5f - (x - gx) / gw * 0.2f);
            });
            fill_ellipse(W, H, gx, 78 - gh, gw, gw * 0.7f, [&](int x, int y, float u, float vv) { cv.set(x, y, stone, 0.55f - u * 0.2f - vv * 0.1f); });
        }
        // The cross runs from y 46 to 62, while the first stone's rounded top starts near 51.7 (78
        // - 20 - 9 * 0.7). Its upper part therefore stands clear above the stone.
        kit::stroke(W, H, {{18, 46}, {18, 62}}, 0.6f, [&](int x, int y, float, float) { cv.set(x, y, stone, 0.2f); });
        kit::stroke(W, H, {{12, 51}, {24, 51}}, 0.6f, [&](int x, int y, float, float) { cv.set(x, y, stone, 0.2f); });
        for (int y = 62; y < 72; ++y) cv.set(8, y, spirit, 0.95f);  // a candle on the grave
        flame(cv, fire, 8.5f, 61, 6, 1.6f, k[1]);
        Scene s(W, H);
        s.ink = k_ink;
        // The material is altered before it is handed to the scene. A high ambient of 0.5 leaves
        // the shadow side fairly bright, which makes the figure look pale all round.
        Material ghost_m = lit(spirit, 0.3f);
        ghost_m.ambient = 0.5f;
        ghost_m.diffuse = 0.6f;
        const int m_ghost = s.material(ghost_m);
        const int m_hollow = s.material(glowing(hollow, 0.2f));
        // bob is -3, 0 and 3, so key 0 is the highest position and key 2 the lowest. The glow,
        // head, arms and face all add it and move as one.
        const float bob = (k[0] - 1) * 3.0f;
        // The glow is painted on the canvas before render, so it lies behind the ghost. With a
        // radius of 46 it reaches beyond the ghost's own columns; the parts outside them keep the
        // rest pose.
        light_pool(cv, 56, 40 + bob, 46, 0.22f);  // the pale glow about it
        const int body = s.object();
        s.use(m_ghost, body);
        s.ellipsoid({56, 28 + bob, 16}, {14, 15, 12});
        // The last point has no bob. It stays at y 90, below the picture, so the trailing end
        // stretches and shrinks as the ghost floats and never lifts into view.
        s.tube({{56, 38 + bob, 12}, {58, 56 + bob, 8}, {52, 70 + bob, 6}, {62, 82 + bob, 4}, {70, 90, 2}}, {16, 14, 10, 5, 1}, 40);
        s.capsule({44, 42 + bob, 14}, {28, 28 + bob, 18}, 5, 2.5f);  // arms reaching
        s.capsule({68, 42 + bob, 14}, {84, 30 + bob, 18}, 5, 2.5f);
        s.use(m_hollow);
        s.ellipsoid({51, 26 + bob, 27}, {2.6f, 3.6f, 1.5f});
        s.ellipsoid({61, 26 + bob, 27}, {2.6f, 3.6f, 1.5f});
        s.ellipsoid({56, 36 + bob, 27}, {3.2f, 4.2f, 1.5f});
        s.render(cv);
        return cv.quantize();
    };
    return v;
}

ViewArt green_slime() {
    ViewArt v;
    v.title = "green slime: bubbles rise in it";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp stone = c.ramp(8, tone::stone);
    const Ramp slime = c.ramp(12, {0x001000, 0x043a08, 0x107018, 0x30a830, 0x80e060, 0xe8ffc0});
    const Ramp bone = c.ramp(6, {0x3a3424, 0x8a8064, 0xe0d8b8});
    const Ramp dark = c.ramp(3, {0x000000, 0x081408, 0x142a10});
    const Box inside{14, 22, 98, 84};
    v.parts = {{4, inside, "#0d3#1d3#2d3#3d3"}};
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        dungeon_backdrop(cv, stone, 12, 56);
        vignette(cv, 0.5f);
        shadow(cv, 56, 84, 48, 6, 0.3f);
        Scene s(W, H);
        s.ink = k_ink;
        const int m_slime = s.material(lit(slime, 1.0f, Pattern::noise, 0.05f, 1));
        // This material is changed through its index after being added, which works as long as it
        // is done before render.
        s.materials[m_slime].shininess = 30;
        s.materials[m_slime].ambient = 0.3f;
        const int m_bubble = s.material(lit(slime, 1.0f));
        s.materials[m_bubble].bias = 0.25f;
        const int m_bone = s.material(lit(bone, 0.3f));
        const int m_dark = s.material(glowing(dark, 0.3f));
        // A skull half sunk in it, then the translucent mass over it.
        s.use(m_bone);
        s.ellipsoid({40, 60, 10}, {8, 8, 7});
        s.use(m_dark);
        s.sphere({37, 59, 16}, 1.8f);
        s.sphere({43, 59, 16}, 1.8f);
        Material skin = lit(slime, 1.0f);
        skin.alpha = 0.7f;
        skin.shininess = 30;
        skin.ambient = 0.35f;
        const int m_skin = s.material(skin);
        const int blob = s.object();
        s.use(m_skin, blob);
        s.ellipsoid({56, 66, 8}, {40, 20, 14});
        s.ellipsoid({46, 46, 10}, {18, 18, 14});
        s.ellipsoid({70, 52, 10}, {16, 16, 12});
        s.ellipsoid({24, 74, 10}, {12, 10, 10});
        s.ellipsoid({90, 74, 10}, {12, 9, 10});
        s.use(m_slime, blob);
        s.ellipsoid({56, 80, 12}, {44, 7, 10});
        for (int i = 0; i < 6; ++i) {
            // The remainder by 40 sends a bubble that gets too high back to the bottom, so y stays
            // between 35 and 74. Bubble 4 starts at 74 - 36 = 38; at key 1 its offset is 42, which
            // wraps to 2 and puts it at y 72, then 66 and 60. The i * 9 spreads the bubbles so
            // that they don't rise in a row.
            const float x = 26 + i * 12.0f, y = 74 - ((k[0] * 6 + i * 9) % 40);
            s.use(m_bubble);
            // Depth 26 is in front of the slime, whose front is at most 24, so the bubbles are not
            // dimmed by the skin. The radii cycle through 1.6, 2.2 and 2.8.
            s.sphere({x, y, 26}, 1.6f + (i % 3) * 0.6f);
        }
        s.render(cv);
        return cv.quantize();
    };
    return v;
}

ViewArt giant() {
    ViewArt v;
    v.title = "giant: breathes, blinks";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp sky_r = c.ramp(8, {0x4a6a98, 0x7a9ac0, 0xb8d0e8, 0xf0f8ff});
    const Ramp hill = c.ramp(8, {0x0a1406, 0x1e3410, 0x3a5a20, 0x6a8a40});
    const Ramp skin = c.ramp(10, tone::skin);
    const Ramp beard_r = c.ramp(8, {0x1a0c04, 0x5a3010, 0x9a5a20, 0xd09040});
    const Ramp tunic = c.ramp(8, {0x1a1206, 0x4a3414, 0x7a5a2a, 0xb08a50});
    const Ramp wood = c.ramp(6, tone::wood);
    const Ramp roof = c.ramp(4, {0x400808, 0x902018, 0xd04830});
    Bust g;
    // The bust's measurements are set outside the painter because the ownership tests need them
    // too. The eye box and chest region are worked out from this same g, so they follow when the
    // figure is resized.
    g.head_y = 22, g.head_r = 13, g.neck = 9, g.shoulder_y = 52, g.shoulder_w = 34, g.shoulder_r = 14, g.chest_w = 40, g.chest_h = 30;
    const Box eyes_b = eye_box(g, 5.0f);
    // The breathing part leaves out the eye box, so it can't clash with the blink, and stops above
    // row 62.
    v.parts = {
        {3, [=](int x, int y) { return chest_region(g, {eyes_b})(x, y) && y < 62; }, "#0d6#1d5#2d9#1d5"},
        {2, eyes_b, "#0d40#1d3#0d30#1d2"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        sky(cv, sky_r, 0, 87, 4, 0.5f);
        Scene s(W, H);
        s.ink = k_ink;
        // Works on a copy for two reasons: a value captured by this lambda is const, and the
        // material numbers belong to the Scene made for this one call.
        Bust b = g;
        b.skin = s.material(lit(skin, 0.2f));
        b.body = s.material(lit(tunic, 0.1f, Pattern::cloth, 0.1f, 0.7f));
        const int m_beard = s.material(lit(beard_r, 0.05f, Pattern::fur, 0.25f, 1.0f));
        const int m_wood = s.material(lit(wood, 0.1f, Pattern::wood, 0.2f, 0.6f));
        // The eyes take the lightest sky colour and the pupils the darkest beard colour, so
        // neither needs a ramp. Changing those two ramps changes the face as well.
        const int m_eye = s.material(glowing(sky_r, 1.0f));
        const int m_pupil = s.material(glowing(beard_r, 0.0f));
        draw_bust(s, b, float(k[0]));
        arm(s, {b.cx + 34, 54, 6}, {b.cx + 50, 64, 14}, {b.cx + 44, 46, 22}, 11, 9, b.body, b.skin);
        s.use(m_wood);
        // The club's upper end is at y -4, above the picture, so the edge cuts it off.
        s.capsule({b.cx + 44, 56, 24}, {b.cx + 48, -4, 22}, 5, 7);  // a whole tree trunk for a club
        s.use(m_beard);
        beard(s, b, 24, 0.95f);
        s.ellipsoid({b.cx, b.head_y - 7, 14}, {b.head_r * 1.08f, b.head_r * 0.6f, b.head_r});
        // The last 5.0f is the same number that was given to eye_box. Change the two together, or
        // the eyes may be drawn outside the box that the blink owns.
        draw_face(s, b, m_eye, m_pupil, k[1] == 1, 0.6f, 5.0f);
        s.render(cv);
        // Before him, far smaller: hills, pines and a castle.
        hills(cv, hill, 78, 10, 6, 0.45f);
        // These go on after render, so the landscape covers the giant's lower body. The position 6
        // + i * 16 spreads seven pines from x 6 to 102, and the remainders vary their foot and
        // size.
        for (int i = 0; i < 7; ++i) pine(cv, hill, wood, 6 + i * 16.0f, 84 + (i % 2) * 2, 12 + (i % 3) * 3, 20 + i);
        // The keep's shade falls from 0.75 at x 84 to 0.51 at x 96, which gives the flat block a
        // lit and a dark side.
        for (int y = 66; y < 80; ++y)
            for (int x = 84; x <= 96; ++x) cv.set(x, y, hill, 0.75f - (x - 84) * 0.02f);
        fill_polygon(W, H, {{83, 66}, {90, 58}, {97, 66}}, [&](int x, int y) { cv.set(x, y, roof, 0.6f); });
        return cv.quantize();
    };
    return v;
}

ViewArt griffin() {
    ViewArt v;
    v.title = "griffin: its wings rise and fall, it blinks";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp sky_r = c.ramp(8, {0x305078, 0x6088b0, 0xa0c0e0, 0xe8f4ff});
    const Ramp peak = c.ramp(6, {0x1a1a20, 0x4a4a56, 0x8a8a96});
    const Ramp feather = c.ramp(10, {0x1a1a1c, 0x5a5a5c, 0xa0a0a0, 0xe0e0dc, 0xffffff});
    const Ramp brown = c.ramp(10, {0x140a04, 0x4a2a10, 0x8a5a26, 0xc8903e, 0xf0c878});
    const Ramp beak = c.ramp(6, {0x3a2800, 0xb08000, 0xf0c820, 0xffff90});
    const Ramp eye = c.ramp(3, {0x402000, 0xf0a000, 0xffe080});
    const Box eye_b{26, 22, 42, 32};
    // The wings own what is right of x 48 and above row 60. The eye box ends at x 42, so the parts
    // can't meet.
    v.parts = {
        {3, [=](int x, int y) { return x > 48 && y < 60; }, "#0d3#1d3#2d4#1d3"},
        {2, eye_b, "#0d36#1d2#0d30#1d2"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        sky(cv, sky_r, 0, 87, 13, 0.5f);
        hills(cv, peak, 88, 40, 17, 0.4f);
        Scene s(W, H);
        s.ink = k_ink;
        const int m_feather = s.material(lit(feather, 0.1f, Pattern::fur, 0.15f, 1.6f));
        const int m_brown = s.material(lit(brown, 0.1f, Pattern::fur, 0.15f, 1.0f));
        const int m_beak = s.material(lit(beak, 0.5f));
        const int m_eye = s.material(glowing(eye, 0.8f));
        // Raised wings behind: long flight feathers fanned out, coverts at the root.
        const float lift = (1 - k[0]) * 8.0f;
        for (int i = 0; i < 8; ++i) {
            // The angle goes from 0.25 to 1.65 radians, measured from straight up, so the last
            // feather points just below level.
            const float a = 0.25f + i * 0.2f;  // from up-right round to the right
            const V3 root{64, 38, -2};
            // Each feather gets less of the lift than the one before: the first all 8, the fifth
            // 4, the last 1. The fan therefore opens and closes instead of shifting as a whole.
            // The 8.0f keeps the division from being done in whole numbers, which would give 0 for
            // each i.
            const V3 tip{64 + std::sin(a) * 46, 38 - std::cos(a) * 40 - lift * (1 - i / 8.0f), -4};
            // The cross product with the depth axis gives a direction in the picture plane at
            // right angles to the feather. Scaled to 3.2, it is half the feather's greatest width.
            const V3 d = normalize(tip - root), side = normalize(cross(d, {0, 0, 1})) * 3.2f;
            s.use(i % 2 ? m_brown : m_feather);
            // The outline is narrow at the root, widest at 70% of the length and pointed at the
            // tip. The points go up one side and down the other, an order the polygon needs to
            // keep its edges from crossing.
            s.plate({root + side * 0.4f, lerp(root, tip, 0.7f) + side, tip, lerp(root, tip, 0.7f) - side, root - side * 0.4f});
        }
        s.use(m_brown);
        // The coverts follow the beat by only 0.3 of the lift, at y 33.6, 36 and 38.4, so the wing
        // root moves far less than the tips.
        s.ellipsoid({70, 36 - lift * 0.3f, 2}, {16, 12, 8});
        // The lion's body and the eagle's neck.
        const int body = s.object();
        s.use(m_brown, body);
        s.ellipsoid({66, 66, 10}, {30, 16, 14});
        s.capsule({46, 70, 20}, {42, 90, 22}, 6, 5);
        s.use(m_feather, body);
        s.tube({{50, 62, 16}, {40, 46, 20}, {34, 34, 22}}, {13, 11, 9}, 20);
        const int head = s.object();
        s.use(m_feather, head);
        s.ellipsoid({34, 28, 24}, {10, 9, 9});
        s.use(m_beak);
        s.tube({{26, 26, 30}, {18, 28, 31}, {14, 34, 30}}, {4, 3, 0.8f}, 20);
        eyes(s, {{34, 26, 32}, {34, 26, 32}, 1.6f}, m_eye, -1, m_feather, k[1] == 1);
        s.render(cv);
        cv.set(34, 26, eye, 0.0f);
        return cv.quantize();
    };
    return v;
}

ViewArt giant_lizard() {
    ViewArt v;
    v.title = "giant lizard: its tongue flicks, its throat pulses";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp sky = c.ramp(6, {0xb06a30, 0xe0a060, 0xffe0a8});
    const Ramp sand = c.ramp(8, {0x2a1606, 0x6a4018, 0xa8783a, 0xe0b878});
    const Ramp scales = c.ramp(12, {0x0a0c02, 0x262e08, 0x4a5814, 0x7a8824, 0xb0b848, 0xe8e8a0});
    const Ramp spine = c.ramp(6, {0x2a0a02, 0x7a2a08, 0xc05a18, 0xf09a50});
    const Ramp tongue = c.ramp(4, {0x400008, 0xb01028, 0xf05070});
    const Ramp eye = c.ramp(4, {0x402000, 0xf0a000, 0xffe060, 0xffffff});
    const Box mouth{0, 34, 26, 52};
    const Box throat{26, 44, 46, 60};
    // The tongue flicks out and back twice per round, after waits of 12 and 20, so the rhythm is
    // uneven. It passes through key 1 in both directions and so needs just the pairs (0,1) and
    // (1,2).
    v.parts = {
        {3, mouth, "#0d12#1d1#2d2#1d1#0d20#1d1#2d1#1d1"},
        {2, throat, "#0d4#1d4"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        vertical_gradient(cv, sky, 0, 50, 0.9f, 0.3f);
        hills(cv, sand, 60, 10, 3, 0.6f);
        for (int y = 70; y < H; ++y)
            for (int x = 0; x < W; ++x) cv.set(x, y, sand, 0.4f + (fbm(x * 0.1f, y * 0.2f, 2, 8) - 0.5f) * 0.2f);
        Scene s(W, H);
        s.ink = k_ink;
        const int m_scale = s.material(lit(scales, 0.35f, Pattern::scales, 0.25f, 1.5f));
        const int m_spine = s.material(lit(spine, 0.3f));
        const int m_tongue = s.material(lit(tongue, 0.4f));
        const int m_eye = s.material(glowing(eye, 0.85f));
        const int m_rock = s.material(lit(sand, 0.1f, Pattern::stone, 0.2f, 1));
        s.use(m_rock);
        s.ellipsoid({60, 86, 4}, {56, 16, 14});
        const int body = s.object();
        s.use(m_scale, body);
        s.tube({{112, 40, 2}, {98, 56, 6}, {82, 66, 10}, {64, 64, 14}, {46, 56, 18}, {30, 46, 22}}, {1, 4, 9, 12, 10, 8}, 40);
        // At key 1 the pouch swells by 1.5 both ways, from 7 by 4 to 8.5 by 5.5, and sinks by 1,
        // so most of the growth shows below the jaw.
        s.ellipsoid({34, 50 + k[1] * 1.0f, 24}, {7 + k[1] * 1.5f, 4 + k[1] * 1.5f, 6});  // the throat pouch
        s.ellipsoid({20, 42, 24}, {13, 7, 8});  // the head
        s.capsule({56, 64, 22}, {50, 80, 26}, 3.5f, 3);  // legs
        s.capsule({78, 68, 18}, {86, 80, 22}, 3.5f, 3);
        s.use(m_spine);
        for (int i = 0; i < 9; ++i) {
            const float t = i / 8.0f;
            // The spines follow a sine arc roughly along the back: y starts at 36, sinks to about
            // 52 a little past the middle and rises again to about 44 over the tail.
            const float x = 32 + t * 60, y = 44 + std::sin(t * 2.6f) * 16 - 8;
            // The middle spine is 6 high, and each step away from it takes off 0.4, down to 4.4 at
            // both ends.
            cone(s, {x, y, 16}, 1.8f, {x - 1, y - 6 + std::abs(i - 4) * 0.4f, 14});
        }
        // Key 0 is the closed mouth. Without this test a length of 0 would still draw the fork at
        // the lips in the rest pose.
        if (k[0]) {
            s.use(m_tongue);
            const float len = k[0] * 7.0f;
            // The tongue is 7 or 14 long. At key 1 its shaft ends at x 2; at key 2 it ends at -5,
            // past the left edge, so just the shaft is seen. The two fork pieces below start at
            // the same point and must move with it.
            s.capsule({9, 45, 26}, {9 - len, 46, 26}, 0.9f, 0.7f);
            s.capsule({9 - len, 46, 26}, {6 - len, 44, 26}, 0.6f, 0.4f);
            s.capsule({9 - len, 46, 26}, {6 - len, 48, 26}, 0.6f, 0.4f);
        }
        eyes(s, {{22, 38, 31}, {22, 38, 31}, 1.6f}, m_eye, -1, m_scale, false);
        s.render(cv);
        cv.set(22, 38, eye, 0.0f);
        for (int x = 8; x <= 26; ++x) cv.value(x, 45, k_ink);
        return cv.quantize();
    };
    return v;
}

ViewArt giant_rat() {
    ViewArt v;
    v.title = "giant rat: its nose twitches, its tail swishes";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp brick = c.ramp(8, {0x0a0806, 0x2a201a, 0x4c3c30, 0x745c48});
    const Ramp water = c.ramp(6, {0x020806, 0x0a1e18, 0x1a3a30, 0x3a6050});
    const Ramp fur = c.ramp(10, {0x0a0806, 0x2a241e, 0x4c4238, 0x766a5c, 0xa89a88});
    const Ramp pink = c.ramp(8, {0x3a1010, 0x8a4040, 0xd08080, 0xf8c0c0});
    const Ramp eye = c.ramp(4, {0x400000, 0xe00000, 0xff8080, 0xffffff});
    const Ramp whisker = c.ramp(3, {0x808080, 0xc0c0c0, 0xffffff});
    const Box nose{16, 40, 46, 62};
    const Box tail{70, 50, 111, 87};
    v.parts = {
        {3, nose, "#0d2#1d1#2d1#1d1#0d8#1d1#2d1#0d14"},
        {3, tail, "#0d5#1d4#2d5#1d4"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        stone_wall(cv, brick, 61, 0, 70, 12, 6, 0.4f);
        // The ripples are a sine of the position, with y shifting the phase from row to row. No
        // key is used, so the water is still.
        for (int y = 70; y < H; ++y)
            for (int x = 0; x < W; ++x) cv.set(x, y, water, 0.3f + std::sin(x * 0.3f + y) * 0.1f + (y - 70) * 0.01f);
        // The tunnel's arch.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // This measures the distance from the centre of an ellipse at (56, 80) with radii
                // 56 and 76, where 1 is the rim. The point (56, 10) gives 0.92 and stays light;
                // the corner (0, 0) gives about 1.45 and is darkened. It is done before render, so
                // the rat itself is not darkened.
                const float d = std::hypot((x - 56) / 56.0f, (y - 80) / 76.0f);
                if (d > 1.0f) cv.darken(x, y, 0.35f);
            }
        Scene s(W, H);
        s.ink = k_ink;
        const int m_fur = s.material(lit(fur, 0.1f, Pattern::fur, 0.3f, 1.6f));
        const int m_pink = s.material(lit(pink, 0.3f));
        const int m_eye = s.material(glowing(eye, 0.85f));
        const int m_tooth = s.material(lit(whisker, 0.3f));
        // sw is -7, 0 and 7 for the three tail keys.
        const float sw = (k[1] - 1) * 7.0f;
        s.use(m_pink);
        // The first two points are fixed where the tail leaves the body. The third moves by 0.4 of
        // sw and the tip by all of it, from x 101 to 115, so at key 2 the tip passes the right
        // edge.
        s.tube({{80, 74, 4}, {94, 80, 4}, {104 + sw * 0.4f, 72 + sw * 0.2f, 4}, {108 + sw, 58 + sw * 0.3f, 4}}, {3, 2.4f, 1.6f, 0.8f}, 30);
        const int body = s.object();
        s.use(m_fur, body);
        s.ellipsoid({66, 64, 8}, {24, 18, 14});
        s.ellipsoid({44, 54, 16}, {14, 12, 12});
        s.tube({{40, 52, 20}, {30, 52, 24}, {22, 54, 26}}, {9, 6, 3}, 16);  // the snout
        s.use(m_pink);
        s.ellipsoid({46, 40, 12}, {5, 6, 3});  // ears
        s.ellipsoid({58, 42, 10}, {5, 6, 3});
        // The nose moves left by 0.6 per key and lifts by 0.6 at key 2 only, so the three keys are
        // three different places and not points on a line.
        s.sphere({20 - k[0] * 0.6f, 54 + (k[0] == 2 ? -0.6f : 0.0f), 27}, 2.2f);  // the nose
        s.capsule({50, 72, 20}, {46, 84, 24}, 3, 2.5f);  // forepaws
        s.capsule({36, 66, 22}, {32, 80, 26}, 3, 2.5f);
        s.use(m_tooth);
        s.box({23, 57, 25}, {26, 61, 26});
        eyes(s, {{36, 48, 27}, {36, 48, 27}, 1.5f}, m_eye, -1, m_fur, false);
        s.render(cv);
        // Whiskers.
        for (int i = -1; i <= 1; ++i) {
            // At key 1 the whiskers drop by one pixel; at keys 0 and 2 they are level. They start
            // at x 24 and run left to x 8, but the nose box starts at 16, so the outer ends keep
            // the rest pose.
            const float wy = 55 + i * 2.0f + (k[0] == 1 ? 1 : 0);
            kit::stroke(W, H, {{24, 55}, {8, wy + i * 3}}, 0.45f, [&](int x, int y, float, float) { cv.set(x, y, whisker, 0.9f); });
            kit::stroke(W, H, {{26, 55}, {40, wy + 2 + i * 3}}, 0.45f, [&](int x, int y, float, float) { cv.set(x, y, whisker, 0.8f); });
        }
        return cv.quantize();
    };
    return v;
}

ViewArt minotaur() {
    ViewArt v;
    v.title = "minotaur: breathes, snorts steam";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp stone = c.ramp(8, {0x0c0a08, 0x2c261e, 0x554a3c, 0x857462});
    const Ramp hide = c.ramp(10, {0x100604, 0x341808, 0x623014, 0x8c4c24, 0xb87644});
    const Ramp muzzle = c.ramp(6, {0x1a0c0a, 0x4a3028, 0x8a6a5c, 0xc8a898});
    const Ramp horn_r = c.ramp(6, {0x2a2418, 0x7a6e54, 0xd8ccac, 0xfffbe8});
    const Ramp steel = c.ramp(8, tone::steel);
    const Ramp gold = c.ramp(4, tone::gold);
    const Ramp steam = c.ramp(4, {0x6a6a6a, 0xa0a0a0, 0xdadada});
    const Ramp eye = c.ramp(4, {0x400000, 0xd01010, 0xff8060, 0xffffff});
    const Ramp wood = c.ramp(4, tone::wood);
    Bust g;
    g.head_y = 30, g.head_r = 12, g.head_wide = 1.1f, g.neck = 10, g.shoulder_y = 56, g.shoulder_w = 28, g.shoulder_r = 12, g.chest_w = 30, g.chest_h = 26;
    g.ears = 2;
    const Box puff{36, 36, 76, 54};
    // The chest part leaves out the steam box and keeps below row 52, so it can't overlap the
    // snort. The steam goes 0-1-2 and then vanishes at once, which needs the pair (0,2).
    v.parts = {
        {3, [=](int x, int y) { return chest_region(g, {puff})(x, y) && y > 52; }, "#0d5#1d4#2d8#1d4"},
        {3, puff, "#0d14#1d2#2d2#0d20#1d2#2d2"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        stone_wall(cv, stone, 7, 0, 87, 14, 14, 0.45f);
        vignette(cv, 0.6f);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(lit(hide, 0.25f, Pattern::fur, 0.12f, 1.5f));
        // Body and skin are one material, so the chest is bare hide.
        b.body = b.skin;
        const int m_muzzle = s.material(lit(muzzle, 0.35f));
        const int m_horn = s.material(lit(horn_r, 0.45f));
        const int m_steel = s.material(metal(steel));
        const int m_gold = s.material(metal(gold));
        const int m_eye = s.material(glowing(eye, 0.8f));
        const int m_wood = s.material(lit(wood, 0.1f, Pattern::wood, 0.2f));
        draw_bust(s, b, float(k[0]));
        s.use(b.skin);
        // The chest muscles rise by 0.6 per key along with the breathing of the bust drawn above.
        // Left still, they would seem to slide over the moving chest.
        s.ellipsoid({b.cx - 12, 64 - k[0] * 0.6f, 14}, {12, 8, 7});
        s.ellipsoid({b.cx + 12, 64 - k[0] * 0.6f, 14}, {12, 8, 7});
        // A double axe across the body.
        arm(s, {b.cx + 28, 58, 8}, {b.cx + 36, 72, 16}, {b.cx + 22, 78, 24}, 8.5f, 7, b.skin, b.skin);
        arm(s, {b.cx - 28, 58, 8}, {b.cx - 30, 74, 16}, {b.cx - 14, 66, 24}, 8.5f, 7, b.skin, b.skin);
        s.use(m_wood);
        // The haft passes close to both hands: at offset 22 from the centre it is at y 78.75,
        // where the right hand is at 78, and at offset -14 it is at y 63, with the left hand at
        // 66. Move the hands and the haft together.
        s.capsule({b.cx - 30, 56, 26}, {b.cx + 34, 84, 26}, 1.8f, 1.8f);
        s.use(m_steel);
        s.plate({{b.cx - 26, 58, 27}, {b.cx - 36, 44, 27}, {b.cx - 42, 56, 27}, {b.cx - 36, 70, 27}});
        // The bull's head.
        s.use(b.skin);
        s.ellipsoid({b.cx, b.head_y - 4, 20}, {14, 9, 11});
        s.use(m_muzzle);
        s.ellipsoid({b.cx, b.head_y + 7, 27}, {8.5f, 6.5f, 7});
        s.use(m_horn);
        for (int side : {-1, 1})
            horn(s, {{b.cx + side * 10.0f, b.head_y - 8, 20}, {b.cx + side * 22.0f, b.head_y - 10, 18}, {b.cx + side * 28.0f, b.head_y - 20, 16},
                     {b.cx + side * 26.0f, b.head_y - 28, 16}},
                 3.6f);
        s.use(b.skin);
        for (int side : {-1, 1}) s.ellipsoid({b.cx + side * 15.0f, b.head_y - 2, 16}, {5, 2.5f, 3});  // ears
        s.use(m_gold);
        for (int i = 0; i < 14; ++i) {
            // 14 small spheres stand round an ellipse of 3.2 by 2.4 to form the nose ring; 6.28 is
            // about a full turn, so the ring closes.
            const float a = i / 14.0f * 6.28f;
            s.sphere({b.cx + std::cos(a) * 3.2f, b.head_y + 12.5f + std::sin(a) * 2.4f, 33}, 0.7f);
        }
        eyes(s, {{b.cx - 7, b.head_y - 3, 30}, {b.cx + 7, b.head_y - 3, 30}, 1.4f}, m_eye, -1, b.skin, false);
        s.render(cv);
        // The nostrils are drawn before the steam, so that a puff can cover them. cv.value takes
        // pixel positions, hence the casts.
        cv.value(int(b.cx - 3), int(b.head_y + 8), k_ink);
        cv.value(int(b.cx + 3), int(b.head_y + 8), k_ink);
        // The key is the number of puffs at each nostril. Key 1 gives one pair, 8 from the centre
        // with radius 2; key 2 adds a second, 13 from the centre, 2 lower and with radius 3.2.
        for (int i = 0; i < k[1]; ++i)
            for (int side : {-1, 1}) {
                const float px = b.cx + side * (8 + i * 5), py = b.head_y + 10 + i * 2, r = 2 + i * 1.2f;
                fill_ellipse(W, H, px, py, r, r * 0.8f, [&](int x, int y, float u, float vv) { cv.set(x, y, steam, 0.8f - (u + vv) * 0.2f); });
            }
        return cv.quantize();
    };
    return v;
}

ViewArt golem() {
    ViewArt v;
    v.title = "stone golem: its runes and eyes glow";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp wall = c.ramp(8, {0x06060a, 0x1a1a22, 0x32323e, 0x4e4e5c});
    const Ramp stone = c.ramp(12, {0x0a0a08, 0x2a2a24, 0x4c4a40, 0x747060, 0xa09a86, 0xd0ccb8});
    const Ramp rune = c.ramp(6, {0x002030, 0x0070a0, 0x20c0f0, 0xb0f4ff});
    const Box eye_b{40, 14, 72, 30};
    // The rune part owns all but the eye box, yet only the rune strokes depend on k[0], so the
    // pixels that change are few although the region is large.
    v.parts = {
        {3, [=](int x, int y) { return !eye_b(x, y); }, "#0d4#1d4#2d6#1d4"},
        {2, eye_b, "#0d20#1d2#0d3#1d2#0d30"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        stone_wall(cv, wall, 9, 0, 87, 20, 10, 0.4f);
        vignette(cv, 0.6f);
        Scene s(W, H);
        s.ink = k_ink;
        s.edge_depth = 1.5f;
        const int m_stone = s.material(lit(stone, 0.1f, Pattern::stone, 0.2f, 1.2f));
        // The eyes are bright at rest and dimmed to 0.5 at key 1, so the script's short waits on
        // key 1 are brief dips in the glow.
        const int m_eye = s.material(glowing(rune, k[1] ? 0.5f : 0.95f));
        // Blocks: a head, shoulders, a chest, arms of stacked stones.
        s.use(m_stone);
        s.box({44, 12, 16}, {68, 32, 30});
        s.box({28, 36, 8}, {84, 70, 24});
        s.box({34, 70, 6}, {78, 92, 20});
        for (int side : {-1, 1}) {
            // The two arms are given by separate numbers, not mirrored, so they differ slightly:
            // the top stone is 22 wide on the left and 20 on the right. Each lower stone comes 2
            // units nearer the viewer than the one above.
            s.box({side < 0 ? 8.0f : 84.0f, 34, 10}, {side < 0 ? 30.0f : 104.0f, 52, 24});
            s.box({side < 0 ? 6.0f : 88.0f, 54, 12}, {side < 0 ? 24.0f : 106.0f, 72, 26});
            s.box({side < 0 ? 4.0f : 86.0f, 74, 14}, {side < 0 ? 26.0f : 108.0f, 88, 28});
        }
        s.use(m_eye);
        // The head's front face is at depth 30, and the eyes fill 30 to 31, so they stand just in
        // front of it. Any further back they would be hidden in the stone.
        s.box({49, 20, 30}, {54, 23, 31});
        s.box({58, 20, 30}, {63, 23, 31});
        s.render(cv);
        // Runes cut into the chest glow with a slow pulse.
        const float glow = 0.35f + 0.2f * k[0];
        // The strokes go straight on the canvas at fixed positions, so they have to follow render,
        // and they must be moved by hand if the blocks under them move. The last two lie on arm
        // stones, not on the chest.
        auto rune_line = [&](std::vector<V2> pts) {
            kit::stroke(W, H, pts, 0.55f, [&](int x, int y, float, float) { cv.set(x, y, rune, glow + 0.2f); });
        };
        rune_line({{46, 42}, {46, 62}});
        rune_line({{46, 48}, {52, 42}});
        rune_line({{56, 42}, {62, 52}, {56, 62}});
        rune_line({{66, 42}, {66, 62}, {72, 56}});
        rune_line({{12, 40}, {24, 46}});
        rune_line({{92, 58}, {100, 66}});
        return cv.quantize();
    };
    return v;
}

ViewArt skeleton() {
    ViewArt v;
    v.title = "skeleton: its eyes flicker, its jaw chatters";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp stone = c.ramp(8, {0x060608, 0x1a1a1e, 0x34343a, 0x54545c});
    const Ramp bone = c.ramp(10, {0x1a160e, 0x4a4230, 0x8a806a, 0xc8c0a8, 0xf8f4e8});
    const Ramp steel = c.ramp(8, tone::steel);
    const Ramp wood = c.ramp(6, tone::wood);
    const Ramp eye = c.ramp(4, {0x400000, 0xff2000, 0xffa060, 0xffffff});
    const Ramp dark = c.ramp(3, {0x000000, 0x0a0808, 0x1a1414});
    // The eye box ends at row 30 and the jaw box starts at 33, so the two parts stay apart
    // although they share the same columns.
    const Box eye_b{46, 18, 66, 30};
    const Box jaw{44, 33, 68, 44};
    v.parts = {
        {3, eye_b, "#0d4#1d2#2d3#1d2#0d2#2d4"},
        {2, jaw, "#0d20#1d2#0d2#1d2#0d2#1d2#0d30"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        dungeon_backdrop(cv, stone, 44);
        vignette(cv, 0.65f);
        Scene s(W, H);
        s.ink = k_ink;
        s.edge_depth = 1.5f;
        const int m_bone = s.material(lit(bone, 0.25f, Pattern::noise, 0.08f, 2));
        const int m_dark = s.material(glowing(dark, 0.3f));
        const int m_eye = s.material(glowing(eye, 0.55f + 0.2f * k[0]));
        const int m_steel = s.material(metal(steel));
        const int m_wood = s.material(lit(wood, 0.1f, Pattern::wood, 0.2f));
        // Spine, ribs, collar bones.
        s.use(m_bone);
        // The vertebrae are 6 apart with a radius of 2.4, which leaves a gap of 1.2 between them.
        for (int i = 0; i < 8; ++i) s.sphere({56, 42.0f + i * 6, 8}, 2.4f);
        for (int i = 0; i < 5; ++i) {
            // The ribs get narrower downwards, reaching 20 from the spine at the top and 14 at the
            // bottom. Each one runs out from the spine, round the side and back in towards the
            // front.
            const float y = 50 + i * 6.0f, wdt = 20 - i * 1.5f;
            for (int side : {-1, 1})
                s.tube({{56, y, 10}, {56 + side * wdt * 0.7f, y - 2, 14}, {56 + side * wdt, y + 3, 12}, {56 + side * wdt * 0.7f, y + 8, 14}}, {1.3f, 1.4f, 1.3f, 1.0f}, 20);
        }
        for (int side : {-1, 1}) s.capsule({56, 45, 12}, {56 + side * 22.0f, 46, 10}, 1.6f, 1.8f);
        // Arms: the sword raised, the shield held out.
        s.use(m_bone);
        s.capsule({34, 47, 10}, {22, 58, 16}, 1.8f, 1.6f);
        s.capsule({22, 58, 16}, {20, 40, 22}, 1.6f, 1.4f);
        s.sphere({20, 38, 23}, 2.2f);
        // The sword starts just above the hand drawn at (20, 38). Its direction has y at -1, which
        // is up the picture, with a slight lean to the right.
        sword(s, m_steel, m_wood, {20, 36, 24}, {0.1f, -1, 0}, 26, 3.2f);
        s.use(m_bone);
        s.capsule({78, 47, 10}, {88, 60, 16}, 1.8f, 1.6f);
        s.capsule({88, 60, 16}, {84, 70, 22}, 1.6f, 1.4f);
        s.use(m_wood);
        round_shield(s, {88, 68, 26}, 13);
        s.use(m_steel);
        s.sphere({88, 68, 30}, 3);
        // The skull.
        const int skull = s.object();
        s.use(m_bone, skull);
        s.ellipsoid({56, 24, 18}, {10, 11, 10});
        // At key 1 the jaw drops by 1.5. Its lower edge is then at y 40, inside the jaw box.
        s.ellipsoid({56, 35 + k[1] * 1.5f, 20}, {7, 3.5f, 7});
        s.use(m_dark);
        s.ellipsoid({52, 24, 26.5f}, {3, 3.4f, 1.5f});
        s.ellipsoid({60, 24, 26.5f}, {3, 3.4f, 1.5f});
        s.ellipsoid({56, 30, 27.5f}, {1.3f, 2, 1});
        s.use(m_eye);
        // The glow's front is at depth 28.4, a little ahead of the socket's 28. The skull, socket
        // and eye are stacked in small steps like this, and a small change in depth can hide one
        // of them.
        s.sphere({52, 24.5f, 27.5f}, 0.9f);
        s.sphere({60, 24.5f, 27.5f}, 0.9f);
        s.render(cv);
        // The teeth are ink dots on row 33 at x 51, 53, 55, 57 and 59. They don't depend on the
        // key, so they stay with the skull while the jaw moves below them.
        for (int i = 0; i < 5; ++i) cv.value(51 + i * 2, 33, k_ink);  // the teeth
        return cv.quantize();
    };
    return v;
}

ViewArt giant_spider() {
    ViewArt v;
    v.title = "giant spider: its legs twitch, its eyes glint";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp cave = c.ramp(8, {0x040404, 0x12100e, 0x26221e, 0x3e3830});
    const Ramp web = c.ramp(3, {0x404048, 0x8a8a96, 0xd0d0dc});
    const Ramp chitin = c.ramp(12, {0x020202, 0x0e0c0a, 0x1e1a16, 0x342c24, 0x54483a, 0x8a7a66});
    const Ramp mark = c.ramp(5, {0x300000, 0x8a1008, 0xd03a18, 0xff8040});
    const Ramp eye = c.ramp(5, {0x400000, 0xe00000, 0xff6060, 0xffffff});
    const Ramp fang = c.ramp(4, {0x1a1a10, 0x6a6a50, 0xd0d0b0});
    const Box legs_l{0, 20, 34, 87}, legs_r{78, 20, 111, 87};
    const Box eye_b{44, 36, 68, 48};
    // One part can own two separate areas, so the legs on both sides twitch on one script line.
    // That line also jumps straight between keys 0 and 2, which needs the pair (0,2).
    v.parts = {
        {3, boxes({legs_l, legs_r}), "#0d8#1d1#2d1#1d1#0d12#2d1#0d6"},
        {3, eye_b, "#0d5#1d1#2d1#0d9"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        cave_backdrop(cv, cave, 71);
        for (int i = 0; i < 10; ++i) {
            // 0.628 is about a tenth of a full turn, so the ten spokes are evenly spread.
            const float a = i * 0.628f;
            kit::stroke(W, H, {{56, 30}, {56 + std::cos(a) * 80, 30 + std::sin(a) * 80}}, 0.4f, [&](int x, int y, float, float) { cv.set(x, y, web, 0.6f); });
        }
        // Rings at radius 10, 22, 34, 46 and 58 are drawn as straight pieces from spoke to spoke.
        // The angles must match those of the spokes above, or the threads won't meet.
        for (int r = 10; r < 70; r += 12)
            for (int i = 0; i < 10; ++i) {
                const float a = i * 0.628f, b2 = (i + 1) * 0.628f;
                kit::stroke(W, H, {{56 + std::cos(a) * r, 30 + std::sin(a) * r}, {56 + std::cos(b2) * r, 30 + std::sin(b2) * r}}, 0.4f,
                            [&](int x, int y, float, float) { cv.set(x, y, web, 0.45f); });
            }
        Scene s(W, H);
        s.ink = k_ink;
        const int m_chitin = s.material(lit(chitin, 0.6f, Pattern::fur, 0.12f, 2));
        const int m_mark = s.material(lit(mark, 0.3f));
        const int m_eye = s.material(glowing(eye, 0.75f));
        const int m_glint = s.material(glowing(eye, 1.0f));
        const int m_fang = s.material(lit(fang, 0.5f));
        s.use(m_chitin);
        s.ellipsoid({56, 28, 2}, {24, 20, 16});  // abdomen behind
        s.use(m_mark);
        s.plate({{50, 14, 18}, {62, 14, 18}, {56, 23, 18.5f}});
        s.plate({{56, 23, 18.5f}, {62, 32, 18}, {50, 32, 18}});
        // Eight legs, each in three parts; the front pair twitches.
        for (int side : {-1, 1})
            for (int i = 0; i < 4; ++i) {
                // Only the front pair moves: up by 4 at key 1 and down by 3 at key 2.
                const float twitch = (i == 0 && k[0] == 1) ? -4.0f : (i == 0 && k[0] == 2) ? 3.0f : 0.0f;
                const V3 root{56 + side * 9.0f, 50.0f + i * 3, 14};
                // The knee takes the whole twitch and the foot half of it, while the root stays
                // still. A front knee is thus at y 30, 26 or 33 and its foot at 64, 62 or 65.5.
                // The stretch of leg between x 34 and 78 is outside the part's boxes and keeps the
                // rest pose.
                const V3 knee{56 + side * (30.0f + i * 4), 30.0f + i * 10 + twitch, 16};
                const V3 foot{56 + side * (44.0f + i * 3), 64.0f + i * 8 + twitch * 0.5f, 20};
                s.use(m_chitin);
                s.capsule(root, knee, 3, 2.4f);
                s.capsule(knee, foot, 2.4f, 1.2f);
            }
        const int head = s.object();
        s.use(m_chitin, head);
        s.ellipsoid({56, 52, 14}, {14, 12, 12});
        s.use(m_fang);
        cone(s, {52, 60, 22}, 2, {53, 68, 24});
        cone(s, {60, 60, 22}, 2, {59, 68, 24});
        // Eight eyes in two rows.
        for (int i = 0; i < 4; ++i) {
            // The glint moves from the second column of eyes at key 1 to the third at key 2. The
            // test of k[1] itself is needed because at rest i == k[1] would hold for the first
            // column and light it up.
            s.use(k[1] && i == k[1] ? m_glint : m_eye);
            const float x = 50 + i * 4.0f;
            s.sphere({x, 43, 25}, i == 1 || i == 2 ? 2.0f : 1.4f);
            s.sphere({x, 47.5f, 25.5f}, 1.0f);
        }
        s.render(cv);
        return cv.quantize();
    };
    return v;
}

ViewArt treasure_chest() {
    ViewArt v;
    v.title = "treasure chest: its gold sparkles";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp stone = c.ramp(8, tone::stone);
    const Ramp wood = c.ramp(10, {0x100604, 0x341a0a, 0x5e3416, 0x8a5428, 0xb87a44});
    const Ramp iron = c.ramp(6, {0x06060a, 0x1e1e26, 0x46464e, 0x8a8a96});
    const Ramp gold = c.ramp(12, {0x1a0c00, 0x603c08, 0xa07818, 0xe0c040, 0xfff080, 0xffffff});
    const Ramp ruby = c.ramp(4, {0x400008, 0xc01030, 0xff6080, 0xffffff});
    const Ramp sapphire = c.ramp(4, {0x000840, 0x1040c0, 0x60a0ff, 0xffffff});
    const Box hoard{22, 16, 90, 56};
    // The line goes 0-1-2-3-0-2 and back to 0, so the sparkle doesn't follow one plain round. It
    // uses each pair of the four keys but (1,3).
    v.parts = {{4, hoard, "#0d3#1d2#2d2#3d2#0d4#2d2"}};
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        dungeon_backdrop(cv, stone, 28, 52);
        vignette(cv, 0.6f);
        light_pool(cv, 56, 44, 40, 0.25f);
        shadow(cv, 56, 82, 46, 6, 0.35f);
        Scene s(W, H);
        s.ink = k_ink;
        s.edge_depth = 1.5f;
        const int m_wood = s.material(lit(wood, 0.15f, Pattern::wood, 0.18f, 1));
        const int m_iron = s.material(metal(iron));
        const int m_gold = s.material(metal(gold));
        const int m_ruby = s.material(lit(ruby, 1.0f));
        const int m_sapphire = s.material(lit(sapphire, 1.0f));
        // The chest: a box, its open lid tipped back, iron bands.
        s.use(m_wood);
        s.box({20, 46, 6}, {92, 80, 26});
        // The lid starts at the chest's back edge, at y 46 and depth 6, and rises to y 22 while
        // leaning back to depth -4, so the gold shows in front of it.
        s.plate({{20, 46, 6}, {92, 46, 6}, {92, 22, -4}, {20, 22, -4}});
        s.use(m_iron);
        // The front of the chest is at depth 26. The bands take 26 to 27 and the lock below 27 to
        // 28, so each lies visibly on top of the last.
        for (float x : {26.0f, 54.0f, 82.0f}) s.box({x, 46, 26}, {x + 4, 80, 27});
        s.box({18, 44, 6}, {94, 47, 27});
        s.box({52, 54, 27}, {60, 62, 28});
        s.use(m_gold);
        Rng rng(8);
        // The draws stand in a braced list, which C++ evaluates from left to right, so x, y and
        // depth come in a fixed order. With the fixed seed this gives the same coins for each key.
        for (int i = 0; i < 60; ++i) s.ellipsoid({rng.range(24, 88), rng.range(36, 48), rng.range(12, 24)}, {3, 1.6f, 2});
        // One wide mound fills the gaps between the scattered coins.
        s.ellipsoid({56, 44, 14}, {30, 6, 10});
        s.use(m_ruby);
        s.sphere({40, 38, 24}, 2.6f);
        s.use(m_sapphire);
        s.sphere({70, 39, 24}, 2.4f);
        s.render(cv);
        // Sparkles move over the gold.
        static const int kSpark[4][2][2] = {{{0, 0}, {0, 0}}, {{36, 34}, {66, 40}}, {{48, 40}, {76, 34}}, {{58, 33}, {30, 40}}};
        // Row 0 of the table is all zeros and is there so that the key can be used as the index.
        // Without this test the rest pose would get a sparkle in the top left corner.
        if (k[0])
            for (auto& p : kSpark[k[0]]) {
                // Each sparkle is a cross with arms 3 pixels long, fading from 1.0 in the middle
                // to 0.7 at the ends. The centres in the table are far enough from the edge of the
                // hoard box for the arms to fit.
                for (int d = -3; d <= 3; ++d) {
                    cv.set(p[0] + d, p[1], gold, 1.0f - std::abs(d) * 0.1f);
                    cv.set(p[0], p[1] + d, gold, 1.0f - std::abs(d) * 0.1f);
                }
            }
        return cv.quantize();
    };
    return v;
}

}  // namespace kit::art
