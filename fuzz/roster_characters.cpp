// roster.chr of any bytes, and roster.par of the same: the directory holds
// at most 100 names, each inside its field; every character taken into the party has a class and a
// race of the tables and carries only items of the item table; nothing is
// read or written past a buffer.
#include <cstdlib>
#include <cstring>

#include "engine/members.h"
#include "engine/roster.h"
#include "engine/tables.h"
#include "loader_harness.h"
#include "screen/text.h"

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
    fuzz_harness::serve_bytes("roster.par", fuzz_harness::serve_sized_file("roster.chr", data, size, 110 * MEMBER_SIZE));
    party_size = 0;
    load_roster_directory();
    if (roster_count < 0 || roster_count > ROSTER_NAMES) std::abort();
    char names[ROSTER_NAMES][ROSTER_NAME_SIZE];
    const int16_t count = roster_count;
    for (int16_t i = 0; i < count; i++) {
        if (std::strlen(roster_directory[i]) >= ROSTER_NAME_SIZE) std::abort();
        std::memcpy(names[i], roster_directory[i], ROSTER_NAME_SIZE);
    }
    // The first three names: each try reads the file through, and each
    // refusal prints its lines, from the top of the window as the first
    // (what one try prints scrolls past the window's twelfth line all the
    // same).
    for (int16_t i = 0; i < count && i < 3; i++) {
        fuzz_harness::text_window_at_top();
        add_character_to_party(names[i]);
    }
    for (int16_t n = 0; n < party_size; n++) {
        const MEMBER& m = party[n];
        if (m.member_class >= CLASS_COUNT || m.race >= RACE_COUNT) std::abort();
        for (INVENTORY_SLOT slot : m.inventory)
            if (slot != SLOT_EMPTY && (slot & SLOT_ITEM_MASK) >= item_count) std::abort();
        char line[PARTY_LINE_SIZE];
        member_line_text(n, line);
        if (std::strlen(line) >= PARTY_LINE_SIZE) std::abort();
    }
    fuzz_harness::text_window_at_top();
    if (count > 0) rename_character_record(names[0], "Fuzzed");
    fuzz_harness::drop_keys();
    return 0;
}
