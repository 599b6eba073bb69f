// The monster editor in the running velk: a new monster's form, every field
// and both sub-dialogs edited and the table saved, read back byte for byte;
// the starting distance in its nibble; the combat options shown as one or
// "Multiple"; Esc in the sub-dialogs; the picture preview; the worth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "screen_texts.h"
#include "engine/tables.h"

namespace {

using namespace editor_test;

std::vector<std::string> form_lines(const Shot& shot) {
    std::vector<std::string> out;
    for (int i = 0; i < 17; i++) out.push_back(shot.text_at(16, 16 + 8 * i, 36));
    return out;
}

Script& monsters(Script& s) { return s.key("Down").key("Down").key("Down").key("Enter"); }
Script& save_monsters_as(Script& s, const std::string& name) {
    return s.key("Esc").key("u").settle().key("6").key("c").type(name).key("Enter");
}
// The dice dialog: the sides by their line in the list, then the number.
Script& dice(Script& s, int side_index, const std::string& number) {
    s.key("s");
    for (int i = 0; i < side_index; i++) s.key("Down");
    return s.key("Enter").key("n").type(number).key("Enter").key("F1");
}

MONSTER new_monster_record() {
    MONSTER m{};
    set_text_field(m.name, sizeof m.name, "monster");
    m.start_distance = 0x10;
    m.moves = 1;
    m.attack_rate = 1;
    for (int16_t& o : m.combat_options) o = COMBAT_RANDOM;
    m.armor_class = 10;
    m.max_appearing = 1;
    set_text_field(m.attack_message, sizeof m.attack_message, "swings at");
    m.level = 1;
    return m;
}

TEST(MonsterEditor, ANewMonsterShowsItsDefaults) {
    Workspace ws;
    Script s;
    monsters(s.menu()).key("c").settle().shot("form.png");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    const Shot shot(run.shot("form.png"));
    const std::vector<std::string> expected = {
        form_row("Name", "monster"),        form_row("Illusion", "No"),         form_row("Base armor class", "10"),
        form_row("Level", "1"),             form_row("Thaumaturgical resistance", "0%"), form_row("Starting distance (* 10')", "1"),
        form_row("Moves per round", "1"),   form_row("Hit points", "1d2"),      form_row("Combat options", "Random"),
        form_row("Rate of attacks", "1"),   form_row("Damage dice", "1d2"),     form_row("Extra damage", "Nothing special"),
        form_row("Attack message", "swings at"), form_row("Xtra ranged attack", "None"), form_row("Upper limit appearing", "1"),
        form_row("Gold", "1d2"),            form_row("Picture number", "0")};
    EXPECT_EQ(form_lines(shot), expected);
    EXPECT_EQ(shot.text_at(16, 176, 9), "<F1=Done>");
    EXPECT_EQ(shot.text_at(104, 176, 12), "<ESC=Cancel>");
    EXPECT_EQ(shot.text_at(216, 176, 11), "<Figure XP>");
}

TEST(MonsterEditor, CreateEditAndSaveAMonster) {
    Workspace ws;
    Script s;
    monsters(s.menu()).key("c").settle();
    s.key("n").type("Troll King").key("Enter");
    s.key("i");
    s.key("b").type("-4").key("Enter");
    s.key("l").type("7").key("Enter");
    s.key("t").type("30").key("Enter");
    s.key("s").type("5").key("Enter");
    s.key("m").type("3").key("Enter");
    dice(s.key("h"), 3, "2");  // 2d8
    s.key("c").key("1").key("Up").key("Up").key("Up").key("Up").key("Enter");  // Attack
    s.key("2").key("Up").key("Up").key("Up").key("Enter");                     // Move and Attack
    s.key("3").key("Enter");                                                   // Random kept
    s.key("4").key("Down").key("Enter").key("F1");                             // Nothing
    s.key("r").type("2").key("Enter");
    dice(s.key("d"), 4, "1");  // 1d10
    s.key("e").key("Down").key("Down").key("Enter");  // level drain
    s.key("a").type("smashes").key("Enter");
    s.key("x").key("t").key("Down").key("Down").key("Down").key("Enter").key("Down").key("Down").key("Enter");
    s.key("m").type("hurls ice").key("Enter");
    dice(s.key("d"), 5, "3");  // 3d12
    s.key("e").key("Down").key("Enter");
    s.key("r").type("4").key("Enter").key("F1");
    s.key("u").type("12").key("Enter");
    dice(s.key("g"), 6, "5");  // 5d20
    s.key("p").type("41").key("Enter");
    s.shot("form.png").key("F1").settle();
    save_monsters_as(s, "trolls");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript, "");

