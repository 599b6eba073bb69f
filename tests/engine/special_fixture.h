// A machine for the special squares and the scenes they open: the fight's
// fixture (the party rules, the built-in tables, groups and monster types
// by hand) with the special-square state at rest, the pictures the chest,
// the shop and the review board show, and special programs made in the
// test line by line.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/maps.h"
#include "engine/running_spells.h"
#include "engine/specials.h"
#include "fight_fixture.h"
#include "pc/ega.h"
#include "screen/animation.h"
#include "scene_pictures.h"
#include "special_lines.h"
#include "view_pictures.h"
#include "world_machine.h"

namespace special_test {

class Specials : public fight_test::Fight {
protected:
    void SetUp() override {
        Fight::SetUp();
        running_spell_count = 0;
        party_x = -1;  // off the map: nothing is drawn until a test enters one
        light_mask = 0;
        compass = 0;
        song_type = -1;
        song_player = -1;
        global_flags = local_flags = special_counter = 0;
        last_input[0] = 0;
        trap_guard = 0;
        darkness_zone = silence_zone = antimagic_zone = 0;
        won_last_combat = 0;
        save_modifier = -100;  // nobody saves
        set_time_of_day(1000);  // day
        printed();
    }
    void TearDown() override {
        running_spell_count = 0;
        group_count = 0;
        party_x = -1;
        save_modifier = 0;
        fill_builtin_tables();
        Fight::TearDown();
    }

    // The pictures of the world and the scenes, for tests that show them.
    void write_scene_pictures() const {
        write_fight_pictures();
        for (const view_pictures::PackedFile& f : scene_pictures::files())
            put_file(f.name, std::string(f.bytes.begin(), f.bytes.end()));
    }
    // The pixel of view_pixel as a scene that the function runs waits at its
    // menu for the first member, as the sheet of the member of the key
    // waits, and at the menu again after the member view; then the member
    // is done and the party leaves.
    std::vector<uint8_t> pixels_round_member_view(const char* member, void (*scene)()) {
        std::vector<uint8_t> seen;
        auto look = [&] { later([&] { seen.push_back(view_pixel()); }); };
        key("1");
        look();
        key(member);
        look();
        keys({"M", "M", "Esc"});
        look();
        keys({"d", "Esc"});
        scene();
        printed();
        return seen;
    }
    // Puts the map into a file and the party on it; the view is drawn.
    void enter(const world_test::MapFixture& m, int x, int y, int facing) {
        const std::vector<uint8_t> b = m.bytes();
        put_file(std::string(m.map.file_name) + ".map", std::string(b.begin(), b.end()));
        party_x = -1;
        go_to_map(m.map.file_name, int16_t(x), int16_t(y), int16_t(facing));
        printed();
    }
    static int party_y() { return 21 - party_row; }
    // The pixel in the middle of the view picture, from the EGA's planes.
    static uint8_t view_pixel() {
        const int x = picture_x + 56, y = picture_y + 44;
        uint8_t v = 0;
        for (int p = 0; p < 4; p++)
            if (pc::ega_plane_byte(p, pc::ega_offset(x, y)) & pc::ega_bit(x)) v = uint8_t(v | (1 << p));
        return v;
    }

    // The program as special n of the table (the ones below it empty).
    static int16_t install(const SPECIAL& s, int16_t n = 0) {
        for (int16_t i = special_count < 0 ? int16_t(0) : special_count; i < n; i++) special_table[i] = program({});
        special_table[n] = s;
        if (special_count <= n) special_count = int16_t(n + 1);
        return n;
    }
    // Runs a program of these lines.
    static int16_t run(std::initializer_list<SPECIAL_LINE> lines) {
        special_count = 0;
        return run_special(install(program(lines)));
    }
    static int16_t act(int16_t action, const char* text = "", int16_t p1 = 0, int16_t p2 = 0, int16_t p3 = 0) {
        return do_special_action(action, text, p1, p2, p3);
    }

    // No members at all, before a case makes its own.
    static void new_party() {
        for (auto& m : party) m = MEMBER{};
        party_size = 0;
    }
    // An item for the member in his first free slot.
    static void carry(MEMBER& m, int16_t item, uint8_t charges = 0) {
        for (int i = 0; i < INVENTORY_SLOTS; i++)
            if (m.inventory[i] == SLOT_EMPTY) {
                m.inventory[i] = INVENTORY_SLOT(item);
                m.charges[i] = charges;
                return;
            }
    }
    static int carried(const MEMBER& m, int16_t item) {
        int n = 0;
        for (INVENTORY_SLOT s : m.inventory) n += s != SLOT_EMPTY && (s & SLOT_ITEM_MASK) == item;
        return n;
    }
    // A Monster member, as one that joined.
    MEMBER& add_monster(const char* name) {
        MEMBER& m = add(name, CLASS_MONSTER);
        m.race = RACE_NONE;
        return m;
    }
};

}  // namespace special_test
