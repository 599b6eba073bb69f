// The roster files: the directory, finding, saving, overwriting and
// appending characters and parties, loading them into the party, renaming
// and deleting, and what a full roster, a partial record, a refused file and
// a failed write do.
#include "engine/roster.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/damage.h"
#include "engine/members.h"
#include "engine/tables.h"
#include "party_fixture.h"
#include "pc/dos_file.h"

namespace {

// The length is passed explicitly because an encoded record holds zero bytes, and a string built
// from the pointer alone would stop at the first of them. Whole files can therefore be compared
// byte for byte as sums of these strings.
std::string member_bytes(const MEMBER& m) {
    uint8_t b[MEMBER_SIZE];
    encode_member(&m, b);
    return std::string(reinterpret_cast<char*>(b), MEMBER_SIZE);
}

// A deleted record: an empty name, the rest as it was.
std::string free_record(const MEMBER& m) {
    // Zeroing the first byte is enough, because the name is the first field of the record and an
    // empty name marks the slot as free.
    std::string b = member_bytes(m);
    b[0] = 0;
    return b;
}

// The record starts zeroed, so the member names not given are written as zero bytes. Members must
// not outnumber r.member_names, since the loop puts each one at its own index without checking.
std::string party_bytes(const char* name, std::vector<const char*> members, const LOCATION& where) {
    PARTY_RECORD r{};
    set_text_field(r.name, 14, name);
    for (size_t i = 0; i < members.size(); i++) set_text_field(r.member_names[i], 14, members[i]);
    r.location = where;
    uint8_t b[PARTY_RECORD_SIZE];
    encode_party_record(&r, b);
    return std::string(reinterpret_cast<char*>(b), PARTY_RECORD_SIZE);
}

// Nothing is checked here, so tests can also build places that name no square, such as x 30 or
// facing 7.
LOCATION place(const char* map, int16_t x, int16_t y, int16_t facing, uint16_t flags) {
    LOCATION l{};
    set_text_field(l.map, 14, map);
    l.x = x;
    l.y = y;
    l.facing = facing;
    l.global_flags = flags;
    return l;
}

// Reads from the start of the record up to the first zero byte, which gives the name because it
// comes first. A free slot gives an empty string. The index must lie within the file.
std::string record_name(const std::string& file, size_t index, size_t size) {
    return std::string(file.c_str() + index * size);
}

class Roster : public party_test::Party {
protected:
    // The base fixture is set up first. The roster counts and the guild's place are globals that
    // outlive a test, so they are put back to known values here.
    void SetUp() override {
        Party::SetUp();
        fill_builtin_tables();
        roster_count = roster_character_count = roster_party_count = 0;
        // The two bytes of the flags differ, so a record written in the wrong byte order would
        // show: 0x0102 must appear in the file as 02 01.
        guild_location = place("town", 3, 4, FACING_EAST, 0x0102);
    }
    // The limit is lifted here and not in the tests, so that it also goes when a failed ASSERT
    // leaves a test early. Otherwise the next test would start with a nearly full disk.
    void TearDown() override {
        pc::dos_limit_free_space(-1);
        Party::TearDown();
    }
    // roster.chr holding these members, in this order.
    void characters(const std::vector<MEMBER>& members) {
        std::string b;
        for (const MEMBER& m : members) b += member_bytes(m);
        put_file("roster.chr", b);
    }
};

using P = party_test::Party;

// ---- the directory -------------------------------------------------------------------

TEST_F(Roster, FirstRunCreatesBothFilesEmpty) {
    // Keys are queued before the call that asks for them. Each file that fails to open shows one
    // box, which takes one key.
    key("i");  // "(ignore)" for roster.chr
    key("i");  // and for roster.par
    load_roster_directory();
    EXPECT_EQ(printed(), "[disk] roster.chr rb\n[disk] roster.par rb\n");
    EXPECT_EQ(roster_count, 0);
    EXPECT_TRUE(has_file("roster.chr"));
    EXPECT_TRUE(has_file("roster.par"));
    EXPECT_EQ(file("roster.chr"), "");
    EXPECT_EQ(file("roster.par"), "");
    // No key is queued this time. The empty text also relies on printed() clearing what it
    // returns, since the boxes of the first load were read above.
    load_roster_directory();  // now they open: no box
    EXPECT_EQ(printed(), "");
}

TEST_F(Roster, DirectoryListsCharactersThenPartiesWithoutFreeSlots) {
    characters({P::plain_member("Ann"), P::plain_member("Bo")});
    // The free slot lies between used ones, so the load has to step over it and go on: four
    // records give three names.
    put_file("roster.chr", file("roster.chr") + free_record(P::plain_member("Gone")) + member_bytes(P::plain_member("Cy")));
    // A party record of zero bytes is a free slot too, as its name is empty.
    put_file("roster.par", party_bytes("*Band", {"Ann"}, guild_location) + std::string(PARTY_RECORD_SIZE, '\0') +
                               party_bytes("*Two", {"Bo", "Cy"}, guild_location));
    load_roster_directory();
    EXPECT_EQ(printed(), "");
    ASSERT_EQ(roster_count, 5);
    EXPECT_EQ(roster_character_count, 3);
    EXPECT_EQ(roster_party_count, 2);
    // Both kinds share one array: the characters take places 0 to 2 and the parties follow from
    // roster_character_count on, here 3 and 4.
    const char* expect[5] = {"Ann", "Bo", "Cy", "*Band", "*Two"};
    for (int i = 0; i < 5; i++) EXPECT_STREQ(roster_directory[i], expect[i]);
    EXPECT_TRUE(roster_name_in_use("cY"));
    EXPECT_TRUE(roster_name_in_use("*BAND"));
    EXPECT_FALSE(roster_name_in_use("Gone"));
    // An empty name must not count as in use, although the free slots in the files carry exactly
    // that name.
    EXPECT_FALSE(roster_name_in_use(""));
}

TEST_F(Roster, DirectoryReportsAPartialRecordAndStopsAtAHundredNames) {
    // The ten bytes after Ann are too few for a record. The load reports them but keeps what it
    // read before, so the count is 1.
    put_file("roster.chr", member_bytes(P::plain_member("Ann")) + std::string(10, 'x'));
    put_file("roster.par", "");
    load_roster_directory();
    EXPECT_EQ(printed(), "Error while accessing roster file.\n");
    EXPECT_EQ(roster_count, 1);

    std::string chr, par;
    char name[8];
    for (int i = 0; i < 70; i++) {
        std::snprintf(name, sizeof name, "C%d", i);
        chr += member_bytes(P::plain_member(name));
    }
    for (int i = 0; i < 40; i++) {
        std::snprintf(name, sizeof name, "*P%d", i);
        par += party_bytes(name, {}, guild_location);
    }
    // The second load starts from nothing. If Ann were still counted from the first one, there
    // would be 71 characters.
    put_file("roster.chr", chr);
    put_file("roster.par", par + "short");  // never reached: the table is full first
    load_roster_directory();
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(roster_count, 100);
    EXPECT_EQ(roster_character_count, 70);
    // The 70 characters leave room for 30 of the 40 parties, so the last name taken is *P29, at
    // place 99.
    EXPECT_EQ(roster_party_count, 30);
    EXPECT_STREQ(roster_directory[99], "*P29");
}

TEST_F(Roster, AFileThatCannotBeOpenedIsNeverEmptied) {
    // A read-only roster.chr reads, but cannot be opened for a save; the
    // save is refused and the file keeps its records.
    characters({P::plain_member("Ann")});
    const std::string before = file("roster.chr");
    ::chmod(path("roster.chr").c_str(), 0444);
    MEMBER bo = P::plain_member("Bo");
    // One key is enough: after the refused r+b the save does not go on to try wb, which would
    // empty a file that exists.
    key("i");
    EXPECT_FALSE(save_character(-1, &bo));
    EXPECT_EQ(printed(), "[disk] roster.chr r+b\nUnable to open roster file.\n");
    EXPECT_EQ(file("roster.chr"), before);

    // A name that is there but is no file (here a folder) is not replaced
    // by an empty file at "(ignore)" either.
    std::filesystem::create_directory(path("roster.par"));
    // The file inside gives the test something to look for afterwards, to show that the folder was
    // left as it was.
    put_file("roster.par/keep", "x");
    // Two keys for two boxes, both for roster.par: the first answers the failed read, the second
    // the failed attempt to create the file. The read-only roster.chr still opens for reading and
    // asks nothing.
    key("i");
    key("i");
    load_roster_directory();
    EXPECT_EQ(printed(), "[disk] roster.par rb\n[disk] roster.par wb\nUnable to open roster file.\n");
    EXPECT_EQ(file("roster.par/keep"), "x");
}

// ---- characters -------------------------------------------------------------------------

TEST_F(Roster, SavingOverwritesInPlaceFillsTheLastFreeSlotOrAppends) {
    const MEMBER gone = P::plain_member("Gone");
    characters({P::plain_member("Ann"), gone, P::plain_member("Bo"), gone, P::plain_member("Cy")});
    std::string expect = file("roster.chr");
    expect[MEMBER_SIZE] = 0;
    expect[3 * MEMBER_SIZE] = 0;
    put_file("roster.chr", expect);
    put_file("roster.par", "");
    load_roster_directory();
    printed();

    // Overwrite: the record of the same name, whatever its case, in place.
    MEMBER bo = P::plain_member("BO");
    bo.gold = 777;
    ASSERT_TRUE(save_character(-1, &bo));
    EXPECT_EQ(printed(), "Updating member information...\nSaved.\n");
    // Bo's record is number 2. It takes the new spelling of the name along with the gold, as the
    // whole record is written anew.
    expect.replace(2 * MEMBER_SIZE, MEMBER_SIZE, member_bytes(bo));
    EXPECT_EQ(file("roster.chr"), expect);

    // A new name takes the last free slot before the end.
    MEMBER dee = P::plain_member("Dee");
    ASSERT_TRUE(save_character(-1, &dee));
    EXPECT_EQ(printed(), "Adding new member to roster...\nSaved.\n");
    expect.replace(3 * MEMBER_SIZE, MEMBER_SIZE, member_bytes(dee));
    EXPECT_EQ(file("roster.chr"), expect);

    // Dee took slot 3, so slot 1 is now the last free one and Eve goes there, not to the end.
    MEMBER eve = P::plain_member("Eve");
    ASSERT_TRUE(save_character(-1, &eve));
    expect.replace(1 * MEMBER_SIZE, MEMBER_SIZE, member_bytes(eve));
    EXPECT_EQ(file("roster.chr"), expect);

    // No free slot left: at the end.
    MEMBER fay = P::plain_member("Fay");
    ASSERT_TRUE(save_character(-1, &fay));
    // The file grows from five records to six.
    expect += member_bytes(fay);
    EXPECT_EQ(file("roster.chr"), expect);
    printed();

    // A party member is checked for equipped items first: each is taken off
    // with its bonuses, in the party and in the record written.
    party[0] = P::plain_member("Ann");
    party_size = 1;
    // A slot holds the item number with the equipped flag added to it. Taking the item off clears
    // the flag and leaves the number, so the 7 remains below.
    party[0].inventory[2] = 7 | SLOT_EQUIPPED;  // Chain Mail, armour 3
    party[0].inventory[5] = 1;                  // a Broadsword, not equipped
    // Armour class falls as armour is put on: 10 less the 3 of the Chain Mail is 7, and taking it
    // off gives 10 again.
    party[0].armor_class = 7;
    // The first argument is the place in the party. The -1 of the earlier saves stands for a
    // character who is not in it, and those saves print nothing about equipped items.
    ASSERT_TRUE(save_character(0, &party[0]));
    EXPECT_EQ(printed(),
              "Checking for equipped items...\nChain Mail is no longer equipped.\n"
              "Updating member information...\nSaved.\n");
    EXPECT_EQ(party[0].inventory[2], 7);
    EXPECT_EQ(party[0].inventory[5], 1);
    EXPECT_EQ(party[0].armor_class, 10);
    EXPECT_EQ(file("roster.chr").substr(0, MEMBER_SIZE), member_bytes(party[0]));
}

TEST_F(Roster, AFullRosterRefusesOnlyNewNames) {
    characters({P::plain_member("Ann")});
    const std::string before = file("roster.chr");
    // The save goes by this count and not by the number of records in the file, which is one here.
    // At 99 it already refuses a new name.
    roster_count = 99;
    MEMBER bo = P::plain_member("Bo");
    EXPECT_FALSE(save_character(-1, &bo));
    EXPECT_EQ(printed(), "Roster is full! No save performed.\n");
    EXPECT_EQ(file("roster.chr"), before);
    // The name matches Ann whatever its case, so the save replaces her record and needs no room.
    MEMBER ann = P::plain_member("ann");
    ann.hp = 3;
    EXPECT_TRUE(save_character(-1, &ann));
    EXPECT_EQ(file("roster.chr"), member_bytes(ann));
}

TEST_F(Roster, APartialRecordOrAFailedWriteLeavesTheFileWhole) {
    // Bo is new, so the search for his name runs past Ann into the three stray bytes. It fails
    // there, before any text about adding him and before anything is written.
    put_file("roster.chr", member_bytes(P::plain_member("Ann")) + "abc");
    const std::string partial = file("roster.chr");
    MEMBER bo = P::plain_member("Bo");
    EXPECT_FALSE(save_character(-1, &bo));
    EXPECT_EQ(printed(), "Error while accessing roster file.\n");
    EXPECT_EQ(file("roster.chr"), partial);

    characters({P::plain_member("Ann"), P::plain_member("Bo")});
    const std::string before = file("roster.chr");
    // The disk takes the copy that a save starts from, and then less than
    // a record.
    pc::dos_limit_free_space((long long)before.size() + 40);
    MEMBER ann = P::plain_member("Ann");
    ann.gold = 5;
    EXPECT_FALSE(save_character(-1, &ann));
    EXPECT_EQ(printed(), "Updating member information...\nError while accessing roster file.\n");
    // The write that runs out of space goes to the copy, so the roster itself keeps its old bytes.
    EXPECT_EQ(file("roster.chr"), before);
    // The limit is set afresh for the second save, which appends a record where the first one
    // overwrote one.
    pc::dos_limit_free_space((long long)before.size() + 40);
    MEMBER cy = P::plain_member("Cy");
    EXPECT_FALSE(save_character(-1, &cy));
    EXPECT_EQ(printed(), "Adding new member to roster...\nError while accessing roster file.\n");
    EXPECT_EQ(file("roster.chr"), before);
}

TEST_F(Roster, SavingWithoutAFileCreatesIt) {
    MEMBER ann = P::plain_member("Ann");
    // Answers the box for the failed r+b. As there is no roster.chr at all, the save goes on to
    // create it, and since that works there is no second box.
    key("i");
    EXPECT_TRUE(save_character(-1, &ann));
    EXPECT_EQ(printed(), "[disk] roster.chr r+b\nAdding new member to roster...\nSaved.\n");
    EXPECT_EQ(file("roster.chr"), member_bytes(ann));
    // The save counts the new name itself; no directory was loaded here.
    EXPECT_EQ(roster_count, 1);
    EXPECT_EQ(roster_character_count, 1);
}

TEST_F(Roster, AddingACharacterToTheParty) {
    MEMBER ann = P::plain_member("Ann");
    ann.inventory[0] = 3;                     // Staff
    ann.inventory[1] = 0x8000 | 10;           // Arrows, equipped
    // This item and the 200 below each bring one removal message. For the 200 the equipped flag
    // has to be masked off before the number is compared with the table.
    ann.inventory[2] = 42;                    // beyond the item table
    // The stray 7 must not be taken for an item: the slot is reset to plain SLOT_EMPTY without a
    // message.
    ann.inventory[3] = SLOT_EMPTY | 7;        // an empty slot with stray bits
    ann.inventory[4] = 0x8000 | 200;          // beyond, equipped
    MEMBER bad = P::plain_member("Bad");
    bad.member_class = 13;
    MEMBER odd = P::plain_member("Odd");
    odd.race = 8;
    characters({ann, bad, odd, P::plain_member("Bo")});

    add_character_to_party("ANN");
    EXPECT_EQ(printed(),
              "Ann is carrying a non-existant item. It has been removed.\n"
              "Ann is carrying a non-existant item. It has been removed.\n");
    ASSERT_EQ(party_size, 1);
    // Valid items stay as they were, the equipped flag of the Arrows included. A removed item
    // leaves its slot empty in place, and the others do not move up.
    const INVENTORY_SLOT slots[8] = {3, 0x8000 | 10, SLOT_EMPTY, SLOT_EMPTY, SLOT_EMPTY, SLOT_EMPTY, SLOT_EMPTY,
                                     SLOT_EMPTY};
    for (int i = 0; i < 8; i++) EXPECT_EQ(party[0].inventory[i], slots[i]) << i;

    add_character_to_party("ann");
    EXPECT_EQ(printed(), "Ann is already in the party.\n");
    // A missing name is reported as it was asked for, whereas the messages about Ann use the
    // spelling in her record.
    add_character_to_party("Nobody");
    EXPECT_EQ(printed(), "Nobody not found in roster file.\n");
    // Records whose class or race lies outside the tables are refused.
    add_character_to_party("Bad");
    EXPECT_EQ(printed(), "Error while accessing roster file.\n");
    add_character_to_party("Odd");
    EXPECT_EQ(printed(), "Error while accessing roster file.\n");
    EXPECT_EQ(party_size, 1);
    add_character_to_party("Bo");
    EXPECT_EQ(order(), "Ann Bo");

    // A file shorter than one record is a read error, not a name that was not found.
    put_file("roster.chr", "short");
    add_character_to_party("Cy");
    EXPECT_EQ(printed(), "Error while accessing roster file.\n");
    std::filesystem::remove(path("roster.chr"));
    // Ignoring the box does not create the file here, unlike in a save: an empty roster would have
    // no character to add.
    key("i");
    add_character_to_party("Cy");
    EXPECT_EQ(printed(), "[disk] roster.chr rb\nUnable to open roster file.\n");
    EXPECT_FALSE(has_file("roster.chr"));
    EXPECT_EQ(party_size, 2);
}

// ---- parties ---------------------------------------------------------------------------

TEST_F(Roster, SavingAndLoadingAParty) {
    // Cy alone is on file, so one save of the party covers both ways of saving a member: Ann and
    // Bo are added, Cy is updated.
    characters({P::plain_member("Cy")});
    put_file("roster.par", "");
    load_roster_directory();
    add("Ann");
    add("Bo");
    add("Cy").gold = 99;
    printed();
    // The messages show the order: the party record is written first, then each member in party
    // order with the equipped-item check.
    ASSERT_TRUE(save_party("*A"));
    EXPECT_EQ(printed(),
              "Adding new party to roster...\n"
              "Checking for equipped items...\nAdding new member to roster...\nSaved.\n"
              "Checking for equipped items...\nAdding new member to roster...\nSaved.\n"
              "Checking for equipped items...\nUpdating member information...\nSaved.\n");
    const std::string par = file("roster.par");
    ASSERT_EQ(par.size(), size_t(PARTY_RECORD_SIZE));
    EXPECT_EQ(par, party_bytes("*A", {"Ann", "Bo", "Cy"}, guild_location));
    // The party name takes 14 bytes and the three members 42, so the unused names start at 56.
    // Four of them take another 56 bytes, up to 112, where the place begins.
    EXPECT_EQ(par.substr(14 + 3 * 14, 4 * 14), std::string(4 * 14, '\0'));
    // The place: "town", x 3, y 4, facing 1, flags 0x0102, little-endian.
    EXPECT_EQ(par.substr(112, 22), std::string("town\0\0\0\0\0\0\0\0\0\0\x03\0\x04\0\x01\0\x02\x01", 22));
    const std::string chr = file("roster.chr");
    ASSERT_EQ(chr.size(), size_t(3 * MEMBER_SIZE));
    EXPECT_EQ(record_name(chr, 1, MEMBER_SIZE), "Ann");
    EXPECT_EQ(record_name(chr, 2, MEMBER_SIZE), "Bo");
    // Cy, third in the party, keeps his record at the front of the file. Order in the party and
    // order in the roster are independent.
    EXPECT_EQ(chr.substr(0, MEMBER_SIZE), member_bytes(party[2]));

    // Loading it with a member present is refused.
    load_party("*a");
    EXPECT_EQ(printed(), "You must first remove existing party members.\n");
    EXPECT_EQ(party_size, 3);

    party_size = 0;
    // A different place is set first, so that the values checked below can have come from the
    // party record alone.
    guild_location = place("cave", 9, 9, FACING_WEST, 0);
    load_party("*a");
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(order(), "Ann Bo Cy");
    EXPECT_EQ(party[2].gold, 99u);
    EXPECT_STREQ(guild_location.map, "town");
    EXPECT_EQ(guild_location.x, 3);
    EXPECT_EQ(guild_location.y, 4);
    EXPECT_EQ(guild_location.facing, FACING_EAST);
    EXPECT_EQ(guild_location.global_flags, 0x0102);

    // Saved again under its name: the record is rewritten in place.
    member_leaves(1);
    printed();
    ASSERT_TRUE(save_party("*A"));
    // The first line is 30 characters long with its line end. The messages about the members
    // follow it and are not compared.
    EXPECT_EQ(printed().substr(0, 30), "Updating party information...\n");
    // Cy moves up to the second name and the third is empty again, so nothing of the longer list
    // remains.
    EXPECT_EQ(file("roster.par"), party_bytes("*A", {"Ann", "Cy"}, guild_location));
}

TEST_F(Roster, LoadingAPartyWithAMissingMemberOrABadPlace) {
    characters({P::plain_member("Ann"), P::plain_member("Cy")});
    // Each record is wrong in one value: *X has x 30 with a valid facing, *Y has facing 7 with a
    // valid square.
    put_file("roster.par", party_bytes("*X", {"Ann", "Bo", "Cy"}, place("far", 30, 2, 1, 0)) +
                               party_bytes("*Y", {"Cy"}, place("deep", 1, 2, 7, 0)));
    guild_location = place("town", 3, 4, FACING_EAST, 0);
    // Bo is reported and skipped; the load goes on to Cy, who takes the next place in the party.
    load_party("*X");
    EXPECT_EQ(printed(), "Bo not found in roster file.\n");
    EXPECT_EQ(order(), "Ann Cy");
    // x 30 and facing 7 name no square: the party leaves by the guild it is in.
    EXPECT_STREQ(guild_location.map, "town");
    party_size = 0;
    load_party("*Y");
    EXPECT_STREQ(guild_location.map, "town");
    load_party("*Z");
    // The party is checked before the file is searched, so with Cy present it does not matter that
    // there is no *Z. The text also shows that loading *Y printed nothing about its bad place.
    EXPECT_EQ(printed(), "You must first remove existing party members.\n");
    party_size = 0;
    load_party("*Z");
    EXPECT_EQ(printed(), "*Z not found in roster file.\n");
}

TEST_F(Roster, SavingMembersStopsAtTheFirstFailure) {
    struct Case {
        int stored;  // members already in the file; the rest are new
        const char* text;
    };
    const Case cases[] = {
        {0, "No characters were saved.\n"},
        {1, "Only the first character was saved.\n"},
        {3, "Only the first 3 characters were saved.\n"},
    };
    for (const Case& c : cases) {
        party_size = 0;
        std::vector<MEMBER> stored;
        // Members A to E join, and the first c.stored of them go into the file. Those can be
        // overwritten in a full roster; the next one is a new name and is refused. With 3 stored,
        // A, B and C are saved, D fails and E is not tried.
        for (int i = 0; i < 5; i++) {
            const char name[2] = {char('A' + i), 0};
            add(name);
            if (i < c.stored) stored.push_back(party[i]);
        }
        characters(stored);
        roster_count = 99;  // no room for a new name
        printed();
        EXPECT_FALSE(save_party_members());
        const std::string text = printed();
        // Compares the end of the text alone, because the messages of the single saves come before
        // the summary.
        EXPECT_EQ(text.substr(text.size() - std::strlen(c.text)), c.text);
    }
}

TEST_F(Roster, APartyRecordCutShortIsDropped) {
    characters({});
    put_file("roster.par", party_bytes("*Old", {"Ann"}, guild_location));
    const std::string before = file("roster.par");
    add("Ann");
    // The copy uses up before.size(), which leaves 20 bytes: 14 for the party name and 6 for the
    // member names, which need far more.
    pc::dos_limit_free_space((long long)before.size() + 20);  // the name goes, the member names do not
    EXPECT_FALSE(save_party("*New"));
    // No equipped-item check follows, so the save ends with the failed party record and does not
    // go on to Ann.
    EXPECT_EQ(printed(), "Adding new party to roster...\nError while accessing roster file.\n");
    EXPECT_EQ(file("roster.par"), before);
}

// ---- renaming and deleting --------------------------------------------------------------

TEST_F(Roster, RenamingAndDeleting) {
    MEMBER longer = P::plain_member("Longername");
    characters({P::plain_member("Ann"), longer});
    put_file("roster.par", party_bytes("*Band", {"Ann"}, guild_location));
    const std::string chr = file("roster.chr");

    rename_character_record("LONGERNAME", "Zed");
    EXPECT_EQ(printed(), "Renamed.\n");
    std::string expect = chr;
    // Four bytes are copied, the three letters and the terminating zero. Renaming changes the name
    // alone and does not encode the record anew.
    std::memcpy(&expect[MEMBER_SIZE], "Zed", 4);  // "gername" stays behind the terminator
    EXPECT_EQ(file("roster.chr"), expect);
    // The new name and its zero cover "Long", so the other six letters are still in the file from
    // offset 4 on.
    EXPECT_EQ(expect.substr(MEMBER_SIZE + 4, 6), "ername");

    // An empty new name is how a record is deleted: its first byte becomes zero and the rest
    // stays.
    rename_character_record("Ann", "");
    EXPECT_EQ(printed(), "Deleted.\n");
    expect[0] = 0;
    EXPECT_EQ(file("roster.chr"), expect);
    // The next new character takes the freed slot.
    load_roster_directory();
    MEMBER bo = P::plain_member("Bo");
    ASSERT_TRUE(save_character(-1, &bo));
    EXPECT_EQ(file("roster.chr").substr(0, MEMBER_SIZE), member_bytes(bo));

    // The old name is found whatever its case, and the list of members and the place are kept.
    rename_party_record("*band", "*Crew");
    EXPECT_EQ(file("roster.par"), party_bytes("*Crew", {"Ann"}, guild_location));
    printed();
    // After the renaming the old name is gone, so a second attempt finds nothing.
    rename_party_record("*Band", "*Other");
    EXPECT_EQ(printed(), "*Band not found in roster file.\n");

    std::filesystem::remove(path("roster.par"));
    key("i");
    rename_party_record("*Crew", "");
    EXPECT_EQ(printed(), "[disk] roster.par r+b\nUnable to open roster file.\n");
    EXPECT_FALSE(has_file("roster.par"));  // not created here
}

}  // namespace
