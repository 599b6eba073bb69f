/*
 * Keeps the party's place on the map in play and changes it by loading maps, stepping and turning.
 * Rows are stored from the north, while places in the game's data count from the bottom, so
 * go_to_map, save_location and set_special_at convert between the two. Stepping moves the party,
 * marks the square as visited and redraws, but runs no special; enter_square does that and follows
 * the further moves a special asks for. Walls are read and changed directly in current_map, which
 * the view, the secret door search and the automap share.
 */
#include "engine/maps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/clock.h"
#include "engine/combat.h"
#include "engine/loaders.h"
#include "engine/members.h"
#include "engine/menu_input.h"
#include "engine/running_spells.h"
#include "engine/specials.h"
#include "engine/tables.h"
#include "screen/events.h"
#include "screen/general.h"
#include "screen/render_view.h"
#include "screen/text.h"
#include "screen/view.h"
#include "screen/windows.h"

int16_t party_x = -1;
int16_t party_row;
int16_t party_facing;
uint8_t outdoors;
uint8_t compass;
uint8_t light_mask;
// Holds marks for the map in play alone; go_to_map clears them when it changes maps.
uint8_t visited[MAP_SQUARES];

namespace {

bool on_map(int16_t column, int16_t row) { return column >= 0 && column < MAP_SIZE && row >= 0 && row < MAP_SIZE; }

int16_t clamp_coordinate(int16_t v) { return v < 0 ? int16_t(0) : v >= MAP_SIZE ? int16_t(MAP_SIZE - 1) : v; }

// Must be called only while party_on_map holds, since party_x can be -1.
SQUARE& party_square() { return current_map.squares[party_row][party_x]; }

bool party_on_map() { return on_map(party_x, party_row); }

// The square one step from the party in a direction, wrapping at the edges.
void step_to(int16_t direction) {
    switch (direction) {
    // Adding 21 is a step of -1 modulo 22 that never goes negative: row 0 becomes 21, and row 5
    // becomes 26 % 22 = 4.
    case FACING_NORTH: party_row = int16_t((party_row + 21) % MAP_SIZE); break;
    case FACING_EAST: party_x = int16_t((party_x + 1) % MAP_SIZE); break;
    case FACING_SOUTH: party_row = int16_t((party_row + 1) % MAP_SIZE); break;
    default: party_x = int16_t((party_x + 21) % MAP_SIZE); break;
    }
}

void mark_visited() {
    if (party_on_map()) visited[party_row * MAP_SIZE + party_x] = 1;
}

// A darkness zone wins over every light. Elsewhere one light source or daylight outdoors is enough
// to see.
bool view_is_dark() { return in_darkness_zone() || (light_mask == 0 && !is_daylight_outdoors()); }

// ---- the automap's pieces: 8 by 8 pixels at 4 bits, 0 transparent -------

constexpr uint8_t hex_value(char c) {
    // Characters other than 0-9 and A-F, such as the dots in the pictures below, give 0, the
    // transparent value.
    return c >= '0' && c <= '9' ? uint8_t(c - '0') : c >= 'A' && c <= 'F' ? uint8_t(c - 'A' + 10) : 0;
}

// Packs two pixels into a byte, the left one in the high half, so a row takes four bytes.
// "FFEEEEFF" becomes FF EE EE FF. It is worked out at compile time.
struct Piece {
    uint8_t v[32];
    constexpr explicit Piece(const char* const (&rows)[8]) : v() {
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++)
                v[y * 4 + x / 2] |= uint8_t((x & 1) ? hex_value(rows[y][x]) : hex_value(rows[y][x]) << 4);
    }
};

constexpr Piece floor_piece({"88888888", "88888888", "88878888", "88888888", "88888888", "88888788", "88888888",
                             "88888888"});
constexpr Piece blank_piece({"........", "........", "........", "........", "........", "........", "........",
                             "........"});
// The mark keeps to the four middle pixels, so it hides none of the wall and door pixels drawn
// along the edges.
constexpr Piece special_piece({"........", "........", "........", "...CC...", "...CC...", "........", "........",
                               "........"});
