// Items and songs in the running game, through its keys: equipping,
// dropping and trading from the member view, the sheet's item list, using
// an item in exploration, saving an equipped member, and a torv's songs in
// exploration with their texts and what they do to the compass and the
// dark view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/members.h"
#include "engine/records.h"
#include "game_fixture.h"
#include "pc/png.h"
#include "world_machine.h"

namespace {

using namespace game_test;
using world_test::MapFixture;

// The values double as item numbers: item_file writes the records in this order, and an inventory
// slot names its item by that position. A new item therefore goes before TEST_ITEMS, which is the
// count, and at the same place in the array below.
enum TestItem : int16_t { PLATE_MAIL, IRON_HELM, WAND, LUTE, TEST_ITEMS };

// Builds a record from zeros, so fields that are not parameters stay 0. The class mask has every
// bit set, which keeps the class rules out of these scenarios.
ITEM item(const char* name, int16_t type, int16_t uses, int16_t armor, int16_t spell) {
    ITEM i{};
    set_text_field(i.name, sizeof i.name, name);
    i.item_type = type;
    i.uses = uses;
    i.class_mask = 0xFF;
    i.armor_bonus = armor;
    i.spell = spell;
    i.price = 10;
    return i;
}

// The contents of default.itm. A spell of -1 means the item casts nothing; the wand's 0 is the
// number of the single record in spell_file.
Bytes item_file() {
    const ITEM items[TEST_ITEMS] = {
        item("Plate Mail", ITEM_ARMOR, 0, 5, -1),
        item("Iron Helm", ITEM_HELM, 0, 2, -1),
        item("Wand of Glow", ITEM_WAND, 1, 0, 0),
        item("Lute", ITEM_INSTRUMENT, 0, 0, -1),
    };
    // Records lie back to back without a header: number 2, the wand, starts at 2 * ITEM_SIZE.
    Bytes b(TEST_ITEMS * ITEM_SIZE);
    for (int i = 0; i < TEST_ITEMS; i++) encode_item(&items[i], b.data() + i * ITEM_SIZE);
    return b;
}

// The contents of default.spl, with one spell, number 0. Its target is TARGET_NONE, so using the
// wand asks for a member and an item and for no target after them.
Bytes spell_file() {
    SPELL s{};
    set_text_field(s.name, sizeof s.name, "Glow");
    set_text_field(s.code, sizeof s.code, "GLOW");
    s.target = TARGET_NONE;
    s.duration = DURATION_PERMANENT;
    Bytes b(SPELL_SIZE);
    encode_spell(&s, b.data());
    return b;
}

// A copy of the first built-in member with the name, class, items, songs and level replaced; the
// rest, such as the 120 gold on Ada's sheet, comes from that copy. Items fill the slots from 0 up,
// unequipped, and there must be no more of them than slots.
MEMBER character(const char* name, uint8_t member_class, std::vector<int16_t> items, std::vector<uint8_t> charges = {}) {
    MEMBER m = builtin_party[0];
    set_text_field(m.name, sizeof m.name, name);
    m.member_class = member_class;
    for (size_t i = 0; i < items.size(); i++) {
        m.inventory[i] = INVENTORY_SLOT(items[i]);
        // A charge list shorter than the item list leaves the other items at 0, so {LUTE} needs no
        // charges at all.
        m.charges[i] = i < charges.size() ? charges[i] : 0;
    }
    m.songs_left = member_class == CLASS_TORV ? 3 : 0;
    m.level = m.max_level = 3;
    return m;
}

// The contents of roster.chr. The order of the members decides the digit that picks each one in
// the guild and, after joining, in the party.
Bytes roster(const std::vector<MEMBER>& members) {
    Bytes b(members.size() * MEMBER_SIZE);
    for (size_t i = 0; i < members.size(); i++) encode_member(&members[i], b.data() + i * MEMBER_SIZE);
    return b;
}

// A game with the items above and these characters in the roster, to be
// taken into the party in roster order; the party leaves the guild onto
// the square given.
struct ItemGame : GameFolder {
    explicit ItemGame(const std::vector<MEMBER>& members, int16_t map_type = MAP_CITY) : GameFolder(VIDEO_EGA) {
        put("default.itm", item_file());
        put("default.spl", spell_file());
        put("roster.chr", roster(members));
        MapFixture m("yard", map_type);
        // The party starts at (5, 5) facing north, so this wall stands two squares ahead: the
        // dungeon view has something to show, and one step north is still free.
        m.wall(5, 7, FACING_NORTH, WALL_WALL);
        put("yard.map", m.bytes());
        start_outside("yard", 5, 5, FACING_NORTH);
        // The guild's list counts from 1. Two members give "key a", "key 1", "key a", "key 2"; a
        // key is one digit, so this works for up to nine members.
        for (size_t i = 0; i < members.size(); i++) join += "key a\nkey " + std::to_string(i + 1) + "\n";
    }
    std::string join;
};

// The whole of what the keys after the guild printed.
std::string after_guild(const HeadlessRun& run) { return without_guild(run.transcript); }

void expect_ending(const std::string& text, const std::string& tail) {
    // A shorter text would make the subtraction below wrap round. The ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_GE(text.size(), tail.size()) << text;
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
}

// Opens the first member's sheet and passes its two "(More)" stops, which ends at the "viewmode>"
// prompt.
const std::string kView = "key 1\nkey Space\nkey Space\n";

TEST(ItemsInPlay, EquipDropAndTradeFromTheMemberView) {
    ItemGame game({character("Ada", CLASS_WARRIOR, {PLATE_MAIL, IRON_HELM, WAND}, {0, 0, 1}),
                   character("Bo", CLASS_WARRIOR, {})});
    // The first "key e" leaves the guild; after kView the same key equips. A trade asks for the
    // receiver before the item, so "key 2, key 2" means Bo and then the helm.
    const HeadlessRun run = game.run("wait 8s\n" + game.join + "key e\n" + kView +
                                     "key e\nkey 1\n"              // equip the plate mail
                                     "key e\nkey 2\n"              // and the helm
                                     "shot equipped.png\n"
                                     "key d\nkey 3\n"              // drop the wand
                                     "key t\nkey 2\nkey 2\n"       // the helm to Bo
                                     "key t\nkey 1\nkey Esc\n"     // to himself, then cancelled
                                     "key Esc\n"
                                     "key 2\nkey Space\nshot bo.png\nkey Space\nkey Esc\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string t = after_guild(run);
    // The list as it stands before anything is equipped. The later lists are written out in full
    // because a star replaces the space of each equipped item and a dropped or traded item leaves
    // a bare number.
    const std::string list = "1) Plate Mail\n2) Iron Helm\n3) Wand of Glow\n4)\n5)\n6)\n7)\n8)\nPick an item: ";
    const std::string view = "viewmode>";
    const std::string expected =
        ">Name: Ada\nRace: Human\nClass: Warrior\nSt: 16  IQ: 10\nDx: 10  Cn: 10\nLk: 10  HP: 28\n"
        "Lvl: 3  SpPt: 0\nExper: 0\nGold: 120\n   \n\n(More)"
        "Name: Ada\n1) Plate Mail\n2) Iron Helm\n3) Wand of Glow\n4)\n5)\n6)\n7)\n8)\n"
        "Conj: 0  Sorc: 0\nMagi: 0  Wizd: 0\n(More)"
        "Name: Ada\nCurrent status:\nOK\n\n" +
        view + "Equipping item.\n" + list + "Plate Mail\nPlate Mail is now equipped.\n" + view +
        "Equipping item.\n1)*Plate Mail\n2) Iron Helm\n3) Wand of Glow\n4)\n5)\n6)\n7)\n8)\nPick an item: "
        "Iron Helm\nIron Helm is now equipped.\n" +
        view + "Dropping item.\n1)*Plate Mail\n2)*Iron Helm\n3) Wand of Glow\n4)\n5)\n6)\n7)\n8)\nPick an item: "
        "Wand of Glow\nAda drops Wand of Glow.\n" +
        view + "Trading item.\n\nPick a party member: Bo\n1)*Plate Mail\n2)*Iron Helm\n3)\n4)\n5)\n6)\n7)\n8)\n"
        "Pick an item: Iron Helm\nBo gets Iron Helm.\nIron Helm is no longer equipped.\n" +
        view + "Trading item.\n\nPick a party member: Ada\n1)*Plate Mail\n2)\n3)\n4)\n5)\n6)\n7)\n8)\nPick an item: \n" +
        view + "\n";
    // Only the beginning is compared, since the pages of Bo's sheet follow it.
    EXPECT_EQ(t.substr(0, expected.size()), expected);
    // Bo's sheet lists the helm he was given, not equipped.
    EXPECT_NE(t.find("Name: Bo\n1) Iron Helm\n2)\n"), std::string::npos) << t;
}

TEST(ItemsInPlay, UsingAWandInExploration) {
    // With a single charge, the first use fires and the second must be refused.
    ItemGame game({character("Ada", CLASS_WARRIOR, {WAND}, {1})});
    const HeadlessRun run = game.run("wait 8s\n" + game.join + "key e\n" + kView +
                                     "key e\nkey 1\nkey Esc\n"
                                     "key u\nkey 1\nkey 1\n"   // fires its one charge
                                     "key u\nkey 1\nkey 1\n"   // and is empty
                                     "key u\nkey Esc\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string t = after_guild(run);
    // The spell's own lines follow its name.
    const std::string fired =
        "\nPick a party member: Ada\n1)*Wand of Glow\nPick an item: Wand of Glow\nAda's Wand of Glow fires Glow!\n";
    // The empty wand is still listed with its star: it keeps its slot and stays equipped. The last
    // prompt is the one cancelled with Esc.
    const std::string empty =
        ">\nPick a party member: Ada\n1)*Wand of Glow\nPick an item: Wand of Glow\nYou can't use that!\n"
        ">\nPick a party member: \n>";
    const size_t at = t.find(fired);
    ASSERT_NE(at, std::string::npos) << t;
    // The search starts one character on, so a second firing anywhere later in the text would be
    // found.
    EXPECT_EQ(t.find(fired, at + 1), std::string::npos) << t;
    expect_ending(t, empty);
    // The ending begins at size minus tail length; the firing has to start before that point, so
    // it came before the refusal.
    EXPECT_GT(t.size() - empty.size(), at) << t;
}

// Saving the party takes every equipped item off first, with its bonuses:
// the roster holds no equipped item and the armour class without them.
TEST(ItemsInPlay, SavingAnEquippedMemberUnequipsHim) {
    ItemGame game({character("Ada", CLASS_WARRIOR, {PLATE_MAIL, IRON_HELM})});
    // No "key e" comes between joining and kView, so the view opens inside the guild. Only the
    // plate mail is put on, which is why the text expected below names no helm.
    const HeadlessRun run = game.run("wait 8s\n" + game.join + kView +
                                     "key e\nkey 1\nkey Esc\n"  // equipped in the guild's member view
                                     "key s\ntype *A\nkey Enter\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.transcript.find("Adding new party to roster...\nChecking for equipped items...\n"
                                  "Plate Mail is no longer equipped.\nUpdating member information...\nSaved.\n"),
              std::string::npos)
        << run.transcript;
    const Bytes chr = read(game.dir() / "roster.chr");
    // Still one record: saving rewrote Ada's record and added no second one.
    ASSERT_EQ(chr.size(), size_t(MEMBER_SIZE));
    MEMBER saved{};
    decode_member(chr.data(), &saved);
    // The equipped mark is a bit in the slot's own value, so equality with the bare number also
    // shows that the mark is gone.
    EXPECT_EQ(saved.inventory[0], PLATE_MAIL);
    EXPECT_EQ(saved.inventory[1], IRON_HELM);
    // The mail had lowered the class from 10 to 5; 10 means its 5 points were given back before
    // the record was written.
    EXPECT_EQ(saved.armor_class, 10);
}

// ---- songs --------------------------------------------------------------------------------

const std::string kEquipLute = kView + "key e\nkey 1\nkey Esc\n";

// Right turns the party east in silence, as the lone ">" before the song shows. With the song
// playing, Left turns back to north and Up steps on, and both are announced.
TEST(SongsInPlay, TheCompassSongSaysTheFacing) {
    ItemGame game({character("Tor", CLASS_TORV, {LUTE})});
    const HeadlessRun run = game.run("wait 8s\n" + game.join + "key e\n" + kEquipLute +
                                     "key Right\n"            // no compass: nothing said
                                     "key t\nkey 1\nkey 6\n"  // Tosk's Overture
                                     "key Left\nkey Up\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string t = after_guild(run);
    // The song list cuts each title to ten characters, as in "Tosk's Ove"; the line for the chosen
    // song has it in full.
    const std::string tail =
        "Lute\nLute is now equipped.\nviewmode>\n>"
        "\nPick a party member: Tor\n\n   (1) Safety Son\n   (2) Sanctuary \n   (3) Bringaroun\n   (4) Rhyme of D\n"
        "   (5) Vesmira's \n   (6) Tosk's Ove\n   (7) Mirl's Car\nPick song: Tosk's Overture\n"
        "Tor begins to play Tosk's Overture.\n"
        ">The party is now facing north.\n>The party advances north.\n>";
    expect_ending(t, tail);
}

TEST(SongsInPlay, ATorvWithoutAnInstrumentOrSongs) {
    MEMBER dry = character("Dry", CLASS_TORV, {LUTE});
    // Replaces the three songs that character gives a torv, so that only the dry throat can stop
    // Dry once his lute is equipped.
    dry.songs_left = 0;
    ItemGame game({character("Tor", CLASS_TORV, {LUTE}), dry, character("Wat", CLASS_WARRIOR, {})});
    // Tor carries a lute but never equips it. Both torvs are refused after the song is picked,
    // while Wat is refused as soon as he is chosen, so no song key follows his number.
    const HeadlessRun run = game.run("wait 8s\n" + game.join + "key e\n"
                                     "key t\nkey 1\nkey 2\n"  // no instrument equipped
                                     "key t\nkey 3\n"         // not a torv
                                     "key 2\nkey Space\nkey Space\nkey e\nkey 1\nkey Esc\n"
                                     "key t\nkey 2\nkey 5\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string t = after_guild(run);
    EXPECT_NE(t.find("Pick song: Sanctuary Score\nTor has no equipped instrument!\n>"), std::string::npos) << t;
    EXPECT_NE(t.find("\nPick a party member: Wat\nWat is not a torv!\n>"), std::string::npos) << t;
    EXPECT_NE(t.find("Pick song: Vesmira's Melody\nDry's throat is too dry to sing.\n>"), std::string::npos) << t;
}

// Vesmira's Melody lights a dark dungeon: the view is black before and
// shows its walls once the song begins.
TEST(SongsInPlay, TheLightSongLightsADarkView) {
    ItemGame game({character("Tor", CLASS_TORV, {LUTE})}, MAP_DUNGEON_1);
    // Right and Left bring the party back to its first facing, so both pictures show the same view
    // and differ by the light alone.
    const HeadlessRun run = game.run("wait 8s\n" + game.join + "key e\n" + kEquipLute +
                                     "key Right\nkey Left\nshot dark.png\n"
                                     "key t\nkey 1\nkey 5\nshot lit.png\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.transcript.find("Tor begins to play Vesmira's Melody.\n"), std::string::npos) << run.transcript;
    // Counts the pixels of the view's area, 112 by 88, that are not black. A missing or wrongly
    // sized picture gives -1, which fails both comparisons below as well.
    auto lit_pixels = [&](const char* shot) {
        int w = 0, h = 0, n = 0;
        std::vector<uint8_t> rgb;
        // The size has to be right before the loop, whose index takes 320 pixels of three bytes to
        // a row: (16, 15) is at byte (15 * 320 + 16) * 3 = 14448.
        if (!pc::png_read(run.shot(shot).string(), w, h, rgb) || w != 320 || h != 200) {
            ADD_FAILURE() << "no screenshot " << shot;
            return -1;
        }
        for (int y = 15; y <= 102; y++)
            for (int x = 16; x <= 127; x++) {
                const uint8_t* c = &rgb[size_t(y * 320 + x) * 3];
                n += c[0] != 0 || c[1] != 0 || c[2] != 0;
            }
        return n;
    };
    EXPECT_EQ(lit_pixels("dark.png"), 0);
    // The area holds 9856 pixels, so about a tenth of it must be lit. The exact picture is left
    // open.
    EXPECT_GT(lit_pixels("lit.png"), 1000);
}

}  // namespace
