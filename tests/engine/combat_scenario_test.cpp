// Fights in the running game, through its keys: a random encounter on a map
// where one comes on every step, fought to a win with its treasure, an
// escape, and a party wiped out that begins again in the guild.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/combat.h"
#include "engine/members.h"
#include "engine/tables.h"
#include "game_fixture.h"
#include "picture_files.h"
#include "world_machine.h"

namespace {

using namespace game_test;
using world_test::MapFixture;

constexpr int16_t kDifficulty = 5;

// The guild's menu, as it opens.
const std::string kGuild = "Thou art in the Guild of Adventurers.\n";
const std::string kPartyMenu = "Will the party\n   (A)dvance\n   (R)un away\n   (M)elee\n>";
std::string member_menu(const std::string& name) {
    return "Select battle option for " + name +
           ":\n   (A)ttack foes\n   (P)arty attack\n   (D)efend\n   (U)se an item\n   (T)orv song\n   (C)ast a "
           "spell\n   (H)ide in shadows\n>";
}

// The one monster of the game's table, of the map's difficulty: weak and
// harmless unless told otherwise.
MONSTER rat() {
    MONSTER t{};
    set_text_field(t.name, sizeof t.name, "Rat");
    set_text_field(t.attack_message, sizeof t.attack_message, "bites at");
    t.start_distance = 0x10;
    t.moves = 1;
    t.attack_rate = 0;
    t.picture = 30;  // a picture the game folder has
    t.armor_class = 4;
    t.max_appearing = 1;
    t.hp_dice = make_dice(1, 2);
    t.damage_dice = make_dice(1, 6);
    t.gold_dice = make_dice(1, 2);
    t.level = kDifficulty;
    return t;
}

// A warrior who always hits and never slays at once.
MEMBER hero() {
    MEMBER m = builtin_party[0];
    set_text_field(m.name, sizeof m.name, "Hild");
    m.hit_bonus = 50;
    m.critical_skill = 0;
    return m;
}

Bytes records(const std::vector<MEMBER>& members) {
    Bytes b(members.size() * MEMBER_SIZE);
    for (size_t i = 0; i < members.size(); i++) encode_member(&members[i], b.data() + i * MEMBER_SIZE);
    return b;
}

Bytes monster_file(const std::vector<MONSTER>& monsters) {
    Bytes b(monsters.size() * MONSTER_SIZE);
    for (size_t i = 0; i < monsters.size(); i++) encode_monster(&monsters[i], b.data() + i * MONSTER_SIZE);
    return b;
}

// A town where every step brings an encounter, the party outside the guild.
void fighting_ground(const GameFolder& game, const std::vector<MONSTER>& monsters, const std::vector<MEMBER>& roster) {
    MapFixture m("wilds", MAP_CITY);
    m.map.encounter_chance = 100;
    m.map.difficulty = kDifficulty;
    game.put("wilds.map", m.bytes());
    game.start_outside("wilds", 5, 5, FACING_NORTH);
    game.put("default.mon", monster_file(monsters));
    game.put("roster.chr", records(roster));
    for (const view_pictures::PackedFile& f : picture_files::animated_picture("treas")) game.put(f.name, f.bytes);
}

// The keys to the first fight: out of the guild, and a turn, whose step
// brings the encounter.
const std::string kToTheFight = "wait 8s\n" + kLeaveGuild + "key Right\n";

// The number after a text, -1 when the text is not there.
int number_after(const std::string& text, const std::string& before) {
    const size_t at = text.find(before);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + before.size());
}

