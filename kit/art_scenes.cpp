// Still pictures: the places of the game (gate, shop, guild, temple,
// tavern, stairs, review board) and the numbered slots an author may show.
#include <cmath>
#include <stdexcept>

#include "kit/artdefs.h"

namespace kit {

namespace art {

namespace {

// A still picture from one painter over a fresh canvas and scene.
using Painter = std::function<void(Canvas&, Scene&)>;

// Runs `make` once, while the picture is being built, so that its ramps are taken from the colours
// owned by this ViewArt; the Painter it returns runs again on each paint. Ramps therefore belong
// in the outer lambda of a picture, and drawing in the inner one.
ViewArt still(const char* title, const std::function<Painter(Colours&, int ink)>& make) {
    ViewArt v;
    v.title = title;
    Colours& c = *v.colours;
    // The ink is taken before `make` runs, so it claims its place in the colours ahead of the
    // picture's own ramps.
    const int k_ink = ink(c);
    const Painter p = make(c, k_ink);
    // The Painter and the ink index are captured by value, because this closure outlives the call.
    // Nothing may hold a reference to the local `c` or `v`. The vector argument is ignored, as a
    // still picture has no frames or states to choose between.
    v.paint = [p, k_ink](const std::vector<int>&) {
        // Canvas and Scene are made anew for each paint, so materials and shapes from one paint
        // cannot pile up in the next. This is why the painters below register their materials
        // every time they run.
        Canvas cv(W, H);
        Scene s(W, H);
        // Set before the painter runs, so it holds for any s.render() the painter calls.
        s.ink = k_ink;
        p(cv, s);
        return cv.quantize();
    };
    return v;
}

// A room: a back wall to `floor_y`, a plank floor in perspective below.
void room(Canvas& cv, Ramp wall, Ramp floor, int floor_y, uint32_t seed, bool stone = true) {
    // Both backgrounds stop at floor_y - 1 and the loop below starts at floor_y, so wall and floor
    // meet with neither a gap nor an overlap.
    if (stone) stone_wall(cv, wall, seed, 0, floor_y - 1, 18, 10, 0.42f);
    else planks(cv, wall, 0, floor_y - 1, 14, seed, 0.45f);
    for (int y = floor_y; y < H; ++y) {
        // t grows from just above 0 at the wall to 1 in the bottom row. The + 1 makes the last row
        // exactly 1: with floor_y 64 and H 88 it runs from 1/24 to 24/24.
        const float t = float(y - floor_y + 1) / (H - floor_y);
        for (int x = 0; x < W; ++x) {
            // `across` counts planks from the middle of the picture, and dividing by 0.3 + t
            // widens them towards the viewer. A plank is 18 * (0.3 + t) pixels wide: about 6 at
            // the wall with floor_y 64, and 23.4 in the bottom row. The 0.3 keeps the planks from
            // shrinking to nothing at the wall.
            const float across = (x - W / 2.0f) / (0.3f + t) / 18.0f;
            // The hash takes the plank's number and not the row, so a plank keeps one shade along
            // its whole length. std::floor is needed because `across` is negative left of the
            // middle; plain truncation would give the two middle planks the same number.
            float s = 0.2f + 0.35f * t + (hash01(int(std::floor(across)), 1, seed) - 0.5f) * 0.1f;
            // The first 8 percent of each plank is darkened to half as its seam, so the seams
            // widen with the planks.
            if (across - std::floor(across) < 0.08f) s *= 0.5f;
            cv.set(x, y, floor, s);
        }
    }
}

// Puts just the wax into the scene, from `base` up by `h` at depth 20, and leaves `wax` as the
// material in use. The flame is not part of the scene: call candle_flames after s.render(), with a
// point for each candle.
void candle(Canvas& cv, Scene& s, int wax, Ramp fire, float x, float base, float h) {
    s.use(wax);
    s.capsule({x, base, 20}, {x, base - h, 20}, 1.6f, 1.6f);
    (void)cv;
    (void)fire;
}

// Paints straight onto the canvas, so it has to come after s.render() or the rendered shapes could
// cover the flames. The callers pass points one pixel above the wax: a candle with base 60 and
// height 12 ends at 48, and its point is at 47. Move a candle and its point together.
void candle_flames(Canvas& cv, Ramp fire, const std::vector<V2>& tops) {
    for (const V2& t : tops) {
        // The glow goes down first so that the flame is drawn over it at full strength.
        light_pool(cv, t.x, t.y, 16, 0.12f);
        // The last argument is taken from x so that neighbouring candles differ: those at 30 and
        // 40 get 0 and 1.
        flame(cv, fire, t.x + 0.5f, t.y, 6, 1.7f, int(t.x) % 3);
    }
}

// A standing figure in robes, for the review board: head, shoulders, a hood or cap.
void elder(Scene& s, int robe, int skin, int beard_m, int eye, int pupil, float x, float y, float scale) {
    // `x` and `y` are the centre of the head and are not scaled; every length below is. At scale
    // 0.95 the head's radius is 6.65 and the shoulders lie 17.1 below its centre, at 1.1 they are
    // 7.7 and 19.8.
    Bust b;
    b.cx = x, b.head_y = y, b.head_r = 7 * scale, b.shoulder_y = y + 18 * scale, b.shoulder_w = 15 * scale, b.shoulder_r = 7 * scale,
    b.chest_w = 17 * scale, b.chest_h = 16 * scale, b.neck = 3 * scale;
    b.skin = skin, b.body = robe;
    draw_bust(s, b, 0);
    // beard() and pointed_hat() are given no material, so the use() before each one decides its
    // colour. The robe has to be chosen again before the hat, or the hat would come out in the
    // beard's material.
    s.use(beard_m);
    beard(s, b, 14 * scale, 0.8f);
    draw_face(s, b, eye, pupil, false, 0.4f, 2.8f * scale);
    s.use(robe);
    pointed_hat(s, b, 8 * scale, 0, 2);
}

// Everything here is painted flat on the canvas, from back to front, so the order of the steps is
// the depth: sky, grass and road, then the wall, the towers over its ends, the arch, the bars and
// last the banners.
ViewArt town_gate() {
    return still("the town gate", [](Colours& c, int) -> Painter {
        const Ramp sky_r = c.ramp(8, {0x4878b0, 0x80a8d8, 0xc8e0f8, 0xffffff});
        const Ramp stone = c.ramp(10, {0x0c0c0e, 0x2e2e34, 0x55555e, 0x85858e, 0xbcbcc4});
        const Ramp iron = c.ramp(6, {0x020204, 0x14141a, 0x34343c, 0x5a5a66});
        const Ramp banner = c.ramp(8, {0x1a0002, 0x5a0810, 0xa01828, 0xe04858});
        const Ramp gold = c.ramp(6, tone::gold);
        const Ramp road = c.ramp(8, {0x1a140c, 0x4a3a24, 0x7a6444, 0xa48a64});
        const Ramp grass_r = c.ramp(6, {0x0a1806, 0x1e3a10, 0x3a6020});
        return [=](Canvas& cv, Scene&) {
            // The sky fills the full height and later layers cover its lower part, so no row can
            // be left unpainted behind the wall.
            sky(cv, sky_r, 0, 87, 5, 0.4f);
            grass(cv, grass_r, 70, 87, 7);
            // The road's top edge runs from 44 to 68 and its bottom edge from 16 to 96, both
            // centred on 56 like the arch, so it leads straight to the gate.
            fill_polygon(W, H, {{44, 70}, {68, 70}, {96, 88}, {16, 88}}, [&](int x, int y) { cv.set(x, y, road, 0.5f + (hash01(x, y, 3) - 0.5f) * 0.2f); });
            // Walls and two towers with a gatehouse between.
            stone_wall(cv, stone, 21, 30, 70, 12, 7, 0.5f);
            // The last condition makes the battlements on rows 25 to 29: x / 6 numbers blocks of
            // six columns and the even ones are filled, so merlons stand at 0 to 5, 12 to 17 and
            // so on, with sky between.
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < W; ++x)
                    if ((x > 12 && x < 34) || (x > 78 && x < 100) || (y > 24 && (x / 6) % 2 == 0)) cv.set(x, y, stone, 0.5f);
            for (int x = 12; x < 34; ++x) cv.set(x, 0, stone, 0.3f);
            for (int t : {12, 78})
                for (int y = 0; y < 72; ++y)
                    for (int x = t; x < t + 22; ++x) {
                        // The tower darkens from left to right, from 0.45 down to about 0.2 at its
                        // 22nd column, which makes it look round. The hash gives each 6 by 5 block
                        // its own shade within 0.06 either way, and every fifth row is a mortar
                        // line, 0.2 darker.
                        const float s = 0.45f + (x - t) * -0.012f + (hash01(x / 6, y / 5, 9) - 0.5f) * 0.12f - (y % 5 == 0 ? 0.2f : 0.0f);
                        cv.set(x, y, stone, s);
                    }
            // The arch with its portcullis half raised.
            for (int y = 36; y < 72; ++y)
                for (int x = 40; x < 72; ++x) {
                    // Above row 48 this is the distance from the point (56, 48), which gives a
                    // round top; from row 48 down the second term is 0 and only the sideways
                    // distance counts, which gives straight sides. At row 60, x 70 gives 14 and is
                    // dark opening, x 71 gives 15 and is stone rim.
                    const float d = std::hypot(x - 56.0f, std::max(0.0f, 48.0f - y));
                    if (d > 16) continue;
                    if (d > 14) cv.set(x, y, stone, 0.8f);
                    else cv.set(x, y, iron, 0.05f);
                }
            // The bars end at row 57 while the opening goes on to row 71, which is what makes the
            // portcullis look raised. The bright pixels on row 58 are the tips, so that row must
            // follow if the bars are made longer.
            for (int x = 42; x < 72; x += 5)
                for (int y = 36; y < 58; ++y) cv.set(x, y, iron, 0.7f);
            for (int y = 38; y < 58; y += 5)
                for (int x = 41; x < 71; ++x) cv.set(x, y, iron, 0.55f);
            for (int x = 42; x < 72; x += 5) cv.set(x, 58, iron, 0.9f);
            // Banners on the towers.
            for (int t : {16, 82})
                fill_polygon(W, H, {{float(t), 8}, {float(t + 14), 8}, {float(t + 14), 34}, {float(t + 7), 29}, {float(t), 34}}, [&](int x, int y) {
                    // The sine makes upright folds about 8 pixels apart, with shades from 0.45 to
                    // 0.75. It takes x - t so that both banners fold alike.
                    cv.set(x, y, banner, 0.6f + std::sin((x - t) * 0.8f) * 0.15f);
                });
            for (int t : {23, 89}) {
                // The discs sit on the middle of the banners: 16 + 7 is 23 and 82 + 7 is 89.
                // Subtracting u + v makes the upper left side the brightest.
                fill_ellipse(W, H, float(t), 18, 3, 3, [&](int x, int y, float u, float v) { cv.set(x, y, gold, 0.7f - (u + v) * 0.2f); });
            }
        };
    });
}

// Shelves, bottles and swords are painted flat first; the keeper, the counter and what lies on it
// go into the scene, and s.render(cv) at the end puts them on top.
ViewArt shop() {
    return still("the shop: the keeper behind his counter", [](Colours& c, int) -> Painter {
        const Ramp wall = c.ramp(8, {0x140a04, 0x36200e, 0x5a3a1e, 0x845a34});
        const Ramp skin = c.ramp(8, tone::skin);
        const Ramp apron = c.ramp(6, {0x3a3a30, 0x8a8a78, 0xd8d8c8});
        const Ramp shirt = c.ramp(6, {0x0a1a30, 0x204a80, 0x4a80c0});
        // This ramp runs through several hues, from purple by way of green to yellow, so a
        // position along it picks the colour of a bottle and not only its brightness.
        const Ramp glass = c.ramp(8, {0x300030, 0xa020a0, 0x20a040, 0x40e060, 0xe0f060});
        const Ramp steel = c.ramp(8, tone::steel);
        const Ramp hair = c.ramp(4, {0x100804, 0x3a2010, 0x6a4020});
        const Ramp eye = c.ramp(3, {0x101010, 0x707070, 0xffffff});
        const Ramp counter = c.ramp(8, tone::wood);
        const Ramp gold = c.ramp(4, tone::gold);
        return [=](Canvas& cv, Scene& s) {
            planks(cv, wall, 0, 87, 12, 31, 0.4f);
            // Shelves of bottles behind.
            for (int shelf : {20, 40}) {
                for (int x = 0; x < W; ++x) cv.set(x, shelf, counter, 0.7f), cv.set(x, shelf + 1, counter, 0.3f);
                for (int i = 0; i < 9; ++i) {
                    // The lower shelf is shifted by 6, half the spacing of 12, so its bottles
                    // stand between those of the upper one. The next line skips the places behind
                    // the keeper: on the upper shelf 40, 52, 64 and 76, on the lower one 46, 58
                    // and 70.
                    const int bx = 4 + i * 12 + (shelf == 40 ? 6 : 0);
                    if (bx > 34 && bx < 78) continue;
                    const float hue = (i % 3) / 2.0f;
                    fill_ellipse(W, H, bx, shelf - 4.5f, 3.5f, 4.5f, [&](int x, int y, float u, float v) {
                        // The base positions are 0.25, 0.55 and 0.85 for the three hues, and the
                        // glint at the upper left adds 0.3. The clamp is needed because a yellow
                        // bottle's glint would pass 1.
                        cv.set(x, y, glass, std::clamp(hue * 0.6f + 0.25f - u * 0.1f - v * 0.1f + (u < -0.3f && v < -0.2f ? 0.3f : 0.0f), 0.0f, 1.0f));
                    });
                    // The neck takes the four rows directly above the body: the ellipse is centred
                    // 4.5 over the shelf with a half height of 4.5, so it ends 9 above the shelf.
                    for (int y = shelf - 12; y < shelf - 8; ++y) cv.set(bx, y, glass, hue * 0.6f + 0.2f);
                }
            }
            // Swords on the wall at the sides.
            for (int side : {0, 1}) {
                const float x = side ? 100.0f : 12.0f;
                kit::stroke(W, H, {{x - 6, 66}, {x + 6, 46}}, 1.0f, [&](int px, int py, float t, float) { cv.set(px, py, steel, 0.8f - t * 0.3f); });
            }
            Bust b;
            // The fields not set here, among them b.cx, keep the defaults of Bust. The apron and
            // the moustache are placed relative to b.cx and b.head_y so that they follow the
            // figure.
            b.head_y = 32, b.head_r = 10, b.shoulder_y = 56, b.shoulder_w = 22;
            b.skin = s.material(lit(skin, 0.2f));
            b.body = s.material(lit(shirt, 0.1f, Pattern::cloth, 0.1f, 1));
            const int m_apron = s.material(lit(apron, 0.05f, Pattern::cloth, 0.05f, 1));
            const int m_hair = s.material(lit(hair, 0.2f));
            // The whites and the pupils share one ramp of greys: level 1.0 takes its bright end
            // and 0.1 its dark end, which saves a ramp.
            const int m_eye = s.material(glowing(eye, 1.0f));
            const int m_pupil = s.material(glowing(eye, 0.1f));
            const int m_counter = s.material(lit(counter, 0.2f, Pattern::wood, 0.15f, 1));
            const int m_gold = s.material(metal(gold));
            const int m_steel = s.material(metal(steel));
            draw_bust(s, b, 0);
            s.use(m_apron);
            s.plate({{b.cx - 12, 58, 20}, {b.cx + 12, 58, 20}, {b.cx + 14, 80, 20}, {b.cx - 14, 80, 20}});
            s.use(m_hair);
            // The moustache: a bar of hair 12 long, 4.5 below the centre of the head, at depth 28
            // to lie in front of the face.
            s.capsule({b.cx - 6, b.head_y + 4.5f, 28}, {b.cx + 6, b.head_y + 4.5f, 28}, 1.6f, 1.6f);
            draw_face(s, b, m_eye, m_pupil, false, -0.3f, 4.0f);
            s.use(m_counter);
            // The counter reaches down to 90, past the last row, so its lower edge never shows.
            // Its depth of 30 to 40 puts it in front of the keeper and hides him from row 66 down.
            s.box({0, 66, 30}, {112, 90, 40});
            // Scales and coins on the counter.
            s.use(m_steel);
            // The balance stands at the counter's front depth of 40. Its post ends at 66, the
            // counter's top. The pans hang below the ends of the beam at 60 and 58, so it tips
            // slightly to the left.
            s.capsule({78, 52, 40}, {78, 66, 40}, 0.8f, 0.8f);
            s.capsule({68, 54, 40}, {88, 54, 40}, 0.6f, 0.6f);
            s.ellipsoid({68, 60, 40}, {4, 1.4f, 3});
            s.ellipsoid({88, 58, 40}, {4, 1.4f, 3});
            s.use(m_gold);
            // Five coins, 3 apart and each 4.4 wide, so they overlap; i % 2 lifts every other one
            // by a pixel. Depth 41 keeps them just in front of the counter's face at 40.
            for (int i = 0; i < 5; ++i) s.ellipsoid({30.0f + i * 3, 65.0f - (i % 2), 41}, {2.2f, 1, 2});
            s.render(cv);
        };
    });
}

// The work falls into three steps that must stay in this order: the room, hearth and banners on
// the canvas, then the table and its things through s.render(), then the candle's flame over the
// result.
ViewArt guild() {
    return still("the guild hall", [](Colours& c, int) -> Painter {
        const Ramp stone = c.ramp(8, {0x0c0a0a, 0x2a2624, 0x4e4844, 0x7a726c});
        const Ramp floor = c.ramp(6, {0x100804, 0x36200e, 0x5c3a1c});
        const Ramp banner = c.ramp(8, {0x020818, 0x0a2050, 0x1a4494, 0x4a7ad8});
        const Ramp gold = c.ramp(8, tone::gold);
        const Ramp wood = c.ramp(8, tone::wood);
        const Ramp fire = c.ramp(8, tone::fire);
        const Ramp page = c.ramp(4, {0x8a8060, 0xd8d0b0, 0xfffaf0});
        const Ramp steel = c.ramp(6, tone::steel);
        return [=](Canvas& cv, Scene& s) {
            room(cv, stone, floor, 64, 51);
            // A hearth in the middle of the back wall.
            for (int y = 26; y < 64; ++y)
                for (int x = 38; x < 74; ++x) {
                    // The opening covers columns 45 to 67 and rows 37 to 63 and is almost black;
                    // the stone around it darkens slowly from left to right.
                    const bool open = x > 44 && x < 68 && y > 36;
                    cv.set(x, y, stone, open ? 0.05f : 0.6f - (x - 38) * 0.006f);
                }
            // The mantel: a bright row over a darker one, reaching 4 pixels beyond the hearth on
            // both sides.
            for (int x = 34; x < 78; ++x) cv.set(x, 25, stone, 0.85f), cv.set(x, 26, stone, 0.5f);
            // Four flames inside the opening at 48, 53.5, 59 and 64.5, with sizes going 12, 18,
            // 12, 18. They come after the dark opening, which would otherwise paint them out, and
            // before the glow, which then brightens fire and stone alike.
            for (int i = 0; i < 4; ++i) flame(cv, fire, 48 + i * 5.5f, 62, 12 + (i % 2) * 6, 3.5f, i);
            light_pool(cv, 56, 58, 44, 0.3f);
            // Banners with the guild's crossed swords.
            for (float bx : {16.0f, 96.0f}) {
                fill_polygon(W, H, {{bx - 10, 2}, {bx + 10, 2}, {bx + 10, 46}, {bx, 40}, {bx - 10, 46}}, [&](int x, int y) {
                    cv.set(x, y, banner, 0.55f + std::sin((x - bx) * 0.6f) * 0.12f);
                });
                // The two strokes are mirror images about bx and cross at row 23. They follow the
                // banner's cloth because each fill paints over what is there.
                kit::stroke(W, H, {{bx - 6, 14}, {bx + 6, 32}}, 0.8f, [&](int x, int y, float, float) { cv.set(x, y, steel, 0.9f); });
                kit::stroke(W, H, {{bx + 6, 14}, {bx - 6, 32}}, 0.8f, [&](int x, int y, float, float) { cv.set(x, y, steel, 0.9f); });
                for (int x = int(bx - 10); x <= int(bx + 10); ++x) cv.set(x, 2, gold, 0.8f);
            }
            // A long table with the guild's book and a candle.
            const int m_wood = s.material(lit(wood, 0.2f, Pattern::wood, 0.15f, 1));
            const int m_page = s.material(lit(page, 0.1f));
            // The book takes the ramp of the banners, so it matches them without using up more
            // colours.
            const int m_book = s.material(lit(banner, 0.2f));
            const int m_wax = s.material(lit(page, 0.2f));
            s.use(m_wood);
            // The table top is at row 70, and the things on it are built up from there: the book
            // from 70 to 66, its pages from 67 to 65, the candle with its base at 70. The legs run
            // on to 90, below the picture's edge. Raising the table means moving them all.
            s.box({6, 70, 30}, {106, 74, 50});
            s.box({10, 74, 34}, {14, 90, 38});
            s.box({98, 74, 34}, {102, 90, 38});
            s.use(m_book);
            s.box({34, 66, 44}, {62, 70, 48});
            s.use(m_page);
            s.plate({{35, 65, 46}, {61, 65, 46}, {60, 67, 48}, {36, 67, 48}});
            candle(cv, s, m_wax, fire, 84, 70, 9);
            s.render(cv);
            // The candle above ends at 70 - 9 = 61, so its flame starts at 60.
            candle_flames(cv, fire, {{84, 60}});
        };
    });
}

// The window and its beam of light are painted before the altar is rendered, so the beam brightens
// the wall but leaves the altar, which is drawn over it, as the scene lights it.
ViewArt temple() {
    return still("the temple", [](Colours& c, int) -> Painter {
        const Ramp stone = c.ramp(10, {0x0a0a10, 0x26263a, 0x4a4a68, 0x7a7a9a, 0xb4b4cc});
        const Ramp glass = c.ramp(12, {0x100020, 0x401080, 0x2050c0, 0x20a0c0, 0xc0a020, 0xf0e060, 0xffffff});
        const Ramp cloth = c.ramp(6, {0x3a3a40, 0x9a9aa4, 0xe8e8f0});
        const Ramp gold = c.ramp(8, tone::gold);
        const Ramp fire = c.ramp(6, tone::fire);
        const Ramp wax = c.ramp(4, {0x8a8060, 0xd8d0b0, 0xfffaf0});
        return [=](Canvas& cv, Scene& s) {
            stone_wall(cv, stone, 12, 0, 87, 16, 10, 0.38f);
            // A tall round-topped window of coloured glass.
            for (int y = 4; y < 60; ++y)
                for (int x = 38; x < 74; ++x) {
                    // The window has a half circle of radius 18 around (56, 22) for its top and
                    // straight sides below row 22, where only the sideways distance counts. The
                    // outer 1.5 pixels become the stone frame.
                    const float d = std::hypot(x - 56.0f, std::max(0.0f, 22.0f - y));
                    if (d > 18) continue;
                    if (d > 16.5f) {
                        cv.set(x, y, stone, 0.8f);
                        continue;
                    }
                    // All pixels of one pane share a `cell` number and so get the same hash and
                    // colour. A pane is 6 by 7 pixels, of which the first column and the first row
                    // are the dark lead lines.
                    const int cell = int(x / 6) * 7 + int(y / 7);
                    const bool lead = x % 6 == 0 || y % 7 == 0;
                    // The shade runs from 0.2 to 1.0 over a ramp of several hues, so the hash
                    // picks the pane's colour. The lower limit of 0.2 keeps every pane apart from
                    // the lead at 0.
                    cv.set(x, y, glass, lead ? 0.0f : 0.2f + 0.8f * hash01(cell, 3, 2));
                }
            for (int y = 4; y < 88; ++y)
                for (int x = 0; x < W; ++x) {
                    // The middle of the beam moves right by 0.3 pixels a row: at row 50 it is at x
                    // 62, at row 80 at x 71. The light falls off evenly from 0.12 there to nothing
                    // 16 pixels away, so the beam has no hard edge.
                    const float ray = std::abs((x - 56) - (y - 30) * 0.3f);
                    if (y > 40 && ray < 16) cv.lighten(x, y, 0.12f * (1 - ray / 16));
                }
            const int m_altar = s.material(lit(stone, 0.2f, Pattern::stone, 0.1f, 1));
            const int m_cloth = s.material(lit(cloth, 0.1f, Pattern::cloth, 0.1f, 2));
            const int m_gold = s.material(metal(gold));
            const int m_wax = s.material(lit(wax, 0.2f));
            s.use(m_altar);
            s.box({24, 62, 20}, {88, 90, 40});
            s.use(m_cloth);
            // The cloth is 2 wider than the altar on each side and starts 2 above it, so it hangs
            // over the edge. The strip down the front lies at 42.5, half a unit before the cloth's
            // face at 42, so that the two do not compete for the same depth.
            s.box({22, 60, 22}, {90, 64, 42});
            s.plate({{46, 64, 42.5f}, {66, 64, 42.5f}, {66, 86, 42.5f}, {46, 86, 42.5f}});
            s.use(m_gold);
            s.ellipsoid({56, 52, 34}, {6, 6, 3});  // a golden sun disc on the altar
            s.capsule({56, 58, 34}, {56, 62, 34}, 1.2f, 1.6f);
            // The outer candles are 12 high and the inner two 8. Comparing floats with == is exact
            // here, since these are the same small whole numbers that the loop lists.
            for (float x : {30.0f, 40.0f, 72.0f, 82.0f}) candle(cv, s, m_wax, fire, x, 60, x == 40 || x == 72 ? 8 : 12);
            s.render(cv);
            // One point for each candle of the loop above, one pixel over its top: 60 - 12 - 1 is
            // 47 and 60 - 8 - 1 is 51.
            candle_flames(cv, fire, {{30, 47}, {40, 51}, {72, 51}, {82, 47}});
        };
    });
}

// The glow is laid on the back wall before the render, around the place where the lantern will
// hang; the flame inside the lantern has to follow the render, as the lantern's box would cover
// it.
ViewArt tavern() {
    return still("the tavern", [](Colours& c, int) -> Painter {
        const Ramp wall = c.ramp(8, {0x140a04, 0x3a2210, 0x66401e, 0x94683a});
        const Ramp wood = c.ramp(10, {0x0c0602, 0x301a08, 0x5a3412, 0x8a5624, 0xc08a48});
        const Ramp ale = c.ramp(6, {0x3a1c00, 0x9a5a08, 0xe0a020, 0xfff0c0});
        const Ramp pewter = c.ramp(6, {0x1a1a1e, 0x50505a, 0x9a9aa4, 0xe0e0e8});
        const Ramp fire = c.ramp(6, tone::fire);
        const Ramp iron = c.ramp(4, {0x060606, 0x20201e, 0x40403a});
        return [=](Canvas& cv, Scene& s) {
            planks(cv, wall, 0, 87, 10, 13, 0.42f);
            for (int x = 0; x < W; ++x) cv.set(x, 8, wood, 0.2f), cv.set(x, 9, wood, 0.6f);
            light_pool(cv, 56, 20, 60, 0.25f);
            // A shelf of barrels behind the bar.
            const int m_wood = s.material(lit(wood, 0.2f, Pattern::wood, 0.18f, 1));
            const int m_iron = s.material(metal(iron));
            const int m_ale = s.material(lit(ale, 0.4f));
            const int m_pewter = s.material(metal(pewter));
            s.use(m_wood);
            for (int i = 0; i < 4; ++i) {
                // Barrels stand at 14, 42, 70 and 98, evenly spread about the middle. Their depth
                // of 6 leaves them well behind the bar.
                const float x = 14 + i * 28.0f;
                s.ellipsoid({x, 30, 6}, {12, 11, 8});
                s.use(m_iron);
                // The hoops have the barrel's full half height of 11 although they sit 7 from its
                // middle, where the barrel has narrowed to about 8.9. They therefore stand out
                // above and below the wood.
                s.ellipsoid({x - 7, 30, 7}, {1.5f, 11, 8});
                s.ellipsoid({x + 7, 30, 7}, {1.5f, 11, 8});
                // Going back to wood serves the next barrel and also the bar after the loop, which
                // has no use() of its own.
                s.use(m_wood);
            }
            // The bar with tankards and a candle lantern hanging over it.
            s.box({0, 56, 28}, {112, 90, 40});
            s.use(m_iron);
            s.capsule({56, 0, 30}, {56, 14, 30}, 0.6f, 0.6f);
            // The lantern's box spans rows 14 to 24 and hangs on the rod from the top edge; the
            // flame painted at row 22 has to stay inside it.
            s.box({51, 14, 28}, {61, 24, 32});
            for (int i = 0; i < 3; ++i) {
                const float x = 24 + i * 30.0f;
                s.use(m_pewter);
                // The tankards stand at 24, 54 and 84. Depth 44 with a radius of 4.5 brings them
                // in front of the bar, which ends at 40, so their lower parts show against it.
                s.capsule({x, 54, 44}, {x, 44, 44}, 4.5f, 4.5f);
                s.capsule({x + 5, 46, 44}, {x + 5, 52, 44}, 1.4f, 1.4f);
                s.use(m_ale);
                s.ellipsoid({x, 43.5f, 44}, {4.4f, 1.5f, 4.4f});
            }
            s.render(cv);
            flame(cv, fire, 56.5f, 22, 5, 1.6f, 1);
        };
    });
}

// Painted without the scene. The doorway comes after the steps and covers their far end; the
// torches come after the vignette, which would otherwise dim them.
ViewArt stairs_down() {
    return still("stairs into the deep", [](Colours& c, int) -> Painter {
        const Ramp stone = c.ramp(12, {0x020204, 0x0e0e12, 0x222228, 0x3e3e48, 0x62626e, 0x9090a0});
        const Ramp fire = c.ramp(6, tone::fire);
        const Ramp wood = c.ramp(4, tone::wood);
        return [=](Canvas& cv, Scene&) {
            stone_wall(cv, stone, 77, 0, 87, 16, 9, 0.45f);
            // Steps going down into a dark doorway.
            for (int i = 0; i < 9; ++i) {
                // t tells how far away a step is, from 0 to 8/9. Farther steps are higher,
                // narrower and darker: the half width shrinks from 46 to about 19, and the
                // brightness factor 1 - 0.85 t falls from 1 to about 0.24.
                const float t = i / 9.0f;
                const int y0 = 88 - int(i * 5.5f), y1 = y0 - 5;
                const float half = 46 - t * 30;
                // The top row of each step is the lit tread at 0.75 and the rows under it are the
                // darker riser at 0.45. This contrast is what separates one step from the next.
                for (int y = y1; y < y0; ++y)
                    for (int x = int(56 - half); x <= int(56 + half); ++x) cv.set(x, y, stone, (y == y1 ? 0.75f : 0.45f) * (1 - t * 0.85f));
            }
            for (int y = 10; y < 40; ++y)
                for (int x = 40; x < 72; ++x) {
                    // The same round-topped shape as the town gate, here around (56, 24): black
                    // within 14 and a rim of brighter stone out to 16. Pixels farther out keep the
                    // wall or the steps behind them.
                    const float d = std::hypot(x - 56.0f, std::max(0.0f, 24.0f - y));
                    if (d < 14) cv.set(x, y, stone, 0.0f);
                    else if (d < 16) cv.set(x, y, stone, 0.7f);
                }
            vignette(cv, 0.5f);
            wall_torch(cv, wood, fire, 14, 22, 0);
            wall_torch(cv, wood, fire, 98, 22, 2);
        };
    });
}

// Three figures share one set of materials and differ in place and scale. The bench lies at depth
// 40 to 50, in front of them, so whatever elder() draws below row 58 is hidden and needs no legs.
ViewArt review_board() {
    return still("the review board: three elders at their bench", [](Colours& c, int) -> Painter {
        const Ramp wall = c.ramp(8, {0x0a0604, 0x2a1a10, 0x4c3420, 0x745236});
        const Ramp skin = c.ramp(8, tone::skin);
        const Ramp robe = c.ramp(10, {0x08020e, 0x200830, 0x3c1458, 0x6a2a8a, 0xa060c0});
        const Ramp beard_r = c.ramp(6, tone::white_hair);
        const Ramp wood = c.ramp(10, {0x0c0602, 0x301a08, 0x5a3412, 0x8a5624, 0xc08a48});
        const Ramp gold = c.ramp(6, tone::gold);
        const Ramp banner = c.ramp(6, {0x1a0002, 0x5a0810, 0xa01828, 0xe04858});
        const Ramp eye = c.ramp(3, {0x101010, 0x707070, 0xffffff});
        return [=](Canvas& cv, Scene& s) {
            planks(cv, wall, 0, 87, 18, 41, 0.45f);
            fill_polygon(W, H, {{44, 0}, {68, 0}, {68, 30}, {56, 24}, {44, 30}}, [&](int x, int y) { cv.set(x, y, banner, 0.6f + std::sin(x * 0.7f) * 0.1f); });
            fill_ellipse(W, H, 56, 10, 4, 4, [&](int x, int y, float u, float v) { cv.set(x, y, gold, 0.7f - (u + v) * 0.2f); });
            const int m_robe = s.material(lit(robe, 0.1f, Pattern::cloth, 0.1f, 1.5f));
            const int m_skin = s.material(lit(skin, 0.2f));
            const int m_beard = s.material(lit(beard_r, 0.05f, Pattern::fur, 0.2f, 2));
            const int m_eye = s.material(glowing(eye, 1.0f));
            const int m_pupil = s.material(glowing(eye, 0.1f));
            const int m_wood = s.material(lit(wood, 0.25f, Pattern::wood, 0.15f, 1));
            const int m_gold = s.material(metal(gold));
            elder(s, m_robe, m_skin, m_beard, m_eye, m_pupil, 22, 34, 0.95f);
            elder(s, m_robe, m_skin, m_beard, m_eye, m_pupil, 90, 34, 0.95f);
            // The middle elder is larger and his head 4 rows higher, which marks him as the chief
            // one between two equals at 22 and 90, each 34 from the centre.
            elder(s, m_robe, m_skin, m_beard, m_eye, m_pupil, 56, 30, 1.1f);
            s.use(m_wood);
            s.box({0, 58, 40}, {112, 90, 50});
            s.use(m_gold);
            // The gold edge takes depth 50 to 51, directly before the bench's face, and overlaps
            // its top by one row on either side.
            s.box({0, 57, 50}, {112, 59, 51});
            s.render(cv);
        };
    });
}

// ---- The numbered slots.

ViewArt throne_room() {
    return still("a throne room", [](Colours& c, int) -> Painter {
        const Ramp stone = c.ramp(8, tone::stone);
        const Ramp carpet = c.ramp(8, {0x1a0002, 0x5a0810, 0xa01828, 0xe04858});
        const Ramp gold = c.ramp(10, tone::gold);
        const Ramp velvet = c.ramp(6, {0x08001a, 0x200a50, 0x4020a0});
        return [=](Canvas& cv, Scene& s) {
            stone_wall(cv, stone, 3, 0, 60, 20, 10, 0.4f);
            for (int y = 60; y < H; ++y)
                for (int x = 0; x < W; ++x) cv.set(x, y, stone, 0.2f + (y - 60) * 0.01f);
            // The half width of the carpet grows by about 0.71 a row, from 8 to 28, and the limit
            // for the darker border by 0.6, from 10. The limit is overtaken near row 78, so the
            // border shows only on the near part and widens to about a pixel at the bottom.
            fill_polygon(W, H, {{48, 60}, {64, 60}, {84, 88}, {28, 88}}, [&](int x, int y) { cv.set(x, y, carpet, 0.55f + (y - 60) * 0.01f - (std::abs(x - 56) > 10 + (y - 60) * 0.6f ? 0.2f : 0.0f)); });
            const int m_gold = s.material(metal(gold));
            const int m_velvet = s.material(lit(velvet, 0.2f, Pattern::cloth, 0.1f, 1));
            s.use(m_gold);
            s.box({38, 10, 10}, {74, 62, 20});
            // Three spikes at 44, 56 and 68, each rising from the top of the back at row 10 to a
            // point at row 2.
            for (int i = 0; i < 3; ++i) cone(s, {44.0f + i * 12, 10, 18}, 2.5f, {44.0f + i * 12, 2, 18});
            s.box({34, 40, 14}, {40, 64, 30});
            s.box({72, 40, 14}, {78, 64, 30});
            s.use(m_velvet);
            // The velvet starts at depth 20, where the gold back ends, so it lies on top of it as
            // upholstery. The second box is the seat and comes forward to 34.
            s.box({42, 16, 20}, {70, 44, 22});
            s.box({40, 44, 20}, {72, 52, 34});
            s.render(cv);
            vignette(cv, 0.5f);
        };
    });
}

// The shelves are painted flat with random books; the desk and the open book are rendered over
// them, and light, flame and vignette finish the picture in that order.
ViewArt library() {
    return still("a library", [](Colours& c, int) -> Painter {
        const Ramp wood = c.ramp(8, tone::wood);
        const Ramp books = c.ramp(16, {0x1a0204, 0x6a0a10, 0x0a2a60, 0x1a6030, 0x8a6a10, 0x5a1a60, 0xc0a060, 0xe0d8c0});
        const Ramp fire = c.ramp(6, tone::fire);
        const Ramp page = c.ramp(4, {0x8a8060, 0xd8d0b0, 0xfffaf0});
        return [=](Canvas& cv, Scene& s) {
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) cv.set(x, y, wood, 0.2f);
            for (int shelf = 0; shelf < 4; ++shelf) {
                // The four shelves lie 20 rows apart. The board is at y0 + 17, so at rows 21, 41,
                // 61 and 81, and the books stand on it and grow upwards.
                const int y0 = 4 + shelf * 20;
                for (int x = 0; x < W; ++x) cv.set(x, y0 + 17, wood, 0.7f), cv.set(x, y0 + 18, wood, 0.35f);
                int x = 2;
                // The generator is made inside the painter from a fixed seed, so each repaint
                // shows the same books, while the shelf number gives each shelf its own row. An
                // added or removed draw changes all the books after it on that shelf.
                Rng rng(shelf + 5);
                while (x < W - 2) {
                    // Books are 3 to 5 wide and 11 to 16 high; the tallest starts one row below y0
                    // and stays clear of the board above.
                    const int w = 3 + rng.below(3), h = 11 + rng.below(6);
                    const float hue = rng.uniform() * 0.8f;
                    // The ramp holds many hues, so `hue` picks the colour of the binding. The
                    // first column is a little higher on the ramp and the last a little lower,
                    // which parts books of like colour. The clamp keeps the lowest hue from going
                    // below 0.
                    for (int yy = y0 + 17 - h; yy < y0 + 17; ++yy)
                        for (int xx = x; xx < x + w; ++xx) cv.set(xx, yy, books, std::clamp(hue + (xx == x ? 0.08f : 0.0f) - (xx == x + w - 1 ? 0.06f : 0.0f), 0.0f, 1.0f));
                    // One time in eight a gap of 3 is left after a book. x grows by at least 3
                    // each round, so the loop ends.
                    x += w + (rng.below(8) == 0 ? 3 : 0);
                }
            }
            const int m_wood = s.material(lit(wood, 0.2f, Pattern::wood, 0.15f, 1));
            const int m_page = s.material(lit(page, 0.1f));
            s.use(m_wood);
            s.box({26, 70, 30}, {86, 76, 50});
            s.use(m_page);
            // An open book seen from the front: six corners, with the two on the fold at x 56 set
            // 2 rows higher than the outer ones.
            s.plate({{40, 68, 46}, {56, 66, 46}, {72, 68, 46}, {72, 72, 48}, {56, 70, 48}, {40, 72, 48}});
            s.render(cv);
            light_pool(cv, 80, 60, 40, 0.25f);
            flame(cv, fire, 80.5f, 64, 6, 1.7f, 2);
            vignette(cv, 0.5f);
        };
    });
}

// Four layers in order: wall and floor with the moonlight, the straw, the rendered shackles and
// bench, and last the bars, which stand between us and the cell and so must cover all the rest.
ViewArt prison_cell() {
    return still("a prison cell", [](Colours& c, int) -> Painter {
        const Ramp stone = c.ramp(10, {0x040404, 0x18181a, 0x32323a, 0x52525c, 0x7a7a86});
        const Ramp iron = c.ramp(8, {0x020202, 0x141416, 0x303036, 0x60606c, 0xa0a0ac});
        const Ramp straw = c.ramp(6, {0x2a2008, 0x6a5418, 0xb09a40, 0xe0d080});
        const Ramp moon = c.ramp(4, {0x404860, 0x9098b0, 0xe0e8ff});
        const Ramp wood = c.ramp(6, tone::wood);
        return [=](Canvas& cv, Scene& s) {
            stone_wall(cv, stone, 66, 0, 66, 14, 9, 0.38f);
            flagstones(cv, stone, 66, 9, 0.42f, 0.14f);
            // A little barred window high up, moonlight falling from it.
            for (int y = 8; y < 24; ++y)
                for (int x = 50; x < 66; ++x) cv.set(x, y, moon, ((x - 50) % 5 == 0) ? 0.0f : 0.7f);
            for (int y = 24; y < 88; ++y)
                for (int x = 0; x < W; ++x) {
                    // The moonbeam starts under the window's middle, at x 58, and moves right by
                    // 0.35 a row, to about 80 at the bottom, where the straw lies. It fades from
                    // its middle to nothing at 9 pixels.
                    const float d = std::abs(x - 58 - (y - 24) * 0.35f);
                    if (d < 9) cv.lighten(x, y, 0.12f * (1 - d / 9));
                }
            // A heap of straw and a pallet.
            Rng rng(3);
            for (int i = 0; i < 220; ++i) {
                const float x = rng.range(64, 110), y = rng.range(72, 87);
                // The callback holds rng by reference and draws one number for each pixel it
                // paints. The places of later straws thus depend on how many pixels the earlier
                // ones covered: a change in stroke width or length rearranges the whole heap.
                kit::stroke(W, H, {{x, y}, {x + rng.range(-4, 4), y + rng.range(-1.5f, 1.5f)}}, 0.5f,
                            [&](int px, int py, float, float) { cv.set(px, py, straw, 0.3f + rng.uniform() * 0.7f); });
            }
            // Shackles on chains from the wall.
            const int m_iron = s.material(metal(iron));
            const int m_wood = s.material(lit(wood, 0.1f, Pattern::wood, 0.2f, 1));
            for (float x : {20.0f, 38.0f}) {
                s.use(m_iron);
                // Seven links from row 26 to 50. They are 4 apart and 4.4 high, so each one
                // touches the next, and every other one is shifted by 0.6 to look like a chain.
                for (int i = 0; i < 7; ++i) s.ellipsoid({x + (i % 2) * 0.6f, 26.0f + i * 4, 6}, {1.6f, 2.2f, 1.2f});
                s.ellipsoid({x, 56, 8}, {4, 3, 2});
            }
            s.use(m_wood);
            s.box({4, 74, 14}, {40, 80, 28});  // a bucket stand, a bench
            s.render(cv);
            // Bars before us.
            for (int x = 6; x < W; x += 18)
                for (int y = 0; y < H; ++y) cv.set(x, y, iron, 0.15f), cv.set(x + 1, y, iron, 0.8f), cv.set(x + 2, y, iron, 0.45f);
            for (int x = 0; x < W; ++x) cv.set(x, 4, iron, 0.6f), cv.set(x, 5, iron, 0.25f);
        };
    });
}

// The vignette is applied before the tomb is rendered and the candles are lit, so it darkens wall
// and floor but neither tomb nor flames.
ViewArt crypt() {
    return still("a crypt", [](Colours& c, int) -> Painter {
        const Ramp stone = c.ramp(10, {0x040406, 0x16161c, 0x2e2e38, 0x4c4c5a, 0x747486});
        const Ramp marble = c.ramp(8, {0x1a1a1e, 0x50505a, 0x9a9aa6, 0xe0e0e8});
        const Ramp fire = c.ramp(6, tone::fire);
        const Ramp wax = c.ramp(4, {0x8a8060, 0xd8d0b0, 0xfffaf0});
        return [=](Canvas& cv, Scene& s) {
            stone_wall(cv, stone, 45, 0, 60, 18, 9, 0.3f);
            flagstones(cv, stone, 60, 46, 0.4f, 0.08f);
            vignette(cv, 0.6f);
            const int m_marble = s.material(lit(marble, 0.4f, Pattern::stone, 0.08f, 1));
            const int m_wax = s.material(lit(wax, 0.2f));
            s.use(m_marble);
            s.box({20, 56, 10}, {92, 78, 40});
            // The lid is 2 wider than the tomb on either side. The figure on it is a long low
            // ellipsoid with a sphere for its head at the left.
            s.plate({{18, 56, 10}, {94, 56, 10}, {94, 50, 38}, {18, 50, 38}});
            s.ellipsoid({56, 50, 30}, {24, 4, 6});  // the lid's figure
            s.sphere({34, 49, 32}, 4);
            for (float x : {12.0f, 100.0f}) candle(cv, s, m_wax, fire, x, 80, 14);
            s.render(cv);
            // The candles end at 80 - 14 = 66, so their flames start at 65.
            candle_flames(cv, fire, {{12, 65}, {100, 65}});
        };
    });
}

// A landscape under a sky: the sky's ramp, hills or mountains, ground.
struct Land {
    Ramp sky, far, near;
};

// Three layers from back to front, each with its own seed derived from `seed` so that the two
// lines of hills differ. The sky goes 4 rows below the horizon, so that no gap opens behind the
// far hills. With horizon 50 and peaks 12, the near hills lie at 60 with peaks of 4.8.
void landscape(Canvas& cv, const Land& l, uint32_t seed, int horizon, float peaks) {
    sky(cv, l.sky, 0, horizon + 4, seed, 0.4f);
    hills(cv, l.far, horizon, peaks, seed + 1, 0.4f);
    hills(cv, l.near, horizon + 10, peaks * 0.4f, seed + 2, 0.45f);
}

// The square and its houses are flat background. Basin, bowl and jets are solid shapes, with each
// body of water a little smaller than its stone, and higher or nearer, so that a stone rim is left
// around it.
ViewArt fountain() {
    return still("a fountain in a square", [](Colours& c, int) -> Painter {
        const Ramp sky_r = c.ramp(6, {0x5080c0, 0x90b8e8, 0xe0f0ff});
        const Ramp stone = c.ramp(10, {0x14100c, 0x3e362c, 0x6a6050, 0x9a8e7a, 0xd0c6b0});
        const Ramp water = c.ramp(8, {0x02142a, 0x0a3a6a, 0x2a7ab0, 0x8ad0f0, 0xffffff});
        const Ramp roof = c.ramp(6, {0x300a04, 0x80280e, 0xc05020});
        return [=](Canvas& cv, Scene& s) {
            sky(cv, sky_r, 0, 40, 2, 0.3f);
            for (int i = 0; i < 5; ++i)
                for (int y = 22; y < 60; ++y)
                    for (int x = i * 24; x < i * 24 + 22; ++x) cv.set(x, y, stone, 0.6f + ((x / 5 + y / 6) % 2) * 0.05f - (y < 26 ? 0.2f : 0.0f));
            for (int i = 0; i < 5; ++i)
                fill_polygon(W, H, {{i * 24.0f - 2, 22}, {i * 24.0f + 11, 12}, {i * 24.0f + 24, 22}}, [&](int x, int y) { cv.set(x, y, roof, 0.6f); });
            for (int y = 60; y < H; ++y)
                for (int x = 0; x < W; ++x) cv.set(x, y, stone, 0.35f + ((x / 8 + y / 4) % 2) * 0.06f);
            const int m_stone = s.material(lit(stone, 0.2f, Pattern::stone, 0.1f, 1));
            // The ambient share is not among the arguments given to lit(), so the material is made
            // first, then changed, and only then registered with the scene.
            Material wm = lit(water, 0.9f);
            wm.ambient = 0.35f;
            const int m_water = s.material(wm);
            s.use(m_stone);
            s.ellipsoid({56, 74, 10}, {40, 9, 14});
            s.capsule({56, 72, 20}, {56, 44, 20}, 3, 3);
            s.ellipsoid({56, 46, 20}, {14, 3, 10});
            s.use(m_water);
            // The water's half width is 36 in a basin of 40, and its centre is 2 rows higher and 6
            // nearer, so it shows within the rim. The upper bowl repeats this with 12 in 14.
            s.ellipsoid({56, 72, 16}, {36, 6, 12});
            s.ellipsoid({56, 45, 22}, {12, 2, 8});
            // One jet to each side, mirrored by the sign of `side`. It rises from 40 to 36 and
            // falls to row 70 in the lower basin, 24 from the middle, thinning from 1.2 to 0.6.
            // There is one radius for each of the four points.
            for (int side : {-1, 1}) s.tube({{56, 40, 22}, {56 + side * 10.0f, 36, 22}, {56 + side * 20.0f, 52, 20}, {56 + side * 24.0f, 70, 18}}, {1.2f, 1, 0.8f, 0.6f}, 30);
            s.capsule({56, 44, 22}, {56, 26, 22}, 1.2f, 0.6f);
            s.render(cv);
        };
    });
}

// The landscape is painted first and the well rendered over it. The rope and the bucket hang from
// the axle at row 32, so these three have to be moved together.
ViewArt village_well() {
    return still("a well", [](Colours& c, int) -> Painter {
        const Land l{c.ramp(6, {0x5a88c0, 0x98c0e8, 0xe8f4ff}), c.ramp(6, {0x1a3010, 0x3a5a20, 0x6a8a40}), c.ramp(6, {0x1a2a0a, 0x3a5a18, 0x6a9030})};
        const Ramp stone = c.ramp(10, {0x14100c, 0x3e362c, 0x6a6050, 0x9a8e7a, 0xd0c6b0});
        const Ramp wood = c.ramp(8, tone::wood);
        const Ramp roof = c.ramp(6, {0x300a04, 0x80280e, 0xc05020});
        const Ramp rope = c.ramp(4, {0x4a3a1a, 0x9a8050, 0xd0c090});
        return [=](Canvas& cv, Scene& s) {
            landscape(cv, l, 14, 50, 12);
            const int m_stone = s.material(lit(stone, 0.15f, Pattern::stone, 0.15f, 1.5f));
            const int m_wood = s.material(lit(wood, 0.2f, Pattern::wood, 0.15f, 1));
            const int m_roof = s.material(lit(roof, 0.1f));
            const int m_rope = s.material(lit(rope, 0.2f));
            s.use(m_stone);
            // Each entry gives a row, a half width and a half depth. The wall's top edge is 24 to
            // either side of 56, that is 32 to 80, and the outer faces of the two posts below
            // stand on just these columns.
            s.lathe(56, 10, {{56, 24, 10}, {60, 26, 12}, {82, 26, 12}, {86, 24, 10}});
            s.use(m_wood);
            s.box({32, 22, 20}, {36, 60, 24});
            s.box({76, 22, 20}, {80, 60, 24});
            s.capsule({34, 32, 22}, {78, 32, 22}, 1.6f, 1.6f);
            s.use(m_roof);
            s.plate({{24, 24, 18}, {56, 8, 18}, {88, 24, 18}});
            s.use(m_rope);
            s.capsule({56, 32, 24}, {56, 50, 24}, 0.6f, 0.6f);
            s.use(m_wood);
            s.capsule({56, 50, 24}, {56, 56, 24}, 3, 2.6f);
            s.render(cv);
        };
    });
}

// Cliffs and chasm are painted pixel by pixel, then the planks with their hangers, then the hand
// rope. The scene is not used.
ViewArt rope_bridge() {
    return still("a rope bridge over a chasm", [](Colours& c, int) -> Painter {
        const Ramp sky_r = c.ramp(6, {0x6a80a0, 0xa0b8d0, 0xe0ecf8});
        const Ramp rock = c.ramp(10, {0x06060a, 0x1a1a22, 0x36363e, 0x5a5a66, 0x8a8a96});
        const Ramp wood = c.ramp(6, tone::wood);
        const Ramp rope = c.ramp(4, {0x4a3a1a, 0x9a8050, 0xd0c090});
        return [=](Canvas& cv, Scene&) {
            sky(cv, sky_r, 0, 87, 8, 0.5f);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // Each row gets one noise value for either cliff, so the edges wander by up to
                    // about 10 pixels. Different constants and seeds keep the two sides from
                    // mirroring each other.
                    const float edge_l = 18 + 10 * fbm(y * 0.08f, 1, 3, 4), edge_r = 94 - 10 * fbm(y * 0.08f, 2, 3, 5);
                    // The left cliff is lighter by 0.1 and the right one darker by 0.15, as though
                    // the light came from one side. Between them the sky stays down to row 60, and
                    // below it the chasm gets darker with depth.
                    if (x < edge_l || x > edge_r) cv.set(x, y, rock, 0.5f + (x < edge_l ? 0.1f : -0.15f) + (fbm(x * 0.1f, y * 0.1f, 3, 6) - 0.5f) * 0.4f);
                    else if (y > 60) cv.set(x, y, rock, 0.05f + (88 - y) * 0.004f);
                }
            for (int i = 0; i <= 24; ++i) {
                // The bridge spans x 22 to 90 and sags by a half sine wave: row 44 at the ends and
                // 52 in the middle.
                const float t = i / 24.0f, x = 22 + t * 68, y = 44 + std::sin(t * 3.1416f) * 8;
                for (int d = -1; d <= 1; ++d) cv.set(int(x), int(y + d + 2), wood, 0.6f - d * 0.2f);
                // A hanger from the hand rope to the deck. Its top is at 34 at the ends and at 52
                // - 10 + 2 = 44 in the middle, the same heights as the points of the hand rope
                // drawn below. Change the sag in both places.
                kit::stroke(W, H, {{x, y - 10 + std::sin(t * 3.1416f) * 2}, {x, y}}, 0.4f, [&](int px, int py, float, float) { cv.set(px, py, rope, 0.6f); });
            }
            kit::stroke(W, H, curve({{22, 34}, {56, 44}, {90, 34}}, 30), 0.5f, [&](int px, int py, float, float) { cv.set(px, py, rope, 0.9f); });
        };
    });
}

