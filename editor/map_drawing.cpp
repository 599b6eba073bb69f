// The map editor's drawing screen: the view of the cursor square at
// (8, 8), the overview of all squares at (128, 16), the current wall kind
// with its sample, and the keys and clicks that draw walls and attach
// specials.
#include <cstring>

#include "editor/dialogs.h"
#include "editor/forms.h"
#include "editor/map_editor.h"
#include "editor/special_editor.h"
#include "engine/loaders.h"
#include "engine/maps.h"
#include "engine/tables.h"
#include "screen/buffers.h"
#include "screen/events.h"
#include "screen/packed.h"
#include "screen/pointer.h"
#include "screen/render_view.h"
#include "screen/video.h"
#include "screen/view.h"

namespace {

// Indexes into drawing_screen and drawing_texts. A click can turn into one of them, which is how
// WALL_KIND_NAME comes to stand among the event cases in draw_map.
enum { MAP_NAME = 1, LEVEL, SPECIAL_NAME, WALL_KIND_NAME, SAMPLE, NORTH, EAST };

// The sample's SHAPE has no size and no data; it only marks the place where draw_wall_kind_sample
// puts its cell. The view and the overview have no elements here and are drawn by their own calls.
ELEMENT drawing_screen[9] = {
    {ELEMENT_SHAPE, 0, 0, 320, 200, nullptr, 0xCC, 0, 0},
    form_label(8, 104, "", COLOUR_NORMAL, 0),
    form_label(8, 112, "Level: __", COLOUR_NORMAL, 0),
    form_label(8, 128, "______________", COLOUR_NORMAL, 0),
    form_line(ELEMENT_LABEL, 8, 160, "___________"),
    {ELEMENT_SHAPE, 104, 160, 0, 0, nullptr, 0, 0, 0},
    form_label(8, 176, "north  ____", COLOUR_NORMAL, 0),
    form_label(8, 168, "east   ____", COLOUR_NORMAL, 0),
    FORM_END,
};
FORM_TEXT drawing_texts[9];

// The overview: square (x, row) is the 8 x 8 cell at (128 + 8x, 16 + 8 row).
constexpr int16_t OVERVIEW_LEFT = 128, OVERVIEW_TOP = 16;
// The right and bottom limits are the last pixels inside the overview, so tests against them are
// inclusive.
constexpr int16_t OVERVIEW_RIGHT = OVERVIEW_LEFT + 8 * MAP_SIZE - 1;
constexpr int16_t OVERVIEW_BOTTOM = OVERVIEW_TOP + 8 * MAP_SIZE - 1;
constexpr int16_t LAST = MAP_SIZE - 1;

// The wall kind that set_wall draws, 0 to 3. draw_map starts it at WALL_CLEAR.
int16_t wall_kind_now;
// The index that L attaches again. It starts at 0, so L before any choice with S attaches the
// table's first special.
int16_t last_special;
// wall_kind_names from here: 4 on for a Wilderness map.
int16_t first_wall_kind_name;

void show_value(ELEMENT* screen, int16_t element, const char* value, bool redraw) {
    set_label(screen, drawing_screen, element, value, drawing_texts[element], redraw);
}

void show_number(ELEMENT* screen, int16_t element, int32_t value, bool redraw) {
    char text[12];
    show_value(screen, element, number_text(value, text), redraw);
}

// The special of the cursor square, left-aligned: a blank for none,
// "<error>" for an index the table does not hold.
void show_square_special(ELEMENT* screen, int16_t special, bool redraw) {
    const char* name = special < 0 ? "" : special >= special_count ? BAD_VALUE_TEXT : special_table[special].name;
    fill_template_left(static_cast<const char*>(drawing_screen[SPECIAL_NAME].data), name, drawing_texts[SPECIAL_NAME]);
    screen[SPECIAL_NAME].data = drawing_texts[SPECIAL_NAME];
    if (redraw) redraw_in_tree(&screen[SPECIAL_NAME]);
}

void show_wall_kind(ELEMENT* screen, bool redraw) {
    // On a Wilderness map the names start at 4, so kind 2 is shown with name 6. The stored kind is
    // the same on both sorts of map.
    show_value(screen, WALL_KIND_NAME, wall_kind_names[first_wall_kind_name + wall_kind_now], redraw);
}

// The overview's picture of the kind on a north side; clear is the plain
// cell.
void draw_wall_kind_sample(const ELEMENT* screen) {
    static uint8_t cell[32];
    draw_map_cell(cell, uint8_t(wall_kind_now), -1, 1);
    const RECT rect = {ELEMENT_SHAPE, screen[SAMPLE].x, screen[SAMPLE].y, 8, 8, cell};
    show_rect(&rect);
}

void show_view(const MAP* map) { draw_view(map_cursor_x, map_cursor_row, view_facing, map); }

void turn(int16_t quarters, const MAP* map) {
    // A left turn is passed as 3 quarters instead of -1, which keeps the sum from going negative:
    // 1 + 3 gives 4, and the remainder is 0.
    view_facing = int16_t((view_facing + quarters) % 4);
    draw_map_party_arrow();
    show_view(map);
}

// Both faces of the wall on the facing side: the cursor square's and the
// neighbour's across it, which wraps round the map's edges.
void set_wall(MAP* map) {
    // A wall is stored twice, once in each square it divides, and both copies must change or it
    // would differ with the side it is seen from. Facing north in row 0, the second copy goes to
    // the south side of row LAST in the same column.
    const int16_t f = view_facing;
    SQUARE& square = map->squares[map_cursor_row][map_cursor_x];
    square.walls = with_wall_kind(square.walls, f, wall_kind_now);
    redraw_map_at_party();
    const int16_t x = map_cursor_x, row = map_cursor_row;
    int16_t nx = x, nrow = row;
    switch (f) {
    case FACING_NORTH: nrow = int16_t(row == 0 ? LAST : row - 1); break;
    case FACING_EAST: nx = int16_t(x == LAST ? 0 : x + 1); break;
    case FACING_SOUTH: nrow = int16_t(row == LAST ? 0 : row + 1); break;
    default: nx = int16_t(x == 0 ? LAST : x - 1); break;
    }
    SQUARE& neighbour = map->squares[nrow][nx];
    // Two quarters on is the opposite side, the one that the neighbour turns to this square.
    neighbour.walls = with_wall_kind(neighbour.walls, int16_t((f + 2) % 4), wall_kind_now);
    // redraw_map_at_party draws the square at the cursor, so the cursor is moved to the neighbour
    // for one call and then put back. The arrow follows once the cursor is back on its own square.
    map_cursor_x = nx, map_cursor_row = nrow;
    redraw_map_at_party();
    map_cursor_x = x, map_cursor_row = row;
    draw_map_party_arrow();
    show_view(map);
}

// S: a special from the list for the cursor square.
void choose_special(ELEMENT* screen, MAP* map) {
    SQUARE& square = map->squares[map_cursor_row][map_cursor_x];
    // A square's index from a file below -1 must not become a create mode.
    const int16_t current = square.special >= 0 && square.special < special_count ? square.special : PICK_NONE;
    const int16_t picked = pick_special(current);
    // The view, the sample and the overview are not part of the window's elements, so they are
    // drawn again by hand after the list.
    show_view(map);
    draw_wall_kind_sample(screen);
    // A negative result leaves both the square and the special remembered for L unchanged.
    if (picked >= 0) square.special = last_special = picked;
    redraw_map_overview();
    draw_map_party_arrow();
    show_square_special(screen, square.special, true);
}

// While the pointer lies on the overview, the cursor steps towards the
// square under it, at most one square in each axis an event.
void follow_pointer(ELEMENT* screen, const MAP* map) {
    if (pointer_x < OVERVIEW_LEFT || pointer_x > OVERVIEW_RIGHT || pointer_y < OVERVIEW_TOP ||
        pointer_y > OVERVIEW_BOTTOM)
        return;
    // The target is worked out once, before any move. With the cursor at column 2, row 5 and the
    // pointer over column 4, row 3, this event takes it to column 3, row 4. A step never passes
    // the target, so the opposite test cannot undo it.
    const int16_t column = int16_t((pointer_x - OVERVIEW_LEFT) / 8), row = int16_t((pointer_y - OVERVIEW_TOP) / 8);
    if (column < map_cursor_x) move_map_cursor(screen, FACING_WEST, map);
    if (column > map_cursor_x) move_map_cursor(screen, FACING_EAST, map);
    if (row < map_cursor_row) move_map_cursor(screen, FACING_NORTH, map);
    if (row > map_cursor_row) move_map_cursor(screen, FACING_SOUTH, map);
}

}  // namespace

