// Spells and songs in a fight in the running game, through its keys: a
// spell cast by its code at a monster group, one beyond its range and one
// that strikes; a song that plays when a fight begins, finished for the
// fight and playing on after it without a new start, and a song of the
// fight's own that a torv begins in a round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/members.h"
#include "engine/records.h"
#include "engine/roster.h"
#include "engine/tables.h"
#include "game_fixture.h"
#include "picture_files.h"
#include "shot.h"
#include "world_machine.h"

namespace {

using namespace game_test;
using world_test::MapFixture;

constexpr int16_t kDifficulty = 5;

template <typename T>
Bytes table(const std::vector<T>& rows, size_t size, void (*encode)(const T*, uint8_t*)) {
    Bytes b(rows.size() * size);
    for (size_t i = 0; i < rows.size(); i++) encode(&rows[i], b.data() + i * size);
    return b;
}

// A harmless rat of the map's difficulty that comes alone, at 10 feet.
MONSTER rat() {
    MONSTER t{};
    set_text_field(t.name, sizeof t.name, "Rat");
    set_text_field(t.attack_message, sizeof t.attack_message, "bites at");
    t.start_distance = 0x10;
    t.moves = 1;
    t.picture = 30;
    t.armor_class = 4;
    t.max_appearing = 1;
    t.hp_dice = make_dice(1, 2);
    t.damage_dice = make_dice(1, 6);
    t.gold_dice = make_dice(1, 2);
    t.level = kDifficulty;
    return t;
}

SPELL damage_spell(const char* name, const char* code, int16_t cost, int16_t range, DICE dice, const char* message) {
    SPELL s{};
    set_text_field(s.name, sizeof s.name, name);
    set_text_field(s.code, sizeof s.code, code);
    set_text_field(s.message, sizeof s.message, message);
    s.school = SCHOOL_CONJURER;
    s.level = 1;
    s.cost = cost;
    s.range = range;
    s.effect = EFFECT_DAMAGE;
    s.target = TARGET_SINGLE;
    s.dice = dice;
    s.duration = DURATION_ONE_TURN;
    return s;
}

// A town where every step brings a rat, with these characters in the
// roster; the first of them leaves the guild with the keys given.
struct FightGame : GameFolder {
    explicit FightGame(const std::vector<MEMBER>& roster) : GameFolder(VIDEO_EGA) {
        MapFixture m("wilds", MAP_CITY);
        m.map.encounter_chance = 100;
        m.map.difficulty = kDifficulty;
        put("wilds.map", m.bytes());
        start_outside("wilds", 5, 5, FACING_NORTH);
        put("default.mon", table<MONSTER>({rat()}, MONSTER_SIZE, encode_monster));
        put("roster.chr", table<MEMBER>(roster, MEMBER_SIZE, encode_member));
        for (const view_pictures::PackedFile& f : picture_files::animated_picture("treas")) put(f.name, f.bytes);
    }
};

const std::string kPartyMenu = "Will the party\n   (A)dvance\n   (R)un away\n   (M)elee\n>";
std::string member_menu(const std::string& name) {
    return "Select battle option for " + name +
           ":\n   (A)ttack foes\n   (P)arty attack\n   (D)efend\n   (U)se an item\n   (T)orv song\n   (C)ast a "
           "spell\n   (H)ide in shadows\n>";
}
const std::string kFacing = "You are facing\n   1 Rat(s) at 10 feet\n";
const std::string kPickRat = "   (1) Rat(s)\n   (P) Party\nPick a group: Rat\n";

// The gold after the treasure's text, which the rat's roll decides.
std::string treasure(const std::string& shown) {
    const std::string won = "You have won! Each character receives ";
    const size_t at = shown.find(won);
    if (at == std::string::npos) return "";
    const size_t end = shown.find(" pieces of gold.\n", at);
    return end == std::string::npos ? "" : shown.substr(at, end + 17 - at);
}

TEST(MagicInAFight, ASpellCastByItsCodeAtAGroup) {
    MEMBER ysa = builtin_party[1];  // a Conjurer of Conjurer level 2, 25 spell points
    set_text_field(ysa.name, sizeof ysa.name, "Ysa");
    FightGame game({ysa});
    game.put("default.spl",
             table<SPELL>({damage_spell("Fizz", "FIZZ", 1, 0, make_dice(1, 2), "Sparks fly at"),
                           damage_spell("Bolt", "BOLT", 3, 1, make_dice(32, 100), "Lightning strikes")},
                          SPELL_SIZE, encode_spell));
    // Fizz reaches no farther than the party; Bolt reaches the rat, and
    // even halved by a save it is far more than a rat's 1d2.
    const HeadlessRun run = game.run("wait 8s\n" + kLeaveGuild + "key Right\n" +
                                     "key m\nkey c\ntype fizz\nkey Enter\nkey 1\n" +
                                     "key m\nkey c\ntype BOLT\nkey Enter\nkey 1\n" +
                                     "wait 12s\nshot after.png\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string shown = without_guild(run.transcript);
    const std::string fight = ">" + kFacing + kPartyMenu + member_menu("Ysa") +
                              "Enter the 4-letter spell code: fizz\nYsa will cast Fizz.\n" + kPickRat +
                              "Ysa casts Fizz\nThe spell reaches its range and dissipates!\n" + kFacing + kPartyMenu +
                              member_menu("Ysa") + "Enter the 4-letter spell code: BOLT\nYsa will cast Bolt.\n" +
                              kPickRat + "Ysa casts Bolt\nLightning strikes Rat.\nRat dies!\n";
    ASSERT_EQ(shown.substr(0, fight.size()), fight) << shown;
    const std::string won = treasure(shown);
    ASSERT_FALSE(won.empty()) << shown;
    const std::string end = won + "Combat ended.\n>";
    EXPECT_EQ(shown.substr(fight.size(), end.size()), end);
    // Both casts were paid, the one that dissipated too.
    const Shot after(run.shot("after.png"));
    EXPECT_EQ(after.text(10, 18 * 8, 38).substr(28), " 25  21 Co");
}

TEST(MagicInAFight, ASongSuspendedForAFightAndASongOfTheFight) {
    MEMBER tor = builtin_party[0];
    set_text_field(tor.name, sizeof tor.name, "Tor");
    tor.member_class = CLASS_TORV;
    tor.level = tor.max_level = 5;
    tor.songs_left = 3;
    tor.hit_bonus = 50;  // his blow never misses the rat
    tor.critical_skill = 0;
    for (auto& slot : tor.inventory) slot = SLOT_EMPTY;
    tor.inventory[0] = INVENTORY_SLOT(4 | SLOT_EQUIPPED);  // the built-in mandolin
    FightGame game({tor});
    game.put("default.itm", table<ITEM>(std::vector<ITEM>(builtin_items, builtin_items + BUILTIN_ITEMS), ITEM_SIZE,
                                        encode_item));
    // Mirl's Carrack, whose step brings the rat; in the fight the Safety
    // Song, whose short version plays for its 6 seconds, then the blow that
    // ends the fight. The treasure's 10 seconds make the idle step come at
    // once, and with it the next rat.
    const HeadlessRun run = game.run("wait 8s\n" + kLeaveGuild + "key t\nkey 1\nkey 7\n" +
                                     "key m\nkey t\nkey 1\nwait 7s\n" + "key m\nkey a\nwait 12s\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string shown = without_guild(run.transcript);
    const std::string titles =
        "\n   (1) Safety Son\n   (2) Sanctuary \n   (3) Bringaroun\n   (4) Rhyme of D\n"
        "   (5) Vesmira's \n   (6) Tosk's Ove\n   (7) Mirl's Car\nPick song: ";
    const std::string fight = ">\nPick a party member: Tor\n" + titles + "Mirl's Carrack\n" +
                              "Tor begins to play Mirl's Carrack.\n" + "Tor finishes playing Mirl's Carrack.\n" +
                              kFacing + kPartyMenu + member_menu("Tor") + titles + "Safety Song\n" +
                              "Tor begins to play Safety Song.\n" + kFacing + kPartyMenu + member_menu("Tor") +
                              "Tor punches at Rat\n and strikes for ";
    ASSERT_EQ(shown.substr(0, fight.size()), fight) << shown;
    const std::string won = treasure(shown);
    ASSERT_FALSE(won.empty()) << shown;
    const size_t after_fight = shown.find(won) + won.size();
    // After the fight the song plays again without a word, and the next
    // fight finishes it again. (The fight that the song command's step
    // brought ends with its ">", and the command's prompt follows.)
    const std::string next = "Combat ended.\n>>Tor finishes playing Mirl's Carrack.\n" + kFacing + kPartyMenu;
    EXPECT_EQ(shown.substr(after_fight), next) << shown;
    EXPECT_EQ(count(shown, "begins to play Mirl's Carrack"), 1);
}

}  // namespace
