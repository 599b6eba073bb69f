/*
 * Turns hand-drawn plans of a town and a cistern into records in the engine's format, and writes
 * them out as a sample folder or a whole game directory. A plan holds a drawing, doors, special
 * squares and letter marks; build_map makes the squares, map_file_bytes appends the specials, and
 * sample_adventure gathers both maps with the start position and the engine's built-in items,
 * spells and monsters. Both directory writers draw on that one list, so their adventure files
 * agree. Nothing is kept between calls. A mistake in a plan throws std::logic_error, and a data
 * file that cannot be written throws std::runtime_error.
 */
#include "kit/adventure.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/specials.h"
#include "engine/tables.h"

namespace kit {

namespace {

// Special-square codes the adventure uses.
enum Action : int16_t {
    // The values are the engine's own ACT_ constants, so a line built here can be encoded without
    // translation. Only the codes that the two plans below use are listed.
    kNothing = ACT_NOTHING,
    kStop = ACT_STOP,
    kGetInput = ACT_GET_INPUT,
    kGiveItem = ACT_GIVE_ITEM,
    kPrint = ACT_PRINT,
    kHeal = ACT_HEAL,
    kDamage = ACT_DAMAGE,
    kTeleport = ACT_TELEPORT,
    kExitToGuild = ACT_GUILD,
    kExitToReviewBoard = ACT_REVIEW_BOARD,
    kExitToShop = ACT_SHOP,
    kEncounterOfSize = ACT_SET_ENCOUNTER_SIZE,
    kBeginCombat = ACT_BEGIN_COMBAT,
    kChest = ACT_CHEST,
    kClearThisSpecial = ACT_CLEAR_THIS_SPECIAL,
};
enum Condition : int16_t { kDo = CONDITION_DO, kLastInputIs = CONDITION_LAST_INPUT, kPlayerSaysYes = CONDITION_SAYS_YES };

// A text that does not fit its field is a mistake in the adventure.
void check_fits(const char* text, size_t field) {
    // A text exactly as long as the field fails too, because its terminating zero needs the last
    // byte.
    if (std::strlen(text) >= field) throw std::logic_error(std::string("text too long: ") + text);
}

// Builds an unconditional line: only the "then" half is filled, and the "else" half stays zero.
// What p1 to p3 mean depends on the action; a teleport, for one, takes x, y and facing.
SPECIAL_LINE do_line(int16_t action, const char* text = "", int16_t p1 = 0, int16_t p2 = 0, int16_t p3 = 0) {
    SPECIAL_LINE line{};
    check_fits(text, sizeof line.then_text);
    line.condition = kDo;
    line.then_action = action;
    set_text_field(line.then_text, sizeof line.then_text, text);
    line.then_values[0] = p1;
    line.then_values[1] = p2;
    line.then_values[2] = p3;
    return line;
}

// Merges two lines made by do_line into one conditional line. Only the "then" half of each part is
// taken, so a condition or an "else" inside a part is lost and conditions cannot be nested this
// way.
SPECIAL_LINE if_line(int16_t condition, const char* condition_text, int16_t value, SPECIAL_LINE then_part,
                     SPECIAL_LINE else_part) {
    SPECIAL_LINE line{};
    check_fits(condition_text, sizeof line.condition_text);
    line.condition = condition;
    set_text_field(line.condition_text, sizeof line.condition_text, condition_text);
    line.condition_value = value;
    line.then_action = then_part.then_action;
    // The texts can be copied whole without a new length check, since do_line has already checked
    // and stored them in a field of this same type.
    std::memcpy(line.then_text, then_part.then_text, sizeof line.then_text);
    std::memcpy(line.then_values, then_part.then_values, sizeof line.then_values);
    line.else_action = else_part.then_action;
    std::memcpy(line.else_text, else_part.then_text, sizeof line.else_text);
    std::memcpy(line.else_values, else_part.then_values, sizeof line.else_values);
    return line;
}

// Packs up to SPECIAL_LINES lines into one record. The count is checked first because the copy
// loop has no bound of its own.
SPECIAL special(const char* name, std::initializer_list<SPECIAL_LINE> lines) {
    if (lines.size() > SPECIAL_LINES) throw std::logic_error(std::string("too many lines in ") + name);
    SPECIAL s{};
    set_text_field(s.name, sizeof s.name, name);
    int i = 0;
    for (const SPECIAL_LINE& l : lines) s.lines[i++] = l;
    // The unused tail gets explicit do-nothing lines instead of zeros, so that every line of the
    // record holds a proper condition and action code.
    for (; i < SPECIAL_LINES; ++i) s.lines[i] = do_line(kNothing);
    return s;
}

// Where a letter stands on a plan.
void find_letter(const MapPlan& plan, char letter, int& x, int& row) {
    // Scans from the top row down and from left to right, and the first match wins: a letter drawn
    // twice would get its mark only on the upper one. When the letter is absent, x and row are
    // left as they were and the exception names the plan.
    for (int r = 0; r < MAP_SIZE; ++r)
        for (int c = 0; c < MAP_SIZE; ++c)
            if (plan.rows[r][c] == letter) {
                x = c;
                row = r;
                return;
            }
    throw std::logic_error(std::string("no square ") + letter + " on " + plan.file_name);
}

// Town squares the specials point at.
constexpr char kGuild = 'G', kShop = 'S', kBoard = 'R', kNotice = 'N', kFountain = 'F', kStairsDown = 'D';
// Cistern squares.
constexpr char kStairsUp = 'U', kPit = 'P', kRiddle = 'Q', kChestRoom = 'C', kRatNest = 'E',
               kInscription = 'I';

}  // namespace

// Makes the engine's map from a plan in a fixed order: walls from the drawing, then doors over
// them, then the specials on their letters. The specials themselves are not stored in the map; a
// square holds only an index into plan.specials, so the same list must go to map_file_bytes.
MAP build_map(const MapPlan& plan) {
    // The size is checked before anything else, because the code below indexes rows and columns up
    // to MAP_SIZE without looking again.
    if (plan.rows.size() != MAP_SIZE) throw std::logic_error(plan.file_name + ": not 22 rows");
    for (const std::string& r : plan.rows)
        if (r.size() != MAP_SIZE) throw std::logic_error(plan.file_name + ": a row not 22 squares wide");
    MAP map{};
    set_text_field(map.name, sizeof map.name, plan.title.c_str());
    set_text_field(map.file_name, sizeof map.file_name, plan.file_name.c_str());
    map.map_type = plan.map_type;
    map.level = plan.level;
    map.difficulty = plan.difficulty;
    map.encounter_chance = plan.encounter_chance;

    // Coordinates wrap round the edges, so row -1 is row 21 and x 22 is x 0. Adding MAP_SIZE first
    // keeps the remainder from going negative for a step of one off the map.
    auto solid = [&](int row, int x) {
        return plan.rows[(row + MAP_SIZE) % MAP_SIZE][(x + MAP_SIZE) % MAP_SIZE] == '#';
    };
    // Steps for sides 0 to 3: north, east, south, west. Rows grow downward, so north is row - 1.
    // The door code relies on this order when it takes the opposite side as side + 2.
    const int dx[4] = {0, 1, 0, -1}, drow[4] = {-1, 0, 1, 0};
    for (int row = 0; row < MAP_SIZE; ++row)
        for (int x = 0; x < MAP_SIZE; ++x) {
            SQUARE& sq = map.squares[row][x];
            // -1 means no special; 0 would already name the first entry of the list.
            sq.special = -1;
            // A side is walled when either square next to it is solid. The test gives the same
            // answer from both squares, so the two faces of a wall always match, and a solid
            // square is walled on all four sides.
            for (int side = 0; side < 4; ++side)
                if (solid(row, x) || solid(row + drow[side], x + dx[side]))
                    sq.walls = with_wall_kind(sq.walls, int16_t(side), WALL_WALL);
        }
    // Both faces of a door, as the editor sets them.
    for (const MapPlan::Door& d : plan.doors) {
        // Doors go in after the walls so that their kind is the one that stays on the face. The
        // plan's own x and row must lie on the map, since only the neighbour's are wrapped.
        SQUARE& here = map.squares[d.row][d.x];
        here.walls = with_wall_kind(here.walls, int16_t(d.side), d.kind);
        // For the guild's door at x 11, row 1, side south, the neighbour is x 11, row 2, and its
        // face is (2 + 2) % 4 = 0, north.
        const int nrow = (d.row + drow[d.side] + MAP_SIZE) % MAP_SIZE, nx = (d.x + dx[d.side] + MAP_SIZE) % MAP_SIZE;
        SQUARE& there = map.squares[nrow][nx];
        there.walls = with_wall_kind(there.walls, int16_t((d.side + 2) % 4), d.kind);
    }
    for (const MapPlan::Mark& m : plan.marks) {
        int x = 0, row = 0;
        find_letter(plan, m.letter, x, row);
        // An index past the end of the list would point the square at a record that the map file
        // does not hold.
        if (m.special < 0 || m.special >= int(plan.specials.size()))
            throw std::logic_error(plan.file_name + ": a mark names no special");
        map.squares[row][x].special = m.special;
    }
    return map;
}

// Lays the file out as the map head followed by the specials, one after another in list order.
// Special i starts at MAP_HEAD_SIZE + i * SPECIAL_SIZE, which is how the index on a square finds
// its record. Unused places are not padded, so the file's length depends on the number of
// specials.
std::vector<uint8_t> map_file_bytes(const MAP& map, const std::vector<SPECIAL>& specials) {
    if (specials.size() > size_t(MAX_SPECIALS)) throw std::logic_error("more than 30 special squares");
    std::vector<uint8_t> bytes(MAP_HEAD_SIZE + specials.size() * SPECIAL_SIZE);
    encode_map(&map, bytes.data());
    for (size_t i = 0; i < specials.size(); ++i)
        encode_special(&specials[i], bytes.data() + MAP_HEAD_SIZE + i * SPECIAL_SIZE);
    return bytes;
}

MapPlan town_plan() {
    MapPlan p;
    p.file_name = "town";
    p.title = "Eastmere";
    p.map_type = MAP_CITY;
    p.level = 0;
    p.difficulty = 0;
    p.encounter_chance = 0;
    // Only '#' is solid; a letter is open floor like a dot. Marks follow their letter when it is
    // moved, but doors are given by coordinates and have to be moved by hand.
    p.rows = {
        "######################",  //  0
        "#.......###G###......#",  //  1
        "#.###.#.###.###.####.#",  //  2
        "#.###.#.....N.....##.#",  //  3
        "#.....#.##.....##.##.#",  //  4
        "###.###.##.###.##....#",  //  5
        "#S#.........#.......##",  //  6
        "#.#.####.#.....#.##.R#",  //  7
        "#...####.#.###.#.##..#",  //  8
        "#.#......#.#F#.#.....#",  //  9
        "#.#.####.#.#.#.####.##",  // 10
        "#.#.####...........#.#",  // 11
        "#.#......###.###.#...#",  // 12
        "#.####.#.###.###.#.#.#",  // 13
        "#......#.........#.#.#",  // 14
        "###.##.#####.#####.#.#",  // 15
        "#...##.......#.....#.#",  // 16
        "#.#.##.#####.#.###...#",  // 17
        "#.#....#...#...#.#.#D#",  // 18
        "#.######.#.#####.#.#.#",  // 19
        "#........#.........#.#",  // 20
        "######################",  // 21
    };
    // Each entry is x, row, side and wall kind, with the row counted from the top as in the
    // drawing.
    p.doors = {
        {11, 1, FACING_SOUTH, WALL_DOOR},  // the guild
        {1, 6, FACING_SOUTH, WALL_DOOR},   // the shop
        {20, 7, FACING_WEST, WALL_DOOR},   // the review board
        {12, 9, FACING_SOUTH, WALL_DOOR},  // the fountain court
    };
    // The arrival square is looked up in the cistern's drawing, so moving the U there moves the
    // arrival too. Teleports count y from the bottom: the U at x 1, row 20 becomes x 1, y 22 - 1 -
    // 20 = 1.
    int down_x = 0, down_row = 0;
    const MapPlan cistern = cistern_plan();
    find_letter(cistern, kStairsUp, down_x, down_row);
    p.specials = {
        special("guild hall", {do_line(kExitToGuild), do_line(kStop)}),
        special("shop", {do_line(kExitToShop), do_line(kStop)}),
        special("review board", {do_line(kExitToReviewBoard), do_line(kStop)}),
        special("notice board", {do_line(kPrint, "Welcome to Eastmere!"), do_line(kPrint, "Guild north, shop west,"),
                                 do_line(kPrint, "Review Board east."), do_line(kPrint, "Stairs in the southeast."),
                                 do_line(kStop)}),
        special("fountain", {do_line(kPrint, "Cool water heals you."), do_line(kHeal, "", 10), do_line(kStop)}),
        special("cistern stairs",
                {do_line(kPrint, "Stairs lead down into"), do_line(kPrint, "the old cistern."),
                 if_line(kPlayerSaysYes, "Go down?", 0,
                         do_line(kTeleport, "cistern", int16_t(down_x), int16_t(MAP_SIZE - 1 - down_row),
                                 FACING_NORTH),
                         do_line(kNothing))}),
    };
    // The numbers are positions in p.specials above, so inserting or reordering a special means
    // renumbering the marks.
    p.marks = {{kGuild, 0}, {kShop, 1}, {kBoard, 2}, {kNotice, 3}, {kFountain, 4}, {kStairsDown, 5}};
    return p;
}

// Must not call town_plan for the way back up: town_plan calls this function, and the two would
// call each other without end.
MapPlan cistern_plan() {
    MapPlan p;
    p.file_name = "cistern";
    p.title = "Old Cistern";
    p.map_type = MAP_DUNGEON_1;
    p.level = 1;
    p.difficulty = 1;
    p.encounter_chance = 5;
    p.rows = {
        "######################",  //  0
        "#P....#.......#......#",  //  1
        "#.###.#.#####.#.####.#",  //  2
        "#.#...#.#...#.#.#..#.#",  //  3
        "#.#.###.#.#.#...#.##.#",  //  4
        "#.#.....#.#.#####.#..#",  //  5
        "#.#######.#.....#.#.##",  //  6
        "#....E....#####.#.#..#",  //  7
        "#####.###.....#.#.##.#",  //  8
        "#.....#.#####.#.#.#..#",  //  9
        "#.###.#.....#.#...#.##",  // 10
        "#.#C#.#####.#.#####..#",  // 11
        "#.#.#.....#.#.....#.##",  // 12
        "#.#.#####.#.#####.#..#",  // 13
        "#.......#.#.....#.##.#",  // 14
        "###.#.#.#.#####.#.#..#",  // 15
        "#...#.#.#.....#.#.#.##",  // 16
        "#.###.#.#####.#.#.#..#",  // 17
        "#.#...#.....#.#...##.#",  // 18
        "#.#.#######.#.#####..#",  // 19
        "#U#........I#.......Q#",  // 20
        "######################",  // 21
    };
    // Both doors stand between two open squares, where the drawing alone would leave a free
    // passage. The secret door, for one, parts x 4 from x 5 on row 14.
    p.doors = {
        {3, 12, FACING_NORTH, WALL_DOOR},         // the chest room
        {4, 14, FACING_EAST, WALL_SECRET_DOOR},   // the hidden south-west rooms
    };
    // The stairs up carry the town's D square as plain numbers, x 20 and row 18, which gives y 3;
    // they must be changed by hand when the D moves. The riddle reads its input before the line
    // that tests it, and its answer has to agree with the inscription.
    p.specials = {
        special("stairs up", {if_line(kPlayerSaysYes, "Climb the stairs?", 0,
                                      do_line(kTeleport, "town", 20, int16_t(MAP_SIZE - 1 - 18), FACING_NORTH),
                                      do_line(kNothing))}),
        special("pit", {do_line(kPrint, "You fall in a pit!"), do_line(kDamage, "", 5, DAMAGE_NOTHING),
                        do_line(kStop)}),
        special("riddle", {do_line(kPrint, "What is light as a"), do_line(kPrint, "feather, yet cannot"),
                           do_line(kPrint, "be held for long?"), do_line(kGetInput),
                           if_line(kLastInputIs, "breath", 0, do_line(kGiveItem, "", 1), do_line(kPrint, "Wrong!"))}),
        special("chest", {do_line(kChest, "Poison needles!", 3, DAMAGE_POISON, 10), do_line(kStop)}),
        special("rat nest", {do_line(kPrint, "Rats swarm from a drain!"), do_line(kEncounterOfSize, "", 3, 5),
                             do_line(kBeginCombat), do_line(kClearThisSpecial)}),
        special("inscription", {do_line(kPrint, "Words cut in the stone:"), do_line(kPrint, "Breath is the answer.")}),
    };
    p.marks = {{kStairsUp, 0}, {kPit, 1}, {kRiddle, 2}, {kChestRoom, 3}, {kRatNest, 4}, {kInscription, 5}};
    return p;
}

// Finds the guild by its letter, so the start follows the drawing. With the G at x 11, row 1 the
// party starts at x 11, y 20.
LOCATION start_location() {
    const MapPlan town = town_plan();
    int x = 0, row = 0;
    find_letter(town, kGuild, x, row);
    LOCATION loc{};
    set_text_field(loc.map, sizeof loc.map, "town.map");
    loc.x = int16_t(x);
    loc.y = int16_t(MAP_SIZE - 1 - row);
    // The guild's door is to the south; the party stands facing away from it
    // and turns about when it leaves.
    loc.facing = FACING_NORTH;
    loc.global_flags = 0;
    return loc;
}

// Builds every file in memory. Each table's buffer is sized beforehand for its full count of
// records, because the encoders write straight to record i at i times the record size.
std::vector<DataFile> sample_adventure() {
    std::vector<DataFile> files;

    const LOCATION loc = start_location();
    DataFile start{"start.zvd", std::vector<uint8_t>(LOCATION_SIZE)};
    encode_location(&loc, start.bytes.data());
    files.push_back(start);

    DataFile items{"default.itm", std::vector<uint8_t>(BUILTIN_ITEMS * ITEM_SIZE)};
    for (int i = 0; i < BUILTIN_ITEMS; ++i) encode_item(&builtin_items[i], items.bytes.data() + i * ITEM_SIZE);
    files.push_back(items);

    DataFile spells{"default.spl", std::vector<uint8_t>(BUILTIN_SPELLS * SPELL_SIZE)};
    for (int i = 0; i < BUILTIN_SPELLS; ++i) encode_spell(&builtin_spells[i], spells.bytes.data() + i * SPELL_SIZE);
    files.push_back(spells);

    DataFile monsters{"default.mon", std::vector<uint8_t>(BUILTIN_MONSTERS * MONSTER_SIZE)};
    for (int i = 0; i < BUILTIN_MONSTERS; ++i)
        encode_monster(&builtin_monsters[i], monsters.bytes.data() + i * MONSTER_SIZE);
    files.push_back(monsters);

    // The map and its specials come from the same plan object, which keeps the indexes on the
    // squares in step with the records behind them.
    for (const MapPlan& plan : {town_plan(), cistern_plan()})
        files.push_back({plan.file_name + ".map", map_file_bytes(build_map(plan), plan.specials)});
    return files;
}

// Three settings of two bytes each, with the value in the first byte and zero in the second.
DataFile vga_settings() {
    // video 4 (VGA), music 6 (speaker, best mode), effects 5 (as 6)
    return {"setup.zvd", {4, 0, 6, 0, 5, 0}};
}

namespace {

// Replaces a file that already exists. One test at the end covers both steps, since a stream that
// failed to open stays failed through the write. An empty vector makes an empty file, which the
// rosters rely on.
void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

bool is_picture(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    // Folding the case lets names such as "TOWN.PIC" match. The cast matters because tolower is
    // undefined for negative char values.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".pic" || ext == ".pac";
}

}  // namespace

void write_sample_adventure(const std::string& dir) {
    std::filesystem::create_directories(dir);
    // The whole list is built before the first file is written, so a mistake in a plan throws
    // without leaving half an adventure behind.
    for (const DataFile& f : sample_adventure()) write_bytes(std::filesystem::path(dir) / f.name, f.bytes);
}

// Can be run again over an existing directory: data, pictures, programs and settings are
// overwritten, rosters are kept, and files it does not know are left alone. A missing kit folder
// is skipped, but a missing program makes copy_file throw.
void write_game_directory(const std::string& kit_dir, const std::string& game_dir, const std::string& torvgame,
                          const std::string& setup) {
    namespace fs = std::filesystem;
    const fs::path game(game_dir), kit(kit_dir);
    fs::create_directories(game);
    for (const DataFile& f : sample_adventure()) write_bytes(game / f.name, f.bytes);
    if (fs::is_directory(kit))
        for (const fs::directory_entry& e : fs::directory_iterator(kit))
            if (e.is_regular_file() && is_picture(e.path()))
                fs::copy_file(e.path(), game / e.path().filename(), fs::copy_options::overwrite_existing);
    // The three folders are created even when the kit lacks them, and are then merged with the
    // kit's copy where there is one.
    for (const char* sub : {"pics", "newdpics", "sound"}) {
        fs::create_directories(game / sub);
        if (fs::is_directory(kit / sub))
            fs::copy(kit / sub, game / sub, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    for (const std::string& program : {torvgame, setup})
        fs::copy_file(program, game / fs::path(program).filename(), fs::copy_options::overwrite_existing);
    // Unlike the rosters, the settings are written afresh on each run, so choices saved there by a
    // player are replaced.
    const DataFile settings = vga_settings();
    write_bytes(game / settings.name, settings.bytes);
    // Empty rosters, so that a first game opens the guild without a disk
    // box; the characters of a game already played are kept.
    for (const char* roster : {"roster.chr", "roster.par"})
        if (!fs::exists(game / roster)) write_bytes(game / roster, {});
}

}  // namespace kit
