// The file menu in the running velk: the spell list of the built-in
// spells, Test Map into the sample town and back, and quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "screen_texts.h"
#include "engine/tables.h"

namespace {

using namespace editor_test;

// The list of the ten built-in spells: every school with its eight levels,
// each level also without spells, each spell in seven lines.
const char kBuiltinSpellList[] =
    "Class:  Conjurer\n"
    "Level: 1\n"
    "\n"
    "Name: Mage Flame\n"
    "Code: MAFL\n"
    "Points: 2   Range: 30   Extra range: Normal\n"
    "Type: Light\n"
    "Target: N/A\n"
    "Dice: 1d4   Duration: Long\n"
    "Effect: A glow surrounds you. <target>\n"
    "\n"
    "Name: Arc Fire\n"
    "Code: ARFI\n"
    "Points: 2   Range: 40   Extra range: Normal\n"
    "Type: Damage\n"
    "Target: Single Target\n"
    "Dice: 1d6   Duration: One Turn\n"
    "Effect: Flame surrounds <target>\n"
    "\n"
    "Level: 2\n"
    "\n"
    "Name: Cure\n"
    "Code: CURE\n"
    "Points: 4   Range: 0   Extra range: Normal\n"
    "Type: Heal\n"
    "Target: Single Target\n"
    "Dice: 1d8   Duration: One Turn\n"
    "Effect: White light envelops <target>\n"
    "\n"
    "Name: War Strike\n"
    "Code: WAST\n"
    "Points: 5   Range: 30   Extra range: Double\n"
    "Type: Damage\n"
    "Target: Group Target\n"
    "Dice: 5d4   Duration: One Turn\n"
    "Effect: Lightning strikes <target>\n"
    "\n"
    "Level: 3\n"
    "\n"
    "Name: Instant Wolf\n"
    "Code: INWO\n"
    "Points: 6   Range: 10   Extra range: Normal\n"
    "Type: Summon Monster   Name: Wolf\n"
    "Target: N/A\n"
    "Dice: 1d2   Duration: Permanent\n"
    "Effect: A wolf appears! <target>\n"
    "\n"
    "Level: 4\n"
    "\n"
    "Level: 5\n"
    "\n"
    "Level: 6\n"
    "\n"
    "Level: 7\n"
    "\n"
    "Level: 8\n"
    "\n"
    "Class:  Magician\n"
    "Level: 1\n"
    "\n"
    "Name: Trap Zap\n"
    "Code: TRZP\n"
    "Points: 1   Range: 30   Extra range: Normal\n"
    "Type: Trap Destruction\n"
    "Target: N/A\n"
    "Dice: 1d2   Duration: One Turn\n"
    "Effect: A magic field forms. <target>\n"
    "\n"
    "Name: Accuracy Aid\n"
    "Code: ACAI\n"
    "Points: 4   Range: 10   Extra range: Normal\n"
    "Type: Hit Bonus   Bonus: 2\n"
    "Target: Group Target\n"
    "Dice: 1d2   Duration: Combat\n"
    "Effect: Inspiration fills <target>\n"
    "\n"
    "Level: 2\n"
    "\n"
    "Name: Scry Sight\n"
    "Code: SCSI\n"
    "Points: 4   Range: 40   Extra range: Normal\n"
    "Type: Scry Sight\n"
    "Target: N/A\n"
    "Dice: 1d2   Duration: One Turn\n"
    "Effect:  <target>\n"
    "\n"
    "Name: Mystic Shield\n"
    "Code: MYSH\n"
    "Points: 4   Range: 10   Extra range: Normal\n"
    "Type: Armor Class Bonus   Bonus: 4\n"
    "Target: Group Target\n"
    "Dice: 1d2   Duration: Medium\n"
    "Effect: A blue glow surrounds <target>\n"
    "\n"
    "Level: 3\n"
    "\n"
    "Name: Dispel Magic\n"
    "Code: DIMA\n"
    "Points: 6   Range: 10   Extra range: Normal\n"
    "Type: Dispel Magic\n"
    "Target: Group Target\n"
    "Dice: 1d2   Duration: One Turn\n"
    "Effect: Magic is dispelled on <target>\n"
    "\n"
    "Level: 4\n"
    "\n"
    "Level: 5\n"
    "\n"
    "Level: 6\n"
    "\n"
    "Level: 7\n"
    "\n"
    "Level: 8\n"
    "\n"
    "Class:  Sorcerer\n"
    "Level: 1\n"
    "\n"
    "Level: 2\n"
    "\n"
    "Level: 3\n"
    "\n"
    "Level: 4\n"
    "\n"
    "Level: 5\n"
    "\n"
    "Level: 6\n"
    "\n"
    "Level: 7\n"
    "\n"
    "Level: 8\n"
    "\n"
    "Class:  Wizard\n"
    "Level: 1\n"
    "\n"
    "Level: 2\n"
    "\n"
    "Level: 3\n"
    "\n"
    "Level: 4\n"
    "\n"
    "Level: 5\n"
    "\n"
    "Level: 6\n"
    "\n"
    "Level: 7\n"
    "\n"
    "Level: 8\n"
    "\n"
    "Class:  Archmage\n"
    "Level: 1\n"
    "\n"
    "Level: 2\n"
    "\n"
    "Level: 3\n"
    "\n"
    "Level: 4\n"
    "\n"
    "Level: 5\n"
    "\n"
    "Level: 6\n"
    "\n"
    "Level: 7\n"
    "\n"
    "Level: 8\n"
    "\n";

// Goes from the main menu to the file menu, so the script must already have waited for the main
// menu with menu(). The settle() matters: a key sent during the fade would only end the fade and
// be lost to the menu. It returns the same script, so the keys for the menu can be chained on.
Script& file_menu(Script& s) { return s.key("u").settle(); }

// No spell file is loaded first, so the list shows what the editor starts with. The run ends by
// the script's "end" with the editor still open, which gives status 3; a quit through the menu
// gives 1, as the quit test below shows.
TEST(SpellList, TheBuiltInSpells) {
    Workspace ws;
    Script s;
    file_menu(s.menu()).key("7").type("spells.txt").key("Enter");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    // The list goes to the named file alone; nothing of it may show up in the transcript.
    EXPECT_EQ(run.transcript, "");
    const Bytes file = ws.get("spells.txt");
    std::string text(file.begin(), file.end());
    // Every line ends in CR LF, and nothing else ends one.
    std::string lf;
    // Checks the line ends and builds the text to compare in one pass: each CR is dropped and the
    // rest kept, so "Level: 1\r\n" becomes "Level: 1\n". A CR as the very last character is no
    // read out of bounds: text[size()] is the terminating zero, and the check fails as it should.
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\r') {
            EXPECT_EQ(text[i + 1], '\n') << "at " << i;
            continue;
        }
        // The test of i comes first so that a line feed at the very start does not look at the
        // character before the string.
        EXPECT_TRUE(text[i] != '\n' || (i > 0 && text[i - 1] == '\r')) << "a bare line feed at " << i;
        lf += text[i];
    }
    EXPECT_EQ(lf, kBuiltinSpellList);
    // The counts follow from the layout: 5 classes of 8 levels make 40 level lines, and the spells
    // are 5 of the Conjurer and 5 of the Magician.
    EXPECT_EQ(count(lf, "Class: "), 5);
    EXPECT_EQ(count(lf, "Level: "), 40);
    // The line feed before "Name: " is needed: Instant Wolf's type line also holds "Name: Wolf",
    // and without it the count would be 11.
    EXPECT_EQ(count(lf, "\nName: "), 10);
    EXPECT_EQ(count(lf, "Effect: "), 10);
}

