// Monsters of human shape: wizards, warriors, brutes and the like.
#include <cmath>

#include "kit/artdefs.h"
#include "kit/artlist.h"

namespace kit::art {

// Paints fourteen figures of human shape, each from a shared Bust pose with its own clothes,
// weapons and backdrop. A painter sets the pose and the areas that move once, then hands back a
// paint function that rebuilds the whole picture from the step numbers in k, where k[i] belongs to
// the i-th entry of parts. Paint fills the canvas backdrop, registers materials with a fresh
// Scene, stores some of their numbers in a copy of the pose, and passes that copy to helpers such
// as draw_bust and draw_face. The Scene is then rendered over the backdrop, and details of a pixel
// or two, or flames, are added on top before the canvas is quantized.
ViewArt good_wizard() {
    ViewArt v;
    v.title = "good wizard: breathes, blinks, his orb glows";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp night = c.ramp(8, {0x04040e, 0x141838, 0x2c3468, 0x4a5a9a});
    const Ramp skin = c.ramp(8, tone::skin);
    const Ramp robe = c.ramp(10, {0x04081c, 0x10245a, 0x2048a0, 0x4a7ad8, 0xa8c8ff});
    const Ramp beard_r = c.ramp(8, tone::white_hair);
    const Ramp wood = c.ramp(6, tone::wood);
    const Ramp orb = c.ramp(8, {0x002040, 0x1070c0, 0x60d0ff, 0xe0ffff, 0xffffff});
    const Ramp gold = c.ramp(6, tone::gold);
    const int star = c.one(0xfff8c0);
    const Box orb_box{82, 0, 111, 30};
    // The resting pose is set up outside paint because eye_box and chest_region read it to work
    // out the moving areas. It has to be filled in before either is called.
    Bust g;
    g.head_y = 34, g.head_r = 10, g.shoulder_y = 58, g.shoulder_w = 22;
    const Box eyes = eye_box(g);
    // The first number is how many steps a part has, and the numbers after each # in its string
    // stay below it: 3 goes with 0, 1 and 2. A new step needs both changed, and paint must cope
    // with the larger value in k.
    v.parts = {
        {3, chest_region(g, {eyes, orb_box}), "#0d5#1d5#2d8#1d5"},
        {2, eyes, "#0d44#1d2#0d31#1d2#0d20"},
        {3, orb_box, "#0d3#1d3#2d4#1d3"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        night_backdrop(cv, night, night, star, 5);
        // Lays the ground over the lower part of the night backdrop, getting lighter downwards:
        // 0.12 at row 66 and 0.33 at row 87. It has to follow night_backdrop, which would
        // otherwise paint over it, and precede light_pool, so that the glow falls on the ground
        // too.
        for (int y = 66; y < H; ++y)
            for (int x = 0; x < W; ++x) cv.set(x, y, night, 0.12f + (y - 66) * 0.01f);
        // The pool and the orb both follow k[2], so they swell together. From step 0 to 2 the pool
        // goes from 34 to 40 in size and from 0.25 to 0.35 in strength, while the orb's glow goes
        // from 0.55 to 0.85.
        light_pool(cv, 97, 14, 34 + k[2] * 3, 0.25f + 0.05f * k[2]);
        Scene s(W, H);
        s.ink = k_ink;
        // A fresh copy is needed on each call, because material numbers come from this Scene and
        // mean nothing in another one. The lambda's own g stays as it was.
        Bust b = g;
        b.skin = s.material(lit(skin, 0.1f));
        b.body = s.material(lit(robe, 0.1f, Pattern::cloth, 0.12f, 1.2f));
        const int m_beard = s.material(lit(beard_r, 0.05f, Pattern::fur, 0.2f, 1.4f));
        const int m_eye = s.material(glowing(beard_r, 1.0f));
        const int m_pupil = s.material(glowing(robe, 0.1f));
        const int m_wood = s.material(lit(wood, 0.1f, Pattern::wood, 0.15f));
        const int m_orb = s.material(glowing(orb, 0.55f + 0.15f * k[2]));
        const int m_gold = s.material(metal(gold));
        draw_bust(s, b, float(k[0]));
        s.use(b.body);
        // Only the shoulder end rises with the breath, by 1.2 rows at step 2. The hand stays at
        // column 96, beside a staff that runs between columns 97 and 98, so the grip does not
        // slip.
        arm(s, {78, 60 - k[0] * 0.6f, 8}, {90, 66, 14}, {96, 50, 20}, 6.5f, 5, b.body, b.skin);
        arm(s, {34, 60 - k[0] * 0.6f, 8}, {28, 74, 16}, {44, 80, 24}, 6.5f, 5, b.body, b.skin);
        staff(s, m_wood, {98, 88, 18}, {97, 18, 18});
        s.use(m_gold);
        s.capsule({97, 19, 18}, {97, 22, 18}, 2.2f, 2.2f);
        s.use(m_orb);
        s.sphere({97, 12, 19}, 5.5f);
        // Helpers such as arm and staff are given their materials as arguments, while beard,
        // long_hair and plain shapes depend on the last call to use. That is why the material is
        // chosen again here, after the orb.
        s.use(m_beard);
        beard(s, b, 26, 0.85f);
        long_hair(s, b, 18);
        draw_face(s, b, m_eye, m_pupil, k[1] == 1, 0.4f, 4.0f);
        s.use(b.body);
        pointed_hat(s, b, 26, -7, 7);
        s.render(cv);
        // Stars on the hat.
        for (auto [x, y] : {std::pair{52, 16}, {58, 9}, {55, 22}, {61, 18}}) cv.value(x, y, star);
        return cv.quantize();
    };
    return v;
}

ViewArt evil_warrior() {
    ViewArt v;
    v.title = "evil warrior: breathes, his eyes burn";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp stone = c.ramp(8, {0x08060a, 0x221c24, 0x443a46, 0x6a5c6a});
    const Ramp armour = c.ramp(10, {0x020204, 0x141418, 0x2e2e38, 0x5a5a6a, 0xa0a0b4});
    const Ramp red = c.ramp(8, {0x140000, 0x500408, 0x901018, 0xd03030});
    const Ramp steel = c.ramp(8, tone::steel);
    const Ramp eye = c.ramp(5, {0x400000, 0xff2000, 0xffa040, 0xffffc0});
    const Ramp fire = c.ramp(6, tone::fire);
    const Ramp wood = c.ramp(5, tone::wood);
    const Box visor{40, 22, 72, 34};
    // The head here is 12 in radius and the helm is drawn around it later, so a larger head_r
    // would need larger helm radii as well.
    Bust g;
    g.head_y = 28, g.head_r = 12, g.shoulder_y = 52, g.shoulder_w = 26, g.shoulder_r = 12;
    v.parts = {
        {3, chest_region(g, {visor}), "#0d4#1d4#2d7#1d4"},
        {3, visor, "#0d3#1d2#2d3#1d2#0d4#2d2"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        dungeon_backdrop(cv, stone, 17);
        // The torch is given the constant step 1 and has no entry in parts, so it burns without
        // moving. Only the breath and the eyes change this picture.
        wall_torch(cv, wood, fire, 12, 14, 1);
        vignette(cv, 0.6f);
        shadow(cv, 56, 86, 44, 6, 0.4f);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        const int m_armour = s.material(metal(armour));
        const int m_red = s.material(lit(red, 0.1f, Pattern::cloth, 0.15f, 1.0f));
        const int m_steel = s.material(metal(steel));
        // The eyes get brighter instead of blinking: steps 0 to 2 give 0.45, 0.7 and 0.95.
        const int m_eye = s.material(glowing(eye, 0.45f + 0.25f * k[1]));
        // Head and body both take the armour material, so the bust comes out as a suit of metal
        // with no skin showing. The change is made in the copy, since the material number exists
        // only within this call.
        b.skin = m_armour, b.body = m_armour, b.ears = 2;
        s.use(m_red);
        cape(s, b, 34, 44);
        draw_bust(s, b, float(k[0]));
        // Spiked pauldrons and a horned great helm.
        s.use(m_armour);
        // The pauldrons rise 0.6 of a row for each breath step, and the spikes below use the same
        // term. The two must stay equal or the spikes would slide on the plates.
        s.ellipsoid({b.cx - 27, b.shoulder_y - 3 - k[0] * 0.6f, 10}, {14, 10, 12});
        s.ellipsoid({b.cx + 27, b.shoulder_y - 3 - k[0] * 0.6f, 10}, {14, 10, 12});
        // Mirrors three spikes on each shoulder. Their bases sit 20, 26 and 32 columns from the
        // centre and their tips 22, 30 and 38, so they fan outwards, and each tip further out is
        // two rows lower.
        for (int side : {-1, 1})
            for (int i = 0; i < 3; ++i)
                cone(s, {b.cx + side * (20.0f + i * 6), b.shoulder_y - 10 - k[0] * 0.6f, 16}, 2.2f,
                     {b.cx + side * (22.0f + i * 8), b.shoulder_y - 20 - k[0] * 0.6f + i * 2, 14});
        s.ellipsoid({b.cx, b.head_y - 1, 20}, {13, 14, 12.5f});
        horns(s, b, 1.1f, 0.2f);
        s.use(m_eye);
        // The slit has to stand proud of the helm to be seen. The helm's front reaches depth 20 +
        // 12.5 = 32.5, and this bar, centred at 32 with radius 1.1, reaches 33.1.
        s.capsule({b.cx - 7, b.head_y - 1, 32}, {b.cx + 7, b.head_y - 1, 32}, 1.1f, 1.1f);
        s.capsule({b.cx, b.head_y - 1, 32}, {b.cx, b.head_y + 7, 32}, 0.8f, 0.8f);
        // A great sword held upright before him.
        arm(s, {b.cx - 24, 58, 12}, {b.cx - 14, 74, 22}, {b.cx - 3, 80, 28}, 7, 5.5f, m_armour, m_armour);
        arm(s, {b.cx + 24, 58, 12}, {b.cx + 14, 74, 22}, {b.cx + 3, 80, 28}, 7, 5.5f, m_armour, m_armour);
        // Rows grow downwards, so a direction of -1 in y points the blade up from the hands, which
        // meet three columns to either side of the grip.
        sword(s, m_steel, m_red, {b.cx, 82, 32}, {0, -1, 0.05f}, 40, 8);
        s.render(cv);
        return cv.quantize();
    };
    return v;
}

ViewArt ogre() {
    ViewArt v;
    v.title = "ogre: breathes, blinks";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp rock = c.ramp(8, {0x080604, 0x24201a, 0x48402e, 0x6e6246});
    const Ramp skin = c.ramp(10, {0x100a04, 0x3a2c16, 0x6a5630, 0x9e8a54, 0xd8c890});
    const Ramp hide = c.ramp(8, {0x0e0602, 0x3a1e0a, 0x6e4420, 0xa47444});
    const Ramp wood = c.ramp(8, tone::wood);
    const Ramp bone = c.ramp(6, {0x3a3020, 0x9a8a68, 0xf4ecd0});
    const Ramp eye = c.ramp(4, {0x402000, 0xd0a020, 0xfff080, 0xffffff});
    const Ramp steel = c.ramp(6, tone::steel);
    // A small head on a thick neck and wide shoulders gives the ogre his bulk. These values also
    // shape the breathing area, because chest_region is called with this pose.
    Bust g;
    g.head_y = 25, g.head_r = 13, g.head_wide = 1.15f, g.head_tall = 0.95f, g.neck = 11;
    g.shoulder_y = 44, g.shoulder_w = 28, g.shoulder_r = 14, g.chest_w = 36, g.chest_h = 30;
    // The breathing area is given this box and a second one covering columns 0 to 30 down to row
    // 60. The second holds the raised club, which has no breath term and is meant to stay still.
    const Box eyes{42, 19, 70, 27};
    v.parts = {
        {3, chest_region(g, {eyes, Box{0, 0, 30, 60}}), "#0d6#1d5#2d9#1d5"},
        {2, eyes, "#0d50#1d3#0d36#1d2"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        cave_backdrop(cv, rock, 8);
        shadow(cv, 56, 86, 50, 6, 0.35f);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(lit(skin, 0.12f, Pattern::noise, 0.08f, 1.2f));
        // Body and skin share one material, so the torso is bare.
        b.body = b.skin;
        const int m_hide = s.material(lit(hide, 0.05f, Pattern::fur, 0.25f, 1.0f));
        const int m_wood = s.material(lit(wood, 0.1f, Pattern::wood, 0.2f, 0.7f));
        const int m_bone = s.material(lit(bone, 0.3f));
        const int m_eye = s.material(glowing(eye, 0.8f));
        const int m_pupil = s.material(glowing(rock, 0.0f));
        const int m_steel = s.material(metal(steel));
        draw_bust(s, b, float(k[0]));
        s.use(b.skin);
        // The belly rises by 0.3 and its half height grows by 0.8 for each step. At step 2 the
        // centre is at 79.4 and the half height is 17.6, which lifts the top edge from row 64 to
        // about 61.8.
        s.ellipsoid({56, 80 - k[0] * 0.3f, 14}, {30, 16 + k[0] * 0.8f, 14});  // the belly
        s.use(m_hide);
        s.capsule({28, 40 - k[0] * 0.5f, 18}, {74, 86, 18}, 4, 4);  // a hide strap
        // The club over his right shoulder.
        arm(s, {b.cx - 28, 46, 10}, {b.cx - 40, 62, 18}, {b.cx - 30, 40, 26}, 10, 8, b.skin, b.skin);
        s.use(m_wood);
        // The two radii differ, so the club widens from 3.5 at the hand to 9 at its head, which
        // ends at the top row.
        s.capsule({b.cx - 30, 48, 26}, {b.cx - 44, 0, 20}, 3.5f, 9);
        s.use(m_steel);
        // The remainder i % 2 alternates the spikes between two columns. Even ones start 40 left
        // of the centre and lean three further left; odd ones start 34 left and lean three to the
        // right. Each pair of base and tip sits six rows below the one before.
        for (int i = 0; i < 5; ++i) cone(s, {b.cx - 40.0f + (i % 2) * 6, 6.0f + i * 6, 24}, 1.6f, {b.cx - 40.0f + (i % 2) * 12 - 3, 3.0f + i * 6, 28});
        arm(s, {b.cx + 28, 46, 10}, {b.cx + 38, 70, 14}, {b.cx + 34, 86, 20}, 10, 8, b.skin, b.skin);
        // A small head with a heavy jaw and one tooth.
        s.use(b.skin);
        s.ellipsoid({b.cx, b.head_y + 8, 24}, {13, 6.5f, 9});       // the heavy jaw
        s.capsule({b.cx - 9, b.head_y - 4, 29}, {b.cx + 9, b.head_y - 4, 29}, 3, 3);  // the brow
        s.ellipsoid({b.cx, b.head_y + 2, 31}, {4.5f, 3.5f, 3.5f});  // a broad nose
        for (int side : {-1, 1}) s.ellipsoid({b.cx + side * 15.5f, b.head_y, 16}, {3, 4.5f, 2.5f});  // ears
        s.use(m_bone);
        // Each tusk starts on the jaw and points up, half a column outwards, with its depth
        // growing from 31 to 32 so that it stays in front of the face.
        cone(s, {b.cx - 5, b.head_y + 10, 31}, 1.6f, {b.cx - 5.5f, b.head_y + 4.5f, 32});
        cone(s, {b.cx + 5, b.head_y + 10, 31}, 1.6f, {b.cx + 5.5f, b.head_y + 4.5f, 32});
        draw_face(s, b, m_eye, m_pupil, k[1] == 1, 0.9f, 4.4f);
        s.render(cv);
        // The mouth is a row of 17 dark pixels, painted after the render because the jaw would
        // hide it. The pose is held in floats, so the casts cut the bounds down to whole pixels.
        for (int x = int(b.cx - 8); x <= int(b.cx + 8); ++x) cv.set(x, int(b.head_y + 9), skin, 0.05f);
        return cv.quantize();
    };
    return v;
}

ViewArt troll() {
    ViewArt v;
    v.title = "troll: breathes, blinks";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp sky = c.ramp(6, {0x182018, 0x34483a, 0x5c7462});
    const Ramp leaves = c.ramp(8, {0x020604, 0x0c1c10, 0x1e3a22, 0x36583a});
    const Ramp ground = c.ramp(6, {0x0a0a04, 0x242212, 0x42402a});
    const Ramp skin = c.ramp(10, {0x060a04, 0x1c2c12, 0x3a5424, 0x5e7c3e, 0x9ab47a});
    const Ramp moss = c.ramp(8, {0x080c02, 0x22300a, 0x485a18, 0x7a8a30});
    const Ramp eye = c.ramp(4, {0x402000, 0xe0c020, 0xffff80, 0xffffff});
    const Ramp claw = c.ramp(5, {0x201a10, 0x6a5a40, 0xd0c0a0});
    // The ears are set in the resting pose, since they need no material number. Only the fields
    // that hold such numbers wait for the copy inside paint.
    Bust g;
    g.head_y = 30, g.head_r = 12, g.head_tall = 1.1f, g.shoulder_y = 58, g.shoulder_w = 25, g.chest_w = 24;
    g.ears = 1, g.ear_size = 0.8f;
    const Box eyes{44, 25, 68, 32};
    v.parts = {
        {3, chest_region(g, {eyes}), "#0d5#1d4#2d7#1d4"},
        {2, eyes, "#0d34#1d2#0d40#1d3"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        forest_backdrop(cv, sky, leaves, ground, 14);
        vignette(cv, 0.5f);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(lit(skin, 0.15f, Pattern::stone, 0.12f, 1.5f));
        b.body = b.skin;
        const int m_moss = s.material(lit(moss, 0.05f, Pattern::fur, 0.3f, 1.6f));
        const int m_eye = s.material(glowing(eye, 0.85f));
        const int m_pupil = s.material(glowing(ground, 0.0f));
        const int m_claw = s.material(lit(claw, 0.3f));
        draw_bust(s, b, float(k[0]));
        // Long arms hanging to the ground, claws.
        for (int side : {-1, 1}) {
            // The arms carry no breath term, so the claws, whose positions repeat the same 40
            // column offset, stay attached to the hands through the whole cycle. Moving the hand
            // means changing both lines.
            arm(s, {b.cx + side * 25, 58, 6}, {b.cx + side * 38, 72, 10}, {b.cx + side * 40, 86, 16}, 7, 5.5f, b.skin, b.skin);
            s.use(m_claw);
            // The three bases are 2.5 columns apart and the tips 3.5, which spreads the claws
            // towards the ground.
            for (int i = -1; i <= 1; ++i) cone(s, {b.cx + side * 40 + i * 2.5f, 88, 18}, 1.1f, {b.cx + side * 40 + i * 3.5f, 93, 20});
        }
        // A long crooked nose, warts, a wide mouth, mossy hair.
        s.use(b.skin);
        // The tube takes one radius per point, here three of each, so a point added to bend the
        // nose further needs a radius as well. The middle radius is the largest, and depth grows
        // from 28 to 34, so the nose juts out of the face.
        s.tube({{b.cx, b.head_y - 1, 28}, {b.cx + 1, b.head_y + 5, 33}, {b.cx + 3, b.head_y + 11, 34}}, {2.2f, 2.6f, 2.0f}, 16);
        for (auto [dx, dy] : {std::pair{-6.0f, -6.0f}, {5.0f, 3.0f}, {-7.0f, 5.0f}}) s.sphere({b.cx + dx, b.head_y + dy, 27}, 1.3f);
        s.capsule({b.cx - 9, b.head_y - 4.5f, 28}, {b.cx + 9, b.head_y - 4.5f, 28}, 2.4f, 2.4f);  // a heavy brow
        s.ellipsoid({b.cx, b.head_y + 9, 24}, {10, 5, 8});  // a jutting jaw
        s.use(m_moss);
        s.ellipsoid({b.cx, b.head_y - 9, 20}, {11, 5, 9});
        // The strands start level and end lower the further out they are. With the head at row 30
        // the middle one ends at row 28, its neighbours at 32 and the outer two at 36, which
        // frames the face without covering it.
        for (int i = -2; i <= 2; ++i) s.capsule({b.cx + i * 4.0f, b.head_y - 10, 20}, {b.cx + i * 5.0f, b.head_y - 2 + std::abs(i) * 4, 14}, 2, 1);
        draw_face(s, b, m_eye, m_pupil, k[1] == 1, 1.0f, 4.0f);
        s.use(m_claw);
        cone(s, {b.cx - 5, b.head_y + 10, 31}, 1.3f, {b.cx - 5.5f, b.head_y + 5, 32});  // tusks
        cone(s, {b.cx + 5, b.head_y + 10, 31}, 1.3f, {b.cx + 5.5f, b.head_y + 5, 32});
        s.render(cv);
        // Follows the render so that the jaw does not cover the mouth. The level 0.0 takes the
        // dark end of the skin ramp, and no extra colours are needed.
        for (int x = int(b.cx - 7); x <= int(b.cx + 7); ++x) cv.set(x, int(b.head_y + 10), skin, 0.0f);
        return cv.quantize();
    };
    return v;
}

ViewArt girl() {
    ViewArt v;
    v.title = "maiden: breathes, blinks";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp sky = c.ramp(6, {0x4070b0, 0x80b0e0, 0xd0e8ff});
    const Ramp leaves = c.ramp(8, {0x04100a, 0x143a1c, 0x2e6a34, 0x5aa050});
    const Ramp ground = c.ramp(6, {0x142008, 0x3a5a18, 0x6a9030});
    const Ramp skin = c.ramp(8, {0x2a1410, 0x7a4a3a, 0xc88a70, 0xf4c8a8, 0xfff0e4});
    const Ramp hair = c.ramp(8, {0x2a1804, 0x7a5010, 0xc89830, 0xf8e080});
    const Ramp dress = c.ramp(8, {0x0a1a08, 0x1e4a20, 0x3a8040, 0x80c080});
    const Ramp flower = c.ramp(4, {0x600820, 0xe03050, 0xff90a0});
    const Ramp eye = c.ramp(4, {0x102040, 0x3060b0, 0xd0e0ff, 0xffffff});
    Bust g;
    // The thin neck, narrow shoulders and slightly tall head set her apart from the heavier
    // figures built on the same pose.
    g.head_y = 31, g.head_r = 10, g.head_tall = 1.12f, g.neck = 3.5f, g.shoulder_y = 56, g.shoulder_w = 19, g.shoulder_r = 7.5f,
    g.chest_w = 20, g.chest_h = 22;
    const Box eyes{44, 26, 68, 32};
    v.parts = {
        {3, chest_region(g, {eyes}), "#0d6#1d5#2d8#1d5"},
        {2, eyes, "#0d40#1d2#0d26#1d2#0d30"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        forest_backdrop(cv, sky, leaves, ground, 22);
        // The generator is created inside paint with a fixed seed, so each call scatters the same
        // 30 flowers. If it were kept between calls or seeded differently, the flowers would jump
        // whenever she breathed or blinked.
        Rng rng(3);
        for (int i = 0; i < 30; ++i) cv.set(rng.below(W), 66 + rng.below(22), flower, 0.5f + rng.uniform() * 0.5f);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(lit(skin, 0.2f));
        b.body = s.material(lit(dress, 0.1f, Pattern::cloth, 0.12f, 1.4f));
        // The arms have a material of their own here, so they can be bare while the body is
        // clothed.
        b.arms = b.skin;
        const int m_hair = s.material(lit(hair, 0.3f, Pattern::fur, 0.2f, 2.0f));
        const int m_eye = s.material(glowing(eye, 1.0f));
        const int m_pupil = s.material(glowing(eye, 0.3f));
        const int m_flower = s.material(lit(flower, 0.2f));
        s.use(m_hair);
        // The long locks lie at depth 10 going back to 6, behind the bust. The rest of the hair is
        // added after it as a cap further forward.
        for (int side : {-1, 1}) s.capsule({b.cx + side * 9, b.head_y, 10}, {b.cx + side * 13, b.head_y + 34, 6}, 5, 4);
        draw_bust(s, b, float(k[0]));
        s.use(b.body);
        s.ellipsoid({b.cx, b.shoulder_y + 6 - k[0] * 0.4f, 16}, {18, 10, 8});  // the bodice
        s.use(m_hair);
        s.ellipsoid({b.cx, b.head_y - 3.5f, 15}, {b.head_r * 1.15f, b.head_r * 0.95f, b.head_r * 1.05f});
        s.use(m_flower);
        // Sets five petals on a ring of radius 2. A step of 1.26 is close to a fifth of a full
        // turn in radians, so five steps come round to the start with no visible gap.
        for (int i = 0; i < 5; ++i) s.sphere({b.cx + 9 + std::cos(i * 1.26f) * 2, b.head_y - 8 + std::sin(i * 1.26f) * 2, 28}, 1.5f);
        draw_face(s, b, m_eye, m_pupil, k[1] == 1, -0.3f, 4.0f);
        s.render(cv);
        // A smile and rosy cheeks.
        for (int x = 53; x <= 59; ++x) cv.set(x, int(b.head_y + 6 + (std::abs(x - 56) < 2 ? 1 : 0)), skin, 0.2f);
        // The cheeks borrow the flower ramp instead of asking for a new one. Columns 49 and 63 are
        // fixed, both seven from column 56, so unlike the row they do not follow the pose if its
        // centre is changed.
        cv.set(49, int(b.head_y + 3), flower, 0.6f);
        cv.set(63, int(b.head_y + 3), flower, 0.6f);
        return cv.quantize();
    };
    return v;
}

ViewArt evil_wizard() {
    ViewArt v;
    v.title = "evil wizard: his eyes and his fire burn";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp stone = c.ramp(8, {0x060408, 0x1c1620, 0x382e3c, 0x5a4c5e});
    const Ramp robe = c.ramp(10, {0x020104, 0x100818, 0x281434, 0x4a2a5a, 0x805a90});
    const Ramp trim = c.ramp(6, {0x200004, 0x701018, 0xc03030});
    const Ramp eye = c.ramp(6, {0x002000, 0x10a020, 0x80ff60, 0xf0fff0});
    const Ramp bone = c.ramp(8, {0x2a2418, 0x7a6e54, 0xd8ccac, 0xfffbe8});
    const Ramp wood = c.ramp(6, tone::wood);
    const Ramp skin = c.ramp(6, {0x0c0a0a, 0x3a3030, 0x8a7a72, 0xc8b8ac});
    const Box eyes{44, 22, 68, 32};
    // This corner holds the flame above the staff. It is left out of the breathing area, so the
    // fire follows its own step and not the chest's.
    const Box fire{0, 0, 34, 28};
    Bust g;
    g.head_y = 28, g.head_r = 10, g.shoulder_y = 54, g.shoulder_w = 23;
    v.parts = {
        {3, chest_region(g, {eyes, fire}), "#0d6#1d5#2d8#1d5"},
        {3, eyes, "#0d4#1d3#2d5#1d3"},
        {3, fire, "#0d2#1d2#2d1#1d2#2d2#0d1"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        dungeon_backdrop(cv, stone, 23);
        vignette(cv, 0.7f);
        // The light behind the staff and the flame drawn at the end share k[2], so the glow grows
        // with the fire: 0.2, 0.24 and 0.28.
        light_pool(cv, 18, 10, 40, 0.2f + k[2] * 0.04f);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(lit(skin, 0.1f));
        b.body = s.material(lit(robe, 0.1f, Pattern::cloth, 0.15f, 1.2f));
        const int m_trim = s.material(lit(trim, 0.2f));
        const int m_eye = s.material(glowing(eye, 0.55f + 0.2f * k[1]));
        // Made with glowing at a very low level instead of lit, so the space inside the hood stays
        // near the dark end of the robe ramp. The skull's sockets use it too.
        const int m_shadow = s.material(glowing(robe, 0.02f));
        const int m_bone = s.material(lit(bone, 0.25f));
        const int m_wood = s.material(lit(wood, 0.1f, Pattern::wood, 0.15f));
        const int m_fire = s.material(glowing(eye, 0.3f));
        draw_bust(s, b, float(k[0]));
        s.use(m_trim);
        s.capsule({b.cx - 8, b.shoulder_y - 8, 20}, {b.cx - 4, 88, 22}, 2, 2.2f);
        s.capsule({b.cx + 8, b.shoulder_y - 8, 20}, {b.cx + 4, 88, 22}, 2, 2.2f);
        // The hood, its shadowed face, the eyes in it.
        s.use(b.body);
        hood(s, b, 1);
        s.use(m_shadow);
        // Fills the hood with darkness in front of the face. With a head radius of 10 its front
        // reaches depth 28.2, while the eyes below reach 28.5 + 1.3 = 29.8 and so shine through
        // it. Making this shape deeper could swallow them.
        s.ellipsoid({b.cx, b.head_y + 1, 18}, {b.head_r * 0.95f, b.head_r * 1.05f, b.head_r * 1.02f});
        s.use(m_eye);
        s.sphere({b.cx - 3.5f, b.head_y, 28.5f}, 1.3f);
        s.sphere({b.cx + 3.5f, b.head_y, 28.5f}, 1.3f);
        // A staff crowned with a skull, green fire over it.
        arm(s, {b.cx - 22, 58, 10}, {b.cx - 34, 66, 18}, {b.cx - 38, 50, 24}, 6.5f, 5, b.body, b.skin);
        staff(s, m_wood, {18, 92, 22}, {19, 24, 22});
        s.use(m_bone);
        s.ellipsoid({19, 20, 24}, {6, 6.5f, 5.5f});
        s.ellipsoid({19, 26, 26}, {3.5f, 2.5f, 3});
        s.use(m_shadow);
        // The sockets reach depth 30.6 and the skull's front 29.5, so they show as dark spots on
        // the bone. The staff, skull and flame have fixed positions and do not breathe.
        s.sphere({16.5f, 20, 29}, 1.6f);
        s.sphere({21.5f, 20, 29}, 1.6f);
        arm(s, {b.cx + 22, 58, 10}, {b.cx + 32, 72, 18}, {b.cx + 22, 80, 26}, 6.5f, 5, b.body, b.skin);
        s.use(m_fire);
        (void)m_fire;
        s.render(cv);
        // The flame is painted on the canvas, not in the Scene, so it must follow the render or
        // the skull and staff would cover its foot. Its height is 13, 15 or 17 by step, and it
        // uses the ramp of the eyes to match their colour.
        flame(cv, eye, 19, 14, 13 + k[2] * 2, 4, k[2]);
        return cv.quantize();
    };
    return v;
}

ViewArt gnome() {
    ViewArt v;
    v.title = "gnome: blinks, his lantern flickers";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp sky = c.ramp(6, {0x0a1418, 0x1c3034, 0x34504e});
    const Ramp leaves = c.ramp(8, {0x020604, 0x0a1a0e, 0x1a3420, 0x305a34});
    const Ramp ground = c.ramp(6, {0x0a0804, 0x2a2010, 0x4c3c20});
    const Ramp skin = c.ramp(8, {0x2a1008, 0x7a3c24, 0xc8785a, 0xf4b08e, 0xffe4d0});
    const Ramp hat = c.ramp(8, {0x1a0002, 0x600810, 0xb01c24, 0xf05050});
    const Ramp beard_r = c.ramp(8, tone::white_hair);
    const Ramp coat = c.ramp(8, {0x040c18, 0x10284a, 0x22508a, 0x5a8ac0});
    const Ramp lamp = c.ramp(6, {0x402000, 0xe08020, 0xffe080, 0xffffff});
    const Box lantern{82, 44, 111, 87};
    Bust g;
    g.head_y = 42, g.head_r = 11, g.shoulder_y = 66, g.shoulder_w = 20, g.shoulder_r = 8, g.chest_w = 22, g.chest_h = 20;
    const Box eyes{44, 37, 68, 44};
    // There is no breathing part, so the indices differ from those of most figures here: k[0] is
    // the blink and k[1] the lantern.
    v.parts = {
        {2, eyes, "#0d36#1d2#0d24#1d2#0d40"},
        {3, lantern, "#0d2#1d1#2d2#0d2#1d3#2d1"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        forest_backdrop(cv, sky, leaves, ground, 31);
        vignette(cv, 0.6f);
        // Pool and lamp share k[1]: the pool's strength goes 0.3, 0.35, 0.4 while the lamp's glow
        // goes 0.55, 0.7, 0.85. The pool lies on the backdrop and so has to come before the
        // render.
        light_pool(cv, 96, 68, 36, 0.3f + 0.05f * k[1]);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(lit(skin, 0.2f));
        b.body = s.material(lit(coat, 0.1f, Pattern::cloth, 0.1f, 1.4f));
        const int m_hat = s.material(lit(hat, 0.15f, Pattern::cloth, 0.08f, 0.8f));
        const int m_beard = s.material(lit(beard_r, 0.05f, Pattern::fur, 0.22f, 1.6f));
        const int m_eye = s.material(glowing(beard_r, 1.0f));
        const int m_pupil = s.material(glowing(coat, 0.05f));
        const int m_lamp = s.material(glowing(lamp, 0.55f + 0.15f * k[1]));
        const int m_frame = s.material(metal(ground));
        // A constant breath of 0 keeps the body still. Passing k[0] here would make the chest jump
        // with each blink.
        draw_bust(s, b, 0);
        arm(s, {b.cx + 20, 68, 8}, {b.cx + 30, 76, 14}, {b.cx + 38, 64, 20}, 5.5f, 4, b.body, b.skin);
        s.use(m_frame);
        s.capsule({94, 56, 21}, {94, 62, 21}, 0.7f, 0.7f);
        s.box({89, 62, 18}, {99, 76, 24});
        s.use(m_lamp);
        // The pane sits just in front of the frame, at depth 24.5 to 25 against the frame's front
        // at 24. It is inset by 1.5 columns and 2 rows on each side, which leaves a metal rim
        // around the light.
        s.box({90.5f, 64, 24.5f}, {97.5f, 74, 25});
        s.use(m_beard);
        beard(s, b, 22, 0.95f);
        s.use(b.skin);
        s.sphere({b.cx, b.head_y + 2.5f, 30}, 4.2f);  // a round nose
        draw_face(s, b, m_eye, m_pupil, k[0] == 1, 0.2f, 4.5f);
        s.use(m_hat);
        // The hat is drawn with the material chosen just before, and its fixed numbers are not
        // tied to any step, so it stays still through blink and flicker.
        pointed_hat(s, b, 34, 10, 0);
        s.render(cv);
        return cv.quantize();
    };
    return v;
}

ViewArt city_guard() {
    ViewArt v;
    v.title = "guard: breathes, blinks";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp wall = c.ramp(8, {0x14100c, 0x3a342c, 0x6a6256, 0x9a9282});
    const Ramp skin = c.ramp(8, tone::skin);
    const Ramp mail = c.ramp(8, tone::steel);
    const Ramp tabard = c.ramp(8, {0x04081a, 0x102a60, 0x2050a8, 0x6a9ae0});
    const Ramp gold = c.ramp(6, tone::gold);
    const Ramp wood = c.ramp(6, tone::wood);
    const Ramp hair = c.ramp(6, {0x100804, 0x3a2010, 0x6a4020});
    const Box eyes{44, 26, 68, 32};
    Bust g;
    g.head_y = 30, g.head_r = 10, g.shoulder_y = 55, g.shoulder_w = 23;
    v.parts = {
        {3, chest_region(g, {eyes}), "#0d5#1d5#2d8#1d5"},
        {2, eyes, "#0d30#1d2#0d45#1d2"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        stone_wall(cv, wall, 41, 0, 87, 20, 10, 0.5f);
        // Cuts the opening out of the wall already painted, so it has to follow stone_wall. The
        // sky reuses the tabard's blue ramp and darkens from 0.8 at the top to 0.41 at row 39.
        for (int y = 0; y < 40; ++y)  // a crenel of sky
            for (int x = 0; x < 16; ++x) cv.set(x, y, tabard, 0.8f - y * 0.01f);
        vignette(cv, 0.45f);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(lit(skin, 0.2f));
        b.body = s.material(lit(mail, 0.5f, Pattern::scales, 0.35f, 1.6f));
        const int m_tab = s.material(lit(tabard, 0.1f, Pattern::cloth, 0.1f, 1));
        const int m_steel = s.material(metal(mail));
        const int m_gold = s.material(metal(gold));
        const int m_wood = s.material(lit(wood, 0.1f, Pattern::wood, 0.15f));
        const int m_hair = s.material(lit(hair, 0.1f));
        // The whites of the eyes take the bright end of the mail ramp and the pupils the dark end
        // of the hair ramp, which saves the picture two ramps for a few pixels.
        const int m_eye = s.material(glowing(mail, 1.0f));
        const int m_pupil = s.material(glowing(hair, 0.0f));
        draw_bust(s, b, float(k[0]));
        s.use(m_tab);
        // The upper corners rise half a row for each breath step while the hem stays at row 88, so
        // the cloth stretches slightly instead of sliding. The corners are listed in order around
        // the outline.
        s.plate({{b.cx - 15, 56 - k[0] * 0.5f, 22}, {b.cx + 15, 56 - k[0] * 0.5f, 22}, {b.cx + 17, 88, 20}, {b.cx - 17, 88, 20}});
        s.use(m_gold);  // a tower on the tabard
        s.box({b.cx - 4, 64, 23}, {b.cx + 4, 80, 24});
        // Puts three battlements on the tower. Their centres are 3 columns apart and each is 2.4
        // wide, which leaves gaps of 0.6 between them.
        for (int i = -1; i <= 1; ++i) s.box({b.cx + i * 3 - 1.2f, 61, 23}, {b.cx + i * 3 + 1.2f, 64, 24});
        // A halberd held upright.
        staff(s, m_wood, {88, 92, 20}, {88, 2, 20}, 1.3f);
        s.use(m_steel);
        s.plate({{88, 10, 21}, {100, 6, 21}, {102, 16, 21}, {88, 20, 21}});
        cone(s, {88, 8, 21}, 1.2f, {88, -2, 21});
        // This hand ends at column 88, exactly on the shaft, and at depth 22, in front of the
        // shaft's 20. Moving the halberd means moving this point too.
        arm(s, {b.cx + 23, 57, 8}, {b.cx + 30, 70, 14}, {88, 62, 22}, 6, 5, b.body, b.skin);
        arm(s, {b.cx - 23, 57, 8}, {b.cx - 30, 72, 14}, {b.cx - 24, 86, 20}, 6, 5, b.body, b.skin);
        s.use(m_steel);
        helmet(s, b, false, false);
        // A half height of 2 against a half width of 17 flattens the ellipsoid into a disc, which
        // turns the plain helmet into one with a brim.
        s.ellipsoid({b.cx, b.head_y - 5, 18}, {17, 2, 15});  // the brim of a kettle hat
        s.use(m_hair);
        s.capsule({b.cx - 6, b.head_y + 5, 28}, {b.cx + 6, b.head_y + 5, 28}, 1.5f, 1.5f);  // a moustache
        draw_face(s, b, m_eye, m_pupil, k[1] == 1, 0.3f, 4.0f);
        s.render(cv);
        return cv.quantize();
    };
    return v;
}

ViewArt goblin() {
    ViewArt v;
    v.title = "goblin: blinks, twitches his ears";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp rock = c.ramp(8, {0x060806, 0x1a201a, 0x343c32, 0x56604e});
    const Ramp skin = c.ramp(10, {0x0c1002, 0x2e3a0a, 0x5c7018, 0x98aa34, 0xd8e078});
    const Ramp leather = c.ramp(8, tone::leather);
    const Ramp steel = c.ramp(6, tone::steel);
    const Ramp eye = c.ramp(4, {0x402000, 0xf0c000, 0xffff80, 0xffffff});
    const Ramp teeth = c.ramp(4, {0x606040, 0xc0c0a0, 0xffffe8});
    const Box eyes{42, 30, 70, 38};
    // Both ears belong to one part. The two boxes are joined by boxes() below, so a single step
    // moves left and right together.
    const Box ears_l{10, 16, 42, 42}, ears_r{70, 16, 102, 42};
    Bust g;
    g.head_y = 35, g.head_r = 12, g.head_wide = 1.1f, g.head_tall = 0.95f, g.shoulder_y = 62, g.shoulder_w = 20,
    g.shoulder_r = 8, g.chest_w = 22, g.chest_h = 20, g.ears = 2;
    v.parts = {
        {2, eyes, "#0d30#1d2#0d42#1d2"},
        {2, boxes({ears_l, ears_r}), "#0d25#1d2#0d3#1d2#0d40"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        cave_backdrop(cv, rock, 51);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(lit(skin, 0.2f, Pattern::noise, 0.06f, 2));
        b.body = s.material(lit(leather, 0.1f, Pattern::noise, 0.15f, 2));
        // The body wears leather but the arms are bare, so they are given the skin material
        // separately.
        b.arms = b.skin;
        const int m_steel = s.material(metal(steel));
        const int m_eye = s.material(glowing(eye, 0.85f));
        const int m_pupil = s.material(glowing(rock, 0.0f));
        const int m_teeth = s.material(lit(teeth, 0.3f));
        draw_bust(s, b, 0);
        // Great bat ears.
        const float twitch = k[1] * 3.0f;
        s.use(b.skin);
        s.plate({{b.cx - 11, b.head_y - 3, 20}, {b.cx - 34, b.head_y - 16 - twitch, 16}, {b.cx - 24, b.head_y + 3, 17}});
        s.plate({{b.cx + 11, b.head_y - 3, 20}, {b.cx + 34, b.head_y - 16 - twitch, 16}, {b.cx + 24, b.head_y + 3, 17}});
        // Three points and three radii belong together in order. The nose swells to 3 in the
        // middle and comes forward from depth 28 to 33.
        s.tube({{b.cx, b.head_y - 3, 28}, {b.cx, b.head_y + 2, 33}, {b.cx - 1, b.head_y + 5, 32}}, {2, 3, 2}, 12);  // nose
        draw_face(s, b, m_eye, m_pupil, k[0] == 1, 1.4f, 5.0f);
        s.use(m_teeth);
        // Seven teeth hang from one row, and the 0.4 term shortens them towards the corners: the
        // middle one is 3 rows long and the outermost 1.8.
        for (int i = -3; i <= 3; ++i) cone(s, {b.cx + i * 2.4f, b.head_y + 7, 29}, 0.9f, {b.cx + i * 2.4f, b.head_y + 10 - std::abs(i) * 0.4f, 29});
        // A jagged knife.
        arm(s, {b.cx + 20, 64, 8}, {b.cx + 30, 76, 14}, {b.cx + 30, 62, 22}, 5, 4, b.skin, b.skin);
        s.use(m_steel);
        s.plate({{b.cx + 29, 60, 24}, {b.cx + 33, 44, 24}, {b.cx + 31, 40, 24}, {b.cx + 27, 58, 24}});
        s.render(cv);
        // Draws the lip line in ink across the roots of the teeth, so it must follow the render.
        // The line bends up at the ends: with the head at row 35 it lies at row 42 in the middle
        // and at row 39 nine columns out, which makes a grin.
        for (int x = int(b.cx - 9); x <= int(b.cx + 9); ++x) cv.value(x, int(b.head_y + 7 + std::abs(x - b.cx) * -0.3f), k_ink);
        return cv.quantize();
    };
    return v;
}

ViewArt assassin() {
    ViewArt v;
    v.title = "assassin: blinks, his blade glints";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp night = c.ramp(8, {0x020306, 0x0a0e1a, 0x182234, 0x2a3a52});
    const Ramp cloth = c.ramp(10, {0x010102, 0x08080c, 0x16161e, 0x2a2a36, 0x4a4a5c});
    const Ramp skin = c.ramp(6, tone::skin);
    const Ramp steel = c.ramp(8, tone::steel);
    const Ramp eye = c.ramp(4, {0x101010, 0x808080, 0xf0f0f0, 0xffffff});
    const Ramp moon = c.ramp(6, {0x6a6a70, 0xc8c8c0, 0xffffff});
    const Box eyes{44, 24, 68, 31};
    // Covers the raised blade as well as the glint, which runs along its upper end.
    const Box glint{64, 0, 100, 34};
    Bust g;
    g.head_y = 30, g.head_r = 10, g.shoulder_y = 55, g.shoulder_w = 22;
    v.parts = {
        {2, eyes, "#0d40#1d2#0d30#1d2"},
        {3, glint, "#0d24#1d1#2d1#1d1#0d30"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        vertical_gradient(cv, night, 0, 87, 0.55f, 0.15f);
        fill_ellipse(W, H, 20, 16, 9, 9, [&](int x, int y, float u, float vv) { cv.set(x, y, moon, 0.8f - (u + vv) * 0.2f); });
        // Fills the area below a wavy line with near black. The line lies between rows 52 and 62:
        // at column 0 filling starts at row 53, and near column 22, where the sine is close to 1,
        // at row 62. Starting the loop at row 40 just skips rows that could not pass the test.
        for (int y = 40; y < H; ++y)  // roofs in the night
            for (int x = 0; x < W; ++x)
                if (y > 52 + 10 * std::abs(std::sin(x * 0.07f))) cv.set(x, y, night, 0.08f);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        // Head and body are both wrapped in cloth here, so the skin field of this pose does not
        // hold skin.
        b.skin = s.material(lit(cloth, 0.1f, Pattern::cloth, 0.1f, 1.5f));
        b.body = b.skin;
        const int m_skin = s.material(lit(skin, 0.1f));
        const int m_steel = s.material(metal(steel));
        const int m_eye = s.material(glowing(eye, 0.85f));
        const int m_pupil = s.material(glowing(cloth, 0.0f));
        draw_bust(s, b, 0);
        s.use(b.body);
        hood(s, b, 1);
        // A second copy of the pose carries the real skin material, so that draw_face works with
        // skin tones. With b it would be given the black cloth instead.
        Bust face = b;
        face.skin = m_skin;
        s.use(m_skin);
        // A half height of 3.2 keeps the skin to a narrow band around the eyes. Its depth radius
        // is slightly more than the head's, so the band lies just over the cloth.
        s.ellipsoid({b.cx, b.head_y - 0.5f, 19}, {b.head_r * 0.92f, 3.2f, b.head_r * 1.01f});  // the strip of face between hood and mask
        draw_face(s, face, m_eye, m_pupil, k[0] == 1, 1.0f, 4.0f);
        // The dagger raised.
        arm(s, {b.cx + 22, 58, 8}, {b.cx + 30, 46, 18}, {b.cx + 26, 34, 24}, 6, 5, b.body, b.body);
        s.use(m_steel);
        blade(s, {b.cx + 26, 30, 25}, {b.cx + 30, 6, 25}, 3.4f);
        s.render(cv);
        // Step 0 shows no glint. Step 1 centres a cross at row 10 and step 2 at row 8, so the
        // light travels up the blade. The cross is seven pixels in each direction and is set after
        // the render, since the blade would cover it.
        if (k[1]) {
            const int gx = int(b.cx + 29), gy = 12 - k[1] * 2;
            for (int d = -3; d <= 3; ++d) {
                cv.set(gx + d, gy, steel, 1.0f);
                cv.set(gx, gy + d, steel, 1.0f);
            }
        }
        return cv.quantize();
    };
    return v;
}

ViewArt evil_conjurer() {
    ViewArt v;
    v.title = "evil conjurer: breathes, his summoning fire burns";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp stone = c.ramp(8, {0x080406, 0x201016, 0x40222a, 0x643842});
    const Ramp robe = c.ramp(10, {0x080002, 0x2a0408, 0x580a14, 0x90182a, 0xd04050});
    const Ramp skin = c.ramp(8, {0x140c0c, 0x4a3030, 0x8a6060, 0xc89898});
    const Ramp horn_r = c.ramp(6, {0x100806, 0x3a2a20, 0x8a7460, 0xd8c8b0});
    const Ramp fire = c.ramp(8, tone::fire);
    const Ramp eye = c.ramp(4, {0x402000, 0xff8000, 0xffff60, 0xffffff});
    const Ramp rune = c.ramp(4, {0x400000, 0xc02000, 0xff8040});
    // The fire takes all columns from row 58 down. The breathing test below adds y < 58 for the
    // same reason, so the two areas meet without sharing a row, and both numbers have to change
    // together.
    const Box flames{0, 58, 111, 87};
    Bust g;
    g.head_y = 26, g.head_r = 9.5f, g.shoulder_y = 50, g.shoulder_w = 23;
    const Box eyes{44, 21, 68, 28};
    v.parts = {
        {3, [=](int x, int y) { return chest_region(g, {eyes})(x, y) && y < 58; }, "#0d5#1d5#2d7#1d5"},
        {2, eyes, "#0d6#1d3#0d8#1d2"},
        {3, flames, "#0d2#1d2#2d1#0d2#2d2#1d1"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        dungeon_backdrop(cv, stone, 61, 58);
        vignette(cv, 0.7f);
        light_pool(cv, 56, 80, 60, 0.35f + 0.05f * k[2]);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(lit(skin, 0.1f));
        b.body = s.material(lit(robe, 0.15f, Pattern::cloth, 0.15f, 1.2f));
        const int m_horn = s.material(lit(horn_r, 0.3f));
        // The eyes flare instead of closing: 0.7 at step 0 and 1.0 at step 1. To match, draw_face
        // is passed false below, so the lids are never shut.
        const int m_eye = s.material(glowing(eye, k[1] ? 1.0f : 0.7f));
        const int m_pupil = s.material(glowing(robe, 0.0f));
        draw_bust(s, b, float(k[0]));
        s.use(b.body);
        s.ellipsoid({b.cx, b.head_y - 3, 14}, {b.head_r * 1.3f, b.head_r * 1.3f, b.head_r});
        s.use(m_horn);
        horns(s, b, 1.0f, 0.6f);
        draw_face(s, b, m_eye, m_pupil, false, 1.4f, 3.8f);
        // Both hands raised over the fire.
        for (int side : {-1, 1})
            arm(s, {b.cx + side * 22, 52, 8}, {b.cx + side * 34, 52, 18}, {b.cx + side * 30, 38, 24}, 6, 4.5f, b.body, b.skin);
        s.render(cv);
        // The summoning ring and its flames.
        fill_ellipse(W, H, 56, 80, 44, 7, [&](int x, int y, float u, float vv) {
            // Keeps just the outer rim of the ellipse and leaves its inside as the floor already
            // painted. With u and vv giving the offset from the centre as a share of each radius,
            // the ring starts at 0.85 and is one constant level.
            const float d = std::sqrt(u * u + vv * vv);
            if (d > 0.85f) cv.set(x, y, rune, 0.8f);
        });
        // Seven flames stand 14 columns apart, from 14 to 98, with their feet shifted by up to two
        // rows. Heights are 14, 18 or 22 and pass along the row with the step: the first flame is
        // 14, then 18, then 22. They come after the ring so that they rise in front of it.
        for (int i = 0; i < 7; ++i) flame(cv, fire, 14 + i * 14, 82 + std::sin(i * 1.7f) * 2, 14 + ((i + k[2]) % 3) * 4, 4, i + k[2]);
        return cv.quantize();
    };
    return v;
}

ViewArt vampire() {
    ViewArt v;
    v.title = "vampire: blinks, a bat flutters past the moon";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp sky = c.ramp(8, {0x04020a, 0x140a24, 0x2c1844, 0x4a2c66});
    const Ramp moon = c.ramp(6, {0x80806a, 0xe0e0c8, 0xfffff0});
    const Ramp skin = c.ramp(8, {0x14141c, 0x50506a, 0x9a9ab4, 0xd8d8ec, 0xffffff});
    const Ramp cape_r = c.ramp(10, {0x010102, 0x0a0810, 0x1a1624, 0x322a40, 0x544a66});
    const Ramp lining = c.ramp(8, {0x1a0004, 0x5a0010, 0xa0081c, 0xe02a3a});
    const Ramp hair = c.ramp(4, {0x010102, 0x101018, 0x303048});
    const Ramp eye = c.ramp(4, {0x400000, 0xff1010, 0xff8080, 0xffffff});
    const Box eyes{44, 27, 68, 34};
    const Box bat{60, 0, 111, 30};
    Bust g;
    // The long head and small ears are part of the resting pose, and the face details added after
    // the render are placed relative to the same head_y.
    g.head_y = 33, g.head_r = 10, g.head_tall = 1.18f, g.shoulder_y = 60, g.shoulder_w = 22, g.ears = 1, g.ear_size = 0.5f;
    v.parts = {
        {2, eyes, "#0d30#1d2#0d44#1d2"},
        {3, bat, "#0d20#1d2#2d2#1d2#2d2#0d10"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        vertical_gradient(cv, sky, 0, 87, 0.1f, 0.6f);
        // The moon's level falls off with u and vv, and the noise adds up to about 0.15 either way
        // for its blotches. The noise depends on the pixel position alone, so the surface is the
        // same on each call.
        fill_ellipse(W, H, 86, 20, 15, 15, [&](int x, int y, float u, float vv) {
            cv.set(x, y, moon, 0.75f - u * 0.2f - vv * 0.2f + (fbm(x * 0.2f, y * 0.2f, 2, 4) - 0.5f) * 0.3f);
        });
        // Step 0 leaves the sky empty. Step 1 puts the bat at column 81, row 17 with its wing tips
        // four rows up; step 2 at column 90, row 14 with the tips three rows down. It is painted
        // before the render, so the figure would pass in front of it.
        if (k[1]) {  // a bat crossing the moon
            const float bx = 72 + k[1] * 9, by = 14 + (k[1] & 1) * 3;
            const float up = (k[1] & 1) ? -4.0f : 3.0f;
            fill_polygon(W, H, {{bx - 8, by + up}, {bx - 3, by + 1}, {bx, by - 1}, {bx + 3, by + 1}, {bx + 8, by + up}, {bx, by + 3}},
                         [&](int x, int y) { cv.value(x, y, k_ink); });
        }
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(lit(skin, 0.3f));
        b.body = s.material(lit(cape_r, 0.2f, Pattern::cloth, 0.1f, 1.0f));
        const int m_lining = s.material(lit(lining, 0.2f, Pattern::cloth, 0.1f, 1.0f));
        const int m_hair = s.material(lit(hair, 0.5f));
        const int m_eye = s.material(glowing(eye, 0.85f));
        const int m_pupil = s.material(glowing(eye, 0.1f));
        // The high collar behind the head, red inside.
        s.use(m_lining);
        // The collar is two triangles at depth 4 to 10, behind the head, with their high corners
        // at row 24. They are mirrored about the centre, so a change to one needs the same change
        // in the other.
        s.plate({{b.cx - 30, 62, 4}, {b.cx - 24, 24, 6}, {b.cx - 10, 44, 10}});
        s.plate({{b.cx + 30, 62, 4}, {b.cx + 24, 24, 6}, {b.cx + 10, 44, 10}});
        // The breath is fixed at 0, because this picture has no part for it: k[0] is the blink and
        // k[1] the bat.
        draw_bust(s, b, 0);
        s.use(m_lining);
        s.plate({{b.cx - 8, 52, 22}, {b.cx + 8, 52, 22}, {b.cx + 4, 88, 22}, {b.cx - 4, 88, 22}});
        s.use(m_hair);
        s.ellipsoid({b.cx, b.head_y - 6.5f, 15}, {b.head_r * 1.08f, b.head_r * 0.72f, b.head_r * 1.02f});
        draw_face(s, b, m_eye, m_pupil, k[0] == 1, 1.2f, 4.0f);
        s.render(cv);
        // The widow's peak, the mouth and its fangs.
        for (int x = int(b.cx - 5); x <= int(b.cx + 5); ++x) cv.value(x, int(b.head_y - 6 + std::abs(x - b.cx) * -0.6f), k_ink);
        for (int x = int(b.cx - 5); x <= int(b.cx + 5); ++x) cv.set(x, int(b.head_y + 7), lining, 0.2f);
        // Each fang is two pixels high, three columns from the centre, and hangs directly below
        // the red mouth row at head_y + 7. The lower pixel is a little darker, which tapers the
        // tip.
        cv.set(int(b.cx - 3), int(b.head_y + 8), skin, 1.0f);
        cv.set(int(b.cx + 3), int(b.head_y + 8), skin, 1.0f);
        cv.set(int(b.cx - 3), int(b.head_y + 9), skin, 0.9f);
        cv.set(int(b.cx + 3), int(b.head_y + 9), skin, 0.9f);
        return cv.quantize();
    };
    return v;
}

ViewArt barbarian() {
    ViewArt v;
    v.title = "barbarian: breathes, blinks";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp sky = c.ramp(6, {0x303848, 0x6a7488, 0xb0b8c8});
    const Ramp hill = c.ramp(6, {0x141410, 0x34342a, 0x5a5a48});
    const Ramp skin = c.ramp(10, {0x1a0a04, 0x502a14, 0x8c5430, 0xc88a5a, 0xf4c498});
    const Ramp fur = c.ramp(8, {0x100a04, 0x3a2814, 0x6a5030, 0xa48a60});
    const Ramp hair = c.ramp(6, {0x040202, 0x1a0e08, 0x3a2414});
    const Ramp steel = c.ramp(8, tone::steel);
    const Ramp leather = c.ramp(6, tone::leather);
    const Box eyes{44, 25, 68, 31};
    Bust g;
    g.head_y = 29, g.head_r = 10, g.shoulder_y = 52, g.shoulder_w = 27, g.shoulder_r = 12, g.chest_w = 30, g.chest_h = 26, g.neck = 7;
    // The breathing area leaves out columns and rows 0 to 40, where the raised sword is, along
    // with the eyes.
    v.parts = {
        {3, chest_region(g, {eyes, Box{0, 0, 40, 40}}), "#0d5#1d4#2d7#1d4"},
        {2, eyes, "#0d26#1d2#0d40#1d2"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        vertical_gradient(cv, sky, 0, 60, 0.9f, 0.4f);
        hills(cv, hill, 70, 30, 77, 0.4f);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(lit(skin, 0.3f, Pattern::noise, 0.05f, 1.5f));
        b.body = b.skin;
        const int m_fur = s.material(lit(fur, 0.05f, Pattern::fur, 0.3f, 1.4f));
        const int m_hair = s.material(lit(hair, 0.2f, Pattern::fur, 0.2f, 2.0f));
        const int m_steel = s.material(metal(steel));
        const int m_leather = s.material(lit(leather, 0.15f));
        const int m_eye = s.material(glowing(steel, 1.0f));
        const int m_pupil = s.material(glowing(hair, 0.0f));
        s.use(m_hair);
        // The locks fall behind the shoulders at depth 10. The crown of the hair is added later,
        // further forward, with the same material.
        for (int side : {-1, 1}) s.capsule({b.cx + side * 8, b.head_y, 10}, {b.cx + side * 12, b.head_y + 26, 10}, 5, 4);
        draw_bust(s, b, float(k[0]));
        s.use(b.skin);  // chest muscles
        // The chest muscles rise 0.6 of a row for each step, the same rate as the fur on the
        // shoulders below, so the two keep their distance. The strap has no such term and stays in
        // place.
        s.ellipsoid({b.cx - 10, 60 - k[0] * 0.6f, 15}, {12, 5.5f, 4.5f});
        s.ellipsoid({b.cx + 10, 60 - k[0] * 0.6f, 15}, {12, 5.5f, 4.5f});
        s.use(m_fur);
        for (int side : {-1, 1}) s.ellipsoid({b.cx + side * 26, b.shoulder_y - 4 - k[0] * 0.6f, 12}, {13, 8, 10});
        s.use(m_leather);
        s.capsule({b.cx - 24, 46, 20}, {b.cx + 20, 84, 20}, 2.4f, 2.4f);
        // A great sword over the shoulder.
        arm(s, {b.cx - 27, 54, 10}, {b.cx - 36, 66, 18}, {b.cx - 26, 50, 26}, 8.5f, 7, b.skin, b.skin);
        // The direction leans left and up, since a negative y points towards the top. The grip
        // starts two rows above the hand and two further forward, so the two must be moved
        // together.
        sword(s, m_steel, m_leather, {b.cx - 26, 48, 28}, {-0.45f, -1, 0}, 44, 5);
        s.use(m_hair);
        s.ellipsoid({b.cx, b.head_y - 4.5f, 15}, {b.head_r * 1.12f, b.head_r * 0.88f, b.head_r * 1.02f});
        beard(s, b, 10, 0.8f);
        draw_face(s, b, m_eye, m_pupil, k[1] == 1, 1.0f, 4.0f);
        s.render(cv);
        // A scar over the eye.
        cv.set(int(b.cx + 5), int(b.head_y - 4), skin, 0.9f);
        // The second pixel lies one column right and one row down of the first, which makes the
        // scar a short slant. Both need the finished face under them.
        cv.set(int(b.cx + 6), int(b.head_y - 3), skin, 0.9f);
        return cv.quantize();
    };
    return v;
}

ViewArt good_conjurer() {
    ViewArt v;
    v.title = "good conjurer: breathes, his spirit floats";
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp sky = c.ramp(6, {0x0a1018, 0x1a2a30, 0x2e4648});
    const Ramp leaves = c.ramp(6, {0x020604, 0x0c1a10, 0x1a3420});
    const Ramp ground = c.ramp(6, {0x060a04, 0x1a2a10, 0x34482a});
    const Ramp robe = c.ramp(10, {0x020a04, 0x0a2810, 0x1a5024, 0x3a8a40, 0x8ad070});
    const Ramp gold = c.ramp(6, tone::gold);
    const Ramp skin = c.ramp(8, tone::skin);
    const Ramp spirit = c.ramp(8, {0x002040, 0x1060a0, 0x40b0f0, 0xb0f0ff, 0xffffff});
    const Ramp eye = c.ramp(3, {0x202020, 0xa0a0a0, 0xffffff});
    const Box wisp{68, 0, 111, 60};
    Bust g;
    // The centre is moved left to 46 to make room for the spirit on the right. It has to be set
    // before eye_box and chest_region are called, or their areas would be worked out for the old
    // centre.
    g.head_y = 30, g.head_r = 10, g.shoulder_y = 56, g.shoulder_w = 22, g.cx = 46;
    const Box eyes = eye_box(g);
    // The eyes are left out of the breathing area but have no part of their own, and draw_face is
    // passed false, so this face never blinks. The spirit has four steps, with k[1] from 0 to 3.
    v.parts = {
        {3, chest_region(g, {eyes, wisp}), "#0d6#1d5#2d8#1d5"},
        {4, wisp, "#0d3#1d3#2d3#3d3#2d3#1d3"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        forest_backdrop(cv, sky, leaves, ground, 71);
        vignette(cv, 0.55f);
        // Steps of 1.57 are about a quarter turn, so the spirit's row goes 26, 30, 26, 22. The
        // light, the tail, the core and the sparks all use wy and therefore move as one.
        const float wy = 26 + std::sin(k[1] * 1.57f) * 4;
        light_pool(cv, 90, wy, 30, 0.25f);
        Scene s(W, H);
        s.ink = k_ink;
        Bust b = g;
        b.skin = s.material(lit(skin, 0.15f));
        b.body = s.material(lit(robe, 0.1f, Pattern::cloth, 0.12f, 1.2f));
        const int m_gold = s.material(metal(gold));
        const int m_spirit = s.material(glowing(spirit, 0.6f));
        const int m_core = s.material(glowing(spirit, 0.95f));
        const int m_eye = s.material(glowing(eye, 1.0f));
        const int m_pupil = s.material(glowing(robe, 0.0f));
        draw_bust(s, b, float(k[0]));
        s.use(m_gold);
        s.capsule({b.cx - 10, b.shoulder_y - 6, 20}, {b.cx, b.shoulder_y + 2, 22}, 1.2f, 1.2f);
        s.capsule({b.cx + 10, b.shoulder_y - 6, 20}, {b.cx, b.shoulder_y + 2, 22}, 1.2f, 1.2f);
        s.sphere({b.cx, b.shoulder_y + 3, 23}, 2.2f);
        s.use(b.body);
        hood(s, b, 1);
        draw_face(s, b, m_eye, m_pupil, false, -0.2f, 3.8f);
        arm(s, {b.cx + 22, 58, 8}, {b.cx + 32, 60, 16}, {b.cx + 38, 46, 22}, 6, 4.5f, b.body, b.skin);
        // The spirit: a bright wisp with a trailing tail.
        s.use(m_spirit);
        // Four points pair with four radii, tapering from 5.5 at the head to 0.6 at the tail's
        // end. The whole tail shifts with wy and keeps its shape.
        s.tube({{90, wy, 20}, {84, wy + 10, 18}, {86, wy + 20, 16}, {80, wy + 28, 14}}, {5.5f, 3.5f, 2, 0.6f}, 20);
        s.use(m_core);
        // The bright core has to lie in front of the wisp's head to be seen: it reaches depth
        // 27.2, the head 25.5.
        s.sphere({90, wy - 1, 24}, 3.2f);
        s.render(cv);
        // Sets six single pixels around the spirit, up to 14 columns and 12 rows from their
        // centre. The step is added to both angles, so steps 0 and 2 still look different although
        // the spirit is at almost the same height. They follow the render to stay in front of it.
        for (int i = 0; i < 6; ++i)  // sparks
            cv.set(int(80 + std::cos(i + k[1]) * 14), int(wy + std::sin(i * 2.1f + k[1]) * 12), spirit, 0.9f);
        return cv.quantize();
    };
    return v;
}

}  // namespace kit::art