    MONSTER expected = new_monster_record();
    set_text_field(expected.name, sizeof expected.name, "Troll King");
    expected.illusion = 1;
    expected.armor_class = -4;
    expected.level = 7;
    expected.resistance = 30;
    expected.start_distance = 0x50;
    expected.moves = 3;
    expected.hp_dice = DICE((3 << 5) | 1);
    const int16_t options[4] = {COMBAT_ATTACK, COMBAT_MOVE_AND_ATTACK, COMBAT_RANDOM, COMBAT_NOTHING};
    for (int r = 0; r < 4; r++) expected.combat_options[r] = options[r];
    expected.attack_rate = 2;
    expected.damage_dice = DICE(4 << 5);
    expected.extra_damage = DAMAGE_LEVEL_DRAIN;
    set_text_field(expected.attack_message, sizeof expected.attack_message, "smashes");
    expected.ranged_kind = RANGED_SPELL + 2;
    set_text_field(expected.ranged_message, sizeof expected.ranged_message, "hurls ice");
    expected.ranged_dice = DICE((5 << 5) | 2);
    expected.ranged_extra_damage = DAMAGE_POISON;
    expected.ranged_range = 4;
    expected.max_appearing = 12;
    expected.gold_dice = DICE((6 << 5) | 4);
    expected.picture = 41;
    Bytes file;
    for (const MONSTER& m : builtin_monsters) {
        const Bytes r = monster_bytes(m);
        file.insert(file.end(), r.begin(), r.end());
    }
    const Bytes r = monster_bytes(expected);
    file.insert(file.end(), r.begin(), r.end());
    EXPECT_EQ(ws.get("trolls.mon"), file);

    const std::vector<std::string> lines = form_lines(Shot(run.shot("form.png")));
    EXPECT_EQ(lines[1], form_row("Illusion", "Yes"));
    EXPECT_EQ(lines[8], form_row("Combat options", "Multiple"));
    EXPECT_EQ(lines[13], form_row("Xtra ranged attack", std::string("Magic: ") + builtin_spells[2].code));
}

// The distance goes into the high nibble; the low one stays.
TEST(MonsterEditor, StartingDistanceKeepsTheLowNibble) {
    Workspace ws;
    MONSTER m = new_monster_record();
    m.start_distance = 0x13;
    ws.put("odd.mon", monster_bytes(m));
    Script s;
    s.menu().key("u").settle().key("3").key("Down").key("Enter").key("Esc").settle();  // Load ODD.MON
    monsters(s).key("Enter").settle().shot("form.png").key("s").type("5").key("Enter").key("F1").settle();
    save_monsters_as(s, "odd2");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(Shot(run.shot("form.png")).text_at(16, 56, 36), form_row("Starting distance (* 10')", "1"));
    m.start_distance = 0x53;
    EXPECT_EQ(ws.get("odd2.mon"), monster_bytes(m));
}

// Four equal options show as that option, any difference as "Multiple";
// Esc in the dialog puts all four back.
TEST(MonsterEditor, CombatOptionsAsOneOrMultiple) {
    Workspace ws;
    Script s;
    monsters(s.menu()).key("c").settle().key("c");
    for (const char* round : {"1", "2", "3", "4"}) s.key(round).key("Up").key("Up").key("Up").key("Up").key("Enter");
    s.key("F1").shot("attack.png");
    s.key("c").key("2").key("Down").key("Enter").key("F1").shot("multiple.png");
    s.key("c").key("1").key("Down").key("Enter").key("3").key("Down").key("Enter").key("Esc").shot("kept.png");
    s.key("F1").settle();
    save_monsters_as(s, "options");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(Shot(run.shot("attack.png")).text_at(16, 80, 36), form_row("Combat options", "Attack"));
    EXPECT_EQ(Shot(run.shot("multiple.png")).text_at(16, 80, 36), form_row("Combat options", "Multiple"));
    EXPECT_EQ(Shot(run.shot("kept.png")).text_at(16, 80, 36), form_row("Combat options", "Multiple"));
    MONSTER expected = new_monster_record();
    const int16_t options[4] = {COMBAT_ATTACK, COMBAT_MOVE_AND_ATTACK, COMBAT_ATTACK, COMBAT_ATTACK};
    for (int r = 0; r < 4; r++) expected.combat_options[r] = options[r];
    EXPECT_EQ(record(ws.get("options.mon"), MONSTER_SIZE, BUILTIN_MONSTERS), monster_bytes(expected));
}

// Esc in the ranged-attack dialog after changing the type and the range
// puts both back.
TEST(MonsterEditor, EscInTheRangedDialogRestoresIt) {
    Workspace ws;
    Script s;
    monsters(s.menu()).key("c").settle();
    s.key("x").key("t").key("Down").key("Enter").key("r").type("9").key("Enter").key("m").type("zap").key("Enter");
    s.key("Esc").shot("form.png").key("F1").settle();
    save_monsters_as(s, "ranged");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(Shot(run.shot("form.png")).text_at(16, 120, 36), form_row("Xtra ranged attack", "None"));
    EXPECT_EQ(record(ws.get("ranged.mon"), MONSTER_SIZE, BUILTIN_MONSTERS), monster_bytes(new_monster_record()));
}

