// velk's titles and main menu: the logo, the title screen and the editor's
// picture in their colours, the pointer hidden until the menu; the buttons
// lit by the keys and the pointer, and chosen by Enter, Space, U and clicks
// strictly inside them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"

namespace {

using namespace editor_test;

struct Button {
    int x1, y1, x2, y2;
};
const Button kButtons[5] = {
    {96, 24, 185, 39}, {88, 40, 191, 53}, {80, 56, 199, 68}, {96, 70, 183, 83}, {104, 91, 183, 106}};

// The main menu as the kit draws it, in the editor's colours.
struct MenuPictures {
    PALETTE_SET palette = kit_palette("edit.pac");
    Bytes editor = full_picture_pixels("editor.pic");
    Bytes lit = unpack_kit_file("lilecut.pic");

    bool normal(const Shot& s, int i, Skip pointer = {}) const {
        const Button& b = kButtons[i];
        return differing_pixels(s, b.x1, b.y1, b.x2, b.y2, editor, 320, b.x1, b.y1, palette, pointer) == 0;
    }
    bool lit_up(const Shot& s, int i, Skip pointer = {}) const {
        const Button& b = kButtons[i];
        return differing_pixels(s, b.x1, b.y1, b.x2, b.y2, lit, 124, b.x1 - 77, b.y1 - 22, palette, pointer) == 0;
    }
    // The button that is lit, -1 when all are as on the picture, -2 for a
    // screen that is no menu.
    int lit_button(const Shot& s, Skip pointer = {}) const {
        int found = -1;
        for (int i = 0; i < 5; i++) {
            if (lit_up(s, i, pointer)) {
                if (found != -1) return -2;
                found = i;
            } else if (!normal(s, i, pointer)) {
                return -2;
            }
        }
        return found;
    }
};

// The titles follow each other, the pointer hidden, and the menu comes
// with the pointer shown where it started.
TEST(EditorTitles, LogoThenTitleThenTheEditorPicture) {
    Workspace ws;
    Script script;
    const int shots = 24;
    for (int i = 0; i < shots; i++) script.wait("500ms").shot(std::to_string(i) + ".png");
    const HeadlessRun run = ws.run(script.end().str());
    ASSERT_EQ(run.status, 3) << run.err;

    const PALETTE_SET logo_palette = kit_palette("logo.pac"), title_palette = kit_palette("titlescr.pac");
    const Bytes logo = full_picture_pixels("logo.pic"), title = full_picture_pixels("titlescr.pic");
    const MenuPictures menu;
    std::string seen;  // L logo, T title, M menu, - anything between
    for (int i = 0; i < shots; i++) {
        const Shot s(run.shot(std::to_string(i) + ".png"));
        char kind = '-';
        if (differing_pixels(s, 0, 0, 319, 199, logo, 320, 0, 0, logo_palette) == 0)
            kind = 'L';
        else if (differing_pixels(s, 0, 0, 319, 199, title, 320, 0, 0, title_palette) == 0)
            kind = 'T';
        else if (differing_pixels(s, 0, 0, 319, 199, menu.editor, 320, 0, 0, menu.palette, Skip{220, 0}) == 0)
            kind = 'M';
        seen += kind;
    }
    // Half-second shots: the logo for 2 seconds, the title for 4.
    const size_t l = seen.find_first_not_of('L'), t = seen.find('T'), m = seen.find('M');
    ASSERT_NE(t, std::string::npos) << seen;
    ASSERT_NE(m, std::string::npos) << seen;
    EXPECT_GE(l, 3u) << seen;
    EXPECT_EQ(seen.find_first_not_of("-", l), t) << seen;
    EXPECT_GE(seen.find_first_not_of('T', t) - t, 7u) << seen;
    EXPECT_EQ(seen.find_first_not_of("-", seen.find_first_not_of('T', t)), m) << seen;
    EXPECT_EQ(seen.find_first_not_of('M', m), std::string::npos) << seen;
    // The pointer is on the menu, at its first place.
    const Shot last(run.shot(std::to_string(shots - 1) + ".png"));
    EXPECT_GT(differing_pixels(last, 220, 0, 235, 15, menu.editor, 320, 220, 0, menu.palette), 10);
}

// Up and Down move the light over the buttons without wrapping; from none,
// Down lights the first and Up nothing.
TEST(EditorMenu, KeysMoveTheLight) {
    const struct {
        std::vector<std::string> keys;
        int lit;
    } steps[] = {{{}, -1},
                 {{"Up"}, -1},
                 {{"Down"}, 0},
                 {{"Up"}, 0},
                 {{"Down", "Down", "Down"}, 3},
                 {{"Down"}, 4},
                 {{"Down", "Down"}, 4},
                 {{"Up"}, 3},
                 {{"Up", "Up", "Up", "Up", "Up"}, 0}};
    Workspace ws;
    Script script;
    script.menu();
    for (size_t i = 0; i < std::size(steps); i++) {
        for (const std::string& k : steps[i].keys) script.key(k);
        script.shot(std::to_string(i) + ".png");
    }
    const HeadlessRun run = ws.run(script.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    const MenuPictures menu;
    for (size_t i = 0; i < std::size(steps); i++)
        EXPECT_EQ(menu.lit_button(Shot(run.shot(std::to_string(i) + ".png")), Skip{220, 0}), steps[i].lit)
            << "step " << i;
}

// The button under the pointer is lit; off every button none is.
TEST(EditorMenu, ThePointerLightsItsButton) {
    Workspace ws;
    Script script;
    script.menu().move_to(140, 60).shot("over2.png").move_to(140, 30).shot("over0.png");
    script.move_to(96, 30).shot("edge.png").move_to(20, 150).shot("off.png");
    const HeadlessRun run = ws.run(script.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    const MenuPictures menu;
    EXPECT_EQ(menu.lit_button(Shot(run.shot("over2.png")), Skip{140, 60}), 2);
    EXPECT_EQ(menu.lit_button(Shot(run.shot("over0.png")), Skip{140, 30}), 0);
    EXPECT_EQ(menu.lit_button(Shot(run.shot("edge.png")), Skip{96, 30}), -1);
    EXPECT_EQ(menu.lit_button(Shot(run.shot("off.png")), Skip{20, 150}), -1);
}

// What opens after a choice: the item list's title, or the file menu's
// first line, read from the screen.
std::string opened(const HeadlessRun& run, const std::string& shot) {
    const Shot s(run.shot(shot));
    if (s.text_at(52, 56, 11) == "Select one:") return "items";
    if (s.text_at(16, 16, 13) == "1) Load Items") return "file";
    return "menu";
}

// A click selects a button only strictly inside it: on its very edges
// nothing happens.
TEST(EditorMenu, ClicksOnTheEdgesSelectNothing) {
    const struct {
        int x, y;
        const char* opens;
    } clicks[] = {
        {96, 30, "menu"},  {185, 30, "menu"}, {140, 24, "menu"}, {140, 39, "menu"}, {97, 30, "items"},
        {184, 30, "items"}, {140, 25, "items"}, {140, 38, "items"}, {110, 100, "file"}, {104, 100, "menu"},
        {50, 150, "menu"},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Workspace ws;
        const HeadlessRun run = ws.run(Script().menu().click_at(c.x, c.y).wait("1s").shot("a.png").end().str());
        ASSERT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(opened(run, "a.png"), c.opens);
    }
}

// Enter and Space choose the lit button, nothing while none is lit; U in
// either case is the file menu.
TEST(EditorMenu, KeysChooseTheLitButton) {
    const struct {
        std::vector<std::string> keys;
        const char* opens;
    } cases[] = {{{"Enter"}, "menu"},         {{"Space"}, "menu"},         {{"Down", "Enter"}, "items"},
                 {{"Down", "Space"}, "items"}, {{"u"}, "file"},             {{"U"}, "file"},
                 {{"Down", "Down", "Down", "Down", "Down", "Enter"}, "file"}, {{"4"}, "menu"},
                 {{"F1"}, "menu"},            {{"Esc"}, "menu"}};
    for (const auto& c : cases) {
        Script script;
        script.menu();
        std::string name;
        for (const std::string& k : c.keys) script.key(k), name += k + " ";
        SCOPED_TRACE(name);
        Workspace ws;
        const HeadlessRun run = ws.run(script.wait("1s").shot("a.png").end().str());
        ASSERT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(opened(run, "a.png"), c.opens);
    }
}

// An editor that ends brings the menu back with nothing lit, ready for the
// next choice.
TEST(EditorMenu, BackFromAnEditorWithNothingLit) {
    Workspace ws;
    const HeadlessRun run = ws.run(Script()
                                       .menu()
                                       .key("Down")
                                       .key("Enter")
                                       .key("Esc")
                                       .wait("1s")
                                       .shot("back.png")
                                       .key("Down")
                                       .key("Down")
                                       .shot("next.png")
                                       .end()
                                       .str());
    ASSERT_EQ(run.status, 3) << run.err;
    const MenuPictures menu;
    EXPECT_EQ(menu.lit_button(Shot(run.shot("back.png")), Skip{220, 0}), -1);
    EXPECT_EQ(menu.lit_button(Shot(run.shot("next.png")), Skip{220, 0}), 1);
}

}  // namespace