// A summon of a monster the table does not hold names none; the escape of
// a question writes nothing.
TEST(SpellList, SummonsOfMissingMonstersAndNoFile) {
    Workspace ws;
    SPELL spells[3] = {};
    // 150 and -1 name no monster, one beyond each end of the table; 9 is the City Guard and shows
    // that a valid number still gets its name. The -1 goes to the illusion, so both summoning
    // effects meet a missing monster.
    const int16_t parameters[3] = {150, -1, 9};
    for (int i = 0; i < 3; i++) {
        set_text_field(spells[i].name, sizeof spells[i].name, ("Call " + std::to_string(i)).c_str());
        set_text_field(spells[i].code, sizeof spells[i].code, "CALL");
        // The list has headings for levels 1 to 8 only, and the zeroed record would leave the
        // level at 0. The fields not set here stay zero, which is why points and range are
        // expected as 0 below.
        spells[i].level = 1;
        spells[i].effect = i == 1 ? EFFECT_SUMMON_ILLUSION : EFFECT_SUMMON_MONSTER;
        spells[i].parameter = parameters[i];
    }
    Bytes file;
    // A spell file is the encoded records one after the other with no head, here 3 * SPELL_SIZE
    // bytes.
    for (const SPELL& sp : spells) {
        const Bytes r = spell_bytes(sp);
        file.insert(file.end(), r.begin(), r.end());
    }
    // The file must be there before the run starts. The script answers the load list with Enter
    // alone, so it counts on CALLS.SPL being the line lit when the list opens.
    ws.put("calls.spl", file);
    Script s;
    file_menu(s.menu()).key("2").key("Enter").key("7").type("calls.txt").key("Enter");  // Load CALLS.SPL
    // Escapes the question twice: once with a name typed, which must be thrown away, and once with
    // nothing typed.
    s.key("7").type("none.txt").key("Esc").key("7").key("Esc");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    const Bytes list = ws.get("calls.txt");
    const std::string text(list.begin(), list.end());
    // The match starts at the spell's name, so it ties the undefined monster to the first record,
    // the one with 150.
    EXPECT_NE(text.find("Name: Call 0\r\nCode: CALL\r\nPoints: 0   Range: 0   Extra range: Normal\r\n"
                        "Type: Summon Monster   Name: <undefined>\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Type: Summon Illusion   Name: <undefined>\r\n"), std::string::npos);
    EXPECT_NE(text.find("Type: Summon Monster   Name: City Guard\r\n"), std::string::npos);
    EXPECT_FALSE(ws.has("none.txt"));
}

