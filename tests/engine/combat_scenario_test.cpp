// Fights in the running game, through its keys: a random encounter on a map
// where one comes on every step, fought to a win with its treasure, an
// escape, a party wiped out that begins again in the guild; a torv's song,
// a bow and a spell in a fight, a spell's range, a monster's spell shattered
// by a song, and a song suspended for a fight.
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

// A rat that does nothing and takes many blows.
MONSTER idle_rat() {
    MONSTER t = rat();
    t.hp_dice = make_dice(20, 10);
    for (int16_t& option : t.combat_options) option = COMBAT_NOTHING;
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
const std::string kFacingARat = "You are facing\n   1 Rat(s) at 10 feet\n";

// What a run showed after the guild, the keys following the first fight's
// start.
std::string fight_shown(const GameFolder& game, const std::string& keys) {
    const HeadlessRun run = game.run(kToTheFight + keys + "end\n");
    EXPECT_EQ(run.status, 3) << run.err;
    return without_guild(run.transcript);
}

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
    const std::string shown = fight_shown(game, "key m\nkey a\nwait 12s\nkey 1\n");
    const std::string& facing = kFacingARat;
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
    const std::string shown = fight_shown(game, "key r\n");
    const std::string start = ">" + kFacingARat + kPartyMenu + "You are attempting to run away.\n";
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
    const std::string shown = fight_shown(game, "key m\nkey d\nwait 1s\n");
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

// A member with an item equipped in each of the first slots.
MEMBER carrying(MEMBER m, std::vector<std::pair<int, uint8_t>> items) {
    for (size_t i = 0; i < items.size(); i++) {
        m.inventory[i] = uint16_t(SLOT_EQUIPPED | items[i].first);
        m.charges[i] = items[i].second;
    }
    return m;
}

// Initiative: (d100 + level + DX + LK) / 2. Dexterity and luck of 200 act
// before any monster of the fights here; of 1 after every other member.
MEMBER quick(MEMBER m, uint8_t dexterity_and_luck) {
    m.attributes[ATTR_DX] = m.attributes[ATTR_LK] = dexterity_and_luck;
    return m;
}

// A torv of level 3 with a mandolin (item 4) and three songs who acts
// before any monster.
MEMBER torv(const char* name) {
    MEMBER m = quick(carrying(hero(), {{4, 0}}), 200);
    set_text_field(m.name, sizeof m.name, name);
    m.member_class = CLASS_TORV;
    m.level = 3;
    m.songs_left = 3;
    return m;
}

TEST(CombatScenario, ATorvsSongInAFight) {
    GameFolder game(VIDEO_EGA);
    // Tor acts first and plays the Rhyme of Duotime (the fourth song): every
    // member strikes once more this round. Vel, next, is told that a song
    // has started; Hild, last, strikes twice. The rat does nothing.
    const MEMBER tor = torv("Tor");
    const MEMBER vel = quick(torv("Vel"), 100);
    const MONSTER idle = idle_rat();
    fighting_ground(game, {idle}, {quick(hero(), 1), tor, vel});
    // The song's short tune plays for 8 seconds before the fight goes on.
    const std::string round = "key a\nkey t\nkey 4\nkey t\nkey 4\nwait 10s\n";
    const HeadlessRun run = game.run("wait 8s\n" + take_characters(3) + "key Right\nkey m\n" + round + "key m\n" +
                                     round + "end\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string shown = without_guild(run.transcript);
    // The titles' lines are cut to the 17 columns of the message window.
    const std::string songs = "\n   (1) Safety Son\n   (2) Sanctuary \n   (3) Bringaroun\n   (4) Rhyme of D\n"
                              "   (5) Vesmira's \n   (6) Tosk's Ove\n   (7) Mirl's Car\nPick song: Rhyme of Duotime\n";
    const std::string choosing = kPartyMenu + member_menu("Hild") + member_menu("Tor") + songs + member_menu("Vel") + songs;
    const std::string start = ">" + kFacingARat + choosing +
                              "Tor begins to play Rhyme of Duotime.\nTor has already started playing this round!\n";
    ASSERT_EQ(shown.rfind(start, 0), 0u) << shown;
    // Two blows in the round of the song, one in the next; the second
    // round's song is Tor's again, with his last but one song.
    const size_t second = shown.find("You are facing", start.size());
    ASSERT_NE(second, std::string::npos) << shown;
    EXPECT_EQ(count(shown.substr(0, second), "Hild punches at Rat\n"), 2) << shown;
    const std::string next = shown.substr(second);
    EXPECT_EQ(next.rfind("You are facing\n   1 Rat(s) at 10 feet\n" + choosing +
                             "Tor begins to play Rhyme of Duotime.\nTor has already started playing this round!\n",
                         0),
              0u)
        << next;
    EXPECT_EQ(count(next, "Hild punches at Rat\n"), 2) << next;
}

TEST(CombatScenario, APartyAttackStartedWithP) {
    // No monsters: no foes shown and no party menu, but every member is
    // asked his option; the question decides each further round.
    GameFolder game(VIDEO_EGA);
    MapFixture m("wilds", MAP_CITY);
    m.map.encounter_chance = 0;
    game.put("wilds.map", m.bytes());
    game.start_outside("wilds", 5, 5, FACING_NORTH);
    MEMBER bo = builtin_party[1];
    set_text_field(bo.name, sizeof bo.name, "Bo");
    game.put("roster.chr", records({hero(), bo}));
    const HeadlessRun run =
        game.run("wait 8s\n" + take_characters(2) + "key p\nkey y\nkey p\nkey 2\nkey d\nkey n\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string shown = without_guild(run.transcript);
    const std::string question = "Do you wish to enter a round of intra party combat?\n   Yes, or\n   No\n";
    const std::string blow = "Hild punches at Bo\n and strikes for ";
    const std::string start = ">Initiating intra-party combat...\n" + question + member_menu("Hild") +
                              "\nPick a party member: Bo\n" + member_menu("Bo") + "Defending.\n" + blow;
    ASSERT_EQ(shown.rfind(start, 0), 0u) << shown;
    // 1d2 and the strength bonus of 2; Bo defends, which does not save him
    // from a sure hit.
    const int points = number_after(shown, blow);
    EXPECT_TRUE(points == 3 || points == 4) << points;
    EXPECT_EQ(shown.substr(start.size()), std::to_string(points) + " points\n" + question + "Combat ended.\n>");
}

TEST(CombatScenario, ABowInAFight) {
    GameFolder game(VIDEO_EGA);
    // A bow (item 9) and ten arrows (item 10); the rat does nothing.
    MEMBER archer = carrying(hero(), {{9, 0}, {10, 10}});
    const MONSTER idle = idle_rat();
    fighting_ground(game, {idle}, {archer});
    // Two rounds of shooting, then the member's sheet with the arrows left.
    const std::string shoot = "key m\nkey u\nkey 1\nkey 1\n";
    const std::string shown = fight_shown(game, shoot + shoot + "key 1\nkey m\n");
    // Each shot takes an arrow: the list shows the count, then the blow
    // with the arrow's verbs.
    const std::string foes = "You are facing\n   1 Rat(s) at 10 feet\n";
    size_t at = 1;
    for (int arrows : {10, 9}) {
        const std::string aim = foes + kPartyMenu + member_menu("Hild") + "\n1)*Bow\n2)*" + std::to_string(arrows) +
                                " Arrows\nPick an item: Bow\n   (1) Rat(s)\n   (P) Party\nPick a group: Rat\n" +
                                "Hild shoots at Rat\n hits for ";
        ASSERT_EQ(shown.substr(at, aim.size()), aim) << shown;
        at += aim.size();
        const int points = std::atoi(shown.c_str() + at);
        EXPECT_GE(points, 3);  // 1d6 and the strength bonus
        EXPECT_LE(points, 8);
        const std::string hit = std::to_string(points) + " points\n";
        ASSERT_EQ(shown.substr(at, hit.size()), hit) << shown;
        at += hit.size();
    }
    EXPECT_NE(shown.find("Name: Hild\n1)*Bow\n2)*8 Arrows\n3)\n", at), std::string::npos) << shown;
}

TEST(CombatScenario, CastingInAFight) {
    GameFolder game(VIDEO_EGA);
    // The built-in Conjurer (25 spell points, Conjurer spells to level 2)
    // acts first and casts Arc Fire (2 points, 1d6, range 40 feet) at the
    // rats, who do nothing.
    MEMBER caster = quick(builtin_party[1], 200);
    set_text_field(caster.name, sizeof caster.name, "Mira");
    const MONSTER idle = idle_rat();
    fighting_ground(game, {idle}, {caster});
    const std::string shown = fight_shown(game, "key m\nkey c\ntype arfi\nkey Enter\nkey 1\nkey 1\n");
    const std::string cast = ">" + kFacingARat + kPartyMenu + member_menu("Mira") +
                             "Enter the 4-letter spell code: arfi\nMira will cast Arc Fire.\n   (1) Rat(s)\n   (P) Party\n"
                             "Pick a group: Rat\nMira casts Arc Fire\nFlame surrounds Rat.\nYou are facing\n";
    EXPECT_EQ(shown.rfind(cast, 0), 0u) << shown;
    // The spell's points are spent.
    EXPECT_NE(shown.find("Lvl: 3  SpPt: 23\n"), std::string::npos) << shown;
}

TEST(CombatScenario, AMonstersSpellAndMirlsCarrack) {
    GameFolder game(VIDEO_EGA);
    // Rats that cast Arc Fire (spell 1) from 40 feet each round; a torv who
    // acts before them plays Mirl's Carrack (the seventh song) in the second
    // round, and their spell shatters.
    MEMBER tor = torv("Tor");
    tor.hp = tor.max_hp = 500;
    MONSTER caster = rat();
    set_text_field(caster.ranged_message, sizeof caster.ranged_message, "gestures");
    caster.ranged_kind = RANGED_SPELL + 1;
    caster.ranged_range = 4;
    caster.ranged_dice = make_dice(1, 6);
    for (int16_t& option : caster.combat_options) option = COMBAT_SPECIAL_ATTACK;
    fighting_ground(game, {caster}, {tor});
    // Mirl's Carrack's short tune plays for 9 seconds.
    const std::string shown = fight_shown(game, "key m\nkey d\nkey m\nkey t\nkey 7\nwait 10s\n");
    const std::string first = ">" + kFacingARat + kPartyMenu + member_menu("Tor") +
                              "Defending.\nRat gestures\nFlame surrounds Tor.\n";
    ASSERT_EQ(shown.rfind(first, 0), 0u) << shown;
    const std::string second = "Pick song: Mirl's Carrack\nTor begins to play Mirl's Carrack.\nRat gestures\n"
                               "Rat's spell shatters against Mirl's Carrack!\nYou are facing\n";
    EXPECT_NE(shown.find(second, first.size()), std::string::npos) << shown;
}

TEST(CombatScenario, AnItemThatCastsInAFight) {
    GameFolder game(VIDEO_EGA);
    // The Torch (item 0, 5 uses) casts Mage Flame, a spell without a target:
    // the choice holds no target, and the turn picks no monster for it.
    MEMBER bearer = carrying(hero(), {{0, 5}});
    const MONSTER idle = idle_rat();
    fighting_ground(game, {idle}, {bearer});
    const std::string shown = fight_shown(game, "key m\nkey u\nkey 1\n");
    const std::string use = ">" + kFacingARat + kPartyMenu + member_menu("Hild") +
                            "\n1)*Torch\nPick an item: Torch\nHild's Torch fires Mage Flame!\nA glow surrounds you.\n"
                            "You are facing\n";
    EXPECT_EQ(shown.rfind(use, 0), 0u) << shown;
}

// A spell reaches as far as its range from the group's distance: at 10 feet
// one of range 0 dissipates and one of range 1 strikes; both are paid.
TEST(CombatScenario, ASpellsRangeInAFight) {
    GameFolder game(VIDEO_EGA);
    MEMBER caster = quick(builtin_party[1], 200);
    set_text_field(caster.name, sizeof caster.name, "Mira");
    fighting_ground(game, {idle_rat()}, {caster});
    auto bolt = [](const char* name, const char* code, int16_t cost, int16_t range, const char* message) {
        SPELL s = builtin_spells[1];  // Arc Fire: a Conjurer's, Damage on a Single Target
        set_text_field(s.name, sizeof s.name, name);
        set_text_field(s.code, sizeof s.code, code);
        set_text_field(s.message, sizeof s.message, message);
        s.cost = cost;
        s.range = range;
        return s;
    };
    const SPELL spells[2] = {bolt("Fizz", "FIZZ", 1, 0, "Sparks fly at"), bolt("Bolt", "BOLT", 3, 1, "Lightning strikes")};
    Bytes file(2 * SPELL_SIZE);
    for (int i = 0; i < 2; i++) encode_spell(&spells[i], file.data() + i * SPELL_SIZE);
    game.put("default.spl", file);
    const std::string shown = fight_shown(game, "key m\nkey c\ntype fizz\nkey Enter\nkey 1\n"
                                                "key m\nkey c\ntype BOLT\nkey Enter\nkey 1\nkey 1\nkey m\n");
    const std::string pick = "   (1) Rat(s)\n   (P) Party\nPick a group: Rat\n";
    const std::string casts = ">" + kFacingARat + kPartyMenu + member_menu("Mira") +
                              "Enter the 4-letter spell code: fizz\nMira will cast Fizz.\n" + pick +
                              "Mira casts Fizz\nThe spell reaches its range and dissipates!\n" + kFacingARat +
                              kPartyMenu + member_menu("Mira") + "Enter the 4-letter spell code: BOLT\n" +
                              "Mira will cast Bolt.\n" + pick + "Mira casts Bolt\nLightning strikes Rat.\n" +
                              kFacingARat;
    EXPECT_EQ(shown.rfind(casts, 0), 0u) << shown;
    EXPECT_NE(shown.find("Lvl: 3  SpPt: 21\n"), std::string::npos) << shown;
}

// A song that plays when a fight begins is finished for the fight and plays
// on afterwards without a new start, so that the next fight finishes it
// again.
TEST(CombatScenario, ASongSuspendedForAFight) {
    GameFolder game(VIDEO_EGA);
    fighting_ground(game, {rat()}, {torv("Tor")});
    // Mirl's Carrack, whose command's step brings the rat, whom Tor's blow
    // kills; the treasure's 10 seconds make the idle step come at once, and
    // with it the next rat.
    const HeadlessRun run = game.run("wait 8s\n" + kLeaveGuild + "key t\nkey 1\nkey 7\nkey m\nkey a\nwait 12s\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string shown = without_guild(run.transcript);
    const std::string fight = ">\nPick a party member: Tor\n\n   (1) Safety Son\n   (2) Sanctuary \n   (3) Bringaroun\n"
                              "   (4) Rhyme of D\n   (5) Vesmira's \n   (6) Tosk's Ove\n   (7) Mirl's Car\n"
                              "Pick song: Mirl's Carrack\nTor begins to play Mirl's Carrack.\n"
                              "Tor finishes playing Mirl's Carrack.\n" +
                              kFacingARat + kPartyMenu + member_menu("Tor") + "Tor punches at Rat\n";
    ASSERT_EQ(shown.rfind(fight, 0), 0u) << shown;
    // The fight that the command's step brought ends with its ">", and the
    // command's prompt follows.
    const std::string next = " pieces of gold.\nCombat ended.\n>>Tor finishes playing Mirl's Carrack.\n" + kFacingARat + kPartyMenu;
    ASSERT_GE(shown.size(), next.size());
    EXPECT_EQ(shown.substr(shown.size() - next.size()), next) << shown;
    EXPECT_EQ(count(shown, "begins to play"), 1);
}

}  // namespace