// The cave is laid over the landscape as rings around one centre, told apart by the distance d, so
// no outline has to be drawn.
ViewArt cave_mouth() {
    return still("a cave in the hillside", [](Colours& c, int) -> Painter {
        const Land l{c.ramp(6, {0x5878a0, 0x90b0d0, 0xd8e8f8}), c.ramp(8, {0x202a18, 0x3e4a2a, 0x6a7448, 0x9aa070}), c.ramp(6, {0x1a2a0a, 0x3a5a18, 0x6a9030})};
        const Ramp rock = c.ramp(8, {0x020202, 0x141210, 0x302a24, 0x5a5044});
        return [=](Canvas& cv, Scene&) {
            landscape(cv, l, 20, 40, 30);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // d is 1 on an ellipse 30 wide and 34 high to each side of (56, 70). Inside
                    // 0.8 is the dark hollow, from there to 1 a brighter rim, and out to 1.4 rough
                    // rock. The test y > 30 cuts that rock off, as it would otherwise reach up to
                    // about row 22.
                    const float d = std::hypot((x - 56) / 30.0f, (y - 70) / 34.0f);
                    if (d < 1) cv.set(x, y, rock, d < 0.8f ? 0.02f + d * 0.05f : 0.5f + (fbm(x * 0.2f, y * 0.2f, 2, 3) - 0.5f) * 0.5f);
                    else if (d < 1.4f && y > 30) cv.set(x, y, rock, 0.45f + (fbm(x * 0.1f, y * 0.1f, 3, 8) - 0.5f) * 0.6f);
                }
        };
    });
}