// By side: north, east, south, west.
constexpr Piece wall_pieces[4] = {
    Piece({"FFFFFFFF", "........", "........", "........", "........", "........", "........", "........"}),
    Piece({".......F", ".......F", ".......F", ".......F", ".......F", ".......F", ".......F", ".......F"}),
    Piece({"........", "........", "........", "........", "........", "........", "........", "FFFFFFFF"}),
    Piece({"F.......", "F.......", "F.......", "F.......", "F.......", "F.......", "F.......", "F......."}),
};
constexpr Piece door_pieces[4] = {
    Piece({"FFEEEEFF", "..EEEE..", "........", "........", "........", "........", "........", "........"}),
    Piece({".......F", ".......F", "......EE", "......EE", "......EE", "......EE", ".......F", ".......F"}),
    Piece({"........", "........", "........", "........", "........", "........", "..EEEE..", "FFEEEEFF"}),
    Piece({"F.......", "F.......", "EE......", "EE......", "EE......", "EE......", "F.......", "F......."}),
};
constexpr Piece secret_pieces[4] = {
    Piece({"FFDFDFFF", "........", "........", "........", "........", "........", "........", "........"}),
    Piece({".......F", ".......F", ".......D", ".......F", ".......D", ".......F", ".......F", ".......F"}),
    Piece({"........", "........", "........", "........", "........", "........", "........", "FFDFDFFF"}),
    Piece({"F.......", "F.......", "D.......", "F.......", "D.......", "F.......", "F.......", "F......."}),
};

// Pixels of value 0 in the piece leave the cell as it is.
void overlay(uint8_t* cell, const uint8_t* piece) {
    // The two pixels of a byte are tested separately, so one can change while its neighbour stays:
    // 0x0F laid over 0x88 gives 0x8F.
    for (int i = 0; i < 32; i++) {
        const uint8_t p = piece[i];
        uint8_t c = cell[i];
        if (p & 0xF0) c = uint8_t((c & 0x0F) | (p & 0xF0));
        if (p & 0x0F) c = uint8_t((c & 0xF0) | (p & 0x0F));
        cell[i] = c;
    }
}

}  // namespace

// The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
// again: -1 gives -1, then 3, then 3.
int16_t facing_index(int16_t facing) { return int16_t(((facing % 4) + 4) % 4); }

// Loads by name only when the party is off every map or the name differs from
// current_map.file_name; otherwise just the place changes, and the visited marks and altered walls
// stay. The y given counts from the bottom, so y 0 becomes row 21 and y 21 becomes row 0.
void go_to_map(const char* name, int16_t x, int16_t y, int16_t facing) {
    char base[14];
    // The name is cut at its dot or after 13 characters, so "town.map" and "town" compare as the
    // same map. The loader adds the extension again.
    int16_t n = 0;
    for (; n < 13 && name[n] && name[n] != '.'; n++) base[n] = name[n];
    base[n] = '\0';
    if (party_x == -1 || compare_names(base, current_map.file_name) != 0) {
        // A map that cannot be opened or whose head is short leaves the one
        // in play whole, and a party that stood on it stays where it was.
        // One whose head was read but not all its specials is the map now:
        // the party enters it as it is.
        static MAP before;
        // The copy is needed because a failed load returns the same -1 whether or not the head was
        // already replaced. Comparing the bytes tells the two apart.
        before = current_map;
        // All three conditions are needed to turn back. With party_x still -1 there is no earlier
        // place to keep, so the entry goes on even after a failed load.
        if (load_map_file(base, &current_map) < 0 && party_x != -1 &&
            std::memcmp(&before, &current_map, sizeof before) == 0) {
            redraw_view();
            return;
        }
        outdoors = map_type_index(current_map.map_type) >= MAP_CITY ? 1 : 0;
        clear_special_state();
        end_phase_doors();
        // Has to come before mark_visited below, or the mark for the arrival square would be
        // wiped.
        std::memset(visited, 0, sizeof visited);
        view_map_type = map_type_index(current_map.map_type);
        prepare_wall_sprites();
        load_dungeon_pictures();
    }
    // Places from data are brought onto the map.
    party_row = int16_t(MAP_SIZE - 1 - clamp_coordinate(y));
    party_facing = facing_index(facing);
    party_x = clamp_coordinate(x);
    mark_visited();
    draw_view(party_x, party_row, party_facing, &current_map);
}