// Test Map: the town picked, the guild's square typed, the way out chosen;
// the built-in party in the guild, out of its door and back to the file
// menu with Test Map lit; the editor's picture after it again.
TEST(TestMap, IntoTheTownAndBack) {
    // One run passes through editor, game and editor again. The transcript proves the order of
    // events, the screenshots what stood on the screen at each stop.
    Workspace ws;
    Script s;
    file_menu(s.menu()).key("8").key("Down").key("Enter");  // TOWN.MAP
    // X is asked before Y, so the guild is at column 11, row 20.
    s.type("11").key("Enter").type("20").key("Enter");
    s.key("Down").key("Down").key("Enter");  // south, through the guild's door
    s.wait("3s").shot("guild.png").key("e").wait("2s").shot("town.png");
    s.key("v").key("v");  // the silent sound module still answers
    // The game takes "y" at once; the editor's own quit question needs Enter after it.
    s.key("q").key("y").wait("2s").shot("back.png");
    s.key("Esc").settle().shot("menu.png");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    const std::string& t = run.transcript;
    const size_t guild = t.find("Thou art in the Guild of Adventurers.\n");
    const size_t out = t.find("Exit the guild.\n");
    const size_t quit = t.find("Your game will not be saved. Do you want to quit?\n");
    ASSERT_NE(guild, std::string::npos) << t;
    ASSERT_NE(out, std::string::npos) << t;
    ASSERT_NE(quit, std::string::npos) << t;
    // A missing sound text needs no check of its own: find then gives npos, the largest size_t,
    // and the comparison with quit below fails.
    const size_t sound = t.find(">Sound off.\n>Sound on.\n>");
    EXPECT_LT(guild, out);
    EXPECT_LT(out, sound);
    EXPECT_LT(sound, quit);
    EXPECT_EQ(t.find("Ouch!"), std::string::npos) << t;  // out of the door, not into a wall

    // The seven built-in characters, in the party lines.
    const Shot g(run.shot("guild.png"));
    // The party lines are 8 pixels apart, so the first is at 144 and the seventh at 144 + 6 * 8 =
    // 192.
    EXPECT_EQ(g.text_at(10, 144, 7), "Brannoc");
    EXPECT_EQ(g.text_at(10, 192, 5), "Veyra");
    // The town's view is no longer the guild's picture.
    const Shot town(run.shot("town.png"));
    // The view compared is 112 by 88 pixels, 9856 in all; more than about a tenth of them must
    // differ.
    int changed = 0;
    for (int y = 15; y < 103; y++)
        for (int x = 16; x < 128; x++) changed += town.at(x, y) != g.at(x, y);
    EXPECT_GT(changed, 1000);

    const Shot back(run.shot("back.png"));
    // Lines are 8 pixels apart from 16 on, and two of them are blank, which puts "8)" at 16 + 9 *
    // 8 = 88.
    EXPECT_EQ(back.text_at(16, 16, 13), "1) Load Items");
    EXPECT_EQ(back.text_at(16, 88, 11), "8) Test Map");
    EXPECT_NE(back.ink_at(16, 88, 2), back.ink_at(16, 80, 2));  // lit
    // Two unlit lines share one ink, so the difference just above comes from the highlight on Test
    // Map.
    EXPECT_EQ(back.ink_at(16, 16, 2), back.ink_at(16, 80, 2));

    const PALETTE_SET palette = kit_palette("edit.pac");
    const Bytes editor = full_picture_pixels("editor.pic");
    // The script never moves the pointer, so it still stands at its start, (220, 0). Skip leaves
    // out x 218 to 237 and y 0 to 17 around it; every other pixel must match.
    EXPECT_EQ(differing_pixels(Shot(run.shot("menu.png")), 0, 0, 319, 199, editor, 320, 0, 0, palette,
                               Skip{220, 0}),
              0);
}

