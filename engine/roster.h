// The roster files in the current directory: roster.chr, the saved
// characters (94-byte member records), and roster.par, the saved parties
// (134-byte party records). Neither has a header; a record whose name is
// empty is a free slot. Saves go through files that replace the old one only
// when every write succeeded, so a failed save leaves the file as it was.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/members.h"
#include "engine/records.h"
#include "pc/pc.h"

constexpr const char* ROSTER_CHARACTERS = "roster.chr";
constexpr const char* ROSTER_PARTIES = "roster.par";

constexpr int ROSTER_NAME_SIZE = 14;  // 13 characters and the terminator
constexpr int ROSTER_NAMES = 100;
// New records are refused from this many names on.
constexpr int16_t ROSTER_LIMIT = 99;

// One saved party: its name ('*' first), the names of party slots 0 to 6
// (empty from the party's size on) and where it left the guild.
struct PARTY_RECORD {
    char name[ROSTER_NAME_SIZE];
    char member_names[MAX_PARTY][ROSTER_NAME_SIZE];
    LOCATION location;
};

constexpr int PARTY_RECORD_SIZE = 134;
static_assert(sizeof(PARTY_RECORD) == PARTY_RECORD_SIZE && offsetof(PARTY_RECORD, member_names) == 14 &&
                  offsetof(PARTY_RECORD, location) == 112,
              "PARTY_RECORD is 134 bytes");

void decode_party_record(const uint8_t* bytes, PARTY_RECORD* record);
void encode_party_record(const PARTY_RECORD* record, uint8_t* bytes);

// The names of roster.chr in file order, then those of roster.par, free
// slots skipped. Rebuilt whenever a list is shown or a name tested; a new
// record only adds to the counts.
typedef char ROSTER_DIRECTORY[ROSTER_NAMES][ROSTER_NAME_SIZE];
extern ROSTER_DIRECTORY roster_directory;
extern int16_t roster_count;
extern int16_t roster_character_count;
extern int16_t roster_party_count;

// Where the party stands when it leaves the guild.
extern LOCATION guild_location;

// Results of the record searches.
constexpr int16_t RECORD_FOUND = 1;
constexpr int16_t RECORD_NOT_FOUND = 0;
constexpr int16_t RECORD_PARTIAL = -1;

void load_roster_directory();
// True when the name is in the directory, rebuilt first.
bool roster_name_in_use(const char* name);

// Scans an open file from its start for a name. The free slot is the last
// empty record before the match (in the whole file when nothing matched),
// left as it was when there is none; on a match the file stands just behind
// the record, whose bytes are in record.
int16_t find_character_record(pc::File* file, const char* name, int32_t* free_slot, uint8_t* record);
int16_t find_party_record(pc::File* file, const char* name, int32_t* free_slot, uint8_t* record);

// Writes the record into the free slot, or at the end when it is -1.
bool write_new_character(pc::File* file, const MEMBER* record, int32_t free_slot);
// Stores a character: index is the party slot, or -1 for a record outside
// the party (a new character). True only when the record was saved.
bool save_character(int16_t index, MEMBER* record);
// Reads a character into the next party slot.
void add_character_to_party(const char* name);

bool write_new_party(pc::File* file, const char* name, int32_t free_slot);
// Every member in turn, stopping at the first that cannot be saved.
bool save_party_members();
bool save_party(const char* name);
void load_party(const char* name);

// An empty new name deletes the record.
void rename_character_record(const char* old_name, const char* new_name);
void rename_party_record(const char* old_name, const char* new_name);

void copy_location(LOCATION* destination, const LOCATION* source);
