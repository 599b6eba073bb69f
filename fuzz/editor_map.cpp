// A map file of any bytes as the map editor shows it: every square's cell
// of the overview and every row of every special's lines, from every
// offset the line dialog scrolls to.
#include <cstring>

#include "editor/map_editor.h"
#include "editor/special_phrases.h"
#include "engine/loaders.h"
#include "engine/tables.h"
#include "loader_harness.h"
#include "screen/render_view.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_harness::start_machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_harness::put_sized_file("fuzz.map", data, size, MAP_HEAD_SIZE + 32 * SPECIAL_SIZE);
    fuzz_harness::press_enter(3);
    static MAP map;
    const int16_t result = load_map_file("fuzz", &map);
    fuzz_harness::drop_keys();
    if (result != 1) return 0;
    map_cursor_squares = map.squares;
    map_cursor_x = 3, map_cursor_row = 5;
    redraw_map_overview();
    if (map_cursor_x != 3 || map_cursor_row != 5) std::abort();
    for (int16_t i = 0; i < special_count; i++) {
        for (SPECIAL_LINE& line : special_table[i].lines) {
            const SPECIAL_LINE kept = line;
            for (int16_t kind = ROW_IF; kind <= ROW_DO; kind++) {
                for (int16_t offset = 0; offset <= 100; offset = int16_t(offset + 20)) {
                    char row[ROW_TEXT_SIZE];
                    format_special_clause(kind, &line, row, 0, offset);
                    if (std::strlen(row) != size_t(ROW_LENGTH)) std::abort();
                }
            }
            // Showing a line never changes it.
            if (std::memcmp(&kept, &line, sizeof line) != 0) std::abort();
        }
    }
    return 0;
}
