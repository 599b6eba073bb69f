// The item editor in the running velk: a new item's form, every field
// edited through its dialog and the table saved, read back byte for byte;
// Esc at every level keeping what was there; the item table full at 100;
// the spell that follows an item's type and uses; the user-class groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "screen_texts.h"
#include "engine/members.h"
#include "engine/tables.h"

namespace {

using namespace editor_test;

// The form's thirteen lines, read from the screen.
std::vector<std::string> item_form_lines(const Shot& shot) {
    std::vector<std::string> lines;
    for (int i = 0; i < 13; i++) lines.push_back(shot.text_at(16, 16 + 8 * i, 36));
    return lines;
}

// From the menu into the item list.
Script& items(Script& s) { return s.key("Down").key("Enter"); }
// From the item list back to the menu, the table saved as a new file.
Script& save_as(Script& s, const std::string& name) {
    return s.key("Esc").key("u").settle().key("4").key("c").type(name).key("Enter").key("Esc").settle();
}

Bytes builtin_file() {
    Bytes b;
    for (const ITEM& item : builtin_items) {
        const Bytes r = item_bytes(item);
        b.insert(b.end(), r.begin(), r.end());
    }
    return b;
}

ITEM new_item_record() {
    ITEM item{};
    set_text_field(item.name, sizeof item.name, "item");
    set_text_field(item.attack_verb, sizeof item.attack_verb, "strikes at");
    set_text_field(item.hit_verb, sizeof item.hit_verb, "and hits for");
    item.extra_chance = 100;
    item.spell = -1;
    item.price = 1;
    return item;
}

TEST(ItemEditor, ANewItemShowsItsDefaults) {
    Workspace ws;
    Script s;
    items(s.menu()).key("c").settle().shot("form.png");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    const Shot shot(run.shot("form.png"));
    const std::vector<std::string> expected = {
        form_row("Name:", "item"),           form_row("Item type:", "miscellaneous item"),
        form_row("Price:", "1"),             form_row("User class:", "None"),
        form_row("Armor plus:", "0"),        form_row("Hit plus:", "0"),
        form_row("Damage dice:", "1d2"),     form_row("X-special:", "Nothing special"),
        form_row("Likelihood of x-special:", "100"), form_row("Times useable:", "0"),
        form_row("Spell cast:", "(none)"),   form_row("Cause:", "strikes at"),
        form_row("Effect:", "and hits for")};
    EXPECT_EQ(item_form_lines(shot), expected);
    EXPECT_EQ(shot.text_at(16, 176, 9), "<F1=Done>");
    EXPECT_EQ(shot.text_at(136, 176, 12), "<ESC=Cancel>");
    // The first line is lit, the others not.
    EXPECT_NE(shot.ink_at(16, 16, 5), shot.ink_at(16, 24, 5));
    EXPECT_EQ(shot.ink_at(16, 24, 5), shot.ink_at(16, 32, 5));
}

// Every field through its dialog, stored with F1 and saved: the file holds
// the built-in items and the new one exactly as typed.
TEST(ItemEditor, CreateEditAndSaveAnItem) {
    Workspace ws;
    Script s;
    items(s.menu()).key("c").settle();
    s.key("n").type("Silver Dagger").key("Enter");
    s.key("i").key("Down").key("Enter");                 // hand weapon
    s.key("p").type("250").key("Enter");
    s.key("u").key("Enter").key("Down").key("Down").key("Enter").key("F1");  // Warrior and Rogue
    s.key("a").type("3").key("Enter");
    s.key("h").type("2").key("Enter");
    s.key("d").key("s").key("Down").key("Down").key("Enter").key("n").type("3").key("Enter").key("F1");
    s.key("x").key("Down").key("Enter");                 // poison
    s.key("l").type("25").key("Enter");
    s.key("t").type("10").key("Enter");                  // uses: spell 0
    s.key("s").key("Down").key("Down").key("Enter");     // spell 2
    s.key("C").type("stabs at").key("Enter");
    s.key("E").type("and cuts for").key("Enter");
    s.shot("form.png").key("F1").settle();
    save_as(s, "silver");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript, "");

