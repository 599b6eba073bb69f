/*
 * Turns a map drawn as rows of characters into the engine's records, and those into the bytes of a
 * map file. build_map raises walls from the rows, lays the doors over them and stores in each
 * lettered square the position of its special in the plan's list. build_specials makes the
 * programs in that same order and map_file_bytes writes them in it, so the map and its specials
 * must come from one plan with its list unchanged. Rows count southward from the north edge, while
 * the y of a Place counts northward.
 */
#include "kit/map_plan.h"

#include <cctype>
#include <stdexcept>

#include "engine/tables.h"

namespace kit {

namespace {

constexpr int kDx[4] = {0, 1, 0, -1}, kDrow[4] = {-1, 0, 1, 0};

void check_rows(const std::string& name, const MapRows& rows) {
    if (rows.size() != size_t(MAP_SIZE)) throw std::logic_error(name + ": not 22 rows");
    for (const std::string& r : rows)
        if (r.size() != size_t(MAP_SIZE)) throw std::logic_error(name + ": a row not 22 squares wide");
}

bool is_mark(char c) { return c != '#' && c != '.'; }

}  // namespace

Place place_of(const MapRows& rows, char mark, int16_t facing) {
    for (int row = 0; row < int(rows.size()); ++row)
        for (int x = 0; x < int(rows[row].size()); ++x)
            if (rows[row][x] == mark) return {int16_t(x), int16_t(MAP_SIZE - 1 - row), facing};
    throw std::logic_error(std::string("no square ") + mark + " on a map");
}

// The map wraps at its edges: a step north (direction 0) from y 21 gives (21 + 1 + 22) % 22 = 0.
// MAP_SIZE is added first because the remainder of -1 would be negative. The direction indexes the
// step tables, so it must be 0 to 3.
Place step_from(Place p, int16_t direction) {
    // y counts from the south: a step north raises it.
    return {int16_t((p.x + kDx[direction] + MAP_SIZE) % MAP_SIZE),
            int16_t((p.y - kDrow[direction] + MAP_SIZE) % MAP_SIZE), p.facing};
}

MAP build_map(const MapPlan& plan) {
    check_rows(plan.file_name, plan.rows);
    MAP map{};
    set_text_field(map.name, sizeof map.name, plan.title.c_str());
    set_text_field(map.file_name, sizeof map.file_name, plan.file_name.c_str());
    map.map_type = plan.map_type;
    map.level = plan.level;
    map.difficulty = plan.difficulty;
    map.encounter_chance = plan.encounter_chance;

    auto solid = [&](int row, int x) {
        return plan.rows[(row + MAP_SIZE) % MAP_SIZE][(x + MAP_SIZE) % MAP_SIZE] == '#';
    };
    for (int row = 0; row < MAP_SIZE; ++row)
        for (int x = 0; x < MAP_SIZE; ++x) {
            SQUARE& sq = map.squares[row][x];
            sq.special = -1;
            // A face becomes a wall when the square on either side of it is solid, so both
            // neighbours agree about it.
            for (int side = 0; side < 4; ++side)
                if (solid(row, x) || solid(row + kDrow[side], x + kDx[side]))
                    sq.walls = with_wall_kind(sq.walls, int16_t(side), WALL_WALL);
        }
    // Both faces, as the editor sets them.
    for (const MapPlan::Door& d : plan.doors) {
        const int nrow = (d.row + kDrow[d.side] + MAP_SIZE) % MAP_SIZE, nx = (d.x + kDx[d.side] + MAP_SIZE) % MAP_SIZE;
        if (solid(d.row, d.x) || solid(nrow, nx)) throw std::logic_error(plan.file_name + ": a door into rock");
        SQUARE& here = map.squares[d.row][d.x];
        here.walls = with_wall_kind(here.walls, int16_t(d.side), d.kind);
        SQUARE& there = map.squares[nrow][nx];
        // The far square gets the opposite side: a door on side 2 (south) of row 1 is also side 0
        // (north) of row 2.
        there.walls = with_wall_kind(there.walls, int16_t((d.side + 2) % 4), d.kind);
    }
    if (plan.specials.size() > size_t(MAX_SPECIALS)) throw std::logic_error(plan.file_name + ": over 30 specials");
    for (int row = 0; row < MAP_SIZE; ++row)
        for (int x = 0; x < MAP_SIZE; ++x) {
            const char c = plan.rows[row][x];
            if (!is_mark(c) || std::isdigit(static_cast<unsigned char>(c))) continue;
            int16_t index = -1;
            // The match is case-sensitive, and if two entries share a letter the later one wins.
            for (size_t i = 0; i < plan.specials.size(); ++i)
                if (plan.specials[i].letter == c) index = int16_t(i);
            if (index < 0) throw std::logic_error(plan.file_name + ": no special for " + c);
            map.squares[row][x].special = index;
        }
    return map;
}

std::vector<SPECIAL> build_specials(const MapPlan& plan) {
    std::vector<SPECIAL> out;
    for (const MapPlan::Entry& e : plan.specials) out.push_back(e.program.build());
    return out;
}

std::vector<uint8_t> map_file_bytes(const MAP& map, const std::vector<SPECIAL>& specials) {
    if (specials.size() > size_t(MAX_SPECIALS)) throw std::logic_error("more than 30 special squares");
    std::vector<uint8_t> bytes(MAP_HEAD_SIZE + specials.size() * SPECIAL_SIZE);
    encode_map(&map, bytes.data());
    for (size_t i = 0; i < specials.size(); ++i)
        encode_special(&specials[i], bytes.data() + MAP_HEAD_SIZE + i * SPECIAL_SIZE);
    return bytes;
}

}  // namespace kit
