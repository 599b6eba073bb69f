// The spell editor in the running velk: a new spell's form, every field
// edited and the table saved, read back byte for byte; the range kind
// switched without a dialog; the parameters some effects ask for; and a
// parameter below -1 that must not open the monster list as a create mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "screen_texts.h"
#include "engine/tables.h"

namespace {

using namespace editor_test;

std::vector<std::string> form_lines(const Shot& shot, int lines) {
    std::vector<std::string> out;
    for (int i = 0; i < lines; i++) out.push_back(shot.text_at(16, 16 + 8 * i, 36));
    return out;
}

Script& spells(Script& s) { return s.key("Down").key("Down").key("Enter"); }
Script& save_spells_as(Script& s, const std::string& name) {
    return s.key("Esc").key("u").settle().key("5").key("c").type(name).key("Enter");
}

SPELL new_spell_record() {
    SPELL spell{};
    set_text_field(spell.name, sizeof spell.name, "spell");
    set_text_field(spell.code, sizeof spell.code, "AAAA");
    set_text_field(spell.message, sizeof spell.message, "A spell goes off.");
    spell.level = 1;
    spell.cost = 1;
    spell.range = 1;
    return spell;
}

Bytes builtin_spell_file() {
    Bytes b;
    for (const SPELL& spell : builtin_spells) {
        const Bytes r = spell_bytes(spell);
        b.insert(b.end(), r.begin(), r.end());
    }
    return b;
}

TEST(SpellEditor, ANewSpellShowsItsDefaults) {
    Workspace ws;
    Script s;
    spells(s.menu()).key("c").settle().shot("form.png");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    const std::vector<std::string> expected = {
        form_row("Name", "spell"),          form_row("Code (4 letter max.)", "AAAA"), form_row("Mage class", "Conjurer"),
        form_row("Level", "1"),             form_row("Points needed", "1"),           form_row("Range (* 10')", "1"),
        form_row("Effective range", "Normal"), form_row("Type", "Heal"),              form_row("Area/Target", "N/A"),
        form_row("Healing/Damage Dice", "1d2"), form_row("Duration", "One Turn"),     form_row("Spell effect", "A spell goes off.")};
    EXPECT_EQ(form_lines(Shot(run.shot("form.png")), 12), expected);
}

TEST(SpellEditor, CreateEditAndSaveASpell) {
    Workspace ws;
    Script s;
    spells(s.menu()).key("c").settle();
    s.key("n").type("Frost Bolt").key("Enter");
    s.key("c").type("FRBLX").key("Enter");              // four letters at most
    s.key("m").key("Down").key("Down").key("Enter");     // Sorcerer
    s.key("l").type("5").key("Enter");
    s.key("p").type("12").key("Enter");
    s.key("r").type("6").key("Enter");
    s.key("e");                                          // Double
    s.key("t");
    for (int i = 0; i < 9; i++) s.key("Down");
    s.key("Enter");                                      // Damage: nothing more asked
    s.key("a").key("Down").key("Enter");                 // Single Target
    s.key("H").key("s").key("Down").key("Down").key("Down").key("Enter").key("n").type("4").key("Enter").key("F1");
    s.key("D").key("Down").key("Down").key("Enter");     // Medium
    s.key("S").type("Ice cuts").key("Enter");
    s.shot("form.png").key("F1").settle();
    save_spells_as(s, "frost");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript, "");

    SPELL expected = new_spell_record();
    set_text_field(expected.name, sizeof expected.name, "Frost Bolt");
    set_text_field(expected.code, sizeof expected.code, "FRBL");
    expected.school = SCHOOL_SORCERER;
    expected.level = 5;
    expected.cost = 12;
    expected.range = 6;
    expected.range_kind = RANGE_DOUBLE;
    expected.effect = EFFECT_DAMAGE;
    expected.target = TARGET_SINGLE;
    expected.dice = DICE((3 << 5) | 3);  // 4d8
    expected.duration = DURATION_MEDIUM;
    set_text_field(expected.message, sizeof expected.message, "Ice cuts");
    Bytes file = builtin_spell_file();
    const Bytes r = spell_bytes(expected);
    file.insert(file.end(), r.begin(), r.end());
    EXPECT_EQ(ws.get("frost.spl"), file);

    const std::vector<std::string> lines = form_lines(Shot(run.shot("form.png")), 12);
    EXPECT_EQ(lines[2], form_row("Mage class", "Sorcerer"));
    EXPECT_EQ(lines[6], form_row("Effective range", "Double"));
    EXPECT_EQ(lines[9], form_row("Healing/Damage Dice", "4d8"));
}

TEST(SpellEditor, EffectiveRangeSwitchesWithoutADialog) {
    Workspace ws;
    Script s;
    spells(s.menu()).key("c").settle();
    for (int i = 0; i < 3; i++) s.key("e").shot(std::to_string(i) + ".png");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    const char* shown[3] = {"Double", "Normal", "Double"};
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(Shot(run.shot(std::to_string(i) + ".png")).text_at(16, 64, 36), form_row("Effective range", shown[i]));
}

