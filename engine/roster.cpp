/*
 * Keeps characters and parties in two files of fixed-size records that begin with a name; an empty
 * name marks a slot that can be used again. A save looks up the name, overwrites the record it
 * finds or adds one in a free slot or at the end, and finish_save then keeps or drops the change
 * as a whole. Saving a party also saves its members to the character file, and loading one looks
 * them up there by name. The search leaves the file position just behind the record it found, and
 * the updates rely on that.
 */
#include "engine/roster.h"

#include <cstdio>
#include <cstring>

#include "engine/items.h"
#include "engine/members.h"
#include "engine/tables.h"
#include "screen/general.h"
#include "screen/text.h"

// Holds the character names first and the party names after them, in the order of the files. Names
// enter it only in load_roster_directory.
ROSTER_DIRECTORY roster_directory;
// Equals the sum of the two counts below; whatever adds a record has to raise both the total and
// the matching count.
int16_t roster_count;
int16_t roster_character_count;
int16_t roster_party_count;
// The place that goes into a saved party record; load_party replaces it when the record holds a
// usable one.
LOCATION guild_location;

static const char unable_to_open[] = "Unable to open roster file.\n";
static const char access_error[] = "Error while accessing roster file.\n";

// ---- the party record's bytes -------------------------------------------------------

static void get_name(const uint8_t* bytes, char* name)
{
    std::memcpy(name, bytes, ROSTER_NAME_SIZE);
    // Bytes from a file may lack a terminator, so the last one is forced to 0 before the name is
    // used as a string.
    name[ROSTER_NAME_SIZE - 1] = 0;
}

static void put_name(uint8_t* bytes, const char* name)
{
    int i = 0;
    for (; i < ROSTER_NAME_SIZE - 1 && name[i] != 0; i++)
        bytes[i] = (uint8_t)name[i];
    // Filling the rest with zeros keeps old buffer contents out of the file and ends the name.
    for (; i < ROSTER_NAME_SIZE; i++)
        bytes[i] = 0;
}

// The party's name comes first, member i follows at ROSTER_NAME_SIZE * (i + 1), and the place
// starts at byte 112. encode_party_record and write_party_fields depend on the same layout.
void decode_party_record(const uint8_t* bytes, PARTY_RECORD* record)
{
    get_name(bytes, record->name);
    for (int i = 0; i < MAX_PARTY; i++)
        get_name(bytes + ROSTER_NAME_SIZE * (i + 1), record->member_names[i]);
    decode_location(bytes + 112, &record->location);
}

void encode_party_record(const PARTY_RECORD* record, uint8_t* bytes)
{
    put_name(bytes, record->name);
    for (int i = 0; i < MAX_PARTY; i++)
        put_name(bytes + ROSTER_NAME_SIZE * (i + 1), record->member_names[i]);
    encode_location(&record->location, bytes + 112);
}

void copy_location(LOCATION* destination, const LOCATION* source)
{
    std::memcpy(destination, source, sizeof *destination);
}

// ---- opening and closing ------------------------------------------------------------

// Whether the file is there at all, readable or not.
static bool roster_file_exists(const char* file_name)
{
    pc::ffblk found;
    return pc::findfirst(file_name, &found, 0) == 0;
}

// Opens a roster file for reading and writing. One that is missing is
// created empty; one that is there but cannot be opened is never replaced,
// so a file that the disk refused for a moment keeps its records.
static pc::File* open_roster_for_update(const char* file_name, bool* created)
{
    *created = false;
    pc::File* file = open_file_retry(file_name, "r+b");
    if (file)
        return file;
    if (!roster_file_exists(file_name)) {
        file = open_file_retry(file_name, "w+b");
        *created = file != nullptr;
    }
    if (!file)
        print_text(unable_to_open);
    return file;
}

// Ends a save. Written data takes the old file's place only when the whole
// operation succeeded; otherwise the old file stays as it was.
static bool finish_save(pc::File* file, bool written)
{
    if (!written) {
        pc::fabandon(file);
        return false;
    }
    // Closing can still fail after every write went through, so a save counts as done only when
    // this returns 0.
    if (pc::fclose(file) != 0) {
        print_text(access_error);
        return false;
    }
    return true;
}

// ---- the directory ------------------------------------------------------------------

