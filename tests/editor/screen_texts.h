// Texts read back from a run's screenshots at their places: a table of
// where each text should stand, and the lines a list shows.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace editor_test {

// Text `text` in the n cells from (x, y) of screenshot `shot`, trailing
// blanks dropped.
struct PlacedText {
    std::string shot;
    int x, y, n;
    std::string text;
};

inline void expect_texts(const HeadlessRun& run, const std::vector<PlacedText>& texts) {
    std::map<std::string, std::unique_ptr<Shot>> shots;
    for (const PlacedText& t : texts) {
        auto& shot = shots[t.shot];
        if (!shot) shot = std::make_unique<Shot>(run.shot(t.shot));
        EXPECT_EQ(shot->text_at(t.x, t.y, t.n), t.text) << t.shot << " at " << t.x << "," << t.y;
    }
}

// Where the number and text dialogs show their title: the window at
// (20, 120), the title at (8, 4) in it.
constexpr int kDialogTitleX = 28, kDialogTitleY = 124;
inline PlacedText dialog_title(const std::string& shot, const std::string& text) {
    // One cell more than the text, within the narrower window's 33.
    return {shot, kDialogTitleX, kDialogTitleY, int(text.size() < 33 ? text.size() + 1 : 33), text};
}

// A dialog opened by `keys` and closed by `closing` (by default one Esc a
// key), whose title the screenshot taken while it is open must show.
struct Ask {
    std::vector<std::string> keys;
    std::string title;
    std::vector<std::string> closing = {};
};
// Opens and closes each dialog in turn, one screenshot each; the titles to
// look for afterwards.
inline std::vector<PlacedText> ask_each(Script& s, const std::vector<Ask>& asks) {
    std::vector<PlacedText> titles;
    for (size_t i = 0; i < asks.size(); i++) {
        const std::string shot = "ask" + std::to_string(i) + ".png";
        for (const std::string& k : asks[i].keys) s.key(k);
        s.shot(shot);
        if (asks[i].closing.empty())
            for (size_t k = 0; k < asks[i].keys.size(); k++) s.key("Esc");
        for (const std::string& k : asks[i].closing) s.key(k);
        titles.push_back(dialog_title(shot, asks[i].title));
    }
    return titles;
}

// The eight lines of an open list w pixels wide: its window at
// (164 - w/2, 48), the lines from (8, 32) in it, read as far as "up" at
// w - 24, which the last line reaches.
inline int list_line_cells(int width) { return (width - 32) / 8; }
inline std::vector<std::string> list_lines(const Shot& shot, int width) {
    std::vector<std::string> lines;
    for (int k = 0; k < 8; k++) lines.push_back(shot.text_at(164 - width / 2 + 8, 80 + 8 * k, list_line_cells(width)));
    return lines;
}

// The lines a list of these names shows from entry `top` on.
inline std::vector<std::string> names_from(const char* const* names, int count, int top, int width) {
    std::vector<std::string> lines;
    for (int k = 0; k < 8; k++)
        lines.push_back(top + k < count ? std::string(names[top + k]).substr(0, size_t(list_line_cells(width))) : "");
    return lines;
}

}  // namespace editor_test