// The order makes the sunset: the full disc of the sun first, then hills and water over its lower
// part, then the boat on the water.
ViewArt lake_boat() {
    return still("a boat on the lake at dusk", [](Colours& c, int) -> Painter {
        const Ramp sky_r = c.ramp(10, {0x200c30, 0x5a2050, 0xb04a50, 0xf09050, 0xffe0a0});
        const Ramp water = c.ramp(8, {0x060818, 0x1a1a40, 0x402a60, 0xa05a70});
        const Ramp hill = c.ramp(4, {0x020204, 0x0c0a14, 0x1a1428});
        const Ramp wood = c.ramp(6, tone::wood);
        return [=](Canvas& cv, Scene&) {
            vertical_gradient(cv, sky_r, 0, 50, 0.1f, 0.95f);
            fill_ellipse(W, H, 70, 48, 10, 10, [&](int x, int y, float, float) { cv.set(x, y, sky_r, 1.0f); });
            hills(cv, hill, 52, 14, 5, 0.3f);
            for (int y = 52; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    float s = 0.3f + (y - 52) * 0.008f + std::sin(x * 0.4f + y * 1.3f) * 0.08f;
                    // The sun's reflection, centred on its column 70. It narrows from 10 at the
                    // waterline to about 5 at the bottom, and every third row is left out, so that
                    // it breaks into ripples.
                    if (std::abs(x - 70) < 10 - (y - 52) * 0.15f && (y % 3)) s = 0.85f;
                    cv.set(x, y, water, s);
                }
            fill_polygon(W, H, {{30, 66}, {62, 66}, {56, 72}, {36, 72}}, [&](int x, int y) { cv.set(x, y, wood, 0.3f + (y - 66) * -0.03f); });
            kit::stroke(W, H, {{46, 66}, {46, 40}}, 0.6f, [&](int x, int y, float, float) { cv.set(x, y, wood, 0.3f); });
            // The sail uses the sky's own ramp at a middle shade, so it glows in the sunset's
            // colours and needs no ramp of its own.
            fill_polygon(W, H, {{47, 42}, {60, 62}, {47, 62}}, [&](int x, int y) { cv.set(x, y, sky_r, 0.6f); });
        };
    });
}

