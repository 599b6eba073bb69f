// The special editor in the running velk: a new special's line written
// step by step, each value asked for in its dialog in the phrase's order,
// and the special saved with its map; a map from outside whose codes and
// indexes lie beyond their tables, shown and kept but never used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "engine/tables.h"

namespace {

using namespace editor_test;

Script& maps(Script& s) { return s.key("Down").key("Down").key("Down").key("Down").key("Enter"); }

TEST(SpecialEditorRun, ATeleportWrittenStepByStep) {
    Workspace ws;
    Script s;
    maps(s.menu()).key("Down").key("Enter").settle();  // TOWN.MAP
    s.key("e").wait("500ms").key("c").wait("500ms").shot("form.png");
    s.key("1").wait("200ms").shot("dialog.png").key("Down").key("Enter");
    for (int i = 0; i < 22; i++) s.key("Down");
    s.key("Enter").wait("200ms").shot("x.png").type("5").key("Enter");
    s.wait("200ms").shot("y.png").type("7").key("Enter");
    s.wait("200ms").shot("direction.png").key("Down").key("Down").key("Enter");
    s.wait("200ms").shot("file.png").key("Enter");
    s.wait("200ms").shot("line.png").key("Right").wait("200ms").shot("right.png");
    s.key("F1").wait("200ms").shot("stored.png");
    s.key("n").type("gate").key("Enter").key("F1").wait("500ms");
    s.key("F1").settle().key("Esc").settle();
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript, "");

    const Shot form(run.shot("form.png"));
    EXPECT_EQ(form.text_at(16, 24, 33), "Name:                     special");
    for (int k = 0; k < 5; k++) {
        const char number[2] = {char('1' + k), 0};
        EXPECT_EQ(form.text_at(16, 40 + 24 * k, 15), std::string(" ") + number + ".DO   nothing") << k;
        EXPECT_EQ(form.text_at(40, 48 + 24 * k, 31), "") << k;
        EXPECT_EQ(form.text_at(40, 56 + 24 * k, 31), "") << k;
    }
    EXPECT_EQ(form.text_at(16, 176, 9), "<F1=Done>");
    EXPECT_EQ(form.text_at(100, 176, 12), "<ESC=Cancel>");
    EXPECT_EQ(form.text_at(280, 168, 2), "up");
    EXPECT_EQ(form.text_at(280, 176, 2), "dn");
    const Shot dialog(run.shot("dialog.png"));
    EXPECT_EQ(dialog.text_at(32, 56, 22), "Type:  Action");
    EXPECT_EQ(dialog.text_at(32, 72, 31), "DO   nothing");
    EXPECT_EQ(dialog.text_at(32, 100, 9), "<F1=Done>");
    EXPECT_EQ(dialog.text_at(116, 100, 12), "<ESC=Cancel>");
    EXPECT_EQ(dialog.text_at(256, 92, 3), "lft");
    EXPECT_EQ(dialog.text_at(256, 100, 3), "rgt");
    // X, then Y, then the direction, then the map file.
    EXPECT_EQ(Shot(run.shot("x.png")).text_at(28, 124, 30), "X Co-ordinate: 0-21");
    EXPECT_EQ(Shot(run.shot("y.png")).text_at(28, 124, 30), "Y Co-ordinate: 0-21");
    const Shot direction(run.shot("direction.png"));
    EXPECT_EQ(direction.text_at(80, 80, 5), "north");
    EXPECT_EQ(direction.text_at(80, 104, 5), "west");
    const Shot file(run.shot("file.png"));
    EXPECT_EQ(file.text_at(52, 80, 11), "CISTERN.MAP");
    EXPECT_EQ(file.text_at(52, 88, 11), "TOWN.MAP");
    EXPECT_EQ(Shot(run.shot("line.png")).text_at(32, 72, 31), "DO   teleport to X:5 Y:7 dir:so");
    EXPECT_EQ(Shot(run.shot("right.png")).text_at(32, 72, 31), "DO   dir:south in CISTERN.MAP");
    EXPECT_EQ(Shot(run.shot("stored.png")).text_at(40, 40, 31), "DO   teleport to X:5 Y:7 dir:so");

