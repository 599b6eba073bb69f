// The monsters of the view window, each with a small living motion.
#include <cmath>
#include <stdexcept>

#include "kit/artdefs.h"
#include "kit/artlist.h"

namespace kit {

namespace art {

// Builds the orc picture and maps a picture number to the function that paints it. A painter fills
// a ViewArt with colour ramps, a list of moving parts and a paint function; paint later turns a
// vector of steps, one per part in the same order, into a quantized canvas. Within paint the order
// matters: the backdrop goes on the canvas first, shapes are gathered in a Scene, the Scene is
// rendered over the backdrop, and single pixels come last. The box helper makes an area test with
// both corners inclusive, so box(46, 24, 70, 34) covers 25 by 11 pixels.
static auto box(int x0, int y0, int x1, int y1) {
    return [=](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}

ViewArt orc() {
    ViewArt v;
    v.title = "orc: breathes, blinks, torch flickers";
    // The ramps taken from c are copied into the paint lambda, which never touches c or v itself.
    // That keeps paint usable after this function has returned and its locals are gone.
    Colours& c = *v.colours;
    const int k_ink = ink(c);
    const Ramp stone = c.ramp(10, {0x0c0a10, 0x2c2932, 0x57525e, 0x8c8594});
    const Ramp skin = c.ramp(10, {0x081004, 0x1c3610, 0x3c6222, 0x6a9440, 0xb4d27c});
    const Ramp leather = c.ramp(8, {0x120804, 0x3e2410, 0x744a26, 0xb08050});
    const Ramp steel = c.add(metal_ramp(8, 0x343a44, 0x9aa4b0));
    const Ramp bone = c.ramp(6, {0x3a3020, 0x9a8a68, 0xf4ecd0});
    const Ramp eye = c.ramp(4, {0x600400, 0xff2008, 0xffa040, 0xfff0c0});
    const Ramp fire = c.ramp(8, {0x401000, 0xb03000, 0xff8010, 0xffe060, 0xfffff0});
    const Ramp wood = c.ramp(6, {0x1a0e06, 0x5a3818, 0xa87848});

    // A part's place in this list is its index in k: breath is k[0], the blink k[1], the torch
    // k[2]. The three areas share no pixel: the body starts at row 45 and leaves out the corner of
    // the raised arm, the torch ends at row 43, and the eyes stop at column 70.
    v.parts = {
        {3, [](int x, int y) { return y >= 45 && x >= 8 && x <= 106 && !(x < 36 && y < 60); }, "#0d4#1d4#2d7#1d4"},
        {2, box(46, 24, 70, 34), "#0d38#1d2#0d27#1d2#0d52"},
        {3, [](int x, int y) { return x >= 84 && y < 44; }, "#0d2#1d1#2d2#1d2#0d1#2d3#1d1"},
    };
    v.paint = [=](const std::vector<int>& k) {
        Canvas cv(W, H);
        dungeon_backdrop(cv, stone, 3);
        wall_torch(cv, wood, fire, 98, 16, k[2]);
        vignette(cv, 0.5f);
        shadow(cv, 58, 86, 44, 6, 0.4f);

        Scene s(W, H);
        s.ink = k_ink;
        // Steps 0 to 2 give 0, 0.7 and 1.4. The chest's centre rises by 0.3 b while its half
        // height grows by b, so its top edge moves from row 52 to about 50.2.
        const float b = k[0] * 0.7f;  // breath
        const int m_skin = s.material({skin, 0.1f, 0.95f, 0.18f, 10, -1, Pattern::noise, 0.07f, 1.5f});
        const int m_leather = s.material({leather, 0.12f, 0.85f, 0.1f, 8, -1, Pattern::noise, 0.12f, 2.5f});
        const int m_steel = s.material({steel, 0.1f, 0.75f, 0.9f, 24, -1, Pattern::hammered, 0.06f, 1});
        const int m_bone = s.material({bone, 0.3f, 0.7f, 0.3f});
        const int m_eye = s.material({eye, 0, 0, 0, 1, 0.72f});
        const int m_wood = s.material({wood, 0.2f, 0.8f, 0, 1, -1, Pattern::wood, 0.15f, 1});

        const int body = s.object();
        s.use(m_skin, body);
        s.ellipsoid({58, 74 - b * 0.3f, 4}, {29, 22 + b, 14});        // chest
        s.ellipsoid({47, 64 - b, 13}, {12, 8, 8});                     // pectorals
        s.ellipsoid({69, 64 - b, 13}, {12, 8, 8});
        s.sphere({33, 54 - b, 8}, 11);                                 // shoulders
        s.sphere({83, 54 - b, 8}, 11);
        s.capsule({83, 56 - b, 8}, {94, 80, 12}, 8, 7);                // left arm hangs
        s.capsule({58, 45, 10}, {58, 54 - b, 10}, 9, 11);              // neck
        s.use(m_leather);
        strap(s, {38, 50 - b, 22}, {78, 88, 22}, 5);
        s.ellipsoid({58, 88, 6}, {31, 5, 16});
        s.use(m_steel);
        s.ellipsoid({82, 51 - b, 11}, {12, 8, 10});                    // shoulder plate
        for (int i = 0; i < 3; ++i) cone(s, {76.0f + i * 6, 46.0f - b, 14}, 1.6f, {77.0f + i * 6, 39.0f - b, 13});

        // The axe arm, raised.
        s.use(m_skin, body);
        // The shoulder end follows the breath, but the elbow, hand and axe have fixed coordinates,
        // so the weapon holds still while the chest moves.
        s.capsule({33, 56 - b, 10}, {17, 46, 18}, 8, 7);
        s.sphere({24, 50, 16}, 6.5f);                                  // biceps
        s.capsule({17, 46, 18}, {22, 29, 24}, 7, 5.5f);
        hand(s, {22, 26, 26}, 5);
        s.use(m_wood);
        s.capsule({24, 3, 22}, {20, 40, 22}, 1.6f, 1.8f);
        s.use(m_steel);
        s.plate({{23, 5, 23}, {14, -1, 23}, {8, 8, 23}, {11, 18, 23}, {22, 14, 23}});

        // Head: wide jaw, heavy brow, snout, tusks, pointed ears.
        const int head = s.object();
        s.use(m_skin, head);
        s.ellipsoid({58, 30, 20}, {12.5f, 13, 12});
        s.ellipsoid({58, 39, 22}, {13, 7.5f, 10});                     // jaw
        s.capsule({47, 24.5f, 29}, {56.5f, 28, 31}, 3, 2.4f);          // brows, drawn down
        s.capsule({69, 24.5f, 29}, {59.5f, 28, 31}, 3, 2.4f);
        s.ellipsoid({58, 33, 31.5f}, {4.2f, 3, 3});                   // snout
        s.capsule({46, 29, 17}, {35, 21, 13}, 3.5f, 0.6f);             // ears
        s.capsule({70, 29, 17}, {81, 21, 13}, 3.5f, 0.6f);
        s.use(m_leather);
        s.capsule({58, 17, 17}, {58, 12, 16}, 3.5f, 2.5f);             // topknot
        s.use(m_bone);
        s.capsule({51.5f, 43, 30}, {50.5f, 36, 31}, 1.6f, 0.5f);
        s.capsule({64.5f, 43, 30}, {65.5f, 36, 31}, 1.6f, 0.5f);
        eyes(s, {{52.5f, 29.5f, 30}, {63.5f, 29.5f, 30}, 1.5f}, m_eye, -1, m_skin, k[1] == 1);
        s.render(cv);
        // These pixels go straight on the canvas after the render, because the head would cover
        // them if they were set earlier. Their fixed coordinates fit since the head has no breath
        // term.
        cv.set(56, 34, skin, 0.0f);  // nostrils
        cv.set(60, 34, skin, 0.0f);
        for (int x = 52; x <= 64; ++x) cv.set(x, 41, skin, 0.05f);  // mouth
        return cv.quantize();
    };
    return v;
}

}  // namespace art

// Returns a newly built ViewArt on each call. The cases cover 0 to 29 without a gap, though not in
// order, and the number alone decides which monster a caller gets.
ViewArt monster_picture(int n) {
    using namespace art;
    switch (n) {
        case 0: return orc();
        case 1: return good_wizard();
        case 2: return red_dragon();
        case 3: return green_dragon();
        case 4: return black_dragon();
        case 5: return wolf_dog();
        case 8: return ghost();
        case 9: return green_slime();
        case 12: return giant();
        case 13: return griffin();
        case 14: return giant_lizard();
        case 16: return giant_rat();
        case 17: return minotaur();
        case 21: return golem();
        case 24: return skeleton();
        case 25: return giant_spider();
        case 28: return treasure_chest();
        case 6: return evil_warrior();
        case 7: return ogre();
        case 10: return troll();
        case 11: return girl();
        case 15: return evil_wizard();
        case 18: return gnome();
        case 19: return city_guard();
        case 20: return goblin();
        case 22: return assassin();
        case 23: return evil_conjurer();
        case 26: return vampire();
        case 27: return barbarian();
        case 29: return good_conjurer();
        default: break;
    }
    // Reached for a number outside 0 to 29, negative ones included: 30 gives "no painter for
    // picture 30".
    throw std::logic_error("no painter for picture " + std::to_string(n));
}


}  // namespace kit
