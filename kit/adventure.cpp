#include "kit/adventure.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/writers.h"
#include "kit/adventure_maps.h"
#include "kit/adventure_tables.h"
#include "pc/dos_path.h"
#include "pc/pc.h"

namespace kit {

namespace {

template <typename Record, int Size, void (*Encode)(const Record*, uint8_t*)>
DataFile table_file(const char* name, const std::vector<Record>& records) {
    DataFile f{name, std::vector<uint8_t>(records.size() * Size)};
    for (size_t i = 0; i < records.size(); ++i) Encode(&records[i], f.bytes.data() + i * Size);
    return f;
}

// One file through the machine's DOS files, as the editor writes it.
template <typename Write>
void save(const std::string& name, Write write) {
    pc::File* f = pc::fopen(name.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot create " + name);
    const bool written = write(f);
    if (!written) pc::fabandon(f);
    if (!written || pc::fclose(f) != 0) throw std::runtime_error("cannot write " + name);
}

template <typename Record, int Size>
void save_table(const char* name, const std::vector<Record>& records,
                int32_t (*write_record)(pc::File*, const Record*)) {
    save(name, [&](pc::File* f) {
        for (const Record& r : records)
            if (write_record(f, &r) != Size) return false;
        return true;
    });
}

void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

bool is_picture(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".pic" || ext == ".pac";
}

}  // namespace

std::vector<MapPlan> adventure_maps() { return {town_plan(), cistern_plan(), moor_plan(), keep_plan()}; }

LOCATION start_location() {
    const Place guild = place_of(town_rows(), 'G');
    LOCATION loc{};
    set_text_field(loc.map, sizeof loc.map, "town.map");
    loc.x = guild.x;
    loc.y = guild.y;
    // The guild's door is to the south; the party stands facing away from it
    // and turns about when it leaves.
    loc.facing = FACING_NORTH;
    loc.global_flags = 0;
    return loc;
}

std::vector<DataFile> sample_adventure() {
    std::vector<DataFile> files;
    const LOCATION loc = start_location();
    DataFile start{"start.zvd", std::vector<uint8_t>(LOCATION_SIZE)};
    encode_location(&loc, start.bytes.data());
    files.push_back(start);
    files.push_back(table_file<ITEM, ITEM_SIZE, encode_item>("default.itm", adventure_items()));
    files.push_back(table_file<SPELL, SPELL_SIZE, encode_spell>("default.spl", adventure_spells()));
    files.push_back(table_file<MONSTER, MONSTER_SIZE, encode_monster>("default.mon", adventure_monsters()));
    for (const MapPlan& plan : adventure_maps())
        files.push_back({plan.file_name + ".map", map_file_bytes(build_map(plan), build_specials(plan))});
    return files;
}

DataFile vga_settings() {
    // video 4 (VGA), music 6 (speaker, best mode), effects 5 (as 6)
    return {"setup.zvd", {4, 0, 6, 0, 5, 0}};
}

void write_sample_adventure(const std::string& dir, bool with_guide) {
    std::filesystem::create_directories(dir);
    pc::dos_set_current_dir(std::filesystem::absolute(dir).string());
    const LOCATION loc = start_location();
    save("start.zvd", [&](pc::File* f) { return write_location_record(f, &loc) == LOCATION_SIZE; });
    save_table<ITEM, ITEM_SIZE>("default.itm", adventure_items(), write_item_record);
    save_table<SPELL, SPELL_SIZE>("default.spl", adventure_spells(), write_spell_record);
    save_table<MONSTER, MONSTER_SIZE>("default.mon", adventure_monsters(), write_monster_record);
    for (const MapPlan& plan : adventure_maps()) {
        const MAP map = build_map(plan);
        const std::vector<SPECIAL> specials = build_specials(plan);
        save(plan.file_name + ".map", [&](pc::File* f) {
            if (write_map_head(f, &map) != MAP_HEAD_SIZE) return false;
            for (const SPECIAL& s : specials)
                if (write_special_record(f, &s) != SPECIAL_SIZE) return false;
            return true;
        });
    }
    if (with_guide) {
        std::ofstream out(std::filesystem::path(dir) / kGuideName, std::ios::binary | std::ios::trunc);
        out << guide_text();
        if (!out) throw std::runtime_error("cannot write the guide");
    }
}

void write_game_directory(const std::string& kit_dir, const std::string& game_dir, const std::string& torvgame,
                          const std::string& setup) {
    namespace fs = std::filesystem;
    const fs::path game(game_dir), kit(kit_dir);
    fs::create_directories(game);
    write_sample_adventure(game_dir, false);
    if (fs::is_directory(kit))
        for (const fs::directory_entry& e : fs::directory_iterator(kit))
            if (e.is_regular_file() && is_picture(e.path()))
                fs::copy_file(e.path(), game / e.path().filename(), fs::copy_options::overwrite_existing);
    for (const char* sub : {"pics", "newdpics", "sound"}) {
        fs::create_directories(game / sub);
        if (fs::is_directory(kit / sub))
            fs::copy(kit / sub, game / sub, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    for (const std::string& program : {torvgame, setup})
        fs::copy_file(program, game / fs::path(program).filename(), fs::copy_options::overwrite_existing);
    const DataFile settings = vga_settings();
    write_bytes(game / settings.name, settings.bytes);
    // Empty rosters, so that a first game opens the guild without a disk
    // box; the characters of a game already played are kept.
    for (const char* roster : {"roster.chr", "roster.par"})
        if (!fs::exists(game / roster)) write_bytes(game / roster, {});
}

}  // namespace kit