static void read_roster_names(const char* file_name, int32_t record_size, int16_t* file_count)
{
    pc::File* file = open_file_retry(file_name, "rb");
    if (!file) {
        // "(ignore)": a first run starts with an empty file; one that is
        // there and could not be read is left alone.
        if (!roster_file_exists(file_name)) {
            pc::File* empty = open_file_retry(file_name, "wb");
            if (empty && pc::fclose(empty) == 0)
                return;
        }
        print_text(unable_to_open);
        return;
    }
    // One buffer serves both files, so PARTY_RECORD_SIZE must be at least as large as the
    // character record; rename_record relies on this too.
    uint8_t record[PARTY_RECORD_SIZE];
    // Starting at a full record keeps the check after the loop quiet when the directory is already
    // full and nothing is read.
    int32_t got = record_size;
    while (roster_count < ROSTER_NAMES) {
        got = read_block(file, record, record_size);
        if (got < record_size)
            break;
        char name[ROSTER_NAME_SIZE];
        get_name(record, name);
        // Free slots are passed over, so a position in the directory is not the index of a record
        // in the file.
        if (name[0] != 0) {
            std::memcpy(roster_directory[roster_count], name, ROSTER_NAME_SIZE);
            roster_count++;
            (*file_count)++;
        }
    }
    pc::fclose(file);
    // Nothing read is the normal end of the file; part of a record means that the file was cut
    // short. The names read before it stay in the directory.
    if (got > 0 && got < record_size)
        print_text(access_error);
}

void load_roster_directory()
{
    roster_count = 0;
    roster_character_count = 0;
    roster_party_count = 0;
    read_roster_names(ROSTER_CHARACTERS, MEMBER_SIZE, &roster_character_count);
    draw_party();
    read_roster_names(ROSTER_PARTIES, PARTY_RECORD_SIZE, &roster_party_count);
    draw_party();
}

// Characters and parties are searched together, so a name used by either counts as taken. The
// reload also refreshes the directory and its counts for the caller.
bool roster_name_in_use(const char* name)
{
    load_roster_directory();
    for (int16_t i = 0; i < roster_count; i++)
        if (compare_names(roster_directory[i], name) == 0)
            return true;
    return false;
}

// ---- finding records ----------------------------------------------------------------

static int16_t find_record(pc::File* file, const char* name, int32_t* free_slot, uint8_t* record,
                           int32_t record_size)
{
    // The search begins at the first record wherever the file stood. When it succeeds, record
    // holds the match and the position is just behind it, so a caller can step back one record and
    // overwrite it.
    pc::fseek(file, 0, SEEK_SET);
    for (int32_t index = 0;; index++) {
        const int32_t got = read_block(file, record, record_size);
        if (got == 0)
            return RECORD_NOT_FOUND;
        if (got < record_size)
            return RECORD_PARTIAL;
        char record_name[ROSTER_NAME_SIZE];
        get_name(record, record_name);
        // A free slot is never the record sought, whatever name is asked.
        if (record_name[0] == 0)
            *free_slot = index;
        else if (compare_names(record_name, name) == 0)
            return RECORD_FOUND;
    }
}

int16_t find_character_record(pc::File* file, const char* name, int32_t* free_slot, uint8_t* record)
{
    return find_record(file, name, free_slot, record, MEMBER_SIZE);
}

int16_t find_party_record(pc::File* file, const char* name, int32_t* free_slot, uint8_t* record)
{
    return find_record(file, name, free_slot, record, PARTY_RECORD_SIZE);
}

static bool seek_to_slot(pc::File* file, int32_t free_slot, int32_t record_size)
{
    // A negative slot means that none is free, and the record goes at the end. Slot 3 begins after
    // three whole records.
    if (free_slot >= 0)
        return pc::fseek(file, (long)free_slot * record_size, SEEK_SET) == 0;
    return pc::fseek(file, 0, SEEK_END) == 0;
}

// ---- characters -------------------------------------------------------------------