// Armor Class Bonus asks for the bonus; Heal asks nothing and keeps the
// parameter; a summon opens the monster list. A parameter left below -1
// opens that list with no current entry and without "(create new)": 'C'
// makes no monster and Esc keeps the parameter.
TEST(SpellEditor, EffectsAskForTheirParameter) {
    Workspace ws;
    Script s;
    spells(s.menu()).key("c").settle();
    s.key("t").key("End").key("Down").key("Enter").shot("bonus.png").type("-5").key("Enter");  // AC bonus
    s.key("t").key("Home").key("Up").key("Up").key("Up").key("Up").key("Enter").shot("heal.png");  // Heal
    s.key("t").key("End").key("Up").key("Up").key("Up").key("Up").key("Enter").shot("summon.png");  // Summon
    s.key("c").key("Esc").key("F1").settle();
    save_spells_as(s, "params");
    s.key("6").key("c").type("monsters").key("Enter");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript, "");

    EXPECT_EQ(Shot(run.shot("bonus.png")).text_at(28, 124, 30), "Bonus to AC -10-10");
    EXPECT_EQ(Shot(run.shot("heal.png")).text_at(16, 72, 36), form_row("Type", "Heal"));
    const Shot summon(run.shot("summon.png"));
    EXPECT_EQ(summon.text_at(52, 56, 11), "Select one:");
    EXPECT_EQ(summon.text_at(52, 80, 10), "Orc");
    EXPECT_EQ(summon.text_at(52, 148, 6), "");  // no "(create new)"
    EXPECT_EQ(summon.text_at(108, 148, 12), "<ESC=Cancel>");

    SPELL expected = new_spell_record();
    expected.effect = EFFECT_SUMMON_MONSTER;
    expected.parameter = -5;
    EXPECT_EQ(record(ws.get("params.spl"), SPELL_SIZE, BUILTIN_SPELLS), spell_bytes(expected));
    EXPECT_EQ(ws.get("monsters.mon").size(), size_t(BUILTIN_MONSTERS * MONSTER_SIZE));
}

// A summon's parameter is the current entry of the monster list, which Esc
// keeps.
TEST(SpellEditor, SummonPicksTheMonster) {
    Workspace ws;
    Script s;
    spells(s.menu()).key("c").settle();
    s.key("t");
    for (int i = 0; i < 18; i++) s.key("Down");
    s.key("Enter").key("Down").key("Down").key("Down").key("Enter");  // Summon Monster: the skeleton
    s.key("t").key("Enter").shot("current.png").key("Esc").key("F1").settle();
    save_spells_as(s, "summon");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    const Shot current(run.shot("current.png"));
    EXPECT_NE(current.ink_at(52, 104, 8), current.ink_at(52, 96, 8));  // the skeleton's line is lit
    SPELL expected = new_spell_record();
    expected.effect = EFFECT_SUMMON_MONSTER;
    expected.parameter = 3;
    EXPECT_EQ(record(ws.get("summon.spl"), SPELL_SIZE, BUILTIN_SPELLS), spell_bytes(expected));
}

TEST(SpellEditor, EscOnTheFormKeepsTheSpell) {
    Workspace ws;
    Script s;
    spells(s.menu()).key("Enter").settle();
    s.key("n").type("Changed").key("Enter").key("l").type("8").key("Enter").key("e").key("Esc").settle();
    save_spells_as(s, "same");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(ws.get("same.spl"), builtin_spell_file());
}


// Every dialog of the form with its prompt and range, the effects' own
// questions, what the lists offer; the text fields take their number of
// characters.
TEST(SpellEditor, EveryFieldAsksWithItsPromptAndRange) {
    Workspace ws;
    Script s;
    spells(s.menu()).key("c").settle();
    std::vector<PlacedText> texts = ask_each(s, {
        {{"n"}, "Spell name:"},
        {{"c"}, "Spell code:"},
        {{"l"}, "Spell level 1-8"},
        {{"p"}, "Spell points 0-255"},
        {{"r"}, "Spell range (* 10') 0-9"},
        {{"s"}, "Spell effect message:"},
        {{"h", "n"}, "Number of dice: 1-32"},
        // From Heal at the top: End shows entries 22-29 with the light on
        // 22, Light; two down is Hit Bonus.
        {{"t", "End", "Down", "Down", "Enter"}, "Bonus to hit -10-10", {"Esc"}},
        // From Hit Bonus on the fifth line: End, then three down to 29.
        {{"t", "End", "Down", "Down", "Down", "Enter"}, "Regeneration amount -50-50", {"Esc"}},
    });
    // Esc keeps Regenerate Torv Songs, which asks for its amount again.
    s.key("t").key("End").shot("effects.png").key("Esc").key("Esc");
    s.key("a").shot("targets.png").key("Esc");
    s.key("d").shot("durations.png").key("Esc");
    s.key("m").shot("schools.png").key("Esc");
    s.key("n").type(std::string(32, 'n')).key("Enter");
    s.key("s").type(std::string(32, 's')).key("Enter");
    s.key("F1").settle();
    save_spells_as(s, "slots");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript, "");
    expect_texts(run, texts);
    EXPECT_EQ(list_lines(Shot(run.shot("effects.png")), 240), names_from(spell_effect_names, SPELL_EFFECT_COUNT, 22, 240));
    EXPECT_EQ(list_lines(Shot(run.shot("targets.png")), 240), names_from(target_names, TARGET_COUNT, 0, 240));
    EXPECT_EQ(list_lines(Shot(run.shot("durations.png")), 240), names_from(duration_names, DURATION_COUNT, 0, 240));
    const char* const schools[] = {" Conjurer", " Magician", " Sorcerer", " Wizard", " Archmage"};
    EXPECT_EQ(list_lines(Shot(run.shot("schools.png")), 184), names_from(schools, 5, 0, 184));

    SPELL expected = new_spell_record();
    set_text_field(expected.name, sizeof expected.name, std::string(28, 'n').c_str());
    set_text_field(expected.message, sizeof expected.message, std::string(21, 's').c_str());
    expected.effect = EFFECT_REGENERATE_SONGS;
    EXPECT_EQ(record(ws.get("slots.spl"), SPELL_SIZE, BUILTIN_SPELLS), spell_bytes(expected));
}

}  // namespace