    ITEM expected = new_item_record();
    set_text_field(expected.name, sizeof expected.name, "Silver Dagger");
    expected.item_type = ITEM_HAND_WEAPON;
    expected.price = 250;
    expected.class_mask = 0x90;
    expected.armor_bonus = 3;
    expected.hit_bonus = 2;
    expected.damage_dice = DICE((2 << 5) | 2);  // 3d6
    expected.extra_damage = DAMAGE_POISON;
    expected.extra_chance = 25;
    expected.uses = 10;
    expected.spell = 2;
    set_text_field(expected.attack_verb, sizeof expected.attack_verb, "stabs at");
    set_text_field(expected.hit_verb, sizeof expected.hit_verb, "and cuts for");
    Bytes file = builtin_file();
    const Bytes r = item_bytes(expected);
    file.insert(file.end(), r.begin(), r.end());
    EXPECT_EQ(ws.get("silver.itm"), file);

    const std::vector<std::string> lines = item_form_lines(Shot(run.shot("form.png")));
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[3], form_row("User class:", "Multiple"));
    EXPECT_EQ(lines[6], form_row("Damage dice:", "3d6"));
    EXPECT_EQ(lines[10], form_row("Spell cast:", builtin_spells[2].code));
}

// Esc in every dialog keeps the value, and Esc on the form drops the work
// record; Esc in the file list of Load Items loads nothing.
TEST(ItemEditor, EscAtEveryLevelKeepsTheOldValues) {
    Workspace ws;
    ws.put("other.itm", item_bytes(new_item_record()));
    Script s;
    s.menu().key("u").settle().key("1").key("Esc").key("Esc").settle();  // Load Items, cancelled
    items(s).key("Enter").settle();                                      // the Torch
    s.key("n").type("XYZ").key("Esc");
    s.key("i").key("Down").key("Esc");
    s.key("p").type("99").key("Esc");
    s.key("u").key("Enter").key("s").key("Esc");
    s.key("a").type("9").key("Esc");
    s.key("h").type("9").key("Esc");
    s.key("d").key("s").key("Down").key("Enter").key("n").type("5").key("Enter").key("Esc");
    s.key("x").key("Down").key("Esc");
    s.key("l").type("5").key("Esc");
    s.key("t").type("9").key("Esc");
    s.key("s").key("Down").key("Esc");
    s.key("c").type("zz").key("Esc");
    s.key("e").type("zz").key("Esc");
    s.shot("torch.png").key("F1").settle();
    s.key("Down").key("Enter").settle();  // the Broadsword, changed and dropped
    s.key("n").type("Changed").key("Enter").key("p").type("5").key("Enter").key("Esc").settle();
    save_as(s, "kept");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(ws.get("kept.itm"), builtin_file());
    const std::vector<std::string> lines = item_form_lines(Shot(run.shot("torch.png")));
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], form_row("Name:", "Torch"));
    EXPECT_EQ(lines[6], form_row("Damage dice:", "4d6"));
    EXPECT_EQ(lines[9], form_row("Times useable:", "5"));
}

