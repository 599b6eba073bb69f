/*
 * Builds one tall contact sheet per adapter from a directory of packed pictures and palettes. The
 * board has a fixed width and grows downwards: a section asks grow for a row, gets its top and
 * draws pictures and labels there. Pixel values are moved into a block of the palette by an
 * offset, and merge_colours must have put that picture's colours into the same block first.
 * Sections or entries whose leading file is absent are skipped, while an unreadable file after
 * that check throws and ends the run.
 */
#include "kit/sheet.h"

#include <filesystem>
#include <map>
#include <queue>
#include <stdexcept>

#include "kit/files.h"
#include "kit/font.h"
#include "kit/frames.h"
#include "kit/kit.h"
#include "kit/playscreen.h"
#include "kit/titles.h"
#include "kit/view.h"
#include "kit/views.h"
#include "kit/walls.h"
#include "pc/png.h"

namespace kit {

// Rows lie one after another at a fixed width, so enlarging the buffer leaves the existing rows in
// place and adds dark grey ones below. The old height is the top of the new row: at height 20,
// grow(16) returns 20 and leaves 36. Pointers into rgb_ do not survive the call.
int Board::grow(int rows) {
    const int top = h_;
    h_ += rows;
    rgb_.resize(size_t(w_) * h_ * 3, 24);
    return top;
}

// Clips pixel by pixel, so labels and pictures may run over the border. Rows that have not been
// grown yet count as outside, so grow has to come before drawing.
void Board::fill(int x, int y, int cw, int ch, Rgb c) {
    for (int yy = y; yy < y + ch; ++yy)
        for (int xx = x; xx < x + cw; ++xx) {
            if (xx < 0 || yy < 0 || xx >= w_ || yy >= h_) continue;
            uint8_t* p = &rgb_[(size_t(yy) * w_ + xx) * 3];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
}

void Board::label(int x, int y, const std::string& text, Rgb c) {
    for (size_t k = 0; k < text.size(); ++k)
        for (int r = 0; r < 8; ++r) {
            const uint8_t row = glyph_row(text[k], r);
            // The highest bit is the leftmost pixel: a row of 0x81 paints columns 0 and 7. Clear
            // bits leave the background as it is.
            for (int b = 0; b < 8; ++b)
                if (row & (0x80 >> b)) fill(x + int(k) * 8 + b, y + r, 1, 1, c);
        }
}

void Board::picture(const Image& img, int x, int y, int scale, const PaletteSet& set, Adapter a, int offset,
                    int transparent) {
    for (int py = 0; py < img.h; ++py)
        for (int px = 0; px < img.w; ++px) {
            const uint8_t v = img.at(px, py);
            // The transparent value is compared with the stored pixel, before the offset is merged
            // in.
            if (int(v) == transparent) continue;
            // The offset is joined by OR, which equals adding only while the pixel uses none of
            // the offset's bits: 5 with 128 becomes 133, but 130 with 128 stays 130.
            fill(x + px * scale, y + py * scale, scale, scale, shown_colour(set, a, uint8_t(v | offset)));
        }
}

bool Board::save(const std::string& path) const { return pc::png_write(path, w_, h_, rgb_.data()); }

// The three tables move together, so the merged colours hold whichever adapter the board is drawn
// for. Both ranges must lie inside the tables.
void merge_colours(PaletteSet& into, const PaletteSet& from, int src, int dst, int count) {
    for (int i = 0; i < count; ++i) {
        into.dac[dst + i] = from.dac[src + i];
        into.ega_map[dst + i] = from.ega_map[src + i];
        into.cga_map[dst + i] = from.cga_map[src + i];
    }
}

std::vector<uint8_t> read_packed(const std::string& path) {
    const std::vector<uint8_t> p = read_file(path);
    // An empty file is treated like one that cannot be read.
    if (p.empty()) throw std::runtime_error("cannot read " + path);
    return lzss_decode(p);
}

PaletteSet read_palette(const std::string& path) {
    const std::vector<uint8_t> d = read_packed(path);
    // from_bytes gets a bare pointer without a length, so the size has to be right before the
    // call.
    if (d.size() != kPaletteSetSize) throw std::runtime_error(path + ": not a palette set");
    return PaletteSet::from_bytes(d.data());
}

// Walks the picture from its first pixel, changing it by XOR. A byte below 0x7F changes one pixel,
// 0x7F ends the delta, and a higher byte is a run of its low seven bits plus 2, with the value in
// the next byte. So 0x83 0x00 skips 5 pixels and 0x83 0x04 flips bit 2 in 5 pixels. Because XOR
// undoes itself, the same delta leads from either of its two frames to the other.
void apply_delta(Image& f, const uint8_t* d, size_t size) {
    size_t pos = 0, i = 0;
    while (i < size && pos < f.px.size()) {
        const uint8_t b = d[i++];
        if (b == 0x7F) break;
        if (b < 0x7F) {
            f.px[pos++] ^= b;
        } else {
            // A run cut off before its value ends the delta, and the pixels changed so far stay.
            if (i >= size) break;
            const uint8_t v = d[i++];
            const size_t n = (b & 0x7F) + 2;
            for (size_t k = 0; k < n && pos < f.px.size(); ++k, ++pos)
                if (v) f.px[pos] ^= v;
        }
    }
}

std::vector<Image> animation_frames(const std::vector<uint8_t>& deltas) {
    struct Record {
        int hi, lo;
        size_t at, len;
    };
    std::vector<Record> recs;
    for (size_t i = 0; i + 4 <= deltas.size();) {
        // Each record has a four-byte header, low bytes first: 01 02 10 00 joins frames 2 and 1
        // with 16 bytes of delta.
        const int key = deltas[i] | deltas[i + 1] << 8;
        const size_t len = deltas[i + 2] | deltas[i + 3] << 8;
        // A length that runs past the data is cut to what is left; the full length then carries i
        // beyond the end and stops the loop.
        recs.push_back({key >> 8, key & 0xFF, i + 4, std::min(len, deltas.size() - i - 4)});
        i += 4 + len;
    }
    std::map<int, Image> known;
    for (auto& r : recs)
        if (r.hi == 255 && r.lo == 0) {
            Image f(kViewW, kViewH, 0);
            apply_delta(f, &deltas[r.at], r.len);
            known[0] = f;
        }
    // Records may come in any order, so passes repeat until one adds nothing. If 2-1 stands before
    // 1-0, the first pass finds frame 1 and the second finds frame 2. The loop ends because every
    // success adds a frame number that was not known before.
    bool grew = true;
    while (grew) {
        grew = false;
        for (auto& r : recs) {
            if (r.hi == 255) continue;
            const bool has_lo = known.count(r.lo), has_hi = known.count(r.hi);
            // With both frames known there is nothing to gain, and with neither there is nothing
            // to start from yet.
            if (has_lo == has_hi) continue;
            Image f = known[has_lo ? r.lo : r.hi];
            apply_delta(f, &deltas[r.at], r.len);
            known[has_lo ? r.hi : r.lo] = f;
            grew = true;
        }
    }
    std::vector<Image> out;
    // The map yields frames by rising number, so frame 0 comes first. Unreached numbers leave no
    // gap, so a later index need not equal the frame number.
    for (auto& [n, f] : known) out.push_back(f);
    return out;
}

namespace {

const Rgb kTitle{255, 220, 120};

void view_section(Board& b, const std::string& dir, Adapter a) {
    const PaletteSet base = base_set();
    b.label(8, b.grow(16) + 4, "View pictures (frame 0; numbers 0-37 move)", kTitle);
    const int per_row = (b.width() - 8) / 232;
    int col = 0, top = 0;
    std::vector<std::pair<std::string, std::vector<Image>>> anims;
    for (int n = 0; n < kViewPictures; ++n) {
        const std::string name = n < 45 ? kPictureNames[n] : "slot" + std::to_string(n);
        const std::string pac = dir + "/pics/" + name + ".pac";
        if (!std::filesystem::exists(pac)) continue;
        PaletteSet set = base;
        // The picture's 64 colours go to 128-191, the block that the offset of 128 below selects.
        merge_colours(set, read_palette(pac), 0, 128, 64);
        const std::vector<uint8_t> pic = read_packed(dir + "/pics/" + name + ".pic");
        std::vector<Image> frames;
        // The first 38 pictures are stored as delta records, the rest as plain pixels.
        if (n < 38) {
            frames = animation_frames(pic);
        } else {
            Image f(kViewW, kViewH);
            std::copy_n(pic.begin(), std::min(pic.size(), f.px.size()), f.px.begin());
            frames.push_back(f);
        }
        if (frames.empty()) continue;
        // A row is grown only when its first picture is ready. Skipped pictures never advance col,
        // so they leave neither holes nor empty rows.
        if (col == 0) top = b.grow(192);
        const int x = 8 + col * 232;
        b.picture(frames[0], x, top, 2, set, a, 128);
        b.label(x, top + 180, std::to_string(n) + " " + name);
        if (frames.size() > 1) anims.push_back({name, frames});
        col = (col + 1) % per_row;
    }
    // Every frame the deltas reach, a row for each animated picture.
    b.label(8, b.grow(16) + 4, "Animation frames (each picture: every frame its deltas reach)", kTitle);
    for (const auto& [name, frames] : anims) {
        const std::string pac = dir + "/pics/" + name + ".pac";
        PaletteSet set = base;
        merge_colours(set, read_palette(pac), 0, 128, 64);
        const int top = b.grow(100);
        b.label(8, top + 40, name);
        int x = 72;
        for (const Image& f : frames) {
            // Frames that no longer fit the width are left out rather than wrapped.
            if (x + kViewW > b.width()) break;
            b.picture(f, x, top, 1, set, a, 128);
            x += kViewW + 4;
        }
    }
}

// Scenes that show every depth, doors and secret doors.
struct WallScene {
    const char* what;
    WallGrid grid{};
    int x, y, facing;
};

std::vector<WallScene> wall_scenes() {
    std::vector<WallScene> out;
    auto corridor = [](WallGrid& g, int x, int y0, int len) {
        for (int y = y0; y < y0 + len; ++y) {
            set_wall(g, x, y, 3, 1);
            set_wall(g, x, y, 1, 1);
        }
    };
    // The returned pointer is good only until the next scene is added, since push_back may move
    // the vector's elements. That is why g is assigned afresh for each scene.
    auto scene = [&](const char* what, int x, int y) {
        out.push_back({what, {}, x, y, 0});
        return &out.back().grid;
    };
    WallGrid* g = scene("corridor, door at 3", 5, 2);
    // Covers y 2 to 5 with walls on sides 3 and 1; side 0 of the last square, three steps from the
    // viewer, then gets the door.
    corridor(*g, 5, 2, 4);
    set_wall(*g, 5, 5, 0, 2);
    g = scene("door ahead", 5, 2);
    set_wall(*g, 5, 2, 0, 2);
    set_wall(*g, 4, 2, 0, 1);
    set_wall(*g, 6, 2, 0, 1);
    g = scene("door at 1", 5, 2);
    corridor(*g, 5, 2, 1);
    for (int x = 3; x <= 7; ++x) set_wall(*g, x, 3, 0, x == 5 ? 2 : 1);
    g = scene("doors at 2", 5, 2);
    // Squares 4 to 6 get doors, and 2, 3, 7 and 8 plain walls.
    for (int x = 2; x <= 8; ++x) set_wall(*g, x, 4, 0, x >= 4 && x <= 6 ? 2 : 1);
    g = scene("wall ahead", 5, 2);
    for (int x = 3; x <= 7; ++x) set_wall(*g, x, 2, 0, 1);
    g = scene("secret door ahead", 5, 2);
    for (int x = 3; x <= 7; ++x) set_wall(*g, x, 2, 0, x == 5 ? 3 : 1);
    g = scene("side doors", 5, 2);
    corridor(*g, 5, 2, 5);
    // Doors alternate between sides 3 and 1 from y 2 to 5, so both sides appear at different
    // depths; the wall at y 6 closes the corridor.
    set_wall(*g, 5, 2, 3, 2);
    set_wall(*g, 5, 3, 1, 2);
    set_wall(*g, 5, 4, 3, 2);
    set_wall(*g, 5, 5, 1, 2);
    set_wall(*g, 5, 6, 0, 1);
    g = scene("hall, far walls", 10, 2);
    // The viewer at x 10 stands in the middle of a hall five squares wide, x 8 to 12.
    for (int y = 2; y <= 7; ++y) set_wall(*g, 8, y, 3, 1), set_wall(*g, 12, y, 1, 1);
    for (int x = 8; x <= 12; ++x) set_wall(*g, x, 5, 0, x == 10 ? 2 : 1);
    set_wall(*g, 9, 3, 0, 1);
    return out;
}

void wall_section(Board& b, const std::string& dir, Adapter a) {
    static const char* kTypes[4] = {"Dungeon 1", "Dungeon 2", "City", "Wilderness"};
    const PaletteSet base = base_set();
    const auto scenes = wall_scenes();
    for (int t = 0; t < 4; ++t) {
        const std::string stem = dir + "/newdpics/dun" + std::to_string(t);
        if (!std::filesystem::exists(stem + ".pac")) continue;
        PaletteSet set = base;
        // Wall pixels are drawn with offset 64, so their 16 colours must sit at 64-79.
        merge_colours(set, read_palette(stem + ".pac"), 0, 64, 16);
        std::array<std::vector<uint8_t>, 3> pics;
        for (int v = 0; v < 3; ++v) pics[v] = read_packed(stem + "f" + std::to_string(v) + ".pic");
        b.label(8, b.grow(16) + 4, std::string("Walls: ") + kTypes[t], kTitle);
        const int per_row = b.width() / 232;
        int top = 0;
        for (size_t i = 0; i < scenes.size(); ++i) {
            if (i % per_row == 0) top = b.grow(192);
            const int x = 8 + int(i % per_row) * 232;
            const Image view = compose_view(pics, scenes[i].grid, scenes[i].x, scenes[i].y, scenes[i].facing);
            b.picture(view, x, top, 2, set, a, 64);
            b.label(x, top + 180, scenes[i].what);
        }
        // The three variants' sprites, door and wall side by side.
        for (int v = 0; v < 3; ++v) {
            const int row_top = b.grow(96);
            int x = 8;
            for (int k = 0; k < 12; ++k) {
                const WallSprite& sp = wall_sprites()[k];
                // The first picture holds the view background ahead of its sprites, so sprite
                // offsets there start after it; the other two begin with the sprites.
                const size_t at = v == 0 ? size_t(kViewBackgroundBytes + sp.offset) : size_t(sp.offset);
                const Image spr = unpack_nibbles(pics[v].data() + at, sp.units * 8, sp.rows);
                if (x + spr.w > b.width()) break;
                b.picture(spr, x, row_top, 1, set, a, 64);
                x += spr.w + 4;
            }
        }
    }
}

// The play screen as a player sees it: a view, its label, a few lines of
// text on the paper and the party lines.
void play_section(Board& b, const std::string& dir, Adapter a) {
    if (!std::filesystem::exists(dir + "/kvscreen.pic")) return;
    PaletteSet set = base_set();
    if (std::filesystem::exists(dir + "/logo.pac")) set = read_palette(dir + "/logo.pac");
    merge_colours(set, read_palette(dir + "/kvscreen.pac"), 192, 192, 64);
    const std::vector<uint8_t> pic = read_packed(dir + "/kvscreen.pic");
    const std::vector<uint8_t> extra = read_packed(dir + "/extra.pic");
    Image screen(320, 200);
    // 64000 is 320 * 200, the whole screen, and the sheet's 25600 below is 320 * 80. Capping the
    // count keeps longer files from writing past the image.
    std::copy_n(pic.begin() + kFullHead, std::min<size_t>(64000, pic.size() - kFullHead), screen.px.begin());
    Image sheet(320, 80);
    std::copy_n(extra.begin() + kFullHead, std::min<size_t>(25600, extra.size() - kFullHead), sheet.px.begin());
    Image shown = screen;
    // A view of the first dungeon type in the window.
    PaletteSet live = set;
    const std::string stem = dir + "/newdpics/dun0";
    if (std::filesystem::exists(stem + ".pac")) {
        merge_colours(live, read_palette(stem + ".pac"), 0, 64, 16);
        std::array<std::vector<uint8_t>, 3> pics;
        for (int v = 0; v < 3; ++v) pics[v] = read_packed(stem + "f" + std::to_string(v) + ".pic");
        const WallScene sc = wall_scenes()[0];
        const Image view = compose_view(pics, sc.grid, sc.x, sc.y, sc.facing);
        // Sets the view into its window at (16, 15), with the wall offset written into the pixels
        // because the whole screen is later drawn without one.
        for (int y = 0; y < 88; ++y)
            for (int x = 0; x < 112; ++x) shown.at(16 + x, 15 + y) = uint8_t(view.at(x, y) | 64);
    }
    draw_text(shown, 72 - 4 * 8, 105, "Deep Halls", 15);
    const char* lines[] = {"You are in the", "Deep Halls.", "", "A door stands", "to the north.", ">"};
    int row = 0;
    for (const char* l : lines) draw_text(shown, 168, 8 + 8 * row++, l, 0);
    const char* party[] = {"Arwen Tallow     4   18  18   0   0 Wa", "Bram the Red     6   12  10  14  14 Ma",
                           "Corin Dusk       5   15  15   0   0 Ro"};
    for (int r = 0; r < 3; ++r) {
        const std::string t = party[r];
        // Fills the character cells with colour 229, from the block merged out of kvscreen.pac.
        // This must come before draw_text, or it would cover the letters.
        for (size_t i = 0; i < t.size(); ++i)
            for (int yy = 0; yy < 8; ++yy)
                for (int xx = 0; xx < 8; ++xx) shown.at(10 + int(i) * 8 + xx, 144 + 8 * r + yy) = 229;
        draw_text(shown, 10, 144 + 8 * r, t, 0);
    }
    b.label(8, b.grow(16) + 4, "Play screen (kvscreen) with a view, a label, text and party lines; the sheet (extra)", kTitle);
    const int top = b.grow(410);
    b.picture(shown, 8, top, 2, live, a);
    const int top2 = b.grow(170);
    b.picture(sheet, 8, top2, 2, set, a);
}

// An editor form on the border picture, and a previewed picture in its frame.
void editor_form_section(Board& b, const std::string& dir, Adapter a) {
    if (!std::filesystem::exists(dir + "/brdr.pic")) return;
    PaletteSet set = read_palette(dir + "/brdr.pac");
    const std::vector<uint8_t> border = body_pixels(read_packed(dir + "/brdr.pic"));
    Image form(320, 200);
    std::copy_n(border.begin(), std::min<size_t>(64000, border.size()), form.px.begin());
    const char* labels[] = {"Name                       monster", "Illusion                        No",
                            "Base armor class                10", "Level                            1",
                            "Thaumaturgical resistance       0%", "Starting distance (* 10')        1"};
    for (int i = 0; i < 6; ++i) draw_text(form, 16, 16 + 8 * i, labels[i], i == 2 ? 14 : 15);
    draw_text(form, 16, 176, "<F1=Done>", 15);
    draw_text(form, 104, 176, "<ESC=Cancel>", 15);
    draw_text(form, 216, 176, "<Figure XP>", 14);
    b.label(8, b.grow(16) + 4, "Editor form on brdr.pic; a picture previewed in window.pic", kTitle);
    const int top = b.grow(410);
    b.picture(form, 8, top, 2, set, a);
    // The preview: the frame's colours go to 16-33, the picture's to 128-191.
    PaletteSet live = set;
    merge_colours(live, read_palette(dir + "/window.pac"), 0, 16, 18);
    Image shown = form;
    const std::vector<uint8_t> frame = body_pixels(read_packed(dir + "/window.pic"));
    // Zero lets the form show through. The shift has to be an addition, since 18 colours overlap
    // bit 4: 17 + 16 is 33, while 17 | 16 would stay 17.
    for (size_t i = 0; i < frame.size() && i < shown.px.size(); ++i)
        if (frame[i]) shown.px[i] = uint8_t(frame[i] + 16);
    const std::string pic = dir + "/pics/orc";
    if (std::filesystem::exists(pic + ".pac")) {
        merge_colours(live, read_palette(pic + ".pac"), 0, 128, 64);
        const auto frames = animation_frames(read_packed(pic + ".pic"));
        if (!frames.empty())
            for (int y = 0; y < kViewH; ++y)
                for (int x = 0; x < kViewW; ++x) shown.at(kPreviewX + x, kPreviewY + y) = uint8_t(frames[0].at(x, y) | 128);
    }
    b.picture(shown, 8 + 656 > b.width() ? 8 : 656, top, 2, live, a);
}

Image full_screen(const std::string& path) {
    const std::vector<uint8_t> d = read_packed(path);
    Image img(320, 200);
    // The check also keeps the unsigned subtraction from wrapping when the file is shorter than
    // its header; the image then stays as constructed.
    if (d.size() > size_t(kFullHead)) std::copy_n(d.begin() + kFullHead, std::min<size_t>(64000, d.size() - kFullHead), img.px.begin());
    return img;
}

// The title pictures, the editor's menu with a lit button and with the
// list picker open over it.
void title_section(Board& b, const std::string& dir, Adapter a) {
    if (!std::filesystem::exists(dir + "/logo.pic")) return;
    b.label(8, b.grow(16) + 4, "Titles: logo, titlescr; the editor menu (editor, lilecut), the list on menu.pic", kTitle);
    int top = b.grow(408);
    b.picture(full_screen(dir + "/logo.pic"), 8, top, 2, read_palette(dir + "/logo.pac"), a);
    b.picture(full_screen(dir + "/titlescr.pic"), 664, top, 2, read_palette(dir + "/titlescr.pac"), a);
    top = b.grow(408);
    const PaletteSet edit = read_palette(dir + "/edit.pac");
    Image menu_shot = full_screen(dir + "/editor.pic");
    const std::vector<uint8_t> lit = read_packed(dir + "/lilecut.pic");
    const Rect& r = kEditorButtons[2];
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x) {
            // The lit picture stores rows kLitW wide whose first pixel belongs at (kLitX, kLitY)
            // on the screen, so a screen position turns into an index by subtracting that corner.
            const size_t i = size_t(y - kLitY) * kLitW + (x - kLitX);
            if (i < lit.size()) menu_shot.at(x, y) = lit[i];
        }
    b.picture(menu_shot, 8, top, 2, edit, a);
    // The list picker over the editor picture, with the menu's first colours.
    PaletteSet live = edit;
    // Replaces the first 16 colours in a copy only, because the strip of lit buttons further down
    // still needs the editor's own.
    merge_colours(live, read_palette(dir + "/menu.pac"), 0, 0, 16);
    Image list = full_screen(dir + "/editor.pic");
    const Image m = full_screen(dir + "/menu.pic");
    const int lx = 164 - kListW / 2, ly = 48;
    list.paste(m, lx, ly, 0, 0, kListW, kListH);
    draw_text(list, lx + 8, ly + 8, "Select one:", 13);
    const char* names[] = {"Orc", "Magician", "Lizard", "Skeleton", "Goblin", "Giant Rat", "Wolf", "Mercenary"};
    for (int i = 0; i < 8; ++i) draw_text(list, lx + 8, ly + 32 + 8 * i, names[i], i == 2 ? 14 : 15);
    draw_text(list, lx + 8, ly + 100, "(create new)", 15);
    draw_text(list, lx + 114, ly + 100, "<ESC=Cancel>", 15);
    draw_text(list, lx + kListW - 24, ly + 92, "up", 15);
    draw_text(list, lx + kListW - 24, ly + 100, "dn", 15);
    b.picture(list, 664, top, 2, live, a);
    // The lit buttons as stored.
    top = b.grow(180);
    // The height follows from the data, and a partial last row is dropped by the division. The
    // copy below therefore never asks for more pixels than lit holds.
    Image strip(kLitW, int(lit.size()) / kLitW);
    std::copy_n(lit.begin(), strip.px.size(), strip.px.begin());
    b.picture(strip, 8, top, 2, edit, a);
    b.label(8 + 2 * kLitW + 8, top + 8, "lilecut: the lit buttons");
}

}  // namespace

void write_contact_sheets(const std::string& dir, const std::string& png_dir) {
    std::filesystem::create_directories(png_dir);
    for (Adapter a : kAdapters) {
        // Two doubled screens fit side by side in this width: the second starts at 664 and ends at
        // 1304.
        Board b(1328);
        b.label(8, b.grow(20) + 6, std::string("Starter kit on ") + adapter_name(a), kTitle);
        title_section(b, dir, a);
        play_section(b, dir, a);
        editor_form_section(b, dir, a);
        wall_section(b, dir, a);
        view_section(b, dir, a);
        b.grow(8);
        const std::string path = png_dir + "/sheet-" + adapter_name(a) + ".png";
        // A failed write stops the run; sheets saved for earlier adapters remain.
        if (!b.save(path)) throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace kit