// The hill is painted over the landscape, then the wall, then the towers over its ends and middle,
// and the gate last, since the middle tower would cover it.
ViewArt castle_hill() {
    return still("a castle on its hill", [](Colours& c, int) -> Painter {
        const Land l{c.ramp(6, {0x4a70a8, 0x88acd8, 0xe0eeff}), c.ramp(6, {0x1a3010, 0x3a5a20, 0x6a8a40}), c.ramp(6, {0x1a2a0a, 0x3a5a18, 0x6a9030})};
        const Ramp stone = c.ramp(8, {0x1a1a20, 0x4a4a56, 0x8a8a96, 0xd0d0da});
        const Ramp roof = c.ramp(6, {0x10082a, 0x28186a, 0x4a3aa0});
        const Ramp flag = c.ramp(4, {0x600808, 0xd02020, 0xff6060});
        return [=](Canvas& cv, Scene&) {
            landscape(cv, l, 20, 58, 10);
            for (int x = 0; x < W; ++x) {
                // A bell curve: the hilltop is at row 36 under the castle at x 56, at about 51
                // thirty pixels to either side, and close to 60 at the edges of the picture.
                const float top = 60 - 24 * std::exp(-std::pow((x - 56) / 30.0f, 2));
                for (int y = int(top); y < H; ++y) cv.set(x, y, l.near, 0.55f - (y - top) * 0.005f);
            }
            // `x` is the middle, `w` half the width and `base` the first row below the tower.
            // Roof, pole and flag are all measured from top and w: a side tower with top 22 and w
            // 5 has its roof's tip at row 10 and its pole's tip at 4. It captures by reference and
            // is called only within this paint.
            auto tower = [&](float x, float top, float w, float base) {
                for (int y = int(top); y < int(base); ++y)
                    for (int xx = int(x - w); xx <= int(x + w); ++xx) cv.set(xx, y, stone, 0.65f - (xx - x) / w * 0.25f - ((y / 4) % 2 && (xx % 5 == 0) ? 0.2f : 0.0f));
                fill_polygon(W, H, {{x - w - 1.5f, top}, {x, top - w * 2.4f}, {x + w + 1.5f, top}}, [&](int px, int py) { cv.set(px, py, roof, px < x ? 0.8f : 0.4f); });
                kit::stroke(W, H, {{x, top - w * 2.4f}, {x, top - w * 2.4f - 6}}, 0.4f, [&](int px, int py, float, float) { cv.set(px, py, stone, 0.2f); });
                fill_polygon(W, H, {{x, top - w * 2.4f - 6}, {x + 5, top - w * 2.4f - 4.5f}, {x, top - w * 2.4f - 3}}, [&](int px, int py) { cv.set(px, py, flag, 0.7f); });
            };
            for (int y = 30; y < 42; ++y)
                for (int x = 36; x < 78; ++x) cv.set(x, y, stone, 0.55f - (y < 32 && (x / 3) % 2 ? 0.3f : 0.0f));
            tower(36, 22, 5, 42);
            tower(76, 22, 5, 42);
            tower(56, 12, 7, 40);
            for (int y = 34; y < 42; ++y)
                for (int x = 53; x < 59; ++x) cv.set(x, y, stone, 0.05f);
        };
    });
}