// Any question of Test Map cancelled ends it with nothing changed.
TEST(TestMap, CancelledQuestionsEndIt) {
    // Each case goes one question further before Esc: the map, X, Y, the facing.
    const std::vector<std::vector<std::string>> cancels = {
        {"Esc"},
        {"Enter", "Esc"},
        {"Enter", "5", "Enter", "Esc"},
        {"Enter", "5", "Enter", "5", "Enter", "Esc"},
    };
    for (const auto& keys : cancels) {
        // The numbers of keys are 1, 2, 4 and 6, so the size alone tells the cases apart.
        SCOPED_TRACE(keys.size());
        Workspace ws;
        Script s;
        file_menu(s.menu()).key("8");
        for (const std::string& k : keys) s.key(k);
        s.wait("1s").shot("menu.png");
        const HeadlessRun run = ws.run(s.end().str());
        ASSERT_EQ(run.status, 3) << run.err;
        // An empty transcript shows that the game never began.
        EXPECT_EQ(run.transcript, "");
        const Shot shot(run.shot("menu.png"));
        EXPECT_EQ(shot.text_at(16, 16, 13), "1) Load Items");
        // The highlight stays on Test Map after the cancel.
        EXPECT_NE(shot.ink_at(16, 88, 2), shot.ink_at(16, 80, 2));
    }
}

// Quitting asks first: "y" or "yes" in any case ends the editor, anything
// else or Esc leaves the menu as it was.
TEST(FileMenu, QuitAfterTheQuestion) {
    // The third case stays in the menu through "n", Esc and "ye", so a mere beginning of "yes"
    // does not count. The fourth shows that a refusal does not stop a later "Y" from quitting.
    const struct {
        std::vector<std::string> keys;
        int status;
    } cases[] = {
        {{"q", "y", "Enter"}, 1},
        {{"Q", "Y", "E", "S", "Enter"}, 1},
        {{"q", "n", "Enter", "q", "Esc", "q", "y", "e", "Enter"}, 3},
        {{"q", "n", "o", "Enter", "q", "Y", "Enter"}, 1},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const std::string& k : c.keys) name += k;
        SCOPED_TRACE(name);
        Workspace ws;
        Script s;
        file_menu(s.menu());
        for (const std::string& k : c.keys) s.key(k);
        s.shot("after.png");
        const HeadlessRun run = ws.run(s.end().str());
        EXPECT_EQ(run.status, c.status) << run.err;
        // After a quit there is no menu left to look at, so the shot is read only when the editor
        // outlived the script.
        if (c.status == 3) {
            EXPECT_EQ(Shot(run.shot("after.png")).text_at(16, 112, 12), "Q) Quit VELK");
        }
    }
}