// Writes the place in the form go_to_map takes, with y counted from the bottom, so handing the
// fields back to it returns the party to the same square and facing.
void save_location(LOCATION* location) {
    set_text_field(location->map, sizeof location->map, current_map.file_name);
    location->x = party_x;
    location->y = int16_t(MAP_SIZE - 1 - party_row);
    location->facing = party_facing;
    location->global_flags = global_flags;
}

void set_special_at(int16_t special, int16_t x, int16_t y) {
    int16_t column = x, row = int16_t(MAP_SIZE - 1 - y);
    // Both must be -1 to mean the party's square. A single -1 is an ordinary coordinate that lies
    // off the map and is dropped by the check below.
    if (x == -1 && y == -1) {
        column = party_x;
        row = party_row;
    }
    // Also covers a party that is off the map, whose column is -1.
    if (!on_map(column, row)) return;
    current_map.squares[row][column].special = special;
}

int16_t step_forward() {
    if (!party_on_map()) return 0;
    // Only a plain wall stops the party; doors and secret doors let it through. The side tested
    // belongs to the square being left, not to the one being entered.
    if (wall_kind(party_square().walls, party_facing) == WALL_WALL) {
        print_text("\nOuch!\n");
        print_text(">");
        return 0;
    }
    if (compass) {
        print_text("The party advances ");
        print_text(direction_names[party_facing & 3]);
        print_text(".\n");
        print_text(">");
    }
    step_to(party_facing);
    mark_visited();
    draw_view(party_x, party_row, party_facing, &current_map);
    // Reached only after a real step. A blocked step returns earlier and leaves the zone flags as
    // they were.
    clear_zone_flags();
    return 1;
}

int16_t step_back() {
    if (!party_on_map()) return 0;
    // Half a turn, kept in 0-3 by the mask: facing 3 (west) gives 5 & 3 = 1 (east). The party's
    // own facing does not change.
    const int16_t behind = int16_t((party_facing + 2) & 3);
    if (wall_kind(party_square().walls, behind) == WALL_WALL) {
        print_text("\nA force tries to push you backwards!\n");
        print_text(">");
        redraw_view();
        return 0;
    }
    step_to(behind);
    mark_visited();
    draw_view(party_x, party_row, party_facing, &current_map);
    clear_zone_flags();
    return 1;
}

namespace {
// Set while enter_square runs: a scene that a special opens and that steps
// the party out of its square (the shop, the review board, the guild's
// door) asks for the next entry from inside the program, and that entry
// joins the chain here instead of nesting a program in a program.
uint8_t entering;
uint8_t entry_asked;
}  // namespace

void enter_square() {
    // An entry asked for from inside a special only leaves a note; the loop of the outer call
    // picks it up once run_special returns.
    if (entering) {
        entry_asked = 1;
        return;
    }
    entering = 1;
    // The chain of moves ends when a step cannot be taken (the same special
    // would ask for it again and again) or after one step per square of the
    // map (the party is being passed round a ring); then the game listens
    // again.
    for (int16_t steps = 0; party_on_map();) {
        // The place before the special runs. After a nested request it shows whether the party
        // really moved, since the step itself was taken elsewhere.
        const int16_t column = party_x, row = party_row;
        // Cleared in each round, so that a request already followed does not count again.
        entry_asked = 0;
        const int16_t code = run_special(party_square().special);
        // Tested after the special, which may have changed the map, the zone or the light.
        if (view_is_dark()) {
            clear_view();
            show_view_label(current_map.name);
        }
        // A nested request goes before the special's own code, because the party has been stepped
        // already and following the code as well would move it twice. Without a request, -2 steps
        // forward, -3 steps back and any other code ends the chain.
        int16_t moved;
        if (entry_asked)
            moved = party_x != column || party_row != row;
        else if (code == -2)
            moved = step_forward();
        else if (code == -3)
            moved = step_back();
        else
            break;
        if (!moved || ++steps >= ENTER_CHAIN_LIMIT) break;
    }
    // Both flags must be down before returning; with entering left set, later calls would only
    // leave a note and run nothing.
    entry_asked = 0;
    entering = 0;
}

