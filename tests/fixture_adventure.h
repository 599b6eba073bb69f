// A small adventure of the tests' own, whatever the kit's sample adventure
// holds: the built-in tables, a walled town ("town", the guild at x 11, y 20
// with its door to the south, a shop, a review board, a notice board, a
// fountain and stairs) and a cistern below it ("cistern", six specials),
// start.zvd on the town's guild. The engine's and the editor's scenario
// tests play and edit it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/records.h"
#include "engine/tables.h"
#include "kit/adventure.h"
#include "kit/map_plan.h"
#include "kit/special_lines.h"

namespace fixture_adventure {

// Builds a complete two-map adventure in memory. town() and cistern() return plans drawn as text,
// and files() turns them into map files and adds the start location and the built-in tables. The
// maps refer to each other by file name and square through their stairs, so moving a stair letter
// means changing the teleport in the other plan. Rows are drawn from the top, while game squares
// count y from the bottom: row r is y 21 - r, so the guild's G in row 1, column 11 is the square
// (11, 20) where files() starts the party.
inline kit::MapPlan town() {
    kit::MapPlan p;
    p.file_name = "town";
    p.title = "Eastmere";
    p.map_type = MAP_CITY;
    p.rows = {
        "######################", "#.......###G###......#", "#.###.#.###.###.####.#", "#.###.#.....N.....##.#",
        "#.....#.##.....##.##.#", "###.###.##.###.##....#", "#S#.........#.......##", "#.#.####.#.....#.##.R#",
        "#...####.#.###.#.##..#", "#.#......#.#F#.#.....#", "#.#.####.#.#.#.####.##", "#.#.####...........#.#",
        "#.#......###.###.#...#", "#.####.#.###.###.#.#.#", "#......#.........#.#.#", "###.##.#####.#####.#.#",
        "#...##.......#.....#.#", "#.#.##.#####.#.###...#", "#.#....#...#...#.#.#D#", "#.######.#.#####.#.#.#",
        "#........#.........#.#", "######################",
    };
    // Doors are given as column and row of the drawing, not as x and y: {11, 1} is the G itself,
    // and the door is on its south side.
    p.doors = {{11, 1, FACING_SOUTH, WALL_DOOR},
               {1, 6, FACING_SOUTH, WALL_DOOR},
               {20, 7, FACING_WEST, WALL_DOOR},
               {12, 9, FACING_SOUTH, WALL_DOOR}};
    using namespace kit;
    // Each key is a letter in the rows above. The notice board's directions describe where G, S, R
    // and D are drawn, so they have to change with the layout.
    p.specials = {
        {'G', Program("guild hall", "").then(action(ACT_GUILD)).then(stop())},
        {'S', Program("shop", "").then(action(ACT_SHOP)).then(stop())},
        {'R', Program("review board", "").then(action(ACT_REVIEW_BOARD)).then(stop())},
        {'N', Program("notice board", "")
                  .then(print("Welcome to Eastmere!"))
                  .then(print("Guild north, shop west,"))
                  .then(print("Review Board east."))
                  .then(print("Stairs in the southeast."))
                  .then(stop())},
        {'F', Program("fountain", "").then(print("Cool water heals you.")).then(action(ACT_HEAL, 10)).then(stop())},
        {'D', Program("cistern stairs", "")
                  .then(print("Stairs lead down into"))
                  .then(print("the old cistern."))
                  .when(says_yes("Go down?"), teleport("cistern", {1, 1, FACING_NORTH}))},
    };
    return p;
}

// The dungeon below the town, drawn and keyed in the same way. Its U is in row 20, column 1, which
// is the (1, 1) where the town's stairs put the party; the way back leads to (20, 3), the town's D
// in row 18.
inline kit::MapPlan cistern() {
    kit::MapPlan p;
    p.file_name = "cistern";
    p.title = "Old Cistern";
    p.map_type = MAP_DUNGEON_1;
    p.level = 1;
    // Random encounters pick monsters whose level equals this number, so the monster table should
    // hold some of level 1.
    p.difficulty = 1;
    p.encounter_chance = 5;
    p.rows = {
        "######################", "#P....#.......#......#", "#.###.#.#####.#.####.#", "#.#...#.#...#.#.#..#.#",
        "#.#.###.#.#.#...#.##.#", "#.#.....#.#.#####.#..#", "#.#######.#.....#.#.##", "#....E....#####.#.#..#",
        "#####.###.....#.#.##.#", "#.....#.#####.#.#.#..#", "#.###.#.....#.#...#.##", "#.#C#.#####.#.#####..#",
        "#.#.#.....#.#.....#.##", "#.#.#####.#.#####.#..#", "#.......#.#.....#.##.#", "###.#.#.#.#####.#.#..#",
        "#...#.#.#.....#.#.#.##", "#.###.#.#####.#.#.#..#", "#.#...#.....#.#...##.#", "#.#.#######.#.#####..#",
        "#U#........I#.......Q#", "######################",
    };
    // The first door is the only way to the chest: C in row 11 has rock on its other three sides,
    // and the door is on the north side of the square below it. The secret door stands across the
    // open corridor of row 14, between columns 4 and 5.
    p.doors = {{3, 12, FACING_NORTH, WALL_DOOR}, {4, 14, FACING_EAST, WALL_SECRET_DOOR}};
    using namespace kit;
    // Item and monster numbers are indexes into the built-in tables that files() writes: the
    // riddle gives item 1, the chest holds item 3, and the nest sets up 3 of monster 5 before the
    // combat begins. The riddle has to read the input before it compares it with "breath", the
    // word the inscription gives away.
    p.specials = {
        {'U', Program("stairs up", "").when(says_yes("Climb the stairs?"), teleport("town", {20, 3, FACING_NORTH}))},
        {'P', Program("pit", "").then(print("You fall in a pit!")).then(action(ACT_DAMAGE, 5, DAMAGE_NOTHING)).then(stop())},
        {'Q', Program("riddle", "")
                  .then(print("What is light as a"))
                  .then(print("feather, yet cannot"))
                  .then(print("be held for long?"))
                  .then(action(ACT_GET_INPUT))
                  .when(input_is("breath"), action(ACT_GIVE_ITEM, 1), print("Wrong!"))},
        {'C', Program("chest", "").then(action(ACT_CHEST, "Poison needles!", 3, DAMAGE_POISON, 10)).then(stop())},
        {'E', Program("rat nest", "")
                  .then(print("Rats swarm from a drain!"))
                  .then(action(ACT_SET_ENCOUNTER_SIZE, 3, 5))
                  .then(action(ACT_BEGIN_COMBAT))
                  .then(action(ACT_CLEAR_THIS_SPECIAL))},
        {'I', Program("inscription", "").then(print("Words cut in the stone:")).then(print("Breath is the answer."))},
    };
    return p;
}

// start.zvd, default.itm, default.spl, default.mon, town.map, cistern.map.
inline std::vector<kit::DataFile> files() {
    using Bytes = std::vector<uint8_t>;
    LOCATION start{};
    set_text_field(start.map, sizeof start.map, "town.map");
    start.x = 11;
    start.y = 20;
    start.facing = FACING_NORTH;
    // The buffers get their full size here because the encoders below write through bare pointers,
    // and those lines pick the files by position, so the order of these four entries matters.
    std::vector<kit::DataFile> out = {{"start.zvd", Bytes(LOCATION_SIZE)},
                                      {"default.itm", Bytes(BUILTIN_ITEMS * ITEM_SIZE)},
                                      {"default.spl", Bytes(BUILTIN_SPELLS * SPELL_SIZE)},
                                      {"default.mon", Bytes(BUILTIN_MONSTERS * MONSTER_SIZE)}};
    encode_location(&start, out[0].bytes.data());
    for (int i = 0; i < BUILTIN_ITEMS; ++i) encode_item(&builtin_items[i], out[1].bytes.data() + i * ITEM_SIZE);
    for (int i = 0; i < BUILTIN_SPELLS; ++i) encode_spell(&builtin_spells[i], out[2].bytes.data() + i * SPELL_SIZE);
    for (int i = 0; i < BUILTIN_MONSTERS; ++i)
        encode_monster(&builtin_monsters[i], out[3].bytes.data() + i * MONSTER_SIZE);
    // Both halves of a file come from the same plan, so the special indexes in the squares agree
    // with the records behind them. The name comes from file_name, which has to match start.map
    // and the teleports.
    for (const kit::MapPlan& plan : {town(), cistern()})
        out.push_back({plan.file_name + ".map", kit::map_file_bytes(kit::build_map(plan), kit::build_specials(plan))});
    return out;
}

}  // namespace fixture_adventure