// Edits go straight into `map` as they are made, so there is no cancel here. F1 is the only way
// out, and the result is 0.
int16_t draw_map(MAP* map) {
    last_special = 0;
    wall_kind_now = WALL_CLEAR;
    show_please_wait();
    // Stays set while the screen is in use and is put back to 0 on F1.
    light_mask = 1;
    // The screen takes window memory from its start; the border picture is
    // loaded again afterwards.
    border_picture_loaded = 0;
    window_memory_used = 0;
    view_map_type = map_type_index(map->map_type);
    prepare_wall_sprites();
    if (video_type != VIDEO_VGA) set_palette(&current_palette);
    load_dungeon_pictures();
    view_facing = FACING_NORTH;
    first_wall_kind_name = map->map_type == MAP_WILDERNESS ? 4 : 0;
    // The overview's drawing calls take no map argument, so this pointer and the cursor are set
    // before the first of them.
    map_cursor_squares = map->squares;

    RECT rect;
    ELEMENT* screen = open_window(0, 0, drawing_screen, &rect);
    char name[25];
    // The 24 bytes of the name need not hold a terminator, so one is added in the copy. The name
    // has no slots to fill and is copied directly instead of going through set_label.
    std::memcpy(name, map->name, 24);
    name[24] = 0;
    std::memcpy(drawing_texts[MAP_NAME], name, sizeof name);
    screen[MAP_NAME].data = drawing_texts[MAP_NAME];
    show_number(screen, LEVEL, map->level, false);
    show_wall_kind(screen, false);
    map_cursor_x = map_cursor_row = 0;
    view_x = 0;
    // Rows count down from the top, while the shown north coordinate counts up from the bottom, so
    // row 0 is LAST.
    view_row = LAST;
    show_number(screen, NORTH, LAST, false);
    show_number(screen, EAST, 0, false);
    show_square_special(screen, -1, false);

    draw_tree(the_tree, &rect);
    draw_wall_kind_sample(screen);
    redraw_map_overview();
    draw_map_party_arrow();
    show_view(map);
    if (video_type == VIDEO_VGA) set_palette(&current_palette);

    int16_t highlighted = MAP_NAME;
    for (;;) {
        EVENT e = get_event();
        // Left of the overview a click picks an element, and one on the wall kind's name steps the
        // kind. From column 128 on it stays a plain click and sets the wall on the facing side.
        if (e == EVENT_LEFT_BUTTON && pointer_x < OVERVIEW_LEFT) e = find_element_at_pointer(screen);
        switch (e) {
        // Up steps in the facing direction and Down turns round without moving, while the keypad
        // moves by compass direction and leaves the facing alone.
        case EVENT_UP: move_map_cursor(screen, view_facing, map); break;
        case EVENT_DOWN: turn(2, map); break;
        case EVENT_RIGHT:
        case EVENT_RIGHT_BUTTON: turn(1, map); break;
        case EVENT_LEFT: turn(3, map); break;
        case EVENT_KEYPAD_8: move_map_cursor(screen, FACING_NORTH, map); break;
        case EVENT_KEYPAD_2: move_map_cursor(screen, FACING_SOUTH, map); break;
        case EVENT_KEYPAD_4: move_map_cursor(screen, FACING_WEST, map); break;
        case EVENT_KEYPAD_6: move_map_cursor(screen, FACING_EAST, map); break;
        case EVENT_SPACE:
        case WALL_KIND_NAME:
            wall_kind_now = int16_t((wall_kind_now + 1) % 4);
            show_wall_kind(screen, true);
            draw_wall_kind_sample(screen);
            break;
        case EVENT_ENTER:
        case EVENT_LEFT_BUTTON: set_wall(map); break;
        case EVENT_KEY + 'C':
        case EVENT_KEY + 'c':
            map->squares[map_cursor_row][map_cursor_x].special = -1;
            draw_map_party_arrow();
            show_square_special(screen, -1, true);
            break;
        case EVENT_KEY + 'S':
        case EVENT_KEY + 's': choose_special(screen, map); break;
        case EVENT_KEY + 'L':
        case EVENT_KEY + 'l':
            map->squares[map_cursor_row][map_cursor_x].special = last_special;
            draw_map_party_arrow();
            show_square_special(screen, last_special, true);
            break;
        case EVENT_F1:
            light_mask = 0;
            map_cursor_x = map_cursor_row = 0;
            return 0;
        case EVENT_MOVED:
            follow_pointer(screen, map);
            highlighted = track_pointer(screen, highlighted);
            break;
        // Other events also bring the cursor a step nearer, so it can go on catching up with a
        // pointer that has come to rest.
        default: follow_pointer(screen, map); break;
        }
    }
}