bool write_new_character(pc::File* file, const MEMBER* record, int32_t free_slot)
{
    print_text("Adding new member to roster...\n");
    uint8_t bytes[MEMBER_SIZE];
    encode_member(record, bytes);
    if (!seek_to_slot(file, free_slot, MEMBER_SIZE) || write_block(file, bytes, MEMBER_SIZE) != MEMBER_SIZE) {
        print_text(access_error);
        return false;
    }
    print_text("Saved.\n");
    // Only the counts change here; the name itself enters roster_directory at the next load.
    roster_character_count++;
    roster_count++;
    return true;
}

// An index of -1 stands for a record outside the party, for which there is nothing to unequip.
// Otherwise record should be party[index], as save_party_members passes it.
bool save_character(int16_t index, MEMBER* record)
{
    if (index != -1) {
        print_text("Checking for equipped items...\n");
        // This has to come before the record is encoded, so that changes made to the member by
        // unequipping reach the file.
        for (int16_t slot = 0; slot < INVENTORY_SLOTS; slot++)
            unequip_item(index, slot);
    }
    bool created;
    pc::File* file = open_roster_for_update(ROSTER_CHARACTERS, &created);
    if (!file)
        return false;
    // A file just created has no records to search, so the character is appended straight away.
    if (created)
        return finish_save(file, write_new_character(file, record, -1));

    uint8_t bytes[MEMBER_SIZE];
    int32_t free_slot = -1;
    bool written = false;
    switch (find_character_record(file, record->name, &free_slot, bytes)) {
    case RECORD_FOUND:
        print_text("Updating member information...\n");
        encode_member(record, bytes);
        // The search stopped behind the record, so one step back of MEMBER_SIZE reaches its start.
        // Without it the next record would be overwritten.
        if (pc::fseek(file, -MEMBER_SIZE, SEEK_CUR) == 0 && write_block(file, bytes, MEMBER_SIZE) == MEMBER_SIZE) {
            print_text("Saved.\n");
            written = true;
        } else {
            print_text(access_error);
        }
        break;
    case RECORD_NOT_FOUND:
        // The limit covers characters and parties together and applies only to new records; one
        // already in the file can be updated when the roster is full.
        if (roster_count >= ROSTER_LIMIT)
            print_text("Roster is full! No save performed.\n");
        else
            written = write_new_character(file, record, free_slot);
        break;
    default:
        print_text(access_error);
        break;
    }
    return finish_save(file, written);
}

// A record from the file is played only when its class and race name
// entries of the tables.
static bool member_record_sound(const MEMBER* m)
{
    return m->member_class < CLASS_COUNT && m->race < RACE_COUNT;
}

void add_character_to_party(const char* name)
{
    for (int16_t i = 0; i < party_size; i++) {
        if (compare_names(party[i].name, name) == 0) {
            print_text(party[i].name);
            print_text(" is already in the party.\n");
            return;
        }
    }
    // A full party ends the call without a message, but a duplicate name is reported even then
    // because it is checked first.
    if (party_size >= MAX_PARTY)
        return;
    pc::File* file = open_file_retry(ROSTER_CHARACTERS, "rb");
    if (!file) {
        print_text(unable_to_open);
        return;
    }
    uint8_t bytes[MEMBER_SIZE];
    int32_t free_slot = -1;
    const int16_t found = find_character_record(file, name, &free_slot, bytes);
    pc::fclose(file);
    if (found == RECORD_NOT_FOUND) {
        print_text(name);
        print_text(" not found in roster file.\n");
        return;
    }
    // The record is decoded into the first slot behind the party. Until party_size goes up the
    // slot does not count, so a rejected record needs no clearing.
    MEMBER* m = &party[party_size];
    if (found == RECORD_FOUND)
        decode_member(bytes, m);
    // The order matters: the member is examined only if a record was found and decoded into it.
    if (found != RECORD_FOUND || !member_record_sound(m)) {
        print_text(access_error);
        return;
    }
    for (int i = 0; i < INVENTORY_SLOTS; i++) {
        const INVENTORY_SLOT slot = m->inventory[i];
        if (slot & SLOT_EMPTY) {
            // The item number is masked out of the slot before it is compared, since the slot
            // holds flags as well. With 100 items, numbers 0 to 99 stay and 120 is removed.
            m->inventory[i] = SLOT_EMPTY;
        } else if ((slot & SLOT_ITEM_MASK) >= item_count) {
            print_text(m->name);
            print_text(" is carrying a non-existant item. It has been removed.\n");
            m->inventory[i] = SLOT_EMPTY;
        }
    }
    party_size++;
    draw_member_line((int16_t)(party_size - 1));
}

