// The kit's wall pictures in the game's own view renderer: what it shows is
// what the contact sheets show, and doors stand out from walls at every
// depth on every map type.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/maps.h"
#include "engine/tables.h"
#include "kit/unpack.h"
#include "kit/view.h"
#include "screen/buffers.h"
#include "screen/render_view.h"
#include "screen/view.h"
#include "screen/world_fixture.h"

namespace {

using screen_test::vga_pixel;

struct Wall {
    int column, y, side, kind;
};

struct Scene {
    const char* name;
    int column, y, facing;
    std::vector<Wall> walls;
};

// A corridor four squares long with a door at its end, doors in its sides,
// walls and doors ahead at each depth.
std::vector<Scene> scenes() {
    std::vector<Scene> s;
    Scene corridor{"corridor", 5, 2, 0, {}};
    for (int y = 2; y <= 5; ++y) {
        corridor.walls.push_back({5, y, 3, y == 3 ? 2 : 1});
        corridor.walls.push_back({5, y, 1, y == 4 ? 2 : 1});
    }
    corridor.walls.push_back({5, 5, 0, 2});
    s.push_back(corridor);
    for (int depth = 0; depth < 4; ++depth) {
        Scene ahead{"doors and walls ahead", 10, 2, 0, {}};
        for (int x = 7; x <= 13; ++x) ahead.walls.push_back({x, 2 + depth, 0, x == 10 ? 2 : (x == 9 ? 3 : 1)});
        s.push_back(ahead);
    }
    Scene hall{"hall with far side walls", 16, 2, 1, {}};
    for (int x = 16; x <= 21; ++x) hall.walls.push_back({x, 0, 0, x == 19 ? 2 : 1});
    for (int x = 16; x <= 21; ++x) hall.walls.push_back({x, 4, 2, 1});
    s.push_back(hall);
    return s;
}

class KitView : public world_test::World {
protected:
    void SetUp() override {
        World::SetUp();
        start(VIDEO_VGA);
        main_screen_shown = 1;
        light_mask = LIGHT_SPELL;
        std::filesystem::copy(kit_test::kit_dir() + "/newdpics", root_ + "/newdpics");
    }

    // The view window of the screen as 4-bit values.
    kit::Image shown() const {
        kit::Image v(112, 88);
        for (int y = 0; y < 88; ++y)
            for (int x = 0; x < 112; ++x) v.at(x, y) = uint8_t(vga_pixel(16 + x, 15 + y) - 64);
        return v;
    }

    kit::Image game_view(int type, const Scene& sc) {
        view_map_type = int16_t(type);
        prepare_wall_sprites();
        wall_pictures_loaded = 0;
        std::memset(&current_map, 0, sizeof current_map);
        for (const Wall& w : sc.walls) {
            uint8_t& walls = current_map.squares[21 - w.y][w.column].walls;
            walls = with_wall_kind(walls, int16_t(w.side), int16_t(w.kind));
        }
        draw_view(int16_t(sc.column), int16_t(21 - sc.y), int16_t(sc.facing), &current_map);
        return shown();
    }
};

TEST_F(KitView, TheGameShowsWhatTheContactSheetsShow) {
    for (int type = 0; type < 4; ++type) {
        std::array<std::vector<uint8_t>, 3> pics;
        for (int v = 0; v < 3; ++v)
            pics[v] = kit_test::unpack_file("newdpics/dun" + std::to_string(type) + "f" + std::to_string(v) + ".pic");
        for (const Scene& sc : scenes()) {
            kit::WallGrid g{};
            for (const Wall& w : sc.walls) kit::set_wall(g, w.column, w.y, w.side, 0);
            for (const Wall& w : sc.walls) {
                uint8_t& b = g[w.y][w.column];
                b = uint8_t((b & ~(3 << (2 * w.side))) | (w.kind << (2 * w.side)));
            }
            const kit::Image want = kit::compose_view(pics, g, sc.column, sc.y, sc.facing);
            const kit::Image got = game_view(type, sc);
            int differ = 0;
            for (size_t i = 0; i < want.px.size(); ++i) differ += want.px[i] != got.px[i];
            EXPECT_EQ(differ, 0) << "map type " << type << ": " << sc.name;
        }
    }
}

TEST_F(KitView, DoorsAheadStandOutAtEveryDepth) {
    // The same row of walls at depths 0-3, once with a door in the middle
    // and once with a wall: the door changes a good part of its piece.
    const int piece_width[4] = {95, 55, 33, 17};
    for (int type = 0; type < 4; ++type)
        for (int depth = 0; depth < 4; ++depth) {
            Scene with_door{"door", 10, 2, 0, {{10, 2 + depth, 0, 2}}};
            Scene with_wall{"wall", 10, 2, 0, {{10, 2 + depth, 0, 1}}};
            const kit::Image a = game_view(type, with_door), b = game_view(type, with_wall);
            int differ = 0;
            for (size_t i = 0; i < a.px.size(); ++i) differ += a.px[i] != b.px[i];
            const int area = piece_width[depth] * piece_width[depth];
            EXPECT_GT(differ * 8, area) << "map type " << type << ", depth " << depth;
        }
}

}  // namespace