// 1d8 hit points, 2d6 damage three times a round and armour class 4 are
// worth 8 + 12 x 3 + 10 - 4 = 50.
TEST(MonsterEditor, FigureXpTellsTheWorth) {
    Workspace ws;
    Script s;
    monsters(s.menu()).key("c").settle();
    dice(s.key("h"), 3, "1");
    dice(s.key("d"), 2, "2");
    s.key("r").type("3").key("Enter").key("b").type("4").key("Enter").key("f").key("Enter").key("F").key("Enter");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript,
              "[message] monster is worth 50 experience points\n[message] monster is worth 50 experience points\n");
}

// F lights "<Figure XP>" as any chosen element is lit: the name's line goes
// back to normal, and Enter then asks for the worth again.
TEST(MonsterEditor, FigureXpIsLitWhenChosen) {
    Workspace ws;
    Script s;
    monsters(s.menu()).key("c").settle().key("f").key("Enter").shot("lit.png").key("Enter").key("Enter");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(count(run.transcript, "[message] monster is worth 4 experience points\n"), 2) << run.transcript;
    const Shot lit(run.shot("lit.png"));
    EXPECT_NE(lit.ink_at(216, 176, 11), lit.ink_at(16, 176, 9));
    EXPECT_EQ(lit.ink_at(16, 16, 4), lit.ink_at(16, 24, 4));
}

// The picture-number dialog: its buttons with hyphens; the preview goes up
// and down through the pictures and stops at 0 and 74; Esc after it gives
// the first number, Enter the one shown; the form comes back with the
// picture line lit.
TEST(MonsterEditor, PictureNumberWithItsPreview) {
    Workspace ws;
    Script s;
    monsters(s.menu()).key("c").settle();
    // Each picture fades the one before out, and a key during a fade only
    // ends it: the script waits.
    s.key("p").shot("dialog.png").key("P").settle().key("Down").settle().shot("at0.png");
    s.key("Up").settle().key("Up").settle().shot("at2.png");
    s.key("x").key("Esc").settle().shot("back.png");
    s.key("p").type("74").key("P").settle().key("Up").settle().shot("at74.png").key("Down").settle();
    s.key("Space").key("Enter").settle();
    s.shot("taken.png").key("F1").settle();
    save_monsters_as(s, "pictures");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    const Shot dialog(run.shot("dialog.png"));
    EXPECT_EQ(dialog.text_at(28, 148, 30), "Picture number: 0-74");
    EXPECT_EQ(dialog.text_at(28, 156, 6), "     0");
    EXPECT_EQ(dialog.text_at(36, 164, 9), "<F1-Done>");
    EXPECT_EQ(dialog.text_at(116, 164, 12), "<ESC-Cancel>");
    EXPECT_EQ(dialog.text_at(220, 164, 9), "<Picture>");
    EXPECT_EQ(Shot(run.shot("at0.png")).text_at(28, 156, 6), "     0");
    EXPECT_EQ(Shot(run.shot("at2.png")).text_at(28, 156, 6), "     2");
    EXPECT_EQ(Shot(run.shot("at74.png")).text_at(28, 156, 6), "    74");
    // The preview took the screen: the frame and the picture where the form was.
    int changed = 0;
    const Shot at2(run.shot("at2.png"));
    for (int y = 31; y < 119; y++)
        for (int x = 103; x < 215; x++) changed += at2.at(x, y) != dialog.at(x, y);
    EXPECT_GT(changed, 1000);
    const Shot back(run.shot("back.png")), taken(run.shot("taken.png"));
    EXPECT_EQ(back.text_at(16, 144, 36), form_row("Picture number", "0"));
    EXPECT_EQ(taken.text_at(16, 144, 36), form_row("Picture number", "73"));
    EXPECT_NE(taken.ink_at(16, 144, 7), taken.ink_at(16, 136, 4));  // the picture line is lit
    MONSTER expected = new_monster_record();
    expected.picture = 73;
    EXPECT_EQ(record(ws.get("pictures.mon"), MONSTER_SIZE, BUILTIN_MONSTERS), monster_bytes(expected));
}


// A line of a dialog: the label, then the value right-aligned in the
// template's n characters.
std::string dialog_row(const std::string& label, const std::string& value, size_t n) {
    return label + std::string(n - label.size() - value.size(), ' ') + value;
}

