// roster.par of any bytes, with a roster.chr that holds a character for
// every member name of the parties loaded (made of the same bytes, so of any
// class and race): loading parties never overfills the party, takes only
// sound characters and leaves the party's way out of the guild on a square
// of a map.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "engine/members.h"
#include "engine/roster.h"
#include "engine/tables.h"
#include "loader_harness.h"
#include "screen/text.h"

namespace {

// The party file and as much of it again as a record's bytes reach past
// its end (below).
constexpr size_t kPartyFileLimit = 110 * PARTY_RECORD_SIZE;
constexpr size_t kReach = 7 * (MEMBER_SIZE - 1) + 1;
char file_round[kPartyFileLimit + kReach];
void take_file_round(const std::string& file) {
    std::memcpy(file_round, file.data(), file.size());
    for (size_t at = file.size(); at < file.size() + kReach; at += file.size())
        std::memcpy(file_round + at, file.data(), std::min(file.size(), file.size() + kReach - at));
}

// Bytes from, from + 7, from + 14 ... of the file taken round, as a
// character record: one statement a byte, no loop, so that the harness's
// own bookkeeping adds no compares for libFuzzer to trace.
template <size_t... I>
void member_bytes(size_t from, char* record, std::index_sequence<I...>) {
    ((record[I] = file_round[from + 7 * I]), ...);
}

}  // namespace

extern "C" const char* __asan_default_options() { return fuzz_harness::kKeepFreedMemory; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_harness::start_machine();
    // A full item table, as in a game: only the items past it are removed,
    // each with its message.
    item_count = MAX_ITEMS;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_harness::text_window_at_top();  // as the guild starts, not where the last input left off
    // The served bytes themselves: nothing writes roster.par during the input.
    const std::string& par = fuzz_harness::serve_sized_file("roster.par", data, size, kPartyFileLimit);

    // The first party (a party's name begins with "*"): a load reads both
    // files through and prints its lines for every member it refuses, the
    // same for any record. The directory is the roster_characters target's.
    char parties[1][ROSTER_NAME_SIZE];
    int found = 0;
    static char chr[MAX_PARTY * MEMBER_SIZE];
    size_t chr_size = 0;
    const size_t par_size = par.size();
    for (size_t at = 0; at + PARTY_RECORD_SIZE <= par_size && found < 1; at += PARTY_RECORD_SIZE) {
        if (par[at] != '*') continue;
        std::memcpy(parties[found], &par[at], ROSTER_NAME_SIZE);
        parties[found][ROSTER_NAME_SIZE - 1] = 0;
        found++;
        take_file_round(par);
        // A character record for each of its member names: byte i of
        // member k is byte at + 7i + k of the file, taken round.
        for (int k = 0; k < MAX_PARTY; k++) {
            member_bytes((at + k) % par_size, chr + chr_size, std::make_index_sequence<MEMBER_SIZE>());
            std::memcpy(chr + chr_size, &par[at + ROSTER_NAME_SIZE * (k + 1)], ROSTER_NAME_SIZE);
            chr_size += MEMBER_SIZE;
        }
    }
    fuzz_harness::serve_bytes("roster.chr", std::string_view(chr, chr_size));

    set_text_field(guild_location.map, sizeof guild_location.map, "town");
    guild_location.x = 5;
    guild_location.y = 6;
    guild_location.facing = 2;
    for (int i = 0; i < found; i++) {
        party_size = 0;
        load_party(parties[i]);
        if (party_size < 0 || party_size > MAX_PARTY) std::abort();
        for (int16_t n = 0; n < party_size; n++)
            if (party[n].member_class >= CLASS_COUNT || party[n].race >= RACE_COUNT) std::abort();
        if (guild_location.x < 0 || guild_location.x > 21 || guild_location.y < 0 || guild_location.y > 21 ||
            guild_location.facing < 0 || guild_location.facing > 3 ||
            std::strlen(guild_location.map) >= sizeof guild_location.map)
            std::abort();
    }
    party_size = 0;
    fuzz_harness::drop_keys();
    return 0;
}