// ---- parties ------------------------------------------------------------------------

bool save_party_members()
{
    int16_t saved = 0;
    // Saving stops at the first failure, so saved is both the next index and the number done. If
    // the third of four members fails, it stays at 2 and the message names the first 2. An empty
    // party counts as success.
    while (saved < party_size && save_character(saved, &party[saved]))
        saved++;
    if (saved == party_size)
        return true;
    if (saved == 0) {
        print_text("No characters were saved.\n");
    } else if (saved == 1) {
        print_text("Only the first character was saved.\n");
    } else {
        char text[48];
        std::snprintf(text, sizeof text, "Only the first %d characters were saved.\n", saved);
        print_text(text);
    }
    return false;
}

// The fields of a party record from its name on, at the file's position:
// the name, the member names, then the members are saved, then the place.
// False at a short write (the record then is not whole) or when a member
// could not be saved (the record is).
static bool write_party_fields(pc::File* file, const char* name, bool name_written_counts, bool* record_whole)
{
    uint8_t bytes[PARTY_RECORD_SIZE];
    PARTY_RECORD record;
    // Clearing the record leaves the names behind the last member empty, and load_party stops at
    // the first empty name.
    std::memset(&record, 0, sizeof record);
    set_text_field(record.name, ROSTER_NAME_SIZE, name);
    for (int16_t i = 0; i < party_size; i++)
        set_text_field(record.member_names[i], ROSTER_NAME_SIZE, party[i].name);
    copy_location(&record.location, &guild_location);
    encode_party_record(&record, bytes);

    *record_whole = false;
    if (write_block(file, bytes, ROSTER_NAME_SIZE) != ROSTER_NAME_SIZE) {
        print_text(access_error);
        return false;
    }
    // Only a new record raises the counts; when an existing party is updated it has been counted
    // already.
    if (name_written_counts) {
        roster_count++;
        roster_party_count++;
    }
    if (write_block(file, bytes + ROSTER_NAME_SIZE, MAX_PARTY * ROSTER_NAME_SIZE) != MAX_PARTY * ROSTER_NAME_SIZE) {
        print_text(access_error);
        return false;
    }
    // The members go to the character file while the party file is still open. A failure here is
    // only remembered, so that the place is still written and the record becomes whole.
    const bool members = save_party_members();
    // The three writes follow each other without a seek, so the place lands at byte 112 only if
    // the name and the member names fill exactly that many bytes.
    if (write_block(file, bytes + 112, LOCATION_SIZE) != LOCATION_SIZE) {
        print_text(access_error);
        return false;
    }
    *record_whole = true;
    return members;
}

// A new party record at the free slot or the end.
static bool new_party_fields(pc::File* file, const char* name, int32_t free_slot, bool* record_whole)
{
    print_text("Adding new party to roster...\n");
    *record_whole = false;
    if (!seek_to_slot(file, free_slot, PARTY_RECORD_SIZE)) {
        print_text(access_error);
        return false;
    }
    return write_party_fields(file, name, true, record_whole);
}

// The file stays open, and finishing the save is left to the caller. False can also mean that a
// member was not saved although the party record is complete.
bool write_new_party(pc::File* file, const char* name, int32_t free_slot)
{
    bool whole;
    return new_party_fields(file, name, free_slot, &whole);
}

bool save_party(const char* name)
{
    bool created;
    pc::File* file = open_roster_for_update(ROSTER_PARTIES, &created);
    if (!file)
        return false;
    // These two answers are kept apart: whole decides whether the file is kept, saved whether the
    // caller hears of success.
    bool whole = false;
    bool saved = false;
    if (created) {
        saved = new_party_fields(file, name, -1, &whole);
    } else {
        uint8_t bytes[PARTY_RECORD_SIZE];
        int32_t free_slot = -1;
        switch (find_party_record(file, name, &free_slot, bytes)) {
        case RECORD_FOUND:
            print_text("Updating party information...\n");
            // As in save_character, the position is behind the record found and has to go back by
            // one record before writing.
            if (pc::fseek(file, -PARTY_RECORD_SIZE, SEEK_CUR) == 0)
                saved = write_party_fields(file, name, false, &whole);
            else
                print_text(access_error);
            break;
        case RECORD_NOT_FOUND:
            if (roster_count >= ROSTER_LIMIT)
                print_text("Roster is full! No save performed.\n");
            else
                saved = new_party_fields(file, name, free_slot, &whole);
            break;
        default:
            print_text(access_error);
            break;
        }
    }
    // A record cut short is dropped whole; a whole record is kept even when
    // one of its members could not be saved.
    return finish_save(file, whole) && saved;
}