void turn_around() {
    party_facing = int16_t((party_facing + 2) & 3);
    redraw_view();
}

void face_direction(int16_t facing) {
    party_facing = facing_index(facing);
    redraw_view();
}

// Changes the facing without drawing, unlike turn_around and face_direction, so the view stays as
// it was until something redraws it.
void spin_party() { party_facing = random_between(0, 3); }

int16_t get_facing() { return party_facing; }

void redraw_view() {
    if (party_on_map()) draw_view(party_x, party_row, party_facing, &current_map);
}

void set_compass(uint8_t flag) { compass = flag; }

// In a darkness zone the new light does not take, and those already burning go out as well.
// Elsewhere bits add up: a mask of 2 with 4 added becomes 6.
void add_light(uint8_t bits) {
    if (in_darkness_zone())
        light_mask = 0;
    else
        light_mask = uint8_t(light_mask | bits);
}

// Other sources keep burning: removing 2 from a mask of 6 leaves 4.
void remove_light(uint8_t bits) { light_mask = uint8_t(light_mask & ~bits); }

bool is_daylight_outdoors() { return outdoors && is_daytime(); }

// Looks along the facing for the first side that is not clear, starting with the party's own
// square, so a range of 0 tests that square alone. Doors count as well as walls. At most one side
// is cleared, and the returned code lets restore_wall put it back.
int16_t open_wall_ahead(int16_t range) {
    if (!party_on_map()) return -1;
    static const int16_t dx[4] = {0, 1, 0, -1};
    static const int16_t drow[4] = {-1, 0, 1, 0};
    const int16_t f = int16_t(party_facing & 3);
    int16_t code = -1;
    for (int16_t i = 0; i <= range && i < MAP_SIZE; i++) {
        const int16_t column = int16_t(party_x + i * dx[f]);
        const int16_t row = int16_t(party_row + i * drow[f]);
        if (!on_map(column, row)) break;  // no wrapping: the rest lies off the map
        uint8_t& walls = current_map.squares[row][column].walls;
        const int16_t kind = wall_kind(walls, f);
        if (kind != WALL_CLEAR) {
            walls = with_wall_kind(walls, f, WALL_CLEAR);
            // Row 2, column 3, side 1 and a kind of value 1 give 47 + 512 + 2048 = 2607. The
            // largest code, 483 + 1536 + 6144 = 8163, fits in 15 bits, so a real code is never
            // negative and cannot be mistaken for -1.
            code = int16_t((row * MAP_SIZE + column) | (f << 9) | (kind << 11));
            break;
        }
    }
    if (code != -1 && !in_combat) redraw_view();
    return code;
}

// Works on whatever map is in play, since the code holds a square but no map; it has to be used
// before another map is loaded.
void restore_wall(int16_t code) {
    if (code < 0) return;
    // Nine bits can hold up to 511 but the map has 484 squares, so the numbers above 483 are
    // refused below.
    const int16_t square = int16_t(code & 0x1FF);
    if (square >= MAP_SQUARES) return;
    const int16_t side = int16_t((code >> 9) & 3);
    const int16_t kind = int16_t((code >> 11) & 3);
    uint8_t& walls = current_map.squares[square / MAP_SIZE][square % MAP_SIZE].walls;
    // Or-ing brings the old kind back only while the two bits of that side are still zero, as
    // open_wall_ahead left them. Side 1 uses bits 2-3, so a kind of 1 adds 4.
    walls = uint8_t(walls | (kind << (2 * side)));
    if (!in_combat) redraw_view();
}