// 100 items fill the table: "(create new)" says so and the list stays; at
// 99 the new item is the hundredth.
TEST(ItemEditor, ItemTableFullAtOneHundred) {
    for (int n : {99, 100}) {
        SCOPED_TRACE(n);
        Workspace ws;
        Bytes file;
        for (int i = 0; i < n; i++) {
            ITEM item = new_item_record();
            set_text_field(item.name, sizeof item.name, ("thing " + std::to_string(i)).c_str());
            const Bytes r = item_bytes(item);
            file.insert(file.end(), r.begin(), r.end());
        }
        ws.put("many.itm", file);
        Script s;
        s.menu().key("u").settle().key("1").key("Down").key("Enter").key("Esc").settle();  // Load Items: MANY.ITM
        items(s).key("c").settle();
        if (n == 100) s.shot("full.png").key("Enter");
        s.key("F1").settle();  // the new item's form, or nothing in the list
        save_as(s, "saved");
        const HeadlessRun run = ws.run(s.end().str());
        ASSERT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(run.transcript, n == 100 ? "[message] Item table full!\n" : "");
        const Bytes saved = ws.get("saved.itm");
        EXPECT_EQ(saved.size(), size_t(100 * ITEM_SIZE));
        EXPECT_EQ(record(saved, ITEM_SIZE, 99), n == 100 ? record(file, ITEM_SIZE, 99) : item_bytes(new_item_record()));
        if (n == 100) {
            EXPECT_EQ(Shot(run.shot("full.png")).text_at(28, 153, 16), "Item table full!");
        }
    }
}

