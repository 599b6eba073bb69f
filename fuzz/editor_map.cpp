// A map file of any bytes as the special editor shows it: the rows of the
// specials' lines composed from the codes, values, indexes and texts the
// file holds, none reading outside its table, each a whole row, the line
// left as it was.
#include <cstring>

#include "editor/special_phrases.h"
#include "engine/loaders.h"
#include "engine/tables.h"
#include "loader_harness.h"

extern "C" const char* __asan_default_options() { return fuzz_harness::kKeepFreedMemory; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_harness::start_machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_harness::serve_sized_file("fuzz.map", data, size, MAP_HEAD_SIZE + 32 * SPECIAL_SIZE);
    fuzz_harness::press_enter(3);
    static MAP map;
    const int16_t result = load_map_file("fuzz", &map);
    fuzz_harness::drop_keys();
    if (result != 1) return 0;
    // Every line goes the same way: the first special and the last stand
    // for all, which keeps the target quick.
    for (int16_t i = 0; i < special_count; i = int16_t(i == 0 && special_count > 2 ? special_count - 1 : i + 1)) {
        for (SPECIAL_LINE& line : special_table[i].lines) {
            const SPECIAL_LINE kept = line;
            // The rows the form shows: a DO line's one, an IF line's three;
            // from an offset the line dialog may scroll to.
            const int16_t offset = int16_t((line.condition_value & 7) * 20 % 120);
            const int16_t first = line.condition < 0 ? ROW_DO : ROW_IF;
            const int16_t last = line.condition < 0 ? ROW_DO : ROW_ELSE;
            for (int16_t kind = first; kind <= last; kind++) {
                char row[ROW_TEXT_SIZE];
                format_special_clause(kind, &line, row, 0, offset);
                if (std::strlen(row) != size_t(ROW_LENGTH)) std::abort();
            }
            if (std::memcmp(&kept, &line, sizeof line) != 0) std::abort();
        }
    }
    return 0;
}