// The menu's lines and buttons in their places, and every question its
// commands ask, with the lists they open.
TEST(FileMenu, LinesAndQuestionsInTheirPlaces) {
    Workspace ws;
    Script s;
    file_menu(s.menu()).shot("menu.png");
    s.key("1").shot("load.png").key("Esc");
    // "c" picks the (create new) button of the save list, which leads to the question for a name.
    s.key("4").shot("save.png").key("c").shot("name.png").key("Esc");
    s.key("7").shot("print.png").key("Esc");
    // The facing is asked only once X and Y are accepted; the 0 for Y is the lowest value the
    // question allows.
    s.key("8").key("Enter").shot("x.png").type("3").key("Enter").shot("y.png").type("0").key("Enter");
    s.shot("facing.png").key("Esc");
    s.key("q").shot("quit.png").key("Esc");
    const HeadlessRun run = ws.run(s.end().str());
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript, "");
    // Each row gives the shot, the place, the number of characters read and the text expected.
    // Trailing blanks are dropped in reading, so "" stands for an empty stretch, and a width
    // beyond the text also catches stray characters after it.
    std::vector<PlacedText> texts = {
        {"menu.png", 16, 16, 20, "1) Load Items"},   {"menu.png", 16, 24, 20, "2) Load Spells"},
        {"menu.png", 16, 32, 20, "3) Load Monsters"}, {"menu.png", 16, 40, 20, ""},
        {"menu.png", 16, 48, 20, "4) Save Items"},   {"menu.png", 16, 56, 20, "5) Save Spells"},
        {"menu.png", 16, 64, 20, "6) Save Monsters"}, {"menu.png", 16, 72, 20, ""},
        {"menu.png", 16, 80, 20, "7) Print Spells"}, {"menu.png", 16, 88, 20, "8) Test Map"},
        {"menu.png", 16, 96, 20, "9) Build Game"},   {"menu.png", 16, 104, 20, ""},
        {"menu.png", 16, 112, 20, "Q) Quit VELK"},   {"menu.png", 16, 176, 9, "<F1=Done>"},
        {"menu.png", 136, 176, 12, "<ESC=Cancel>"},
        // Loading offers the files only; saving a new file too.
        {"load.png", 52, 56, 11, "Select one:"},     {"load.png", 52, 80, 20, "DEFAULT.ITM"},
        {"load.png", 52, 148, 6, ""},                {"load.png", 108, 148, 12, "<ESC=Cancel>"},
        {"save.png", 52, 80, 20, "DEFAULT.ITM"},     {"save.png", 52, 148, 12, "(create new)"},
        {"save.png", 158, 148, 12, "<ESC=Cancel>"},
        dialog_title("name.png", "New file name (8 letters max.):"),
        dialog_title("print.png", "Print spell list to what file?"),
        dialog_title("x.png", "X coordinate of guild 0-21"),
        dialog_title("y.png", "Y coordinate of guild 0-21"),
        {"x.png", 28, 136, 6, "    -1"},
        {"y.png", 28, 136, 6, "    -1"},
        dialog_title("quit.png", "Are you sure you want to quit?"),
    };
    expect_texts(run, texts);
    // The list must show the four entries of direction_names, so the expected names are taken from
    // that table and not repeated here.
    EXPECT_EQ(list_lines(Shot(run.shot("facing.png")), 184), names_from(direction_names, 4, 0, 184));
}

}  // namespace
