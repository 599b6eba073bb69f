/*
 * Paints the editor's border and preview frame pixel by pixel, choosing each colour from the
 * distance to an edge, then run-length packs both and pairs them with palettes. frame_pictures
 * drives it all: the painters return plain images, and frame also hands back the colours that its
 * pixel values index. At the end the packed sizes are checked against the editor's window memory,
 * so a richer drawing can make the build throw.
 */
#include "kit/frames.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "kit/canvas.h"
#include "kit/encode.h"
#include "kit/files.h"

namespace kit {

namespace {

// The window colours by name.
enum : uint8_t { kBlack = 0, kNight = 1, kSlate = 2, kDarkWood = 4, kGold = 5, kTan = 6, kWood = 9, kDeepBlue = 12, kCopper = 13 };

// Low byte first: 320 x 200 becomes 64, 1, 200, 0.
std::vector<uint8_t> head(int w, int h) {
    // Our own small head before the runs: width and height.
    return {uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8)};
}

// Distance from the outer edge of the screen, the smaller of the four.
int edge_distance(int x, int y, int w, int h) { return std::min(std::min(x, y), std::min(w - 1 - x, h - 1 - y)); }

// Rings follow the distance from the screen edge; the rosettes come last because they cover the
// moulding.
Image border() {
    Image img(320, 200, kNight);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const int d = edge_distance(x, y, 320, 200);
            uint8_t v = kNight;
            // Distance 8 and everything from 10 inwards keep kNight, which leaves the blue line at
            // 9 standing free.
            switch (d) {
                case 0: v = kBlack; break;
                case 1: case 2: v = kDarkWood; break;
                case 3: v = kGold; break;
                case 4: v = kWood; break;
                case 5: v = kDarkWood; break;
                case 6: v = kGold; break;
                case 7: v = kBlack; break;
                case 9: v = kDeepBlue; break;
                default: break;
            }
            img.at(x, y) = v;
        }
    // Rosettes at the corners and in the middle of each side.
    auto rosette = [&](int cx, int cy) {
        for (int y = cy - 6; y <= cy + 6; ++y)
            for (int x = cx - 6; x <= cx + 6; ++x) {
                // The centres lie 4 or 5 pixels from an edge but the box reaches 6, so part of it
                // falls off the screen.
                if (x < 0 || y < 0 || x >= 320 || y >= 200) continue;
                const float r = std::hypot(x - cx + 0.0f, y - cy + 0.0f);
                if (r > 6.2f) continue;
                uint8_t v = kDarkWood;
                // The tests run from the centre outwards. The diagonal neighbours lie at 1.41, so
                // the copper is a full 3 x 3 block.
                if (r < 1.5f) v = kCopper;
                else if (r < 3.2f) v = kGold;
                else if (r < 4.2f) v = kBlack;
                else if (r < 5.6f) v = kGold;
                else v = kBlack;
                img.at(x, y) = v;
            }
    };
    for (int cx : {5, 314})
        for (int cy : {5, 194}) rosette(cx, cy);
    rosette(160, 4);
    rosette(160, 195);
    return img;
}

