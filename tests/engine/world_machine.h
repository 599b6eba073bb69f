// The engine's machine with a world to walk in: the play screen and the wall
// pictures of every map type (made by tests/view_pictures.h), and small maps
// built in the test and written with the engine's codecs.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/records.h"
#include "machine_fixture.h"
#include "view_pictures.h"

namespace world_test {

// Action codes of the special squares used here.
constexpr int16_t ACTION_STOP = 1;
constexpr int16_t ACTION_MOVE_BACK = 20;
constexpr int16_t ACTION_MOVE_FORWARD = 21;

// A map of clear squares; y counts from the bottom as in the files.
struct MapFixture {
    MAP map{};
    std::vector<SPECIAL> specials;

    MapFixture(const char* file_name, int16_t type, const char* title = "Test map") {
        set_text_field(map.name, sizeof map.name, title);
        set_text_field(map.file_name, sizeof map.file_name, file_name);
        map.map_type = type;
        for (auto& row : map.squares)
            for (SQUARE& s : row) s.special = -1;
    }
    SQUARE& at(int column, int y) { return map.squares[21 - y][column]; }
    // One face of a wall; `both` also gives the neighbour its face.
    MapFixture& wall(int column, int y, int side, int16_t kind, bool both = false) {
        at(column, y).walls = with_wall_kind(at(column, y).walls, int16_t(side), kind);
        if (both) {
            static const int dx[4] = {0, 1, 0, -1}, dy[4] = {1, 0, -1, 0};
            const int c = (column + dx[side] + 22) % 22, r = (y + dy[side] + 22) % 22;
            at(c, r).walls = with_wall_kind(at(c, r).walls, int16_t((side + 2) % 4), kind);
        }
        return *this;
    }
    // A special of DO lines with these actions, on a square.
    MapFixture& special(int column, int y, std::vector<int16_t> actions) {
        SPECIAL s{};
        set_text_field(s.name, sizeof s.name, "test");
        for (SPECIAL_LINE& l : s.lines) l.condition = -1;
        for (size_t i = 0; i < actions.size(); i++) s.lines[i].then_action = actions[i];
        specials.push_back(s);
        at(column, y).special = int16_t(specials.size() - 1);
        return *this;
    }
    // A whole special program on a square.
    MapFixture& program(int column, int y, const SPECIAL& s) {
        specials.push_back(s);
        at(column, y).special = int16_t(specials.size() - 1);
        return *this;
    }
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> b(MAP_HEAD_SIZE + specials.size() * SPECIAL_SIZE);
        encode_map(&map, b.data());
        for (size_t i = 0; i < specials.size(); i++) encode_special(&specials[i], b.data() + MAP_HEAD_SIZE + i * SPECIAL_SIZE);
        return b;
    }
};

class WorldMachine : public engine_test::Machine {
protected:
    void SetUp() override {
        Machine::SetUp();
        for (const view_pictures::PackedFile& f : view_pictures::world_pictures()) put(f.name, f.bytes);
    }
    void write_map(const MapFixture& m) { put(std::string(m.map.file_name) + ".map", m.bytes()); }
};

}  // namespace world_test