void detect_secret_doors(int16_t range) {
    int32_t count = 0;
    // Computed in 32 bits, so that a large range cannot wrap the edges of the search area.
    const int32_t bottom = int32_t(party_row) + range;
    const int32_t left = int32_t(party_x) - range;
    // Only the squares on the map are walked, whatever the range.
    const int32_t right = int32_t(party_x) + range;
    for (int32_t row = std::max<int32_t>(int32_t(party_row) - range, 0); row <= std::min<int32_t>(bottom, MAP_SIZE - 1);
         row++) {
        for (int32_t column = std::max<int32_t>(left, 0); column <= std::min<int32_t>(right, MAP_SIZE - 1); column++) {
            const uint8_t walls = current_map.squares[row][column].walls;
            // Each edge once: north and east of every square, south of the
            // bottom row and west of the left column.
            if (wall_kind(walls, FACING_NORTH) == WALL_SECRET_DOOR) count++;
            if (wall_kind(walls, FACING_EAST) == WALL_SECRET_DOOR) count++;
            // With the party on row 10 and a range of 2, rows 8 to 12 are walked. The south side
            // of row 8 is met as the north side of row 9, so only row 12 needs its south side
            // tested.
            if (row == bottom && wall_kind(walls, FACING_SOUTH) == WALL_SECRET_DOOR) count++;
            if (column == left && wall_kind(walls, FACING_WEST) == WALL_SECRET_DOOR) count++;
        }
    }
    char text[48];
    print_text("There ");
    if (count == 0) {
        print_text("are no secret doors ");
    } else if (count == 1) {
        print_text("is only 1 secret door ");
    } else {
        std::snprintf(text, sizeof text, "are %d secret doors ", int(count));
        print_text(text);
    }
    // A square counts as 10 feet: a range of 3 reads "within 30 feet".
    std::snprintf(text, sizeof text, "within %d feet.\n", int(range) * 10);
    print_text(text);
}

// Without force, darkness refuses the map altogether; with it, darkness, the visited marks and the
// disguise of secret doors are all passed over.
void show_map(int16_t force) {
    if (!force && view_is_dark()) {
        print_text("It's too dark to read your map!\n");
        return;
    }
    static uint8_t cell[32];
    for (int16_t dy = -3; dy <= 3; dy++) {
        for (int16_t dx = -3; dx <= 3; dx++) {
            const int16_t column = int16_t(party_x + dx), row = int16_t(party_row + dy);
            // The bounds test comes first, because visited has no entry for a square off the map.
            // Such squares are drawn blank, as the map's edge does not wrap here.
            if (!on_map(column, row) || (!force && !visited[row * MAP_SIZE + column])) {
                std::memcpy(cell, blank_piece.v, sizeof cell);
            } else {
                const SQUARE& square = current_map.squares[row][column];
                draw_map_cell(cell, square.walls, square.special, force);
            }
            // The arrow is or-ed into the finished cell, so its zero bits leave the floor and
            // walls showing.
            if (dx == 0 && dy == 0)
                for (int i = 0; i < 32; i++) cell[i] = uint8_t(cell[i] | map_arrows[party_facing & 3][i]);
            // The offsets centre the grid on cell 19, 21: dx from -3 to 3 gives 128 to 176, and dy
            // gives 144 to 192.
            const RECT rect = {ELEMENT_SHAPE, int16_t((dx + 19) * 8), int16_t((dy + 21) * 8), 8, 8, cell};
            show_rect(&rect);
        }
    }
    // The map stays up until something happens; drawing the party then paints its lines back over
    // it.
    wait_any_event();
    draw_party();
}

void draw_map_cell(uint8_t* cell, uint8_t walls, int16_t special, int16_t show_secret) {
    // The floor has no transparent pixel, so it wipes whatever the cell held before. The sides and
    // then the special's mark go on top.
    std::memcpy(cell, floor_piece.v, 32);
    for (int16_t d = 0; d < 4; d++) {
        // A secret door looks like a plain wall unless show_secret is set. Clear sides draw
        // nothing and leave the floor open.
        const int16_t kind = wall_kind(walls, d);
        if (kind == WALL_WALL || (kind == WALL_SECRET_DOOR && !show_secret))
            overlay(cell, wall_pieces[d].v);
        else if (kind == WALL_DOOR)
            overlay(cell, door_pieces[d].v);
        else if (kind == WALL_SECRET_DOOR)
            overlay(cell, secret_pieces[d].v);
    }
    if (special != -1) overlay(cell, special_piece.v);
}