    const Bytes saved = ws.get("town.map");
    ASSERT_EQ(map_specials(saved), 7);
    const SPECIAL gate = map_special(saved, 6);
    EXPECT_STREQ(gate.name, "gate");
    const SPECIAL_LINE& line = gate.lines[0];
    EXPECT_EQ(line.condition, -1);
    EXPECT_EQ(line.then_action, 22);
    EXPECT_EQ(line.then_values[0], 5);
    EXPECT_EQ(line.then_values[1], 7);
    EXPECT_EQ(line.then_values[2], FACING_SOUTH);
    EXPECT_STREQ(line.then_text, "CISTERN.MAP");
    for (int i = 1; i < SPECIAL_LINES; i++) {
        EXPECT_EQ(gate.lines[i].condition, -1) << i;
        EXPECT_EQ(gate.lines[i].then_action, 0) << i;
    }
    // The town's own six are as they were.
    const Bytes kit = read_file(kStarter / "town.map");
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + MAP_HEAD_SIZE + 6 * SPECIAL_SIZE), kit);
}

// A map from outside: square specials beyond the table and below -1, a
// condition and actions beyond their tables, indexes past every slot.
// They are shown as "<error>" (or as nothing), the lists they open are no
// create lists, and what the author did not touch is saved as it came.
TEST(SpecialEditorRun, CodesFromOutsideAreShownAndKept) {
    Workspace ws;
    MAP m{};
    set_text_field(m.name, sizeof m.name, "Odd Place");
    set_text_field(m.file_name, sizeof m.file_name, "odd");
    for (auto& row : m.squares)
        for (SQUARE& sq : row) sq.special = -1;
    m.squares[0][1].special = 40;
    m.squares[0][2].special = -3;
    SPECIAL odd{};
    set_text_field(odd.name, sizeof odd.name, "odd one");
    for (SPECIAL_LINE& l : odd.lines) l.condition = -1;
    odd.lines[0].condition = 99;
    odd.lines[0].then_action = -4;
    odd.lines[0].else_action = 300;
    odd.lines[1].condition = 0;
    odd.lines[1].condition_value = 500;
    odd.lines[1].then_action = 9;
    odd.lines[1].then_values[0] = -2;
    odd.lines[1].else_action = 31;
    odd.lines[1].else_values[0] = 32767;
    Bytes file(MAP_HEAD_SIZE);
    encode_map(&m, file.data());
    const Bytes sp = special_bytes(odd);
    file.insert(file.end(), sp.begin(), sp.end());
    ws.put("odd.map", file);

    Script s;
    maps(s.menu()).key("Down").key("Enter").settle();  // ODD.MAP
    s.key("d").wait("500ms").key("KP6").wait("200ms").shot("beyond.png");
    s.key("KP6").wait("200ms").shot("below.png").key("s").wait("500ms").shot("list.png").key("Esc");
    s.key("F1").wait("500ms").key("e").wait("500ms").key("Enter").wait("500ms").shot("form.png");
    s.key("1").key("Down").key("Down").key("Enter").wait("200ms").shot("actions.png").key("Esc");
    s.wait("200ms").shot("kept.png").key("F1").key("F1").wait("500ms");
    s.key("F1").settle().key("Esc").settle();
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript, "");

    EXPECT_EQ(Shot(run.shot("beyond.png")).text_at(8, 128, 14), "<error>");
    EXPECT_EQ(Shot(run.shot("below.png")).text_at(8, 128, 14), "");
    const Shot list(run.shot("list.png"));
    EXPECT_EQ(list.text_at(40, 80, 7), "odd one");
    EXPECT_EQ(list.text_at(40, 148, 6), "");  // no "(create new)"
    const Shot form(run.shot("form.png"));
    EXPECT_EQ(form.text_at(40, 40, 31), "IF   <error>");
    EXPECT_EQ(form.text_at(40, 48, 31), "THEN <error>");
    EXPECT_EQ(form.text_at(40, 56, 31), "ELSE <error>");
    EXPECT_EQ(form.text_at(40, 64, 31), "IF   anyone is carrying <error>");
    EXPECT_EQ(form.text_at(40, 72, 31), "THEN take <error>");
    EXPECT_EQ(form.text_at(40, 80, 31), "ELSE have <error> join party");
    const Shot actions(run.shot("actions.png"));
    EXPECT_EQ(actions.text_at(40, 80, 7), "nothing");
    EXPECT_EQ(actions.text_at(40, 148, 6), "");
    EXPECT_EQ(Shot(run.shot("kept.png")).text_at(32, 80, 31), "THEN <error>");

    // Nothing was made of the codes: no blank map, the square and the lines
    // as they came.
    EXPECT_FALSE(ws.has("blank.map"));
    const Bytes saved = ws.get("odd.map");
    const MAP back = map_head(saved);
    EXPECT_EQ(back.squares[0][1].special, 40);
    EXPECT_EQ(back.squares[0][2].special, -3);
    ASSERT_EQ(map_specials(saved), 1);
    EXPECT_EQ(special_bytes(map_special(saved, 0)), sp);
}

}  // namespace