// Everything is painted flat under the night sky. The tower hides the hills behind it, and roof
// and windows follow because they lie on top of it.
ViewArt wizard_tower() {
    return still("a wizard's tower under the stars", [](Colours& c, int) -> Painter {
        const Ramp night = c.ramp(8, {0x020208, 0x080a20, 0x141a3a, 0x243060});
        const Ramp stone = c.ramp(8, {0x0a0a10, 0x22222e, 0x3e3e50, 0x60607a});
        const Ramp roof = c.ramp(6, {0x0a0420, 0x201050, 0x402a90});
        const Ramp light = c.ramp(4, {0x805010, 0xffc040, 0xfff0a0});
        // A single colour and not a ramp: a star has no shades, and stars() takes the index
        // itself.
        const int star = c.one(0xfffbe0);
        return [=](Canvas& cv, Scene&) {
            vertical_gradient(cv, night, 0, 87, 0.1f, 0.7f);
            stars(cv, star, 0, 70, 41, 60);
            fill_ellipse(W, H, 20, 14, 6, 6, [&](int x, int y, float u, float v) { cv.set(x, y, light, 0.9f - (u + v) * 0.1f); });
            hills(cv, stone, 82, 10, 4, 0.15f);
            for (int y = 18; y < 84; ++y) {
                // The tower widens downwards, from 9 on each side at row 18 to almost 13 at its
                // foot. The shading divides by this same w, so it always runs over the full width.
                const float w = 9 + (y - 18) * 0.06f;
                for (int x = int(60 - w); x <= int(60 + w); ++x) cv.set(x, y, stone, 0.45f - (x - 60) / w * 0.25f - ((y / 5) % 2 && x % 6 == 0 ? 0.12f : 0.0f));
            }
            fill_polygon(W, H, {{48, 20}, {60, -6}, {72, 20}}, [&](int x, int y) { cv.set(x, y, roof, x < 60 ? 0.8f : 0.4f); });
            // Only the first pair needs its type written out; the list's type follows from it.
            // Each pair is the upper left corner of a lit window, 3 wide and 5 high.
            for (auto [wx, wy] : {std::pair{58, 30}, {62, 46}, {57, 62}})
                for (int y = wy; y < wy + 5; ++y)
                    for (int x = wx; x < wx + 3; ++x) cv.set(x, y, light, 0.8f);
        };
    });
}

// The grass takes the ramp of the near hills, so the lawn runs on from them. All the masonry uses
// one sand material, and the ivy is a tube at depth 23, just before the left column's face at 22.
ViewArt ruined_arch() {
    return still("a ruined arch in the grass", [](Colours& c, int) -> Painter {
        const Land l{c.ramp(6, {0x6890c0, 0xa8c8e8, 0xf0f8ff}), c.ramp(6, {0x2a3a18, 0x4a6a28, 0x7a9a48}), c.ramp(6, {0x1a2a0a, 0x3a5a18, 0x6a9030})};
        const Ramp sand = c.ramp(8, {0x2a2010, 0x6a5430, 0xb09a70, 0xe8dcb8});
        const Ramp ivy = c.ramp(4, {0x0a2008, 0x1a5018, 0x40902c});
        return [=](Canvas& cv, Scene& s) {
            landscape(cv, l, 23, 56, 8);
            grass(cv, l.near, 64, 87, 3);
            const int m_sand = s.material(lit(sand, 0.15f, Pattern::stone, 0.15f, 1.5f));
            const int m_ivy = s.material(lit(ivy, 0.1f, Pattern::fur, 0.3f, 3));
            s.use(m_sand);
            // Two columns, one broken off, the arch between them fallen but for its left half.
            s.box({22, 30, 10}, {36, 80, 22});
            s.box({20, 26, 8}, {38, 30, 24});
            s.box({76, 48, 10}, {90, 80, 22});
            s.box({74, 44, 8}, {92, 48, 24});
            for (int i = 0; i <= 10; ++i) {
                // Starts at half a turn, the left end of the arch, and goes back by 0.16 for each
                // block, to about a quarter turn, the top. The first block is centred at (29, 28),
                // over the left column, and the last near (57, 8), so the right half stays open.
                const float a = 3.1416f - i * 0.16f;
                s.box({56 + std::cos(a) * 27 - 3, 28 - std::sin(a) * 20 - 3, 12}, {56 + std::cos(a) * 27 + 3, 28 - std::sin(a) * 20 + 3, 20});
            }
            s.box({48, 74, 12}, {62, 82, 24});
            s.box({64, 78, 14}, {72, 84, 22});
            s.use(m_ivy);
            s.tube({{26, 30, 23}, {30, 44, 23}, {24, 60, 23}, {30, 78, 23}}, {2, 2.5f, 2, 2}, 20);
            s.render(cv);
        };
    });
}