TEST(CombatScenario, ARandomEncounterFoughtToAWin) {
    GameFolder game(VIDEO_EGA);
    fighting_ground(game, {rat()}, {hero()});
    // The treasure stays ten seconds, after which the idle step brings the
    // next rat; in its menu the member's sheet is looked at.
    const HeadlessRun run = game.run(kToTheFight + "key m\nkey a\nwait 12s\nkey 1\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string shown = without_guild(run.transcript);
    const std::string facing = "You are facing\n   1 Rat(s) at 10 feet\n";
    const std::string blow = "Hild punches at Rat\n and strikes for ";
    ASSERT_EQ(shown.rfind(">" + facing + kPartyMenu + member_menu("Hild") + blow, 0), 0u) << shown;
    // 1d2 and the strength bonus of 2 kill a rat of 1d2.
    const int points = number_after(shown, blow);
    EXPECT_TRUE(points == 3 || points == 4) << points;
    // A rat is worth 2 + 6 x 0 + 10 - 4; its gold is 1d2.
    const std::string won = "You have won! Each character receives 8 experience points for valor and battle knowledge, and ";
    const int gold = number_after(shown, won);
    EXPECT_TRUE(gold == 1 || gold == 2) << gold;
    const std::string fight = ">" + facing + kPartyMenu + member_menu("Hild") + blow + std::to_string(points) +
                              " points\nRat dies!\n" + won + std::to_string(gold) + " pieces of gold.\nCombat ended.\n>";
    EXPECT_EQ(shown.substr(0, fight.size()), fight);
    // The next fight's menu shows the sheet, which holds the treasure.
    EXPECT_EQ(shown.substr(fight.size()), facing + kPartyMenu +
                                              "Name: Hild\nRace: Human\nClass: Warrior\nSt: 16  IQ: 10\nDx: 10  Cn: 10\n"
                                              "Lk: 10  HP: 28\nLvl: 1  SpPt: 0\nExper: 8\nGold: " +
                                              std::to_string(120 + gold) + "\n   \n\n(More)");
}

TEST(CombatScenario, AnEscape) {
    GameFolder game(VIDEO_EGA);
    // Level, dexterity and luck of 200: the roll is at least 300, far above
    // the rats' 5 - 1 + 50.
    MEMBER runner = hero();
    runner.level = 200;
    runner.attributes[ATTR_DX] = runner.attributes[ATTR_LK] = 200;
    MONSTER biter = rat();
    biter.attack_rate = 3;  // it never gets to bite: the party's turn ends the round
    fighting_ground(game, {biter}, {runner});
    const HeadlessRun run = game.run(kToTheFight + "key r\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string shown = without_guild(run.transcript);
    const std::string start = ">You are facing\n   1 Rat(s) at 10 feet\n" + kPartyMenu + "You are attempting to run away.\n";
    ASSERT_EQ(shown.rfind(start, 0), 0u) << shown;
    // The rat may bite before the party's turn; none of it after.
    const std::string away = "You manage to get away!\nCombat ended.\n>";
    ASSERT_GE(shown.size(), away.size());
    EXPECT_EQ(shown.substr(shown.size() - away.size()), away) << shown;
    EXPECT_EQ(count(shown, "You manage to get away!"), 1);
    EXPECT_EQ(count(shown, "You have won!"), 0);
}

TEST(CombatScenario, AWipeOutBeginsAgainInTheGuild) {
    GameFolder game(VIDEO_EGA);
    MEMBER victim = hero();
    victim.armor_class = 40;  // every blow hits
    MONSTER ogre = rat();
    set_text_field(ogre.name, sizeof ogre.name, "Ogre");
    set_text_field(ogre.attack_message, sizeof ogre.attack_message, "smashes");
    ogre.attack_rate = 15;
    ogre.damage_dice = make_dice(32, 100);
    fighting_ground(game, {ogre}, {victim});
    const HeadlessRun run = game.run(kToTheFight + "key m\nkey d\nwait 1s\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string shown = without_guild(run.transcript);
    const std::string start = ">You are facing\n   1 Ogre(s) at 10 feet\n" + kPartyMenu + member_menu("Hild") +
                              "Defending.\nOgre smashes Hild\n and hits, for ";
    ASSERT_EQ(shown.rfind(start, 0), 0u) << shown;
    // One blow is enough: the rest of the attack stops at the death.
    const std::string died = " points\nHild dies!\nCombat ended.\n>" + kGuild;
    const size_t at = shown.find(died);
    ASSERT_NE(at, std::string::npos) << shown;
    EXPECT_EQ(count(shown, "Ogre smashes Hild\n"), 1);
    EXPECT_EQ(count(shown, "You have won!"), 0);
    EXPECT_GE(number_after(shown, start), 32);
}

}  // namespace