// Every dialog of the form and of its two sub-dialogs with its prompt and
// range, where the sub-dialogs open and what they and the lists show; the
// text fields take their number of characters.
TEST(MonsterEditor, EveryFieldAsksWithItsPromptAndRange) {
    Workspace ws;
    Script s;
    monsters(s.menu()).key("c").settle();
    std::vector<PlacedText> texts = ask_each(s, {
        {{"n"}, "Monster name:"},
        {{"b"}, "Base AC: -21-10"},
        {{"l"}, "Level: 0-20"},
        {{"t"}, "Thaumaturgical resistance: 0-100"},
        {{"s"}, "Starting distance (* 10'): 1-9"},
        {{"m"}, "Moves per round: 0-15"},
        {{"r"}, "Rate of attacks: 0-15"},
        {{"a"}, "Monster attack message:"},
        {{"u"}, "Upper limit appearing: 1-99"},
        {{"g", "n"}, "Number of dice: 1-32"},
        {{"x", "m"}, "Monster special attack message:"},
        {{"x", "r"}, "Range: 0-15"},
    });
    s.key("c").shot("options.png").key("1").shot("option_list.png").key("Esc").key("Esc");
    for (int r = 0; r < 4; r++)
        texts.push_back({"options.png", 48, 64 + 8 * r, 25, dialog_row("Round " + std::to_string(r + 1) + ":", "Random", 25)});
    texts.push_back({"options.png", 48, 100, 9, "<F1=Done>"});
    texts.push_back({"options.png", 128, 100, 12, "<ESC=Cancel>"});
    s.key("x").shot("ranged.png").key("t").shot("kinds.png").key("Esc").key("e").key("End").shot("ranged_extra.png");
    s.key("Esc").key("Esc");
    texts.push_back({"ranged.png", 48, 64, 29, dialog_row("Type:", "None", 29)});
    texts.push_back({"ranged.png", 48, 72, 29, "Message:"});
    texts.push_back({"ranged.png", 48, 80, 29, dialog_row("Damage:", "1d2", 29)});
    texts.push_back({"ranged.png", 48, 88, 29, dialog_row("Extra damage:", "Nothing special", 29)});
    texts.push_back({"ranged.png", 48, 96, 29, dialog_row("Range (* 10'):", "0", 29)});
    texts.push_back({"ranged.png", 48, 108, 9, "<F1=Done>"});
    texts.push_back({"ranged.png", 128, 108, 12, "<ESC=Cancel>"});
    s.key("e").key("End").shot("extra.png").key("Esc");
    s.key("n").type(std::string(20, 'n')).key("Enter");
    s.key("a").type(std::string(20, 'a')).key("Enter");
    s.key("x").key("m").type(std::string(20, 'm')).key("Enter").key("F1");
    s.key("F1").settle();
    save_monsters_as(s, "slots");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript, "");
    expect_texts(run, texts);
    EXPECT_EQ(list_lines(Shot(run.shot("option_list.png")), 240),
              names_from(combat_option_names, COMBAT_OPTION_COUNT, 0, 240));
    EXPECT_EQ(list_lines(Shot(run.shot("kinds.png")), 240), names_from(ranged_kind_names, RANGED_KIND_NAME_COUNT, 0, 240));
    EXPECT_EQ(list_lines(Shot(run.shot("kinds.png")), 240)[3], "Magic: ____");
    EXPECT_EQ(list_lines(Shot(run.shot("extra.png")), 184), names_from(damage_type_names, DAMAGE_TYPE_COUNT, 3, 184));
    EXPECT_EQ(list_lines(Shot(run.shot("ranged_extra.png")), 184),
              names_from(damage_type_names, DAMAGE_TYPE_COUNT, 3, 184));

    MONSTER expected = new_monster_record();
    set_text_field(expected.name, sizeof expected.name, std::string(13, 'n').c_str());
    set_text_field(expected.attack_message, sizeof expected.attack_message, std::string(13, 'a').c_str());
    set_text_field(expected.ranged_message, sizeof expected.ranged_message, std::string(13, 'm').c_str());
    EXPECT_EQ(record(ws.get("slots.mon"), MONSTER_SIZE, BUILTIN_MONSTERS), monster_bytes(expected));
}


// Moving the pointer during a preview is no answer: Up still shows the
// next picture, as the game's waits for a key take no movement for one.
TEST(MonsterEditor, ThePointerMovingKeepsThePreview) {
    Workspace ws;
    Script s;
    monsters(s.menu()).key("c").settle();
    s.key("p").key("P").settle().move_to(200, 100).move_to(150, 60).key("Up").settle().shot("moved.png");
    s.key("x").key("Enter").settle().shot("form.png");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(Shot(run.shot("moved.png")).text_at(28, 156, 6), "     1");
    EXPECT_EQ(Shot(run.shot("form.png")).text_at(16, 144, 36), form_row("Picture number", "1"));
}

}  // namespace