// The spell follows the item's ability to cast: uses above 0 and no bow or
// thrown weapon.
TEST(ItemEditor, TheSpellFollowsTypeAndUses) {
    const struct {
        const char* name;
        std::vector<std::string> keys;  // on a new item's form
        int16_t type, uses, spell;
        const char* shown;
    } cases[] = {
        {"uses from 0 to 5", {"t", "5", "Enter"}, ITEM_MISCELLANEOUS, 5, 0, ""},
        {"and back to 0", {"t", "5", "Enter", "t", "0", "Enter"}, ITEM_MISCELLANEOUS, 0, -1, ""},
        {"a wand becomes a bow and a wand again",
         {"i", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter", "t", "1", "0",
          "Enter", "s", "Down", "Down", "Down", "Enter", "i", "Down", "Enter"},
         ITEM_BOW, 10, -1, ""},
        {"a bow becomes a wand",
         {"i", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter", "t", "1", "0",
          "Enter", "s", "Down", "Down", "Down", "Enter", "i", "Down", "Enter", "i", "Up", "Enter"},
         ITEM_WAND, 10, 0, ""},
        {"no spell without uses", {"s", "Enter"}, ITEM_MISCELLANEOUS, 0, -1, "[message] Times useable is set to 0\n"},
        {"no spell for a thrown weapon",
         {"i", "End", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter", "s", "Enter", "t",
          "4", "Enter"},
         ITEM_THROWN_WEAPON, 4, -1, "[message] Bows and thrown weapons cannot throw spells\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace ws;
        Script s;
        items(s.menu()).key("c").settle();
        for (const std::string& k : c.keys) s.key(k);
        s.key("F1").settle();
        save_as(s, "rule");
        const HeadlessRun run = ws.run(s.end().str());
        ASSERT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(run.transcript, c.shown);
        ITEM expected = new_item_record();
        expected.item_type = c.type;
        expected.uses = c.uses;
        expected.spell = c.spell;
        EXPECT_EQ(record(ws.get("rule.itm"), ITEM_SIZE, BUILTIN_ITEMS), item_bytes(expected));
    }
}

// The lower mages share a bit: one of them marks all three, and the form
// shows "Lower mage"; "<Select all>" sets every class, then none.
TEST(ItemEditor, UserClassesMarkTheirGroup) {
    Workspace ws;
    Script s;
    items(s.menu()).key("c").settle().key("u");
    for (int i = 0; i < 7; i++) s.key("Down");
    s.key("Enter").shot("magician.png").key("F1").shot("form.png");
    s.key("u").key("s").shot("all.png").key("s").shot("none.png");
    // The dialog opens again on its first line, Warrior.
    s.key("Down").key("Down").key("Enter").shot("rogue.png").key("F1").shot("rogue_form.png");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    auto marks = [&](const std::string& name) {
        const Shot shot(run.shot(name));
        std::string m;
        for (int k = 0; k < 11; k++) m += shot.glyph_at(108, 52 + 8 * k);
        return m;
    };
    EXPECT_EQ(marks("magician.png"), "      +++  ");
    EXPECT_EQ(Shot(run.shot("magician.png")).text_at(108, 52 + 8 * 7, 9), "+Magician");
    EXPECT_EQ(Shot(run.shot("form.png")).text_at(16, 40, 36), form_row("User class:", "Lower mage"));
    EXPECT_EQ(marks("all.png"), "+++++++++++");
    EXPECT_EQ(marks("none.png"), "           ");
    EXPECT_EQ(marks("rogue.png"), "  +        ");
    EXPECT_EQ(Shot(run.shot("rogue_form.png")).text_at(16, 40, 36), form_row("User class:", "Rogue"));
}

// The pointer does all the keys do: a click on a form line opens its
// dialog, on a list line picks it, on "dn" pages, on "(create new)" makes
// a record, and on the buttons ends the dialog or the form.
TEST(ItemEditor, ClicksDriveTheFormsAndLists) {
    Workspace ws;
    Script s;
    s.menu().click_at(140, 30);                 // the items button
    s.click_at(56, 152).settle();               // "(create new)"
    s.click_at(20, 36).type("77");              // the Price line
    s.click_at(40, 148);                        // the dialog's "<F1=Done>"
    s.click_at(20, 28);                         // the Item type line
    s.click_at(84, 100);                        // its third line: shield
    s.shot("form.png").click_at(20, 180).settle();  // the form's "<F1=Done>"
    s.click_at(264, 152).shot("paged.png");     // "dn"
    s.click_at(56, 84).settle().shot("fifth.png").click_at(140, 180).settle();  // the Mandolin, then "<ESC=Cancel>"
    save_as(s, "clicked");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    const Shot form(run.shot("form.png"));
    EXPECT_EQ(form.text_at(16, 24, 36), form_row("Item type:", "shield"));
    EXPECT_EQ(form.text_at(16, 32, 36), form_row("Price:", "77"));
    EXPECT_EQ(Shot(run.shot("paged.png")).text_at(52, 80, 10), "Mandolin");
    EXPECT_EQ(Shot(run.shot("fifth.png")).text_at(16, 16, 36), form_row("Name:", "Mandolin"));
    ITEM expected = new_item_record();
    expected.item_type = ITEM_SHIELD;
    expected.price = 77;
    const Bytes saved = ws.get("clicked.itm");
    EXPECT_EQ(record(saved, ITEM_SIZE, BUILTIN_ITEMS), item_bytes(expected));
    EXPECT_EQ(record(saved, ITEM_SIZE, 4), item_bytes(builtin_items[4]));
}


// Every dialog of the form with its prompt and range, where it opens, and
// what the lists offer; the text fields take their number of characters.
TEST(ItemEditor, EveryFieldAsksWithItsPromptAndRange) {
    Workspace ws;
    Script s;
    items(s.menu()).key("c").settle();
    std::vector<PlacedText> texts = ask_each(s, {
        {{"n"}, "Item name:"},
        {{"p"}, "Price 0-32000"},
        {{"a"}, "Armor plus 0-15"},
        {{"h"}, "Hit plus 0-15"},
        {{"l"}, "Likelihood of extra damage 0-100"},
        {{"t"}, "Times usable (255=no limit) 0-255"},
        {{"c"}, "Cause:"},
        {{"e"}, "Effect:"},
        {{"d", "n"}, "Number of dice: 1-32"},
    });
    // The number dialog's buttons, the dice and user-class dialogs in
    // their places.
    texts.push_back({"ask1.png", 36, 144, 9, "<F1=Done>"});
    texts.push_back({"ask1.png", 140, 144, 12, "<ESC=Cancel>"});
    texts.push_back({"ask1.png", 28, 136, 6, "     1"});
    s.key("d").shot("dice.png").key("Esc");
    texts.push_back({"dice.png", 48, 72, 11, "Select dice"});
    texts.push_back({"dice.png", 48, 88, 25, "Sides:                  2"});
    texts.push_back({"dice.png", 48, 96, 25, "Number of dice:         1"});
    texts.push_back({"dice.png", 48, 108, 9, "<F1=Done>"});
    texts.push_back({"dice.png", 132, 108, 12, "<ESC=Cancel>"});
    s.key("u").shot("classes.png").key("Esc");
    texts.push_back({"classes.png", 108, 28, 19, "select one or more:"});
    texts.push_back({"classes.png", 108, 32 + 20, 8, " Warrior"});
    texts.push_back({"classes.png", 108, 112 + 20, 9, " Archmage"});
    texts.push_back({"classes.png", 108, 144, 9, "<F1=Done>"});
    texts.push_back({"classes.png", 188, 144, 12, "<ESC=Cancel>"});
    texts.push_back({"classes.png", 108, 152, 12, "<Select all>"});
    // The lists at their ends: all thirteen types, the damage types up to
    // "Critical hit".
    s.key("i").key("End").shot("types.png").key("Esc");
    s.key("x").key("End").shot("specials.png").key("Esc");
    // Each text field takes its number of characters and no more.
    s.key("n").type(std::string(30, 'n')).key("Enter");
    s.key("c").type(std::string(30, 'c')).key("Enter");
    s.key("e").type(std::string(30, 'e')).key("Enter");
    s.key("F1").settle();
    save_as(s, "slots");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript, "");
    expect_texts(run, texts);
    EXPECT_EQ(list_lines(Shot(run.shot("types.png")), 184), names_from(item_type_names, ITEM_TYPE_COUNT, 5, 184));
    EXPECT_EQ(Shot(run.shot("types.png")).text_at(232, 140, 2), "up");
    EXPECT_EQ(list_lines(Shot(run.shot("specials.png")), 240), names_from(damage_type_names, 9, 1, 240));

    ITEM expected = new_item_record();
    set_text_field(expected.name, sizeof expected.name, std::string(24, 'n').c_str());
    set_text_field(expected.attack_verb, sizeof expected.attack_verb, std::string(23, 'c').c_str());
    set_text_field(expected.hit_verb, sizeof expected.hit_verb, std::string(23, 'e').c_str());
    EXPECT_EQ(record(ws.get("slots.itm"), ITEM_SIZE, BUILTIN_ITEMS), item_bytes(expected));
}