Image frame(std::vector<Dac>& colours) {
    // 1-9 gold dark to light, 10-15 wood, 16 ink, 17 velvet.
    const auto gold = ramp(9, {0x2a1a04, 0x6a4812, 0xb48a30, 0xecd070, 0xfff6d0});
    const auto wood = ramp(6, {0x140a04, 0x3c2210, 0x6a4420});
    colours.assign(18, Dac{});
    for (int i = 0; i < 9; ++i) colours[1 + i] = gold[i];
    for (int i = 0; i < 6; ++i) colours[10 + i] = wood[i];
    colours[16] = dac_from_hex(0x080604);
    colours[17] = dac_from_hex(0x5a0c14);
    Image img(320, 200, 0);
    const int x0 = kPreviewX, y0 = kPreviewY, x1 = kPreviewX + kViewW - 1, y1 = kPreviewY + kViewH - 1;  // the picture
    // Profile of the moulding from the picture outwards: mat, gold, wood.
    static const float kProfile[10] = {0, 0, 0.35f, 0.7f, 0.95f, 0.8f, 0.5f, 0.3f, 0.55f, 0.2f};
    for (int y = y0 - 12; y <= y1 + 14; ++y)
        for (int x = x0 - 12; x <= x1 + 14; ++x) {
            if (x < 0 || y < 0 || x >= 320 || y >= 200) continue;
            // The picture's own area stays 0, which is not drawn, so the preview shows through.
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1) continue;
            const int dl = x0 - x, dr = x - x1, dt = y0 - y, db = y - y1;
            // The largest of the four is the distance outside the picture; it makes square rings
            // with mitred corners.
            const int d = std::max(std::max(dl, dr), std::max(dt, db));
            uint8_t v = 0;
            if (d <= 2) v = 17;  // velvet mat
            else if (d <= 10) {
                // d runs from 3 to 10 here, so the first two profile entries, which stand for the
                // mat, are not read.
                float s = kProfile[d - 1];
                // Light falls from the top left. At d = 5 a lit side gives 0.95 + 0.12, clamped to
                // value 9; a dark side gives 0.77 and value 7.
                const bool lit = dt == d || dl == d;
                s += lit ? 0.12f : -0.18f;
                if (d == 10) s = 0.05f;
                v = uint8_t(1 + std::clamp(int(std::lround(s * 8)), 0, 8));
            } else if (d == 11) {
                // The ink line is tested before the shadow, so the shadow shows at distances 12
                // and 13.
                v = 16;
            } else if ((dr >= 11 && dr <= 13 && y > y0 - 8) || (db >= 11 && db <= 13 && x > x0 - 8)) {
                v = 16;  // a shadow on the form below and to the right
            }
            img.at(x, y) = v;
        }
    // Gilded bosses at the corners.
    for (int cx : {x0 - 6, x1 + 6})
        for (int cy : {y0 - 6, y1 + 6})
            for (int y = cy - 4; y <= cy + 4; ++y)
                for (int x = cx - 4; x <= cx + 4; ++x) {
                    const float u = (x - cx) / 4.2f, w = (y - cy) / 4.2f;
                    if (u * u + w * w > 1) continue;
                    // Brightness drops towards the lower right: the centre gives 0.55 and value 5,
                    // two pixels up and left give 0.93 and value 8.
                    const float s = 0.55f - u * 0.4f - w * 0.4f;
                    img.at(x, y) = uint8_t(1 + std::clamp(int(std::lround(s * 8)), 0, 8));
                }
    return img;
}

}  // namespace

FramePictures frame_pictures() {
    FramePictures f;
    f.border = border();
    f.border_pic = body_picture(head(320, 200), f.border.px.data(), f.border.px.size());
    f.border_palette = base_set();
    std::vector<Dac> colours;
    f.frame = frame(colours);
    f.frame_pic = body_picture(head(320, 200), f.frame.px.data(), f.frame.px.size());
    f.frame_palette = base_set();
    // Ascending order matters: slot 17 first takes colour 1 from the second copy, then colour 17,
    // the velvet the mat is drawn with.
    for (int i = 1; i < 18; ++i) f.frame_palette.dac[i] = f.frame_palette.dac[16 + i] = colours[i];
    fill_maps(f.frame_palette, 0, 34);
    // The deepest stack takes 67140 of the 76000 bytes, so the packed border may have at most
    // 8859.
    if (int(f.border_pic.size()) + kDeepestWindows >= kWindowMemory)
        throw std::logic_error("brdr.pic leaves too little window memory");
    // The preview windows take 39874 bytes, which leaves 36125 for both packed pictures together.
    if (int(f.border_pic.size()) + kPreviewWindows + int(f.frame_pic.size()) >= kWindowMemory)
        throw std::logic_error("window.pic does not fit above the preview windows");
    return f;
}

}  // namespace kit