// The old square is redrawn before the cursor changes, which takes the arrow off it. Moves wrap at
// the edges: west from column 0 leads to LAST.
void move_map_cursor(ELEMENT* screen, int16_t d, const MAP* map) {
    redraw_map_at_party();
    switch (d) {
    case FACING_NORTH: map_cursor_row = int16_t(map_cursor_row == 0 ? LAST : map_cursor_row - 1); break;
    case FACING_EAST: map_cursor_x = int16_t(map_cursor_x == LAST ? 0 : map_cursor_x + 1); break;
    case FACING_SOUTH: map_cursor_row = int16_t(map_cursor_row == LAST ? 0 : map_cursor_row + 1); break;
    default: map_cursor_x = int16_t(map_cursor_x == 0 ? LAST : map_cursor_x - 1); break;
    }
    // view_row and view_x follow the cursor on every move, and the north label shows this same
    // flipped value.
    view_row = int16_t(LAST - map_cursor_row);
    view_x = map_cursor_x;
    draw_map_party_arrow();
    show_number(screen, NORTH, view_row, true);
    show_number(screen, EAST, map_cursor_x, true);
    show_view(map);
    show_square_special(screen, map->squares[map_cursor_row][map_cursor_x].special, true);
}

// Uses the cursor itself as the loop variables, because redraw_map_at_party draws the square it
// stands on, and restores it afterwards. No arrow is drawn, so callers draw it next.
void redraw_map_overview() {
    const int16_t x = map_cursor_x, row = map_cursor_row;
    for (map_cursor_x = 0; map_cursor_x < MAP_SIZE; map_cursor_x++)
        for (map_cursor_row = 0; map_cursor_row < MAP_SIZE; map_cursor_row++) redraw_map_at_party();
    map_cursor_x = x, map_cursor_row = row;
}