// Night sky and moon first, then the grass, the stones on it, and the fog over the feet of the
// stones.
ViewArt graveyard() {
    return still("a graveyard at night", [](Colours& c, int) -> Painter {
        const Ramp night = c.ramp(8, {0x040608, 0x0c141a, 0x1a2a34, 0x2e4450});
        const Ramp stone = c.ramp(8, {0x0a0a0c, 0x26262c, 0x4a4a54, 0x76768a});
        const Ramp grass_r = c.ramp(5, {0x020402, 0x0a140a, 0x182a1a});
        const Ramp moon = c.ramp(4, {0x808070, 0xd8d8c8, 0xffffff});
        const Ramp fog = c.ramp(4, {0x2a3a44, 0x5a6a74, 0x8a9aa4});
        return [=](Canvas& cv, Scene&) {
            vertical_gradient(cv, night, 0, 70, 0.1f, 0.6f);
            fill_ellipse(W, H, 84, 18, 10, 10, [&](int x, int y, float u, float v) { cv.set(x, y, moon, 0.8f - (u + v) * 0.2f); });
            grass(cv, grass_r, 66, 87, 6);
            Rng rng(9);
            for (int i = 0; i < 7; ++i) {
                // The stones are about 16 apart, shifted by up to 3, on three base rows, 70, 76
                // and 82. The draws are made in the order written, and the fixed seed repeats them
                // at each paint; a further draw inside the loop would change every later stone.
                const float gx = 8 + i * 16.0f + rng.range(-3, 3), base = 70 + (i % 3) * 6.0f, gw = 5 + rng.range(0, 3), gh = 12 + rng.range(0, 8);
                const float tilt = rng.range(-0.15f, 0.15f);
                // The tilt moves the top edge sideways by tilt * gh, so the stone leans while its
                // foot stays in place. At most this is 0.15 * 20 = 3 pixels. The ellipse that
                // rounds the top is shifted by the same amount.
                fill_polygon(W, H, {{gx - gw, base}, {gx - gw + tilt * gh, base - gh}, {gx + gw + tilt * gh, base - gh}, {gx + gw, base}},
                             [&](int x, int y) { cv.set(x, y, stone, 0.5f - (x - gx) / gw * 0.2f); });
                fill_ellipse(W, H, gx + tilt * gh, base - gh, gw, gw * 0.8f, [&](int x, int y, float u, float v) { cv.set(x, y, stone, 0.55f - u * 0.2f - v * 0.1f); });
            }
            for (int y = 68; y < 80; ++y)
                for (int x = 0; x < W; ++x)
                    if (fbm(x * 0.05f, y * 0.2f, 3, 3) > 0.55f) cv.set(x, y, fog, 0.5f);
        };
    });
}

// The ground is painted after the pines and covers whatever reaches below row 60. The glow goes on
// before the render, so it lights the clearing, and the flames come last, over stones and logs.
ViewArt campfire() {
    return still("a campfire in the woods", [](Colours& c, int) -> Painter {
        const Ramp night = c.ramp(6, {0x010204, 0x060a10, 0x0e1620});
        const Ramp trees = c.ramp(6, {0x010201, 0x040a06, 0x0a160c});
        const Ramp ground = c.ramp(8, {0x060402, 0x1a120a, 0x3a2a18, 0x5a4428});
        const Ramp fire = c.ramp(8, tone::fire);
        const Ramp wood = c.ramp(6, tone::wood);
        const Ramp stone = c.ramp(6, tone::stone);
        return [=](Canvas& cv, Scene& s) {
            vertical_gradient(cv, night, 0, 60, 0.1f, 0.6f);
            for (int i = 0; i < 9; ++i) pine(cv, trees, trees, i * 13.0f, 66, 40 + (i % 4) * 6, i);
            for (int y = 60; y < H; ++y)
                for (int x = 0; x < W; ++x) cv.set(x, y, ground, 0.2f + (fbm(x * 0.1f, y * 0.1f, 2, 4) - 0.5f) * 0.2f);
            light_pool(cv, 56, 70, 50, 0.45f);
            const int m_wood = s.material(lit(wood, 0.1f, Pattern::wood, 0.2f, 1));
            const int m_stone = s.material(lit(stone, 0.2f));
            s.use(m_stone);
            for (int i = 0; i < 9; ++i) {
                // 0.698 is a ninth of a full turn, so the nine stones close a ring. The ring is
                // flattened to 18 by 5, and the depth follows the same sine, so the lower stones
                // are also the nearer ones.
                const float a = i * 0.698f;
                s.ellipsoid({56 + std::cos(a) * 18, 76 + std::sin(a) * 5, 20 + std::sin(a) * 5}, {4, 3, 3});
            }
            s.use(m_wood);
            s.capsule({42, 78, 22}, {70, 70, 22}, 2.2f, 2);
            // This log crosses the other one at (56, 74). Its depth goes from 20 to 24 while the
            // other stays at 22, so it passes behind at one end and in front at the other.
            s.capsule({42, 70, 20}, {70, 78, 24}, 2.2f, 2);
            s.render(cv);
            for (int i = 0; i < 4; ++i) flame(cv, fire, 48 + i * 5.5f, 76, 18 + (i % 2) * 8, 4, i);
        };
    });
}

// Rock and snow are filled column by column under a computed ridge, and the road is laid over them
// last.
ViewArt mountain_pass() {
    return still("a mountain pass", [](Colours& c, int) -> Painter {
        const Ramp sky_r = c.ramp(6, {0x4a6a98, 0x88a8d0, 0xd8e8f8});
        const Ramp rock = c.ramp(10, {0x0c0c10, 0x2a2a34, 0x4e4e5c, 0x7a7a88, 0xb0b0bc});
        const Ramp snow = c.ramp(4, {0x8a9ab0, 0xd0dcea, 0xffffff});
        const Ramp road = c.ramp(6, {0x2a2418, 0x5a4c34, 0x8a7a5a});
        return [=](Canvas& cv, Scene&) {
            sky(cv, sky_r, 0, 87, 6, 0.4f);
            for (int x = 0; x < W; ++x) {
                // The absolute value of the sine gives broad peaks with a sharp notch where it
                // reaches 0, at about x 63. There `top` is 40 whatever the noise adds, because the
                // noise is multiplied by the sine; that notch is the pass above the road.
                const float top = 40 - 34 * std::abs(std::sin(x * 0.04f + 0.6f)) * (0.5f + fbm(x * 0.05f, 1, 3, 3));
                for (int y = int(top); y < H; ++y) {
                    const float s = 0.4f + (fbm(x * 0.1f, y * 0.1f, 3, 5) - 0.5f) * 0.4f - (x % 7 == 0 ? 0.1f : 0);
                    // Snow covers the first six rows below the ridge, so it follows the ridge's
                    // shape. Three neighbouring columns take three shades of it.
                    if (y < top + 6) cv.set(x, y, snow, 0.6f + (x % 3) * 0.1f);
                    else cv.set(x, y, rock, s);
                }
            }
            fill_polygon(W, H, {{50, 50}, {62, 50}, {90, 88}, {30, 88}}, [&](int x, int y) { cv.set(x, y, road, 0.5f + (hash01(x, y, 2) - 0.5f) * 0.2f); });
        };
    });
}

// The pines are painted before the grass, which starts at row 58 and hides their feet. The sunbeam
// is laid over both, and the flowers are set last, so the beam does not change them.
ViewArt forest_clearing() {
    return still("a clearing in the forest", [](Colours& c, int) -> Painter {
        const Ramp sky_r = c.ramp(6, {0x5a88b8, 0x98c0e0, 0xe8f4ff});
        const Ramp leaves = c.ramp(8, {0x020804, 0x0a200c, 0x1a4018, 0x3a7030});
        const Ramp ground = c.ramp(8, {0x141a06, 0x2a3a10, 0x4e6a20, 0x8aa840});
        const Ramp flower = c.ramp(4, {0x806000, 0xf0d020, 0xffff90});
        return [=](Canvas& cv, Scene&) {
            sky(cv, sky_r, 0, 40, 4, 0.3f);
            for (int i = 0; i < 12; ++i) pine(cv, leaves, leaves, i * 10.0f, 60 + (i % 3) * 2, 36 + (i % 4) * 8, i + 4);
            grass(cv, ground, 58, 87, 12);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // The beam leans to the right by half a pixel a row, from x 40 at the top to
                    // about 83 at the bottom, and fades out 8 pixels from its middle.
                    const float ray = std::abs((x - 40) - y * 0.5f);
                    if (ray < 8) cv.lighten(x, y, 0.15f * (1 - ray / 8));
                }
            // Fixed seed: the 24 flowers stay where they are from one paint to the next.
            Rng rng(6);
            for (int i = 0; i < 24; ++i) cv.set(rng.below(W), 64 + rng.below(24), flower, rng.uniform());
        };
    });
}

// Water first, then the trees that stand in it, then the fog over both from row 48 to 69.
ViewArt swamp() {
    return still("a swamp", [](Colours& c, int) -> Painter {
        const Ramp sky_r = c.ramp(6, {0x20281a, 0x3a4a30, 0x6a7a50});
        const Ramp water = c.ramp(6, {0x040804, 0x0e1a0c, 0x1e3018, 0x3a5030});
        const Ramp tree = c.ramp(6, {0x060402, 0x1a140c, 0x3a3020});
        const Ramp moss = c.ramp(4, {0x1a2a08, 0x3a5a18, 0x6a8a30});
        const Ramp fog = c.ramp(4, {0x3a4a3a, 0x6a7a6a, 0x9aaa9a});
        return [=](Canvas& cv, Scene&) {
            vertical_gradient(cv, sky_r, 0, 50, 0.3f, 0.7f);
            for (int y = 50; y < H; ++y)
                for (int x = 0; x < W; ++x) cv.set(x, y, water, 0.3f + std::sin(x * 0.2f + y) * 0.05f + (fbm(x * 0.1f, y * 0.3f, 2, 5) > 0.6f ? 0.4f : 0));
            for (int i = 0; i < 5; ++i) {
                const float x = 10 + i * 24.0f, base = 60 + (i % 2) * 10;
                // The trunk leans 2 to the right over its 40 rows. The two branches start on it at
                // 28 and 20 above the base, and the moss hangs from near the tip of the right one,
                // so all are measured from the same x and base.
                kit::stroke(W, H, {{x, base}, {x + 2, base - 40}}, 2.0f, [&](int px, int py, float, float d) { cv.set(px, py, tree, 0.3f - d * 0.2f); });
                kit::stroke(W, H, {{x + 2, base - 28}, {x + 12, base - 40}}, 1.0f, [&](int px, int py, float, float) { cv.set(px, py, tree, 0.25f); });
                kit::stroke(W, H, {{x + 1, base - 20}, {x - 9, base - 32}}, 1.0f, [&](int px, int py, float, float) { cv.set(px, py, tree, 0.25f); });
                for (int d = 0; d < 8; ++d) cv.set(int(x + 10), int(base - 38 + d), moss, 0.6f);
            }
            for (int y = 48; y < 70; ++y)
                for (int x = 0; x < W; ++x)
                    if (fbm(x * 0.04f, y * 0.15f, 3, 9) > 0.58f) cv.set(x, y, fog, 0.5f);
        };
    });
}

// Sand and water are flat layers; each palm is a curved trunk with its fronds painted over its
// top.
ViewArt oasis() {
    return still("an oasis in the desert", [](Colours& c, int) -> Painter {
        const Ramp sky_r = c.ramp(6, {0x3a70b0, 0x80b0e0, 0xd8ecff});
        const Ramp sand = c.ramp(8, {0x4a3010, 0x9a7030, 0xd8b060, 0xfff0b0});
        const Ramp palm = c.ramp(6, {0x0a2008, 0x1a5018, 0x40902c, 0x80c050});
        const Ramp trunk = c.ramp(4, {0x2a1a08, 0x6a4a20, 0xa07a40});
        const Ramp water = c.ramp(4, {0x0a3a6a, 0x2a7ab0, 0x8ad0f0});
        return [=](Canvas& cv, Scene&) {
            vertical_gradient(cv, sky_r, 0, 50, 0.3f, 0.95f);
            for (int x = 0; x < W; ++x) {
                // The dune line swings between rows 46 and 58, while the sky is painted down to
                // 50. The ripples use x and y together, so they run at a slant.
                const float top = 52 + 6 * std::sin(x * 0.05f);
                for (int y = int(top); y < H; ++y) cv.set(x, y, sand, 0.55f + std::sin(x * 0.08f + y * 0.1f) * 0.15f);
            }
            fill_ellipse(W, H, 56, 74, 30, 6, [&](int x, int y, float u, float v) { cv.set(x, y, water, 0.5f + (v < -0.3f ? 0.3f : 0) - u * 0.1f); });
            for (int side : {-1, 1}) {
                const float bx = 56 + side * 26.0f;
                // `side` mirrors the palms about 56, with feet at 30 and 82. The trunk bends
                // outwards by 4 halfway up and leans 2 inwards at its top, on row 28, which is
                // where the fronds begin.
                kit::stroke(W, H, curve({{bx, 72}, {bx + side * 4, 50}, {bx - side * 2, 28}}, 20), 1.8f, [&](int px, int py, float, float d) { cv.set(px, py, trunk, 0.6f - d * 0.3f); });
                for (int i = 0; i < 6; ++i) {
                    // 1.047 is a sixth of a turn, so six fronds spread around the crown. Each
                    // rises a little and ends lower and 18 away: for the right palm the first one
                    // goes from (80, 28) by (90, 24) to (98, 34).
                    const float a = i * 1.047f;
                    kit::stroke(W, H, curve({{bx - side * 2, 28}, {bx - side * 2 + std::cos(a) * 10, 24 + std::sin(a) * 4}, {bx - side * 2 + std::cos(a) * 18, 30 + std::sin(a) * 4 + 4}}, 12), 1.6f,
                                [&](int px, int py, float t, float) { cv.set(px, py, palm, 0.7f - t * 0.4f); });
                }
            }
        };
    });
}

