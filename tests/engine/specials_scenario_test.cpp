// Special squares in the running game, through its keys, on small maps of
// our own: the pit, the riddle and the spinner, chests searched, disarmed,
// opened and springing their trap, the shop by day and at night, each path
// of the review board, a teleport to another map, and fights that squares
// set up or force.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/members.h"
#include "engine/specials.h"
#include "engine/tables.h"
#include "game_fixture.h"
#include "pc/png.h"
#include "scene_pictures.h"
#include "sound/wav_analysis.h"
#include "special_lines.h"
#include "world_machine.h"

namespace {

using namespace game_test;
using special_test::do_line;
using special_test::if_line;
using special_test::program;
using world_test::MapFixture;

Bytes records(const std::vector<MEMBER>& members) {
    Bytes b(members.size() * MEMBER_SIZE);
    for (size_t i = 0; i < members.size(); i++) encode_member(&members[i], b.data() + i * MEMBER_SIZE);
    return b;
}

// The roster's first character, who leaves the guild alone: a sturdy
// Warrior who never saves against anything.
MEMBER hero(const char* name = "Hild") {
    MEMBER m = builtin_party[0];
    set_text_field(m.name, sizeof m.name, name);
    m.max_hp = m.hp = 100;
    m.attributes[ATTR_LK] = 0;
    m.level = m.max_level = 1;
    return m;
}

// A game whose party stands at (5, 5) facing north on the map, having left
// the guild behind it.
void game_on(const GameFolder& game, const MapFixture& m, const std::vector<MEMBER>& roster) {
    game.put(std::string(m.map.file_name) + ".map", m.bytes());
    game.start_outside(m.map.file_name, 5, 5, FACING_NORTH);
    game.put("roster.chr", records(roster));
    for (const view_pictures::PackedFile& f : scene_pictures::files()) game.put(f.name, f.bytes);
}

const std::string kOut = "wait 8s\n" + kLeaveGuild;

// What was shown after the guild, without the prompt it leaves.
std::string shown(const HeadlessRun& run) {
    std::string s = without_guild(run.transcript);
    return s.rfind(">", 0) == 0 ? s.substr(1) : s;
}

// The pit hurts, the riddle asks and rewards the answer in any case, the
// spinner turns the party so that its next step goes a way of chance.
TEST(SpecialsScenario, PitRiddleAndSpinner) {
    GameFolder game(VIDEO_EGA);
    MapFixture m("cellar", MAP_CITY);
    m.program(5, 6, builtin_specials[0]);
    m.program(5, 7, builtin_specials[2]);
    m.program(5, 8, program({if_line(CONDITION_FACING, "", FACING_SOUTH, do_line(ACT_PRINT, "went south"),
                                     do_line(ACT_NOTHING))}));
    m.program(5, 9, builtin_specials[1]);
    m.program(5, 10, program({do_line(ACT_PRINT, "went north")}));
    m.program(6, 9, program({do_line(ACT_PRINT, "went east")}));
    m.program(4, 9, program({do_line(ACT_PRINT, "went west")}));
    game_on(game, m, {hero()});
    const HeadlessRun run =
        game.run(kOut + "key Up\nkey Up\ntype BrEaTh\nkey Enter\nkey Up\nkey Up\nkey Up\nkey 1\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string text = shown(run);
    const bool saved = text.find("Hild saves!\n") != std::string::npos;
    const std::string start = std::string("You fall in a pit!\n") + (saved ? "Hild saves!\n" : "") +
                              "What is light as a\nfeather, yet cannot\nbe held for long?\nBrEaTh\n"
                              "Hild gets Broadsword.\n";
    ASSERT_EQ(text.substr(0, start.size()), start) << text;
    // One of the four ways, and nothing else, before the sheet.
    const std::string after = text.substr(start.size(), text.find("Name: ") - start.size());
    EXPECT_TRUE(after == "went north\n" || after == "went east\n" || after == "went west\n" ||
                after == "went south\n")
        << after;
    EXPECT_NE(text.find(saved ? "HP: 85\n" : "HP: 70\n"), std::string::npos) << text;
}

// A wrong answer gets nothing; Esc ends a typed answer as Enter does, and
// the answer stands.
TEST(SpecialsScenario, RiddleAnsweredWrongOrEndedWithEsc) {
    const struct {
        const char* keys;
        const char* said;
        int swords;  // on the sheet
    } cases[] = {{"type wind\nkey Enter\n", "wind\nWrong!\n", 0},
                 {"type breath\nkey Esc\n", "breath\nHild gets Broadsword.\n", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        GameFolder game(VIDEO_EGA);
        MapFixture m("cellar", MAP_CITY);
        m.program(5, 6, builtin_specials[2]);
        game_on(game, m, {hero()});
        const HeadlessRun run = game.run(kOut + "key Up\n" + c.keys + "key 1\nkey m\nend\n");
        EXPECT_EQ(run.status, 3) << run.err;
        const std::string text = shown(run);
        const size_t sheet = text.find("Name: ");
        ASSERT_NE(sheet, std::string::npos) << text;
        EXPECT_EQ(text.substr(0, sheet), std::string("What is light as a\nfeather, yet cannot\nbe held for long?\n") + c.said);
        EXPECT_EQ(count(text.substr(sheet), "Broadsword"), c.swords);
    }
}

const std::string kChestMenu = "Will you:\n   Find traps\n   Open chest\n   Cast spell\n   Use item\n   Torv song\n>";

TEST(SpecialsScenario, ChestsSearchedDisarmedOpenedAndSprung) {
    const struct {
        const char* name;
        uint8_t skill;
        std::string text;
        const char* hp;
    } cases[] = {
        {"disarmed", 100,
         "You see a chest!\n" + kChestMenu + "Hild finds and disarms a trap!\n" + kChestMenu + "Hild gets Torch.\n",
         "HP: 100\n"},
        {"sprung", 0,
         "You see a chest!\n" + kChestMenu + "No one finds any traps on the chest...\n" + kChestMenu +
             "A trap on the chest is triggered!\nPoison needles!\n and poisons Hild\nHild gets Torch.\n"
             "Hild takes poison damage!\n",
         "HP: 89\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder game(VIDEO_EGA);
        MapFixture m("vault", MAP_CITY);
        m.program(5, 6, builtin_specials[3]);
        MEMBER h = hero();
        h.trap_skill = c.skill;
        h.attributes[ATTR_LK] = 0;
        h.level = 0;  // never saves: the whole damage
        game_on(game, m, {h});
        const HeadlessRun run = game.run(kOut + "key Up\nkey f\nkey o\nkey 1\nend\n");
        EXPECT_EQ(run.status, 3) << run.err;
        const std::string text = shown(run);
        EXPECT_EQ(text.substr(0, c.text.size()), c.text) << text;
        // The poison bites at the step's end, before the sheet.
        EXPECT_NE(text.find(c.hp), std::string::npos) << text;
    }
}

// Buying two wares, selling one back for half its price, identifying the
// other; the party steps out of the door, and its gold shows on the sheet.
TEST(SpecialsScenario, ShopByDay) {
    GameFolder game(VIDEO_EGA);
    MapFixture m("town", MAP_CITY);
    m.program(5, 6, builtin_specials[4]);
    game_on(game, m, {hero()});
    const HeadlessRun run = game.run(kOut +
                                     "key Up\nkey 1\n"
                                     "key b\nkey 2\nkey y\n"
                                     "key B\nkey 4\nkey y\n"
                                     "key s\nkey 2\nkey y\n"
                                     "key i\nkey 1\nkey y\n"
                                     "key d\nkey Esc\nkey 1\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string text = shown(run);
    const std::string welcome =
        "Welcome to Halbo's Equipment Shoppe, oh wealthy travellers!\nWhich of you is interested in my fine wares?\n"
        "\nPick a party member: ";
    const std::string greeting =
        "Greetings, Hild. Would you like to:\nBuy an item.\nSell an item.\nIdentify item.\nDone.\n\n>";
    const std::string wares =
        "1) Torch\n2) Broadsword\n3) Short Sword\n4) Staff\n5) Mandolin\n6) Small Shield\n7) Leather Armor\n"
        "8) Chain Mail\n9) Robes\nBuy which item? ";
    const std::string yes_no = "   Yes, or\n   No\n";
    const std::string expected =
        welcome + "Hild\n" + greeting + wares + "Broadsword\nBroadsword costs 10 gold coins.\nWilt thou pay?" + yes_no +
        "Hild gets Broadsword.\n" + greeting + wares + "Staff\nStaff costs 8 gold coins.\nWilt thou pay?" + yes_no +
        "Hild gets Staff.\n" + greeting + "1) Broadsword\n2) Staff\n3)\n4)\n5)\n6)\n7)\n8)\nPick an item: Staff\n" +
        "Halbo offers you 4 for it. Do you accept?\n" + yes_no + "Halbo hands over the coins and takes Staff\n" +
        greeting + "1) Broadsword\n2)\n3)\n4)\n5)\n6)\n7)\n8)\nPick an item: Broadsword\n" +
        "Halbo asks for 5 coins to identify it. Do you pay?\n" + yes_no +
        "Broadsword is a type of hand weapon.\nIt has no bonus to hit and no bonus to armor class.\n"
        "It does 2d4 damage and does Nothing special.\n" +
        greeting + welcome + "\n";
    EXPECT_EQ(text.substr(0, expected.size()), expected) << text;
    // 120 - 10 - 8 + 4 - 5.
    EXPECT_NE(text.find("Gold: 101\n"), std::string::npos) << text;
}

TEST(SpecialsScenario, ShopClosedAtNight) {
    GameFolder game(VIDEO_EGA);
    MapFixture m("town", MAP_CITY);
    m.program(5, 6, builtin_specials[4]);
    m.program(5, 5, program({do_line(ACT_PRINT, "Outside again")}));
    game_on(game, m, {hero()});
    // Twelve hours: every turn is a step of game time, and four bring the
    // party round to the north again.
    std::string turns;
    for (int i = 0; i < NIGHT_STARTS; i++) turns += "key Right\n";
    const HeadlessRun run = game.run(kOut + turns + "key Up\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    // The party turns about and steps out onto the square it came from,
    // where it stood when it left the guild.
    EXPECT_EQ(shown(run), "Outside again\n>The shoppe is closed at night.\nOutside again\n");
}

// One caster before the board: a spell level bought, the next refused for
// want of gold, a level of advancement, a class change to one of the
// offered schools, and advancement refused in the new class.
TEST(SpecialsScenario, ReviewBoardPaths) {
    GameFolder game(VIDEO_EGA);
    MapFixture m("town", MAP_CITY);
    m.program(5, 6, program({do_line(ACT_REVIEW_BOARD), do_line(ACT_STOP)}));
    m.program(5, 5, program({do_line(ACT_PRINT, "Outside again")}));
    MEMBER ysa = builtin_party[1];
    set_text_field(ysa.name, sizeof ysa.name, "Ysa");
    ysa.level = ysa.max_level = 9;
    ysa.experience = 90000;  // a Conjurer's level 10
    ysa.conjurer_level = 3;
    ysa.gold = 8000;
    game_on(game, m, {ysa});
    const HeadlessRun run = game.run(kOut + "key Up\nkey 1\nkey s\nkey y\nkey s\nkey a\nkey c\nkey m\nkey a\nkey d\n"
                                            "key Esc\nkey 1\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string text = shown(run);
    const std::string welcome =
        "You are in the Halls of Review.\nA clerk asks which of you is interested in going before the board?\n"
        "\nPick a party member: ";
    auto menu = [](const char* class_name) {
        return std::string("The Review Board recognizes Ysa the ") + class_name +
               ".\nWouldst thou like to be reviewed for:\nAdvancement.\nSpell Acquiring.\nClass Change.\nDone.\n\n>";
    };
    const std::string expected =
        "Outside again\n>" + welcome + "Ysa\n" + menu("Conjurer") +
        " Conjurer spell level  4 will cost thee 7000 in gold. Wilt thou pay?   Yes, or\n   No\n"
        "The Spell Sages have taught you the lore.\n" +
        menu("Conjurer") +
        " Conjurer spell level  5 will cost thee 10000 in gold. The spell Sages refuse to teach you until you can "
        "pay!\n" +
        menu("Conjurer") + "The guild leaders deem that Ysa hath earned a level of advancement..." + menu("Conjurer") +
        "Ysa can become:\n   Magician\n   Sorcerer\nChange to?  Magician\nDone!\n" + menu("Magician") +
        "The guild leaders deem that Ysa still needth 1800 experience points prior to advancement...\n" +
        menu("Magician") + welcome + "\nOutside again\n";
    EXPECT_EQ(text.substr(0, expected.size()), expected) << text;
    EXPECT_NE(text.find("Class: Magician\n"), std::string::npos);
    EXPECT_NE(text.find("Lvl: 1 "), std::string::npos);
    EXPECT_NE(text.find("Exper: 0\n"), std::string::npos);
    EXPECT_NE(text.find("Gold: 1000\n"), std::string::npos);
}

// A teleport to another map: the square arrived at does not run, the next
// step there does. A name that reaches outside the game's folder is
// refused like a file that is not there, and the party stays.
TEST(SpecialsScenario, TeleportToAnotherMap) {
    const struct {
        const char* name;
        const char* keys;
        const char* text;
    } cases[] = {
        {"cave.map", "key Up\nkey Up\n", "Deep in the cave\n"},
        {"..\\cave", "key Up\nkey i\nkey Enter\nkey Up\n",
         // The name is cut at its first dot: no name is left.
         "\n[disk] .map rb\n[message] Unable to open map file!\nStill in town\n"},
        {"c:cave", "key Up\nkey i\nkey Enter\nkey Up\n",
         "\n[disk] c:cave.map rb\n[message] Unable to open map file!\nStill in town\n"},
        {"pics\\cave", "key Up\nkey i\nkey Enter\nkey Up\n",
         "\n[disk] pics\\cave.map rb\n[message] Unable to open map file!\nStill in town\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder game(VIDEO_EGA);
        MapFixture town("town", MAP_CITY);
        town.program(5, 6, program({do_line(ACT_TELEPORT, c.name, 3, 4, FACING_EAST), do_line(ACT_PRINT, "never")}));
        town.program(5, 7, program({do_line(ACT_PRINT, "Still in town")}));
        MapFixture cave("cave", MAP_CITY, "Cave");
        cave.program(3, 4, program({do_line(ACT_PRINT, "never either")}));
        cave.program(4, 4, program({do_line(ACT_PRINT, "Deep in the cave")}));
        game.put("cave.map", cave.bytes());
        // There too, where no name from a file may reach.
        game.put("pics/cave.map", cave.bytes());
        game_on(game, town, {hero()});
        const HeadlessRun run = game.run(kOut + c.keys + "end\n");
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(shown(run), c.text);
    }
}

// A square that forces a random encounter, and one that sets up a group
// and begins the fight: each fight is won, and the square's next line
// knows it.
TEST(SpecialsScenario, FightsFromSpecialSquares) {
    GameFolder game(VIDEO_EGA);
    MapFixture m("wilds", MAP_CITY);
    m.map.difficulty = 5;
    m.program(5, 6, program({do_line(ACT_RANDOM_ENCOUNTER),
                             if_line(CONDITION_WON_LAST_COMBAT, "", 0, do_line(ACT_PRINT, "Victory!"),
                                     do_line(ACT_PRINT, "Defeat!"))}));
    m.program(5, 7, program({do_line(ACT_SET_ENCOUNTER, "", 0), do_line(ACT_BEGIN_COMBAT),
                             if_line(CONDITION_WON_LAST_COMBAT, "", 0, do_line(ACT_PRINT, "Won again!"),
                                     do_line(ACT_PRINT, "Lost!"))}));
    MONSTER rat{};
    set_text_field(rat.name, sizeof rat.name, "Rat");
    set_text_field(rat.attack_message, sizeof rat.attack_message, "bites at");
    rat.start_distance = 0x10;
    rat.moves = 1;
    rat.picture = 30;
    rat.armor_class = 4;
    rat.max_appearing = 1;
    rat.hp_dice = make_dice(1, 2);
    rat.damage_dice = make_dice(1, 6);
    rat.gold_dice = make_dice(1, 2);
    rat.level = 5;
    Bytes monsters(MONSTER_SIZE);
    encode_monster(&rat, monsters.data());
    game.put("default.mon", monsters);
    MEMBER h = hero();
    h.hit_bonus = 50;
    h.critical_skill = 0;
    game_on(game, m, {h});
    const HeadlessRun run =
        game.run(kOut + "key Up\nkey m\nkey a\nwait 12s\nkey Up\nkey m\nkey a\nwait 12s\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string text = shown(run);
    const size_t first = text.find("Combat ended.\n>Victory!\n");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find("Combat ended.\n>Won again!\n", first), std::string::npos) << text;
    EXPECT_EQ(count(text, "Rat dies!\n"), 2);
    EXPECT_EQ(count(text, "You have won!"), 2);
}

// A square that opens the guild: leaving it, the party steps out of the
// guild's door, which is the square's, and the square it steps onto runs
// once the program that opened the guild has ended.
TEST(SpecialsScenario, ExitToTheGuildAndOutAgain) {
    GameFolder game(VIDEO_EGA);
    MapFixture m("town", MAP_CITY);
    m.program(5, 6, program({do_line(ACT_SET_GLOBAL, "", 3), do_line(ACT_SET_LOCAL, "", 2), do_line(ACT_GUILD),
                             do_line(ACT_PRINT, "never")}));
    // The global flags travel with the guild's place, the local ones stay
    // with the map.
    m.program(5, 5, program({if_line(CONDITION_FACING, "", FACING_SOUTH, do_line(ACT_PRINT, "Out of the door"),
                                     do_line(ACT_NOTHING)),
                             if_line(CONDITION_GLOBAL_SET, "", 3, do_line(ACT_PRINT, "global"), do_line(ACT_NOTHING)),
                             if_line(CONDITION_LOCAL_SET, "", 2, do_line(ACT_PRINT, "local"), do_line(ACT_NOTHING))}));
    game_on(game, m, {hero()});
    const HeadlessRun run = game.run(kOut + "key Up\nkey e\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string text = shown(run);
    const std::string guild = "Thou art in the Guild of Adventurers.\n";
    ASSERT_EQ(text.rfind(guild, 0), 0u) << text;
    const std::string end = "Exit the guild.\nOut of the door\nglobal\nlocal\n";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
    EXPECT_EQ(count(text, "never"), 0);
}

// A square's picture fills the view, and its caption stands under it,
// white on the label strip, centred.
TEST(SpecialsScenario, PictureAndCaptionOfASquare) {
    GameFolder game(VIDEO_EGA);
    MapFixture m("town", MAP_CITY);
    m.program(5, 6, program({do_line(ACT_PICTURE, "", 39), do_line(ACT_CAPTION, "Old Inns")}));
    game_on(game, m, {hero()});
    const HeadlessRun run = game.run(kOut + "shot before.png\nkey Up\nwait 1s\nshot after.png\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const Rgb green = {0x55, 0xFF, 0x55}, white = {0xFF, 0xFF, 0xFF};
    EXPECT_FALSE(pixel(run.shot("before.png"), 16, 15) == green);
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(pc::png_read(run.shot("after.png").string(), w, h, rgb) && w == 320 && h == 200);
    auto after = [&](int x, int y) {
        const size_t i = size_t(y * 320 + x) * 3;
        return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
    };
    for (const auto& at : {std::pair{16, 15}, std::pair{127, 102}, std::pair{70, 60}})
        EXPECT_EQ(after(at.first, at.second), green) << at.first << "," << at.second;
    // "Old Inns": eight cells from x 40 to 103.
    int inside = 0, outside = 0;
    for (int y = 103; y <= 115; y++)
        for (int x = 16; x <= 127; x++)
            if (after(x, y) == white) (x >= 40 && x <= 103 && y >= 105 && y <= 112 ? inside : outside)++;
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

// A square's sound is played; a sound number outside the effects is not.
TEST(SpecialsScenario, SoundOfASquare) {
    GameFolder game(VIDEO_EGA);
    MapFixture m("town", MAP_CITY);
    m.program(5, 6, program({do_line(ACT_SOUND, "", 99), do_line(ACT_SOUND, "", -1)}));
    m.program(5, 7, program({do_line(ACT_PRINT, "Hark!"), do_line(ACT_SOUND, "", 5)}));
    game_on(game, m, {hero()});
    HeadlessOptions opt;
    opt.env = {{"PC_AUDIO_OUT", (game.dir() / "out.wav").string()}};
    const HeadlessRun run = game.run(kOut + "wait 3s\nkey Up\nwait 3s\nkey Up\nwait 3s\nend\n", opt);
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(shown(run), "Hark!\n");
    EXPECT_EQ(count(run.transcript, "[disk]"), 0) << run.transcript;
    const std::vector<wav_analysis::Segment> sound = wav_analysis::sounding(wav_analysis::read_wav((game.dir() / "out.wav").string()));
    // One effect, after the second step: none at the first.
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_GT(sound[0].from, 13.0);
}

}  // namespace
