// The Guild of Adventurers in the running game, through its keys: a first
// run without rosters, making characters and the records they write, where
// saves go in roster.chr, paging and the full roster, parties saved, left
// and loaded, the name rules, deleting and renaming, leaving with no one
// alive, stepping out of the door at 6 a.m., and a save that fails on quit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/members.h"
#include "engine/roster.h"
#include "engine/rolls.h"
#include "game_fixture.h"
#include "screen/general.h"
#include "world_machine.h"

namespace {

using namespace game_test;
using world_test::MapFixture;

const std::string kMenu =
    "Thou art in the Guild of Adventurers.\nAdd member\nRemove member\nCreate a member\nSave party\nQuit game\n"
    "Exit the guild\nDisk options\n>";
// The title's pictures take their time before the guild opens.
const std::string kAfterTitle = "wait 7s\n";

MEMBER character(const char* name, uint8_t member_class = CLASS_WARRIOR) {
    MEMBER m = builtin_party[0];
    set_text_field(m.name, sizeof m.name, name);
    m.member_class = member_class;
    return m;
}

Bytes member_bytes(const MEMBER& m) {
    Bytes b(MEMBER_SIZE);
    encode_member(&m, b.data());
    return b;
}

Bytes roster(const std::vector<MEMBER>& members) {
    Bytes b;
    for (const MEMBER& m : members) {
        const Bytes r = member_bytes(m);
        b.insert(b.end(), r.begin(), r.end());
    }
    return b;
}

Bytes free_slot() { return Bytes(MEMBER_SIZE, 0); }

Bytes party_record(const char* name, std::vector<const char*> members) {
    PARTY_RECORD r{};
    set_text_field(r.name, 14, name);
    for (size_t i = 0; i < members.size(); i++) set_text_field(r.member_names[i], 14, members[i]);
    set_text_field(r.location.map, 14, "town");
    Bytes b(PARTY_RECORD_SIZE);
    encode_party_record(&r, b.data());
    return b;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string name_at(const Bytes& file, size_t index, size_t size = MEMBER_SIZE) {
    if ((index + 1) * size > file.size()) return "<none>";
    return std::string(reinterpret_cast<const char*>(file.data() + index * size), strnlen(reinterpret_cast<const char*>(file.data() + index * size), 14));
}

MEMBER decoded(const Bytes& file, size_t index) {
    MEMBER m{};
    if ((index + 1) * MEMBER_SIZE <= file.size()) decode_member(file.data() + index * MEMBER_SIZE, &m);
    return m;
}

// The keys that make a character: race, the attributes' "(More)", class,
// name.
std::string create_keys(int race, int class_number, const char* name) {
    return "key c\nkey " + std::to_string(race) + "\nkey m\nkey " + std::to_string(class_number) + "\ntype " + name +
           "\nkey Enter\n";
}

int value_after(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size());
}

// ---- a first run ------------------------------------------------------------------------------

TEST(Guild, FirstRunWithoutRosterFiles) {
    GameFolder game(VIDEO_EGA);
    game.remove("roster.chr");
    game.remove("roster.par");
    // "(ignore)" for each file; the empty list takes only Esc.
    const HeadlessRun run = game.run(kAfterTitle + "key i\nkey i\nkey a\nkey 1\nkey Enter\nkey m\nkey Esc\nkey e\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.transcript, "[disk] roster.chr rb\n[disk] roster.par rb\n" + kMenu + "Add member.\nPick a member: \n" +
                                  kMenu + "Exit the guild.\nYou must have a live party to enter the city.\n");
    EXPECT_TRUE(fs::is_regular_file(game.dir() / "roster.chr"));
    EXPECT_TRUE(fs::is_regular_file(game.dir() / "roster.par"));
    EXPECT_EQ(fs::file_size(game.dir() / "roster.chr"), 0u);
    EXPECT_EQ(fs::file_size(game.dir() / "roster.par"), 0u);
}

// ---- making characters ------------------------------------------------------------------------

TEST(Guild, CreatingACharacterWritesItsRecord) {
    struct Case {
        int race_key;
        int class_key;
        uint8_t race, member_class;
        const char* classes;  // the class menu as shown
    };
    const Case cases[] = {
        {3, 3, RACE_DWARF, CLASS_ROGUE,
         "1) Warrior\n2) Paladin\n3) Rogue\n4) Torv\n5) Hunter\n6) Monk\n"},
        {6, 3, RACE_HALF_ORC, CLASS_HUNTER, "1) Warrior\n2) Rogue\n3) Hunter\n4) Conjurer\n5) Magician\n"},
        {1, 6, RACE_HUMAN, CLASS_MONK,
         "1) Warrior\n2) Paladin\n3) Rogue\n4) Torv\n5) Hunter\n6) Monk\n7) Conjurer\n8) Magician\n"},
        {4, 6, RACE_HOBBIT, CLASS_MAGICIAN, "1) Warrior\n2) Rogue\n3) Torv\n4) Monk\n5) Conjurer\n6) Magician\n"},
        {2, 4, RACE_ELF, CLASS_TORV, "1) Warrior\n2) Paladin\n3) Rogue\n4) Torv\n5) Monk\n6) Conjurer\n7) Magician\n"},
        {7, 5, RACE_GNOME, CLASS_CONJURER, "1) Warrior\n2) Rogue\n3) Hunter\n4) Monk\n5) Conjurer\n6) Magician\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(race_names[c.race]) + class_names[c.member_class]);
        GameFolder game(VIDEO_EGA);
        game.put("roster.chr", {});
        const HeadlessRun run = game.run(kAfterTitle + create_keys(c.race_key, c.class_key, "Grimm") + "end\n");
        EXPECT_EQ(run.status, 3) << run.err;
        const std::string& t = run.transcript;
        const std::string races =
            "Select a race for your new character:\n1) Human\n2) Elf\n3) Dwarf\n4) Hobbit\n5) Half-Elf\n6) Half-Orc\n"
            "7) Gnome\n>";
        ASSERT_NE(t.find(kMenu + "Create new member.\n" + races + race_names[c.race] + "\nStrength: "), std::string::npos)
            << t;
        EXPECT_NE(t.find("\n(More)\n" + std::string(c.classes) + "\n    (REROLL)\n>" + class_names[c.member_class] +
                         "\nEnter the new member's name.\n>Grimm\nAdding new member to roster...\nSaved.\n" + kMenu),
                  std::string::npos)
            << t;

        const Bytes file = read(game.dir() / "roster.chr");
        ASSERT_EQ(file.size(), size_t(MEMBER_SIZE));
        const MEMBER m = decoded(file, 0);
        // The name with zeros behind it, and every field that no die decides.
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 14), Bytes({'G', 'r', 'i', 'm', 'm', 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(m.hit_bonus, 0);
        EXPECT_EQ(m.status, 0);
        EXPECT_EQ(m.race, c.race);
        EXPECT_EQ(m.member_class, c.member_class);
        EXPECT_EQ(m.armor_class, c.member_class == CLASS_MONK ? 9 : 10);
        for (int i = 0; i < 8; i++) {
            EXPECT_EQ(m.inventory[i], SLOT_EMPTY);
            EXPECT_EQ(m.charges[i], 0);
        }
        EXPECT_EQ(m.experience, 0u);
        EXPECT_EQ(m.level, 1);
        EXPECT_EQ(m.max_level, 1);
        EXPECT_EQ(m.conjurer_level, c.member_class == CLASS_CONJURER ? 1 : 0);
        EXPECT_EQ(m.magician_level, c.member_class == CLASS_MAGICIAN ? 1 : 0);
        EXPECT_EQ(m.sorcerer_level + m.wizard_level + m.archmage_level, 0);
        EXPECT_EQ(m.songs_left, c.member_class == CLASS_TORV ? 1 : 0);
        EXPECT_EQ(m.attacks, 1);
        EXPECT_EQ(m.times_raised, 0);
        EXPECT_EQ(m.battles_won, 0);
        EXPECT_EQ(m.picture, 0);
        EXPECT_EQ(m.bare_extra_damage, 0);
        EXPECT_EQ(m.bare_damage_dice, 0);
        for (int pad : {85, 89, 93}) EXPECT_EQ(file[size_t(pad)], 0) << pad;

        // The rolls: what was shown, within the race's range, equal copies.
        const char* labels[5] = {"Strength: ", "IQ: ", "Dexterity: ", "Constitution: ", "Luck: "};
        for (int a = 0; a < 5; a++) {
            EXPECT_EQ(m.attributes[a], value_after(t, labels[a])) << labels[a];
            EXPECT_EQ(m.base_attributes[a], m.attributes[a]) << labels[a];
            const int base = race_base_attributes[c.race][a];
            EXPECT_GE(m.attributes[a], base) << labels[a];
            EXPECT_LE(m.attributes[a], std::min(18, base + 6)) << labels[a];
        }
        const int cn = attribute_bonus(m.attributes[ATTR_CN]), iq = attribute_bonus(m.attributes[ATTR_IQ]),
                  dx = attribute_bonus(m.attributes[ATTR_DX]);
        EXPECT_EQ(m.hp, m.max_hp);
        EXPECT_GE(m.max_hp, 14 + cn);
        EXPECT_LE(m.max_hp, 29 + cn);
        if (c.member_class == CLASS_CONJURER || c.member_class == CLASS_MAGICIAN) {
            EXPECT_GE(m.max_sp, 10 + iq);
            EXPECT_LE(m.max_sp, 17 + iq);
        } else {
            EXPECT_EQ(m.max_sp, 0);
        }
        EXPECT_EQ(m.sp, m.max_sp);
        EXPECT_GE(m.gold, 110u);
        EXPECT_LE(m.gold, 170u);
        EXPECT_EQ(m.trap_skill, c.member_class == CLASS_ROGUE ? 15 + dx : 0);
        EXPECT_EQ(m.hide_skill, c.member_class == CLASS_ROGUE ? 10 + dx : 0);
        EXPECT_EQ(m.critical_skill, c.member_class == CLASS_HUNTER ? 5 + dx : 0);
    }
}

TEST(Guild, RerollGoesBackToTheRaces) {
    GameFolder game(VIDEO_EGA);
    game.put("roster.chr", {});
    const HeadlessRun run =
        game.run(kAfterTitle + "key c\nkey 3\nkey Esc\nkey m\nkey r\nkey 5\nkey m\nkey 1\ntype Ilse\nkey Enter\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    // Esc does not end the attributes' wait; the reroll asks for a race again.
    EXPECT_EQ(count(run.transcript, "Select a race for your new character:\n"), 2);
    EXPECT_EQ(count(run.transcript, "Strength: "), 2);
    EXPECT_NE(run.transcript.find("(REROLL)\n>Select a race"), std::string::npos) << run.transcript;
    const MEMBER m = decoded(read(game.dir() / "roster.chr"), 0);
    EXPECT_EQ(m.race, RACE_HALF_ELF);
    EXPECT_EQ(m.member_class, CLASS_WARRIOR);
    EXPECT_STREQ(m.name, "Ilse");
}

// ---- where saves go -----------------------------------------------------------------------------

TEST(Guild, SavesOverwriteInPlaceFillTheLastFreeSlotOrAppend) {
    GameFolder game(VIDEO_EGA);
    MEMBER ann = character("Ann");
    ann.inventory[0] = 200;  // beyond the item table: taken away on loading
    game.put("roster.chr", roster({ann}) + free_slot() + roster({character("Bo")}) + free_slot() + roster({character("Cy")}));
    const HeadlessRun run = game.run(kAfterTitle + create_keys(1, 1, "Dee") + create_keys(1, 1, "Eve") +
                                     create_keys(1, 1, "Fay") + "key a\nkey 1\nkey r\nkey 1\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const Bytes file = read(game.dir() / "roster.chr");
    ASSERT_EQ(file.size(), size_t(6 * MEMBER_SIZE));
    const char* names[6] = {"Ann", "Eve", "Bo", "Dee", "Cy", "Fay"};
    for (size_t i = 0; i < 6; i++) EXPECT_EQ(name_at(file, i), names[i]) << i;
    // Ann went into the party without the item, and was saved over her
    // record when she left.
    EXPECT_NE(run.transcript.find("Ann is carrying a non-existant item. It has been removed.\n"), std::string::npos);
    EXPECT_NE(run.transcript.find("Remove member.\n\nPick a party member: Ann\nChecking for equipped items...\n"
                                  "Updating member information...\nSaved.\nAnn leaves your party.\n"),
              std::string::npos)
        << run.transcript;
    EXPECT_EQ(decoded(file, 0).inventory[0], SLOT_EMPTY);
    EXPECT_EQ(Bytes(file.begin() + MEMBER_SIZE * 2, file.begin() + MEMBER_SIZE * 3), member_bytes(character("Bo")));
}

// ---- paging and the full roster ------------------------------------------------------------------

TEST(Guild, ARosterOfTwentyNamesInPagesOfNine) {
    GameFolder game(VIDEO_EGA);
    std::vector<MEMBER> members;
    char name[8];
    for (int i = 1; i <= 20; i++) {
        std::snprintf(name, sizeof name, "C%02d", i);
        members.push_back(character(name));
    }
    game.put("roster.chr", roster(members));
    // The second page's 2 is the eleventh name; on the last page M does
    // nothing and 1 is the nineteenth.
    const HeadlessRun run = game.run(kAfterTitle + "key a\nkey M\nkey 2\nkey a\nkey m\nkey m\nkey m\nkey 1\nkey a\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    std::string page1, page2, page3;
    for (int i = 1; i <= 9; i++) page1 += std::to_string(i) + ") C0" + std::to_string(i) + "\n";
    for (int i = 1; i <= 9; i++) {
        std::snprintf(name, sizeof name, "%d) C%02d\n", i, i + 9);
        page2 += name;
    }
    page3 = "1) C19\n2) C20\n";
    EXPECT_EQ(count(run.transcript, page1 + "(More)\nPick a member: "), 3);
    EXPECT_EQ(count(run.transcript, "\n" + page2 + "(More)\nPick a member: "), 2);
    EXPECT_NE(run.transcript.find(page2 + "(More)\nPick a member: C11\n"), std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("\n" + page3 + "Pick a member: C19\n"), std::string::npos) << run.transcript;
    EXPECT_EQ(count(run.transcript, page3), 1);  // M on the last page shows nothing new
}

TEST(Guild, NinetyNineNamesRefuseNewRecordsButNotOverwrites) {
    GameFolder game(VIDEO_EGA);
    std::vector<MEMBER> members;
    char name[8];
    for (int i = 1; i <= 98; i++) {
        std::snprintf(name, sizeof name, "N%02d", i);
        members.push_back(character(name));
    }
    game.put("roster.chr", roster(members));
    game.put("roster.par", party_record("*Old", {"N01"}));
    const Bytes before = read(game.dir() / "roster.chr");
    const HeadlessRun run = game.run(kAfterTitle + "key c\nkey a\nkey 1\nkey s\ntype *New\nkey Enter\nkey r\nkey 1\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.transcript.find(kMenu + "Create new member.\nRoster is full! No save performed.\n" + kMenu),
              std::string::npos)
        << run.transcript;
    // A new party is refused as well: no party record is added.
    EXPECT_NE(run.transcript.find("What name do you want to use?\n*New\nRoster is full! No save performed.\n"),
              std::string::npos)
        << run.transcript;
    EXPECT_EQ(read(game.dir() / "roster.par"), party_record("*Old", {"N01"}));
    // Leaving saves N01 over its own record.
    EXPECT_NE(run.transcript.find("Checking for equipped items...\nUpdating member information...\nSaved.\n"
                                  "N01 leaves your party.\n"),
              std::string::npos)
        << run.transcript;
    EXPECT_EQ(read(game.dir() / "roster.chr"), before);
}

// ---- parties ---------------------------------------------------------------------------------------

TEST(Guild, SaveRemoveAndLoadAParty) {
    GameFolder game(VIDEO_EGA);
    // The roster holds the seven built-in characters; three join.
    const HeadlessRun run = game.run(kAfterTitle +
                                     "key a\nkey 1\nkey a\nkey 3\nkey a\nkey 5\n"
                                     "key s\ntype *A\nkey Enter\n"
                                     "key a\nkey 8\n"  // "*A", while members are in the party
                                     "key r\nkey 1\nkey r\nkey 1\nkey r\nkey 1\nkey r\n"
                                     "wait 3s\nkey a\nkey 8\nkey s\ntype *B\nkey Enter\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string& t = run.transcript;
    EXPECT_NE(t.find("Save party.\nWhat name do you want to use?\n*A\nAdding new party to roster...\n"), std::string::npos)
        << t;
    EXPECT_NE(t.find("8) *A\nPick a member: *A\nYou must first remove existing party members.\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Remove member.\nThe party is empty!\n"), std::string::npos) << t;
    const Bytes par = read(game.dir() / "roster.par");
    ASSERT_EQ(par.size(), size_t(2 * PARTY_RECORD_SIZE));
    PARTY_RECORD a{}, b{};
    decode_party_record(par.data(), &a);
    decode_party_record(par.data() + PARTY_RECORD_SIZE, &b);
    EXPECT_STREQ(a.name, "*A");
    EXPECT_STREQ(b.name, "*B");
    // Slots 0 to 2 by party order, the rest empty; loaded again in that
    // order, the party saves the same names under its new name.
    const char* names[7] = {builtin_party[0].name, builtin_party[2].name, builtin_party[4].name, "", "", "", ""};
    for (int i = 0; i < 7; i++) {
        EXPECT_STREQ(a.member_names[i], names[i]) << i;
        EXPECT_STREQ(b.member_names[i], names[i]) << i;
    }
    for (int i = 3; i < 7; i++)
        for (int k = 0; k < 14; k++) EXPECT_EQ(par[size_t(14 + 14 * i + k)], 0);
    // The place is the guild's: the start location's square and facing.
    LOCATION start{};
    decode_location(read(game.dir() / "start.zvd").data(), &start);
    EXPECT_EQ(compare_names(a.location.map, "town"), 0) << a.location.map;
    EXPECT_EQ(a.location.x, start.x);
    EXPECT_EQ(a.location.y, start.y);
    EXPECT_EQ(a.location.facing, start.facing);
    EXPECT_EQ(a.location.global_flags, start.global_flags);
    EXPECT_EQ(Bytes(par.begin() + 112, par.begin() + 134), Bytes(par.begin() + 134 + 112, par.end()));
}

// ---- names ---------------------------------------------------------------------------------------------

TEST(Guild, NameRules) {
    GameFolder game(VIDEO_EGA);
    const Bytes before = read(game.dir() / "roster.chr");
    const std::string name_prompt = "Enter the new member's name.\n>";
    const HeadlessRun run = game.run(kAfterTitle +
                                     "key c\nkey 1\nkey m\nkey 1\n"
                                     "type *x\nkey Enter\nkey Enter\ntype bRANNOC\nkey Enter\ntype Zed\nkey Esc\n"
                                     "key a\nkey 1\nkey s\ntype *\nkey Enter\ntype A\nkey Enter\nkey Esc\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.transcript.find(name_prompt + "*x\nIllegal name!\n" + name_prompt + "\nIllegal name!\n" + name_prompt +
                                  "bRANNOC\nThat name is already in use!\n" + name_prompt + "Zed\n" + kMenu),
              std::string::npos)
        << run.transcript;
    const std::string rule = "Party names must begin with an asterisk (*).\n";
    EXPECT_NE(run.transcript.find("What name do you want to use?\n*\n" + rule + "A\n" + rule + "\n" + kMenu),
              std::string::npos)
        << run.transcript;
    // Nothing was stored: Esc at the name drops the character, Esc at the
    // party's name the save.
    EXPECT_EQ(read(game.dir() / "roster.chr"), before);
    EXPECT_EQ(read(game.dir() / "roster.par"), Bytes{});
}

// ---- deleting and renaming ------------------------------------------------------------------------

TEST(Guild, DeleteAndRename) {
    GameFolder game(VIDEO_EGA);
    game.put("roster.par", party_record("*A", {"Brannoc"}));
    const HeadlessRun run = game.run(kAfterTitle +
                                     "key d\nkey d\nkey 2\n"                     // Ysolde
                                     "key r\nkey 1\ntype *K\nkey Enter\ntype TAMSK\nkey Enter\ntype Zed\nkey Enter\n"
                                     "key r\nkey 7\ntype K\nkey Enter\nkey Esc\n"  // "*A" after the deletion
                                     "key e\nkey e\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string& t = run.transcript;
    const std::string options = "Delete a member\nRename a member\nExit disk options\n>";
    EXPECT_NE(t.find(kMenu + "Disk options\n" + options + "Delete a member.\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Pick a member: Ysolde\nDeleted.\n" + options), std::string::npos) << t;
    EXPECT_NE(t.find("Pick a member: Brannoc\nEnter the new name.\n>*K\nIllegal name!\nEnter the new name.\n>TAMSK\n"
                     "That name is already in use!\nEnter the new name.\n>Zed\nRenamed.\n" + options),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("Pick a member: *A\nEnter the new name.\n>K\nIllegal name!\nEnter the new name.\n>\n" + options),
              std::string::npos)
        << t;
    // "Exit disk options", then the guild's own menu takes the second E.
    EXPECT_NE(t.find(options + kMenu + "Exit the guild.\n"), std::string::npos) << t;
    const Bytes chr = read(game.dir() / "roster.chr");
    EXPECT_EQ(name_at(chr, 0), "Zed");
    EXPECT_EQ(name_at(chr, 1), "");
    // A rename writes the name and its terminator; the bytes behind it stay.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chr.data()) + 4, 3), "noc");
    Bytes expect = member_bytes(builtin_party[0]);
    std::memcpy(expect.data(), "Zed", 4);
    EXPECT_EQ(Bytes(chr.begin(), chr.begin() + MEMBER_SIZE), expect);
    // A deletion empties the name; the record's other bytes stay.
    const Bytes ysolde = member_bytes(builtin_party[1]);
    EXPECT_EQ(chr[MEMBER_SIZE], 0);
    EXPECT_EQ(Bytes(chr.begin() + MEMBER_SIZE + 1, chr.begin() + 2 * MEMBER_SIZE), Bytes(ysolde.begin() + 1, ysolde.end()));
    EXPECT_EQ(read(game.dir() / "roster.par"), party_record("*A", {"Brannoc"}));
}

// ---- leaving -------------------------------------------------------------------------------------------

TEST(Guild, NoOneAliveMayNotLeave) {
    GameFolder game(VIDEO_EGA);
    MEMBER dead = character("Morn");
    dead.status = STATUS_DEAD;
    game.put("roster.chr", roster({dead, character("Lis")}));
    // Empty, then only the dead; the refusal stays two seconds.
    const HeadlessRun run =
        game.run(kAfterTitle + "key e\nwait 3s\nkey a\nkey 1\nkey e\nwait 3s\nkey a\nkey 2\nkey e\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string refused = "Exit the guild.\nYou must have a live party to enter the city.\n";
    EXPECT_EQ(count(run.transcript, refused), 2) << run.transcript;
    // With a living member the party leaves.
    EXPECT_NE(run.transcript.find("Pick a member: Lis\n" + kMenu + "Exit the guild.\n>"), std::string::npos)
        << run.transcript;
}

TEST(Guild, LeavingStepsOutOfTheDoorAtSixInTheMorning) {
    GameFolder game(VIDEO_EGA);
    // The guild's square is (5, 5), the party facing north on it. Out of
    // the door it faces south on (5, 4), where a wall stands ahead.
    MapFixture m("hall", MAP_CITY);
    m.wall(5, 4, FACING_SOUTH, WALL_WALL);
    game.put("hall.map", m.bytes());
    game.start("hall", 5, 5, FACING_NORTH);
    // A poisoned member with 100 hit points lives 100 idle steps: then the
    // party is dead and the game begins again in the guild, whose clock
    // still runs on. A living member leaves at 6 a.m. again.
    MEMBER poisoned = character("Vex");
    poisoned.status = STATUS_POISONED;
    poisoned.hp = poisoned.max_hp = 100;
    game.put("roster.chr", roster({poisoned, character("Lis")}));
    const HeadlessRun run = game.run(kAfterTitle +
                                     "key a\nkey 1\nkey e\nkey ?\nkey Space\nkey Up\nwait 720s\n"
                                     "key ?\nkey Space\nkey r\nkey 1\nkey a\nkey 2\nkey e\nkey ?\nkey Space\nkey Up\nend\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string& t = run.transcript;
    // Each step takes a point from Vex and says so.
    const std::string first_out =
        "Exit the guild.\n>The time is  6 a.m.\nVex takes poison damage!\n>\nOuch!\n>Vex takes poison damage!\n";
    EXPECT_EQ(t.find(first_out), t.find("Exit the guild.\n")) << t;
    EXPECT_EQ(count(t, "Vex takes poison damage!\n"), 101) << t;
    EXPECT_NE(t.find("Vex takes poison damage!\nVex dies!\n" + kMenu), std::string::npos) << t;
    // Back in the guild after 101 steps: a quarter past six.
    EXPECT_NE(t.find(kMenu + "The time is quarter after 6 a.m.\n" + kMenu), std::string::npos) << t;
    const std::string second_out = "Exit the guild.\n>The time is  6 a.m.\n>\nOuch!\n>";
    EXPECT_EQ(t.rfind(second_out), t.rfind("Exit the guild.\n")) << t;
    EXPECT_EQ(t.substr(t.rfind("Exit the guild.\n")), second_out);
}

// ---- quitting ------------------------------------------------------------------------------------------

TEST(Guild, QuitSavesEveryMemberThenEnds) {
    GameFolder game(VIDEO_EGA);
    const HeadlessRun run = game.run(kAfterTitle + "key a\nkey 2\nkey a\nkey 1\nkey q\nkey y\nkey ?\nend\n");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.transcript.find("\nQuit the game?\n   Yes, or\n   No\n"
                                  "Checking for equipped items...\nUpdating member information...\nSaved.\n"
                                  "Checking for equipped items...\nUpdating member information...\nSaved.\n"),
              std::string::npos)
        << run.transcript;
    EXPECT_EQ(run.transcript.find("The time is"), std::string::npos);
}

TEST(Guild, AFailedSaveOnQuitKeepsTheGameRunning) {
    GameFolder game(VIDEO_EGA);
    const Bytes before = read(game.dir() / "roster.chr");
    ::chmod((game.dir() / "roster.chr").c_str(), 0444);
    // The answer no is a no; then yes, and the save cannot open the file:
    // "(ignore)", the reason, and the guild again, which the party leaves.
    const HeadlessRun run =
        game.run(kAfterTitle + "key a\nkey 1\nkey q\nkey n\nkey q\nkey y\nkey i\nwait 3s\nkey e\nend\n");
    ::chmod((game.dir() / "roster.chr").c_str(), 0644);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.transcript.find("\nQuit the game?\n   Yes, or\n   No\n" + kMenu), std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("Checking for equipped items...\n[disk] roster.chr r+b\nUnable to open roster file.\n" +
                                  kMenu + "Exit the guild.\n>"),
              std::string::npos)
        << run.transcript;
    EXPECT_EQ(read(game.dir() / "roster.chr"), before);
}

}  // namespace