// Sea, hull and rail first, then the masts and sails one after the other. The second sail covers
// the edge of the first where they overlap, between x 52 and 62.
ViewArt ship_at_sea() {
    return still("a ship at sea", [](Colours& c, int) -> Painter {
        const Ramp sky_r = c.ramp(6, {0x4a70a0, 0x90b0d0, 0xe0ecf8});
        const Ramp sea = c.ramp(8, {0x02102a, 0x0a2a5a, 0x1a5a90, 0x6aa0d0, 0xe0f0ff});
        const Ramp wood = c.ramp(8, tone::wood);
        const Ramp sail = c.ramp(6, {0x6a6050, 0xb8b0a0, 0xf0ece0, 0xffffff});
        return [=](Canvas& cv, Scene&) {
            sky(cv, sky_r, 0, 50, 3, 0.6f);
            for (int y = 50; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    float s = 0.35f + std::sin(x * 0.25f + y * 0.9f) * 0.12f + (y - 50) * 0.006f;
                    // Where the wave is almost at its height the shade jumps from about 0.46 to
                    // 0.9, which makes foam on the crests. Both lines must use the same sine, or
                    // the foam would leave the waves.
                    if (std::sin(x * 0.25f + y * 0.9f) > 0.92f) s = 0.9f;
                    cv.set(x, y, sea, s);
                }
            fill_polygon(W, H, {{28, 58}, {86, 58}, {78, 70}, {36, 70}}, [&](int x, int y) { cv.set(x, y, wood, 0.45f - (y - 58) * 0.02f); });
            for (int x = 30; x < 85; ++x) cv.set(x, 58, wood, 0.8f);
            for (float mx : {48.0f, 66.0f}) {
                // The mast is drawn before its sail, so it stays visible only above row 20 and
                // below row 50.
                kit::stroke(W, H, {{mx, 58}, {mx, 14}}, 0.8f, [&](int px, int py, float, float) { cv.set(px, py, wood, 0.3f); });
                fill_polygon(W, H, {{mx - 12, 20}, {mx + 12, 20}, {mx + 14, 50}, {mx - 14, 50}}, [&](int px, int py) {
                    cv.set(px, py, sail, 0.8f - (px - mx) * 0.01f + std::sin((py - 20) * 0.1f) * 0.1f);
                });
            }
        };
    });
}

// The vignette darkens the dungeon before the swirl is painted, so the swirl keeps its full light.
// The stone ring is rendered over the swirl's edge, and the runes are set on the ring at the end.
ViewArt portal() {
    return still("a magic portal", [](Colours& c, int) -> Painter {
        const Ramp stone = c.ramp(8, tone::stone);
        const Ramp swirl = c.ramp(12, {0x0a0020, 0x2a0860, 0x5a20b0, 0x9060f0, 0xd0b0ff, 0xffffff});
        const Ramp rune = c.ramp(4, {0x402000, 0xd09020, 0xfff080});
        return [=](Canvas& cv, Scene& s) {
            dungeon_backdrop(cv, stone, 19, 70);
            vignette(cv, 0.6f);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const float u = (x - 56) / 28.0f, v = (y - 42) / 36.0f, d = std::sqrt(u * u + v * v);
                    if (d > 1) continue;
                    // Adding d * 6 turns the angle further the farther out a pixel lies, which
                    // bends straight rays into spirals. The sine of three times this angle makes
                    // three arms.
                    const float a = std::atan2(v, u) + d * 6;
                    // The shade falls from about 0.75 in the middle to 0.25 at the edge, and the
                    // arms add or take away 0.15.
                    cv.set(x, y, swirl, 0.25f + 0.5f * (1 - d) + std::sin(a * 3) * 0.15f);
                }
            const int m_stone = s.material(lit(stone, 0.2f, Pattern::stone, 0.1f, 1));
            s.use(m_stone);
            for (int i = 0; i < 40; ++i) {
                const float a = i / 40.0f * 6.2832f;
                // Forty spheres on an ellipse 3 larger than the swirl. With a radius of 4.5 they
                // overlap one another and reach inwards past the swirl's edge, which hides it.
                s.sphere({56 + std::cos(a) * 31, 42 + std::sin(a) * 39, 10}, 4.5f);
            }
            s.render(cv);
            for (int i = 0; i < 8; ++i) {
                const float a = i * 0.785f;
                // Eight single pixels, an eighth of a turn apart, on the middle line of the ring.
                // They have to follow s.render(), which would cover them.
                cv.set(int(56 + std::cos(a) * 31), int(42 + std::sin(a) * 39), rune, 1.0f);
            }
        };
    });
}

// An object on a stand in a dim room: the object drawn by `draw`.
ViewArt object_picture(const char* title, uint32_t seed, std::initializer_list<uint32_t> glow,
                        const std::function<void(Scene&, Colours&, std::vector<int>&)>& setup,
                        const std::function<void(Scene&, const std::vector<int>&)>& draw) {
    // `glow` refers to a list that lives only as long as the caller's expression. That is enough,
    // because still() runs this lambda before it returns; the inner lambda, which is kept, must
    // not capture it.
    return still(title, [=](Colours& c, int) -> Painter {
        const Ramp wall = c.ramp(8, {0x06060a, 0x18161e, 0x2e2a36, 0x4a4456});
        const Ramp light = c.ramp(4, glow);
        std::vector<int> mats;
        // A scene that is never drawn. It serves to collect the materials, and its list is then
        // copied into every scene that is painted.
        Scene probe(W, H);
        setup(probe, c, mats);
        const std::vector<Material> materials = probe.materials;
        return [=](Canvas& cv, Scene& s) {
            stone_wall(cv, wall, seed, 0, 87, 18, 10, 0.4f);
            vignette(cv, 0.65f);
            light_pool(cv, 56, 44, 44, 0.3f);
            (void)light;
            // Replaces the whole list, so that the indices stored in `mats` mean the same here as
            // they did in the probe. It has to come before `draw`. The ink that still() put into
            // the scene is left alone.
            s.materials = materials;
            draw(s, mats);
            s.render(cv);
        };
    });
}

// Materials: 0 is the gold stand, 1 the glass, 2 the wooden foot. The glass is adjusted before it
// is registered.
ViewArt crystal_ball() {
    return object_picture("a crystal ball", 31, {0x103040, 0x40a0c0, 0xc0f0ff, 0xffffff},
        [](Scene& s, Colours& c, std::vector<int>& m) {
            m.push_back(s.material(metal(c.ramp(8, tone::gold))));
            Material glass = lit(c.ramp(10, {0x041020, 0x104070, 0x3090c0, 0x90e0ff, 0xffffff}), 1.0f);
            glass.shininess = 40;
            glass.ambient = 0.35f;
            m.push_back(s.material(glass));
            m.push_back(s.material(lit(c.ramp(6, {0x080402, 0x2a1a0c, 0x5a3a1c}), 0.3f)));
        },
        [](Scene& s, const std::vector<int>& m) {
            s.use(m[2]);
            s.box({30, 76, 10}, {82, 90, 30});
            s.use(m[0]);
            s.lathe(56, 20, {{60, 10, 8}, {66, 16, 10}, {74, 12, 8}, {78, 18, 10}});
            s.use(m[1]);
            // The ball reaches down to 42 + 20 = 62 and the stand begins at 60, so the ball sits
            // in it and does not float above.
            s.sphere({56, 42, 22}, 20);
        });
}

ViewArt sword_in_stone() {
    return object_picture("a sword in a stone", 32, {0x303040, 0xa0a0c0, 0xffffff, 0xffffff},
        [](Scene& s, Colours& c, std::vector<int>& m) {
            m.push_back(s.material(lit(c.ramp(8, tone::stone), 0.2f, Pattern::stone, 0.15f, 1.2f)));
            m.push_back(s.material(metal(c.ramp(10, tone::steel))));
            m.push_back(s.material(metal(c.ramp(8, tone::gold))));
        },
        [](Scene& s, const std::vector<int>& m) {
            s.use(m[0]);
            s.ellipsoid({56, 76, 10}, {36, 16, 16});
            // Rows grow downwards, so the direction {0, 1, 0} points the blade down into the
            // stone, whose top is at 76 - 16 = 60.
            sword(s, m[1], m[2], {56, 26, 24}, {0, 1, 0}, 34, 5);
        });
}

ViewArt potions() {
    return object_picture("a shelf of potions", 33, {0x202020, 0x808080, 0xffffff, 0xffffff},
        [](Scene& s, Colours& c, std::vector<int>& m) {
            m.push_back(s.material(lit(c.ramp(6, tone::wood), 0.2f, Pattern::wood, 0.15f, 1)));
            // One list of colours for each kind of potion. The loop registers them after the wood,
            // so they become m[1] to m[4].
            const std::initializer_list<uint32_t> hues[4] = {{0x200008, 0x801020, 0xff4060, 0xffd0e0}, {0x001020, 0x104090, 0x40a0ff, 0xd0f0ff},
                                                             {0x082000, 0x208010, 0x60e040, 0xe0ffd0}, {0x201000, 0x906010, 0xf0c040, 0xfff0c0}};
            for (const auto& h : hues) {
                Material g = lit(c.ramp(6, h), 1.0f);
                g.shininess = 30;
                g.ambient = 0.3f;
                m.push_back(s.material(g));
            }
        },
        [](Scene& s, const std::vector<int>& m) {
            s.use(m[0]);
            s.box({4, 70, 10}, {108, 76, 30});
            for (int i = 0; i < 5; ++i) {
                const float x = 16 + i * 20.0f;
                // There are five bottles for four colours: 1 + i % 4 gives 1, 2, 3, 4 and then 1
                // again. The 1 skips the wood at m[0]. A further colour needs a new list in
                // `setup` and a larger divisor here.
                s.use(m[1 + i % 4]);
                // Odd bottles are round flasks and even ones tall, so neighbours differ in shape
                // as well as colour. Both necks end at row 36, so one cork fits either kind.
                if (i % 2) {
                    s.sphere({x, 58, 22}, 9);
                    s.capsule({x, 50, 22}, {x, 40, 22}, 2.5f, 2.5f);
                } else {
                    s.capsule({x, 68, 22}, {x, 46, 22}, 6, 6);
                    s.capsule({x, 44, 22}, {x, 36, 22}, 2.2f, 2.2f);
                }
                s.use(m[0]);
                s.capsule({x, 36, 23}, {x, 32, 23}, 2, 2);
            }
        });
}

// Materials: 0 gold, 1 red cushion, 2 the blue gem, 3 the stone block. From the bottom up, block,
// cushion and crown overlap by a few rows, so no gap shows between them.
ViewArt crown_cushion() {
    return object_picture("a crown on a cushion", 34, {0x302008, 0xa08030, 0xfff0c0, 0xffffff},
        [](Scene& s, Colours& c, std::vector<int>& m) {
            m.push_back(s.material(metal(c.ramp(10, tone::gold))));
            m.push_back(s.material(lit(c.ramp(8, {0x1a0002, 0x5a0810, 0xa01828, 0xe04858}), 0.2f, Pattern::cloth, 0.1f, 1)));
            m.push_back(s.material(lit(c.ramp(4, {0x000840, 0x1040c0, 0x60a0ff, 0xffffff}), 1.0f)));
            m.push_back(s.material(lit(c.ramp(6, tone::stone), 0.2f, Pattern::stone, 0.1f, 1)));
        },
        [](Scene& s, const std::vector<int>& m) {
            s.use(m[3]);
            s.box({26, 70, 8}, {86, 90, 28});
            s.use(m[1]);
            s.ellipsoid({56, 64, 20}, {32, 10, 16});
            s.use(m[0]);
            s.lathe(56, 22, {{36, 18, 12}, {46, 19, 13}, {56, 20, 14}});
            for (int i = 0; i < 5; ++i) {
                const float x = 40 + i * 8.0f;
                // Spikes at 40 to 72, 8 apart, with tips going 26, 30, 26, 30, 26. The ball is set
                // one row above each tip by the same i % 2 term, so the two have to be changed
                // together.
                cone(s, {x, 38, 34}, 2.5f, {x, 26.0f + (i % 2) * 4, 34});
                s.sphere({x, 25.0f + (i % 2) * 4, 34}, 1.6f);
            }
            s.use(m[2]);
            s.sphere({56, 47, 36}, 3);
        });
}

