// A machine for the fight's tests: the party fixture with the built-in
// tables, monster types and groups set up by hand, no fight running, no song
// effects, and the pictures a fight shows (its monsters' and the treasure's).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "engine/combat.h"
#include "engine/combat_actions.h"
#include "engine/encounters.h"
#include "engine/songs.h"
#include "engine/tables.h"
#include "party_fixture.h"
#include "screen/general.h"
#include "screen/text.h"
#include "picture_files.h"

namespace fight_test {

// Monster types of the fixture: a plain one never resists, never saves
// (its level makes every saving throw fail) and has no ranged attack.
constexpr int16_t NEVER_SAVES = -100;
constexpr int16_t ALWAYS_SAVES = 100;

class Fight : public party_test::Party {
protected:
    // A fight shows pictures, whose fades on VGA would take the keys.
    uint8_t video() const override { return VIDEO_EGA; }
    void SetUp() override {
        Party::SetUp();
        fill_builtin_tables();
        for (GROUP& g : groups) g = GROUP{};
        group_count = 0;
        in_combat = 0;
        intra_party_fight = 0;
        party_escaped = 0;
        party_may_move = 0;
        round_number = 0;
        song_armor_bonus = song_extra_attack = 0;
        spell_shield = 0;
        combat_song_player = -1;
        encounters_suppressed = 0;
        for (BATTLE_CHOICE& c : choices) c = BATTLE_CHOICE{};
        text_scroll_speed = 3;  // the fights print much
    }

    // The pictures of monster picture 0 (orc) and of the treasure.
    void write_fight_pictures() const {
        write_world_pictures();
        for (const char* name : {"orc", "treas"})
            for (const view_pictures::PackedFile& f : picture_files::animated_picture(name))
                put_file(f.name, std::string(f.bytes.begin(), f.bytes.end()));
    }

    static MONSTER& monster(int16_t slot, const char* name) {
        MONSTER& t = monster_table[slot];
        t = MONSTER{};
        set_text_field(t.name, sizeof t.name, name);
        set_text_field(t.attack_message, sizeof t.attack_message, "swings at");
        set_text_field(t.ranged_message, sizeof t.ranged_message, "spits at");
        t.start_distance = 0x10;
        t.moves = 1;
        t.attack_rate = 1;
        t.armor_class = 10;
        t.max_appearing = 1;
        t.hp_dice = make_dice(1, 8);
        t.damage_dice = make_dice(1, 6);
        t.gold_dice = make_dice(1, 2);
        t.combat_options[0] = t.combat_options[1] = t.combat_options[2] = t.combat_options[3] = COMBAT_ATTACK;
        if (monster_count <= slot) monster_count = int16_t(slot + 1);
        return t;
    }
    // Group g of `count` monsters of type m, each with hp hit points, at the
    // distance; the groups before it count as set up.
    static GROUP& group(int16_t g, int16_t m, int16_t count, int16_t distance, int16_t hp = 10,
                        int16_t level = NEVER_SAVES) {
        GROUP& gr = groups[g];
        gr = GROUP{};
        gr.distance = distance;
        gr.count = count;
        gr.monster = m;
        for (int k = 0; k < count; k++) {
            gr.hp[k] = hp;
            gr.level[k] = level;
            gr.armor_class[k] = monster_table[m].armor_class;
        }
        if (group_count <= g) group_count = int16_t(g + 1);
        return gr;
    }

    // A member who hits whatever he strikes, or never does.
    static MEMBER& sure_hitter(MEMBER& m) {
        m.hit_bonus = 100;
        return m;
    }
    static MEMBER& never_hits(MEMBER& m) {
        m.hit_bonus = -100;
        return m;
    }

    // The number in the first "%d points" of a text, -1 when none.
    static int points_in(const std::string& text) {
        std::smatch found;
        if (!std::regex_search(text, found, std::regex("for (-?[0-9]+) points"))) return -1;
        return std::stoi(found[1]);
    }

    BATTLE_CHOICE choices[MAX_PARTY];
};

}  // namespace fight_test
