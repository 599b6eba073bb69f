// A spell file of any bytes: the table takes at most 100 records, every text
// field stays inside its bounds, nothing is read or written past a buffer.
#include <cstring>

#include "engine/loaders.h"
#include "engine/tables.h"
#include "loader_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_harness::start_machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_harness::serve_sized_file("fuzz.spl", data, size, 102 * 76);
    fuzz_harness::press_enter(2);
    load_spell_file("fuzz.spl");
    fuzz_harness::drop_keys();
    if (spell_count < 0 || spell_count > 100) std::abort();
    for (int i = 0; i < spell_count; ++i)
        if (std::strlen(spell_table[i].name) >= sizeof spell_table[i].name) std::abort();
    return 0;
}
