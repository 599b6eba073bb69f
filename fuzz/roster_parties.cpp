// roster.par of any bytes, with a roster.chr that holds a character for
// every member name it gives (made of the same bytes, so of any class and
// race): loading parties never overfills the party, takes only sound
// characters and leaves the party's way out of the guild on a square of a
// map.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/members.h"
#include "engine/roster.h"
#include "engine/tables.h"
#include "loader_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_harness::start_machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t length = fuzz_harness::put_sized_file("roster.par", data, size, 110 * PARTY_RECORD_SIZE);
    std::string par(length, '\0');
    if (std::FILE* f = std::fopen("roster.par", "rb")) {
        par.resize(std::fread(&par[0], 1, length, f));
        std::fclose(f);
    }
    // A character record for each member name of the first records.
    std::string chr;
    for (size_t at = 0; at + PARTY_RECORD_SIZE <= par.size() && chr.size() < 60 * MEMBER_SIZE;
         at += PARTY_RECORD_SIZE) {
        for (int k = 0; k < MAX_PARTY; k++) {
            std::string record(MEMBER_SIZE, '\0');
            for (size_t i = 0; i < MEMBER_SIZE; i++) record[i] = par[(at + i * 7 + k) % par.size()];
            std::memcpy(&record[0], &par[at + ROSTER_NAME_SIZE * (k + 1)], ROSTER_NAME_SIZE);
            chr += record;
        }
    }
    fuzz_harness::put_file("roster.chr", reinterpret_cast<const uint8_t*>(chr.data()), chr.size());

    set_text_field(guild_location.map, sizeof guild_location.map, "town");
    guild_location.x = 5;
    guild_location.y = 6;
    guild_location.facing = 2;
    load_roster_directory();
    char names[ROSTER_NAMES][ROSTER_NAME_SIZE];
    const int16_t count = roster_count;
    for (int16_t i = 0; i < count; i++) std::memcpy(names[i], roster_directory[i], ROSTER_NAME_SIZE);
    for (int16_t i = 0; i < count; i++) {
        if (names[i][0] != '*') continue;
        party_size = 0;
        load_party(names[i]);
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
