// Table files are outside input: codes and indexes outside their tables,
// names without an end, values no dialog would give. Loaded into the
// editor they are shown as "<error>", their lists open with no current
// entry and never as a create mode, the spell list prints them, and
// nothing reads or writes outside its buffers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "engine/tables.h"

namespace {

using namespace editor_test;

Bytes bad_items() {
    ITEM item{};
    std::memset(item.name, 'Z', sizeof item.name);  // no end in the field
    item.item_type = 200;
    item.extra_damage = 99;
    item.spell = -5;  // below -1: no create mode for its list
    item.uses = 7;
    item.damage_dice = 0xFF;
    item.class_mask = 0xFF;
    Bytes b = item_bytes(item);
    for (size_t i = 0; i < sizeof item.name; i++) b[i] = 'Z';
    return b;
}

Bytes bad_spells() {
    SPELL listed{}, hidden{};
    set_text_field(listed.name, sizeof listed.name, "Odd");
    set_text_field(listed.code, sizeof listed.code, "ODD");
    listed.level = 1;
    listed.effect = 77;
    listed.target = -3;
    listed.duration = 50;
    listed.range_kind = 4;
    listed.parameter = 3000;
    set_text_field(hidden.name, sizeof hidden.name, "Hidden");
    hidden.school = 9;
    hidden.level = 12;
    hidden.effect = EFFECT_SUMMON_MONSTER;
    hidden.parameter = -5;
    Bytes b = spell_bytes(listed);
    const Bytes h = spell_bytes(hidden);
    b.insert(b.end(), h.begin(), h.end());
    return b;
}

Bytes bad_monsters() {
    MONSTER m{};
    set_text_field(m.name, sizeof m.name, "Oddity");
    for (int16_t& o : m.combat_options) o = 99;
    m.ranged_kind = -9;
    m.extra_damage = 40;
    m.ranged_extra_damage = -2;
    m.illusion = 7;
    m.picture = 500;
    return monster_bytes(m);
}

TEST(OutsideInput, BadTablesAreShownAndEditedSafely) {
    Workspace ws;
    ws.put("bad.itm", bad_items());
    ws.put("bad.spl", bad_spells());
    ws.put("bad.mon", bad_monsters());
    Script s;
    // Load the three: BAD.* stand first in each list.
    s.menu().key("u").settle().key("1").key("Enter").key("2").key("Enter").key("3").key("Enter");
    s.key("7").type("odd.txt").key("Enter").key("Esc").settle();
    // The item: its lists open and close; its spell list has no "(create new)".
    s.key("Down").key("Enter").key("Enter").settle().shot("item.png");
    s.key("i").key("Esc").key("x").key("Esc").key("s").shot("item_spells.png").key("c").key("Esc").key("F1").settle();
    s.key("Esc");
    // The spells.
    s.key("Down").key("Down").key("Enter").key("Enter").settle().shot("spell.png");
    s.key("t").key("Esc").key("m").key("Esc").key("a").key("Esc").key("d").key("Esc").key("F1").settle();
    // The hidden spell's summon keeps its parameter below -1.
    s.key("Down").key("Enter").settle().key("t").key("Esc").key("Esc").key("Esc").settle().key("Esc");
    // The monster, its two dialogs and its picture far out of range.
    s.key("Down").key("Down").key("Down").key("Enter").key("Enter").settle().shot("monster.png");
    s.key("c").key("1").key("Esc").key("Esc").key("x").key("t").key("Esc").key("e").key("Esc").key("Esc");
    s.key("p").key("Enter").key("Enter").key("Esc").key("e").key("Esc").key("F1").settle().key("Esc");
    // Saved again as they stand.
    s.key("u").settle().key("4").key("c").type("again").key("Enter");
    s.key("5").key("c").type("again").key("Enter").key("6").key("c").type("again").key("Enter");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript, "[message] Value out of range!\n");

    const Shot item(run.shot("item.png"));
    EXPECT_EQ(item.text_at(16, 16, 36), form_row("Name:", std::string(24, 'Z')));
    EXPECT_EQ(item.text_at(16, 24, 36), form_row("Item type:", "<error>"));
    EXPECT_EQ(item.text_at(16, 72, 36), form_row("X-special:", "<error>"));
    EXPECT_EQ(item.text_at(16, 96, 36), form_row("Spell cast:", "<error>"));
    EXPECT_EQ(item.text_at(16, 64, 36), form_row("Damage dice:", "32d100"));
    EXPECT_EQ(Shot(run.shot("item_spells.png")).text_at(52, 148, 6), "");  // no "(create new)"

    const Shot spell(run.shot("spell.png"));
    EXPECT_EQ(spell.text_at(16, 64, 36), form_row("Effective range", "<error>"));
    EXPECT_EQ(spell.text_at(16, 72, 36), form_row("Type", "<error>"));
    EXPECT_EQ(spell.text_at(16, 80, 36), form_row("Area/Target", "<error>"));
    EXPECT_EQ(spell.text_at(16, 96, 36), form_row("Duration", "<error>"));

    const Shot monster(run.shot("monster.png"));
    // Six slots show the end of "<error>".
    EXPECT_EQ(monster.text_at(16, 24, 36), form_row("Illusion", "error>"));
    EXPECT_EQ(monster.text_at(16, 80, 36), form_row("Combat options", "<error>"));
    EXPECT_EQ(monster.text_at(16, 104, 36), form_row("Extra damage", "<error>"));
    EXPECT_EQ(monster.text_at(16, 120, 36), form_row("Xtra ranged attack", "<error>"));
    EXPECT_EQ(monster.text_at(16, 144, 36), form_row("Picture number", "500"));

    const Bytes list = ws.get("odd.txt");
    const std::string text(list.begin(), list.end());
    EXPECT_NE(text.find("Name: Odd\r\nCode: ODD\r\nPoints: 0   Range: 0   Extra range: <error>\r\nType: <error>\r\n"
                        "Target: <error>\r\nDice: 1d2   Duration: <error>\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("Hidden"), std::string::npos);

    // Cancelled dialogs kept every value; the item's name keeps what the
    // field holds.
    const Bytes items = ws.get("again.itm");
    ASSERT_EQ(items.size(), size_t(ITEM_SIZE));
    Bytes expected = bad_items();
    expected[25] = 0;
    EXPECT_EQ(items, expected);
    EXPECT_EQ(ws.get("again.spl"), bad_spells());
    EXPECT_EQ(ws.get("again.mon"), bad_monsters());
}

}  // namespace
