// The sample adventure's files as the game reads them: every record decoded
// with the engine's codecs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/records.h"
#include "kit/adventure.h"

namespace adventure_test {

struct LoadedMap {
    MAP head{};
    std::vector<SPECIAL> specials;
};

inline std::map<std::string, std::vector<uint8_t>> files_by_name() {
    std::map<std::string, std::vector<uint8_t>> out;
    for (const kit::DataFile& f : kit::sample_adventure()) out[f.name] = f.bytes;
    return out;
}

inline LoadedMap load_map(const std::vector<uint8_t>& bytes) {
    LoadedMap m{};
    decode_map(bytes.data(), &m.head);
    const size_t n = (bytes.size() - MAP_HEAD_SIZE) / SPECIAL_SIZE;
    m.specials.resize(n);
    for (size_t i = 0; i < n; ++i) decode_special(bytes.data() + MAP_HEAD_SIZE + i * SPECIAL_SIZE, &m.specials[i]);
    return m;
}

// The maps by their file name without ".map".
inline std::map<std::string, LoadedMap> maps() {
    std::map<std::string, LoadedMap> out;
    for (const auto& [name, bytes] : files_by_name())
        if (name.size() > 4 && name.substr(name.size() - 4) == ".map")
            out[name.substr(0, name.size() - 4)] = load_map(bytes);
    return out;
}

template <typename Record>
std::vector<Record> table(const std::vector<uint8_t>& bytes, size_t size, void (*decode)(const uint8_t*, Record*)) {
    std::vector<Record> out(bytes.size() / size);
    for (size_t i = 0; i < out.size(); ++i) decode(bytes.data() + i * size, &out[i]);
    return out;
}

inline std::vector<ITEM> items() { return table<ITEM>(files_by_name()["default.itm"], ITEM_SIZE, decode_item); }
inline std::vector<SPELL> spells() { return table<SPELL>(files_by_name()["default.spl"], SPELL_SIZE, decode_spell); }
inline std::vector<MONSTER> monsters() {
    return table<MONSTER>(files_by_name()["default.mon"], MONSTER_SIZE, decode_monster);
}

// One action of a line as it runs: the THEN part of every line, and the
// ELSE part of an IF line.
struct LineAction {
    int16_t code;
    std::string text;
    int16_t p1, p2, p3;
};
inline std::vector<LineAction> actions_of(const SPECIAL& s) {
    std::vector<LineAction> out;
    for (const SPECIAL_LINE& l : s.lines) {
        out.push_back({l.then_action, l.then_text, l.then_values[0], l.then_values[1], l.then_values[2]});
        if (l.condition != -1)
            out.push_back({l.else_action, l.else_text, l.else_values[0], l.else_values[1], l.else_values[2]});
    }
    return out;
}

}  // namespace adventure_test