// A place from a party record is used only when it names a square of a map
// and a facing.
static bool location_sound(const LOCATION* location)
{
    return location->x >= 0 && location->x < MAP_SIZE && location->y >= 0 && location->y < MAP_SIZE &&
           location->facing >= FACING_NORTH && location->facing <= FACING_WEST;
}

void load_party(const char* name)
{
    // The members are added behind those already present, so loading starts only from an empty
    // party.
    if (party_size > 0) {
        print_text("You must first remove existing party members.\n");
        return;
    }
    pc::File* file = open_file_retry(ROSTER_PARTIES, "rb");
    if (!file) {
        print_text(unable_to_open);
        return;
    }
    uint8_t bytes[PARTY_RECORD_SIZE];
    int32_t free_slot = -1;
    const int16_t found = find_party_record(file, name, &free_slot, bytes);
    pc::fclose(file);
    if (found == RECORD_NOT_FOUND) {
        print_text(name);
        print_text(" not found in roster file.\n");
        return;
    }
    if (found == RECORD_PARTIAL) {
        print_text(access_error);
        return;
    }
    PARTY_RECORD record;
    decode_party_record(bytes, &record);
    // A member who cannot be added prints a message, and the loop goes on with the next name. The
    // party file is closed by now, as each call opens the character file itself.
    for (int i = 0; i < MAX_PARTY && record.member_names[i][0] != 0; i++)
        add_character_to_party(record.member_names[i]);
    // An unusable place is passed over and guild_location keeps its value; the members stay loaded
    // either way.
    if (location_sound(&record.location))
        copy_location(&guild_location, &record.location);
}

// ---- renaming and deleting ------------------------------------------------------------

static void rename_record(const char* file_name, int32_t record_size, const char* old_name, const char* new_name)
{
    pc::File* file = open_file_retry(file_name, "r+b");
    if (!file) {
        print_text(unable_to_open);
        return;
    }
    uint8_t bytes[PARTY_RECORD_SIZE];
    int32_t free_slot = -1;
    bool written = false;
    switch (find_record(file, old_name, &free_slot, bytes, record_size)) {
    case RECORD_FOUND: {
        // Only the name and its terminator change; the bytes behind it keep
        // what they held.
        int i = 0;
        // The loop leaves room for the terminator. Renaming Anna to Bo gives B, o, 0, a, 0. An
        // empty new_name skips the loop and puts 0 in the first byte, which turns the record into
        // a free slot.
        for (; i < ROSTER_NAME_SIZE - 1 && new_name[i] != 0; i++)
            bytes[i] = (uint8_t)new_name[i];
        bytes[i] = 0;
        if (pc::fseek(file, -record_size, SEEK_CUR) == 0 && write_block(file, bytes, record_size) == record_size) {
            written = true;
        } else {
            print_text(access_error);
        }
        break;
    }
    case RECORD_NOT_FOUND:
        print_text(old_name);
        print_text(" not found in roster file.\n");
        break;
    default:
        print_text(access_error);
        break;
    }
    // The message waits until the file has been closed successfully, so it is not printed for a
    // change that was dropped.
    if (finish_save(file, written))
        print_text(new_name[0] == 0 ? "Deleted.\n" : "Renamed.\n");
}

// An empty new_name deletes the character: its slot becomes free and find_record offers it for a
// later new record.
void rename_character_record(const char* old_name, const char* new_name)
{
    rename_record(ROSTER_CHARACTERS, MEMBER_SIZE, old_name, new_name);
}

void rename_party_record(const char* old_name, const char* new_name)
{
    rename_record(ROSTER_PARTIES, PARTY_RECORD_SIZE, old_name, new_name);
}