// Painted flat from the table up: parchment, then route, hills, cross and compass in ink over it.
ViewArt old_map() {
    return still("an old map", [](Colours& c, int) -> Painter {
        const Ramp table = c.ramp(8, tone::wood);
        const Ramp parch = c.ramp(10, {0x4a3820, 0x9c8254, 0xd8c494, 0xfaf0d4});
        const Ramp inkr = c.ramp(4, {0x100804, 0x3a2410, 0x6a4a28});
        const Ramp red = c.ramp(3, {0x600000, 0xc01010, 0xff4040});
        return [=](Canvas& cv, Scene&) {
            planks(cv, table, 0, 87, 20, 5, 0.4f);
            fill_polygon(W, H, {{10, 8}, {104, 4}, {108, 80}, {6, 84}}, [&](int x, int y) {
                // Slow noise stains the parchment by up to about 0.17 either way, and the next
                // line darkens a border. The border has fixed straight limits while the sheet's
                // edges slant, so its width varies.
                float s = 0.72f + (fbm(x * 0.06f, y * 0.06f, 3, 2) - 0.5f) * 0.35f;
                if (x < 14 || x > 100 || y < 12 || y > 78) s -= 0.2f;
                cv.set(x, y, parch, s);
            });
            kit::stroke(W, H, curve({{18, 60}, {30, 50}, {40, 54}, {52, 40}, {66, 44}, {74, 30}, {90, 24}}, 40), 0.6f, [&](int x, int y, float t, float) {
                // t runs along the route, so t * 60 cuts it into 60 parts, and every third part is
                // left blank. This makes the dashes.
                if (int(t * 60) % 3) cv.set(x, y, inkr, 0.2f);
            });
            for (auto [mx, my] : {std::pair{28, 30}, {36, 26}, {44, 32}})
                fill_polygon(W, H, {{mx - 5.0f, my + 4.0f}, {float(mx), my - 4.0f}, {mx + 5.0f, my + 4.0f}}, [&](int x, int y) { cv.set(x, y, inkr, 0.4f); });
            // Two slanting strokes of 7 pixels that cross at (90, 24), the last point of the
            // route.
            for (int i = -3; i <= 3; ++i) cv.set(90 + i, 24 + i, red, 0.8f), cv.set(90 + i, 24 - i, red, 0.8f);
            // Only pixels with a squared distance over 0.5 are set, that is beyond about 0.7 of
            // the radius, so the disc becomes a ring. The two lines of the compass reach 2 pixels
            // past it on each side.
            fill_ellipse(W, H, 86, 66, 6, 6, [&](int x, int y, float u, float v) { if (u * u + v * v > 0.5f) cv.set(x, y, inkr, 0.3f); });
            kit::stroke(W, H, {{86, 58}, {86, 74}}, 0.4f, [&](int x, int y, float, float) { cv.set(x, y, inkr, 0.2f); });
            kit::stroke(W, H, {{78, 66}, {94, 66}}, 0.4f, [&](int x, int y, float, float) { cv.set(x, y, inkr, 0.2f); });
        };
    });
}

ViewArt big_key() {
    return object_picture("a great iron key", 35, {0x202020, 0x808080, 0xffffff, 0xffffff},
        [](Scene& s, Colours& c, std::vector<int>& m) {
            m.push_back(s.material(metal(c.ramp(10, {0x040404, 0x1e1e22, 0x4a4a54, 0x8a8a96, 0xd0d0d8}))));
            m.push_back(s.material(lit(c.ramp(6, {0x1a0002, 0x5a0810, 0xa01828}), 0.2f, Pattern::cloth, 0.1f, 1)));
        },
        [](Scene& s, const std::vector<int>& m) {
            s.use(m[1]);
            s.ellipsoid({56, 70, 6}, {46, 14, 10});
            s.use(m[0]);
            for (int i = 0; i < 30; ++i) {
                const float a = i / 30.0f * 6.2832f;
                // The bow is a ring of 30 spheres around (28, 44). They are about 2.3 apart with a
                // radius of 2.6, so they merge into a smooth band. The shaft starts at 39, which
                // is 28 + 11, the ring's right edge.
                s.sphere({28 + std::cos(a) * 11, 44 + std::sin(a) * 11, 20}, 2.6f);
            }
            s.capsule({39, 44, 20}, {90, 44, 20}, 2.6f, 2.6f);
            // The two teeth hang from the shaft's middle line and reach to rows 58 and 54. Their
            // depth, 17 to 23, encloses the shaft, so they look grown together with it.
            s.box({76, 44, 17}, {82, 58, 23});
            s.box({86, 44, 17}, {90, 54, 23});
        });
}

ViewArt skull_pile() {
    return object_picture("a pile of skulls", 36, {0x202020, 0x808080, 0xffffff, 0xffffff},
        [](Scene& s, Colours& c, std::vector<int>& m) {
            m.push_back(s.material(lit(c.ramp(10, {0x1a160e, 0x4a4230, 0x8a806a, 0xc8c0a8, 0xf8f4e8}), 0.25f, Pattern::noise, 0.08f, 2)));
            m.push_back(s.material(glowing(c.ramp(3, {0x000000, 0x0a0808, 0x1a1414}), 0.2f)));
        },
        [](Scene& s, const std::vector<int>& m) {
            // Each entry is the centre of a skull: x, row and depth. The upper skulls have the
            // larger depth and so lie in front of the ones they rest on.
            const float spots[][3] = {{30, 74, 10}, {52, 76, 12}, {74, 74, 10}, {92, 78, 8}, {16, 80, 8}, {40, 60, 16}, {64, 60, 16}, {52, 46, 20}};
            for (auto& p : spots) {
                // All skulls share one material, and each one takes a new object from s.object()
                // to be a thing of its own.
                s.use(m[0], s.object());
                s.ellipsoid({p[0], p[1], p[2]}, {9, 9, 8});
                s.ellipsoid({p[0], p[1] + 8, p[2] + 2}, {6, 3, 6});
                s.use(m[1]);
                // The sockets must come out of the skull's surface to be seen. At 3.5 to the side
                // the surface lies about 7.4 before the centre, and the socket, centred at 7 with
                // a half depth of 1.2, reaches 8.2.
                s.ellipsoid({p[0] - 3.5f, p[1], p[2] + 7}, {2.6f, 3, 1.2f});
                s.ellipsoid({p[0] + 3.5f, p[1], p[2] + 7}, {2.6f, 3, 1.2f});
                s.ellipsoid({p[0], p[1] + 5, p[2] + 8}, {1, 1.6f, 0.8f});
            }
        });
}

ViewArt runestone() {
    return object_picture("a glowing runestone", 37, {0x002030, 0x0070a0, 0x20c0f0, 0xb0f4ff},
        [](Scene& s, Colours& c, std::vector<int>& m) {
            m.push_back(s.material(lit(c.ramp(10, {0x080808, 0x222228, 0x42424c, 0x6a6a76, 0x9a9aa6}), 0.15f, Pattern::stone, 0.2f, 1.2f)));
            m.push_back(s.material(glowing(c.ramp(4, {0x002030, 0x0070a0, 0x40d0ff, 0xd0ffff}), 0.85f)));
        },
        [](Scene& s, const std::vector<int>& m) {
            s.use(m[0]);
            // The stone widens towards its foot. Its front is at 10 + 10 = 20 at row 20 and at 10
            // + 12 = 22 from row 60 down.
            s.lathe(56, 10, {{10, 8, 6}, {20, 16, 10}, {60, 20, 12}, {90, 22, 12}});
            s.use(m[1]);
            // The strokes lie at depth 21.5 with a radius of 0.9, so they reach 22.4 and just
            // stand out from the stone, whose front is at most 22. A thicker stone would swallow
            // them.
            auto line = [&](V3 a, V3 b) { s.capsule(a, b, 0.9f, 0.9f); };
            line({50, 30, 21.5f}, {50, 50, 21.5f});
            line({50, 36, 21.5f}, {58, 30, 21.5f});
            line({62, 30, 21.5f}, {62, 50, 21.5f});
            line({62, 40, 21.5f}, {56, 46, 21.5f});
            line({52, 58, 21.5f}, {60, 66, 21.5f});
            line({60, 58, 21.5f}, {52, 66, 21.5f});
        });
}

ViewArt lever() {
    return object_picture("a lever in the wall", 38, {0x202020, 0x808080, 0xffffff, 0xffffff},
        [](Scene& s, Colours& c, std::vector<int>& m) {
            m.push_back(s.material(metal(c.ramp(8, {0x040404, 0x1e1e22, 0x4a4a54, 0x8a8a96}))));
            m.push_back(s.material(lit(c.ramp(6, tone::wood), 0.2f, Pattern::wood, 0.2f, 1.5f)));
            m.push_back(s.material(lit(c.ramp(4, {0x400000, 0xa01010, 0xff5050}), 0.5f)));
        },
        [](Scene& s, const std::vector<int>& m) {
            s.use(m[0]);
            // The parts are stacked towards the viewer: plate from 10 to 16, hub from 16 to 20,
            // and the arm from 20 on. The wooden grip starts at the very point where the arm ends.
            s.box({40, 40, 10}, {72, 70, 16});
            s.box({48, 48, 16}, {64, 64, 20});
            s.capsule({56, 56, 20}, {74, 24, 26}, 2, 2);
            s.use(m[1]);
            s.capsule({74, 24, 26}, {80, 12, 28}, 3.5f, 3.5f);
            s.use(m[2]);
            s.sphere({48, 30, 16}, 2.4f);
        });
}

// One stone material stands in for skin, body, blade, hilt and arms, so the whole figure looks
// carved from one block. For the same reason the plinth at the end needs no use() of its own.
ViewArt knight_statue() {
    return object_picture("the statue of a knight", 39, {0x202020, 0x808080, 0xffffff, 0xffffff},
        [](Scene& s, Colours& c, std::vector<int>& m) {
            m.push_back(s.material(lit(c.ramp(12, {0x0c0c0a, 0x2a2a26, 0x4c4c46, 0x74746c, 0xa4a49a, 0xd8d8ce}), 0.25f, Pattern::stone, 0.1f, 1.5f)));
        },
        [](Scene& s, const std::vector<int>& m) {
            Bust b;
            b.head_y = 24, b.head_r = 8, b.shoulder_y = 44, b.shoulder_w = 18, b.shoulder_r = 8, b.chest_w = 18, b.chest_h = 18;
            b.skin = m[0], b.body = m[0];
            draw_bust(s, b, 0);
            s.use(m[0]);
            helmet(s, b, true, false);
            sword(s, m[0], m[0], {56, 60, 30}, {0, 1, 0}, 24, 4);
            // The arms are mirrored about 56: shoulders at 38 and 74, elbows at 36 and 76, hands
            // at 52 and 60. The hands meet at row 60 on either side of the sword, which starts at
            // (56, 60).
            arm(s, {38, 46, 8}, {36, 58, 16}, {52, 60, 28}, 5, 4, m[0], m[0]);
            arm(s, {74, 46, 8}, {76, 58, 16}, {60, 60, 28}, 5, 4, m[0], m[0]);
            s.box({24, 78, 10}, {88, 90, 34});
        });
}

}  // namespace

}  // namespace art

// Builds the picture anew at each call, with colours of its own, so a caller who paints often
// should keep the result. Numbers 38 to 44 are known.
ViewArt still_picture(int n) {
    using namespace art;
    switch (n) {
        case 38: return town_gate();
        case 39: return shop();
        case 40: return guild();
        case 41: return temple();
        case 42: return tavern();
        case 43: return stairs_down();
        case 44: return review_board();
    }
    // Reached for any other number, as every case returns. An unknown number counts as a mistake
    // in the program and is named in the message; no empty picture is handed back.
    throw std::logic_error("no still picture " + std::to_string(n));
}

// Works like still_picture for the slots 45 to 74, which follow directly on its numbers, so the
// two ranges do not overlap. A new picture needs its function above and a case here, and the
// existing numbers have to keep their pictures, since callers know them by number alone.
ViewArt slot_picture(int n) {
    using namespace art;
    switch (n) {
        case 45: return throne_room();
        case 46: return library();
        case 47: return prison_cell();
        case 48: return crypt();
        case 49: return fountain();
        case 50: return village_well();
        case 51: return rope_bridge();
        case 52: return cave_mouth();
        case 53: return lake_boat();
        case 54: return castle_hill();
        case 55: return wizard_tower();
        case 56: return ruined_arch();
        case 57: return graveyard();
        case 58: return campfire();
        case 59: return mountain_pass();
        case 60: return forest_clearing();
        case 61: return swamp();
        case 62: return oasis();
        case 63: return ship_at_sea();
        case 64: return portal();
        case 65: return crystal_ball();
        case 66: return sword_in_stone();
        case 67: return potions();
        case 68: return crown_cushion();
        case 69: return old_map();
        case 70: return big_key();
        case 71: return skull_pile();
        case 72: return runestone();
        case 73: return lever();
        case 74: return knight_statue();
    }
    throw std::logic_error("no slot picture " + std::to_string(n));
}

}  // namespace kit