// A click on a dialog's background or title is no key: it types nothing
// (the field editor would repeat the key last typed).
TEST(ItemEditor, ClicksOnADialogTypeNothing) {
    Workspace ws;
    Script s;
    items(s.menu()).key("c").settle();
    s.key("p").type("5").click_at(250, 128).click_at(40, 125).key("Enter");
    s.key("n").type("ab").click_at(250, 128).click_at(30, 137).key("Enter");
    s.key("F1").settle();
    save_as(s, "clicks");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    ITEM expected = new_item_record();
    expected.price = 5;
    set_text_field(expected.name, sizeof expected.name, "ab");
    EXPECT_EQ(record(ws.get("clicks.itm"), ITEM_SIZE, BUILTIN_ITEMS), item_bytes(expected));
}

// Up or Down while the pointer has lit a button of the list, or lit
// nothing, lights the first line again (taken literally, the highlight
// would walk through the buttons, or from nothing onto the window's
// background).
TEST(ItemEditor, KeysFromAListButtonComeBackToTheFirstLine) {
    const struct {
        int x, y;  // where the pointer rests
        const char* key;
    } cases[] = {{264, 152, "Down"}, {264, 144, "Up"}, {108, 152, "Down"}, {300, 190, "Down"}, {300, 190, "Up"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + c.key);
        Workspace ws;
        Script s;
        items(s.menu()).move_to(c.x, c.y).key(c.key).key("Enter").settle().shot("form.png");
        const HeadlessRun run = ws.run(s.end().str());
        ASSERT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(Shot(run.shot("form.png")).text_at(16, 16, 36), form_row("Name:", "Torch"));
    }
}

}  // namespace
