/*
 * Writes the starter kit by asking the art modules for finished pictures and palettes, checking
 * them and passing them to one Output. The write_ functions share nothing but that Output, which
 * packs, names and stores the files. A failed check throws and ends the run; files written before
 * it stay in the folder.
 */
#include "kit/kit.h"

#include <stdexcept>

#include "kit/anim.h"
#include "kit/files.h"
#include "kit/frames.h"
#include "kit/playscreen.h"
#include "kit/music_cards.h"
#include "kit/sounds.h"
#include "kit/titles.h"
#include "kit/views.h"
#include "kit/walls.h"

namespace kit {

namespace {

// Both bounds are allowed values. View pictures must keep to 0-63 and the play screen to 192-255.
void check_values(const std::string& name, const Image& img, int lo, int hi) {
    for (uint8_t v : img.px)
        if (v < lo || v > hi) throw std::logic_error(name + ": a pixel outside its colours");
}

void write_view_pictures(Output& out) {
    for (int n = 0; n < kViewPictures; ++n) {
        const ViewArt v = view_picture(n);
        const std::string base = "pics/" + v.name;
        out.palette(base + ".pac", view_palette(*v.colours));
        // The first 38 pictures are animated and stored as frame deltas with a script; the rest
        // are stills.
        if (n < 38) {
            const Animated a = animate(v.title, v.parts, v.paint);
            // The frames are checked because the deltas written below no longer show plain pixel
            // values.
            for (const Image& f : a.frames) check_values(v.name, f, 0, 63);
            out.packed(base + ".pic", a.deltas);
            out.text(base + ".scr", a.script);
        } else {
            const Image img = v.paint({});
            check_values(v.name, img, 0, 63);
            // A still is stored without a head, so nothing in the file tells its size: it must be
            // exactly 112 x 88 = 9856 bytes.
            if (int(img.px.size()) != kStillSize) throw std::logic_error(v.name + ": wrong size");
            out.packed(base + ".pic", img.px);
        }
    }
}

void write_wall_pictures(Output& out) {
    for (int t = 0; t < kMapTypes; ++t) {
        // One palette serves all variants of a map type; the files run from dun0f0.pic upwards.
        const WallSet ws = wall_set(t);
        const std::string base = "newdpics/dun" + std::to_string(t);
        out.palette(base + ".pac", ws.palette);
        for (int v = 0; v < kWallVariants; ++v) out.packed(base + "f" + std::to_string(v) + ".pic", ws.pictures[v]);
    }
}

void write_play_screen(Output& out) {
    const PlayScreen ps = play_screen();
    check_values("kvscreen", ps.screen, 192, 255);
    check_values("extra", ps.sheet, 192, 255);
    // The colours are stored twice, inside the picture's head and in the palette file, so both
    // must come from the same set.
    out.packed("kvscreen.pic", full_picture(ps.screen, ps.palette));
    out.palette("kvscreen.pac", ps.palette);
    out.packed("extra.pic", full_picture(ps.sheet, ps.palette));
}

void write_frames(Output& out) {
    const FramePictures f = frame_pictures();
    // These are already run-length coded behind a small head of their own, so they skip
    // full_picture and are packed as they are.
    out.packed("brdr.pic", f.border_pic);
    out.palette("brdr.pac", f.border_palette);
    out.packed("window.pic", f.frame_pic);
    out.palette("window.pac", f.frame_palette);
}

void write_titles(Output& out) {
    const TitlePictures t = title_pictures();
    out.packed("logo.pic", full_picture(t.logo.image, t.logo.palette));
    out.palette("logo.pac", t.logo.palette);
    out.packed("titlescr.pic", full_picture(t.title.image, t.title.palette));
    out.palette("titlescr.pac", t.title.palette);
    out.packed("editor.pic", full_picture(t.editor.image, t.editor.palette));
    out.palette("edit.pac", t.editor.palette);
    // Written as bare pixels, with neither head nor palette file.
    out.packed("lilecut.pic", t.lit.px);
    out.packed("menu.pic", full_picture(t.menu.image, t.menu.palette));
    out.palette("menu.pac", t.menu.palette);
}

}  // namespace

void write_kit(const std::string& dir) {
    // Comes first because its constructor creates the folder that all later writes need.
    Output out(dir);
    // The editor's configuration: video code 0 (VGA), the rest not read.
    out.raw("trevasol.cfg", std::vector<uint8_t>(16, 0));
    write_titles(out);
    write_view_pictures(out);
    write_wall_pictures(out);
    write_play_screen(out);
    write_frames(out);
    write_sounds(out);
    write_music_cards(out);
}

}  // namespace kit
